/*
 * Holds the element tree together and implements the state of views, images and texts on it.
 * AttachChild and DetachFromParent change a child's parent pointer and the parent's list as a
 * pair, and the order of that list decides drawing, name search and tree order alike. Links are
 * plain pointers, so deletion goes bottom up and is put off while the UI dispatches. The text
 * methods share one estimate, half a font size per character, for extents, caret positions and
 * line breaking.
 */
#include "platform/engine/ui/ui_element.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_input.h"

namespace {

constexpr int kUIElementClassId = 0x10050;
constexpr int kUIElementViewClassId = 0x10051;
constexpr int kUIImageClassId = 0x10052;
constexpr int kUITextClassId = 0x10053;

// Asking for these two during static initialisation also builds the records of their bases, since
// each record fetches its parent's.
[[maybe_unused]] const CRTTI* const kUIImageRecordAtLoad = IUIImage::GetNativeClass();
[[maybe_unused]] const CRTTI* const kUITextRecordAtLoad = IUIText::GetNativeClass();

CRTTIObject* CreateUIImage() { return new IUIImage; }
CRTTIObject* CreateUIText() { return new IUIText; }

}  // namespace

CRTTI* IUIElement::GetNativeClass() {
  static CRTTI record("IUIElement", kUIElementClassId, nullptr, IUIElementTimeLine::GetNativeClass(), nullptr,
                      nullptr, false, true, static_cast<int>(sizeof(IUIElement)));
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
  // The derived parts are already destroyed here, so the parent's OnDetachChild may treat the
  // pointer as a bare IUIElement only.
  DetachFromParent();
  for (IUIElement* child : children_) child->parent_ = nullptr;
}

// The flag changes first, then the element's own handler runs, then NoteVisibilityChange, and the
// parent hears last. Setting the present value again calls nothing.
void IUIElement::SetVisible(bool visible) {
  if (shown_ == visible) return;
  shown_ = visible;
  if (visible) {
    OnShow();
  } else {
    OnHide();
  }
  NoteVisibilityChange(visible);
  if (!parent_) return;
  if (visible) {
    parent_->OnChildShow(this);
  } else {
    parent_->OnChildHide(this);
  }
}

// The names must match those IsKeyableProperty accepts. Unknown ones are ignored.
void IUIElement::ApplyPropertyValue(const std::string& property, float value) {
  if (property == "opacity") {
    SetOpacity(value);
  } else if (property == "x") {
    pos_.x = value;
  } else if (property == "y") {
    pos_.y = value;
  } else if (property == "width") {
    // Goes through the virtual SetSize, so a widget that lays out its children by its size follows
    // the animation; x and y are written straight to the relative position.
    SetSize(vec3(value, size_.y, size_.z));
  } else if (property == "height") {
    SetSize(vec3(size_.x, value, size_.z));
  } else if (property == "rotation") {
    SetRotation(value);
  }
}

bool IUIElement::IsActuallyVisible() const {
  for (const IUIElement* up = this; up; up = up->parent_) {
    if (!up->shown_) return false;
  }
  return true;
}

bool IUIElement::AttachChild(IUIElement* child) {
  if (!child) return false;
  // Refuses this element and its ancestors as a child: a loop in the tree would keep climbs such
  // as GetScreenX from ending.
  for (const IUIElement* up = this; up; up = up->parent_) {
    if (up == child) return false;
  }
  // The old parent hears OnDetachChild before the new one hears OnAttachChild. Attaching again to
  // the same parent moves the child to the top.
  child->DetachFromParent();
  child->parent_ = this;
  children_.push_back(child);
  OnAttachChild(child);
  return true;
}

void IUIElement::DetachFromParent() {
  if (!parent_) return;
  // Kept aside because both sides of the link are cut before the parent is told, so its handler
  // sees the tree without this child.
  IUIElement* parent = parent_;
  std::erase(parent->children_, this);
  parent_ = nullptr;
  parent->OnDetachChild(this);
}

