#pragma once
// The engine's rigid-body binding of a placed object: its bodies are ODE
// bodies in the process-wide physics world (physics_world.h). Besides the
// bodies it keeps what the game sets on it for the contact code and the
// renderer: collision category and mask, the contact table, switches, a
// state word, per-body flags, the detail-switch distances and the body it
// rides on (an actor sitting in a vehicle).
//
// A body sits at the object's place moved by its offset (object space): the
// centre shift for the object's own body, a bone's mesh element for a
// ragdoll. ODE wants the centre of mass at the body's origin, so a shifted
// centre moves the body and leaves the geometry where it was. Between
// physics steps the object is the truth: when the game moves it, its bodies
// follow at the next step; after a step the object follows body 0.

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"

#pragma GCC visibility push(default)

struct dxBody;
class ISGChunk;
struct dxJoint;
class IControlObject;
class CCollisionWorld;
struct SGeomSlot;
struct SVehicleRig;
struct SWalkRig;
struct SBoatRig;

class CPhysicsBind : public IOdePhysicsBind {
 public:
  explicit CPhysicsBind(IControlObject* owner = nullptr);
  CPhysicsBind(const CPhysicsBind&) = delete;
  CPhysicsBind& operator=(const CPhysicsBind&) = delete;
  ~CPhysicsBind() override;

  bool IsEnabled() const override { return enabled_; }
  void Enable(bool enable) override;
  bool IsAsleep() const override;
  void Sleep() override;
  void Wake() override;
  int NoteStillStep(bool still) override {
    restSteps_ = still ? restSteps_ + 1 : 0;
    return restSteps_;
  }
  int GetStillSteps() const { return restSteps_; }
  // What a save kept of the rest (physics_world.h), taken back at a load.
  void TakeRestState(bool asleep, int stillSteps);
  // After a step of the world, for a binding awake through it: still for
  // kRestSteps steps in a row, a loose body rests.
  void CountTowardsRest();
  // What the rest test takes as still for a loose body (cm/s, rad/s, steps
  // in a row): slower than a crate settles, faster than it creeps.
  static constexpr float kRestLinearSpeed = 2.0f;
  static constexpr float kRestAngularSpeed = 0.05f;
  static constexpr int kRestSteps = 15;
  int GetBodyCount() const override { return static_cast<int>(bodies_.size()); }
  void CreateBody() override { EnsureBody(); }
  void Reset() override;

  vec3 GetBodyVelocity(int body) const override;
  bool SetBodyVelocity(int body, const vec3& velocity) override;
  bool AddBodyVelocity(int body, const vec3& velocity) override;
  vec3 GetBodyAngularVelocity(int body) const override;
  bool SetBodyAngularVelocity(int body, const vec3& velocity) override;
  vec3 GetBodyPointVelocity(int body, const vec3& point) const override;
  vec3 GetAverageVelocity() const override;
  void AddVelocityToAll(const vec3& velocity) override;

  vec3 GetBodyPosition(int body) const override;
  bool SetBodyPosition(int body, const vec3& position) override;
  mtx43 GetBodyTransform(int body) const override;
  bool SetBodyTransform(int body, const mtx43& transform) override;

  bool AddBodyForce(int body, const vec3& force) override;
  bool AddBodyForceAtPoint(int body, const vec3& force, const vec3& point) override;
  bool AddBodyTorque(int body, const vec3& torque) override;

  float GetMass() const override { return mass_; }
  bool SetMass(float mass) override;
  bool SetMass(float mass, const vec3& inertiaScale, const vec3& centreShift) override;
  float GetBodyMass(int body) const override;
  vec3 GetCentreShift() const override { return centreShift_; }

  float GetSpeedLimit() const override { return speedLimit_; }
  void SetSpeedLimit(float speed) override { speedLimit_ = speed; }

  // What the game set on the binding and each body's place, orientation,
  // velocities and offset in a save (physics_bind_save.cpp). The load
  // changes nothing when the chunk failed or a value is not finite.
  void SaveState(ISGChunk* chunk) const;
  // A loaded binding makes its bodies again where the saved game made them,
  // so the world can have them in the saved game's order (physics_world.h).
  bool IsRemakePending() const { return remakePending_; }
  uint64_t GetMadeStamp() const { return madeStamp_; }
  void RemakeAsSaved();
  bool LoadState(ISGChunk* chunk);

