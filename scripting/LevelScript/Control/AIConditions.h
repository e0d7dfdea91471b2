#pragma once
// Conditions on AI characters and team games, and the latch that holds
// false for one evaluation.

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "scripting/LevelScript/Condition.h"
#include "scripting/LevelScript/ObjectConditions.h"
#include "scripting/LevelScript/SharedFaces.h"

class IAIGroup;
class INewAI;

// True once every living, active member stands at the step it was armed
// for, after an optional common pause; or once waiting has timed out.
class cnd_Synchronized : public Condition {
 public:
  static constexpr int kClassId = 0x221AA;
  static constexpr int kSaveChunkId = 133;
  static CRTTIGameScript<cnd_Synchronized> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  cnd_Synchronized();
  bool Test() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // The AI's scripted activity arms the condition as a member enters `step`.
  void Arm(IGSObject* step);
  bool IsSynchronized() const { return m_Synchronized; }

  qrv::vector<INewAI*> m_Targets;
  IAIGroup* m_Group = nullptr;
  float m_MaxTimeToWaitForSynchro = 5.0f;
  float m_TimeToWaitAsSynchronized = -1.0f;

 private:
  bool AllMembersAtStep() const;
  bool HasElapsed(float start, float duration) const;
  bool PauseOver() const;

  bool m_Synchronized = false;
  float m_WaitStartTime = -1.0f;
  float m_SynchronizedTime = -1.0f;
  IGSObject* m_Step = nullptr;
};

// False at its first evaluation, true afterwards; with m_Reset it toggles.
class cnd_Once : public Condition {
 public:
  static constexpr int kClassId = 0x221A6;
  static constexpr int kSaveChunkId = 137;
  static CRTTIGameScript<cnd_Once> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  cnd_Once();
  bool Test() override;
  bool TestQuiet() override { return m_Fired; }
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool m_Reset = false;

 private:
  bool m_Fired = false;
};


class cnd_AIAlarmLevel : public Condition {
 public:
  static constexpr int kClassId = 0x22194;
  static CRTTIGameScript<cnd_AIAlarmLevel> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  INewAI* cTarget = nullptr;
  EAlarmLevels cAlarmLevel = EAlarmLevels::_CALM;
};

// An AI has an active enemy only while it saw its current enemy within the
// last ten seconds.
class cnd_HasNoActiveEnemy : public Condition {
 public:
  static constexpr int kClassId = 0x221FC;
  static constexpr int kSaveChunkId = 138;
  static constexpr float kEnemyMemory = 10.0f;
  static CRTTIGameScript<cnd_HasNoActiveEnemy> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  cnd_HasNoActiveEnemy();
  bool Test() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  INewAI* cTarget = nullptr;
};

// Its fields serve the editor; as a condition it never holds.
class cnd_ActiveAINum : public Condition {
 public:
  static constexpr int kClassId = 0x221FB;
  static CRTTIGameScript<cnd_ActiveAINum> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int m_Count = 0;
  EConflictSide m_ConflictSide = EConflictSide::_COUNTER_PLAYER;
  ERelation m_Relation = ERelation::_GREATER;
};

enum class ETeam : int { NONE = 0, BLUE = 1, RED = 2 };

class cndnet_TeamPoints : public Condition {
 public:
  static constexpr int kClassId = 0x22193;
  static CRTTIGameScript<cndnet_TeamPoints> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bool Test() override;

  // The text's value as whole points: toward zero, held at the int range,
  // and 0 for anything that is no number.
  static int PointsOf(const char* text);

  qrv::string sValue;
  ERelation cRelation = ERelation::_LESS;
  ETeam eTeam = ETeam::NONE;
};
