#pragma once
// The screen base of everything that behaves as a menu: the UI messages of
// its controls become handler calls, it borrows yes/no dialogs from the menu
// module (and the progress, password and server-information dialogs), shows
// again the dialogs it had to close while hidden, asks for its own key and
// mouse input, and gives a column of option controls one label width.

#include <string>
#include <vector>

#include "ui/Screens/UIScreen.h"

class MenuModule;
class MenuYesNoDialog;
class MenuYesNoDialogInfo;
class UIButton;
class UIOptionSlider;
class UIOptionTextSelect;

class UIMenuScreen : public UIScreen {
 public:
  static constexpr int kClassId = 0x22010;
  static CRTTIGameScript<UIMenuScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kMsgPressedAgain = 2;
  static constexpr int kMsgListSelection = 4097;
  static constexpr int kMsgSliderChanged = 4098;
  static constexpr int kMsgOptionChanged = 4099;
  // An edit box closed by Enter: its parameter 4 asks for connection 0.
  static constexpr int kEditBoxBackward = 4;

  UIMenuScreen() = default;
  ~UIMenuScreen() override;

  // Screen operations.
  using UIScreen::Show;
  void Show(void* data) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  bool CanProcessMessage() const override { return IsActuallyVisible(); }
  void OnDestroy() override;