  bool EnableRagdoll(const std::vector<std::string>& bones) override;
  void DisableRagdoll() override;
  bool IsRagdoll() const override { return ragdoll_; }
  const std::vector<std::string>& GetRagdollBones() const override { return bones_; }
  void BlendToAnimation(int animation, float seconds, int mode) override {
    (void)mode;
    blendAnimation_ = animation;
    blendTime_ = seconds;
  }
  int GetBlendAnimation() const override { return blendAnimation_; }
  float GetBlendTime() const override { return blendTime_; }

  uint32_t GetCollisionCategory() const override { return category_; }
  // What the binding meets changes: a resting body looks again.
  void SetCollisionCategory(uint32_t bits) override {
    if (bits != category_) Wake();
    category_ = bits;
  }
  uint32_t GetCollisionMask() const override { return mask_; }
  void SetCollisionMask(uint32_t bits) override {
    if (bits != mask_) Wake();
    mask_ = bits;
  }

  bool SetContactParams(int surface, int body, const SContactParams& params) override;
  bool GetContactParams(int surface, int body, SContactParams& out) const override;
  bool SetSurfaceFriction(int surface, int body, float friction) override;
  float GetSurfaceFriction(int surface, int body) const override;

  bool GetSwitch(int index) const override;
  void SetSwitch(int index, bool on) override;
  uint32_t GetState() const override { return state_; }
  void SetState(uint32_t state) override { state_ = state; }
  bool GetBodyFlag(int flag, int body) const override;
  bool SetBodyFlag(int flag, int body, bool on) override;
  float GetBodyParam(int param, int body) const override;
  bool SetBodyParam(int param, int body, float value) override;
  float GetFirstCoefficient() const override { return coefficients_[0]; }
  void SetFirstCoefficient(float value) override { coefficients_[0] = value; }
  float GetSecondCoefficient() const override { return coefficients_[1]; }
  void SetSecondCoefficient(float value) override { coefficients_[1] = value; }

  void SetVector(const vec3& value) override { vector_ = value; }
  vec3 GetVector() const override { return vector_; }

  void SetDetailDistances(float far, float outside, float third) override;
  float GetDetailFar() const override { return detailFar_; }
  float GetDetailOutside() const override { return detailOutside_; }
  float GetDetailThird() const override { return detailThird_; }
  int GetDetailLevel() const override;

  void AttachTo(IOdePhysicsBind* carrier) override { carrier_ = carrier; }
  IOdePhysicsBind* GetCarrier() const override { return carrier_; }

  float GetStepTime() const override;

  // Engine side (the physics world and the collision code).
  IControlObject* GetOwner() const { return owner_; }
  dxBody* GetBodyHandle(int body) const { return HasBody(body) ? bodies_[body] : nullptr; }
  // The force gathered on a body for the coming step (zero for no body).
  vec3 GetBodyForce(int body) const;
  // The body a mesh element's geometry belongs to: its bone's while a
  // ragdoll, else body 0; -1 without bodies.
  int BodyOfElement(int element) const;
  // Moves the bodies to the owner's place, keeping their motion.
  void PlaceBodiesAtOwner();
  // The owner's world frame as body 0 has it now.
  mtx43 OwnerFrameFromBody() const;
  // Damping of the body parameters, then the linear limit (0 or less: the
  // given default) and the angular cap.
  void ApplyDampingAndLimits(float seconds, float defaultLinearLimit, float angularCap);

