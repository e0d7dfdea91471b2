#pragma once
// The objectives of network games with missions: an objective belongs to a
// side, announces itself with a sound when it comes up and may do one more
// thing once accomplished; the network level's manager numbers each side's
// objectives and, on the server, accomplishes an objective whose state
// reaches Accomplished or Failed.

#include <vector>

#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"
#include "scripting/LevelScript/Control/AIConditions.h"

enum class EAdditionalActionOnObjectiveAccomplish : int32_t { None = 0, DisableLocation = 1, SetAccomplishedState = 2 };

class NetObjective : public Objective {
 public:
  static constexpr int kClassId = 0x22461;
  static CRTTIGameScript<NetObjective> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Accomplish() override;
  // What the network level module does when the objective comes up.
  void AnnounceEnabled();
  // Script method "PlaySoundAnnouncement".
  void PlaySoundAnnouncement();
  void DescribeState(std::string& out) override;

  ETeam m_Team = ETeam::NONE;
  EAdditionalActionOnObjectiveAccomplish m_AdditionalAction = EAdditionalActionOnObjectiveAccomplish::None;
  qrv::string m_SoundAnnouncement;
  float m_SoundAnnouncementDelay = 3.0f;
};

class NetObjectivesManager : public ObjectivesManager {
 public:
  static constexpr int kClassId = 0x22F71;
  static CRTTIGameScript<NetObjectivesManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void AddObjective(Objective* objective) override;
  void OnObjectiveStateChanged(Objective* objective) override;
  int GetObjectiveIndex(const Objective* objective, bool perTeam) const override;
  void CollectObjectives() override;
  void ReleaseObjectives() override;
  void OnObjectiveEnabled(Objective* objective) override;
  void RemoveObjective(Objective* objective) override;

  const std::vector<NetObjective*>& GetNetObjectives() const { return m_NetObjectives; }

 private:
  bool IsServerMode() const;

  std::vector<NetObjective*> m_NetObjectives;
};
