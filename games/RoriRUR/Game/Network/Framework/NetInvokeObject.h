#pragma once
// A level object whose actions run alike on the server and on every client
// of a network game when a level action invokes it: once for the whole game
// (kept in step through a replicated flag) or every time (each invoke is a
// message to the clients). A round's restart runs its clean-up actions.

#include <string>

#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"

class NetInvokeObject : public ModelObject, public iact_Invoke {
 public:
  static constexpr int kClassId = 140474;
  static constexpr int kMessageInvoked = 74;
  static CRTTIGameScript<NetInvokeObject> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // iact_Invoke: the server's invoke; a client's copy waits for the server.
  void Invoke() override;
  // The round mode's restart of a round.
  virtual void OnRestartRound();

  void OnCreate() override;
  void OnMessage() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // Whether a one-time object is spent, and how often its actions ran here.
  void DescribeState(std::string& out) override;

  bool WasPerformed() const { return m_Performed; }
  int GetRuns() const { return m_Runs; }

  bool m_IsOneTimeInvokeObject = true;
  ActionList m_OnInvoke;
  bool m_repl_WasOneTimeInvokePerformed = false;
  ActionList m_OnClearRestartRound;

 private:
  void RunInvokeActions();
  static bool DecidesHere();

  bool m_Performed = false;
  int m_Runs = 0;
};
