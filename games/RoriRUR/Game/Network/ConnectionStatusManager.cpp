/*
 * Grades connection measurements and acts on the worst of them. SetMetric turns a raw value into a
 * level from the rule table and Recompute takes the highest level; when that changes, it tells the
 * listener, holds or releases the player and starts or cancels the disconnect countdown.
 * StartUpdates sets a repeating timer that asks the listener for a new report. Timed calls go
 * through the script method objects defined below, which also serve as the handles for cancelling
 * them.
 */
#include "games/RoriRUR/Game/Network/ConnectionStatusManager.h"

#include <algorithm>
#include <array>

#include "games/GameEngine/ClassRegistration.h"

namespace {

// Thresholds must ascend, since LevelForValue stops at the first one the value has not reached.
struct MetricRule {
  std::array<int, 3> thresholds;
  // -1 keeps a metric out of the lock.
  int lockLevel;
};

// 0: ms since the server's last packet; 1: unfed; 2: round trip in ms.
constexpr MetricRule kMetricRules[ConnectionStatusManager::kMetricCount] = {
    {{250, 500, 1000}, 2},
    {{10, 20, 40}, 2},
    {{140, 250, 800}, 2},
};

}  // namespace

// A function-local static is built on first use, so the record is ready whenever registration asks
// for it.
CRTTIInterface& ConnectionStatusManager::InterfaceRecord() {
  static CRTTIInterface record("IConnectionStatusManager");
  return record;
}

CRTTIGameScript<ConnectionStatusManager> ConnectionStatusManager::s_RTTI("ConnectionStatusManager",
                                                                         ConnectionStatusManager::kClassId,
                                                                         &ConnectionStatusManager::RegisterFields,
                                                                         &GameObject::s_RTTI);

void ConnectionStatusManager::RegisterFields() {
  RTTIFields<ConnectionStatusManager> fields(s_RTTI);
  fields.Interface(InterfaceRecord());
}

// The extern line gives the const object external linkage, which a namespace-scope const lacks by
// default. These stay below s_RTTI because objects in one file are initialised from top to bottom.
#define CONNECTION_METHOD(name)                                                                  \
  extern const CRTTIVoidMethod g_ConnectionStatus##name;                                         \
  const CRTTIVoidMethod g_ConnectionStatus##name(&ConnectionStatusManager::s_RTTI, #name,        \
                                                 &ScriptMethod<ConnectionStatusManager, &ConnectionStatusManager::name>)
CONNECTION_METHOD(RequestUpdate);
CONNECTION_METHOD(LockPlayer);
CONNECTION_METHOD(UnLockPlayer);
CONNECTION_METHOD(Disconnect);
#undef CONNECTION_METHOD

void ConnectionStatusManager::OnDestroy() {
  m_Listener = nullptr;
  GameObject::OnDestroy();
}

void ConnectionStatusManager::StartUpdates() {
  m_Updating = true;
  CallMethodEvery(&g_ConnectionStatusRequestUpdate, kUpdatePeriod, kUpdatePeriod);
}

// Zeroing the levels before Recompute undoes a bad state: the listener hears level 0, a held
// player is released and a running countdown is cancelled.
void ConnectionStatusManager::StopUpdates() {
  std::fill(std::begin(m_MetricLevels), std::end(m_MetricLevels), 0);
  Recompute();
  m_Updating = false;
  DisableCallMethod(&g_ConnectionStatusRequestUpdate);
}

void ConnectionStatusManager::RequestUpdate() {
  if (m_Listener) m_Listener->RequestConnectionReport(this);
}

// A value equal to a threshold has reached it. For metric 0, 250 gives level 1 and 600 passes 250
// and 500 but not 1000, so level 2; an unknown metric gives -1.
int ConnectionStatusManager::LevelForValue(int metric, int value) const {
  if (metric < 0 || metric >= kMetricCount) return -1;
  int level = 0;
  for (int threshold : kMetricRules[metric].thresholds) {
    if (value < threshold) break;
    ++level;
  }
  return level;
}

