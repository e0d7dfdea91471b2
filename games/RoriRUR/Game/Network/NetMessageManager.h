#pragma once
// Shows the network game's notices on this machine. A notice that names a
// player or team not yet known here waits and is tried again ten times a
// second; one that stays unknown for 5 seconds is dropped unseen.

#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class NetMessage;

class NetMessageManager : public GameObject, public INetMessageManager {
 public:
  static constexpr int kClassId = 0x2244B;
  static constexpr float kRetryInterval = 0.1f;
  // More waiting notices than this and the oldest goes: a flood of notices
  // naming players that never come cannot grow the queue without end.
  static constexpr size_t kMaxPending = 64;
  static CRTTIGameScript<NetMessageManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~NetMessageManager() override;
  void OnCreate() override;
  void OnDestroy() override;

  void SetCallback(INetMessageManagerCallback* callback) override { m_Callback = callback; }
  bool QueueNotice(const INetNotice& notice) override;
  // Takes the notice; true when it was shown at once.
  bool AddNotice(std::unique_ptr<NetMessage> notice);
  int GetPendingCount() const { return static_cast<int>(m_Pending.size()); }
  void Validate();
  // Shows a built notice on the HUD lines its audience allows, plays its
  // sound and answers the text shown.
  std::wstring ShowNotice(NetMessage* notice);

 private:
  void ScheduleValidate();
  void PlayNoticeSound(const std::string& sound, float volume);

  INetMessageManagerCallback* m_Callback = nullptr;
  std::vector<std::unique_ptr<NetMessage>> m_Pending;
};

// Server side: moves the human players' pawns on from their first state
// when the mode's players change.
class GameObserver : public GameObject, public IGameObserver {
 public:
  static constexpr int kClassId = 0x2242E;
  static CRTTIGameScript<GameObserver> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void SetGameMode(IGameMode* mode) override { m_GameMode = mode; }
  void ObserveFrame(double time, float delta) override { (void)time, (void)delta; }
  void Refresh() override { UpdatePawns(); }
  void UpdatePawns();
  void UpdatePawn(class Pawn* pawn);

 private:
  IGameMode* m_GameMode = nullptr;
  IGSObject* m_Module = nullptr;
};
