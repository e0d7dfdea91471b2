/*
 * Each class here pairs a RegisterFields, which names the members that level data may set and the
 * editor may show, with an Apply, which hands those members to the targets. Control comes from
 * act_ChangeParams, which calls Apply on the entries of its list; Apply then goes through
 * ForEachParamTarget, or straight to the one target in ParamInjuried, and ends in a setter of the
 * target's interface. Apply reads the members afresh on each run and changes none of them, so one
 * object can be applied again. ParamChaseDistance and ParamInjuried hold plain GameObject pointers
 * and look for the interface at run time, while the other classes hold typed interface pointers.
 */
#include "scripting/LevelScript/Params/MoveParams.h"

#include <cmath>

#include "scripting/LevelScript/Params/ParamFields.h"

using namespace param_fields;

// A record joins a class name and id to the RegisterFields of that class, with Param as its
// parent. A new parameter class needs its own definition here, because GetRTTI returns the address
// of this static.
CRTTIGameScript<ParamMotionSpeed> ParamMotionSpeed::s_RTTI("ParamMotionSpeed", ParamMotionSpeed::kClassId, &ParamMotionSpeed::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamForced_MoveSpeed> ParamForced_MoveSpeed::s_RTTI("ParamForced_MoveSpeed", ParamForced_MoveSpeed::kClassId, &ParamForced_MoveSpeed::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCoopMoveAnim> ParamCoopMoveAnim::s_RTTI("ParamCoopMoveAnim", ParamCoopMoveAnim::kClassId, &ParamCoopMoveAnim::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamFollowPlayer> ParamFollowPlayer::s_RTTI("ParamFollowPlayer", ParamFollowPlayer::kClassId, &ParamFollowPlayer::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamFollowOffset> ParamFollowOffset::s_RTTI("ParamFollowOffset", ParamFollowOffset::kClassId, &ParamFollowOffset::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCanAvoidObstacles> ParamCanAvoidObstacles::s_RTTI("ParamCanAvoidObstacles", ParamCanAvoidObstacles::kClassId, &ParamCanAvoidObstacles::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCanStopAndWait> ParamCanStopAndWait::s_RTTI("ParamCanStopAndWait", ParamCanStopAndWait::kClassId, &ParamCanStopAndWait::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamChaseDistance> ParamChaseDistance::s_RTTI("ParamChaseDistance", ParamChaseDistance::kClassId,
                                                               &ParamChaseDistance::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamInjuried> ParamInjuried::s_RTTI("ParamInjuried", ParamInjuried::kClassId,
                                                     &ParamInjuried::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamDisableTeleport> ParamDisableTeleport::s_RTTI("ParamDisableTeleport", ParamDisableTeleport::kClassId, &ParamDisableTeleport::RegisterFields, &Param::s_RTTI);

namespace {

// -1 marks a value left as it is, with room for the editor's rounding.
bool IsGiven(float value) { return std::fabs(value + 1.0f) > 0.001f; }

}  // namespace

void ParamMotionSpeed::RegisterFields() {
  RTTIFields<ParamMotionSpeed> fields(s_RTTI);
  Ref(fields, &ParamMotionSpeed::cTarget, ipar_MotionSpeed::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which speed value should be changed;");
  List(fields, &ParamMotionSpeed::aTargets, ipar_MotionSpeed::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which speed value should be changed;");
  Flag(fields, &ParamMotionSpeed::bSetAllAlarmLevelsAtOnce, "bSetAllAlarmLevelsAtOnce",
       "f:EDIT;e:CHECKBOX;d:If true, all alarm levels speeds will be set and cAlarmLevel is unimportant;");
  Flag(fields, &ParamMotionSpeed::bSetAllSpeedsAtOnce, "bSetAllSpeedsAtOnce",
       "f:EDIT;e:CHECKBOX;d:If true, all speeds will be set and cSpeed is unimportant;");
  // The numbers offered are the same 0 to 2 that Apply walks when all levels are set. _NONE is
  // left out because Apply passes cAlarmLevel on unchanged, and -1 would reach SetSpeed as a
  // level.
  fields.EnumValue<EAlarmLevels>(
      &ParamMotionSpeed::cAlarmLevel, "cAlarmLevel", "f:EDIT;e:COMBO;d:Alarm level which value should be changed;",
      {{0, "EAlarmLevels::_CALM", ""}, {1, "EAlarmLevels::_UPSET", ""}, {2, "EAlarmLevels::_ALARMED", ""}});
  // The shared table also offers 0 and 8 to 12. Those speeds lie outside the range that
  // bSetAllSpeedsAtOnce covers, so they are reached only by choosing them singly here.
  MotionSpeedField(fields, &ParamMotionSpeed::cSpeed, "cSpeed",
                   "f:EDIT;e:COMBO;d:MotionSpeed which value should be changed;");
  Float(fields, &ParamMotionSpeed::fSpeedValue, "fSpeedValue",
        "f:EDIT;e:EDIT;d:New speed value for given MotionSpeed (when -1 - leave unchanged);");
  Float(fields, &ParamMotionSpeed::fSpeedValueMultiplier, "fSpeedValueMultiplier",
        "f:EDIT;e:EDIT;d:How many times new speed is greater than old (when -1 - leave unchanged);");
}

// "All speeds" are the walking ones, _SWIM to _HIDEOUT_RUN: standing still
// and the horse's gaits have speeds of their own.
void ParamMotionSpeed::Apply() {
  // Both ranges include their last value, and a single choice makes first and last equal, so one
  // pair of loops serves all four flag combinations. With the default flags and _WALK, levels 0 to
  // 2 meet speed 4, three pairs per target; with both flags set it is 3 levels by 6 speeds, 18
  // pairs.
  const int firstLevel = bSetAllAlarmLevelsAtOnce ? 0 : static_cast<int>(cAlarmLevel);
  const int lastLevel = bSetAllAlarmLevelsAtOnce ? 2 : firstLevel;
  const int firstSpeed = bSetAllSpeedsAtOnce ? 1 : static_cast<int>(cSpeed);
  const int lastSpeed = bSetAllSpeedsAtOnce ? 6 : firstSpeed;
  // Capturing by reference holds because ForEachParamTarget runs the lambda before it returns and
  // does not keep it. A target named both in cTarget and in the list is visited twice.
  ForEachParamTarget(cTarget, aTargets, [&](ipar_MotionSpeed* t) {
    for (int level = firstLevel; level <= lastLevel; ++level) {
      for (int speed = firstSpeed; speed <= lastSpeed; ++speed) {
        // The two values are tested apart, so either can be changed alone: 300 with a multiplier
        // of -1 calls only SetSpeed. Zero counts as given, since 0 + 1 is well over the tolerance,
        // while -1.0005 is off by only 0.0005 and is skipped.
        if (IsGiven(fSpeedValue)) t->SetSpeed(level, speed, fSpeedValue);
        if (IsGiven(fSpeedValueMultiplier)) t->SetSpeedMultiplier(level, speed, fSpeedValueMultiplier);
      }
    }
  });
}

void ParamForced_MoveSpeed::RegisterFields() {
  RTTIFields<ParamForced_MoveSpeed> fields(s_RTTI);
  Ref(fields, &ParamForced_MoveSpeed::cTarget, ipar_Forced_MoveSpeed::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object to force mt_Move iSpeed value;");
  List(fields, &ParamForced_MoveSpeed::aTargets, ipar_Forced_MoveSpeed::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects array to force mt_Move iSpeed value;");
  // These rows have to agree with EMotionSpeedsExt, gap at 7 included, because the chosen number
  // goes to the targets as a plain int.
  fields.EnumValue<EMotionSpeedsExt>(
      &ParamForced_MoveSpeed::cSpeed, "cSpeed",
      "f:EDIT;e:COMBO;d:Forced movement speed (_NONE means - use waypoints value);",
      {{-1, "EMotionSpeedsExt::_NONE", ""},          {0, "EMotionSpeedsExt::_STILL", ""},
       {1, "EMotionSpeedsExt::_SWIM", ""},           {2, "EMotionSpeedsExt::_CRAWL", ""},
       {3, "EMotionSpeedsExt::_DUCK", ""},           {4, "EMotionSpeedsExt::_WALK", ""},
       {5, "EMotionSpeedsExt::_RUN", ""},            {6, "EMotionSpeedsExt::_HIDEOUT_RUN", ""},
       {8, "EMotionSpeedsExt::_HORSE_STILL", ""},    {9, "EMotionSpeedsExt::_HORSE_WALK", ""},
       {10, "EMotionSpeedsExt::_HORSE_TROT", ""},    {11, "EMotionSpeedsExt::_HORSE_GALLOP", ""},
       {12, "EMotionSpeedsExt::_HORSE_CANTER", ""}});
}

void ParamForced_MoveSpeed::Apply() {
  // _NONE is not filtered out: the targets receive -1, which is how a later parameter object hands
  // the choice back to the waypoints. This differs from ParamMotionSpeed, where -1 means that no
  // call is made.
  const int speed = static_cast<int>(cSpeed);
  ForEachParamTarget(cTarget, aTargets, [speed](ipar_Forced_MoveSpeed* t) { t->SetForcedMoveSpeed(speed); });
}

void ParamCoopMoveAnim::RegisterFields() {
  RTTIFields<ParamCoopMoveAnim> fields(s_RTTI);
  List(fields, &ParamCoopMoveAnim::m_Targets, ipar_CoopMoveAnim::s_RTTI, "m_Targets",
       "f:EDIT;e:BROWSE_OBJECT;d:Actors whose param should be changed;");
  // The rows run from slowest to fastest, which puts 5 ahead of 1. The number beside a name ties
  // it to EMoveAnim, not its place in the list.
  fields.EnumValue<EMoveAnim>(&ParamCoopMoveAnim::m_ForcedMoveAnim, "m_ForcedMoveAnim",
                              "f:EDIT;e:COMBO;c:PARAMCOOPMOVEANIM;",
                              {{0, "EMoveAnim::NONE", ""},
                               {5, "EMoveAnim::SNEAK_VERY_SLOW", ""},
                               {1, "EMoveAnim::SNEAK_SLOW", ""},
                               {2, "EMoveAnim::SNEAK_FAST", ""},
                               {3, "EMoveAnim::NORMAL_SLOW", ""},
                               {4, "EMoveAnim::NORMAL_FAST", ""}});
  // Only three of the levels can be forced: _UPSET, number 1, is not offered. The -1 row is the
  // default and forces no level.
  fields.EnumValue<EAlarmLevels>(
      &ParamCoopMoveAnim::m_ForcedAlarmLevel, "m_ForcedAlarmLevel", "f:EDIT;e:COMBO;c:PARAMCOOPMOVEANIM;",
      {{-1, "EAlarmLevels::_NONE", ""}, {0, "EAlarmLevels::_CALM", ""}, {2, "EAlarmLevels::_ALARMED", ""}});
}

// Forcing nothing still hands the values over, then switches the forcing off.
void ParamCoopMoveAnim::Apply() {
  // One of the two choices is enough to switch forcing on. With NONE and _CALM the targets get
  // animation 0, level 0 and active true.
  const bool active = m_ForcedMoveAnim != EMoveAnim::NONE || m_ForcedAlarmLevel != EAlarmLevels::_NONE;
  // The template argument is spelled out because T cannot be deduced from nullptr. This class has
  // no single target, so only the list is walked.
  ForEachParamTarget<ipar_CoopMoveAnim>(nullptr, m_Targets, [this, active](ipar_CoopMoveAnim* t) {
    t->SetForcedMoveAnim(static_cast<int>(m_ForcedMoveAnim), static_cast<int>(m_ForcedAlarmLevel));
    // The switch comes last, so a target has been given the new animation and level before forcing
    // starts.
    t->SetForcedMoveAnimActive(active);
  });
}

void ParamFollowPlayer::RegisterFields() {
  RTTIFields<ParamFollowPlayer> fields(s_RTTI);
  Ref(fields, &ParamFollowPlayer::cTarget, ipar_FollowPlayer::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Actor which param should be changed;");
  List(fields, &ParamFollowPlayer::cTargets, ipar_FollowPlayer::s_RTTI, "cTargets",
       "f:EDIT;e:BROWSE_OBJECT;d:Actors whose param should be changed;");
  Flag(fields, &ParamFollowPlayer::bFollowPlayerOnWaypoints, "bFollowPlayerOnWaypoints", "f:EDIT;e:CHECKBOX;");
  Flag(fields, &ParamFollowPlayer::bSmoothFollow, "bSmoothFollow", "f:EDIT;e:CHECKBOX;");
  Flag(fields, &ParamFollowPlayer::bRunOnlyFollow, "bRunOnlyFollow", "f:EDIT;e:CHECKBOX;");
}

void ParamFollowPlayer::Apply() {
  // The three flags travel in one call, so a box left clear is sent as false too and replaces what
  // the target had. There is no way to change one flag and leave the other two alone.
  ForEachParamTarget(cTarget, cTargets, [this](ipar_FollowPlayer* t) {
    t->SetFollowPlayer(bFollowPlayerOnWaypoints, bSmoothFollow, bRunOnlyFollow);
  });
}

void ParamFollowOffset::RegisterFields() {
  RTTIFields<ParamFollowOffset> fields(s_RTTI);
  Ref(fields, &ParamFollowOffset::cTarget, ipar_FollowOffset::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Actor which param should be changed;");
  List(fields, &ParamFollowOffset::cTargets, ipar_FollowOffset::s_RTTI, "cTargets",
       "f:EDIT;e:BROWSE_OBJECT;d:Actors whose param should be changed;");
  Float(fields, &ParamFollowOffset::fOffset, "fOffset", "f:EDIT;d:If bSetDefault is set then this field is ignored;");
  Flag(fields, &ParamFollowOffset::bSetDefault, "bSetDefault", "f:EDIT;e:CHECKBOX;d:Shall default follow offset be set;");
}

// Each target is asked for its own default: they need not share one.
void ParamFollowOffset::Apply() {
  ForEachParamTarget(cTarget, cTargets, [this](ipar_FollowOffset* t) {
    // bSetDefault wins over fOffset whatever number is in it. With both fields at their defaults
    // the targets are set to an offset of 0, not left as they were.
    t->SetFollowOffset(bSetDefault ? t->GetDefaultFollowOffset() : fOffset);
  });
}

void ParamCanAvoidObstacles::RegisterFields() {
  RTTIFields<ParamCanAvoidObstacles> fields(s_RTTI);
  List(fields, &ParamCanAvoidObstacles::m_Targets, ipar_CanAvoidObstacles::s_RTTI, "m_Targets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  Flag(fields, &ParamCanAvoidObstacles::m_CanAvoidObstacles, "m_CanAvoidObstacles", "f:EDIT;e:CHECKBOX;");
}

// Targets come from the list alone, so an empty list makes this do nothing. The flag is passed as
// it stands, so one object can forbid avoiding obstacles and another can allow it again.
void ParamCanAvoidObstacles::Apply() {
  ForEachParamTarget<ipar_CanAvoidObstacles>(
      nullptr, m_Targets, [this](ipar_CanAvoidObstacles* t) { t->SetCanAvoidObstacles(m_CanAvoidObstacles); });
}

void ParamCanStopAndWait::RegisterFields() {
  RTTIFields<ParamCanStopAndWait> fields(s_RTTI);
  List(fields, &ParamCanStopAndWait::m_Targets, ipar_CanStopAndWait::s_RTTI, "m_Targets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  Flag(fields, &ParamCanStopAndWait::m_CanStopAndWait, "m_CanStopAndWait", "f:EDIT;e:CHECKBOX;");
}

void ParamCanStopAndWait::Apply() {
  // As above, T is named because the single target is a bare nullptr.
  ForEachParamTarget<ipar_CanStopAndWait>(
      nullptr, m_Targets, [this](ipar_CanStopAndWait* t) { t->SetCanStopAndWait(m_CanStopAndWait); });
}

void ParamDisableTeleport::RegisterFields() {
  RTTIFields<ParamDisableTeleport> fields(s_RTTI);
  Ref(fields, &ParamDisableTeleport::cTarget, ipar_DisableTeleport::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which teleport possibility should be changed;");
  List(fields, &ParamDisableTeleport::aTargets, ipar_DisableTeleport::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which teleport possibility should be changed;");
  Flag(fields, &ParamDisableTeleport::bDisable, "bDisable", "f:EDIT;e:CHECKBOX;d:New value;");
}

void ParamDisableTeleport::Apply() {
  // The sense of the flag is kept all the way: true forbids teleporting and false permits it
  // again, so undoing one object takes a second one with bDisable cleared.
  ForEachParamTarget(cTarget, aTargets, [this](ipar_DisableTeleport* t) { t->SetTeleportDisabled(bDisable); });
}

void ParamChaseDistance::RegisterFields() {
  RTTIFields<ParamChaseDistance> fields(s_RTTI);
  // The type is settled when this method runs: a class registered later does not change it. The
  // member is a list of GameObject pointers because that fits either result, which is why Apply
  // has to ask each object for the interface.
  List(fields, &ParamChaseDistance::m_Targets, ClassOrGameObject(IChaseDistanceTarget::kClass), "m_Targets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:AI to control;");
  Float(fields, &ParamChaseDistance::m_MinDistance, "m_MinDistance", "f:EDIT;e:EDIT;d:desired min chase distance;");
  Float(fields, &ParamChaseDistance::m_MaxDistance, "m_MaxDistance", "f:EDIT;e:EDIT;d:desired max chase distance;");
  Flag(fields, &ParamChaseDistance::m_UpdateMinDist, "m_UpdateMinDist",
       "f:EDIT;e:CHECKBOX;d:true if min distance should be updated;");
  Flag(fields, &ParamChaseDistance::m_UpdateMaxDist, "m_UpdateMaxDist",
       "f:EDIT;e:CHECKBOX;d:true if max distance should be updated;");
}

void ParamChaseDistance::Apply() {
  // Without this return the AI would get its own two bounds back, but the two fixed arguments of
  // SetChaseDistance would still be sent with them.
  if (!m_UpdateMinDist && !m_UpdateMaxDist) return;
  ForEachParamTarget<GameObject>(nullptr, m_Targets, [this](GameObject* object) {
    // IChaseDistanceTarget is not a base of GameObject, so this casts across to another base of
    // the actual object. It gives null for an object without that interface, and the walk goes on
    // to the next one.
    auto* ai = dynamic_cast<IChaseDistanceTarget*>(object);
    if (!ai) return;
    // The setter takes both bounds together, so the one to keep is read back from the AI first.
    // For an AI at 500 and 1500 with only m_UpdateMaxDist set and m_MaxDistance at 2000, the call
    // gets 500 and 2000.
    const float minimum = m_UpdateMinDist ? m_MinDistance : ai->GetChaseMinDistance();
    const float maximum = m_UpdateMaxDist ? m_MaxDistance : ai->GetChaseMaxDistance();
    ai->SetChaseDistance(minimum, maximum, 1.0f, false);
  });
}

void ParamInjuried::RegisterFields() {
  RTTIFields<ParamInjuried> fields(s_RTTI);
  // The chase interface is used here as well because it also carries SetInjuried.
  Ref(fields, &ParamInjuried::cTarget, ClassOrGameObject(IChaseDistanceTarget::kClass), "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which injuried state should be changed;");
  Flag(fields, &ParamInjuried::bInjuried, "bInjuried", "f:EDIT;e:CHECKBOX;d:New value;");
}

void ParamInjuried::Apply() {
  // A dynamic_cast of a null pointer gives null, so an empty cTarget and an object of the wrong
  // kind both end here without a call. Clearing bInjuried takes the state off again.
  if (auto* ai = dynamic_cast<IChaseDistanceTarget*>(cTarget)) ai->SetInjuried(bInjuried);
}