void IUIElement::DeleteThisRecursive() {
  // The subtree stays attached to this element and goes with it later.
  if (engine::ui::IsDispatching()) {
    DetachFromParent();
    engine::ui::DeleteAtFrameEnd(this);
    return;
  }
  // Children first; each leaves this element's list as it goes.
  while (!children_.empty()) children_.back()->DeleteThisRecursive();
  DetachFromParent();
  // Must come last: no member may be touched after it.
  engine::ObjectManager().DeleteObject(this);
}

// The loop ends during a dispatch as well, because a child whose deletion is put off still leaves
// the list at once.
void IUIElement::ReleaseHierarchy() {
  while (!children_.empty()) children_.back()->DeleteThisRecursive();
  DetachFromParent();
}

void IUIElement::MoveTop() {
  // A screen stands among the screens of its layer by when it was shown.
  if (!parent_) {
    if (auto* screen = dynamic_cast<IUIScreen*>(this)) screen->NoteShown();
    return;
  }
  // Reorders the live list, so it must not be called from a loop over the parent's GetChildren.
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.push_back(this);
}

void IUIElement::MoveBottom() {
  // Without a parent nothing happens, for a screen too; only MoveTop handles that case.
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  siblings.insert(siblings.begin(), this);
}

// A child's whole subtree is searched before its next sibling: with children a (holding x) and x,
// the x inside a is found first. A null name finds nothing.
IUIElement* IUIElement::FindElement(const char* name, bool recursive) {
  if (!name) return nullptr;
  for (IUIElement* child : children_) {
    if (std::strcmp(child->GetName(), name) == 0) return child;
    if (!recursive) continue;
    if (IUIElement* found = child->FindElement(name, true)) return found;
  }
  return nullptr;
}

IUIElement* IUIElement::GetElementByObjectId(int id) {
  for (IUIElement* child : children_) {
    if (child->GetID() == id) return child;
    if (IUIElement* found = child->GetElementByObjectId(id)) return found;
  }
  return nullptr;
}

std::string IUIElement::GetDebugId() const { return engine::ui::ElementPath(this); }

// Adds up relative positions to the root; scale, rotation and pivot play no part.
float IUIElement::GetScreenX() const { return pos_.x + (parent_ ? parent_->GetScreenX() : 0.0f); }
float IUIElement::GetScreenY() const { return pos_.y + (parent_ ? parent_->GetScreenY() : 0.0f); }

void IUIElement::SetPos(float x, float y) {
  const float parentX = parent_ ? parent_->GetScreenX() : 0.0f;
  const float parentY = parent_ ? parent_->GetScreenY() : 0.0f;
  // With the parent at 100, 50 on screen, SetPos(130, 70) stores 30, 20. The depth is reset to 0.
  pos_ = vec3(x - parentX, y - parentY, 0.0f);
}

void IUIElement::SetObjectProperties(const SProperties& properties) {
  for (const auto& [name, value] : properties) SetObjectProperty(name.c_str(), value.c_str());
}

// Writes the root's object id, then the child index at each level down: the first child of the
// third child of root 7 gives 7, 2, 0.
void IUIElement::AppendTreeOrder(std::vector<int>& order) const {
  if (!parent_) {
    order.push_back(GetID());
    return;
  }
  parent_->AppendTreeOrder(order);
  const auto& siblings = parent_->children_;
  order.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin()));
}

std::vector<IUIElementTimeLine*> IUIElement::GetTimelineChildren() const {
  return std::vector<IUIElementTimeLine*>(children_.begin(), children_.end());
}

IUIElement* IUIElementView::GetMaskSource() const {
  if (maskSourceId_ == 0) return nullptr;
  return dynamic_cast<IUIElement*>(engine::ObjectManager().FindObjectByID(maskSourceId_));
}

