/*
 * Keeps the process-wide record of the hit being applied and carries it through saves. A
 * WeaponHitScope copies the current record aside, fills it for its own hit and puts the copy back
 * on destruction, so nested hits unwind in reverse order. Write and Read move the fields through a
 * save chunk and must stay in step, since values are read back by position alone.
 */
#include "games/RoriRUR/Game/Weapons/WeaponHitContext.h"

#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/Weapons/WpnParam.h"
#include "platform/engine/save/save_chunks.h"

// Starting from a fresh record keeps killed, the ranges and the flags of an earlier hit from
// leaking into this one.
void SWeaponHitContext::Set(int hitKind, WpnParam* hitAttack, Weapon* hitWeapon, IWeaponController* hitController,
                            IWeaponHolder* hitHolder, GameObject* hitOwner) {
  *this = SWeaponHitContext{};
  kind = hitKind;
  attack = hitAttack;
  weapon = hitWeapon;
  controller = hitController;
  holder = hitHolder;
  owner = hitOwner;
}

void SWeaponHitContext::Clear() { *this = SWeaponHitContext{}; }

void SWeaponHitContext::Write(ISaveFile* file) const {
  ISGChunk* chunk = file ? file->GetChunk() : nullptr;
  if (!chunk) return;
  chunk->WriteInt(kind);
  WpnParam::WriteReference(chunk, attack);
  SgSaveObjectRef(file, weapon);
  // The interfaces are cross-cast to ISaveGame; one whose object does not implement it is passed
  // on as null.
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(controller));
  SgSaveObjectRef(file, dynamic_cast<ISaveGame*>(holder));
  SgSaveObjectRef(file, owner);
  chunk->WriteBool(flag);
  chunk->WriteBool(killed);
  chunk->WriteFloat(range);
  chunk->WriteBool(further);
  chunk->WriteFloat(secondRange);
  chunk->WriteInt(last);
}

void SWeaponHitContext::Read(ISaveFile* file, IWpnParamModule* module) {
  ISGChunk* chunk = file ? file->GetChunk() : nullptr;
  if (!chunk) return;
  kind = chunk->ReadInt();
  attack = WpnParam::ReadReference(chunk, module);
  // A reference that resolves to an object of another type leaves null here.
  weapon = dynamic_cast<Weapon*>(SgLoadObjectRef(file));
  controller = dynamic_cast<IWeaponController*>(SgLoadObjectRef(file));
  holder = dynamic_cast<IWeaponHolder*>(SgLoadObjectRef(file));
  owner = dynamic_cast<GameObject*>(SgLoadObjectRef(file));
  flag = chunk->ReadBool();
  killed = chunk->ReadBool();
  range = chunk->ReadFloat();
  further = chunk->ReadBool();
  secondRange = chunk->ReadFloat();
  last = chunk->ReadInt();
}

SWeaponHitContext& GetCurrentAttackInfo() {
  // Never deleted, so the record outlives static destructors that may still ask for it.
  static SWeaponHitContext* current = new SWeaponHitContext();
  return *current;
}

WeaponHitScope::WeaponHitScope(int kind, WpnParam* attack, Weapon* weapon, IWeaponController* controller,
                               IWeaponHolder* holder, GameObject* owner)
    : saved_(GetCurrentAttackInfo()) {
  GetCurrentAttackInfo().Set(kind, attack, weapon, controller, holder, owner);
}

WeaponHitScope::WeaponHitScope(const SWeaponHitContext& context) : saved_(GetCurrentAttackInfo()) {
  SWeaponHitContext& current = GetCurrentAttackInfo();
  // Carries over who hits; the flags and ranges start at their defaults.
  current.Set(context.kind, context.attack, context.weapon, context.controller, context.holder, context.owner);
}

WeaponHitScope::~WeaponHitScope() { GetCurrentAttackInfo() = saved_; }
