#pragma once
// The rigid-body world: one ODE world for every binding's bodies, stepped by
// the frame loop's physics stage with a fixed step, as many times as the
// frame's game time needs (1/60 s frames: 0 or 1 step, 1/30 s frames: 1 or
// 2), so a run does not depend on the frame step. Each step, in this order:
//   1. bodies of objects the game moved since the last step go to them;
//   2. OnODEPreStep(step) of every object with live physics, by object id;
//   3. each level's geoms collide (object id, then geom index; never by
//      address), one contact joint per contact with the contact table's
//      parameters; OnODECollision to both objects of each contact point, and
//      the ragdoll request to an object met harder than kRagdollContactSpeed;
//   4. dWorldQuickStep, each island's constraint order drawn from the
//      level's step count and the island alone; a body the step carried
//      from above the ground to under it goes back (terrain_crossing.h);
//      then body damping, the speed limit and the angular-speed cap;
//   5. every object follows its body 0, then OnODEPostUpdate, by object id.
// A binding at rest (its bodies disabled: ODE's rest test for loose bodies,
// the game's own for vehicles) takes no part in 3 to 5 but for the hooks:
// it meets only what moves, and such a contact wakes it inside the solver.
// Objects with live physics: those whose binding is enabled and has bodies.
// Everything else in a level (terrain, simple objects, placed objects with
// the collision flag) is fixed geometry their bodies meet.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/level/control_object_memo.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_water.h"
#include "platform/engine/physics/terrain_crossing.h"

#pragma GCC visibility push(default)

struct dxWorld;
struct dxJointGroup;
class CPhysicsBind;
class IControlObject;
class IGSObject;
class ILevel;

// The last argument of OnODECollision: the other side is fixed geometry
// (terrain, a simple object, an object without live physics).
inline constexpr int kContactFlagFixedOther = 0x1;
// The other side's surface flags ride in the same argument: a simple
// object's flags within this mask (respawn, destroy and no-ride surfaces).
inline constexpr uint32_t kContactSurfaceFlagMask = 0xFFFFFF00u;

// A contact joint of the last step: the two objects by id (0 for the level's
// own geometry), in pair order, and the ODE contact mode it got.
struct SContactRecord {
  int objectA = 0;
  int objectB = 0;
  int mode = 0;
};

class CPhysicsWorld : public IOdeManagerBind {
 public:
  static constexpr float kStepSeconds = 0.02f;
  static constexpr double kWholeStep = 0.02;
  static constexpr float kDefaultGravity = 2280.0f;
  // A contact whose closing speed is above this asks the object it meets
  // (unless it is a ragdoll already) to become one.
  static constexpr float kRagdollContactSpeed = 500.0f;
  static constexpr float kDefaultSpeedLimit = 20000.0f;
  static constexpr float kMaxAngularSpeed = 100.0f;
  static constexpr int kMaxContactsPerPair = 8;
  // The solver's iterations per step. Ten would make the Oval race cheaper
  // and still finish it, but the suspension's end stops then give under a
  // car dropped from high, a car on its roof no longer rights itself at a
  // respawn and a loose wheel fails to settle: twenty keeps all of them.
  static constexpr int kQuickStepIterations = 20;

  // What a save keeps of the stepping, so a loaded level steps on exactly as
  // the saved one would: the frame time not stepped yet and where the
  // solver's random stream stands (it shuffles the constraints it solves).
  struct SSteppingState {
    double pending = 0.0;
    // The level's steps so far: each step seeds the solver's stream from it.
    uint64_t solverSteps = 0;
    // The steps taken so far: the physics clock the game stamps its
    // contacts and landings with.
    uint64_t steps = 0;
    // How many times bindings have made their bodies (physics_bind.h).
    uint64_t bodiesMade = 0;
    bool hasSteps = false;
  };
  SSteppingState GetSteppingState() const;
  void SetSteppingState(const SSteppingState& state);
  // A live binding's rest as a save keeps it: resting, or found still for
  // so many steps in a row (physics_bind.h).
  struct SRestState {
    int id = 0;
    bool asleep = false;
    int stillSteps = 0;
  };
  static constexpr int kMaxStillSteps = 1000000;
  // Those with anything to keep, in id order.
  std::vector<SRestState> GetRestStates();
  // A loaded level's rests, taken at its next step once its bodies are made.
  void SetPendingRestStates(std::vector<SRestState> states) { pendingRest_ = std::move(states); }
  // The objects whose boxes the game moved in the last step or since: at
  // the next step they reach what rests (in id order).
  std::vector<int> GetMovedIds();
  // A loaded level's: at its next step the load's own placing of each
  // object counts as no move, and only these count as moved, as they did
  // in the game that saved.
  void SetPendingMovedIds(std::vector<int> ids) {
    pendingMoved_ = std::move(ids);
    settlePending_ = true;
  }

  CPhysicsWorld();
  CPhysicsWorld(const CPhysicsWorld&) = delete;
  CPhysicsWorld& operator=(const CPhysicsWorld&) = delete;
  ~CPhysicsWorld() override;

  dxWorld* GetWorld();
  // Gravity pulls along -y (cm/s^2).
  float GetGravity() const override { return gravity_; }
  void SetGravity(float gravity);