int ConnectionStatusManager::GetMetricLevel(int metric) const {
  return metric >= 0 && metric < kMetricCount ? m_MetricLevels[metric] : -1;
}

// Only stores the level; the caller runs Recompute for it to take effect.
void ConnectionStatusManager::SetMetricLevel(int metric, int level) {
  if (metric >= 0 && metric < kMetricCount) m_MetricLevels[metric] = level;
}

void ConnectionStatusManager::SetMetric(int metric, int value) {
  const int level = LevelForValue(metric, value);
  if (level < 0 || level == GetMetricLevel(metric)) return;
  SetMetricLevel(metric, level);
  Recompute();
}

// While the overall level stays at 3, further changes of single metrics stop here and leave the
// running countdown alone.
void ConnectionStatusManager::Recompute() {
  if (!UpdateOverallLevel()) return;
  NotifyLevel();
  UpdateLock();
  UpdateDisconnect();
}

bool ConnectionStatusManager::UpdateOverallLevel() {
  const int level = std::max(0, *std::max_element(std::begin(m_MetricLevels), std::end(m_MetricLevels)));
  if (level == m_OverallLevel) return false;
  m_OverallLevel = level;
  return true;
}

void ConnectionStatusManager::NotifyLevel() {
  if (m_Listener) m_Listener->OnConnectionLevelChanged(m_OverallLevel);
}

// Runs only after a change of the overall level. That is enough while the rules share lock level
// 2, because the lock then flips exactly when the overall level crosses 2.
void ConnectionStatusManager::UpdateLock() {
  bool locked = false;
  for (int metric = 0; metric < kMetricCount; ++metric) {
    const int lockLevel = kMetricRules[metric].lockLevel;
    if (lockLevel != -1 && m_MetricLevels[metric] >= lockLevel) locked = true;
  }
  if (locked == m_Locked) return;
  m_Locked = locked;
  if (locked) {
    LockPlayer();
  } else {
    UnLockPlayer();
  }
}

void ConnectionStatusManager::UpdateDisconnect() {
  if (m_OverallLevel < 3) {
    CancelDisconnect();
  } else {
    ScheduleDisconnect();
  }
}

void ConnectionStatusManager::ScheduleDisconnect() { CallMethodIn(&g_ConnectionStatusDisconnect, kDisconnectDelay); }

void ConnectionStatusManager::CancelDisconnect() { DisableCallMethod(&g_ConnectionStatusDisconnect); }

// The listener may not be there yet; the player is held (or let go) once it is.
void ConnectionStatusManager::LockPlayer() {
  // Dropping both pending retries lets the latest request win: a lock still waiting for a listener
  // must not fire after a later unlock.
  DisableCallMethod(&g_ConnectionStatusLockPlayer);
  DisableCallMethod(&g_ConnectionStatusUnLockPlayer);
  if (m_Listener) {
    m_Listener->SetConnectionLocked(true);
  } else {
    CallMethodIn(&g_ConnectionStatusLockPlayer, kListenerRetry);
  }
}

void ConnectionStatusManager::UnLockPlayer() {
  DisableCallMethod(&g_ConnectionStatusLockPlayer);
  DisableCallMethod(&g_ConnectionStatusUnLockPlayer);
  if (m_Listener) {
    m_Listener->SetConnectionLocked(false);
  } else {
    CallMethodIn(&g_ConnectionStatusUnLockPlayer, kListenerRetry);
  }
}

void ConnectionStatusManager::Disconnect() {
  DisableCallMethod(&g_ConnectionStatusDisconnect);
  if (m_Listener) {
    m_Listener->DisconnectForConnection();
  } else {
    // Without a listener nobody can close the connection, so the call repeats until one is set.
    CallMethodIn(&g_ConnectionStatusDisconnect, kDisconnectRetry);
  }
}
