#pragma once
// Three small objects of the fire fights: a ragdoll that lies ready for
// tuning and is dropped again from the keyboard, an invisible target the AI
// aims and shoots at, and the holder of the level-script actions that open a
// duel challenge.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "scripting/LevelScript/Action.h"

class RagdollTest : public Pawn {
 public:
  static constexpr int kClassId = 0x224BF;
  static CRTTIGameScript<RagdollTest> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  RagdollTest();
  void OnCreate() override;
  bool OnInputKey(int key, bool pressed) override;

  qrv::string m_sDeadPhysicsScript = qrv::string("SampleRagdoll.phx");
  // Left shift, right shift, left control, right control.
  uint8_t m_KeyStates[4] = {0, 0, 0, 0};

 private:
  void DropRagdoll();
};

class FakeTarget : public BrimelActor {
 public:
  static constexpr int kClassId = 0x22429;
  static CRTTIGameScript<FakeTarget> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  FakeTarget();
  void OnCreate() override;
  void Appear(IGSObject* reference) override;
  void Enable() override { m_Disabled = false; }
  void Disable() override { m_Disabled = true; }
  bool IsEnabled() const override { return !m_Disabled; }
  void DescribeState(std::string& out) override;

  bool bDisappearOnStart = false;
  bool bDisableRendering = true;
  bool bDisableCollision = true;

 private:
  bool m_Disabled = false;
};

class DuelStarter : public GameObject, public IModuleDuelStartActions {
 public:
  static constexpr int kClassId = 0x22168;
  static CRTTIGameScript<DuelStarter> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The actions in list order, empty entries skipped.
  virtual void RunActions();
  void RunDuelStartActions() override { RunActions(); }
  void DescribeState(std::string& out) override;

  ActionList cAction;
};
