#pragma once
// A pick-up whose life in a match is a small state machine the server
// drives: it stands in the level, is used, vanishes, and comes back on its
// own. Clients follow the replicated state. It also tells the maps where it
// stands through its object location.

#include <string>

#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Objectives/Location.h"

class NetInvObject : public InvObjectInst, public IObjectLocation {
 public:
  static constexpr int kClassId = 0x221C2;
  // Use type of a networked pick-up; the game mode decides it.
  static constexpr int kUseNetItem = 34;
  enum EState : int { kActive = 0, kTaken = 1, kDeactivated = 2, kSpawned = 3 };
  static constexpr int kLocationIconYellow = 4;

  static CRTTIGameScript<NetInvObject> s_RTTI;
  static void RegisterFields();

  NetInvObject();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual int GetState() const { return state; }
  virtual void SetState(int newState);
  void SetStateActive() { SetState(kActive); }
  void SetStateDeactivated() { SetState(kDeactivated); }
  void SetStateSpawned() { SetState(kSpawned); }
  // Blinks the item while it is Spawned: off its module, then on again.
  void BlinkOnSpawn();

  int GetUseType(IUsingActor* user) override { return (void)user, kUseNetItem; }
  bool HandleUse(IUsingActor* user, int useType, bool checkOnly) override;
  bool IsUsableBy(IUsingActor* user) override;
  bool TryAutoUse(ModelObject* pawn, int hand) override;
  void OnCreate() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void DescribeState(std::string& out) override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  // IObjectLocation.
  bool IsLocationActive() const override { return state == kActive; }
  int GetLocationIcon() const override { return locationIcon; }
  std::string GetLocationName() const override { return displayName.c_str(); }
  void SetObjectLocation(ObjectLocation* location) override { m_ObjectLocation = location; }
  ObjectLocation* GetObjectLocation() const override { return m_ObjectLocation; }

  // Registered fields.
  int repl_nState = kActive;
  ObjectLocation* m_ObjectLocation = nullptr;

  // Level-tunable timings (seconds).
  float deactivationDelay = 1.0f;
  float activationDelay = 0.0f;
  float blinkPeriod = 0.1f;

 protected:
  static bool OnServer();
  int state = kActive;
  qrv::string netPickupSound;
  float pickupSoundDistance = 125.0f;
  float pickupSoundVolume = 1.0f;
  qrv::string spawnSound;
  int locationIcon = kLocationIconYellow;
};

extern const CRTTIVoidMethod g_NetInvObjectSetStateActiveMethod;
extern const CRTTIVoidMethod g_NetInvObjectSetStateDeactivatedMethod;
extern const CRTTIVoidMethod g_NetInvObjectSetStateSpawnedMethod;
extern const CRTTIVoidMethod g_NetInvObjectBlinkOnSpawnMethod;
