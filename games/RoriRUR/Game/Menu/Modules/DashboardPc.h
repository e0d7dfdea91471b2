#pragma once
// The PC's profile dashboard: its table of screens, the remembered last user
// ("out/LastUser.scr") and its sign-in, the host's messages polled into
// notifications with their sounds, the texts after a message was sent or the
// connection was lost, and the main menu's start-of-menu work when it closes.

#include <string>

#include "ui/Menus/Dashboard/InternalDashboard.h"

// Set while the last user's profile is selected on its own (the settings
// loader may tell that pass from a player's sign-in).
extern bool g_bSignInLastUser;

class DashboardPc : public FullInternalDashboard {
 public:
  static constexpr int kClassId = 0x22095;
  static constexpr const char* kLastUserFile = "out/LastUser.scr";
  static constexpr float kSentNoticeSeconds = 2.5f;
  static CRTTIGameScript<DashboardPc> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void RegisterUiElements() override;
  void ShowSignIn(int value) override;
  // The player's own page when signed in, else the sign-in on the last user.
  void OpenDashboard() override;
  bool ShowMessageBox(int type, const std::wstring& title, const std::wstring& text, const std::wstring& firstButton,
                  const std::wstring& secondButton, int kind, IDashboardMsgBoxOwner* receiver) override;
  void OnDashboardOpened(bool open) override;
  void OnProfileChanged() override;
  void OnDisconnected() override;
  void PollMessages() override;
  // result: the sent message's record, its type in the first word.
  void OnMessageSent(const void* result) override;

  virtual void ShowMain(IUIData* data);

  static std::string ReadLastUser();
  static void WriteLastUser(const std::string& profileFileName);
  static std::string SignInLastUser();
  // The name as a string literal of the script syntax.
  static std::string QuotedScriptText(const std::string& text);
};
