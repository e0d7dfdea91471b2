/*
 * Registers an armed AI pawn with the RTTI system and implements the part of its body that handles
 * weapons, alarm level, pausing, platform riding, editor checks and a text dump of its state.
 * RegisterFields ties members to editor fields, while the global method objects tie script names
 * to member functions. Much of the rest sits between the body and its controller, which may be
 * absent: the code casts the controller to the interface it needs and falls back to the body's own
 * copy, or does nothing, when the cast gives null. Alarm level and the right-hand weapon each
 * carry extra state (a pending level, an "unset" flag) that must change together with the main
 * value. DescribeState gathers the dump by calling the Describe methods in a fixed order, each of
 * them appending to one string.
 */
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Characters/NewAISpawnData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/validator.h"
#include "scripting/LevelScript/Vehicles/VehicleFaces.h"

// This object is constructed before the enum tables below, because globals in one translation unit
// are initialised in the order they are defined. RegisterFields reads those tables, so it has to
// run later than this constructor; run from inside it, it would see vectors that have not been
// built.
CRTTIGameScript<NewAI> NewAI::s_RTTI("NewAI", NewAI::kClassId, &NewAI::RegisterFields, &PawnArmed::s_RTTI);

namespace {

// The numbers are the levels used throughout the body: SetPendingAlarmLevel accepts just 0 to 2,
// SetCanEngageFight treats anything above 0 as no longer calm, and DescribeState uses the level as
// an index into its own names. A new level has to be added in those places as well.
const std::vector<RTTIEnumValue> kAlarmLevels = {
    {0, "EAlarmLevels::_CALM", ""}, {1, "EAlarmLevels::_UPSET", ""}, {2, "EAlarmLevels::_ALARMED", ""}};
// Each entry carries its number explicitly, so the position in the list is not the value: the
// fourth entry is 4 and the last is 3. Sorting the list is harmless as long as each number stays
// with its name.
const std::vector<RTTIEnumValue> kBehaviorPresets = {{0, "EBehaviorPresets::_STANDARD", ""},
                                                     {1, "EBehaviorPresets::_RUSHER", ""},
                                                     {2, "EBehaviorPresets::_DEFENDER", ""},
                                                     {4, "EBehaviorPresets::_RETREATER", ""},
                                                     {3, "EBehaviorPresets::_SNIPER", ""}};
// Normal is 0 and Easy is 1, although Easy is listed first. The kSkills array in
// DescribeVoiceAndSkill is indexed by these numbers, so it starts with Normal; renumbering here
// without reordering that array would print the wrong skill.
const std::vector<RTTIEnumValue> kSkillPresets = {
    {1, "ESkillPresets::_EASY", ""}, {0, "ESkillPresets::_NORMAL", ""}, {2, "ESkillPresets::_HARD", ""}};
const std::vector<RTTIEnumValue> kGetInTypes = {{0, "EGetInType::_DRIVER", ""}, {1, "EGetInType::_PASSENGER", ""}};
const std::vector<RTTIEnumValue> kHorseChaseTypes = {{0, "EAiHorseChaseType::AGGRESSIVE", ""},
                                                     {1, "EAiHorseChaseType::SMOOTH", ""},
                                                     {2, "EAiHorseChaseType::CLOSE_COMBAT", ""},
                                                     {3, "EAiHorseChaseType::GROUP_SPAWN", ""}};

// The interfaces the class declares to the editor, in its order. Faces of
// subsystems that have not come yet are skipped until they register.
constexpr const char* kDeclaredInterfaces[] = {"IFreezable",
                                               "IObjCount",
                                               "iact_Freeze",
                                               "iact_ChangeWaypoint",
                                               "ipar_WeaponParams",
                                               "ipar_MotionSpeed",
                                               "ipar_HitReaction",
                                               "iact_PlatformMountedObject",
                                               "IVehiclePassenger",
                                               "ipar_Forced_MoveSpeed",
                                               "ipar_FollowPlayer",
                                               "ipar_FollowOffset",
                                               "ipar_CoopMoveAnim",
                                               "ipar_CanEngageFight",
                                               "ipar_DisableTeleport",
                                               "ipar_CanAvoidObstacles",
                                               "ipar_CanAvoidBigObstacles",
                                               "ipar_CanStopAndWait",
                                               "ipar_MaxDistToEnemyToAttack",
                                               "ipar_ShotDeviation",
                                               "ipar_ExtinguishFire",
                                               "IAISpawnTemplate"};
// What level scripts hold AI by: actions and conditions name their targets
// through these faces.
constexpr const char* kScriptFaces[] = {"INewAI"};

// The first-hand weapon: a level or the editor that stores the field, even
// as none, replaces the "not chosen yet" marker.
class PrimaryWeaponField final : public CRTTIFieldPtr {
 public:
  // Gives the base field the Weapon type, while reading and writing are overridden below, because
  // a store has to change two members of the owner instead of one pointer.
  PrimaryWeaponField() : CRTTIFieldPtr(&Weapon::s_RTTI) {}
  // An owner that is not a NewAI yields null. The member is a Weapon pointer, so it is cast to the
  // generic RTTI base before it is returned.
  CRTTIObject* GetObject(const CRTTIObject* owner) const override {
    const auto* ai = dynamic_cast<const NewAI*>(owner);
    return ai ? dynamic_cast<CRTTIObject*>(ai->m_PrimaryRightWeapon) : nullptr;
  }

 protected:
  // The flag drops on any store that reaches a NewAI, including one of null. Storing null
  // therefore means "chosen: no weapon", which differs from never having stored anything. A value
  // that is not a Weapon also ends as null through the cast.
  void Store(CRTTIObject* owner, CRTTIObject* value) const override {
    auto* ai = dynamic_cast<NewAI*>(owner);
    if (!ai) return;
    ai->m_PrimaryRightWeapon = dynamic_cast<Weapon*>(value);
    ai->m_PrimaryRightWeaponUnset = false;
  }
};

}  // namespace

