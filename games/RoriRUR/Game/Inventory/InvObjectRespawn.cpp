// Items that come back after use in a network game, and what an item says
// of itself in the world dump. Only the server keeps a respawn record; the
// clients hear of the item going and coming back from it.
#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Inventory/InvObject.h"
#include "games/RoriRUR/Game/Inventory/RespawnInfo.h"
#include "platform/engine/net/net_session.h"

const CRTTIVoidMethod g_InvObjectReturnAfterUseMethod(&InvObject::s_RTTI, "ReturnAfterUse",
                                                      &ScriptMethod<InvObject, &InvObject::ReturnAfterUse>);

namespace {
bool RespawnOnServer() { return g_pGame && g_pGame->IsNetGame() && g_pGame->IsServer(); }
// News of an item comes only from the server's connection.
constexpr int kRespawnServerOwner = 0;
}  // namespace

bool InvObject::SetupRespawn() {
  if (!RespawnOnServer()) return false;
  delete respawnRecord;
  respawnRecord = nullptr;
  if (nRespawnOnUseCnt == 0) return false;
  respawnRecord = new RespawnObjectCopyInfo(this, nRespawnOnUseCnt, fRespawnOnUseDelay);
  return true;
}

bool InvObject::SetRespawnRecord(RespawnObjectCopyInfo* record) {
  if (!RespawnOnServer()) return false;
  if (respawnRecord != record) delete respawnRecord;
  respawnRecord = nullptr;
  if (!record) return false;
  if (record->m_Count == 0) {
    delete record;
    return false;
  }
  respawnRecord = record;
  return true;
}

bool InvObject::Respawn(RespawnObjectCopyInfo* record) {
  if (!RespawnOnServer() || !record) return false;
  FromUpForwardPos(record->m_Up, record->m_Forward, record->m_Position);
  SetRespawnRecord(record);
  return true;
}

bool InvObject::HideUntilRespawn() {
  if (!RespawnOnServer() || !respawnRecord || respawnRecord->m_Count == 0) return false;
  // -1 copies never run out.
  if (respawnRecord->m_Count > 0) --respawnRecord->m_Count;
  StopThrowAwayTimers();
  DisableCallMethod(&g_InvObjectAnihilateMethod);
  HideForRespawn();
  DeactivateOnModule();
  SendRespawnNews(kMessageHiddenForRespawn);
  CallMethodIn(&g_InvObjectReturnAfterUseMethod, respawnRecord->m_Delay);
  return true;
}

void InvObject::ReturnAfterUse() {
  DisableCallMethod(&g_InvObjectReturnAfterUseMethod);
  RespawnObjectCopyInfo* record = respawnRecord;
  // The record passes through Respawn, which keeps it only while copies are left.
  respawnRecord = nullptr;
  if (!Respawn(record)) delete record;
  ShowAfterRespawn();
  SendRespawnNews(kMessageShownAfterRespawn);
}

void InvObject::SendRespawnNews(int type) {
  if (!MessageNew(type)) return;
  CNetMessageWriter& out = engine::Network().GetMessageWriter();
  const vec3 position = GetWorldPosition();
  const vec3 forward = GetForwardVector();
  const vec3 up = GetUpVector();
  for (const vec3* v : {&position, &forward, &up}) {
    out.WriteFloat(v->x);
    out.WriteFloat(v->y);
    out.WriteFloat(v->z);
  }
  engine::Network().SendToAll();
}

void InvObject::OnMessage() {
  CNetSession& session = engine::Network();
  const int type = session.GetMessageType();
  if (type != kMessageHiddenForRespawn && type != kMessageShownAfterRespawn) {
    BrimelASP::OnMessage();
    return;
  }
  const int sender = session.GetMessageSender();
  vec3 values[3];
  CNetMessageReader& in = session.GetMessageReader();
  bool read = true;
  for (vec3& v : values) read = read && in.ReadFloat(v.x) && in.ReadFloat(v.y) && in.ReadFloat(v.z);
  // Only the server's whole news moves an item.
  if (!session.EndMessageRead() || !read || sender != kRespawnServerOwner) return;
  if (type == kMessageHiddenForRespawn) {
    HideForRespawn();
    DeactivateOnModule();
    return;
  }
  FromUpForwardPos(values[2], values[1], values[0]);
  ShowAfterRespawn();
}

void InvObject::DescribeState(std::string& out) {
  // The body's line first: whoever reads the props' lines reads an item's too.
  ActorSinglePhysics::DescribeState(out);
  out += ' ';
  const char* where = holder ? "held" : (IsRenderingEnabled() && IsActiveOnModule() ? "world" : "hidden");
  char text[200];
  if (respawnRecord) {
    std::snprintf(text, sizeof text, "%s holder=%s respawns=%d delay=%.1f", where, holder ? holder->GetName() : "none",
                  static_cast<int>(respawnRecord->m_Count), static_cast<double>(respawnRecord->m_Delay));
  } else {
    std::snprintf(text, sizeof text, "%s holder=%s respawns=none", where, holder ? holder->GetName() : "none");
  }
  out += text;
}
