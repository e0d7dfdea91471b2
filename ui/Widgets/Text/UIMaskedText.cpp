#include "ui/Widgets/Text/UIMaskedText.h"

#include <cstring>

#include "platform/engine/core/object_manager.h"

CRTTIGameScript<UIMaskedText> UIMaskedText::s_RTTI("UIMaskedText", UIMaskedText::kClassId, &NoRTTIFields,
                                                   IUIText::GetNativeClass());

bool UIMaskedText::SetObjectProperty(const char* name, const char* value) {
  if (!name) return false;
  if (std::strcmp(name, "MaskSource") == 0) return m_MaskSource = value ? value : "", true;
  if (std::strcmp(name, "MaskSource2") == 0) return m_MaskSource2 = value ? value : "", true;
  return false;
}

IUIElement* UIMaskedText::Source(int id) const {
  return id ? dynamic_cast<IUIElement*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

void UIMaskedText::OnInit() {
  IUIElement* parent = GetParent();
  if (!parent) return;
  // The mask usually stands beside the text's owner, one level up.
  IUIElement* scope = parent->GetParent() ? parent->GetParent() : parent;
  auto idOf = [scope](const std::string& name) {
    IUIElement* found = name.empty() ? nullptr : scope->FindElement(name.c_str());
    return found ? found->GetID() : 0;
  };
  m_SourceId = idOf(m_MaskSource);
  m_Source2Id = idOf(m_MaskSource2);
  if (IUIElement* first = Source(m_SourceId)) {
    SetUseMask(true);
    SetMaskPositionFrom(first);
  }
}

void UIMaskedText::OnPostUpdate() {
  if (IUIElement* first = Source(m_SourceId)) {
    SetMaskPositionFrom(first);
  } else if (Source(m_Source2Id)) {
    SetMaskPositionFrom(nullptr);
  }
}
