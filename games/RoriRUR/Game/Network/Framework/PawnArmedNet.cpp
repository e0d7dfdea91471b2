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

CRTTIGameScript<PawnArmedNet> PawnArmedNet::s_RTTI("PawnArmedNet", PawnArmedNet::kClassId, &PawnArmedNet::RegisterFields,
                                                   &PlayerBeingKelvo::s_RTTI);

void PawnArmedNet::RegisterFields() {
  RTTIFields<PawnArmedNet> f(s_RTTI);
  constexpr const char* kFromServer = "f:S_REPLICATE;";
  f.Value<CRTTIFieldInt>(&PawnArmedNet::m_PlayerNetId, "m_PlayerNetId", kFromServer);
  f.Value<CRTTIFieldInt>(&PawnArmedNet::m_ClassId, "m_ClassId", kFromServer);
  f.Value<CRTTIFieldInt>(&PawnArmedNet::m_Spawns, "m_Spawns", kFromServer);
  f.Value<CRTTIFieldBool>(&PawnArmedNet::m_Down, "m_Down", kFromServer).Compress<bool>(4, false, true, 2);
  f.Value<CRTTIFieldFloat>(&PawnArmedNet::m_StandX, "m_StandX", kFromServer);
  f.Value<CRTTIFieldFloat>(&PawnArmedNet::m_StandY, "m_StandY", kFromServer);
  f.Value<CRTTIFieldFloat>(&PawnArmedNet::m_StandZ, "m_StandZ", kFromServer);
  f.Value<CRTTIFieldFloat>(&PawnArmedNet::m_StandForwardX, "m_StandForwardX", kFromServer);
  f.Value<CRTTIFieldFloat>(&PawnArmedNet::m_StandForwardZ, "m_StandForwardZ", kFromServer);
}

PawnArmedNet::PawnArmedNet() {
  // A pooled pawn stands up again where the mode puts it: a ragdoll would
  // carry on falling after the respawn, so the body lies still instead.
  m_bRagdollOnDeath = false;
}

void PawnArmedNet::TakeAcquireValue(int value) {
  m_PlayerId = value;
  const auto* player = dynamic_cast<const INetPlayer*>(engine::ObjectManager().FindObjectByID(value));
  m_PlayerNetId = player ? session::NetIdOf(player) : -1;
  m_PlayerUse = player ? player->GetUseCounter() : 0;
}

IGSObject* PawnArmedNet::GetPlayerInterface() const {
  if (!IsAcquired()) return nullptr;
  if (!engine::Network().IsServer()) {
    // The server's acquisition and net id name the player; a pawn he left
    // is released there and free here once that arrives.
    INetPlayer* player = m_PlayerNetId > 0 ? session::FindNetPlayerByNetID(m_PlayerNetId) : nullptr;
    return dynamic_cast<IGSObject*>(player);
  }
  if (m_PlayerId == 0) return nullptr;
  IGSObject* object = engine::ObjectManager().FindObjectByID(m_PlayerId);
  const auto* player = dynamic_cast<const INetPlayer*>(object);
  // A slot released since is another participant's, even on the same
  // connection: the pawn is no longer his.
  return player && player->GetUseCounter() == m_PlayerUse &&
                 session::OwnerOf(player) == engine::Network().GetOwner(this)
             ? object
             : nullptr;
}

void PawnArmedNet::OnReplicateResolve() {
  PlayerBeingKelvo::OnReplicateResolve();
  if (engine::Network().IsServer()) return;
  ResolveAcquisition();
  dead = m_Down;
  // The server rings its players' pawns as it spawns them; a client rings
  // them as they arrive taken, so that its spectator can walk them too.
  if (GameMode* mode = CurrentGameMode()) {
    const bool played = GetPlayerInterface() != nullptr;
    if (played && !mode->HasPawn(this)) {
      mode->RegisterPawn(this);
    } else if (!played && mode->HasPawn(this)) {
      mode->UnregisterPawn(this);
    }
  }
  if (m_Spawns != m_SpawnsPlaced) {
    m_SpawnsPlaced = m_Spawns;
    FromUpForwardPos(vec3{0.0f, 1.0f, 0.0f}, vec3{m_StandForwardX, 0.0f, m_StandForwardZ},
                     vec3{m_StandX, m_StandY, m_StandZ});
  }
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
  m_Down = false;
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
  if (!placed) return;
  FromUpForwardPos(placed->GetUpVector(), placed->GetForwardVector(), placed->GetWorldPosition());
  const vec3 at = placed->GetWorldPosition();
  const vec3 forward = placed->GetForwardVector();
  m_StandX = at.x, m_StandY = at.y, m_StandZ = at.z;
  m_StandForwardX = forward.x, m_StandForwardZ = forward.z;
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
  if (engine::Network().IsServer()) m_Down = true;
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
