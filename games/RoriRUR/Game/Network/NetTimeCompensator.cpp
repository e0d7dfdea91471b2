/*
 * Watches whether the server still answers and turns time compensation on and off to match. Start
 * sets up a repeating ping and, after a delay, a check that reschedules itself; the pings leave
 * through the callback, and the check asks the network service whether an answer came recently.
 * m_Responding remembers the last verdict, so that a switch between answering and quiet is
 * reported once, while m_Compensating keeps start and stop calls to the time service paired.
 */
#include "games/RoriRUR/Game/Network/NetTimeCompensator.h"

#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/net/net_session.h"

extern CRTTIInterface g_NetTimeCompensatorInterface;
CRTTIInterface g_NetTimeCompensatorInterface("INetTimeCompensator");
CRTTIGameScript<NetTimeCompensator> NetTimeCompensator::s_RTTI("NetTimeCompensator", NetTimeCompensator::kClassId,
                                                               &NetTimeCompensator::RegisterFields,
                                                               &GameObject::s_RTTI);

void NetTimeCompensator::RegisterFields() {
  RTTIFields<NetTimeCompensator> fields(s_RTTI);
  fields.Interface(g_NetTimeCompensatorInterface);
}

// Namespace-scope const objects have internal linkage by default; the extern declaration gives
// these external linkage. Calls are scheduled and cancelled by the address of these objects, so
// both sides must name the same one.
#define NET_TIME_METHOD(name)                                                                              \
  extern const CRTTIVoidMethod g_NetTimeCompensator##name;                                                 \
  const CRTTIVoidMethod g_NetTimeCompensator##name(&NetTimeCompensator::s_RTTI, #name,                     \
                                                   &ScriptMethod<NetTimeCompensator, &NetTimeCompensator::name>)
NET_TIME_METHOD(Start);
NET_TIME_METHOD(DelayedStart);
NET_TIME_METHOD(SendServerPing);
NET_TIME_METHOD(CheckServerResponding);
NET_TIME_METHOD(StartCompensingTime);
#undef NET_TIME_METHOD

void NetTimeCompensator::OnCreate() {
  GameObject::OnCreate();
  OnCallbackSet();
}

void NetTimeCompensator::OnDestroy() {
  m_Callback = nullptr;
  GameObject::OnDestroy();
}

void NetTimeCompensator::SetCallback(INetTimeCompensatorCallback* callback) {
  m_Callback = callback;
  if (m_Callback) OnCallbackSet();
}

void NetTimeCompensator::Start() {
  CallMethodEvery(&g_NetTimeCompensatorSendServerPing, kPingPeriod, 0.0f);
  CallMethodIn(&g_NetTimeCompensatorDelayedStart, kStartDelay);
}

void NetTimeCompensator::StartIn(float seconds) { CallMethodIn(&g_NetTimeCompensatorStart, seconds); }

void NetTimeCompensator::DelayedStart() {
  StartCompensingTime();
  // Without this, the timeout in CheckServerResponding would be measured from an older time or
  // from the initial value.
  m_LastResponseTime = static_cast<float>(GetTime());
  CheckServerResponding();
}

void NetTimeCompensator::StartCompensingTime() {
  if (m_Compensating) return;
  m_Compensating = 1;
  engine::Network().Time().StartCompensation();
}

void NetTimeCompensator::StopCompensingTime() {
  // Runs before the early return, since a restart may be queued while compensation is off; left
  // queued, it would turn compensation on again after the stop.
  DisableCallMethod(&g_NetTimeCompensatorStartCompensingTime);
  if (!m_Compensating) return;
  m_Compensating = 0;
  engine::Network().Time().StopCompensation();
}

void NetTimeCompensator::SendServerPing() {
  if (m_Callback) m_Callback->OnSendPing();
}

void NetTimeCompensator::CheckServerResponding() {
  const float now = static_cast<float>(GetTime());
  float next = kRecheckWhileQuiet;
  if (engine::Network().HasServerRespondedRecently()) {
    m_LastResponseTime = now;
    if (m_Responding) {
      next = kCheckPeriod;
    } else {
      if (m_Callback) m_Callback->OnServerResponding();
      CallMethodIn(&g_NetTimeCompensatorStartCompensingTime, kCompensationRestart);
      m_Responding = 1;
      next = kRecheckAfterAnswer;
    }
  } else if (m_Responding) {
    if (m_Callback) m_Callback->OnServerNotResponding();
    StopCompensingTime();
    m_Responding = 0;
  } else if (now - m_LastResponseTime >= m_Timeout) {
    // After a spell of answers, the first quiet check takes the branch above, so a timeout is
    // reported by the next one at the earliest. The time counts from the last check that saw an
    // answer, and the report repeats on later quiet checks.
    if (m_Callback) m_Callback->OnServerTimeout();
  }
  CallMethodIn(&g_NetTimeCompensatorCheckServerResponding, next);
}

void NetTimeCompensator::Stop() {
  StopCompensingTime();
  DisableCallMethod(&g_NetTimeCompensatorDelayedStart);
  DisableCallMethod(&g_NetTimeCompensatorCheckServerResponding);
  DisableCallMethod(&g_NetTimeCompensatorSendServerPing);
  // Whatever the display showed, it goes back to normal.
  if (m_Callback) m_Callback->OnServerResponding();
}

bool NetTimeCompensator::IsTimeOffsetSmall() const {
  return engine::Network().Time().GetCompensationTime() <= 0.2f;
}

std::string NetTimeCompensator::GetDebugText() const {
  const CNetTimeService& time = engine::Network().Time();
  if (!time.IsCompensating()) return "false";
  // snprintf keeps at most 95 characters and the terminator, so long values shorten the text
  // instead of overrunning it.
  char text[96];
  std::snprintf(text, sizeof(text), "true Time: %.4f LastTime(): %.4f", static_cast<double>(time.GetCompensationTime()),
                static_cast<double>(time.GetLastTime()));
  return text;
}