  // A level starts: its gravity, the solver's stream (quickstep's constraint
  // order) back to the level's first step, and the step phase back to zero,
  // so a level runs the same every time it is loaded.
  void BeginLevel(float gravity);
  // Runs the steps the frame's time needs (the frame loop's physics stage).
  void AdvanceFrame(double seconds);
  // One step of the whole world.
  void Step();
  // Time of the physics world: whole steps run since the engine started.
  double GetPhysicsTime() const override { return static_cast<double>(steps_) * kWholeStep; }
  float GetStepTime() const override { return kStepSeconds; }
  bool IsStepping() const override;
  void DrawDebugLine(const vec3& from, const vec3& to, uint32_t colour, float width) override;
  uint64_t GetStepCount() const { return steps_; }
  // The seed of ODE's random stream for the level's step `solverStep`.
  static unsigned long SolverSeedOfStep(uint64_t solverStep);
  // True while the world moves objects after a step (they are not "moved by the game").
  bool IsApplyingBodies() const { return applying_; }
  // Contact joints made in the last step, in the order they were made.
  const std::vector<SContactRecord>& GetLastContacts() const { return lastContacts_; }

  // Puts the frame step into the frame loop's physics stage unless it is there
  // (a reset of the frame loop drops it; each new body puts it back).
  void EnsureFrameHook();
  int GetLiveBodyCount() const { return liveBodies_; }
  // A binding made, replaced, switched on or off, its bodies made or dropped
  // or its update priority changed: the list of what steps is taken again.
  void NoteLiveChange() {
    ++liveGeneration_;
    ++classGeneration_;
  }
  // Geoms made or dropped, a collision flag or a parent changed: with the
  // live list, all an object's broad-phase class stands on.
  void NoteCollisionClassChange() { ++classGeneration_; }
  uint64_t GetCollisionClassGeneration() const { return classGeneration_; }
  // What one object's own class stands on changed (its collision flag, its
  // geoms made anew, its parent): the collision world holding its geoms is
  // told which one (CCollisionWorld::NoteClassChangeOf). The racers' ground
  // traces step every quad out and back in several times a step, and a
  // change counted for everyone walked every object of the level each time.
  void NoteObjectClassChange() { ++objectClassChanges_; }
  uint64_t GetObjectClassChanges() const { return objectClassChanges_; }
  // What a class stands on changed without telling anyone (a water-volume
  // flag, whether an object follows its bodies): the next walk any change
  // brings about takes every object, as it always did.
  void NoteQuietClassChange() { ++quietChanges_; }
  uint64_t GetQuietClassChanges() const { return quietChanges_; }
  // Back to a fresh start (engine reset): gravity, time, phase, generator.
  void Reset();

 private:
  friend class CPhysicsBind;
  using SLive = engine::physics::SLiveBody;
  // An object that has an engine part, as the object list last stood.
  struct SKnownControl {
    int id = 0;
    IGSObject* object = nullptr;
    IControlObject* control = nullptr;
  };
  // The object list changes far less often than the world steps, so the
  // type checks over it are kept until the object manager reports a change.
  void RefreshKnownObjects();
  // Kept until the object list or a binding changes: twice a step it would
  // otherwise walk every object and its binding, mostly to find nothing.
  const std::vector<SLive>& CollectLive();
  // Whether some level holding a live body is active and not standing still
  // (or a body has no level).
  bool AnyBodyLevelAwake();
  uint64_t NextMadeStamp() { return ++bodiesMade_; }
  // A loaded binding will make its bodies again, at the next step, in the
  // order the saved game made them.
  void NoteSavedMaking(uint64_t stamp);
  void RemakeSavedBodies();
  void TakePendingRest();
  void SettleLoadedPlacements();
  void CollideLevel(ILevel& level);
  void FollowBodies(const std::vector<SLive>& live);
  // Bodies in water volumes are held up and carried, and hear of the water.
  void ApplyWater(const std::vector<SLive>& live);

  dxWorld* world_ = nullptr;
  dxJointGroup* contactGroup_ = nullptr;
  int liveBodies_ = 0;
  int hookHandle_ = 0;
  float gravity_ = kDefaultGravity;
  double pending_ = 0.0;
  uint64_t steps_ = 0;
  uint64_t solverSteps_ = 0;
  engine::physics::CTerrainCrossings terrainCrossings_;
  uint64_t bodiesMade_ = 0;
  bool remakePending_ = false;
  std::vector<SRestState> pendingRest_;
  std::vector<int> pendingMoved_;
  bool settlePending_ = false;
  bool applying_ = false;
  std::vector<engine::physics::water::SWaterHit> waterHits_;
  std::vector<int> waterVolumes_;  // flagged objects, as the object list last stood
  std::vector<SContactRecord> lastContacts_;
  bool knownValid_ = false;
  uint64_t knownGeneration_ = 0;
  std::vector<SKnownControl> knownControls_;  // id order
  std::vector<ILevel*> knownLevels_;          // id order
  CControlObjectMemo knownCasts_;
  std::unordered_map<const IControlObject*, IGSObject*> knownObjectOf_;
  uint64_t liveGeneration_ = 0;
  uint64_t classGeneration_ = 0;
  uint64_t objectClassChanges_ = 0;
  uint64_t quietChanges_ = 0;
  bool liveValid_ = false;
  uint64_t liveKnownGeneration_ = 0;
  uint64_t liveTakenGeneration_ = 0;
  std::vector<SLive> live_;  // update priority order, then id order
};

namespace engine {
CPhysicsWorld& PhysicsWorld();
}

#pragma GCC visibility pop
