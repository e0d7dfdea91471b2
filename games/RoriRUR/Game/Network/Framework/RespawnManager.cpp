/*
 * Queues respawn records with absolute due times and works them off from a polled method.
 * AddRespawn starts the polling when the queue gets its first record; Update takes out what is due
 * and hands it to Perform, and the polling stops once the queue is empty. A queued record belongs
 * to this object, so clearing and destruction delete it, while Perform passes it to the restored
 * object or deletes it.
 */
#include "games/RoriRUR/Game/Network/Framework/RespawnManager.h"

#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<RespawnManager> RespawnManager::s_RTTI("RespawnManager", RespawnManager::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

namespace {
const CRTTIVoidMethod g_RespawnManagerUpdate(&RespawnManager::s_RTTI, "Update",
                                             &ScriptMethod<RespawnManager, &RespawnManager::Update>);
}  // namespace

RespawnManager::~RespawnManager() {
  for (const Pending& pending : m_Respawns) delete pending.record;
}

void RespawnManager::OnDestroy() {
  ClearRespawns();
  GameObject::OnDestroy();
}

void RespawnManager::ClearRespawns() {
  for (const Pending& pending : m_Respawns) delete pending.record;
  m_Respawns.clear();
  DisableCallMethod(&g_RespawnManagerUpdate);
}

void RespawnManager::AddRespawn(RespawnObjectCopyInfo* record, float extra) {
  if (!record) return;
  // At time 50, a delay of 20 and an extra of 5 make the record due at 75; the first poll at or
  // after that performs it.
  const float due = static_cast<float>(GetTime()) + record->m_Delay + extra;
  // A record with none left stays at none; -1 never runs out.
  if (record->m_Count > 0) --record->m_Count;
  m_Respawns.push_back({record, due});
  if (m_Respawns.size() == 1) CallMethodEvery(&g_RespawnManagerUpdate, kUpdatePeriod, kUpdatePeriod);
}

void RespawnManager::Update() {
  const float now = static_cast<float>(GetTime());
  // Taken out before any is performed: a respawn may add the next one.
  std::vector<RespawnObjectCopyInfo*> due;
  for (auto it = m_Respawns.begin(); it != m_Respawns.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    due.push_back(it->record);
    it = m_Respawns.erase(it);
  }
  for (RespawnObjectCopyInfo* record : due) Perform(record);
  // Tested after the performs, so that a record one of them has just added keeps the polling
  // alive.
  if (m_Respawns.empty()) DisableCallMethod(&g_RespawnManagerUpdate);
}

void RespawnManager::Perform(RespawnObjectCopyInfo* record) {
  // The record's own object comes first; a new one is made from the class when that object is gone
  // or cannot be respawned.
  auto* restorable = dynamic_cast<IRespawnableObject*>(record->GetObject());
  if (!restorable && record->GetClass()) {
    IGSObject* made = CreateObject(record->GetClass(), true, nullptr);
    restorable = dynamic_cast<IRespawnableObject*>(made);
    if (made && !restorable) {
      CrashLog("RespawnManager: a %s cannot be restored\n", made->GetRTTI()->GetClassNameA());
      made->DeleteThis();
    }
  }
  // The record passes to the object that keeps it; one that does not, or
  // none at all, leaves it to us.
  if (!restorable || !restorable->Respawn(record)) delete record;
}

void RespawnManager::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "pending=%d", static_cast<int>(m_Respawns.size()));
  out += text;
}
