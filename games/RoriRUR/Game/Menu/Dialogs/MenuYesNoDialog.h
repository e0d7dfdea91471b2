#pragma once
// The menus' modal message box: a title, a question and up to three buttons
// (yes or OK, no, cancel) above the menu screen that borrowed it from the
// menu module. The answer goes back to that screen with the dialog's type
// code. A dialog can count down and act by itself when the count ends.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMenuScreen.h"
#include "platform/engine/core/scheduler.h"

class IUIText;
class IUIElementView;
class MenuYesNoDialog;

// What describes a dialog: its texts, buttons and who holds it. Also copied
// on its own to show a dialog again later.
class MenuYesNoDialogInfo {
 public:
  // Button sets.
  static constexpr int kOneButton = 0;
  static constexpr int kTwoButtons = 1;
  static constexpr int kThreeButtons = 2;
  static constexpr int kNoButtons = 3;
  static constexpr int kCancelOnly = 4;
  // The game's urgent message.
  static constexpr int kUrgentType = 47;
  // Show modes.
  static constexpr int kStayOpen = 0;
  static constexpr int kShowAgain = 1;
  static constexpr int kCloseWithOwner = 2;

  MenuYesNoDialogInfo() = default;
  // A copy of what a dialog shows and who holds it, to show it again later.
  explicit MenuYesNoDialogInfo(const MenuYesNoDialog& dialog);
  // The game's urgent message: type 47 and no button texts of its own.
  MenuYesNoDialogInfo(int buttons, const std::wstring& title, const std::wstring& question);
  MenuYesNoDialogInfo(const MenuYesNoDialogInfo&) = default;
  MenuYesNoDialogInfo& operator=(const MenuYesNoDialogInfo&) = default;
  virtual ~MenuYesNoDialogInfo() = default;

  int m_nType = -1;
  int m_nButtons = kTwoButtons;
  std::wstring m_Title;
  std::wstring m_Question;
  std::wstring m_YesText;
  std::wstring m_NoText;
  UIMenuScreen* m_pOwner = nullptr;
  int m_nOwnerId = -1;
  int m_nPreviousOwnerId = -1;
  int m_nShowMode = kStayOpen;
  int m_nPriority = 0;
};

class MenuYesNoDialog : public UIMenuScreen, public MenuYesNoDialogInfo {
 public:
  static constexpr int kClassId = 0x22007;
  static CRTTIGameScript<MenuYesNoDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kButtonNo = "ButtonNo";
  static constexpr const char* kButtonYes = "ButtonYes";
  static constexpr const char* kButtonOk = "ButtonOk";
  static constexpr const char* kButtonCancel = "ButtonCancel";
  // The pad-disconnected dialog, which the menus show at most once at a time.
  static constexpr int kPadDisconnectedType = 96;
  // Screens of this width and narrower take the "_2" text variants.
  static constexpr int kLowResolutionWidth = 800;

  MenuYesNoDialog();

  // Filling and showing.
  virtual void Setup(int typeCode, int buttons, const char* titleKey, const char* questionKey, const char* yesKey,
                     const char* noKey, const char* cancelKey);
  virtual void SetupExplicit(int typeCode, int buttons, const std::wstring& title, const std::wstring& question,
                             const std::wstring& yesText, const std::wstring& noText, const std::wstring& cancelText);
  virtual void UpdateTexts();
  virtual void UpdateButtonTexts();
  virtual void UpdateButtonsPositions();
  virtual void SetupButton(IUIElementControl* button, const std::wstring& text, bool visible, bool disabled,
                           int frame);
  virtual void ResetWindow();
  virtual void OnYes();
  virtual void OnNo();
  virtual void OnCancel();
  virtual void HideButtons();
  virtual void StartCountdown(int seconds, const CRTTIVoidFunctor& functor, bool closeAll);
  virtual void Countdown();
  virtual void StopCountdown();
  virtual void BindButton(const char* name);

  // Screen operations.
  using UIMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnInit() override;
  void OnHide() override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
  void OnTransOutEnd() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;
  void OnPadAccept() override;
  void OnPadBack() override;
  void OnKeyEscape() override;
  std::string GetDebugStateText() const override;

  // True while the input that answered a dialog is still being handed on:
  // the screens after the dialog must not take the same key a second time.
  static bool IsAnswerOfThisInput();

  // The process-wide mark of an open pad-disconnected dialog.
  static bool IsPadDialogShown();
  static void SetPadDialogShown(bool shown);

  IUIElementControl* GetButton(const char* name) const;
  IUIElementView* GetBackground() const { return m_pBackground; }
  IUIElement* GetSpecialBackground() const { return m_pSpecialBackground; }
  int GetCountdown() const { return m_nCountdown; }
  const std::wstring& GetButtonText(const char* name) const;

 protected:
  // The keys of the buttons' default texts; a dialog of its own may change them.
  std::string m_OkKey = "&MenuOk&";
  std::string m_YesKey = "&MenuYes&";
  std::string m_NoKey = "&MenuNo&";
  std::string m_CancelKey = "&MenuCancel&";

 private:
  // The variant of the pair for this resolution, shown, the other hidden.
  IUIText* PickVariant(const char* normal, const char* low) const;
  void SetButtonsCanFocus();

  IUIElementControl* m_pButtonYes = nullptr;
  IUIElementControl* m_pButtonNo = nullptr;
  IUIElementControl* m_pButtonOk = nullptr;
  IUIElementControl* m_pButtonCancel = nullptr;
  IUIElement* m_pTextTitle = nullptr;
  IUIElement* m_pTextQuestion = nullptr;
  IUIElement* m_pTextQuestionSmall = nullptr;
  IUIElementView* m_pBackground = nullptr;
  IUIElement* m_pSpecialBackground = nullptr;
  std::wstring m_OkText;
  std::wstring m_YesButtonText;
  std::wstring m_NoButtonText;
  std::wstring m_CancelText;
  CRTTIVoidFunctor m_OnCountdownEnd;
  int m_nCountdown = 0;
  bool m_bCloseAllOnCountdownEnd = false;
  float m_fBackgroundAlpha = 0.3f;
};

extern const CRTTIVoidMethod g_MenuYesNoDialogCountdownMethod;
extern const CRTTIVoidMethod g_MenuYesNoDialogUpdateButtonsPositionsMethod;
