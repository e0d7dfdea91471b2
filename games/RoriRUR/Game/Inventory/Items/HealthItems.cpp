/*
 * Restores a pawn's health, either in repeated ticks or in one go. DrugHealthex::Start remembers
 * its patient by id, leaves the inventory and schedules AddingUnits, which heals until the total
 * is given and then cancels itself. FirstAid inherits from that drug but heals within TakeBy,
 * through Apply and Consume. NetFirstAid stands on the networked item base instead and answers the
 * game mode through INetFirstAid.
 */
#include "games/RoriRUR/Game/Inventory/Items/HealthItems.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<Drug> Drug::s_RTTI("Drug", Drug::kClassId, &NoRTTIFields, &InvObjectInst::s_RTTI);
CRTTIGameScript<DrugHealthex> DrugHealthex::s_RTTI("DrugHealthex", DrugHealthex::kClassId,
                                                   &DrugHealthex::RegisterFields, &Drug::s_RTTI);
CRTTIGameScript<FirstAid> FirstAid::s_RTTI("FirstAid", FirstAid::kClassId, &NoRTTIFields, &DrugHealthex::s_RTTI);
CRTTIGameScript<NetFirstAid> NetFirstAid::s_RTTI("NetFirstAid", NetFirstAid::kClassId, &NetFirstAid::RegisterFields,
                                                 &NetInvObject::s_RTTI);

namespace {
// Start schedules with this object and CancelAddingUnits cancels with it, so both must use the
// same one.
const CRTTIVoidMethod g_DrugHealthexAddingUnitsMethod(&DrugHealthex::s_RTTI, "AddingUnits",
                                                      &ScriptMethod<DrugHealthex, &DrugHealthex::AddingUnits>);
constexpr int kHealthItemSaveChunk = 1028;
}  // namespace

Drug::Drug() { itemName = "Energy"; }

// ---- DrugHealthex ----

void DrugHealthex::RegisterFields() {
  RTTIFields<DrugHealthex> fields(s_RTTI);
  fields.String<qrv::string, &DrugHealthex::sWave>("sWave", "f:EDIT;e:EDIT;c:EXPLOSIVES;");
}

DrugHealthex::DrugHealthex() {
  m_sMeshName = "Data/Meshes/Equipment/drag_health.msh";
  displayName = "&E_N_HEALTHEX&";
  displayValue = 40.0f;
  // Gives 1400 / 20 = 70, the number of ticks; Start works it out again with tickPeriod included,
  // so changed values take effect there.
  effectDuration = totalUnits / unitsPerTick;
}

ModelObject* DrugHealthex::GetPatient() const {
  return patientId != 0 ? dynamic_cast<ModelObject*>(engine::ObjectManager().FindObjectByID(patientId)) : nullptr;
}

void DrugHealthex::Start() {
  effectDuration = totalUnits / unitsPerTick * tickPeriod;
  if (ModelObject* pawn = GetHolderModel()) {
    // The id must be taken before RemoveItem, which clears the holder. Without a holder patientId
    // keeps its value, and on a new drug that is 0, so the ticks find nobody to heal.
    patientId = pawn->GetID();
    if (IInventoryHolder* inventory = GetInventoryHolder()) inventory->RemoveItem(this);
    if (GameMode* mode = CurrentGameMode()) mode->HandHintEvent(kGameEventDrugStarted);
  }
  unitsGiven = 0.0f;
  CallMethodEvery(&g_DrugHealthexAddingUnitsMethod, tickPeriod, tickPeriod);
}

void DrugHealthex::AddingUnits() {
  auto* pawn = dynamic_cast<Actor*>(GetPatient());
  if (!pawn) return;
  // Tested before healing, so with 1400 units at 20 a tick the 70th tick gives the last units and
  // the 71st cancels. A total that is not a multiple is rounded up: 50 units take three ticks and
  // count 60.
  if (totalUnits <= unitsGiven) {
    CancelAddingUnits();
    return;
  }
  // Health stops at the maximum, but the units are counted in full, so a healthy patient still
  // uses up the drug.
  pawn->fHealth = std::min(pawn->fHealth + unitsPerTick, pawn->fMaxHealth);
  unitsGiven += unitsPerTick;
}

void DrugHealthex::CancelAddingUnits() { DisableCallMethod(&g_DrugHealthexAddingUnitsMethod); }

