/*
 * Disconnects kicked clients once their grace period is over. ScheduleKick queues an owner id with
 * its due time and starts a repeating check, and CheckPlayers drops the owners that are due and
 * stops the check when the queue is empty.
 */
#include "games/RoriRUR/Game/Network/Console/NetPlayerKicker.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<NetPlayerKicker> NetPlayerKicker::s_RTTI("NetPlayerKicker", NetPlayerKicker::kClassId,
                                                         &NetPlayerKicker::RegisterFields, &GameObject::s_RTTI);

const CRTTIVoidMethod g_NetPlayerKickerCheckPlayers(&NetPlayerKicker::s_RTTI, "CheckPlayers",
                                                    &ScriptMethod<NetPlayerKicker, &NetPlayerKicker::CheckPlayers>);

void NetPlayerKicker::RegisterFields() {
  RTTIFields<NetPlayerKicker> fields(s_RTTI);
  fields.Interface(INetPlayerKicker::s_RTTI);
}

void NetPlayerKicker::OnDestroy() {
  m_Pending.clear();
  GameObject::OnDestroy();
}

void NetPlayerKicker::ScheduleKick(int ownerId) {
  // The server's own player has no connection to drop.
  if (ownerId <= net::kServerOwnerID) return;
  m_Pending.push_back(NetPlayerKickInfo{ownerId, GetTime() + kKickDelay});
  // The running check is stopped before it is started again, so a new kick restarts the 0.1 second
  // period.
  DisableCallMethod(&g_NetPlayerKickerCheckPlayers);
  CallMethodEvery(&g_NetPlayerKickerCheckPlayers, kCheckPeriod, kCheckPeriod);
  // The player may be gone already; the kick stays queued even when there is nobody to mark.
  if (INetPlayer* player = session::FindNetPlayerByOwnerID(ownerId)) player->SetMarker(true);
}

bool NetPlayerKicker::IsKickPending(int ownerId) const {
  for (const NetPlayerKickInfo& kick : m_Pending) {
    if (kick.ownerId == ownerId) return true;
  }
  return false;
}

void NetPlayerKicker::CheckPlayers() {
  const double now = GetTime();
  for (size_t i = 0; i < m_Pending.size();) {
    // The small tolerance absorbs rounding: a kick due at 12.0 is carried out when the clock reads
    // 11.9999999999.
    if (now + 1e-9 < m_Pending[i].kickTime) {
      ++i;
      continue;
    }
    const int ownerId = m_Pending[i].ownerId;
    // The id is copied first because erasing destroys the entry. The index does not advance, since
    // the next entry has moved into this place.
    m_Pending.erase(m_Pending.begin() + static_cast<long>(i));
    CrashLog("[NetPlayerKicker] dropping client %d\n", ownerId);
    engine::Network().DisconnectOwner(ownerId);
  }
  if (m_Pending.empty()) DisableCallMethod(&g_NetPlayerKickerCheckPlayers);
}
