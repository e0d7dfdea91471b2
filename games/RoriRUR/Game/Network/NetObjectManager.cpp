#include "games/RoriRUR/Game/Network/NetObjectManager.h"

#include <algorithm>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "games/RoriRUR/Game/Actors/PawnController.h"
#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/net/net_session.h"

namespace {
// Clients make copies only of classes the network allows: every machine of
// a race game takes the pool's pawns.
const bool g_KelvoPawnAllowed = (net::AllowCreatedClass(&PlayerBeingKelvo::s_RTTI), true);

bool PoolOnServer() { return engine::Network().GetRole() == CNetSession::ERole::Server; }
}  // namespace

std::string NetObjectManager::SlotName(const char* prefix, int slot) {
  std::string name = prefix;
  if (slot < 10) name += '0';
  return name + std::to_string(slot);
}

NetObjectManager::NetObjectManager(int slotCount, IGSObject* gameMode, CRTTI* pawnClass)
    : m_SlotCount(std::max(slotCount, 0)), m_GameMode(gameMode) {
  m_Pawns.reserve(m_SlotCount);
  m_FireWeapons.reserve(kFireWeaponsPerSlot * m_SlotCount);
  m_DynamiteSticks.reserve(kDynamitePerSlot * m_SlotCount);
  m_Bows.reserve(kBowsPerSlot * m_SlotCount);
  if (!m_GameMode) return;
  for (int slot = 0; slot < m_SlotCount; ++slot) {
    IGSObject* made = pawnClass ? m_GameMode->CreateObjectNet(pawnClass, net::kServerOwnerID,
                                                              SlotName("PawnArmed", slot).c_str())
                                : nullptr;
    if (auto* pawn = dynamic_cast<Actor*>(made)) {
      NetFree(pawn);
      m_Pawns.push_back(pawn);
    } else if (made) {
      engine::ObjectManager().DeleteObject(made);
    }
    CreateWeapons(slot, "WeaponFireNet", "WeaponFire", kFireWeaponsPerSlot, m_FireWeapons);
    CreateWeapons(slot, "WeaponDynamiteStickNet", "Dynamite", kDynamitePerSlot, m_DynamiteSticks);
    CreateWeapons(slot, "WeaponBowNet", "WeaponBow", kBowsPerSlot, m_Bows);
  }
}

NetObjectManager::~NetObjectManager() = default;

void NetObjectManager::CreateWeapons(int slot, const char* className, const char* prefix, int count,
                                     std::vector<Actor*>& into) {
  CRTTI* record = FindGameClass(className);
  if (!record) return;
  for (int j = 0; j < count; ++j) {
    const std::string name = SlotName(prefix, slot) + "_" + SlotName("", j);
    IGSObject* made = m_GameMode->CreateObject(record, true, name.c_str());
    auto* weapon = dynamic_cast<Actor*>(made);
    if (!weapon) {
      if (made) engine::ObjectManager().DeleteObject(made);
      continue;
    }
    NetFree(weapon);
    into.push_back(weapon);
  }
}

Actor* NetObjectManager::FirstFree(const std::vector<Actor*>& list) const {
  for (Actor* actor : list) {
    if (!IsNetAcquired(actor)) return actor;
  }
  return nullptr;
}

bool NetObjectManager::IsNetAcquired(const Actor* actor) { return actor->IsAcquired(); }

void NetObjectManager::NetFree(Actor* actor) { actor->DropFromHolder(); }

void NetObjectManager::NetAcquire(Actor* actor) {
  actor->UpdateAcquired();
  actor->PublishAcquisition();
}

void NetObjectManager::NetRelease(Actor* actor) {
  actor->ReleaseAcquisition();
  actor->PublishAcquisition();
  if (actor->GetNetID() > 0) engine::Network().SetOwner(actor, net::kServerOwnerID);
}

bool NetObjectManager::Release(std::vector<Actor*>& list, IGSObject* object) {
  if (!PoolOnServer() || !object) return false;
  const auto found = std::find(list.begin(), list.end(), object);
  if (found == list.end()) {
    // Not one of ours: whoever made it is done with it.
    engine::ObjectManager().DeleteObject(object);
    return true;
  }
  NetRelease(*found);
  return true;
}

IGSObject* NetObjectManager::AcquirePawn(IGSObject* owner, int value) {
  // What the value means to a pawn is the calling mode's business.
  if (!PoolOnServer()) return nullptr;
  Actor* pawn = FirstFree(m_Pawns);
  if (!pawn) return nullptr;
  if (auto* held = dynamic_cast<IPooledPlayerPawn*>(pawn)) held->TakeAcquireValue(value);
  const int ownerId = owner ? engine::Network().GetOwner(owner) : net::kServerOwnerID;
  engine::Network().SetOwner(pawn, ownerId < 0 ? net::kServerOwnerID : ownerId);
  pawn->ChangeNetOwner(ownerId);
  NetAcquire(pawn);
  return pawn;
}

IGSObject* NetObjectManager::AcquireFireWeapon(int value) {
  (void)value;
  if (!PoolOnServer()) return nullptr;
  Actor* weapon = FirstFree(m_FireWeapons);
  if (weapon) NetAcquire(weapon);
  return weapon;
}

IGSObject* NetObjectManager::AcquireDynamite() {
  if (!PoolOnServer()) return nullptr;
  Actor* stick = FirstFree(m_DynamiteSticks);
  if (stick) NetAcquire(stick);
  return stick;
}

IGSObject* NetObjectManager::AcquireBow() {
  if (!PoolOnServer()) return nullptr;
  Actor* bow = FirstFree(m_Bows);
  if (bow) NetAcquire(bow);
  return bow;
}

bool NetObjectManager::ReleasePawn(IGSObject* object) { return Release(m_Pawns, object); }
bool NetObjectManager::ReleaseFireWeapon(IGSObject* object) { return Release(m_FireWeapons, object); }
bool NetObjectManager::ReleaseDynamite(IGSObject* object) { return Release(m_DynamiteSticks, object); }
bool NetObjectManager::ReleaseBow(IGSObject* object) { return Release(m_Bows, object); }

void NetObjectManager::ReleaseAll() {
  for (const std::vector<Actor*>* list : {&m_Pawns, &m_DynamiteSticks, &m_Bows, &m_FireWeapons}) {
    for (Actor* actor : *list) NetRelease(actor);
  }
}

void NetObjectManager::DestroyAll() {
  ReleaseAll();
  for (std::vector<Actor*>* list : {&m_Pawns, &m_DynamiteSticks, &m_Bows, &m_FireWeapons}) {
    for (Actor* actor : *list) engine::ObjectManager().DeleteObject(actor);
    list->clear();
  }
}

NetObjectManagerKelvo::NetObjectManagerKelvo(int slotCount, IGSObject* gameMode, CRTTI* pawnClass)
    : NetObjectManager(slotCount, gameMode, pawnClass) {
  (void)g_KelvoPawnAllowed;
}