void DrugHealthex::DescribeState(std::string& out) {
  Drug::DescribeState(out);
  char text[64];
  std::snprintf(text, sizeof text, " heal=%.0f/%.0f", static_cast<double>(unitsGiven), static_cast<double>(totalUnits));
  out += text;
}

// The patient is stored as an id, since a pointer would not survive a reload. Load reads the float
// first and then the id, in the order written here.
void DrugHealthex::Save(ISaveFile* file) {
  Drug::Save(file);
  FileChunk chunk(SgCreateChunk(file, kHealthItemSaveChunk));
  if (!chunk) return;
  chunk.GetChunk()->WriteFloat(unitsGiven);
  chunk.GetChunk()->WriteInt(patientId);
}

void DrugHealthex::Load(ISaveFile* file) {
  Drug::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kHealthItemSaveChunk) return;
  unitsGiven = chunk.GetChunk()->ReadFloat();
  patientId = chunk.GetChunk()->ReadInt();
}

// ---- FirstAid ----

FirstAid::FirstAid() {
  m_sMeshName = "HealthPack.MSH";
  displayName = "&E_N_FIRSTAID&";
}

bool FirstAid::TakeBy(IUsingActor* user, int slot, bool checkOnly) {
  (void)slot;
  auto* pawn = dynamic_cast<Actor*>(user);
  const auto* object = dynamic_cast<GameObject*>(user);
  // A user who is no pawn or is at full health cannot use the kit: a check answers false, while a
  // real take answers true and leaves the kit unspent.
  if (!pawn || !object || !object->IsPawn() || pawn->fHealth >= pawn->fMaxHealth) return !checkOnly;
  if (checkOnly) return true;
  Apply(pawn);
  return true;
}

// Heals by a share of maximum health: with healPercent 50 and a maximum of 200, health 30 becomes
// 130, and 180 stops at 200. The sound plays only where the pawn is owned. The caller must pass a
// valid pawn.
void FirstAid::Apply(Actor* pawn) {
  Consume();
  pawn->fHealth = std::min(pawn->fHealth + healPercent * pawn->fMaxHealth * 0.01f, pawn->fMaxHealth);
  if (pawn->GetNetIsOwner()) PlaySound2D(sWave.c_str(), false, 1.0f, 0.0f, 0.0f, 0);
}

void FirstAid::Consume() {
  DeleteAttachedFXes();
  DetachFromParent();
  DeactivateOnModule();
  // Schedules the removal with no delay instead of deleting here, because Apply still reads
  // healPercent and sWave afterwards. Cancelling first leaves one pending call if Consume runs
  // twice.
  DisableCallMethod(&g_InvObjectAnihilateMethod);
  CallMethodIn(&g_InvObjectAnihilateMethod, 0.0f);
}

void FirstAid::DescribeState(std::string& out) {
  // Skips the drug's own version, which would add its units as a second heal entry; the default
  // kit prints " heal=50%".
  InvObjectInst::DescribeState(out);
  char text[32];
  std::snprintf(text, sizeof text, " heal=%.0f%%", static_cast<double>(healPercent));
  out += text;
}

// ---- NetFirstAid ----

void NetFirstAid::RegisterFields() {
  RTTIFields<NetFirstAid> fields(s_RTTI);
  // Registers the interface with the engine's type system too, beside the C++ inheritance.
  fields.Interface(INetFirstAid::s_RTTI);
  fields.Value<CRTTIFieldFloat>(&NetFirstAid::fHealthPercentAdding, "fHealthPercentAdding",
                                "f:EDIT;e:EDIT;d:;c:GAMEMODE_GOLDRUSH;");
}

NetFirstAid::NetFirstAid() {
  m_sMeshName = "HealthPack.MSH";
  displayName = "&E_N_FIRSTAID&";
  itemName = "";
  netPickupSound = "UseFirstAid.wav";
}

bool NetFirstAid::CanBeUsedBy(Actor* being) const {
  // The const_cast is there because IsUsableBy is not const. The dynamic_cast crosses from Actor
  // to IUsingActor and passes null when the being does not implement it.
  return const_cast<NetFirstAid*>(this)->IsUsableBy(dynamic_cast<IUsingActor*>(being));
}

void NetFirstAid::DescribeState(std::string& out) {
  NetInvObject::DescribeState(out);
  char text[32];
  std::snprintf(text, sizeof text, " heal=%.0f%%", static_cast<double>(fHealthPercentAdding));
  out += text;
}
