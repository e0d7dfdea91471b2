/*
 * Keeps a touch-damage volume whose switch consists of engine flags, activation on the module and
 * m_Enabled, which Enable and Disable change together. OnCreate sets up the collision and then
 * applies the starting state. The volume deals no damage by itself: the colliding side calls
 * TakeLethalDamage, which checks the switch and the list of spared objects before it passes on
 * fDamage and cDamageType. A save holds the model's state followed by the switch.
 */
#include "games/RoriRUR/Game/Weapons/LethalObject.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<LethalObject> LethalObject::s_RTTI("LethalObject", LethalObject::kClassId,
                                                   &LethalObject::RegisterFields, &ModelObject::s_RTTI);
void LethalObject::RegisterFields() {
  RTTIFields<LethalObject> fields(s_RTTI);
  fields.Interface(iact_EnableDisable::s_RTTI);
  fields.Value<CRTTIFieldBool>(&LethalObject::bHide, "bHide", "f:EDIT;e:CHECKBOX;c:LETHAL;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&LethalObject::fDamage, "fDamage", "f:EDIT;e:EDIT;c:LETHAL;");
  fields.Pointers<qrv::vector<ControlObject*>, ControlObject>(&LethalObject::m_RejectedObjects,
                                                              ControlObject::s_RTTI, "m_RejectedObjects",
                                                              "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;c:LETHAL;");
  // The number in a row is the value, not the row's place: Arrow stands second but is 16. Rows can
  // be reordered freely, but a changed number gives the name another damage type.
  fields.EnumValue<EDamageType>(&LethalObject::cDamageType, "cDamageType", "f:EDIT;e:COMBO;c:LETHAL;",
                                {{0, "EDamageType::ALL", "All"},
                                 {16, "EDamageType::ARROW", "Arrow"},
                                 {3, "EDamageType::BLAST", "Blast"},
                                 {4, "EDamageType::BLAST_SPECIAL", "Blast special"},
                                 {2, "EDamageType::BULLET", "Bullet"},
                                 {7, "EDamageType::COLLISION_FROM_GAME_SCRIPT", "Collision from game script"},
                                 {8, "EDamageType::COLLISION_FROM_PHYSICS", "Collision from physics"},
                                 {9, "EDamageType::DROWNING", "Drowning"},
                                 {5, "EDamageType::ELECTRIC", "Electric"},
                                 {11, "EDamageType::FIRE", "Fire"},
                                 {6, "EDamageType::HEAT", "Heat"},
                                 {1, "EDamageType::KNIFE", "Knife"},
                                 {12, "EDamageType::PUNCH1", "Punch1"},
                                 {13, "EDamageType::PUNCH2", "Punch2"},
                                 {14, "EDamageType::PUNCH3", "Punch3"},
                                 {-1, "EDamageType::UNKNOWN", "Unknown"},
                                 {10, "EDamageType::ROPE", "Rope"}});
  fields.Value<CRTTIFieldBool>(&LethalObject::bEnabledOnStart, "bEnabledOnStart",
                               "f:EDIT;c:LETHAL;d:When true object is active on start;")
      .Compress<bool>(4, false, true, 2, "bool");
}

namespace {

constexpr uint32_t kLethalControlFlag = 0x100000;
constexpr uint32_t kControlFlagEightClear = 8;
// Enable sets and Disable clears this same mask, so neither bit is left behind when the zone is
// switched off.
constexpr uint32_t kLethalActiveFlags = 32 | kControlFlagCollision;
constexpr int kLethalCollisionType = 1;
constexpr uint32_t kLethalCollisionFlags = 0x10000000;

}  // namespace

// The zone is felt by what touches it, not seen by what looks: with the
// trace-blocking flag (8) cleared, a line test passes through it, so a fish
// rising at the ford or a boid's look ahead does not stop at a fall zone no
// one can see. The engine's traces read that as the object stepped out of
// them; its contacts, which hurt the rider, stay.
void LethalObject::SetupCollision() {
  SetFlag(kLethalControlFlag);
  ClearFlag(kControlFlagEightClear);
  StepOutOfTraces(true);
  SetCollType(kLethalCollisionType);
  SetCollFlags(kLethalCollisionFlags);
}

bool LethalObject::IsRejected(const IGSObject* object) const {
  // Objects are matched by identity, not by name or class. A null object is never rejected, and an
  // empty list spares nobody.
  return object && std::any_of(m_RejectedObjects.begin(), m_RejectedObjects.end(),
                               [object](const ControlObject* spared) { return spared == object; });
}

// A hidden zone is still a zone: only its rendering goes.
void LethalObject::OnCreate() {
  ModelObject::OnCreate();
  if (bHide) EnableRendering(false);
  SetupCollision();
  // One of the two calls is made in either case, so the flags and the module's state agree with
  // m_Enabled from the start instead of resting on whatever the model set.
  if (bEnabledOnStart) {
    Enable();
  } else {
    Disable();
  }
}

void LethalObject::OnCreateEditor() {
  // Neither bHide nor bEnabledOnStart is applied on this path, so it leaves a hidden zone's
  // rendering and the switch as they are.
  EnableHierarchySerialization(false);
  SetupCollision();
}

void LethalObject::Enable() {
  SetFlag(kLethalActiveFlags);
  ActivateOnModule();
  m_Enabled = true;
}

void LethalObject::Disable() {
  ClearFlag(kLethalActiveFlags);
  DeactivateOnModule();
  m_Enabled = false;
}

void LethalObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The model is written inside this object's chunk, so if the chunk cannot be made, neither the
  // model nor the switch is saved. Load must read the two in this same order.
  ModelObject::Save(&chunk);
  chunk.GetChunk()->WriteBool(m_Enabled);
}

// The flag alone comes back: the engine flags were saved with the model.
void LethalObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left before the model reads anything, and m_Enabled keeps its
  // present value.
  if (chunk.GetID() != kSaveChunkId) return;
  ModelObject::Load(&chunk);
  m_Enabled = chunk.GetChunk()->ReadBool();
}

void LethalObject::DescribeState(std::string& out) {
  char text[64];
  // The buffer has room for any finite damage: "disabled damage=" takes 16 characters and the
  // largest float 39 digits, so even with a sign that is 56 of 64.
  std::snprintf(text, sizeof(text), "%s damage=%.0f", m_Enabled ? "enabled" : "disabled", fDamage);
  out = text;
}

bool TakeLethalDamage(IControlObject* victim, IControlObject* other) {
  auto* lethal = dynamic_cast<LethalObject*>(other);
  // A null other fails the cast and ends here too. The cast comes first because the switch and the
  // spared list belong to LethalObject.
  if (!victim || !lethal || !lethal->IsEnabled() || lethal->IsRejected(victim->GetGSObject())) return false;
  victim->TakeDamage(lethal->fDamage, static_cast<int>(lethal->cDamageType), nullptr, vec3(), vec3(), -1);
  // True means that the damage was handed over; whether the victim lost any health by it is not
  // reported.
  return true;
}