  // Vehicle physics (physics_vehicle_bind.cpp).
  bool IsVehicle() const override { return vehicle_ != nullptr; }
  int GetChassisBody() const override { return vehicle_ ? 0 : -1; }
  int GetWheelBody(int wheel) const override { return IsWheel(wheel) ? wheel + 1 : -1; }
  int GetWheelJoint(int wheel) const override { return IsWheel(wheel) ? wheel : -1; }
  vec3 GetWheelContactPoint(int wheel) const override;
  vec3 GetWheelContactNormal(int wheel) const override;
  void GetWheelSuspensionForce(int wheel, vec3& force, int mode) const override;
  float GetWheelAngularVelocity(int wheel) const override;
  bool SetWheelAngularVelocity(int wheel, float spin) override;
  bool AddWheelTorque(int wheel, float torque) override;
  bool SetWheelSuspensionERP(int wheel, float erp) override;
  bool SetWheelSuspensionCFM(int wheel, float cfm) override;
  float GetWheelSuspensionERP(int wheel) const override;
  float GetWheelSuspensionCFM(int wheel) const override;
  bool SetWheelState(int wheel, int state) override;
  int GetWheelState(int wheel) const override;
  void SetJointParamEnabled(int param, int joint, int flag) override;
  void SetJointParamValue(int param, int joint, float value) override;
  void SetJointParamValue2(int param, int joint, float value) override;
  void SetJointParamLimitA(int param, int joint, float value) override;
  void SetJointParamLimitB(int param, int joint, float value) override;
  void SetBuiltInControls(float a, float b, float c, float d) override;
  void SetVehicleTuning(float a, float b, float c) override;
  void SetStabilityDamping(float value) override;
  void SetRolloverDamping(float value) override;
  void SetAirborneDamping(float value) override;
  void SetVehicleSetting(float value) override;
  void SetupOptionA(int value) override;
  void SetupOptionB(int value) override;
  void SetJointParamMode(int param, int joint, int mode) override;
  void SetJointParamErp(int param, int joint, float value) override;
  void SetJointParamCfm(int param, int joint, float value) override;
  bool SetGeomCollideBits(int geom, int kind, uint32_t bits) override;
  int GetWheelGeom(int wheel) const override;
  uint32_t GetGeomCollideFlags(int geom) const override;
  bool SetGeomCollideFlags(int geom, uint32_t flags) override;
  void SetSleepThresholds(float linear, float angular, float time) override {
    sleepThresholds_ = vec3(linear, angular, time);
  }
  vec3 GetSleepThresholds() const override { return sleepThresholds_; }
  void SetUpdatePriority(int priority) override;
  int GetUpdatePriority() const override { return updatePriority_; }
  void SetContactResponse(int kinds) override { contactResponse_ = kinds & kRespondAll; }
  int GetContactResponse() const override { return contactResponse_; }
  // Walk physics (physics_walk_bind.cpp).
  bool IsWalk() const override { return walk_ != nullptr; }
  bool SetLockPosition(bool lock) override;
  bool SetLockRotation(bool lock) override;
  bool IsPositionLocked() const override;
  bool IsRotationLocked() const override;
  bool SetAlternateCollisions(bool on, const char* script) override;
  bool AreAlternateCollisionsOn() const override;
  bool SetBodyHeld(int body, bool held) override;
  bool IsBodyHeld(int body) const override { return HasBody(body) && held_.count(body) != 0; }
  std::vector<float> GetVehicleValue(const std::string& key) const override;
  // Joints to another binding's bodies (physics_body_joint.cpp).
  int CreateBodyJoint(int body, IOdePhysicsBind* other, int otherBody, const vec3& anchor) override;
  bool DestroyBodyJoint(int joint) override;
  int GetJointBody(int joint, int index) const override;
  bool SetJointAnchor(int joint, const vec3& anchor) override;
  bool GetJointAnchor(int joint, vec3& out) const override;
  size_t GetBodyJointCount() const { return bodyJoints_.size(); }
  bool SetWorldJoint(const SWorldJoint& joint) override;
  void RemoveWorldJoint() override;
  bool HasWorldJoint() const override { return worldJoint_ != nullptr; }
  // One body on a fixed joint to the world: it cannot move, whatever meets it.
  bool IsWeldedToWorld() const { return worldJoint_ && worldJointSpec_.type == SWorldJoint::kFixed && bodies_.size() == 1; }
  void CreatePlant() override;
  void DropPlant() override;
  bool IsPlant() const override { return plant_; }
  int GetWorldJointType() const override { return worldJoint_ ? worldJointSpec_.type : SWorldJoint::kNone; }
  float GetWorldJointPosition() const override;
  bool GetWorldJointAngles(float& first, float& second) const override;
  bool SetWorldJointLimits(float low, float high) override;
  bool SetWorldJointMotor(float velocity, float force) override;
  float GetWorldJointMotorVelocity() const override;
  bool SetWorldJointMotorVelocity(float velocity) override;
  vec3 GetWorldJointAxis() const override;
  bool SetWorldJointParam(int param, float value) override;
  float GetWorldJointParam(int param) const override;
  bool SetWorldJointFrame(const vec3& anchor, const vec3& axis, const vec3& axis2) override;
  void SetObjectFollowsBodies(bool follows) override;
  bool DoesObjectFollowBodies() const override { return objectFollows_; }
  void SetVolumeType(int type) override;
  int GetVolumeType() const override { return volumeType_; }
  // The volume's shape in a collision world at the owner's frame; false
  // when the object collides with its own boxes. `placed` as for the
  // alternate shapes.
  bool MakeVolumeGeoms(CCollisionWorld& world, const mtx43& frame, std::vector<std::unique_ptr<SGeomSlot>>& slots,
                       bool& placed) const;
  void SetRollingFriction(float value) override { rollingFriction_ = value > 0.0f ? value : 0.0f; }
  float GetRollingFriction() const override { return rollingFriction_; }
  void SetKeptAboveGround(bool kept) override { keptAboveGround_ = kept; }
  bool IsKeptAboveGround() const override { return keptAboveGround_; }
  void AppendDebugText(std::string& text) const override;