void IUIElementView::SetMaskPositionFrom(const IUIElement* source) {
  hasMaskPosition_ = source != nullptr;
  maskPosition_ = source ? vec4(source->GetScreenX(), source->GetScreenY(), source->GetWidth(), source->GetHeight())
                         : vec4(0.0f, 0.0f, 0.0f, 0.0f);
}

void IUIElementView::SetMaskTextureAndCoords(const char* texture) {
  SetMaskTexture(texture);
  // SetMaskTexture has turned null into an empty name, so this one test drops the rectangle for
  // both.
  SetMaskPositionFrom(maskTexture_.empty() ? nullptr : this);
}

void IUIImage::SetTextureTrimExtension(const char* texture) {
  texture_ = texture ? texture : "";
  const size_t dot = texture_.find_last_of('.');
  const size_t folder = texture_.find_last_of("/\\");
  // Only a dot after the last slash is an extension: "ui.v2/oval.tga" becomes "ui.v2/oval", while
  // "ui.v2/oval" stays whole.
  if (dot != std::string::npos && (folder == std::string::npos || dot > folder)) texture_.erase(dot);
}

vec4 IUIImage::GetConst(int index) const {
  const auto found = shaderConstants_.find(index);
  return found == shaderConstants_.end() ? vec4(0.0f, 0.0f, 0.0f, 0.0f) : found->second;
}

void IUIText::SetText(const char* text) {
  text_ = text ? text : "";
  // Translated once, here; GetText goes on returning the untranslated keys.
  const qrv::wstring translated = engine::Tools().TranslateText(text_.c_str());
  shown_ = translated.c_str();
}

void IUIText::SetTextExplicit(const wchar_t* text) {
  // Drops the old key, so GetText does not return a text that is no longer shown.
  text_.clear();
  shown_ = text ? text : L"";
}

void IUIText::ClearText() {
  text_.clear();
  shown_.clear();
}

float IUIText::GetFontSize() const {
  for (const EngineFont& font : engine::GameRequests().fonts) {
    // A registration without a positive size counts as none, and the search goes on.
    if (font.name == font_ && font.size > 0) return static_cast<float>(font.size);
  }
  return kDefaultFontSize;
}

void IUIText::GetTextExtentReal(float& width, float& height) const { GetTextExtentOf(shown_, width, height); }

// At size 16 with scales of 1, "ab\ncde" has a longest line of 3 and 2 lines: 24 wide, 32 high. An
// empty text is 0 wide but one line high. fontScale_ affects both sides, textScale_ the width
// alone.
void IUIText::GetTextExtentOf(const std::wstring& text, float& width, float& height) const {
  size_t longest = 0;
  size_t lines = 1;
  size_t current = 0;
  for (wchar_t c : text) {
    if (c == L'\n') {
      ++lines;
      current = 0;
      continue;
    }
    longest = std::max(longest, ++current);
  }
  const float size = GetFontSize() * fontScale_;
  width = static_cast<float>(longest) * size * 0.5f * textScale_;
  height = size * static_cast<float>(lines);
}

float IUIText::GetTextLastCharPos(const std::wstring& text) const {
  const size_t lineStart = text.rfind(L'\n');
  // Counts from the last line break: "ab\ncde" gives 3 characters, and a text ending in a break
  // gives 0.
  const size_t count = lineStart == std::wstring::npos ? text.size() : text.size() - lineStart - 1;
  return static_cast<float>(count) * GetFontSize() * fontScale_ * 0.5f * textScale_;
}

