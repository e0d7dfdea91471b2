/*
 * Shows the holder itself once a child is shown or an already visible child is attached; nothing
 * here hides it again.
 */
#include "ui/Screens/UIScreenPackage.h"

CRTTIGameScript<UIScreenPackage> UIScreenPackage::s_RTTI("UIScreenPackage", UIScreenPackage::kClassId, &NoRTTIFields,
                                                         &UIScreen::s_RTTI);

void UIScreenPackage::OnChildShow(IUIElement* child) {
  (void)child;
  if (!IsVisible()) IUIElement::Show();
}

void UIScreenPackage::OnAttachChild(IUIElement* child) {
  if (child && child->IsVisible() && !IsVisible()) IUIElement::Show();
}
