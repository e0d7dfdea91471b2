#pragma once
// The menus' password question: an edit box (masked for a password, or an
// e-mail address in text mode), an optional "remember my password" choice,
// OK and Cancel. The menu module owns one and lends it to one screen at a
// time; the typed text goes to that screen once, as the answer, and the box
// is cleared and its memory overwritten whenever the dialog answers or hides,
// so no use leaves the secret behind for the next.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

class IUIText;
class UIButton;
class UIEditBox;
class UIOptionTextSelect;

class MenuPasswordDialog : public MenuYesNoDialog, public IMenuPasswordDialog {
 public:
  static constexpr int kClassId = 0x22004;
  static CRTTIGameScript<MenuPasswordDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The flag that offers the remember choice.
  static constexpr int kFlagRemember = 0x100;
  // The dialog ids whose texts differ.
  static constexpr int kSignInPassword = 12003;
  static constexpr int kOldPassword = 12061;
  static constexpr int kConfirmNewPassword = 12062;

  static const std::string& PasswordChars();
  static const std::string& EmailChars();

  virtual void Setup(int dialogId, int flags, const char* questionKey, const std::string& initialText,
                     bool passwordMode, int maxChars);
  virtual void SetupExplicit(int dialogId, int flags, const std::wstring& question, const std::string& initialText,
                             bool passwordMode, int maxChars);
  using MenuYesNoDialog::Setup;
  using MenuYesNoDialog::SetupExplicit;
  virtual void Configure(int flags, const std::string& initialText, bool passwordMode, int maxChars, int dialogId);
  virtual void ForgotPassword();
  virtual void SetInfoText(const char* key);
  virtual void Relayout();
  virtual void MoveElement(IUIElement* element, const vec3& position, float dy);

  // The menu screen's view of the dialog.
  void SetupPassword(int dialogId, int flags, const char* questionKey, const std::string& initialText,
                     bool passwordMode, int maxChars) override {
    Setup(dialogId, flags, questionKey, initialText, passwordMode, maxChars);
  }
  void SetupPasswordExplicit(int dialogId, int flags, const std::wstring& question, const std::string& initialText,
                             bool passwordMode, int maxChars) override {
    SetupExplicit(dialogId, flags, question, initialText, passwordMode, maxChars);
  }
  void SetPasswordInfoText(const char* key) override { SetInfoText(key); }

  using MenuYesNoDialog::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnInit() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnPadBack() override;
  void OnYes() override;
  void OnNo() override;
  void OnCancel() override;

  UIEditBox* GetEditBox() const { return m_pEditBox; }
  UIOptionTextSelect* GetRememberOption() const { return m_pRememberOption; }
  bool IsRememberChosen() const;

 private:
  // Clears the box and overwrites what it held.
  void WipeEntry();

  UIEditBox* m_pEditBox = nullptr;
  IUIText* m_pInfoText = nullptr;
  IUIText* m_pRememberText = nullptr;
  UIOptionTextSelect* m_pRememberOption = nullptr;
  UIButton* m_pForgotButton = nullptr;
  vec3 m_RememberPos;
  vec3 m_YesPos;
  vec3 m_NoPos;
  vec3 m_OkPos;
  vec3 m_ForgotPos;
};
