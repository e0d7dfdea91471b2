#pragma once
// A designer's written sequence for one AI: a list of small steps (take a
// pose, fire a few shots, play an animation) acted out one after another,
// each once its own condition holds, in a loop or once through, until the
// behaviour's end condition holds. Each step posts a short fixed list of
// tasks that ends by handing the brain back for the next step; the brain
// keeps where in the list it is (AIControllerScripted.cpp), the Editor
// scenario walks the list (EditorScripted.cpp).

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/AI/Activities/AIActivity.h"

class AIGroup;
class BrimelActor;
class Condition;

// One step of a scripted sequence; the base posts nothing.
class MicroBehavior : public GameObject {
 public:
  static constexpr int kClassId = 0x22369;
  static CRTTIAbstract<MicroBehavior> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Perform(AIController* controller) { (void)controller; }

  Condition* m_EnterCondition = nullptr;
  bool m_FailedConditionSkipsBehavior = false;
};

class mbhv_SetPose : public MicroBehavior {
 public:
  static constexpr int kClassId = 0x2236c;
  enum EPose : int { DUCK = 3, STAND = 6 };
  static CRTTIGameScript<mbhv_SetPose> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform(AIController* controller) override;

  int m_Pose = STAND;
  float m_DelayAfterPoseChange = 0.0f;
  float m_DelayAfterPoseChangeDeviation = 0.0f;
  bool m_TrackEnemy = true;
};

class mbhv_Fire : public MicroBehavior {
 public:
  static constexpr int kClassId = 0x2236b;
  enum EFireAnim : int { POS_1 = 0, POS_2 = 1, POS_3 = 2, POS_4 = 3, POS_5 = 4, LEAN_LEFT = 7, LEAN_RIGHT = 8,
                         DUCK_SEQ_1 = 18 };
  static CRTTIGameScript<mbhv_Fire> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform(AIController* controller) override;

  int m_ShootPos = POS_1;
  bool m_PlayAimAnim = true;
  float m_AimingTime = 1.0f;
  float m_AimingTimeDeviation = 0.25f;
  int m_BulletsNum = 2;
  float m_DelayAfterFire = 1.0f;
  float m_DelayAfterFireDeviation = 0.25f;

 private:
  void QueueShots(AIController* controller, IGSObject* target, int aimSlot);
};

class mbhv_PlayAnim : public MicroBehavior {
 public:
  static constexpr int kClassId = 0x2236a;
  enum EAnim : int { NONE = 0, AIM_1 = 1, AIM_2 = 2, AIM_3 = 3, AIM_4 = 4, LEAN_LEFT = 5, LEAN_RIGHT = 6, RELOAD = 7 };
  static CRTTIGameScript<mbhv_PlayAnim> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Perform(AIController* controller) override;
  // The animation slot the kind plays when no sequence is named.
  static int SlotForKind(int kind);

  qrv::string m_AnimName;
  int m_AnimType = NONE;
  int m_Count = 1;
  bool m_BackToLastLoop = false;
  float m_DelayAfterAnim = 0.0f;
  float m_DelayAfterAnimDeviation = 0.0f;
  bool m_TrackEnemy = true;
};

class bhv_Scripted : public BrimelBehavior {
 public:
  static constexpr int kClassId = 0x221f5;
  static CRTTIGameScript<bhv_Scripted> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  bhv_Scripted();

  void Start(AIController* controller) override;
  void End(AIController* controller) override;
  bool ExtinguishesFire() const override { return true; }
  void Validate() override;

  // The candidate nearest to the AI among the live targets and the live
  // members of the target groups; null without one.
  IGSObject* ChooseTarget(const vec3& from) const;

  qrv::vector<MicroBehavior*> m_MicroBehaviors;
  qrv::vector<BrimelActor*> m_Targets;
  qrv::vector<AIGroup*> m_GroupTargets;
  Condition* m_EndCondition = nullptr;
  bool m_Loop = true;
  bool m_ExcludePlayerFromEnemies = true;
};
