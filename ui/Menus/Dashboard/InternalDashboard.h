#pragma once
// The dashboards the game draws with its own screens: the message box, the
// notification strip with its sound, the sign-in and gamer-profile screens.
// The full one also opens on the player's own page when signed in.

#include <string>

#include "games/RoriRUR/Game/Game/Dashboard.h"
#include "games/RoriRUR/Game/Menu/Modules/DashboardModule.h"
#include "platform/engine/services/platform_events.h"

class InternalDashboard : public DashboardModule,
                          public IDashboard,
                          public IInternalDashboard,
                          public IGamerProfileDashboard,
                          public IMessageBoxOwner {
 public:
  static constexpr int kClassId = 0x22092;
  static constexpr float kDefaultNotificationSeconds = 6.0f;
  // The notification sounds, and a fourth place that names none.
  static constexpr const char* kSoundMessage = "incoming_msg.wav";
  static constexpr const char* kSoundFriendRequest = "incoming_msg_friend_request.wav";
  static constexpr const char* kSoundInvite = "incoming_msg_invite.wav";
  static CRTTIGameScript<InternalDashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Level and module operations.
  void OnCreate() override;
  void OnDeactivate() override;
  void GetResourcesUsed(std::vector<std::string>& list) override;
  IDashboardOwner* GetOwner() const override { return m_pOwner; }
  IDashboardMsgBoxOwner* GetMessageBoxOwner() const override { return m_pMsgBoxOwner; }

  // IDashboard.
  void SetOwner(IDashboardOwner* owner) override { m_pOwner = owner; }
  bool ShowMessageBox(int type, const std::wstring& title, const std::wstring& text, const std::wstring& firstButton,
                  const std::wstring& secondButton, int kind, IDashboardMsgBoxOwner* receiver) override;
  void ShowSignIn(int value) override;
  void ShowGamerProfile(uint32_t idLow, uint32_t idHigh) override;
  void ShowPlatformUi(int value) override { (void)value; }
  // IGamerProfileDashboard.
  void ShowGamerProfile(uint64_t playerId) override {
    ShowGamerProfile(static_cast<uint32_t>(playerId), static_cast<uint32_t>(playerId >> 32));
  }
  // IInternalDashboard.
  void ShowNotification(const std::wstring& text, float seconds) override;
  void RequestReactivate() override;
  void UpdateScreenSize() override { DashboardModule::UpdateScreenSize(); }
  void RescaleUi() override { DashboardModule::OnChangeResolution(); }
  // The engine's answer to a platform box: reported once, then forgotten.
  void OnMessageBoxClosed(int type, int button) override;

  // Own operations.
  virtual bool ShowMessageBoxFromKeys(int type, const char* titleKey, const char* textKey, const char* firstKey,
                                  const char* secondKey, int kind, IDashboardMsgBoxOwner* receiver);
  virtual void ShowNotificationWithSound(const std::wstring& text, const std::string& sound, float seconds);

 protected:
  IDashboardOwner* m_pOwner = nullptr;
  IDashboardMsgBoxOwner* m_pMsgBoxOwner = nullptr;
};

class FullInternalDashboard : public InternalDashboard, public IFullInternalDashboard {
 public:
  static constexpr int kClassId = 0x22093;
  static CRTTIGameScript<FullInternalDashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // IFullInternalDashboard.
  void OpenDashboard() override;

 protected:
  // The forced sign-in answer when the module has one, else the engine's.
  bool IsSignedInForDashboard() const;
};
