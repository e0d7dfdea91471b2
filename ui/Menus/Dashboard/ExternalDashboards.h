#pragma once
// The dashboards a console's own system UI draws: message boxes, sign-in and
// gamer cards go to the platform, the game only hears the answers. The
// console variants add the timed "saving" drum and the invite announcements.
// On this PC build the platform answers "unavailable" to all of it.

#include <cstdint>
#include <string>

#include "ui/Menus/Dashboard/InternalDashboard.h"

// The operations every platform variant shares; the variants keep their own
// owner and receiver.
namespace platform_dashboard {
bool ShowMessageBox(IGSObject* module, int type, const std::wstring& title, const std::wstring& text,
                    const std::wstring& firstButton, const std::wstring& secondButton, int kind);
void ShowSignIn(int value);
void ShowGamerProfile(uint32_t idLow, uint32_t idHigh);
void ShowPlatformUi(int value);
}  // namespace platform_dashboard

class ExternalDashboard : public DashboardModule,
                          public IDashboard,
                          public IExternalDashboard,
                          public IMessageBoxOwner {
 public:
  static constexpr int kClassId = 0x22091;
  static CRTTIGameScript<ExternalDashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  IDashboardOwner* GetOwner() const override { return m_pOwner; }
  IDashboardMsgBoxOwner* GetMessageBoxOwner() const override { return m_pMsgBoxOwner; }
  void OnMessageBoxClosed(int type, int button) override;

  // IDashboard.
  void SetOwner(IDashboardOwner* owner) override { m_pOwner = owner; }
  bool ShowMessageBox(int type, const std::wstring& title, const std::wstring& text, const std::wstring& firstButton,
                      const std::wstring& secondButton, int kind, IDashboardMsgBoxOwner* receiver) override;
  void ShowSignIn(int value) override { platform_dashboard::ShowSignIn(value); }
  void ShowGamerProfile(uint32_t idLow, uint32_t idHigh) override {
    platform_dashboard::ShowGamerProfile(idLow, idHigh);
  }
  void ShowPlatformUi(int value) override { platform_dashboard::ShowPlatformUi(value); }
  // IExternalDashboard.
  void OnSystemUiOpened() override;
  void OnSystemUiClosed() override;

 protected:
  IDashboardOwner* m_pOwner = nullptr;
  IDashboardMsgBoxOwner* m_pMsgBoxOwner = nullptr;
};

// Draws its own notifications, leaves everything else to the platform.
class MiniInternalDashboard : public InternalDashboard, public IExternalDashboard {
 public:
  static constexpr int kClassId = 0x22094;
  static CRTTIGameScript<MiniInternalDashboard> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool ShowMessageBox(int type, const std::wstring& title, const std::wstring& text, const std::wstring& firstButton,
                      const std::wstring& secondButton, int kind, IDashboardMsgBoxOwner* receiver) override;
  void ShowSignIn(int value) override { platform_dashboard::ShowSignIn(value); }
  void ShowGamerProfile(uint32_t idLow, uint32_t idHigh) override {
    platform_dashboard::ShowGamerProfile(idLow, idHigh);
  }
  void ShowPlatformUi(int value) override { platform_dashboard::ShowPlatformUi(value); }
  void OnSystemUiOpened() override;
  void OnSystemUiClosed() override;
};

class DashboardXbox : public ExternalDashboard, public ISaveNotificationDashboard {
 public:
  static constexpr int kClassId = 0x22097;
  static constexpr float kPollSeconds = 0.5f;
  // Past an entry's end before the layer is looked at again.
  static constexpr float kExpiryMargin = 0.1f;
  static constexpr uint32_t kFrameMask = 0x200000;
  static CRTTIGameScript<DashboardXbox> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;
  void RegisterUiElements() override;

  // ISaveNotificationDashboard.
  uint32_t AddSaveNotification(float seconds) override;
  void ClearSaveNotifications() override { m_Queue.Clear(); }
  void UpdateSaveNotification(uint32_t handle, float seconds) override;
  // Script method "UpdateNotificationState": the layer shows exactly while a
  // request stands, and looks again when the next one runs out.
  void UpdateNotificationState() override;

  const SaveNotificationQueue& GetQueue() const { return m_Queue; }

 private:
  SaveNotificationQueue m_Queue;
  int m_nUpdateDepth = 0;
  float m_fPollTimer = 0.0f;
};

class DashboardPs3 : public MiniInternalDashboard {
 public:
  static constexpr int kClassId = 0x22096;
  static constexpr float kInvitePollSeconds = 2.0f;
  static constexpr const char* kInvitesKey = "&Dashboard_YouHaveNewInvites_$&";
  static constexpr const char* kInviteKey = "&Dashboard_YouHaveNewInvite_$&";
  static CRTTIGameScript<DashboardPs3> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  DashboardPs3();
  void OnCreate() override;
  void RegisterUiElements() override;
  // Live updates here only look for new invites.
  void UpdateLive() override;
  // The owner hears of the closed system UI only at the frame's end.
  void OnSystemUiClosed() override;
  // Script method "DelayedCallOnSystemUIClosed".
  void DelayedCallOnSystemUIClosed();

  int GetLastInviteCount() const { return m_nLastInvites; }

 private:
  int m_nLastInvites = 0;
};

extern const CRTTIVoidMethod g_DashboardXboxUpdateNotificationStateMethod;
extern const CRTTIVoidMethod g_DashboardPs3DelayedCallOnSystemUIClosedMethod;
