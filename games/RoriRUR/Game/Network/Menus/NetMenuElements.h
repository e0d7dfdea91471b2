#pragma once
// What the network menus do alike with their layout's elements.

#include <string>

#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/filesystem/utf8.h"

namespace net_menus {

// The element of that name and class anywhere below the parent; null when
// either is missing.
template <class T>
T* Find(IUIElement* parent, const char* name) {
  return parent ? dynamic_cast<T*>(parent->FindElement(name, true)) : nullptr;
}

// A rich-text element shows the (already translated) text.
inline void SetHtmlSource(IUIHtml* html, const std::wstring& text) {
  if (!html) return;
  std::string source;
  fs::utf8::encode_strict(text, source);
  html->SetSourceString(source.c_str(), true);
}

}  // namespace net_menus
