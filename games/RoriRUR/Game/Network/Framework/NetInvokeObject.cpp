/*
 * Carries an invoke from the deciding machine to the clients so that both sides run the same
 * action list. A one-time object sets m_Performed, which OnReplicatePrepare copies to the
 * replicated flag; a client runs the actions when OnReplicateResolve finds that flag set and its
 * own m_Performed still clear. A repeatable object leaves m_Performed alone and sends a message,
 * which OnMessage handles on the client. m_Performed is saved, and PostLoad reconciles a client's
 * loaded value with the flag it last received.
 */
#include "games/RoriRUR/Game/Network/Framework/NetInvokeObject.h"

#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/crash_log.h"

CRTTIGameScript<NetInvokeObject> NetInvokeObject::s_RTTI("NetInvokeObject", NetInvokeObject::kClassId,
                                                         &NetInvokeObject::RegisterFields, &ModelObject::s_RTTI);

void NetInvokeObject::RegisterFields() {
  RTTIFields<NetInvokeObject> f(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  f.Interface(iact_Invoke::s_RTTI);
  f.Value<CRTTIFieldBool>(&NetInvokeObject::m_IsOneTimeInvokeObject, "m_IsOneTimeInvokeObject",
                          "f:EDIT;c:EVENTS;d:Can object be executed one time only? Objects are always in sync in "
                          "network only when this is true;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Pointers<ActionList, Action>(&NetInvokeObject::m_OnInvoke, actions, "m_OnInvoke",
                                 "f:EDIT;e:EXPANDABLE;c:EVENTS;d:Actions that are to be taken when the object gets "
                                 "invoked;");
  f.Value<CRTTIFieldBool>(&NetInvokeObject::m_repl_WasOneTimeInvokePerformed, "m_repl_WasOneTimeInvokePerformed",
                          "f:S_REPLICATE;")
      .Compress<bool>(4, false, true, 2, "bool");
  f.Pointers<ActionList, Action>(&NetInvokeObject::m_OnClearRestartRound, actions, "m_OnClearRestartRound",
                                 "f:EDIT;e:EXPANDABLE;c:EVENTS;d:Actions that are to be taken when round is restarted "
                                 "- clearing to preapre new round;");
  s_RTTI.SetFlags(0x10);
}

void NetInvokeObject::OnCreate() {
  ModelObject::OnCreate();
  SetMarks(SaveMarks::kSaveable);
}

// The server of a network game decides, and a game without a network.
bool NetInvokeObject::DecidesHere() { return engine::Network().GetRole() != CNetSession::ERole::Client; }

void NetInvokeObject::RunInvokeActions() {
  ++m_Runs;
  CrashLog("NetInvokeObject \"%s\" runs its actions (%d)\n", GetName(), m_Runs);
  RunActionChain(m_OnInvoke);
}

void NetInvokeObject::Invoke() {
  if (!DecidesHere()) return;
  if (m_IsOneTimeInvokeObject) {
    if (m_Performed) return;
    // Set before the actions run, so an action that invokes this same object again stops at the
    // test above instead of recursing.
    m_Performed = true;
    RunInvokeActions();
    return;
  }
  CNetSession& net = engine::Network();
  // If no message can be started, the actions still run here.
  if (net.MessageNew(this, kMessageInvoked)) net.SendToAll();
  RunInvokeActions();
}

void NetInvokeObject::OnMessage() {
  CNetSession& net = engine::Network();
  const bool invoked = net.GetMessageType() == kMessageInvoked;
  // Only the server's word makes a client's copy act.
  const bool fromServer = net.GetRole() == CNetSession::ERole::Client && net.GetMessageSender() == net::kServerOwnerID;
  // EndMessageRead stands first in the test so that it runs whatever the type or sender, and both
  // of those are read before it closes the message.
  if (!net.EndMessageRead() || !invoked || !fromServer) return;
  if (m_IsOneTimeInvokeObject) m_Performed = true;
  RunInvokeActions();
}

void NetInvokeObject::OnReplicatePrepare() { m_repl_WasOneTimeInvokePerformed = m_Performed; }

void NetInvokeObject::OnReplicateResolve() {
  if (DecidesHere()) return;
  if (!m_repl_WasOneTimeInvokePerformed) {
    // The server's level was put back for a new round.
    m_Performed = false;
    return;
  }
  // A copy whose first received flag is already set still runs the actions, once; later updates
  // with the flag set stop here.
  if (m_Performed) return;
  m_Performed = true;
  RunInvokeActions();
}

// Does not clear m_Performed, so on its own it does not make a spent one-time object ready again.
void NetInvokeObject::OnRestartRound() { RunActionChain(m_OnClearRestartRound); }

void NetInvokeObject::Save(ISaveFile* file) {
  ModelObject::Save(file);
  if (ISGChunk* chunk = file ? file->GetChunk() : nullptr) chunk->WriteBool(m_Performed);
}

void NetInvokeObject::Load(ISaveFile* file) {
  ModelObject::Load(file);
  ISGChunk* chunk = file ? file->GetChunk() : nullptr;
  if (!chunk) return;
  const bool performed = chunk->ReadBool();
  // A failed read keeps the current value instead of taking a meaningless one.
  if (!chunk->Failed()) m_Performed = performed;
}

// A client puts its level back a little after the server did hers, and the
// server may have invoked the object again in between: the copy follows
// what the server last said rather than what the snapshot held.
void NetInvokeObject::PostLoad() {
  ModelObject::PostLoad();
  // If the snapshot held false and the server has since set the flag, the copy marks itself and
  // runs the actions; had the snapshot held true, nothing would run.
  if (!DecidesHere() && m_IsOneTimeInvokeObject && m_repl_WasOneTimeInvokePerformed && !m_Performed) {
    m_Performed = true;
    RunInvokeActions();
  }
}

void NetInvokeObject::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "%s runs=%d", m_Performed ? "performed" : "fresh", m_Runs);
  out += text;
}