  // Engine side of the vehicle. Building reads the description (a bare name
  // under the vehicle folder) and puts the vehicle at the owner's place at
  // rest; a description that fails leaves the binding as it was and answers
  // false. Dropping goes back to no bodies.
  bool CreateVehicle(const char* script);
  void DropVehicle();
  // The world's contact phase: forget the wheels' contacts, then hear of
  // each contact point of a body (normal towards the body).
  void BeginContacts();
  // Before the world steps: the ends of the suspension travel engage where
  // a hub would pass them, and a walker's locks take note of its body.
  void PrepareStep(float seconds);
  // Before the step: force and torque accumulators past what a step can
  // take are dropped. After it: a body whose state is no longer finite (or
  // left the world) goes back to where it last stood sound, at rest and
  // asleep. Either says so once in the crash log for the whole binding.
  void KeepStepInputsSound();
  void KeepBodiesSound();
  void NoteContact(int body, const vec3& position, const vec3& normal, float depth);
  // The vehicle's geoms in a collision world, riding on their bodies; false
  // when the binding is not a vehicle (the owner then builds its own).
  bool MakeVehicleGeoms(CCollisionWorld& world, std::vector<std::unique_ptr<SGeomSlot>>& slots);
  // True while geoms made by MakeVehicleGeoms still ride the bodies they were
  // put on (false once a body was made anew or let go).
  bool VehicleGeomsRideBodies(const std::vector<std::unique_ptr<SGeomSlot>>& slots) const;

  // Engine side of walk physics. Making it keeps one body (a vehicle or a
  // ragdoll goes back to the object's own body), unlocked in the object's
  // own shapes; dropping it lets the body go free in the object's own
  // shapes. Before each step the locks take note of the body, after
  // it they give back what they hold.
  void CreateWalk();
  void DropWalk();
  void PrepareWalkStep();
  void HoldWalkLocks();
  // The alternate shapes in a collision world at the owner's frame; false
  // when the walker stands in its own shapes. `placed` is false, with
  // nothing kept, when the frame was refused.
  bool MakeAlternateGeoms(CCollisionWorld& world, const mtx43& frame, std::vector<std::unique_ptr<SGeomSlot>>& slots,
                          bool& placed) const;

  // Engine side of the boat (physics_boat_bind.cpp). Building reads the
  // hull's description and gives the object one body of the hull's mass,
  // centred in its box; a description that fails leaves the binding as it
  // was and answers false. The water marks the hull wet for the step it
  // lies in; after the water's push the boat is driven for that step.
  bool CreateBoat(const char* script);
  void DropBoat();
  void NoteInWater(int body);
  void DriveBoat(float seconds);
  bool IsBoat() const override { return boat_ != nullptr; }
  bool SetBoatParam(int index, float value) override;
  float GetBoatParam(int index) const override;
  bool SetBoatEngine(bool on) override;
  bool IsBoatEngineOn() const override;
  bool SetBoatThrust(float thrust) override;
  float GetBoatThrust() const override;
  bool SetBoatRudder(float degrees) override;
  float GetBoatRudder() const override;
  bool IsBoatAfloat() const override;
  void AppendBoatDebugText(std::string& text) const;

  // The developer's hand (physics_grab.cpp).
  bool Grab(const vec3& point) override;
  void Release() override { grabbed_ = false; }
  bool MoveGrabTo(const vec3& point) override;
  bool IsGrabbed() const override { return grabbed_; }
  vec3 GetGrabPoint() const override;
  std::string GetGrabInfo() const override;

 private:
  bool grabbed_ = false;
  vec3 grabOffset_;  // from body 0 to the held point

