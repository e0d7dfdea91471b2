#pragma once
// The race car made fit for network play. Every racer is one of these: the
// machine that owns the racer's network player record simulates the vehicle
// and hands its chassis state and controls to the record; every other
// machine takes the received state and steers its own rigid body toward it.
// The engine's own position replication stays off for race cars.

#include <string>

#include "foundation/Math/MathTypes.h"
#include "race/RaceCar/RaceCar.h"

// What the race car asks of its network player record beyond the engine
// object's ownership. The race game's network player takes this face as a
// further base; a vehicle without a record is its own owner.
class IRaceCarNetRecord {
 public:
  virtual ~IRaceCarNetRecord() = default;
  // The player's name; the record falls back to its own placeholder.
  virtual std::wstring GetRecordNick() const = 0;
  // The vehicle the record names as its player's; null for none.
  virtual IGSObject* GetRecordVehicle() const = 0;
  // The owner's crash and finish time, for every other machine.
  virtual void SendCrash(bool dead) = 0;
  virtual void SendEndRaceTime(float time) = 0;
};

class RaceCarNet;
// The developer display of a copy's received state; it follows the vehicle
// it is given.
class IRaceCarPhantom {
 public:
  virtual ~IRaceCarPhantom() = default;
  virtual void InitFromVehicle(RaceCarNet* vehicle) = 0;
};

// One replicated vehicle state: the chassis and the five control values.
struct RaceCarNetState {
  mtx43 transform;
  vec3 linearVelocity;
  vec3 angularVelocity;
  float throttle = 0.0f;
  float brake = 0.0f;
  float steering = 0.0f;
  float pressure = 0.0f;
  uint8_t nitro = 0;
  // A state with a value that is not a finite number would poison the
  // rigid body it is applied to.
  bool IsFinite() const;
};

class RaceCarNet : public RaceCar {
 public:
  static constexpr int kClassId = 0x28146;
  // Beyond this squared distance from the view camera the copy runs without
  // collisions; the first frame back inside snaps it to the received state.
  static constexpr float kFarDistanceSq = 1000000.0f;
  // Beyond this squared gap the copy is put at the received place at once.
  static constexpr float kTeleportDistanceSq = 4000000.0f;
  static constexpr float kMaxSteerSpeed = 8000.0f;
  static constexpr float kCorrectionStep = 0.02f;

  static CRTTIGameScript<RaceCarNet> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  RaceCarNet();

  void OnCreate() override;
  void OnDestroy() override;
  void OnODEPreStep(float step) override;
  bool OnInputKey(int key, bool pressed) override;
  void Die() override;
  // A race car's wreck is its death in a race: the others hear of it too.
  void Wreck(bool explode) override;

  // ---- the race car's operations it overrides ----
  std::wstring GetRacerName() const override;
  void SetFinishTime(float time) override;
  bool IsNetOwner() override;
  // Only the machine that owns the car runs its physics; a copy follows.
  bool SimulatesPhysics() override { return IsNetOwner(); }
  IGSObject* GetNetPlayer() override { return m_NetPlayer; }
  void SetNetPlayer(IGSObject* record) override { m_NetPlayer = record; }
  using RaceCar::RespawnAt;
  void RespawnAt(const vec3& point, const vec3& forward) override;
  void OnPlaced() override;
  virtual void SetFinishTimeLocal(float time) { RaceCar::SetFinishTime(time); }
  virtual bool CheckNetPlayer();
  // Clear and put back the collision bits of the chassis and wheel bodies.
  virtual void DisableCollisions();
  virtual void RestoreCollisions();

  // ---- the state exchange the network player record runs ----
  void CollectReplicatedState(RaceCarNetState& out);
  // False, and nothing changes, for a state that is not finite.
  bool ApplyReplicatedState(const RaceCarNetState& state);
  // The steering of a copy toward the received state, once a physics step.
  void UpdateNetPosition();

  // ---- developer aids ----
  void TogglePhantom();

  bool m_NativePositionReplication = false;
  IGSObject* m_NetPlayer = nullptr;
  vec3 m_ReplicatedLinearVelocity;
  vec3 m_ReplicatedAngularVelocity;
  mtx43 m_ReplicatedTransform;
  IGSObject* m_Phantom = nullptr;
  bool m_HasReplicatedState = false;
  bool m_WasFar = false;
  // Whether the owner hands its state over; set once the race placed it.
  bool m_ReplicatePhysics = false;

 protected:
  IRaceCarNetRecord* GetNetRecord() const;
  void CreateHighlighter();
  // The collision bits kept while they are switched off.
  uint32_t m_StoredCategory = 0;
  uint32_t m_StoredMask = 0;
  bool m_CollisionsStored = false;
  int m_PhantomId = 0;

 private:
  void SendDeath();
  void SteerTowardReceivedOrientation(bool snap);
  void SteerTowardReceivedPosition(bool snap);
};

// The developer highlighter all race cars share; null until first used.
IGSObject*& RaceCarNetHighlighter();
int& RaceCarNetHighlighterId();
