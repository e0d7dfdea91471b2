#include "games/RoriRUR/Game/Network/Framework/PawnArmedNet.h"

#include <cstdio>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/net/net_session.h"

CRTTIGameScript<PawnArmedNet> PawnArmedNet::s_RTTI("PawnArmedNet", PawnArmedNet::kClassId, &NoRTTIFields,
                                                   &PlayerBeingKelvo::s_RTTI);

IGSObject* PawnArmedNet::GetPlayerInterface() const {
  if (!IsAcquired() || m_PlayerId == 0) return nullptr;
  IGSObject* object = engine::ObjectManager().FindObjectByID(m_PlayerId);
  const auto* player = dynamic_cast<const INetPlayer*>(object);
  return player && session::OwnerOf(player) == engine::Network().GetOwner(this) ? object : nullptr;
}

IPawnSpawnController* PawnArmedNet::GetSpawnController() const {
  return const_cast<IPawnSpawnController*>(static_cast<const IPawnSpawnController*>(this));
}

void PawnArmedNet::SetSpawnData(int data) {
  // The data is the class byte the server took from the player's choice; a
  // class the table has not keeps the pawn's own health.
  m_ClassId = data;
  ++m_Spawns;
  dead = false;
  const auto id = static_cast<CharacterClassId>(data & 0xFF);
  const std::string className = data >= 0 && data < 256 ? CharacterClassNameFromId(id) : std::string();
  const ObjectProperties* properties =
      className.empty() ? nullptr : GetObjectPropertiesStore().GetObjectProperties(className.c_str());
  if (properties && properties->m_MaxHealth > 0.0f) fMaxHealth = properties->m_MaxHealth;
  fHealth = fMaxHealth;
}

void PawnArmedNet::SetSpawnPoint(IGSObject* point) {
  m_SpawnPointId = point ? point->GetID() : 0;
  const auto* placed = dynamic_cast<const IControlObject*>(point);
  if (placed) FromUpForwardPos(placed->GetUpVector(), placed->GetForwardVector(), placed->GetWorldPosition());
}

IGSObject* PawnArmedNet::GetSpawnPoint() const {
  return m_SpawnPointId != 0 ? engine::ObjectManager().FindObjectByID(m_SpawnPointId) : nullptr;
}

float PawnArmedNet::ApplyDamage(float amount, int type, int element, IGSObject* attacker) {
  m_LastAttackerId = attacker ? attacker->GetID() : 0;
  const float dealt = PlayerBeingKelvo::ApplyDamage(amount, type, element, attacker);
  m_LastAttackerId = 0;
  return dealt;
}

void PawnArmedNet::OnDeath() {
  PlayerBeingKelvo::OnDeath();
  // Only the server's copy dies for the game: the mode counts it once.
  if (!engine::Network().IsServer() || !IsAcquired()) return;
  IGSObject* killer = m_LastAttackerId != 0 ? engine::ObjectManager().FindObjectByID(m_LastAttackerId) : nullptr;
  if (GameMode* mode = CurrentGameMode()) mode->OnBeingKilled(this, killer, nullptr, nullptr, 0);
}

void PawnArmedNet::DescribeState(std::string& out) {
  PlayerBeingKelvo::DescribeState(out);
  const auto* player = dynamic_cast<const INetPlayer*>(GetPlayerInterface());
  if (!player) {
    out += " free";
    return;
  }
  const std::wstring nick = player->GetNick();
  char text[96];
  std::snprintf(text, sizeof text, " class=%d team=%d health=%.0f", m_ClassId, (m_ClassId >> 4) & 3, fHealth);
  out += " player=" + std::string(nick.begin(), nick.end()) + text;
  if (IsDead()) out += " dead";
  if (const IGSObject* point = GetSpawnPoint()) out += std::string(" at ") + point->GetName();
}
