/*
 * On top of what the yes/no dialog does, OnInit looks up the question text and the picture for the
 * getters, and Show hides the question text.
 */
#include "games/RoriRUR/Game/Menu/Dialogs/MenuSavingProfileWarning.h"

#include "platform/engine/ui/ui_element.h"

CRTTIGameScript<MenuSavingProfileWarning> MenuSavingProfileWarning::s_RTTI("MenuSavingProfileWarning",
                                                                           MenuSavingProfileWarning::kClassId,
                                                                           &NoRTTIFields, &MenuYesNoDialog::s_RTTI);

void MenuSavingProfileWarning::OnInit() {
  MenuYesNoDialog::OnInit();
  m_pQuestionText = dynamic_cast<IUIText*>(FindElement("TextQuestion", true));
  m_pPicture = dynamic_cast<IUIImage*>(FindElement("ID_PICTURE", true));
}

void MenuSavingProfileWarning::Show(void* data) {
  MenuYesNoDialog::Show(data);
  // UpdateTexts makes a question that fits visible again, so hiding it once in OnInit would not
  // last.
  if (m_pQuestionText) m_pQuestionText->SetVisible(false);
}
