#pragma once
// The AI controllers of the race modes with a rule of their own: the arena
// AI counts the gates it passes, the detonator AI pulls boost feats now and
// then while it carries the bomb, and the stunt-challenge AI earns stunt
// points now and then. Each keeps all of the plain AI's driving.

#include <vector>

#include "race/AI/TarskAIController.h"

class TarskAIControllerArena : public TarskAIController {
 public:
  static constexpr int kClassId = 164240;
  static CRTTIGameScript<TarskAIControllerArena> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Start() override;
  void OnTargetPointReached() override;

  std::vector<TarskPathPoint*> m_GatesPassed;
};

class TarskAIControllerDET : public TarskAIController {
 public:
  static constexpr int kClassId = 164241;
  static CRTTIGameScript<TarskAIControllerDET> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Start() override;
  void OnBoostFeat(int type, float reward) override;
  void CheckBoostfeats();

  float m_FeatChance = 0.0f;
  float m_FeatChanceMax = 0.0f;
  float m_LastFeatTime = 0.0f;
  float m_FeatInterval = 0.0f;
  bool m_FeatPending = false;
};

class TarskAIControllerSCH : public TarskAIController {
 public:
  static constexpr int kClassId = 164239;
  static CRTTIGameScript<TarskAIControllerSCH> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Start() override;
  void Finish() override;
  void OnBoostFeat(int type, float reward) override;
  void CheckBoostfeats();

  // Set by the AI manager from its stunt target and the racer's target time.
  float m_PointsPerSecond = 1.0f;
  float m_StuntChance = 0.0f;
  float m_LastStuntTime = 0.0f;
  float m_StuntTime = 0.0f;
};
