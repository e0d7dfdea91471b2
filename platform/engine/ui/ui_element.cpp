#include "platform/engine/ui/ui_element.h"

#include <algorithm>

#include "platform/engine/core/rtti.h"

namespace {

constexpr int kUIElementClassId = 0x10050;
constexpr int kUIElementViewClassId = 0x10051;
constexpr int kUIImageClassId = 0x10052;
constexpr int kUITextClassId = 0x10053;

[[maybe_unused]] const CRTTI* const kUIImageRecordAtLoad = IUIImage::GetNativeClass();
[[maybe_unused]] const CRTTI* const kUITextRecordAtLoad = IUIText::GetNativeClass();

CRTTIObject* CreateUIImage() { return new IUIImage; }
CRTTIObject* CreateUIText() { return new IUIText; }

}  // namespace

CRTTI* IUIElement::GetNativeClass() {
  static CRTTI record("IUIElement", kUIElementClassId, nullptr, IGSObject::GetNativeClass(), nullptr, nullptr, false,
                      true, static_cast<int>(sizeof(IUIElement)));
  return &record;
}
CRTTI* IUIElement::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIElementView::GetNativeClass() {
  static CRTTI record("IUIElementView", kUIElementViewClassId, nullptr, IUIElement::GetNativeClass(), nullptr,
                      nullptr, false, true, static_cast<int>(sizeof(IUIElementView)));
  return &record;
}
CRTTI* IUIElementView::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIImage::GetNativeClass() {
  static CRTTI record("IUIImage", kUIImageClassId, nullptr, IUIElementView::GetNativeClass(), nullptr, nullptr,
                      false, false, static_cast<int>(sizeof(IUIImage)), &CreateUIImage);
  return &record;
}
CRTTI* IUIImage::GetRTTI() const { return GetNativeClass(); }

CRTTI* IUIText::GetNativeClass() {
  static CRTTI record("IUIText", kUITextClassId, nullptr, IUIElementView::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(IUIText)), &CreateUIText);
  return &record;
}
CRTTI* IUIText::GetRTTI() const { return GetNativeClass(); }

IUIElement::~IUIElement() {
  DetachFromParent();
  for (IUIElement* child : children_) child->parent_ = nullptr;
}

bool IUIElement::AttachChild(IUIElement* child) {
  for (const IUIElement* up = this; up; up = up->parent_) {
    if (up == child) return false;
  }
  if (!child) return false;
  child->DetachFromParent();
  child->parent_ = this;
  children_.push_back(child);
  return true;
}

void IUIElement::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void IUIElement::MoveTop() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.push_back(this);
}

void IUIText::GetTextExtent(float& width, float& height) const {
  width = kCharWidth * static_cast<float>(text_.size());
  height = kLineHeight;
}

IUIElement* IUIElement::FindElement(const char* name) {
  if (!name) return nullptr;
  if (std::string(GetName()) == name) return this;
  for (IUIElement* child : children_) {
    if (IUIElement* found = child->FindElement(name)) return found;
  }
  return nullptr;
}

void IUIElement::MoveBottom() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  siblings.insert(siblings.begin(), this);
}

float IUIElement::GetScreenX() const { return pos_.x + (parent_ ? parent_->GetScreenX() : 0.0f); }
float IUIElement::GetScreenY() const { return pos_.y + (parent_ ? parent_->GetScreenY() : 0.0f); }

void IUIElement::SetPos(float x, float y) {
  const float parentX = parent_ ? parent_->GetScreenX() : 0.0f;
  const float parentY = parent_ ? parent_->GetScreenY() : 0.0f;
  pos_ = vec3(x - parentX, y - parentY, 0.0f);
}