// Describes the class to the RTTI system: first the interfaces, then the fields. Enum fields go
// together with the tables at the top, and the right-hand weapon has its own field class; the
// others bind directly to a member.
void NewAI::RegisterFields() {
  using A = NewAI;
  RTTIFields<A> f(s_RTTI);
  // Lookup is by text, so a misspelled name is skipped just as quietly as a face that is not
  // registered yet. When a face seems to be missing from the class, check both the spelling and
  // whether it registers before this function runs.
  for (const char* name : kDeclaredInterfaces) {
    if (CRTTI* face = engine::rtti::FindClassByName(name)) f.Interface(*face);
  }
  // Same lookup and same silent skip as above. The list is separate because these faces serve
  // level scripts and not the editor.
  for (const char* name : kScriptFaces) {
    if (CRTTI* face = engine::rtti::FindClassByName(name)) f.Interface(*face);
  }
  f.String<qrv::string, &A::m_sPhysicsScript>("m_sPhysicsScript",
                                              "f:EDIT;e:EDIT|BROWSE_FILE;p:all;c:AI;d:Physics script of living AI;");
  f.Pointer<IHorse>(&A::cHorse, IHorse::s_RTTI, "cHorse", "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:AI;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&A::bCanMelee, "bCanMelee", "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHT;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bUseMoodMimic, "bUseMoodMimic", "f:EDIT;e:CHECKBOX|ADVANCED;c:MESH;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fDefaultAIHealth, "fDefaultAIHealth", "f:EDIT;e:EDIT;c:AI;");
  f.Value<CRTTIFieldFloat>(&A::fTimeBTWDynamiteThrows, "fTimeBTWDynamiteThrows",
                           "f:EDIT;e:EDIT;c:FIGHT;d:Time btw throws of dynamite sticks, if -1 AI don't throw at all;");
  f.Value<CRTTIFieldFloat>(&A::fDynamiteLifeTime, "fDynamiteLifeTime",
                           "f:EDIT;e:EDIT;c:FIGHT;d:Time to explode a dynamite, -1 means default;");
  f.Value<CRTTIFieldBool>(&A::bHitReactionAllowed, "bHitReactionAllowed", "f:EDIT;e:CHECKBOX;c:FIGHT;")
      .Compress<bool>(4, false, true, 2);
  f.Pointers<ActionList, Action>(
      &A::aOnEnemyDetected, Action::s_RTTI, "aOnEnemyDetected",
      "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when AI detects enemy (got hit or saw enemy or hear friend dying);");
  f.Value<CRTTIFieldFloat>(&A::fDetectionDelay, "fDetectionDelay",
                           "f:EDIT;e:EDIT;c:SENSES;d:Delay from enemy detection to call aOnEnemyDetected actions;");
  // This is the starting level, not the current one. ApplyDefaultAlarmLevel copies it into
  // m_AlarmLevel and on to the controller; GetAlarmLevel never reads this member.
  f.EnumValue(&A::cDefaultAlarmLevel, "cDefaultAlarmLevel",
              "f:EDIT;e:COMBO;c:SENSES;d:AI will appear in this alarm level;", kAlarmLevels);
  f.Value<CRTTIFieldBool>(
       &A::bSetPlayerAsActiveEnemyWhenAlarmed, "bSetPlayerAsActiveEnemyWhenAlarmed",
       "f:EDIT;e:CHECKBOX;c:SENSES;d:Should player be set as active enemy when AI enters high alarm level;")
      .Compress<bool>(4, false, true, 2);
  // Besides being an editor setting, this is read in two places here: Validate reports it when
  // combined with a default of upset, and SetCanEngageFight uses it to decide whether a calm body
  // gets a return waypoint.
  f.Value<CRTTIFieldBool>(&A::bBlockAlarmLevelChange, "bBlockAlarmLevelChange",
                          "f:EDIT;e:CHECKBOX;c:SENSES;d:true if AI can't change it's default Alarm Level;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(
       &A::bBlockAlarmLevelChangeAfterBodySpotted, "bBlockAlarmLevelChangeAfterBodySpotted",
       "f:EDIT;e:CHECKBOX;c:SENSES;d:true if AI can't change it's default Alarm Level when spots dead friend;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bMissionEndOnAlarmed, "bMissionEndOnAlarmed",
                          "f:EDIT;e:CHECKBOX;c:SENSES;d:true if AI can't change it's default Alarm Level;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bMaxAlarmLevelOnShot, "bMaxAlarmLevelOnShot",
                          "f:EDIT;e:CHECKBOX;c:SENSES;d:if alarm level is set to maximum when shot is heard;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bStopFiringWhenEnemyNotVisibleShort, "bStopFiringWhenEnemyNotVisibleShort",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHT;d:if true, AI stops firing in fightpoint when enemy is "
                          "not visible for a while;")
      .Compress<bool>(4, false, true, 2);
  // SetBehaviorPreset writes this same member and also has the preset object load its settings for
  // the body, so at run time a change of preset should go through that method and not through a
  // bare assignment.
  f.EnumValue(&A::cBehaviorPresetType, "cBehaviorPresetType", "f:EDIT;e:COMBO;c:FIGHT;d:AI behavior preset_type;",
              kBehaviorPresets);
  f.EnumValue(&A::cSkillPresetType, "cSkillPresetType", "f:EDIT;e:COMBO;c:FIGHT;d:AI skill preset_type;",
              kSkillPresets);
  f.Value<CRTTIFieldBool>(&A::bCanRunAwayFromDangerousObjects, "bCanRunAwayFromDangerousObjects",
                          "f:EDIT;e:CHECKBOX;c:FIGHT;d:Should AI attempt to run away from dangerous objects;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(
       &A::bCanSeekEnemy, "bCanSeekEnemy",
       "f:EDIT;e:CHECKBOX;c:FIGHT;d:Should AI attempt to seek enemy when not visible for a period of time;")
      .Compress<bool>(4, false, true, 2);
  // At run time this changes through SetCanEngageFight, which compares the old value with the new
  // one to notice the moment fighting becomes allowed. Writing the member directly beforehand
  // would hide that change, and no return waypoint would be created.
  f.Value<CRTTIFieldBool>(&A::bCanEngageFight, "bCanEngageFight",
                          "f:EDIT;e:CHECKBOX;c:FIGHT;d:Can AI automatically start fight when enemy spotted;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanStopAndWait, "bCanStopAndWait",
                          "f:EDIT;e:CHECKBOX;c:FIGHT;d:Can AI perform StopAndWait scenario;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanCough, "bCanCough", "f:EDIT;e:CHECKBOX;c:FIGHT;").Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanFlank, "bCanFlank", "f:EDIT;e:CHECKBOX;c:FIGHT;d:Can AI flank enemy;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanLean, "bCanLean", "f:EDIT;e:CHECKBOX;c:FIGHT;d:Can AI lean out of cover;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanShootDownExplosives, "bCanShootDownExplosives",
                          "f:EDIT;e:CHECKBOX;c:FIGHT;d:Can AI shoot down explosives;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanThrowBackExplosives, "bCanThrowBackExplosives",
                          "f:EDIT;e:CHECKBOX;c:FIGHT;d:Can AI throw back explosives;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanAvoidObstacles, "bCanAvoidObstacles", "f:EDIT;e:CHECKBOX;c:FIGHT;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanAvoidBigObstacles, "bCanAvoidBigObstacles", "f:EDIT;e:CHECKBOX;c:FIGHT;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fDistanceToKeepFromInitialFN, "fDistanceToKeepFromInitialFN",
                           "f:EDIT;e:EDIT;c:FIGHT;d:Distance from initial fight node in which fight nodes;");
  f.Value<CRTTIFieldFloat>(&A::m_MaxDistFromEnemyToAttack, "m_MaxDistFromEnemyToAttack", "f:EDIT;e:EDIT;c:FIGHT;");
  f.Pointers<ActionList, Action>(&A::aOnDamageFromFriend, Action::s_RTTI, "aOnDamageFromFriend",
                                 "f:EDIT;e:EXPANDABLE;c:ACTOR;d:Actions run when AI got hit from friend;");
  f.Pointers<ActionList, Action>(&A::aOnDamageFromEnemy, Action::s_RTTI, "aOnDamageFromEnemy",
                                 "f:EDIT;e:EXPANDABLE;c:ACTOR;d:Actions run when AI got hit from enemy;");
  f.Pointers<ActionList, Action>(&A::aOnDamageFromPlayer, Action::s_RTTI, "aOnDamageFromPlayer",
                                 "f:EDIT;e:EXPANDABLE;c:ACTOR;d:Actions run when AI got hit from player;");
  f.Pointers<ActionList, Action>(&A::aOnAlarmLevel_High, Action::s_RTTI, "aOnAlarmLevel_High",
                                 "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when Alarm Level reached ALARMED state;");
  f.Pointers<ActionList, Action>(&A::aOnAlarmLevel_Medium, Action::s_RTTI, "aOnAlarmLevel_Medium",
                                 "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when Alarm Level reached UPSET state;");
  f.Pointers<ActionList, Action>(&A::aOnAlarmLevel_Low, Action::s_RTTI, "aOnAlarmLevel_Low",
                                 "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when Alarm Level reached CALM state;");
  f.Pointers<ActionList, Action>(&A::aOnAlarmLevel_Increased, Action::s_RTTI, "aOnAlarmLevel_Increased",
                                 "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when Alarm Level increased;");
  f.Pointers<ActionList, Action>(&A::aOnAlarmLevel_Decreased, Action::s_RTTI, "aOnAlarmLevel_Decreased",
                                 "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when Alarm Level decreased;");
  f.Pointers<ActionList, Action>(&A::aOnHeardNoise, Action::s_RTTI, "aOnHeardNoise",
                                 "f:EDIT;e:EXPANDABLE;c:SENSES;d:Actions run when AI heard noise;");
  f.String<qrv::string, &A::sDefaultSoundsPaths>("sDefaultSoundsPaths",
                                                 "f:EDIT;e:EDIT|ADVANCED;c:AI;d:List (semicolon separated) of default "
                                                 "AI sounds directories (sSoundsPath has higher priority);");
  f.Value<CRTTIFieldFloat>(&A::fMinTimeBtwIdleSpeech, "fMinTimeBtwIdleSpeech",
                           "f:EDIT;e:EDIT|ADVANCED;c:AI;d:Min time btw idle speech;");
  f.Value<CRTTIFieldFloat>(&A::fRandomAddTimeBtwIdleSpeech, "fRandomAddTimeBtwIdleSpeech",
                           "f:EDIT;e:EDIT|ADVANCED;c:AI;d:Random additional time btw idle speech;");
  f.Value<CRTTIFieldBool>(&A::bCollidableAI, "bCollidableAI",
                          "f:EDIT;e:CHECKBOX;c:AI;d:If can collide with other living AI;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCollideWithODEObjects, "bCollideWithODEObjects",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:If can collide with physical objects;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(
       &A::bCanSeeThroughLeaves, "bCanSeeThroughLeaves",
       "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:If can see through objects with SRF_FLAG_LEAVES (i.e. bushes);")
      .Compress<bool>(4, false, true, 2);
  // The member is an interface pointer, so code that needs the waypoint's name has to cast it to
  // IGSObject first, as DescribeState does. Null means there is no waypoint.
  f.Pointer<IWaypoint>(&A::cWaypoint, IWaypoint::s_RTTI, "cWaypoint",
                       "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:AI;d:Reference to current AI Waypoint;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&A::bDisappearOnStart, "bDisappearOnStart", "f:EDIT;e:CHECKBOX;c:AI;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bAppearInDuck, "bAppearInDuck", "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&A::fAutoDisappearDist, "fAutoDisappearDist",
                           "f:EDIT;e:EDIT|ADVANCED;c:AI;d:After the distance to player AI will be disappeared;");
  f.Value<CRTTIFieldFloat>(&A::m_TwistBodyLODDist, "m_TwistBodyLODDist",
                           "f:EDIT;e:EDIT|ADVANCED;c:AI;d:After the distance to player AI twist will be turned off;");
  f.Value<CRTTIFieldBool>(&A::bCastShadows, "bCastShadows", "f:EDIT;e:CHECKBOX|ADVANCED;c:MESH;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bDetectEnemyOnNoise, "bDetectEnemyOnNoise",
                          "f:EDIT;e:CHECKBOX;c:SENSES;d:Detect enemy on weapon fire or explosion;")
      .Compress<bool>(4, false, true, 2);
  f.EnumValue(&A::cGetInAs, "cGetInAs", "f:EDIT;e:COMBO;c:AI;", kGetInTypes);
  f.String<qrv::string, &A::sDefaultItems>("sDefaultItems", "f:EDIT;e:EDIT|ADVANCED;c:AI;");
  f.Value<CRTTIFieldInt>(&A::nDefaultItemProbability, "nDefaultItemProbability", "f:EDIT;e:EDIT|ADVANCED;c:AI;");
  f.Value<CRTTIFieldBool>(&A::m_CanRandomizeWeaponClass, "m_CanRandomizeWeaponClass",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;")
      .Compress<bool>(4, false, true, 2);
  // The ordinary pointer field would write the pointer and leave m_PrimaryRightWeaponUnset raised,
  // after which ClearWeaponMarker would wipe the stored weapon. The custom field lowers the flag
  // together with the write.
  f.Custom(new PrimaryWeaponField(), "m_PrimaryRightWeapon", "f:EDIT;c:AI;N:cAIWeapon;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // The left-hand and secondary slots have no "unset" flag, so null simply means empty and a plain
  // pointer field is enough.
  f.Pointer<Weapon>(&A::m_PrimaryLeftWeapon, Weapon::s_RTTI, "m_PrimaryLeftWeapon", "f:EDIT;c:AI;N:cAISecondWeapon;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Pointer<Weapon>(&A::m_SecondaryRightWeapon, Weapon::s_RTTI, "m_SecondaryRightWeapon", "f:EDIT;c:AI;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldFloat>(&A::fAIWeaponLODCoef, "fAIWeaponLODCoef", "f:EDIT;e:EDIT|ADVANCED;c:AI;");
  // These are raw pointers. When an object leaves the inventory, OnInvObjectRemoved takes its
  // entry out, so the list does not go on naming something the body no longer has.
  f.Pointers<qrv::vector<InvObject*>, InvObject>(&A::aItems, InvObject::s_RTTI, "aItems",
                                                 "f:EDIT;e:EXPANDABLE|ADVANCED;c:AI;");
  f.Value<CRTTIFieldBool>(&A::bCanDropAmmo, "bCanDropAmmo",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:Can AI drop ammo when dying;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanDropWeapon, "bCanDropWeapon",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:Can AI drop weapon when dying;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldInt>(&A::nGrenades, "nGrenades", "f:EDIT;e:EDIT;c:AI;");
  f.Value<CRTTIFieldFloat>(&A::fShotDeviation, "fShotDeviation",
                           "f:EDIT;e:EDIT;c:FIGHT;d:AI shot deviation - greater than 1 will decrease weapon's "
                           "accuracy, while between [0..1] will increase accuracy;");
  f.Value<CRTTIFieldBool>(&A::bPlayReloadAnim, "bPlayReloadAnim",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHT;d:Will this AI play animation during reload;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bCanForgetAboutEnemy, "bCanForgetAboutEnemy", "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHT;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(
      &A::fMinOptimalDistToEnemy, "fMinOptimalDistToEnemy",
      "f:EDIT;e:EDIT|ADVANCED;c:FIGHT;d:Min range to enemy that AI tries to hold when has no weapon[cm];");
  f.Value<CRTTIFieldFloat>(
      &A::fMaxOptimalDistToEnemy, "fMaxOptimalDistToEnemy",
      "f:EDIT;e:EDIT|ADVANCED;c:FIGHT;d:Max range to enemy that AI tries to hold when has no weapon[cm];");
  f.Value<CRTTIFieldBool>(&A::bScreamEnabled, "bScreamEnabled", "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bScreamEnabledWhenNeutral, "bScreamEnabledWhenNeutral",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:Can AI scream when it is neutral;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bEnableCriticalHit, "bEnableCriticalHit", "f:EDIT;e:CHECKBOX;c:FIGHT;")
      .Compress<bool>(4, false, true, 2);
  // May be null. Validate tests the pointer before looking at the skins, and new code that reads
  // it needs the same test.
  f.Pointer<NewAISpawnData>(&A::m_NewAISpawnData, NewAISpawnData::s_RTTI, "m_NewAISpawnData", "f:EDIT;c:SPAWNING;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&A::bIsInjuried, "bIsInjuried",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:If AI is injuried, it plays limping forward anims;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bReusable, "bReusable",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:If you intend to appear-disappear-appear this ai, keep it "
                          "true, (otherwise set it false as its shrinks saves);")
      .Compress<bool>(4, false, true, 2);
  f.EnumValue(&A::m_HorseChaseType, "m_HorseChaseType", "f:EDIT;e:COMBO|ADVANCED;c:AI;", kHorseChaseTypes);
  f.Value<CRTTIFieldBool>(&A::bUseStairs, "bUseStairs", "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;")
      .Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldBool>(&A::bEnableExtinguishFire, "bEnableExtinguishFire",
                          "f:EDIT;e:CHECKBOX|ADVANCED;c:AI;d:Should AI always extinguish fire on its way;")
      .Compress<bool>(4, false, true, 2);
}

// Other files of the body schedule these; declared here so each has one definition.
extern const CRTTIVoidMethod g_NewAIAnimationFinishedMethod;
// A const object at namespace scope has internal linkage in C++ unless an extern declaration comes
// first. These lines give the definitions below external linkage; without them a reference from
// another translation unit would fail to link.
extern const CRTTIVoidMethod g_NewAIAppearWithGroupSettingsMethod;
extern const CRTTIVoidMethod g_NewAICallDecreaseShakingBushMethod;
extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;
extern const CRTTIVoidMethod g_NewAICheckStandingInFireAndSmokeMethod;
extern const CRTTIVoidMethod g_NewAIDestinationPosReachedMethod;
extern const CRTTIVoidMethod g_NewAIFinishTurnTaskMethod;
extern const CRTTIVoidMethod g_NewAIHorseRearEndMethod;
extern const CRTTIVoidMethod g_NewAIInterpolatePositionDoneMethod;
extern const CRTTIVoidMethod g_NewAIPostDisappearMethod;
extern const CRTTIVoidMethod g_NewAIStopTrackingObjectMethod;
extern const CRTTIVoidMethod g_NewAITurnDoneMethod;
extern const CRTTIVoidMethod g_NewAIUpdateAllTrackingsMethod;
extern const CRTTIVoidMethod g_NewAIUpdateExtinguisherMethod;
// Script methods, in the class's order.
const CRTTIVoidMethod g_NewAIUnfreezeMethod(&NewAI::s_RTTI, "Unfreeze", &ScriptMethod<NewAI, &NewAI::UnfreezeMethod>);
// Repeats a declaration from the block above. Repeating an extern is legal and changes nothing,
// but one of them has to stay ahead of the definition.
extern const CRTTIVoidMethod g_NewAIUpdateAllTrackingsMethod;  // used by other files
const CRTTIVoidMethod g_NewAIUpdateAllTrackingsMethod(&NewAI::s_RTTI, "UpdateAllTrackings",
                                                      &ScriptMethod<NewAI, &NewAI::UpdateAllTrackings>);
// No extern declaration precedes this one, so the object is local to this translation unit. To
// schedule or cancel it by its global from elsewhere, first declare it extern as is done for its
// neighbours.
const CRTTIVoidMethod g_NewAIHeadTrackPlayerStartMethod(&NewAI::s_RTTI, "HeadTrackPlayerStart",
                                                        &ScriptMethod<NewAI, &NewAI::HeadTrackPlayerStart>);
const CRTTIVoidMethod g_NewAIHeadTrackPlayerStopMethod(&NewAI::s_RTTI, "HeadTrackPlayerStop",
                                                       &ScriptMethod<NewAI, &NewAI::HeadTrackPlayerStop>);
const CRTTIVoidMethod g_NewAIStopFaceMimicMethod(&NewAI::s_RTTI, "StopFaceMimic",
                                                 &ScriptMethod<NewAI, &NewAI::StopFaceMimic>);
extern const CRTTIVoidMethod g_NewAIPostDisappearMethod;  // used by other files
// The script name and the C++ name differ here: "PostDisappear" runs PostDisappearReleasing. The
// text is what scripts see, so the member function can be renamed freely while the string has to
// stay.
const CRTTIVoidMethod g_NewAIPostDisappearMethod(&NewAI::s_RTTI, "PostDisappear",
                                                 &ScriptMethod<NewAI, &NewAI::PostDisappearReleasing>);
extern const CRTTIVoidMethod g_NewAIAppearWithGroupSettingsMethod;  // used by other files
const CRTTIVoidMethod g_NewAIAppearWithGroupSettingsMethod(&NewAI::s_RTTI, "AppearWithGroupSettings",
                                                           &ScriptMethod<NewAI, &NewAI::AppearWithGroupSettings>);
const CRTTIVoidMethod g_NewAIStartDeadlyDistanceChaseMethod(&NewAI::s_RTTI, "StartDeadlyDistanceChase",
                                                            &ScriptMethod<NewAI, &NewAI::StartDeadlyDistanceChase>);
extern const CRTTIVoidMethod g_NewAICallUpdateMotionMethod;  // used by other files
// CallUpdateMotion is registered under two script names, this one and the one defined next. A
// change to the function therefore changes both.
const CRTTIVoidMethod g_NewAICallUpdateMotionMethod(&NewAI::s_RTTI, "CallUpdateMotion",
                                                   &ScriptMethod<NewAI, &NewAI::CallUpdateMotion>);
// The mounted kinds re-seat the rider too; the bare body copies the motion.
const CRTTIVoidMethod g_NewAIForceUpdateMotionMethod(&NewAI::s_RTTI, "ForceUpdateMotionAndPositioningOnHorse",
                                                     &ScriptMethod<NewAI, &NewAI::CallUpdateMotion>);
// Another pair of different names: scripts use "GoToFinished", while the function that runs is
// GoToFinishedMethod.
const CRTTIVoidMethod g_NewAIGoToFinishedMethod(&NewAI::s_RTTI, "GoToFinished",
                                                &ScriptMethod<NewAI, &NewAI::GoToFinishedMethod>);
// Scheduled from the walk and the turning files: external, whatever the batch.
extern const CRTTIVoidMethod g_NewAIDestinationPosReachedMethod;
const CRTTIVoidMethod g_NewAIDestinationPosReachedMethod(&NewAI::s_RTTI, "DestinationPosReached",
                                                         &ScriptMethod<NewAI, &NewAI::DestinationPosReached>);
extern const CRTTIVoidMethod g_NewAITurnDoneMethod;  // used by other files
const CRTTIVoidMethod g_NewAITurnDoneMethod(&NewAI::s_RTTI, "TurnDone", &ScriptMethod<NewAI, &NewAI::TurnDone>);
extern const CRTTIVoidMethod g_NewAIFinishTurnTaskMethod;  // used by other files
const CRTTIVoidMethod g_NewAIFinishTurnTaskMethod(&NewAI::s_RTTI, "FinishTurnTask",
                                                  &ScriptMethod<NewAI, &NewAI::FinishTurnTask>);
extern const CRTTIVoidMethod g_NewAIAnimationFinishedMethod;  // used by other files
const CRTTIVoidMethod g_NewAIAnimationFinishedMethod(&NewAI::s_RTTI, "AnimationFinished",
                                                     &ScriptMethod<NewAI, &NewAI::AnimationFinished>);
extern const CRTTIVoidMethod g_NewAIStopTrackingObjectMethod;  // used by other files
const CRTTIVoidMethod g_NewAIStopTrackingObjectMethod(&NewAI::s_RTTI, "StopTrackingObject",
                                                      &ScriptMethod<NewAI, &NewAI::StopTrackingObject>);
extern const CRTTIVoidMethod g_NewAIHorseRearEndMethod;  // used by other files
const CRTTIVoidMethod g_NewAIHorseRearEndMethod(&NewAI::s_RTTI, "HorseRearEnd",
                                                &ScriptMethod<NewAI, &NewAI::HorseRearEnd>);
extern const CRTTIVoidMethod g_NewAIInterpolatePositionDoneMethod;  // used by other files
const CRTTIVoidMethod g_NewAIInterpolatePositionDoneMethod(&NewAI::s_RTTI, "InterpolatePositionDone",
                                                           &ScriptMethod<NewAI, &NewAI::InterpolatePositionDone>);
const CRTTIVoidMethod g_NewAIStopDeadlyDistanceChaseMethod(&NewAI::s_RTTI, "StopDeadlyDistanceChase",
                                                           &ScriptMethod<NewAI, &NewAI::StopDeadlyDistanceChase>);

extern const CRTTIVoidMethod g_NewAICheckStandingInFireAndSmokeMethod;  // used by other files
const CRTTIVoidMethod g_NewAICheckStandingInFireAndSmokeMethod(
    &NewAI::s_RTTI, "CheckStandingInFireAndSmoke", &ScriptMethod<NewAI, &NewAI::CheckStandingInFireAndSmoke>);
extern const CRTTIVoidMethod g_NewAIUpdateExtinguisherMethod;  // used by other files
const CRTTIVoidMethod g_NewAIUpdateExtinguisherMethod(&NewAI::s_RTTI, "UpdateExtinguisher",
                                                      &ScriptMethod<NewAI, &NewAI::UpdateExtinguisher>);
extern const CRTTIVoidMethod g_NewAICallDecreaseShakingBushMethod;  // used by other files
const CRTTIVoidMethod g_NewAICallDecreaseShakingBushMethod(&NewAI::s_RTTI, "CallDecreaseShakingBush",
                                                           &ScriptMethod<NewAI, &NewAI::CallDecreaseShakingBush>);
const CRTTIVoidMethod g_NewAIThrowAwayActiveWeaponsMethod(&NewAI::s_RTTI, "ThrowAwayActiveWeapons",
                                                          &ScriptMethod<NewAI, &NewAI::ThrowAwayActiveWeapons>);
const CRTTIVoidMethod g_NewAIJumpOverEndMethod(&NewAI::s_RTTI, "JumpOverEnd",
                                               &ScriptMethod<NewAI, &NewAI::JumpOverEnd>);
// Cancelled from the other files of the body by name of the global.
extern const CRTTIVoidMethod g_NewAIDisjoinLegMethod;
// Its extern line stands directly above instead of in the common block, and it does the same job:
// removing it would make this global local and break the code that cancels it by name.
const CRTTIVoidMethod g_NewAIDisjoinLegMethod(&NewAI::s_RTTI, "DisjoinLeg", &ScriptMethod<NewAI, &NewAI::DisjoinLeg>);

// ---- weapons, skin, alarm ----

Weapon* NewAI::GetWeapon(WeaponSlot slot) const {
  // A slot value outside the three cases gives null, the same answer as an empty slot, so the
  // caller cannot tell the two apart.
  switch (slot) {
    case kPrimaryRight: return m_PrimaryRightWeapon;
    case kPrimaryLeft: return m_PrimaryLeftWeapon;
    case kSecondaryRight: return m_SecondaryRightWeapon;
    default: return nullptr;
  }
}

// The only slot with a side effect is the right hand, which also lowers the "unset" flag. Passing
// null for it records a deliberate empty hand that ClearWeaponMarker will keep. An unknown slot is
// ignored.
void NewAI::SetWeapon(WeaponSlot slot, Weapon* weapon) {
  switch (slot) {
    case kPrimaryRight:
      m_PrimaryRightWeapon = weapon;
      m_PrimaryRightWeaponUnset = false;
      break;
    case kPrimaryLeft: m_PrimaryLeftWeapon = weapon; break;
    case kSecondaryRight: m_SecondaryRightWeapon = weapon; break;
    default: break;
  }
}

// Turns "not chosen yet" into "no weapon". If a weapon, or an explicit none, was stored earlier,
// the flag is already down and the pointer stays as it was. A second call changes nothing.
void NewAI::ClearWeaponMarker() {
  if (m_PrimaryRightWeaponUnset) m_PrimaryRightWeapon = nullptr;
  m_PrimaryRightWeaponUnset = false;
}

void NewAI::SetPlacedSkin(const char* skin) {
  // Null becomes an empty name, so the string is never built from a null pointer. The stored copy,
  // and not the argument, is what goes on to SetSkinName.
  m_SkinName = skin ? skin : "";
  SetSkinName(m_SkinName.c_str());
}

// Drops the body's references to an object that is leaving the inventory, then passes the object
// to the base class, whose result is returned. By the time the base runs, no slot here points at
// the object.
IGSObject* NewAI::OnInvObjectRemoved(IGSObject* object) {
  // The loop goes through the addresses of the members so that it can null them in place. It does
  // not stop at the first match, because the same weapon could be held in more than one slot.
  for (Weapon** held : {&m_PrimaryRightWeapon, &m_PrimaryLeftWeapon, &m_SecondaryRightWeapon}) {
    if (*held && static_cast<IGSObject*>(*held) == object) *held = nullptr;
  }
  for (uint32_t i = 0; i < aItems.size(); ++i) {
    if (aItems[i] && static_cast<IGSObject*>(aItems[i]) == object) {
      // Removing shifts the later entries down, so continuing with the same index would skip one.
      // Leaving the loop avoids that, and it also means just the first matching entry is removed.
      aItems.remove_at(i);
      break;
    }
  }
  return PawnArmed::OnInvObjectRemoved(object);
}

// Null comes back both when there is no controller and when the controller does not implement the
// interface, since dynamic_cast of a null pointer is null. Callers here test the result before
// use.
IAIController* NewAI::GetAIController() const { return dynamic_cast<IAIController*>(m_AIController.Get()); }

void NewAI::OnDeath() {
  // The body's own death handling runs first, so when the brain is told that it is dead the base
  // class has already finished its part.
  PawnArmed::OnDeath();
  if (auto* brain = dynamic_cast<IAITaskBrain*>(m_AIController.Get())) brain->SetDead();
}

int NewAI::GetAlarmLevel() const {
  // A sleeping brain has not taken the level a script gave: the body shows it.
  const auto* brain = dynamic_cast<const IAITaskBrain*>(m_AIController.Get());
  // The body's copy answers in two cases: no task brain, or a body that is not activated and has a
  // level waiting. For example, with a brain at 0, an inactive body and a pending level of 2, the
  // answer is 2; once the body is activated, the brain's own level is returned. A negative pending
  // level means nothing is waiting.
  if (!brain || (!m_Activated && m_PendingAlarmLevel >= 0)) return m_AlarmLevel;
  return brain->GetAlarmLevel();
}

void NewAI::SetPendingAlarmLevel(int level) {
  // Out-of-range levels are dropped without any change. This matters because a negative
  // m_PendingAlarmLevel reads as "nothing pending" in GetAlarmLevel, so it must not be stored as a
  // request.
  if (level < 0 || level > 2) return;
  m_PendingAlarmLevel = level;
  // Asleep or without a brain, the body is where the level lives for now.
  m_AlarmLevel = level;
}

// Writes the default to the body and then hands the same number to the controller, so the two
// agree whichever one GetAlarmLevel reads from. Without an alarm controller just the body's copy
// is set. A pending level is left as it was.
void NewAI::ApplyDefaultAlarmLevel() {
  m_AlarmLevel = static_cast<int>(cDefaultAlarmLevel);
  if (auto* alarm = dynamic_cast<IAIAlarmController*>(m_AIController.Get())) alarm->SetAlarmLevelRaw(m_AlarmLevel);
}

void NewAI::PauseController() {
  // The flag is set even when there is no controller, or one that cannot be frozen, so the body
  // still remembers that it was paused. ResumeController mirrors this.
  m_ControllerPaused = true;
  if (auto* brain = dynamic_cast<iact_Freeze*>(m_AIController.Get())) brain->Freeze();
}

void NewAI::ResumeController() {
  m_ControllerPaused = false;
  if (auto* brain = dynamic_cast<iact_Freeze*>(m_AIController.Get())) brain->Unfreeze();
}

void NewAI::SetBehaviorPreset(int preset) {
  // The number is cast without a range check, so the caller must pass a value from the behaviour
  // table. If no preset object exists yet, only the type is remembered and nothing is loaded.
  cBehaviorPresetType = static_cast<EBehaviorPresets>(preset);
  if (m_BehaviorPreset) m_BehaviorPreset->Load(this, preset);
}

// Changes whether the body may start fights and sets the "engage now" flag in its AI data. It does
// nothing at all unless that data is active, so a call made earlier leaves bCanEngageFight
// unchanged too.
void NewAI::SetCanEngageFight(bool canFight, bool engageNow) {
  if (!m_AIDataActive) return;
  // Let loose on an enemy: the brain will want to come back here afterwards.
  const IAIController* enemyWatch = GetAIController();
  // This must be tested before bCanEngageFight is overwritten, since it looks for the change from
  // false to true. The brain must also have an enemy and be able to leave calm or have left it
  // already: with changes blocked, level 0 creates no waypoint, while level 1 does.
  if (!bCanEngageFight && canFight && enemyWatch && enemyWatch->GetEnemy() &&
      (!bBlockAlarmLevelChange || GetAlarmLevel() > 0))
    CreateReturnWaypoint();
  bCanEngageFight = canFight;
  // "Engage now" lasts only while the brain runs the editor's attack.
  const IAIController* brain = GetAIController();
  const IGSObject* step = brain ? brain->GetCurrentStep() : nullptr;
  // The flag is assigned on each call and not just raised, so calling again with engageNow false
  // clears it. It also ends up false when there is no brain, no current step, or a step whose
  // class does not derive from bhv_EditorAttack.
  m_AIData->AttackFlag = engageNow && step && step->GetRTTI()->FromClass("bhv_EditorAttack");
}

// The phase is the body's own, from its class and name: counting the live
// bodies would shift every townsperson's timers whenever one more is placed
// or one dies, and a save would load them onto other frames.
float NewAI::GetUpdatePhase() const {
  // Maps the seed to a fraction from 0 up to, but not including, 1. A seed of 5000 leaves 904
  // after the modulo, giving 904 / 4096, about 0.22. As 4096 is a power of two, the division is
  // exact in a float, so equal seeds give exactly equal phases.
  return static_cast<float>(GetStableSeed() % 4096u) / 4096.0f;
}

// ---- editor check ----

void NewAI::Validate() {
  // The base checks run first. Each check below reports on its own and does not stop the rest, so
  // one pass over a badly set up body can give several messages.
  PawnArmed::Validate();
  CValidator& validator = engine::GetValidator();
  // Only the middle level is reported. A body that is locked at calm or at alarmed passes this
  // check.
  if (cDefaultAlarmLevel == EAlarmLevels::_UPSET && bBlockAlarmLevelChange)
    validator.Report(1, this, "cDefaultAlarmLevel == EAlarmLevels::_UPSET && bBlockAlarmLevelChange",
                     "AI has medium alarm level and will not change it.");
  Weapon* right = GetWeapon(kPrimaryRight);
  Weapon* left = GetWeapon(kPrimaryLeft);
  // Two weapons are accepted only if both are single-handed; one two-handed weapon in either hand
  // is enough for a report. With one hand empty there is no conflict and the type is not looked
  // at.
  if (right && left && (!right->IsSingleHanded() || !left->IsSingleHanded())) {
    const std::string message =
        std::string("Conflicting weapons: ") + right->GetClassNameA() + " and " + left->GetClassNameA();
    validator.Report(1, this,
                     "m_PrimaryRightWeapon && m_PrimaryLeftWeapon && (!m_PrimaryRightWeapon->IsSingleHanded() || "
                     "!m_PrimaryLeftWeapon->IsSingleHanded())",
                     message.c_str());
  }
  // Reports a spawn skin list that has text but no comma in it. An empty list is not reported, and
  // the null test must come first because the spawn data is optional.
  if (m_NewAISpawnData && !m_NewAISpawnData->m_Skins.empty() && m_NewAISpawnData->m_Skins.find(",") == qrv::npos)
    validator.Report(1, this, "AISpawnData()->m_Skins.find(',') == qrv::string::npos",
                     "Color preset will be randomized for some skin in AISpawnData!");
}

// ---- what the world dump shows ----

void NewAI::DescribeState(std::string& out) {
  static constexpr const char* kLevels[] = {"calm", "upset", "alarmed"};
  // Goes through the getter and not the member, so the dump shows the level the rest of the game
  // sees, including one still waiting for a sleeping brain.
  const int level = GetAlarmLevel();
  const char* controller = m_AIController.Get() ? m_AIController.Get()->GetClassNameA() : "none";
  const auto* waypoint = dynamic_cast<const IGSObject*>(cWaypoint);
  const char* waypointName = waypoint && *waypoint->GetName() ? waypoint->GetName() : "none";
  char text[256];
  // snprintf cuts the text at the buffer size, so very long controller or waypoint names shorten
  // the line instead of overrunning it. A level outside 0 to 2 prints "?" and does not index the
  // name table.
  std::snprintf(text, sizeof text, "%s health=%.1f%s%s%s controller %s waypoint %s",
                level >= 0 && level <= 2 ? kLevels[level] : "?", static_cast<double>(fHealth), IsDead() ? " dead" : "",
                IsRenderingEnabled() ? "" : " hidden", m_Frozen ? " frozen" : "", controller, waypointName);
  out += text;
  DescribeVoiceAndSkill(out);
  DescribeMotion(out);
  if (const IGSObject* platform = GetPlatformObject()) {
    out += " platform=";
    out += *platform->GetName() ? platform->GetName() : "?";
  }
  DescribeBody(out);
  DescribeFastIK(out);
  DescribeInventory(out);
  DescribeFollow(out);
  DescribeActivity(out);
  // Task details appear only for a controller that has the task brain interface. For any other
  // controller, or none, this part is left out.
  if (const auto* brain = dynamic_cast<const IAITaskBrain*>(m_AIController.Get())) brain->DescribeTasks(out);
  DescribeDebug(out);
}

// The activity its brain runs (waiting for its condition, or started), what
// a move forced on its walk, and the motion state it asks for.
void NewAI::DescribeActivity(std::string& out) const {
  // Casts to the concrete controller class and not to an interface, so a controller of another
  // kind shows as "activity none".
  const auto* brain = dynamic_cast<const AIController*>(m_AIController.Get());
  const GameObject* activity = brain ? brain->GetCurrActivity() : nullptr;
  out += " activity ";
  out += activity ? activity->GetRTTI()->GetClassNameA() : "none";
  // The brain needs no test of its own here: an activity can only be non-null if it came from a
  // brain that was found above.
  if (activity) out += brain->IsActivityStarted() ? " started" : " waiting";
  if (m_ForcedMoveAnim != 0) out += " forced-move=" + std::to_string(m_ForcedMoveAnim);
  if (!m_CanPlayStopAnim) out += " no-stop-anim";
  std::string state = m_RequestedMotion.GetDebugText();
  // The debug text may span several lines. Turning each line break into a semicolon keeps the
  // motion state inside its braces on a single line of the dump.
  for (char& c : state)
    if (c == '\n') c = ';';
  out += " motion-state {" + state + "}";
}

// Reads through the stored platform pointer; null means the body is not riding anything. The mount
// record holds an interface, so the game object has to be asked for separately.
IGSObject* NewAI::GetPlatformObject() const {
  return m_PlatformMount.platform ? m_PlatformMount.platform->GetPlatformObject() : nullptr;
}

void NewAI::MountOnPlatform(iact_Platform* platform, const char* element, bool updateFromPlatform,
                            bool setPositionAndDirection) {
  // A platform deleted before its rider is not told the rider leaves.
  if (m_PlatformMount.platform && !engine::ObjectManager().FindObjectByID(m_PlatformObjectId))
    m_PlatformMount = SPlatformMount();
  // The record must be cleaned of a deleted platform before this call, because Mount receives it
  // and it would otherwise still hold a pointer to freed memory. That is why the test above looks
  // the platform up by its ID and not through the pointer.
  platform_mount::Mount(m_PlatformMount, *this, *this, platform, element, updateFromPlatform, setPositionAndDirection);
  const IGSObject* object = GetPlatformObject();
  // Refreshed after each mount, so the ID always belongs to the platform now in the record. When
  // no platform results, it becomes 0. The next call depends on this value to tell whether the old
  // platform still exists.
  m_PlatformObjectId = object ? object->GetID() : 0;
}

void NewAI::DescribeVoiceAndSkill(std::string& out) const {
  // Indexed by the preset number, not by the order in the editor list: 0 is Normal, 1 is Easy and
  // 2 is Hard.
  static constexpr const char* kSkills[] = {"Normal", "Easy", "Hard"};
  const int skill = static_cast<int>(cSkillPresetType);
  char text[200];
  // Without a skill preset both modifiers print as 1.00. A long sounds path is cut at the end of
  // the buffer, and since it is the last item nothing after it is lost.
  std::snprintf(text, sizeof text, " skill %s shotdev=%.2f speedmod=%.2f voice %s",
                skill >= 0 && skill <= 2 ? kSkills[skill] : "?",
                static_cast<double>(m_SkillPreset ? m_SkillPreset->m_ShotDeviationMod : 1.0f),
                static_cast<double>(m_SkillPreset ? m_SkillPreset->m_MovementSpeedMod : 1.0f),
                m_SoundsPath.empty() ? "none" : m_SoundsPath.c_str());
  out += text;
}

void NewAI::DescribeMotion(std::string& out) const {
  // The position in this array is the SpeedKind number, and "7" and "13" hold the places of two
  // kinds printed by number. If kMotionTypes grows, names must be added here too: the compiler
  // would fill the new entries with null, and those would then reach a %s.
  static constexpr const char* kMotions[kMotionTypes] = {
      "_STILL", "_SWIM", "_CRAWL", "_DUCK", "_WALK", "_RUN", "_HIDEOUT_RUN", "7",
      "_HORSE_STILL", "_HORSE_WALK", "_HORSE_TROT", "_HORSE_GALLOP", "_HORSE_CANTER", "13"};
  const int type = m_TargetMotion.SpeedKind;
  char text[200];
  // "walk" is the length of the body's velocity, so it shows how fast the body is moving now,
  // whereas the name before it shows the motion it is aiming for. The two can differ while it
  // speeds up or slows down.
  std::snprintf(text, sizeof text, " motion %s walk=%.1f", type >= 0 && type < kMotionTypes ? kMotions[type] : "?",
                static_cast<double>(m_BodyVelocity.Length()));
  out += text;
  // A default-built vector stands for "no destination", so there is no separate flag to keep in
  // step with it.
  if (m_Walk.destination == vec3()) {
    out += " destination none";
  } else {
    std::snprintf(text, sizeof text, " destination (%.1f,%.1f,%.1f)", static_cast<double>(m_Walk.destination.x),
                  static_cast<double>(m_Walk.destination.y), static_cast<double>(m_Walk.destination.z));
    out += text;
  }
  const int clip = m_CurrentAnimId;
  const float last = GetLastFrame(clip);
  // The clip counts only if it is valid, is playing on element 0 and has a positive last frame.
  // That last condition also protects the division below from a zero length.
  if (clip < 0 || !IsPlayingAnimOnElement(0, clip) || last <= 0.0f) {
    out += " animation none";
  } else {
    // A negative frame is raised to 0, so the phase never prints below zero. For example, frame 15
    // of a clip whose last frame is 60 gives 0.25, while a frame of -1 gives 0.00.
    const float frame = std::max(GetAnimFrame(clip), 0.0f);
    std::snprintf(text, sizeof text, " animation %s phase %.2f", GetAnimName(), static_cast<double>(frame / last));
    out += text;
  }
  out += IsTurning() ? " turning" : " not turning";
}
