#pragma once
// Carries out kicks on the server: the kicked player keeps its connection
// for 2 seconds, time for the kick notice and message to reach it, then the
// engine drops it.

#include <vector>

#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

struct NetPlayerKickInfo {
  int ownerId = 0;
  // Seconds of the engine's clock.
  double kickTime = 0.0;
};

class NetPlayerKicker : public GameObject, public INetPlayerKicker {
 public:
  static constexpr int kClassId = 0x2216F;
  static constexpr double kKickDelay = 2.0;
  static constexpr float kCheckPeriod = 0.1f;
  static CRTTIGameScript<NetPlayerKicker> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnDestroy() override;

  void ScheduleKick(int ownerId) override;
  bool IsKickPending(int ownerId) const override;
  // Drops every player whose time has come; stops itself when none waits.
  void CheckPlayers();
  const std::vector<NetPlayerKickInfo>& GetPendingKicks() const { return m_Pending; }

 private:
  std::vector<NetPlayerKickInfo> m_Pending;
};
