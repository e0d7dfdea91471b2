#pragma once
// Another player's page: the nick and two statistics fetched from the
// online service, the friend action that fits where the player stands
// (send, cancel, answer or remove), a game invite and a message.

#include <memory>
#include <string>

#include "platform/engine/services/profile_service.h"
#include "ui/Menus/Dashboard/MenuDashboardMessageSender.h"

class IUIHtml;
class IUIText;
class UIButton;
class UIDataVoid;

class MenuDashboardGamerProfile : public MenuDashboardMessageSender {
 public:
  static constexpr int kClassId = 0x220A2;
  static constexpr int kDlgInviteRefused = 3, kDlgFriendAction = 4;
  static constexpr int kFetchTimeOutMs = 10000;
  static constexpr float kFetchSeconds = 0.05f;
  static CRTTIGameScript<MenuDashboardGamerProfile> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~MenuDashboardGamerProfile() override;

  // The friend action of a state: its button key and the kind it sends.
  struct FriendAction {
    const char* key;
    int type;
  };
  static FriendAction FriendActionOf(int state);
  // The title and text keys of an invite refusal.
  static std::pair<const char*, const char*> InviteRefusalKeys(int reason);
  // The info table with the two statistics filled in ("?" when not fetched).
  static std::wstring BuildInfo(bool ok, int32_t first, uint32_t second);

  using MenuDashboardMessageSender::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnSent() override;
  void OnSendFailed(int reason) override;

  virtual void StartFetch();
  virtual void StopFetch();
  virtual void UpdateData();
  virtual int Fetch(bool start);
  virtual void Display(bool ok);
  virtual void DoFriendAction();
  virtual void Invite();
  virtual void OpenCompose(const DashboardOutgoingMessage& message);

  const std::string& GetNick() const { return m_Nick; }
  const engine::live::Friend& GetRecord() const { return m_Record; }

 private:
  void FocusOk();

  std::string m_Nick;
  engine::live::Friend m_Record;
  IUIText* m_pTitle = nullptr;
  IUIHtml* m_pNickHtml = nullptr;
  IUIHtml* m_pInfo = nullptr;
  UIButton* m_pSendMessage = nullptr;
  UIButton* m_pFriend = nullptr;
  UIButton* m_pInvite = nullptr;
  UIButton* m_pOk = nullptr;
  std::unique_ptr<UIDataVoid> m_pHolder;
  std::unique_ptr<DashboardOutgoingMessage> m_pComposed;
};
