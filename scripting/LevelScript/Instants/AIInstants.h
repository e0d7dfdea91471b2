#pragma once
// Level scripts bringing hidden AI characters into play at spawners or
// where they were placed, retuning a stationary cannon and calling a
// transport to the player. Cannons and transports belong to later parts of
// the game: they are reached through the faces below and left alone when an
// object lacks them.

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/Spawner.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/InstantAction.h"
#include "scripting/LevelScript/SharedFaces.h"

class INewAI;
class CRTTIInterface;

// A mounted gun; a -1 argument keeps the gun's own value.
class IStationaryCannon {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IStationaryCannon() = default;
  virtual void SetFireParams(int shots, float rateOfFire, float longDelay, float range, float damage) = 0;
  virtual void SetUnlimitedClip(bool unlimited) = 0;
};

// A transport that can be sent for the player; false when it finds no route.
class ITransportVehicle {
 public:
  virtual ~ITransportVehicle() = default;
  virtual bool CallTo(const vec3& destination) = 0;
};

// The transport registry's vehicle of a kind (1 helicopter, 2 boat), or null.
class ITransportRegistry {
 public:
  virtual ~ITransportRegistry() = default;
  virtual ITransportVehicle* GetTransport(int kind) const = 0;
};

class InstantSpawnAI : public InstantAction {
 public:
  static constexpr int kClassId = 0x22221;
  static CRTTIGameScript<InstantSpawnAI> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;
  // The first spawner, in a freshly shuffled order, that takes a spawn now.
  virtual Spawner* PickSpawner();

  qrv::vector<INewAI*> aAIs;
  qrv::vector<Spawner*> aSpawners;
  ActionList aOnFailure;
  int nAIToSpawn = 1;
  float fMinSpawnDistance = 1500.0f;
  float fMaxSpawnDistance = 3000.0f;

 private:
  bool FindSpawnPosition(INewAI* ai, Spawner*& spawner, vec3& position);
};

class InstantChangeCannonParams : public InstantAction {
 public:
  static constexpr int kClassId = 0x22215;
  static CRTTIGameScript<InstantChangeCannonParams> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  IStationaryCannon* cCannonMesh = nullptr;
  int nShots = -1;
  float fRateOfFire = -1.0f;
  float fLongDelay = -1.0f;
  float fRange = -1.0f;
  float fDamage = -1.0f;
  EEnableDisableLeave eMagicAmmoMode = EEnableDisableLeave::_LEAVE;
};

class InstantCallTransport : public InstantAction {
 public:
  static constexpr int kClassId = 0x221B8;
  static constexpr const char* kRegistryClass = "TransportSystem";
  enum ETransport { _HELICOPTER = 1, _BOAT = 2 };
  static CRTTIGameScript<InstantCallTransport> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Execute() override;

  int eTransport = _HELICOPTER;
  ControlObject* cDestination = nullptr;
  ActionList aOnFailure;
};
