/*
 * Collects listener names from layout properties or a stream, resolves them to elements in OnInit,
 * and calls those listeners after a text change. SetObjectProperty and LoadObjectFields fill the
 * name list, which OnInit turns into pointers and empties. Names must therefore arrive before
 * OnInit to take effect.
 */
#include "ui/Widgets/Text/UITextWithBackground.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "ui/Widgets/Text/IUITextNotificationListener.h"

CRTTIGameScript<UITextWithBackground> UITextWithBackground::s_RTTI("UITextWithBackground",
                                                                   UITextWithBackground::kClassId, &NoRTTIFields,
                                                                   IUIText::GetNativeClass());
CRTTIGameScript<UIHtml> UIHtml::s_RTTI("UIHtml", UIHtml::kClassId, &NoRTTIFields, IUIHtml::GetNativeClass());

namespace {

// The record counts its listeners in one byte.
constexpr size_t kTextWithBackgroundMaxRecordedListeners = 255;

}  // namespace

bool UITextWithBackground::SetObjectProperty(const char* name, const char* value) {
  // The match ignores the suffix, so NotifyTarget_1 and NotifyTarget_2 simply append in the order
  // they arrive.
  if (!name || !std::strstr(name, "NotifyTarget_")) return false;
  m_NotifyTargets.emplace_back(value ? value : "");
  return true;
}

void UITextWithBackground::OnInit() {
  // One slot per name, filled from the front: three names with one unresolved give two listeners
  // and a trailing null, which NotifyListeners skips.
  m_NotifyItems.assign(m_NotifyTargets.size(), nullptr);
  IUIElement* parent = GetParent();
  size_t next = 0;
  for (const std::string& name : m_NotifyTargets) {
    IUIElement* found = parent ? parent->FindElement(name.c_str(), true) : nullptr;
    if (auto* listener = dynamic_cast<IUITextNotificationListener*>(found)) m_NotifyItems[next++] = listener;
  }
  m_NotifyTargets.clear();
}

void UITextWithBackground::SetText(const char* text) {
  // The base takes the text first, so a listener that measures it sees the new one.
  IUIText::SetText(text);
  NotifyListeners();
}

void UITextWithBackground::SetTextExplicit(const wchar_t* text) {
  IUIText::SetTextExplicit(text);
  NotifyListeners();
}

void UITextWithBackground::NotifyListeners() {
  for (IUITextNotificationListener* listener : m_NotifyItems) {
    if (listener) listener->OnTextChanged();
  }
}

void UITextWithBackground::SaveObjectFields(IUIBinaryStream& stream) const {
  const size_t count = std::min(m_NotifyItems.size(), kTextWithBackgroundMaxRecordedListeners);
  stream.SaveByte("(uchar)m_NotifyItems.size()", static_cast<uint8_t>(count));
  for (size_t i = 0; i < count; ++i) {
    // A null slot is still written, as an empty name, so the strings match the count saved before
    // them.
    const auto* element = dynamic_cast<const IUIElement*>(m_NotifyItems[i]);
    stream.SaveString("element->GetId()", element ? element->GetName() : "");
  }
}

void UITextWithBackground::LoadObjectFields(IUIBinaryStream& stream) {
  const uint8_t count = stream.LoadByte();
  m_NotifyTargets.clear();
  for (uint8_t i = 0; i < count && stream.IsGood(); ++i) m_NotifyTargets.push_back(stream.LoadString());
}
