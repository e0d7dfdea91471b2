// What the engine and the editor see of the parameter, variable and small
// action classes: names, ids, parents, fields in order with descriptors and
// replication compression, enumeration orders and the interfaces.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../LevelScriptFixture.h"
#include "scripting/LevelScript/Params/BodyParams.h"
#include "scripting/LevelScript/Params/FightParams.h"
#include "scripting/LevelScript/Params/MoveParams.h"
#include "scripting/LevelScript/Params/UtilityActions.h"
#include "scripting/LevelScript/Params/Varlist.h"
#include "scripting/LevelScript/Params/WorldParams.h"

namespace level_script_test {
namespace {

// Puts a field into one line of text: name, descriptor and kind of compression, parted by bars.
// The expected rows are built in the same form, so a mismatch prints as readable text.
// ParamHitReaction's bEnableHitReaction becomes "bEnableHitReaction|f:EDIT;e:CHECKBOX;|flag".
std::string Describe(const CRTTIField* field) {
  std::ostringstream out;
  out << field->GetName() << "|" << field->GetDescriptor() << "|";
  // References to a single object, such as cTarget, are expected to show up as compressed ints and
  // end in "ref". Lists, numbers, strings and enumerations are expected to fail both tests and
  // keep an empty ending.
  if (auto* asInt = dynamic_cast<const CRTTIFieldCompressed<int>*>(field); asInt && asInt->IsCompressed()) {
    out << "ref";
  } else if (auto* asBool = dynamic_cast<const CRTTIFieldCompressed<bool>*>(field); asBool && asBool->IsCompressed()) {
    // A compressed bool counts as a flag when its type is 4, its range runs from 0 to 1 and it has
    // 2 values. Any other setting gives "bad flag", which none of the expected rows contains, so
    // the comparison fails and names the field.
    out << (asBool->GetCompressionType() == 4 && asBool->GetCompressionMin() == 0 && asBool->GetCompressionMax() == 1 &&
                    asBool->GetCompressionCount() == 2
                ? "flag"
                : "bad flag");
  }
  return out.str();
}

// Gives the fields a class adds to those of its parent, in the order they were registered. This
// relies on GetFields listing the inherited fields first.
std::vector<std::string> Own(const CRTTI& record) {
  std::vector<std::string> own;
  const std::vector<CRTTIField*> all = record.GetFields();
  // The parent's count already includes what the parent inherited, so one step up is enough.
  // VarVec4 skips everything VarVec3 lists, the name and the three coordinates among it, and is
  // left with fValueW. A record without a parent skips nothing.
  const size_t inherited = record.GetBaseClass() ? record.GetBaseClass()->GetFields().size() : 0;
  for (size_t i = inherited; i < all.size(); ++i) own.push_back(Describe(all[i]));
  return own;
}

// R, B and P build the expected text for the three endings of Describe: an object reference, a
// flag, and a field without compression. The letter in a row thus states how the field is
// replicated, and changing it changes what the test demands.
std::string R(const char* name, const char* d) { return std::string(name) + "|" + d + "|ref"; }
std::string B(const char* name, const char* d) { return std::string(name) + "|" + d + "|flag"; }
// The closing bar stays although nothing follows it, because Describe writes it before it looks at
// the compression.
std::string P(const char* name, const char* d) { return std::string(name) + "|" + d + "|"; }

// Descriptors used by several rows. They are compared character by character, so a changed word,
// space or semicolon in one class fails its row. Editing a constant here changes the demand on
// each class that uses it.
constexpr const char* kBrowse = "f:EDIT;e:BROWSE_OBJECT;";
// The editor widget and the compression are independent of each other. Many flags use this
// checkbox descriptor, but m_CanBurnOut is a flag with e:EDIT, and m_Mount is one that names no
// widget.
constexpr const char* kCheck = "f:EDIT;e:CHECKBOX;";
constexpr const char* kParam = "f:EDIT;e:BROWSE_OBJECT;d:Object which param should be changed;";
constexpr const char* kParams = "f:EDIT;e:EXPANDABLE;d:Objects which param should be changed;";
// Used for lists of actors, in contrast to the next constant, which describes a single reference.
// The rows with this text are built with P, those with the singular one with R.
constexpr const char* kActors = "f:EDIT;e:BROWSE_OBJECT;d:Actors whose param should be changed;";
constexpr const char* kActor = "f:EDIT;e:BROWSE_OBJECT;d:Actor which param should be changed;";
// The order of the two widget names counts, as the text is compared whole. Some rows, such as
// aTargets of ParamConflictSide, spell it BROWSE_OBJECT|EXPANDABLE and so cannot use this
// constant.
constexpr const char* kListBrowse = "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;";

// Needs no level and no fixture, since the class records are static objects that can be asked
// directly. Each row is the full public face of one class. A class that gains, loses, renames or
// reorders a field needs its row changed with it.
TEST(ParamRegistrationTest, EveryClassShowsTheEngineItsNameIdParentAndFields) {
  const struct Case {
    CRTTI* record;
    const char* name;
    int id;
    // The direct parent, not just some ancestor: VarVec4 stands under VarVec3, which stands under
    // VarlistVar, which stands under GameObject.
    CRTTI* parent;
    // Whether the record can create an instance. It is false for Param and VarlistVar, which serve
    // as parents for the other rows, and true for the rest.
    bool factory;
    // Fields the class registers itself, in order. Param has none, so cTarget and aTargets are
    // registered again by each class that has them, with its own descriptor. Inherited fields are
    // left out: the row of VarInteger lists nValue but not sName.
    std::vector<std::string> fields;
  } cases[] = {
      {&Param::s_RTTI, "Param", 0x20096, &GameObject::s_RTTI, false, {}},
      {&act_ChangeParams::s_RTTI, "act_ChangeParams", 0x20095, &Action::s_RTTI, true,
       {P("aParams", "f:EDIT;e:EXPANDABLE;d:Params to change;")}},
      {&ParamHealth::s_RTTI, "ParamHealth", 0x20097, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which health should be changed;"),
        P("fHealth", "f:EDIT;e:EDIT;d:New health value;"), P("fMaxHealth", "f:EDIT;e:EDIT;d:New max health value;")}},
      {&ParamDamageThreshold::s_RTTI, "ParamDamageThreshold", 0x20098, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which damage threshold should be changed;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE;d:Objects which damage threshold should be changed;"),
        P("fDamageThreshold", "f:EDIT;e:EDIT;d:New damage threshold;")}},
      {&ParamFlammability::s_RTTI, "ParamFlammability", 0x2009a, &Param::s_RTTI, true,
       {R("cTarget", kParam), P("aTargets", kParams), P("m_Flammability", "f:EDIT;e:EDIT;d:New flammability value;")}},
      {&ParamCanBurnOut::s_RTTI, "ParamCanBurnOut", 0x20099, &Param::s_RTTI, true,
       {R("cTarget", kParam), P("aTargets", kParams),
        B("m_CanBurnOut", "f:EDIT;e:EDIT;d:If object can burn out definitely;")}},
      {&ParamDamageMultipliers::s_RTTI, "ParamDamageMultipliers", 0x2243a, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which damage multipliers should be changed;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which damage multipliers should be changed;"),
        P("fTorsoDamageMultiplier", "f:EDIT;e:EDIT;d:New value for torso (-1 - no change, default = 1);"),
        P("fHeadDamageMultiplier", "f:EDIT;e:EDIT;d:New value for head (-1 - no change, default = 6);"),
        P("fNeckDamageMultiplier", "f:EDIT;e:EDIT;d:New value for neck (-1 - no change, default = 6);"),
        P("fLeftLegDamageMultiplier", "f:EDIT;e:EDIT;d:New value for left leg (-1 - no change, default = 0.8);"),
        P("fRightLegDamageMultiplier", "f:EDIT;e:EDIT;d:New value for right leg (-1 - no change, default = 0.8);"),
        P("fLeftArmDamageMultiplier", "f:EDIT;e:EDIT;d:New value for left arm (-1 - no change, default = 0.8);"),
        P("fRightArmDamageMultiplier", "f:EDIT;e:EDIT;d:New value for right arm (-1 - no change, default = 0.8);"),
        P("fOtherDamageMultiplier", "f:EDIT;e:EDIT;d:New value for other (-1 - no change, default = 0.8);")}},
      {&ParamCanBleed::s_RTTI, "ParamCanBleed", 0x2238c, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which bleed possibility should be changed;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which bleed possibility should be changed;"),
        B("bCanBleed", "f:EDIT;e:CHECKBOX;d:New value;")}},
      {&ParamBodyPhysics::s_RTTI, "ParamBodyPhysics", 0x222b0, &Param::s_RTTI, true,
       {R("cTarget", kBrowse), B("bUseDeadBodyPhysics", kCheck)}},
      {&ParamFallDamage::s_RTTI, "ParamFallDamage", 0x222b2, &Param::s_RTTI, true,
       {R("cTarget", kBrowse), B("bGetsFallDamage", kCheck)}},
      {&ParamUnimportance::s_RTTI, "ParamUnimportance", 0x22433, &Param::s_RTTI, true,
       {R("cTarget", kBrowse), P("aTargets", kListBrowse), P("fUnimportanceFactor", "f:EDIT;e:EDIT;"),
        P("fUnimportanceThreshold", "f:EDIT;e:EDIT;")}},
      {&ParamSightRange::s_RTTI, "ParamSightRange", 0x22387, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which sight range should be changed;"),
        P("fSightRange", "f:EDIT;e:EDIT;d:New sight range value (in cm);"),
        P("fMinRecognitionRange", "f:EDIT;e:EDIT;d:New min recognition range value (in cm);"),
        P("fMaxRecognitionRange", "f:EDIT;e:EDIT;d:New max recognition range value (in cm);")}},
      {&ParamHearingRange::s_RTTI, "ParamHearingRange", 0x22386, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which hearing range should be changed;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which hearing range should be changed;"),
        P("fHearingRange", "f:EDIT;e:EDIT;d:New hearing range value (in cm);")}},
      {&ParamVisibilityFactor::s_RTTI, "ParamVisibilityFactor", 0x22436, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which visibility factor should be changed;"),
        P("cSpeed", "f:EDIT;e:COMBO;d:MotionSpeed we are changing visibility for;"),
        P("fVisibilityFactor",
          "f:EDIT;e:EDIT;d:New visibility factor for given MotionSpeed (when < 0 - leave unchanged);")}},
      {&ParamStepsNoise::s_RTTI, "ParamStepsNoise", 0x222b3, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which steps noise range should be changed;"),
        P("cSpeed", "f:EDIT;e:COMBO;d:Motion speed;"),
        P("fNoiseRange", "f:EDIT;e:EDIT;d:New noise range for given MotionSpeed (when < 0 - leave unchanged);")}},
      {&ParamConflictSide::s_RTTI, "ParamConflictSide", 0x2238d, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which side should be changed;"),
        P("aTargets", "f:EDIT;e:BROWSE_OBJECT|EXPANDABLE;d:Array of objects which side should be changed;"),
        P("cConflictSide", "f:EDIT;e:COMBO;d:Conflict side to set;")}},
      {&ParamTargetImportance::s_RTTI, "ParamTargetImportance", 0x22434, &Param::s_RTTI, true,
       {P("m_Targets", kBrowse), P("m_Importance", "f:EDIT;e:EDIT;")}},
      {&ParamActiveTargetForPlayer::s_RTTI, "ParamActiveTargetForPlayer", 0x2238a, &Param::s_RTTI, true,
       {P("aTargets", "f:EDIT;e:BROWSE_OBJECT|EXPANDABLE;d:Array of objects to set attribute;"),
        P("cActiveTargetForPlayer", "f:EDIT;d:true sets targets as active targets for player;")}},
      {&ParamCanEngageFight::s_RTTI, "ParamCanEngageFight", 0x2223c, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which automatic engage fight possibility should be changed;"),
        P("aTargets",
          "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which automatic engage fight possibility should be changed;"),
        B("bCanFight", "f:EDIT;e:CHECKBOX;d:New value;"),
        B("bStopAttack", "f:EDIT;e:CHECKBOX;d:Shall AI immediately stop EditorAttack;")}},
      {&ParamBehaviorPreset::s_RTTI, "ParamBehaviorPreset", 0x2223a, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Actor which behavior preset should be changed;"),
        P("cTargets", "f:EDIT;e:BROWSE_OBJECT;d:Actors whose behavior presets should be changed;"),
        P("cPreset", "f:EDIT;e:COMBO;d:Behavior preset;")}},
      {&ParamShotDeviation::s_RTTI, "ParamShotDeviation", 0x22243, &Param::s_RTTI, true,
       {P("m_Targets", kListBrowse), P("m_ShotDeviation", "f:EDIT;")}},
      {&ParamMaxDistToEnemyToAttack::s_RTTI, "ParamMaxDistToEnemyToAttack", 0x22242, &Param::s_RTTI, true,
       {P("m_Targets", kListBrowse), P("m_MaxDistToEnemyToAttack", "f:EDIT;")}},
      {&ParamHitReaction::s_RTTI, "ParamHitReaction", 0x22389, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which hit reaction should be changed;"),
        B("bEnableHitReaction", kCheck)}},
      {&ParamWeaponParams::s_RTTI, "ParamWeaponParams", 0x22383, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which weapons params should be changed;"),
        P("cTargets", kActors), P("fDamageMult", "f:EDIT;e:EDIT;d:Damage multiplier (-1 - NO CHANGE);")}},
      {&ParamForcedStationaryCannonTarget::s_RTTI, "ParamForcedStationaryCannonTarget", 0x22241, &Param::s_RTTI, true,
       {R("m_Cannon", kBrowse), R("m_Target", kBrowse), B("m_ForceShoot", "f:EDIT;e:CHECKBOX;d:Shoot even not visible;")}},
      {&ParamCanThrowLamp::s_RTTI, "ParamCanThrowLamp", 0x2238e, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object for which throwing lamp possibility will be changed;"),
        P("aTargets",
          "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects for which throwing lamp possibility will be changed;"),
        B("bCanThrowLamp", "f:EDIT;e:CHECKBOX;d:New value;")}},
      {&ParamExtinguishFire::s_RTTI, "ParamExtinguishFire", 0x2223b, &Param::s_RTTI, true,
       {P("m_Targets", kBrowse), B("m_Enable", kCheck)}},
      {&ParamMotionSpeed::s_RTTI, "ParamMotionSpeed", 0x22384, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which speed value should be changed;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which speed value should be changed;"),
        B("bSetAllAlarmLevelsAtOnce",
          "f:EDIT;e:CHECKBOX;d:If true, all alarm levels speeds will be set and cAlarmLevel is unimportant;"),
        B("bSetAllSpeedsAtOnce", "f:EDIT;e:CHECKBOX;d:If true, all speeds will be set and cSpeed is unimportant;"),
        P("cAlarmLevel", "f:EDIT;e:COMBO;d:Alarm level which value should be changed;"),
        P("cSpeed", "f:EDIT;e:COMBO;d:MotionSpeed which value should be changed;"),
        P("fSpeedValue", "f:EDIT;e:EDIT;d:New speed value for given MotionSpeed (when -1 - leave unchanged);"),
        P("fSpeedValueMultiplier",
          "f:EDIT;e:EDIT;d:How many times new speed is greater than old (when -1 - leave unchanged);")}},
      {&ParamForced_MoveSpeed::s_RTTI, "ParamForced_MoveSpeed", 0x22385, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object to force mt_Move iSpeed value;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects array to force mt_Move iSpeed value;"),
        P("cSpeed", "f:EDIT;e:COMBO;d:Forced movement speed (_NONE means - use waypoints value);")}},
      {&ParamCoopMoveAnim::s_RTTI, "ParamCoopMoveAnim", 0x2223e, &Param::s_RTTI, true,
       {P("m_Targets", kActors), P("m_ForcedMoveAnim", "f:EDIT;e:COMBO;c:PARAMCOOPMOVEANIM;"),
        P("m_ForcedAlarmLevel", "f:EDIT;e:COMBO;c:PARAMCOOPMOVEANIM;")}},
      {&ParamFollowPlayer::s_RTTI, "ParamFollowPlayer", 0x22240, &Param::s_RTTI, true,
       {R("cTarget", kActor), P("cTargets", kActors), B("bFollowPlayerOnWaypoints", kCheck),
        B("bSmoothFollow", kCheck), B("bRunOnlyFollow", kCheck)}},
      {&ParamFollowOffset::s_RTTI, "ParamFollowOffset", 0x2223f, &Param::s_RTTI, true,
       {R("cTarget", kActor), P("cTargets", kActors),
        P("fOffset", "f:EDIT;d:If bSetDefault is set then this field is ignored;"),
        B("bSetDefault", "f:EDIT;e:CHECKBOX;d:Shall default follow offset be set;")}},
      {&ParamCanAvoidObstacles::s_RTTI, "ParamCanAvoidObstacles", 0x2238f, &Param::s_RTTI, true,
       {P("m_Targets", kListBrowse), B("m_CanAvoidObstacles", kCheck)}},
      {&ParamCanStopAndWait::s_RTTI, "ParamCanStopAndWait", 0x22391, &Param::s_RTTI, true,
       {P("m_Targets", kListBrowse), B("m_CanStopAndWait", kCheck)}},
      {&ParamDisableTeleport::s_RTTI, "ParamDisableTeleport", 0x2223d, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which teleport possibility should be changed;"),
        P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects which teleport possibility should be changed;"),
        B("bDisable", "f:EDIT;e:CHECKBOX;d:New value;")}},
      {&ParamHorseParams::s_RTTI, "ParamHorseParams", 0x22431, &Param::s_RTTI, true,
       {P("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Horses to modify parameters;"),
        P("fForcedAccel", "f:EDIT;e:EDIT;d:Forced horse acceleration (-1: don't force);"),
        P("fForcedDecel", "f:EDIT;e:EDIT;d:Forced horse deceleration (-1: don't force);")}},
      {&ParamReplaceMaterial::s_RTTI, "ParamReplaceMaterial", 0x22432, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object that material will be replaced;"),
        P("sOldMaterial", "f:EDIT;e:EDIT;"), P("sNewMaterial", "f:EDIT;e:EDIT;")}},
      {&ParamChaseDistance::s_RTTI, "ParamChaseDistance", 0x22439, &Param::s_RTTI, true,
       {P("m_Targets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:AI to control;"),
        P("m_MinDistance", "f:EDIT;e:EDIT;d:desired min chase distance;"),
        P("m_MaxDistance", "f:EDIT;e:EDIT;d:desired max chase distance;"),
        B("m_UpdateMinDist", "f:EDIT;e:CHECKBOX;d:true if min distance should be updated;"),
        B("m_UpdateMaxDist", "f:EDIT;e:CHECKBOX;d:true if max distance should be updated;")}},
      {&ParamInjuried::s_RTTI, "ParamInjuried", 0x22392, &Param::s_RTTI, true,
       {R("cTarget", "f:EDIT;e:BROWSE_OBJECT;d:Object which injuried state should be changed;"),
        B("bInjuried", "f:EDIT;e:CHECKBOX;d:New value;")}},
      {&ParamWagonSpeed::s_RTTI, "ParamWagonSpeed", 0x22437, &Param::s_RTTI, true,
       {R("cWagon", "f:EDIT;e:BROWSE_OBJECT;d:wagon to control;"),
        P("fSpeed", "f:EDIT;e:EDIT;d:desired speed of wagon (-1 - no change);"),
        P("fAccel", "f:EDIT;e:EDIT;d:wagon acceleration/deceleration (-1 - no change);")}},
      {&ParamObjectSpeed::s_RTTI, "ParamObjectSpeed", 0x22438, &Param::s_RTTI, true,
       {R("cObject", "f:EDIT;e:BROWSE_OBJECT;d:wagon to control;"),
        P("fSpeed", "f:EDIT;e:EDIT;d:desired speed of wagon (-1 - no change);"),
        P("fAccel", "f:EDIT;e:EDIT;d:wagon acceleration/deceleration (-1 - no change);")}},
      {&ParamCow::s_RTTI, "ParamCow", 0x225b2, &Param::s_RTTI, true,
       {R("m_Target", "f:EDIT;e:BROWSE_OBJECT;d:Cow to affect;"),
        P("m_Targets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Cows to affect;"),
        B("m_ChangeWalkType", "f:EDIT;e:CHECKBOX;d:If while changing this param to change the walk type;"),
        P("m_WalkType", "f:EDIT;d:Walking type of the cow to set;"),
        B("m_ChangeCanEatGrass", "f:EDIT;e:CHECKBOX;d:If while changing this param to change the eat grass param;"),
        B("m_CanEatGrass", "f:EDIT;e:CHECKBOX;d:To what change the eat grass param;")}},
      {&ParamVarlist::s_RTTI, "ParamVarlist", 0x22435, &Param::s_RTTI, true,
       {P("aVariables", "f:EDIT;e:EXPANDABLE;d:Array of variables to set;"), P("time", "f:EDIT;d:Interpolation time;")}},
      {&VarlistVar::s_RTTI, "VarlistVar", 0x2243b, &GameObject::s_RTTI, false,
       {P("sName", "f:EDIT;e:EDIT;d:Name of varlist variable;")}},
      {&VarInteger::s_RTTI, "VarInteger", 0x22440, &VarlistVar::s_RTTI, true,
       {P("nValue", "f:EDIT;e:EDIT;d:Integer value to set;")}},
      {&VarFloat::s_RTTI, "VarFloat", 0x2243d, &VarlistVar::s_RTTI, true,
       {P("fValue", "f:EDIT;e:EDIT;d:Float value to set;")}},
      {&VarVec3::s_RTTI, "VarVec3", 0x2243e, &VarlistVar::s_RTTI, true,
       {P("fValueX", "f:EDIT;e:EDIT;d:1st vector coordinate;"), P("fValueY", "f:EDIT;e:EDIT;d:2nd vector coordinate;"),
        P("fValueZ", "f:EDIT;e:EDIT;d:3rd vector coordinate;")}},
      {&VarVec4::s_RTTI, "VarVec4", 0x2243f, &VarVec3::s_RTTI, true,
       {P("fValueW", "f:EDIT;e:EDIT;d:4th vector coordinate;")}},
      {&VarString::s_RTTI, "VarString", 0x2243c, &VarlistVar::s_RTTI, true,
       {P("sValue", "f:EDIT;e:EDIT;d:String value to set;")}},
      {&act_RandomAction::s_RTTI, "act_RandomAction", 0x20021, &Action::s_RTTI, true,
       {P("aActions", "f:EDIT;e:EXPANDABLE;"),
        B("bUseRandomOrder",
          "f:EDIT;e:CHECKBOX;d:Use random order mode (every action from array used only once if there are still not "
          "used actions);")}},
      {&act_Run::s_RTTI, "act_Run", 0x20020, &Action::s_RTTI, true, {R("cChain", kBrowse)}},
      {&act_Script::s_RTTI, "act_Script", 0x2001F, &Action::s_RTTI, true, {P("sScript", "f:EDIT;")}},
      {&act_TimeAndWeather::s_RTTI, "act_TimeAndWeather", 0x2009E, &Action::s_RTTI, true,
       {P("m_DayTime", "f:EDIT;e:EDIT;"), P("m_Weather", "f:EDIT;e:EDIT;"), P("m_Time", "f:EDIT;e:EDIT;")}},
      {&act_Bubble::s_RTTI, "act_Bubble", 0x20094, &Action::s_RTTI, true,
       {P("m_Name", "f:EDIT;d:Bubble name;"), P("m_BoundaryType", "f:EDIT;d:Bubble boundary type (start or end);")}},
      {&act_OccluderActivity::s_RTTI, "act_OccluderActivity", 0x20024, &Action::s_RTTI, true,
       {P("cType", "f:EDIT;d:Type of action;"), P("iOccluderID", "f:EDIT;d:occluder IDl;")}},
      {&act_MountHorseReins::s_RTTI, "act_MountHorseReins", 0x2009F, &Action::s_RTTI, true,
       {R("m_HorseRider", "f:EDIT;e:BROWSE_OBJECT;d:Horse rider which will hold horse's reins;"),
        R("m_Horse", "f:EDIT;e:BROWSE_OBJECT;d:Horse with reins to synchro with horse rider;"),
        B("m_Mount", "f:EDIT;d:1 to mount, 0 to dismount;"),
        P("m_RidersHand", "f:EDIT;d:Which hand do you want to mount;")}},
  };
  for (const Case& c : cases) {
    // Names the class in each failure of this pass. The checks below are EXPECTs, so one run
    // reports the mismatches of all rows instead of ending at the first.
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(c.record->GetClassNameA(), c.name);
    EXPECT_EQ(c.record->GetClassId(), c.id);
    // The lookups must lead back to this very record, not to an equal one. If two classes of the
    // table shared a name or an id, a lookup could return just one of them, and the row of the
    // other would fail.
    EXPECT_EQ(engine::rtti::FindClassByName(c.name), c.record);
    EXPECT_EQ(engine::rtti::FindClassById(c.id), c.record);
    // Compared by address, which works because each class has a single static record.
    EXPECT_EQ(c.record->GetBaseClass(), c.parent);
    // The instance is made just to see whether the class can be created, and the pointer deletes
    // it at the end of the pass. A null result is the expected outcome for the two parent classes.
    std::unique_ptr<CRTTIObject> made(c.record->CreateInstance());
    EXPECT_EQ(made != nullptr, c.factory);
    // Compares number, order and text of the fields at once. A field inserted in the middle
    // therefore fails the row even if the others are unchanged.
    EXPECT_EQ(Own(*c.record), c.fields);
  }
  // The two classes that cannot be created must both carry this bit in their flags. The mask
  // leaves the other bits open, so they may change without failing the test.
  EXPECT_NE(Param::s_RTTI.GetFlags() & 2u, 0u);
  EXPECT_NE(VarlistVar::s_RTTI.GetFlags() & 2u, 0u);
  EXPECT_NE(act_Bubble::s_RTTI.FindMethod("InvokeAction"), nullptr);
  // The owner tells a method registered by act_Bubble itself from one that belongs to a parent's
  // record. Finding the name alone would not show the difference.
  EXPECT_EQ(act_Bubble::s_RTTI.FindMethod("InvokeAction")->GetOwner(), &act_Bubble::s_RTTI);
}

