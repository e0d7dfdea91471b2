#pragma once
// The race's own level-script steps: ending the preparation and starting the
// countdown and the race, acting on the racers (respawn at a marker, top
// speed, power play, showing the riders) and switching the HUD's tutorial
// pages and steering hints. Each works through the race mode of the running
// level and does nothing without it.

#include <vector>

#include "foundation/qrv_string.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Control/FadeActions.h"
#include "scripting/LevelScript/InstantAction.h"

class GameObject;
class Spawner;
class TarskPathPoint;

class InstantStartCountdown : public InstantAction {
 public:
  static constexpr int kClassId = 0x28107;
  static constexpr float kRetrySeconds = 2.0f;
  static CRTTIGameScript<InstantStartCountdown> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Execute() override { ReInvoke(); }
  virtual void ReInvoke();
};

class InstantStartRace : public InstantAction {
 public:
  static constexpr int kClassId = 0x28108;
  static CRTTIGameScript<InstantStartRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

class InstantRespawn : public InstantAction {
 public:
  static constexpr int kClassId = 0x28103;
  static CRTTIGameScript<InstantRespawn> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  Spawner* m_Marker = nullptr;
};

class InstantSlomo : public InstantAction {
 public:
  static constexpr int kClassId = 0x28104;
  static CRTTIGameScript<InstantSlomo> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  float m_Slomo = 0.25f;
  float m_DurationInit = 0.0f;
  float m_DurationStart = 0.2f;
  float m_Duration = 2.0f;
  float m_DurationStop = 1.5f;
  float m_DurationBreak = 0.5f;
  float m_TimeBetweenBulletTime = 0.0f;
};

class InstantMaxSpeed : public InstantAction {
 public:
  static constexpr int kClassId = 0x28106;
  static CRTTIGameScript<InstantMaxSpeed> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
};

// A hint for the developers' own levels; it behaves as any hint.
class InstantHintDev : public InstantHint {
 public:
  static constexpr int kClassId = 0x28105;
  static CRTTIGameScript<InstantHintDev> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

// Marks where an arena starts; the arena mode reads it, the chain goes on.
class act_ArenaInit : public Action {
 public:
  static constexpr int kClassId = 0x280fb;
  static CRTTIGameScript<act_ArenaInit> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  GameObject* m_FirstArenaGate = nullptr;
};

// The race's cut-scene fade: the level script's screen fade under the
// race's own name.
class act_FadeInOutKelvoCutscene : public act_FadeInOut {
 public:
  static constexpr int kClassId = 0x280f9;
  static CRTTIGameScript<act_FadeInOutKelvoCutscene> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class act_BlockPath : public Action {
 public:
  static constexpr int kClassId = 0x280ff;
  static CRTTIGameScript<act_BlockPath> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  std::vector<TarskPathPoint*> m_BlockPathPoints;
  std::vector<TarskPathPoint*> m_UnblockPathPoints;
  bool m_OnlyForAI = true;
};

class act_DisableBodyCollision : public Action {
 public:
  static constexpr int kClassId = 0x280fa;
  static CRTTIGameScript<act_DisableBodyCollision> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class act_PowerPlayFinish : public Action {
 public:
  static constexpr int kClassId = 0x280fd;
  static CRTTIGameScript<act_PowerPlayFinish> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  GameObject* m_InitiatingSensor = nullptr;
};

class act_PowerPlayPoints : public Action {
 public:
  static constexpr int kClassId = 0x280fe;
  static CRTTIGameScript<act_PowerPlayPoints> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  // Awards at once, without condition or delay.
  void AwardPoints(int points);

  int m_Points = 0;
};

class act_ShowCars : public Action {
 public:
  static constexpr int kClassId = 0x28100;
  static CRTTIGameScript<act_ShowCars> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  bool m_ShowCars = true;
};

class act_ShowTutorial : public Action {
 public:
  static constexpr int kClassId = 0x28102;
  static constexpr float kShowDelay = 1.0f;
  static CRTTIGameScript<act_ShowTutorial> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;
  virtual void ShowTutorial();

  qrv::string m_InfoId;
  // Recomputed at each invocation: tutorials are on for the running race.
  bool m_TutorialsEnabled = false;
};

enum class EVerticalSteeringType : int { LEFT_RIGHT = 0, UP_DOWN = 1, FLIP_INFO = 2, POWER_JUMP = 3 };

class act_ShowVerticalSteering : public Action {
 public:
  static constexpr int kClassId = 0x28101;
  static CRTTIGameScript<act_ShowVerticalSteering> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override;

  bool m_ShowVerticalSteering = true;
  EVerticalSteeringType m_VerticalSteeringType = EVerticalSteeringType::UP_DOWN;

 private:
  // Whether the local player may be told about boost feat `feat`.
  static bool FlipFeatAvailable(int feat);
};
