/*
 * Registers the fields of the perception and combat params and carries their values over to the
 * targets. Each class has a static RTTI object that is given the address of its RegisterFields,
 * which binds members to names and descriptor strings. Apply then reads those members and passes
 * them on through the target's ipar_ interface, or writes straight into the actor in one case.
 * Params with a list go through ForEachParamTarget, while those with a single target test the
 * pointer themselves. Nothing is remembered between calls, so applying a param again sends its
 * current values again.
 */
#include "scripting/LevelScript/Params/FightParams.h"

#include "scripting/LevelScript/Params/ParamFields.h"

using namespace param_fields;

// These definitions link each class to its name, its kClassId, its RegisterFields and Param as the
// parent. A new param class needs such a line as well as its declaration, or its s_RTTI stays
// undefined at link time. The name is a separate string and does not follow a rename of the class.
CRTTIGameScript<ParamSightRange> ParamSightRange::s_RTTI("ParamSightRange", ParamSightRange::kClassId, &ParamSightRange::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamHearingRange> ParamHearingRange::s_RTTI("ParamHearingRange", ParamHearingRange::kClassId, &ParamHearingRange::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamVisibilityFactor> ParamVisibilityFactor::s_RTTI("ParamVisibilityFactor", ParamVisibilityFactor::kClassId, &ParamVisibilityFactor::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamStepsNoise> ParamStepsNoise::s_RTTI("ParamStepsNoise", ParamStepsNoise::kClassId, &ParamStepsNoise::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamConflictSide> ParamConflictSide::s_RTTI("ParamConflictSide", ParamConflictSide::kClassId, &ParamConflictSide::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamTargetImportance> ParamTargetImportance::s_RTTI("ParamTargetImportance", ParamTargetImportance::kClassId, &ParamTargetImportance::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamActiveTargetForPlayer> ParamActiveTargetForPlayer::s_RTTI("ParamActiveTargetForPlayer", ParamActiveTargetForPlayer::kClassId, &ParamActiveTargetForPlayer::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCanEngageFight> ParamCanEngageFight::s_RTTI("ParamCanEngageFight", ParamCanEngageFight::kClassId, &ParamCanEngageFight::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamBehaviorPreset> ParamBehaviorPreset::s_RTTI("ParamBehaviorPreset", ParamBehaviorPreset::kClassId, &ParamBehaviorPreset::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamShotDeviation> ParamShotDeviation::s_RTTI("ParamShotDeviation", ParamShotDeviation::kClassId, &ParamShotDeviation::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamMaxDistToEnemyToAttack> ParamMaxDistToEnemyToAttack::s_RTTI("ParamMaxDistToEnemyToAttack", ParamMaxDistToEnemyToAttack::kClassId, &ParamMaxDistToEnemyToAttack::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamHitReaction> ParamHitReaction::s_RTTI("ParamHitReaction", ParamHitReaction::kClassId, &ParamHitReaction::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamWeaponParams> ParamWeaponParams::s_RTTI("ParamWeaponParams", ParamWeaponParams::kClassId, &ParamWeaponParams::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamForcedStationaryCannonTarget> ParamForcedStationaryCannonTarget::s_RTTI("ParamForcedStationaryCannonTarget", ParamForcedStationaryCannonTarget::kClassId, &ParamForcedStationaryCannonTarget::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamCanThrowLamp> ParamCanThrowLamp::s_RTTI("ParamCanThrowLamp", ParamCanThrowLamp::kClassId, &ParamCanThrowLamp::RegisterFields, &Param::s_RTTI);
CRTTIGameScript<ParamExtinguishFire> ParamExtinguishFire::s_RTTI("ParamExtinguishFire", ParamExtinguishFire::kClassId, &ParamExtinguishFire::RegisterFields, &Param::s_RTTI);

// The quoted field name is what gets registered, independent of the C++ member name, so renaming a
// member leaves the registered name as it was. The RTTI argument of Ref has to go with the
// member's pointer type, here ipar_SightRange for both.
void ParamSightRange::RegisterFields() {
  RTTIFields<ParamSightRange> fields(s_RTTI);
  Ref(fields, &ParamSightRange::cTarget, ipar_SightRange::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which sight range should be changed;");
  Float(fields, &ParamSightRange::fSightRange, "fSightRange", "f:EDIT;e:EDIT;d:New sight range value (in cm);");
  Float(fields, &ParamSightRange::fMinRecognitionRange, "fMinRecognitionRange",
        "f:EDIT;e:EDIT;d:New min recognition range value (in cm);");
  Float(fields, &ParamSightRange::fMaxRecognitionRange, "fMaxRecognitionRange",
        "f:EDIT;e:EDIT;d:New max recognition range value (in cm);");
}

// The -1 ranges go over as they are: the AI itself keeps a range given as -1.
void ParamSightRange::Apply() {
  // The three ranges travel in one call. With the defaults this is SetSightRange(4000, -1, -1):
  // the sight range becomes 40 m and both recognition ranges stay as they were. Without a target
  // nothing happens.
  if (cTarget) cTarget->SetSightRange(fSightRange, fMinRecognitionRange, fMaxRecognitionRange);
}

void ParamHearingRange::RegisterFields() {
  RTTIFields<ParamHearingRange> fields(s_RTTI);
  Ref(fields, &ParamHearingRange::cTarget, ipar_HearingRange::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which hearing range should be changed;");
  // The list is registered beside the single target and with the same interface, so a level can
  // fill either one or both.
  List(fields, &ParamHearingRange::aTargets, ipar_HearingRange::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which hearing range should be changed;");
  Float(fields, &ParamHearingRange::fHearingRange, "fHearingRange",
        "f:EDIT;e:EDIT;d:New hearing range value (in cm);");
}

void ParamHearingRange::Apply() {
  // There is no sign check here, unlike in ParamVisibilityFactor and ParamStepsNoise: a negative
  // range reaches the target as it is.
  ForEachParamTarget(cTarget, aTargets, [this](ipar_HearingRange* t) { t->SetHearingRange(fHearingRange); });
}

void ParamVisibilityFactor::RegisterFields() {
  RTTIFields<ParamVisibilityFactor> fields(s_RTTI);
  Ref(fields, &ParamVisibilityFactor::cTarget, ipar_VisibilityFactor::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which visibility factor should be changed;");
  // The speed goes through the MotionSpeedField helper, which ParamStepsNoise uses too, so a
  // change to how speeds are registered affects both classes.
  MotionSpeedField(fields, &ParamVisibilityFactor::cSpeed, "cSpeed",
                   "f:EDIT;e:COMBO;d:MotionSpeed we are changing visibility for;");
  Float(fields, &ParamVisibilityFactor::fVisibilityFactor, "fVisibilityFactor",
        "f:EDIT;e:EDIT;d:New visibility factor for given MotionSpeed (when < 0 - leave unchanged);");
}

void ParamVisibilityFactor::Apply() {
  // One param changes the factor of one speed, so changing both walking and running takes two
  // params. _RUN with 0.5 gives SetVisibilityFactor(5, 0.5). The default -1 fails the test and
  // makes no call, while 0 passes and is set as a real factor.
  if (cTarget && fVisibilityFactor >= 0.0f) cTarget->SetVisibilityFactor(static_cast<int>(cSpeed), fVisibilityFactor);
}

void ParamStepsNoise::RegisterFields() {
  RTTIFields<ParamStepsNoise> fields(s_RTTI);
  Ref(fields, &ParamStepsNoise::cTarget, ipar_StepsNoise::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which steps noise range should be changed;");
  MotionSpeedField(fields, &ParamStepsNoise::cSpeed, "cSpeed", "f:EDIT;e:COMBO;d:Motion speed;");
  Float(fields, &ParamStepsNoise::fNoiseRange, "fNoiseRange",
        "f:EDIT;e:EDIT;d:New noise range for given MotionSpeed (when < 0 - leave unchanged);");
}

void ParamStepsNoise::Apply() {
  // The "leave unchanged" rule is kept here and not left to the target: with the default -1 the
  // call is skipped. _DUCK with 200 gives SetStepsNoise(3, 200), and a range of 0 is still sent.
  if (cTarget && fNoiseRange >= 0.0f) cTarget->SetStepsNoise(static_cast<int>(cSpeed), fNoiseRange);
}

void ParamConflictSide::RegisterFields() {
  RTTIFields<ParamConflictSide> fields(s_RTTI);
  Ref(fields, &ParamConflictSide::cTarget, ipar_ConflictSide::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which side should be changed;");
  List(fields, &ParamConflictSide::aTargets, ipar_ConflictSide::s_RTTI, "aTargets",
       "f:EDIT;e:BROWSE_OBJECT|EXPANDABLE;d:Array of objects which side should be changed;");
  // The table ties each stored number to its scoped name. It is written by hand, so a new or
  // renumbered enumerator has to be entered here as well. It starts at 1, which leaves 0 without a
  // name.
  fields.EnumValue<EConflictSide>(&ParamConflictSide::cConflictSide, "cConflictSide",
                                  "f:EDIT;e:COMBO;d:Conflict side to set;",
                                  {{1, "EConflictSide::_PRO_PLAYER", ""},
                                   {2, "EConflictSide::_NEUTRAL", ""},
                                   {3, "EConflictSide::_COUNTER_PLAYER", ""},
                                   {4, "EConflictSide::_COUNTER_ALL", ""},
                                   {5, "EConflictSide::_NEUTRAL_TOUCHABLE", ""}});
}

void ParamConflictSide::Apply() {
  // The interface takes a plain int, so the enum is converted once up front and the lambda
  // captures just that number. The number goes over unchecked, so SetConflictSide receives
  // whatever cConflictSide holds.
  const int side = static_cast<int>(cConflictSide);
  ForEachParamTarget(cTarget, aTargets, [side](ipar_ConflictSide* t) { t->SetConflictSide(side); });
}

void ParamTargetImportance::RegisterFields() {
  RTTIFields<ParamTargetImportance> fields(s_RTTI);
  // This class has no single target field; the list is its one way to name objects.
  List(fields, &ParamTargetImportance::m_Targets, ipar_TargetImportance::s_RTTI, "m_Targets",
       "f:EDIT;e:BROWSE_OBJECT;");
  Float(fields, &ParamTargetImportance::m_Importance, "m_Importance", "f:EDIT;e:EDIT;");
}

void ParamTargetImportance::Apply() {
  // nullptr stands in for the single target this class lacks. The interface is spelled out as a
  // template argument because nullptr has no pointee type from which it could be deduced.
  ForEachParamTarget<ipar_TargetImportance>(nullptr, m_Targets,
                                            [this](ipar_TargetImportance* t) { t->SetTargetImportance(m_Importance); });
}

void ParamActiveTargetForPlayer::RegisterFields() {
  RTTIFields<ParamActiveTargetForPlayer> fields(s_RTTI);
  // The list holds BrimelActor itself and not an ipar_ interface, because Apply writes to a member
  // of that class.
  List(fields, &ParamActiveTargetForPlayer::aTargets, BrimelActor::s_RTTI, "aTargets",
       "f:EDIT;e:BROWSE_OBJECT|EXPANDABLE;d:Array of objects to set attribute;");
  fields.EnumValue<EActiveTargetForPlayer>(&ParamActiveTargetForPlayer::cActiveTargetForPlayer,
                                           "cActiveTargetForPlayer",
                                           "f:EDIT;d:true sets targets as active targets for player;",
                                           {{1, "EActiveTargetForPlayer::_ACTIVE_TARGET", ""},
                                            {2, "EActiveTargetForPlayer::_INACTIVE_TARGET", ""},
                                            {3, "EActiveTargetForPlayer::_CONFLICT_SIDE_DECIDES", ""}});
}

void ParamActiveTargetForPlayer::Apply() {
  const int value = static_cast<int>(cActiveTargetForPlayer);
  // This is a direct write to the actor's field, with no setter that could react to the change;
  // the new value counts when other code next reads the field. A param left at its default is not
  // a no-op: it writes 3, _CONFLICT_SIDE_DECIDES, over an earlier 1 or 2.
  ForEachParamTarget<BrimelActor>(nullptr, aTargets, [value](BrimelActor* t) { t->m_ActiveTargetForPlayer = value; });
}

void ParamCanEngageFight::RegisterFields() {
  RTTIFields<ParamCanEngageFight> fields(s_RTTI);
  Ref(fields, &ParamCanEngageFight::cTarget, ipar_CanEngageFight::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which automatic engage fight possibility should be changed;");
  List(fields, &ParamCanEngageFight::aTargets, ipar_CanEngageFight::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which automatic engage fight possibility should be changed;");
  Flag(fields, &ParamCanEngageFight::bCanFight, "bCanFight", "f:EDIT;e:CHECKBOX;d:New value;");
  // This flag is separate from bCanFight, so fighting can be disallowed with or without the
  // request to stop the current attack.
  Flag(fields, &ParamCanEngageFight::bStopAttack, "bStopAttack",
       "f:EDIT;e:CHECKBOX;d:Shall AI immediately stop EditorAttack;");
}

void ParamCanEngageFight::Apply() {
  // Both flags go over in one call, so the target can weigh them together. The defaults send
  // (true, false): engaging is allowed and no stop is asked for.
  ForEachParamTarget(cTarget, aTargets,
                     [this](ipar_CanEngageFight* t) { t->SetCanEngageFight(bCanFight, bStopAttack); });
}

void ParamBehaviorPreset::RegisterFields() {
  RTTIFields<ParamBehaviorPreset> fields(s_RTTI);
  Ref(fields, &ParamBehaviorPreset::cTarget, ipar_BehaviorPreset::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Actor which behavior preset should be changed;");
  // The list is called cTargets in this class and in ParamWeaponParams, where others have aTargets
  // or m_Targets. The registered string matches that spelling, so making the names uniform would
  // change the registered name too.
  List(fields, &ParamBehaviorPreset::cTargets, ipar_BehaviorPreset::s_RTTI, "cTargets",
       "f:EDIT;e:BROWSE_OBJECT;d:Actors whose behavior presets should be changed;");
  // The numbers repeat those of EBehaviorPresets in the header and have to change together with
  // them. Unlike the conflict side table this one starts at 0, so zero is a valid preset,
  // _STANDARD.
  fields.EnumValue<EBehaviorPresets>(&ParamBehaviorPreset::cPreset, "cPreset", "f:EDIT;e:COMBO;d:Behavior preset;",
                                     {{0, "EBehaviorPresets::_STANDARD", ""},
                                      {1, "EBehaviorPresets::_RUSHER", ""},
                                      {2, "EBehaviorPresets::_DEFENDER", ""},
                                      {3, "EBehaviorPresets::_SNIPER", ""},
                                      {4, "EBehaviorPresets::_RETREATER", ""}});
}

void ParamBehaviorPreset::Apply() {
  // Converted before the loop for the int parameter of SetBehaviorPreset; _SNIPER, for example,
  // arrives as 3.
  const int preset = static_cast<int>(cPreset);
  ForEachParamTarget(cTarget, cTargets, [preset](ipar_BehaviorPreset* t) { t->SetBehaviorPreset(preset); });
}

void ParamShotDeviation::RegisterFields() {
  RTTIFields<ParamShotDeviation> fields(s_RTTI);
  List(fields, &ParamShotDeviation::m_Targets, ipar_ShotDeviation::s_RTTI, "m_Targets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  Float(fields, &ParamShotDeviation::m_ShotDeviation, "m_ShotDeviation", "f:EDIT;");
}

void ParamShotDeviation::Apply() {
  // The deviation is sent unfiltered, so a param left at its default still sets 1.0 on its
  // targets. There is no value that means "leave unchanged" at this level.
  ForEachParamTarget<ipar_ShotDeviation>(nullptr, m_Targets,
                                         [this](ipar_ShotDeviation* t) { t->SetShotDeviation(m_ShotDeviation); });
}

void ParamMaxDistToEnemyToAttack::RegisterFields() {
  RTTIFields<ParamMaxDistToEnemyToAttack> fields(s_RTTI);
  List(fields, &ParamMaxDistToEnemyToAttack::m_Targets, ipar_MaxDistToEnemyToAttack::s_RTTI, "m_Targets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  Float(fields, &ParamMaxDistToEnemyToAttack::m_MaxDistToEnemyToAttack, "m_MaxDistToEnemyToAttack", "f:EDIT;");
}

void ParamMaxDistToEnemyToAttack::Apply() {
  // Capturing this gives the lambda access to the member, so the distance is read from the param
  // during the call. The default 4000 is sent like any other value.
  ForEachParamTarget<ipar_MaxDistToEnemyToAttack>(nullptr, m_Targets, [this](ipar_MaxDistToEnemyToAttack* t) {
    t->SetMaxDistToEnemyToAttack(m_MaxDistToEnemyToAttack);
  });
}

void ParamHitReaction::RegisterFields() {
  RTTIFields<ParamHitReaction> fields(s_RTTI);
  Ref(fields, &ParamHitReaction::cTarget, ipar_HitReaction::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which hit reaction should be changed;");
  Flag(fields, &ParamHitReaction::bEnableHitReaction, "bEnableHitReaction", "f:EDIT;e:CHECKBOX;");
}

void ParamHitReaction::Apply() {
  // The flag starts as false, so a param with nothing but a target set switches the hit reaction
  // off.
  if (cTarget) cTarget->SetHitReactionEnabled(bEnableHitReaction);
}

void ParamWeaponParams::RegisterFields() {
  RTTIFields<ParamWeaponParams> fields(s_RTTI);
  Ref(fields, &ParamWeaponParams::cTarget, ipar_WeaponParams::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object which weapons params should be changed;");
  List(fields, &ParamWeaponParams::cTargets, ipar_WeaponParams::s_RTTI, "cTargets",
       "f:EDIT;e:BROWSE_OBJECT;d:Actors whose param should be changed;");
  // Here -1 is a marker for "no change" and not a factor. Apply does not test for it, so honouring
  // it is up to each implementation of ApplyWeaponParams.
  Float(fields, &ParamWeaponParams::fDamageMult, "fDamageMult", "f:EDIT;e:EDIT;d:Damage multiplier (-1 - NO CHANGE);");
}

void ParamWeaponParams::Apply() {
  // The param hands over itself and not a single value, so a further weapon setting can be added
  // as a field without changing the interface call. The pointer refers to this object, so a target
  // that keeps it depends on the param staying alive.
  ForEachParamTarget(cTarget, cTargets, [this](ipar_WeaponParams* t) { t->ApplyWeaponParams(this); });
}

void ParamForcedStationaryCannonTarget::RegisterFields() {
  RTTIFields<ParamForcedStationaryCannonTarget> fields(s_RTTI);
  // The two references have different roles and types: m_Cannon receives the order, while m_Target
  // is what it is forced onto and may be any Actor.
  Ref(fields, &ParamForcedStationaryCannonTarget::m_Cannon, ipar_ForcedStationaryCannonTarget::s_RTTI, "m_Cannon",
      "f:EDIT;e:BROWSE_OBJECT;");
  Ref(fields, &ParamForcedStationaryCannonTarget::m_Target, Actor::s_RTTI, "m_Target", "f:EDIT;e:BROWSE_OBJECT;");
  Flag(fields, &ParamForcedStationaryCannonTarget::m_ForceShoot, "m_ForceShoot",
       "f:EDIT;e:CHECKBOX;d:Shoot even not visible;");
}

// An empty target goes over too: it clears what the cannon was forced onto.
void ParamForcedStationaryCannonTarget::Apply() {
  // Only the cannon is tested. Adding a test for m_Target would take away the way to release a
  // cannon from its forced target. m_ForceShoot is passed in both cases.
  if (m_Cannon) m_Cannon->SetForcedTarget(m_Target, m_ForceShoot);
}

void ParamCanThrowLamp::RegisterFields() {
  RTTIFields<ParamCanThrowLamp> fields(s_RTTI);
  Ref(fields, &ParamCanThrowLamp::cTarget, ipar_CanThrowLamp::s_RTTI, "cTarget",
      "f:EDIT;e:BROWSE_OBJECT;d:Object for which throwing lamp possibility will be changed;");
  List(fields, &ParamCanThrowLamp::aTargets, ipar_CanThrowLamp::s_RTTI, "aTargets",
       "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects for which throwing lamp possibility will be changed;");
  Flag(fields, &ParamCanThrowLamp::bCanThrowLamp, "bCanThrowLamp", "f:EDIT;e:CHECKBOX;d:New value;");
}

void ParamCanThrowLamp::Apply() {
  // The same flag value goes to the single target and to the listed ones, so granting the ability
  // to some characters and taking it from others needs two params.
  ForEachParamTarget(cTarget, aTargets, [this](ipar_CanThrowLamp* t) { t->SetCanThrowLamp(bCanThrowLamp); });
}

void ParamExtinguishFire::RegisterFields() {
  RTTIFields<ParamExtinguishFire> fields(s_RTTI);
  List(fields, &ParamExtinguishFire::m_Targets, ipar_ExtinguishFire::s_RTTI, "m_Targets", "f:EDIT;e:BROWSE_OBJECT;");
  // Apply passes this flag through in both states, so the same class serves to turn the behaviour
  // on and to turn it off again.
  Flag(fields, &ParamExtinguishFire::m_Enable, "m_Enable", "f:EDIT;e:CHECKBOX;");
}

void ParamExtinguishFire::Apply() {
  // As m_Enable starts out false, an unedited param sends SetExtinguishFire(false) to the listed
  // targets.
  ForEachParamTarget<ipar_ExtinguishFire>(nullptr, m_Targets,
                                          [this](ipar_ExtinguishFire* t) { t->SetExtinguishFire(m_Enable); });
}