// Lists an enumeration as number and name joined without a gap, in the order the field holds them,
// for example "5EMotionSpeeds::_RUN" or "-1EAlarmLevels::_NONE". Nothing is sorted, so the
// expected lists check the order too.
std::vector<std::string> Values(CRTTI& record, const char* field) {
  std::vector<std::string> listed;
  // The cast gives null both for a field that does not exist and for one that is no enumeration.
  // Either way the list stays empty and fails against the expected values, without a crash.
  const auto* info = dynamic_cast<const CEnumInfo*>(record.FindField(field));
  if (!info) return listed;
  for (const CEnumInfo::Value& value : info->GetValues()) listed.push_back(std::to_string(value.value) + value.name);
  return listed;
}

// Checks each enumeration's numbers together with their names and listed order. The order is a
// property of its own: it need not follow the numbers, as the move animations further down show.
TEST(ParamRegistrationTest, EnumerationsKeepTheirValuesAndListedOrder) {
  using V = std::vector<std::string>;
  // The numbers have a gap: 6 is followed by 8. A value's number can therefore not be taken from
  // its place in the list; _HORSE_STILL is the eighth entry and its number is 8, but _STILL is the
  // first and its number is 0.
  const V speeds{"0EMotionSpeeds::_STILL", "1EMotionSpeeds::_SWIM", "2EMotionSpeeds::_CRAWL", "3EMotionSpeeds::_DUCK",
                 "4EMotionSpeeds::_WALK", "5EMotionSpeeds::_RUN", "6EMotionSpeeds::_HIDEOUT_RUN",
                 "8EMotionSpeeds::_HORSE_STILL", "9EMotionSpeeds::_HORSE_WALK", "10EMotionSpeeds::_HORSE_TROT",
                 "11EMotionSpeeds::_HORSE_GALLOP", "12EMotionSpeeds::_HORSE_CANTER"};
  // Every motion-speed field lists the same values.
  EXPECT_EQ(Values(ParamStepsNoise::s_RTTI, "cSpeed"), speeds);
  EXPECT_EQ(Values(ParamVisibilityFactor::s_RTTI, "cSpeed"), speeds);
  EXPECT_EQ(Values(ParamMotionSpeed::s_RTTI, "cSpeed"), speeds);
  // The forced speed offers the same speeds under another scope name, with -1 for none in front.
  // Deriving its list from speeds keeps the two in step when a speed is added.
  V extended{"-1EMotionSpeedsExt::_NONE"};
  for (const std::string& speed : speeds) {
    // Finds where the value's own name begins, so that the old scope name can be cut out from
    // between the number and the two colons.
    const size_t scope = speed.find("::");
    // The part before the first E is the number, since digits alone stand there.
    // "10EMotionSpeeds::_HORSE_TROT" is cut into "10" and "::_HORSE_TROT" and becomes
    // "10EMotionSpeedsExt::_HORSE_TROT".
    extended.push_back(speed.substr(0, speed.find('E')) + "EMotionSpeedsExt" + speed.substr(scope));
  }
  EXPECT_EQ(Values(ParamForced_MoveSpeed::s_RTTI, "cSpeed"), extended);
  // The alarm level of the motion speed has no entry for none. That class has the separate flag
  // bSetAllAlarmLevelsAtOnce, whose descriptor says that it makes the level unimportant.
  EXPECT_EQ(Values(ParamMotionSpeed::s_RTTI, "cAlarmLevel"),
            (V{"0EAlarmLevels::_CALM", "1EAlarmLevels::_UPSET", "2EAlarmLevels::_ALARMED"}));
  // Uses the scope name EAlarmLevels as well, but with other entries: -1 for none is added and 1,
  // _UPSET, is left out. The two lists must not be merged into one.
  EXPECT_EQ(Values(ParamCoopMoveAnim::s_RTTI, "m_ForcedAlarmLevel"),
            (V{"-1EAlarmLevels::_NONE", "0EAlarmLevels::_CALM", "2EAlarmLevels::_ALARMED"}));
  // The listed order differs from the numbers: 5 stands between 0 and 1, so the slowest sneak
  // comes before the faster ones. Sorting this list by number would fail the test. The names here
  // have no leading underscore.
  EXPECT_EQ(Values(ParamCoopMoveAnim::s_RTTI, "m_ForcedMoveAnim"),
            (V{"0EMoveAnim::NONE", "5EMoveAnim::SNEAK_VERY_SLOW", "1EMoveAnim::SNEAK_SLOW", "2EMoveAnim::SNEAK_FAST",
               "3EMoveAnim::NORMAL_SLOW", "4EMoveAnim::NORMAL_FAST"}));
  // Starts at 1, as does the next list, so a field of either kind that holds 0 matches none of the
  // listed values.
  EXPECT_EQ(Values(ParamConflictSide::s_RTTI, "cConflictSide"),
            (V{"1EConflictSide::_PRO_PLAYER", "2EConflictSide::_NEUTRAL", "3EConflictSide::_COUNTER_PLAYER",
               "4EConflictSide::_COUNTER_ALL", "5EConflictSide::_NEUTRAL_TOUCHABLE"}));
  EXPECT_EQ(Values(ParamActiveTargetForPlayer::s_RTTI, "cActiveTargetForPlayer"),
            (V{"1EActiveTargetForPlayer::_ACTIVE_TARGET", "2EActiveTargetForPlayer::_INACTIVE_TARGET",
               "3EActiveTargetForPlayer::_CONFLICT_SIDE_DECIDES"}));
  EXPECT_EQ(Values(ParamBehaviorPreset::s_RTTI, "cPreset"),
            (V{"0EBehaviorPresets::_STANDARD", "1EBehaviorPresets::_RUSHER", "2EBehaviorPresets::_DEFENDER",
               "3EBehaviorPresets::_SNIPER", "4EBehaviorPresets::_RETREATER"}));
  // The scope here is Cow and not the name of an enumeration, so the prefix cannot be derived from
  // a common pattern.
  EXPECT_EQ(Values(ParamCow::s_RTTI, "m_WalkType"), (V{"0Cow::CowWalking", "1Cow::CowRunning"}));
  // The numbering starts at 0 here and at 1 in the next line. Two-way choices share no common
  // base, so a new one needs its numbers checked and not assumed.
  EXPECT_EQ(Values(act_Bubble::s_RTTI, "m_BoundaryType"), (V{"0EBubbleBoundary::START", "1EBubbleBoundary::END"}));
  EXPECT_EQ(Values(act_OccluderActivity::s_RTTI, "cType"), (V{"1EAppear::_APPEAR", "2EAppear::_DISAPPEAR"}));
  EXPECT_EQ(Values(act_MountHorseReins::s_RTTI, "m_RidersHand"),
            (V{"0EMountReinsToHand::BOTH", "1EMountReinsToHand::LEFT", "2EMountReinsToHand::RIGHT"}));
}