namespace {
// Greedy breaking of one paragraph (no line breaks in it) into lines of at
// most `columns` characters.
void BreakParagraph(const std::wstring& paragraph, size_t columns, bool dropBreakBlanks,
                    std::vector<std::wstring>& lines) {
  // With 5 columns and blanks dropped, "aa bb cccccc" gives "aa bb", "ccccc" and "c".
  std::wstring line;
  size_t at = 0;
  while (at < paragraph.size()) {
    // Two blanks in a row yield an empty word between them, and joining it adds one blank, so a
    // run inside a line keeps its length.
    const size_t blank = paragraph.find(L' ', at);
    const size_t end = blank == std::wstring::npos ? paragraph.size() : blank;
    std::wstring word = paragraph.substr(at, end - at);
    at = end;
    const std::wstring joined = line.empty() ? word : line + L' ' + word;
    if (joined.size() <= columns || (line.empty() && word.empty())) {
      line = joined;
    } else {
      // A kept blank may stand one past `columns`.
      if (!line.empty()) lines.push_back(dropBreakBlanks ? line : line + L' ');
      line.clear();
      // Needs `columns` of at least 1, or the word would never shrink; GetTextLines sees to that.
      while (word.size() > columns) {
        lines.push_back(word.substr(0, columns));
        word.erase(0, columns);
      }
      line = word;
    }
    if (at < paragraph.size()) ++at;  // the blank itself
  }
  // Pushed even when empty, so a blank line in the text still takes a line.
  lines.push_back(line);
}
}  // namespace

void IUIText::GetTextLines(std::vector<std::wstring>& lines, const std::wstring& text, float width, bool wrap,
                           bool dropBreakBlanks) const {
  lines.clear();
  if (text.empty()) return;
  if (width < 0.0f) width = GetWidth();
  const float charWidth = GetFontSize() * fontScale_ * 0.5f * textScale_;
  const bool breaks = wrap && width > 0.0f && charWidth > 0.0f;
  // At 8 pixels a character, a width of 100 gives 12 columns, the fraction being cut. A width
  // below one character still gives 1. With a width of 0 the text breaks at its own line breaks
  // only.
  const size_t columns = breaks ? std::max<size_t>(1, static_cast<size_t>(width / charWidth)) : 0;
  size_t start = 0;
  for (;;) {
    const size_t newline = text.find(L'\n', start);
    // A break at the very end leaves an empty last paragraph: "a\n" gives "a" and an empty line.
    const std::wstring paragraph = text.substr(start, newline == std::wstring::npos ? newline : newline - start);
    if (breaks) {
      BreakParagraph(paragraph, columns, dropBreakBlanks, lines);
    } else {
      lines.push_back(paragraph);
    }
    if (newline == std::wstring::npos) break;
    start = newline + 1;
  }
}

int IUIText::GetTextLinesCount() const {
  std::vector<std::wstring> lines;
  // The negative width selects the element's own. Wrapping is counted whether or not the text is
  // set multiline.
  GetTextLines(lines, shown_, -1.0f, true, true);
  return static_cast<int>(lines.size());
}

// The member pointer picks the flag, so mouse, keyboard and joypad share one walk of the subtree.
void IUIElement::SetInputFlag(bool IUIElement::*flag, bool on, bool children) {
  this->*flag = on;
  if (!children) return;
  for (IUIElement* child : children_) child->SetInputFlag(flag, on, true);
}

void IUIElement::ProcessInputs(bool on, bool children) {
  ProcessMouse(on, children);
  ProcessKb(on, children);
  ProcessJoy(on, children);
}
void IUIElement::ProcessMouse(bool on, bool children) { SetInputFlag(&IUIElement::mouseInput_, on, children); }
void IUIElement::ProcessKb(bool on, bool children) { SetInputFlag(&IUIElement::kbInput_, on, children); }
void IUIElement::ProcessJoy(bool on, bool children) { SetInputFlag(&IUIElement::joyInput_, on, children); }

bool IUIElement::InExtents(float x, float y) const {
  const float left = GetScreenX();
  const float top = GetScreenY();
  // The right and bottom edges are outside: a box at 10 with width 20 takes 10 up to just below
  // 30, so boxes side by side never both claim a point.
  return x >= left && y >= top && x < left + GetWidth() && y < top + GetHeight();
}
