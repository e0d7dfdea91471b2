#pragma once
// The warning a console shows while the profile is being saved: the menus'
// message box whose picture carries the message, so its question text stays
// hidden. The main menu module loads it on its top layer.

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

class IUIImage;
class IUIText;

class MenuSavingProfileWarning : public MenuYesNoDialog {
 public:
  static constexpr int kClassId = 0x2207F;
  static CRTTIGameScript<MenuSavingProfileWarning> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  using MenuYesNoDialog::Show;
  void Show(void* data) override;
  void OnInit() override;

  IUIText* GetQuestionText() const { return m_pQuestionText; }
  IUIImage* GetPicture() const { return m_pPicture; }

 private:
  IUIText* m_pQuestionText = nullptr;
  IUIImage* m_pPicture = nullptr;
};