  // Yes/no dialogs. Texts are translation keys, or ready texts in the
  // explicit form; an empty one takes the dialog's default.
  virtual void RegisterDialog(MenuYesNoDialog* dialog);
  virtual MenuYesNoDialog* ShowYesNoDialogWithPriority(int typeCode, int buttons, int priority, const char* title,
                                                       const char* question, const char* yesText = "",
                                                       const char* noText = "", const char* focusButton = "",
                                                       const char* cancelText = "", bool award = false);
  virtual MenuYesNoDialog* ShowYesNoDialogExplicit(int typeCode, int buttons, const std::wstring& title,
                                                   const std::wstring& question, const std::wstring& yesText,
                                                   const std::wstring& noText, const char* focusButton,
                                                   const std::wstring& cancelText, bool award);
  virtual MenuYesNoDialog* ShowYesNoDialog(int typeCode, int buttons, const char* title, const char* question,
                                           const char* yesText = "", const char* noText = "",
                                           const char* focusButton = "", const char* cancelText = "",
                                           bool award = false);
  virtual MenuYesNoDialog* ShowYesNoDialogFromInfo(const MenuYesNoDialogInfo* info, bool award);
  virtual void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog);
  virtual void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog);
  virtual void OnYesNoDialogCancel(int typeCode, MenuYesNoDialog* dialog);
  virtual void OnYesNoDialogShown(MenuYesNoDialog* dialog) { (void)dialog; }
  virtual void TransferDialogsTo(UIMenuScreen* screen);
  virtual void CloseYesNoDialog(MenuYesNoDialog* dialog, bool immediate);
  virtual void CloseYesNoDialogsOfType(int typeCode, bool immediate);
  virtual void CloseAllYesNoDialogs(bool immediate);

  // The progress dialog; null while the module offers none.
  virtual MenuYesNoDialog* ShowProgressDialogEx(int typeCode, const char* textKey, float checkPeriod, float timeOut,
                                                float updatePeriod, float checkDelay);
  virtual MenuYesNoDialog* ShowProgressDialogWithTimes(int typeCode, const char* textKey, float checkPeriod,
                                                       float timeOut);
  virtual MenuYesNoDialog* ShowProgressDialogWithDelay(int typeCode, const char* textKey, float checkPeriod);
  virtual MenuYesNoDialog* ShowProgressDialog(int typeCode, const char* textKey);
  virtual void OnProgressDialogCancel(int typeCode);
  virtual void OnProgressDialogCheck(int typeCode) { (void)typeCode; }
  virtual void OnProgressDialogTimeOut(int typeCode);
  virtual void HideProgressDialog(bool immediate);
  virtual bool IsProgressDialogShown() const { return m_bProgressDialogShown; }
  virtual void DisableProgressDialogCancel();

  // The password dialog; null while the module offers none or another
  // screen holds it. The question as text, or (Ex) as a text key.
  virtual MenuYesNoDialog* ShowPasswordDialog(int dialogId, int flags, const std::wstring& question,
                                              const std::string& initialText, bool passwordMode, int maxChars);
  virtual MenuYesNoDialog* ShowPasswordDialogEx(int dialogId, int flags, const char* questionKey,
                                                const std::string& initialText, bool passwordMode, int maxChars);
  // The answers hide the dialog. The password is the dialog's only copy
  // handed out: an owner that keeps it wipes it after use.
  virtual void OnPasswordDialogYes(int dialogId, const std::string& password, bool remember);
  virtual void OnPasswordDialogNo(int dialogId);
  virtual void OnPasswordDialogCancel(int dialogId);
  virtual void OnPasswordDialogForgot(int dialogId);
  virtual void HidePasswordDialog(bool immediate);

  // The server-information dialog; null while the module offers none.
  virtual MenuYesNoDialog* ShowServerInfoDialog(int typeCode, int kind, void* server);
  virtual void HideServerInfoDialog(bool immediate);
  virtual void OnServerInfoDialogYes(int typeCode);
  virtual void OnServerInfoDialogNo(int typeCode);

  virtual bool HasModalDialog() const;
  virtual float GetDialogAlpha() const { return -1.0f; }
  virtual bool UseDialogSpecialBackground() const { return false; }

  // The screen's own key and mouse-button requests; pad requests always go.
  virtual void SetInputRequests(bool keysAndMouse, bool second);
  virtual void EnableInputRequests() { SetInputRequests(true, false); }
  virtual void EnableAllInputRequests() { SetInputRequests(true, true); }
  virtual void DisableInputRequests() { SetInputRequests(false, true); }

  // Handlers concrete screens override.
  virtual void OnButtonPressed(UIButton* button, int parameter) { (void)button, (void)parameter; }
  virtual void OnButtonDoublePressed(UIButton* button, int parameter) { (void)button, (void)parameter; }
  virtual void OnSliderChanged(UIOptionSlider* slider) { (void)slider; }
  virtual void OnOptionChanged(UIOptionTextSelect* option) { (void)option; }
  // The list box family comes later; its senders are found by class name.
  virtual void OnListBoxSelectionChanged(IUIElement* listBox) { (void)listBox; }
  virtual void OnKeyEscape() {}
  virtual void OnKeyEnter() {}
  virtual void OnKeyHookA() {}
  virtual void OnKeyHookB() {}
  virtual void OnPadAccept() { OnKeyEnter(); }
  virtual void OnPadBack();
  virtual void OnPadAcceptForward() { OnPadAccept(); }
  virtual void OnPadBackForward() { OnPadBack(); }
  virtual void UpdateEnableXNaviHint() {}

  // Option controls whose labels take one common width.
  virtual void AddLayoutElement(IUIElement* element);
  virtual void AddLayoutElements(const std::vector<IUIElement*>& elements);
  virtual void UpdateLayoutElements(const std::vector<IUIElement*>& elements);
  virtual void RefreshLayoutElements() { UpdateLayoutElements(m_aLayoutElements); }

  // The open dialogs still alive, in the order they were shown.
  std::vector<MenuYesNoDialog*> GetYesNoDialogs() const;
  size_t GetPendingDialogCount() const { return m_aPendingDialogs.size(); }
  // The menu module keeps a copy of a dialog it had to close while this
  // screen was hidden; the screen owns it.
  void AddPendingDialog(MenuYesNoDialogInfo* info);
  MenuYesNoDialog* GetProgressDialog() const { return m_pProgressDialog; }
  MenuYesNoDialog* GetPasswordDialog() const { return m_pPasswordDialog; }
  MenuYesNoDialog* GetServerInfoDialog() const { return m_pServerInfoDialog; }
  bool m_bIgnoreDoublePress = false;

 protected:
  MenuModule* GetMenuModule() const;
  void QueueNaviHintUpdate();
  // Alpha and special background of a dialog this screen shows.
  void DressDialog(MenuYesNoDialog* dialog) const;
  void SetOwnInput(bool on, bool joy);
  // Claims a dialog of the module when it has no owner yet.
  MenuYesNoDialog* Claim(MenuYesNoDialog* dialog);
  void Release(MenuYesNoDialog* dialog);

 private:
  // Claims the module's password dialog and lets setup fill it.
  template <typename SetupFn>
  MenuYesNoDialog* ShowPassword(bool explicitQuestion, SetupFn setup);

  // By id: the screens of a reload go in no fixed order.
  std::vector<int> m_aYesNoDialogs;
  std::vector<MenuYesNoDialogInfo*> m_aPendingDialogs;
  MenuYesNoDialog* m_pProgressDialog = nullptr;
  bool m_bProgressDialogShown = false;
  MenuYesNoDialog* m_pPasswordDialog = nullptr;
  MenuYesNoDialog* m_pServerInfoDialog = nullptr;
  bool m_bServerInfoDialogShown = false;
  std::vector<IUIElement*> m_aLayoutElements;
};

extern const CRTTIVoidMethod g_UIMenuScreenUpdateEnableXNaviHintMethod;
