/*
 * Deals scripted damage to actors and AI groups, and switches whether the level's lights count for
 * the player's visibility. Both actions do their whole work inside InvokeAction and keep no state
 * between runs, so running one again repeats its effect. The damage action gathers its targets
 * from three fields and sends each through one helper, which turns the typed values into a
 * TakeDamage call. The light switch changes nothing on the player itself: it uses the player only
 * to reach the single-player module, which holds the flag.
 */
#include "scripting/LevelScript/Control/DamageActions.h"

#include "games/RoriRUR/Game/Actors/PawnArmed.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

CRTTIGameScript<act_Damage> act_Damage::s_RTTI("act_Damage", act_Damage::kClassId, &act_Damage::RegisterFields,
                                               &Action::s_RTTI);
CRTTIGameScript<act_UseLightsForPlayerVisibility> act_UseLightsForPlayerVisibility::s_RTTI(
    "act_UseLightsForPlayerVisibility", act_UseLightsForPlayerVisibility::kClassId,
    &act_UseLightsForPlayerVisibility::RegisterFields, &Action::s_RTTI);

void act_Damage::RegisterFields() {
  RTTIFields<act_Damage> f(s_RTTI);
  f.Pointer<Actor>(&act_Damage::cTarget, Actor::s_RTTI, "cTarget", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Pointers<qrv::vector<Actor*>, Actor>(&act_Damage::aTargets, Actor::s_RTTI, "aTargets",
                                         "f:EDIT;E:EXPANDABLE|BROWSE_OBJECT;d:Objects that are to be damaged;");
  f.Pointer<IAIGroup>(&act_Damage::cGroup, IAIGroup::s_RTTI, "cGroup", "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldFloat>(&act_Damage::fDamage, "fDamage", "f:EDIT;");
  f.Value<CRTTIFieldFloat>(&act_Damage::fPhysicsEffectRatio, "fPhysicsEffectRatio",
                           "f:EDIT;d:damage to physics effect ratio (default 1);");
  // Each entry carries its own number, which becomes the EDamageType value, so position in the
  // list means nothing: the numbers go from 14 straight to 16.
  f.EnumValue<EDamageType>(&act_Damage::cDamageType, "cDamageType", "f:EDIT;",
                           {{0, "EDamageType::ALL", "All"},
                            {1, "EDamageType::KNIFE", "Knife"},
                            {2, "EDamageType::BULLET", "Bullet"},
                            {3, "EDamageType::BLAST", "Blast"},
                            {4, "EDamageType::BLAST_SPECIAL", "Blast special"},
                            {5, "EDamageType::ELECTRIC", "Electric"},
                            {6, "EDamageType::HEAT", "Heat"},
                            {7, "EDamageType::COLLISION_FROM_GAME_SCRIPT", "Collision from game script"},
                            {8, "EDamageType::COLLISION_FROM_PHYSICS", "Collision from physics"},
                            {9, "EDamageType::DROWNING", "Drowning"},
                            {10, "EDamageType::ROPE", "Rope"},
                            {11, "EDamageType::FIRE", "Fire"},
                            {12, "EDamageType::PUNCH1", "Punch1"},
                            {13, "EDamageType::PUNCH2", "Punch2"},
                            {14, "EDamageType::PUNCH3", "Punch3"},
                            {16, "EDamageType::ARROW", "Arrow"}});
  f.Value<CRTTIFieldFloat>(&act_Damage::fDirX, "fDirX", "f:EDIT;d:direction of damage in WORLD coordinates;");
  f.Value<CRTTIFieldFloat>(&act_Damage::fDirY, "fDirY", "f:EDIT;d:direction of damage in WORLD coordinates;");
  f.Value<CRTTIFieldFloat>(&act_Damage::fDirZ, "fDirZ", "f:EDIT;d:direction of damage in WORLD coordinates;");
}

// Takes the interface rather than Actor so that group members, which arrive as plain objects, can
// share it. The target must not be null; the callers test that.
void act_Damage::Damage(IControlObject* target) const {
  vec3 low, high;
  target->GetMeshExtentsInWorld(low, high);
  // The midpoint of the world box: corners (0, 0, 0) and (2, 4, 1) give (1, 2, 0.5).
  const vec3 middle((low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, (low.z + high.z) * 0.5f);
  // The null argument names no object behind the hit. The direction goes in exactly as typed,
  // without being normalised, and is (0, 0, 0) by default.
  target->TakeDamage(fDamage, fPhysicsEffectRatio, nullptr, middle, vec3(fDirX, fDirY, fDirZ), -1,
                     static_cast<int>(cDamageType));
}

// The three sources are independent and may all be empty. Nothing removes duplicates: an actor set
// as cTarget and also listed in aTargets takes fDamage twice.
void act_Damage::InvokeAction() {
  if (cTarget) Damage(cTarget);
  if (cGroup) {
    for (int i = 0; i < cGroup->GetMemberCount(); ++i) {
      // The cast gives null both for an empty member and for one that is no IControlObject, so
      // either is skipped.
      if (auto* member = dynamic_cast<IControlObject*>(cGroup->GetMember(i))) Damage(member);
    }
  }
  for (Actor* target : aTargets) {
    if (target) Damage(target);
  }
}

void act_UseLightsForPlayerVisibility::RegisterFields() {
  RTTIFields<act_UseLightsForPlayerVisibility> f(s_RTTI);
  f.Pointer<PawnArmed>(&act_UseLightsForPlayerVisibility::cPlayer, PawnArmed::s_RTTI, "cPlayer",
                       "f:EDIT;e:BROWSE_OBJECT;d:Main player;")
      .Compress<int>(1, -1, 1000, 0, "int");
  f.Value<CRTTIFieldBool>(&act_UseLightsForPlayerVisibility::bUseLights, "bUseLights", "f:EDIT;e:CHECKBOX;")
      .Compress<bool>(4, false, true, 2, "bool");
}

// Without a player, or in a level whose module is not a BrimelModuleSingle, the action does
// nothing.
void act_UseLightsForPlayerVisibility::InvokeAction() {
  auto* module = cPlayer ? dynamic_cast<BrimelModuleSingle*>(cPlayer->GetLevel()) : nullptr;
  if (!module) return;
  // The flag is stored before the apply call, which takes no argument and so is not told the new
  // value directly.
  module->bUseLevelLightsForPlayerVisibility = bUseLights;
  module->ApplyLightVisibility();
}