  bool IsWheel(int wheel) const { return vehicle_ && wheel >= 0 && wheel < kVehicleWheelCount; }
  void Keep(std::string_view key, std::initializer_list<float> values);
  // The joint setters' keys: "<name> <param> <joint>", the setter's name by
  // its place in the bind's table of them.
  void KeepJointParam(int setter, int param, int joint, float value);
  void MakeVehicleBodies(const vec3& velocity);
  void SpreadVehicleMass();
  void JoinVehicleBodies();
  void LimitWheelTravel();
  void SaveVehicleState(ISGChunk* chunk) const;
  void TakeWalk(std::unique_ptr<SWalkRig> walk);
  bool IsSameVehicle(const SVehicleRig& rig, const vec3& centreShift) const;
  void TakeWheelRigs(const SVehicleRig& rig);
  void EnsureBody();
  void ClearBodies();
  void MakeBodies(const std::vector<vec3>& offsets, const vec3& velocity);
  void SpreadMass();
  std::vector<vec3> RagdollOffsets(const std::vector<std::string>& bones) const;
  mtx43 OwnerFrame() const;

  IControlObject* owner_ = nullptr;
  // When (by the world's count) and at which frame the bodies were made;
  // while `makingFrame_` is set, bodies are made at it instead of the owner.
  uint64_t madeStamp_ = 0;
  mtx43 madeFrame_;
  const mtx43* makingFrame_ = nullptr;
  bool remakePending_ = false;
  std::vector<dxBody*> bodies_;
  // Each body's last sound place and turn (position, then quaternion).
  struct SSoundState {
    double position[3] = {0, 0, 0};
    double rotation[4] = {1, 0, 0, 0};
    bool taken = false;
  };
  std::vector<SSoundState> soundStates_;
  bool unsoundInputLogged_ = false;
  bool unsoundBodyLogged_ = false;
  std::vector<dxJoint*> joints_;
  struct SBodyJoint {
    int handle = 0;
    int body = -1;
    dxJoint* joint = nullptr;
    CPhysicsBind* partner = nullptr;
  };
  std::vector<SBodyJoint> bodyJoints_;
  int nextBodyJoint_ = 1;
  // The bindings whose body joints hold on to this one's bodies, once per joint.
  std::vector<CPhysicsBind*> jointHolders_;
  void DropBodyJoints();
  void ForgetHolder(CPhysicsBind* holder);
  // This binding's bodies go: the joints of others that held them go too,
  // and their owners hear of each (a joint left hanging from one side only
  // would drag its body towards where the other was).
  void ReleaseJointHolders();
  void LoseJointsTo(const CPhysicsBind* partner);
  // The world joint and what it was made from, kept so bodies made anew
  // get it again; the brake of a dig-in joint rides along.
  SWorldJoint worldJointSpec_;
  bool worldJointWanted_ = false;
  dxJoint* worldJoint_ = nullptr;
  // A ragdoll hung on a ball holds every bone body at the point, so the
  // solver carries each bone's weight there rather than through body 0.
  std::vector<dxJoint*> worldJointBones_;
  bool plant_ = false;
  dxJoint* worldBrake_ = nullptr;
  float rollingFriction_ = 0.0f;
  bool keptAboveGround_ = false;
  int volumeType_ = kVolumeBox;
  void MakeWorldJoint();
  void DropWorldJoint();
  std::vector<vec3> offsets_;
  std::vector<uint32_t> bodyFlags_;
  std::vector<float> bodyParams_;
  std::vector<std::string> bones_;
  std::map<std::pair<int, int>, SContactParams> contacts_;
  std::map<std::pair<int, int>, float> surfaceFriction_;
  int contactResponse_ = kRespondAll;
  bool objectFollows_ = true;
  std::set<int> held_;
  // Held bodies made anew (or given new mass) stay held.
  void ApplyHeld();
  bool ragdoll_ = false;
  int blendAnimation_ = -1;
  float blendTime_ = 0.0f;
  bool enabled_ = true;
  int restSteps_ = 0;
  float mass_ = kDefaultMass;
  vec3 inertiaScale_{1.0f, 1.0f, 1.0f};
  vec3 centreShift_;
  float speedLimit_ = 0.0f;
  uint32_t category_ = 1;
  uint32_t mask_ = kAllCollisionBits;
  bool switches_[kSwitchCount] = {};
  uint32_t state_ = 0;
  vec3 vector_;
  float detailFar_ = kDefaultDetailFar;
  float detailOutside_ = kDefaultDetailOutside;
  float detailThird_ = kDefaultDetailThird;
  IOdePhysicsBind* carrier_ = nullptr;
  float coefficients_[2] = {1.0f, 1.0f};
  std::unique_ptr<SVehicleRig> vehicle_;
  std::unique_ptr<SWalkRig> walk_;
  std::unique_ptr<SBoatRig> boat_;
  std::map<int, uint32_t> geomFlags_;
  vec3 sleepThresholds_;
  int updatePriority_ = 0;
};

#pragma GCC visibility pop