// Looks at interfaces in two groups. Those of the first loop are checked for being interfaces and
// for their id; those of the second, and the one of Weapon, for being implemented by a class.
TEST(ParamRegistrationTest, TheFacesAreInterfacesAndTheActorsTakeTheirs) {
  for (CRTTIInterface* face :
       {&ipar_FollowPlayer::s_RTTI, &ipar_FollowOffset::s_RTTI, &ipar_Forced_MoveSpeed::s_RTTI,
        &ipar_MotionSpeed::s_RTTI, &ipar_CoopMoveAnim::s_RTTI, &ipar_CanAvoidObstacles::s_RTTI,
        &ipar_CanAvoidBigObstacles::s_RTTI, &ipar_CanStopAndWait::s_RTTI, &ipar_DisableTeleport::s_RTTI,
        &ipar_BehaviorPreset::s_RTTI, &ipar_CanEngageFight::s_RTTI, &ipar_MaxDistToEnemyToAttack::s_RTTI,
        &ipar_ShotDeviation::s_RTTI, &ipar_HitReaction::s_RTTI, &ipar_ExtinguishFire::s_RTTI,
        &ipar_SightRange::s_RTTI, &ipar_HearingRange::s_RTTI, &ipar_CanThrowLamp::s_RTTI,
        &ipar_ForcedStationaryCannonTarget::s_RTTI, &ipar_VisibilityFactor::s_RTTI, &ipar_FallDamage::s_RTTI,
        &ipar_MovieVehicle::s_RTTI, &ipar_Camouflage::s_RTTI, &ipar_Gravity::s_RTTI, &IHorse::s_RTTI}) {
    SCOPED_TRACE(face->GetClassNameA());
    EXPECT_TRUE(face->IsInterface());
    // All these interfaces carry the same id, unlike the classes of the first test, where the id
    // leads back to one record. An interface must therefore be told apart by its record or its
    // name, not by its id.
    EXPECT_EQ(face->GetClassId(), 0x10019);
  }
  for (CRTTIInterface* face : {&ipar_Health::s_RTTI, &ipar_DamageThreshold::s_RTTI, &ipar_Flammability::s_RTTI,
                               &ipar_CanBurnOut::s_RTTI, &ipar_StepsNoise::s_RTTI, &ipar_CanBleed::s_RTTI,
                               &ipar_DamageMultipliers::s_RTTI, &ipar_ConflictSide::s_RTTI,
                               &ipar_TargetImportance::s_RTTI}) {
    // Asks the record and not the C++ type. An actor class that derives from an interface but does
    // not register it would fail here, and the printed name shows which interface is absent.
    EXPECT_TRUE(Pawn::s_RTTI.IsImplementingInterface(face)) << face->GetClassNameA();
  }
  // The weapon parameters belong to Weapon and not to Pawn, which is why this interface is not in
  // the loop above.
  EXPECT_TRUE(Weapon::s_RTTI.IsImplementingInterface(&ipar_WeaponParams::s_RTTI));
}

}  // namespace
}  // namespace level_script_test
