#pragma once
// IOdePhysicsBind: the rigid-body binding of a placed object, as the game
// sees it (IControlObject::OdePhysicsBind). The engine's own binding lives in
// physics_bind.h; tests hand objects a recording stand-in through the same
// interface.
//
// Bodies are numbered from 0: one body for a plain object, one per bone
// while the object is a ragdoll. Units are the game's: cm, cm/s, rad/s, kg.
// An operation on a body that does not exist changes nothing (setters answer
// false, getters the zero vector or -1 where they say so).

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

// What the contacts of a body with one surface get (the binding's contact
// table, keyed by surface number and body). `mode` is in the game's flag
// layout (physics_ode_mapping.h); `softness` is the contact's error
// reduction, `slip` the force-dependent sliding of both friction directions.
struct SContactParams {
  bool enabled = true;
  int mode = 0;
  float bounce = 0.0f;
  float friction = 1.0f;
  float friction2 = 1.0f;
  float softness = 0.2f;
  float slip = 0.0f;
  bool operator==(const SContactParams&) const = default;
};

// A joint that holds body 0 to the world: a gate's hinge, a sign's bolts,
// a post dug into the ground. Kinds as the game numbers them: 1 dig-in (a
// ball whose turning a brake holds back), 2 ball, 3 hinge, 4 slider, 5
// fixed, 6 universal (about the axis and the one across it). The anchor
// and axis are in world space; the limits are degrees for the turning
// joints and cm for the slider, measured from where the body stood when the
// joint was made. A larger springiness makes the stops and a fixed joint
// firmer; the motor drives towards its velocity (degrees or cm per second)
// with at most its force.
struct SWorldJoint {
  static constexpr int kNone = 0, kDigIn = 1, kBall = 2, kHinge = 3, kSlider = 4, kFixed = 5, kUniversal = 6;
  int type = kNone;
  vec3 anchor;
  vec3 axis{0.0f, 1.0f, 0.0f};
  float low = -100000000.0f;
  float high = 100000000.0f;
  float springiness = 10.0f;
  float motorVelocity = 0.0f;
  float motorForce = 0.0f;
  // A universal joint's second axis, world space; the zero vector takes a
  // unit vector across the first.
  vec3 axis2;
};

class IOdePhysicsBind {
 public:
  // The detail-switch distances (cm) the engine uses when a placed object
  // gives none of its own.
  static constexpr float kDefaultDetailFar = 3000.0f;
  // The engine's fixed physics step, over which an impulse is delivered.
  static constexpr float kImpulseStepSeconds = 0.02f;
  static constexpr float kDefaultDetailOutside = 8000.0f;
  static constexpr float kDefaultDetailThird = 20000.0f;
  static constexpr float kDefaultMass = 1.0f;
  static constexpr uint32_t kAllCollisionBits = 0xffffffffu;
  static constexpr int kSwitchCount = 4;
  static constexpr int kBodyParamCount = 4;

  virtual ~IOdePhysicsBind() = default;

  virtual bool IsEnabled() const = 0;
  virtual void Enable(bool enable) = 0;
  // At rest: an enabled binding whose bodies have left the solver and the
  // collision pass. A contact with something moving, a force, a velocity or
  // a place set on a body, or the game moving its object wakes it again.
  virtual bool IsAsleep() const = 0;
  // Puts the bodies at rest now (the game's own rest test decided so).
  virtual void Sleep() = 0;
  virtual void Wake() = 0;
  // The game's own rest test counts here, so a save keeps the count: the
  // steps in a row it found the binding still, 0 after one it did not.
  virtual int NoteStillStep(bool still) = 0;

  virtual int GetBodyCount() const = 0;
  bool HasBody(int body) const { return body >= 0 && body < GetBodyCount(); }
  // Makes the object's own body when it has none, at the object's place.
  virtual void CreateBody() = 0;
  // Back to one body at rest (a vehicle: the whole vehicle at rest with
  // every wheel on), flags, switches and state cleared.
  virtual void Reset() = 0;

  // Motion of one body.
  virtual vec3 GetBodyVelocity(int body) const = 0;
  virtual bool SetBodyVelocity(int body, const vec3& velocity) = 0;
  virtual bool AddBodyVelocity(int body, const vec3& velocity) = 0;
  virtual vec3 GetBodyAngularVelocity(int body) const = 0;
  virtual bool SetBodyAngularVelocity(int body, const vec3& velocity) = 0;
  // Velocity of a world point carried by the body.
  virtual vec3 GetBodyPointVelocity(int body, const vec3& point) const = 0;
  // The mean velocity of all bodies; zero without bodies.
  virtual vec3 GetAverageVelocity() const = 0;
  // Adds the velocity to every body.
  virtual void AddVelocityToAll(const vec3& velocity) = 0;

  // Place of one body: its centre of mass, and its frame (rows: left, up,
  // forward, position).
  virtual vec3 GetBodyPosition(int body) const = 0;
  virtual bool SetBodyPosition(int body, const vec3& position) = 0;
  virtual mtx43 GetBodyTransform(int body) const = 0;
  virtual bool SetBodyTransform(int body, const mtx43& transform) = 0;

  // Forces act during the coming physics step only.
  virtual bool AddBodyForce(int body, const vec3& force) = 0;
  virtual bool AddBodyForceAtPoint(int body, const vec3& force, const vec3& point) = 0;
  // A blow at a world point: the force that gives the impulse over one fixed
  // physics step, so the body's momentum changes by it at the next step.
  virtual bool AddBodyImpulseAtPoint(int body, const vec3& impulse, const vec3& point) {
    return AddBodyForceAtPoint(body, impulse * (1.0f / kImpulseStepSeconds), point);
  }
  virtual bool AddBodyTorque(int body, const vec3& torque) = 0;

  // The binding's mass value (spread over the bodies); non-positive values
  // are refused. The second form scales the inertia per axis and shifts the
  // centre of mass (object space) away from the object's origin.
  virtual float GetMass() const = 0;
  virtual bool SetMass(float mass) = 0;
  virtual bool SetMass(float mass, const vec3& inertiaScale, const vec3& centreShift) = 0;
  // -1 for a body that does not exist.
  virtual float GetBodyMass(int body) const = 0;
  virtual vec3 GetCentreShift() const = 0;

  // Linear speed limit of every body (cm/s); 0 or less: the world's limit.
  virtual float GetSpeedLimit() const = 0;
  virtual void SetSpeedLimit(float speed) = 0;

  // Ragdoll: one body per named bone, each starting with the velocity the
  // object's own body had. Off returns to the single body with the mean velocity.
  virtual bool EnableRagdoll(const std::vector<std::string>& bones) = 0;
  virtual void DisableRagdoll() = 0;
  virtual bool IsRagdoll() const = 0;
  virtual const std::vector<std::string>& GetRagdollBones() const = 0;
  // A ragdoll drawn towards an animation's pose over `seconds`; the id -1
  // with 0 s lets it go. Headless the bodies stay under physics alone: the
  // binding keeps what it was asked for whoever reads it.
  virtual void BlendToAnimation(int animation, float seconds, int mode) { (void)animation, (void)seconds, (void)mode; }
  virtual int GetBlendAnimation() const { return -1; }
  virtual float GetBlendTime() const { return 0.0f; }

  // A contact pair is made only when each side's category meets the other's mask.
  virtual uint32_t GetCollisionCategory() const = 0;
  virtual void SetCollisionCategory(uint32_t bits) = 0;
  virtual uint32_t GetCollisionMask() const = 0;
  virtual void SetCollisionMask(uint32_t bits) = 0;

  // The contact table (see SContactParams); false for a body that does not exist.
  virtual bool SetContactParams(int surface, int body, const SContactParams& params) = 0;
  // False when the table has no entry for the pair.
  virtual bool GetContactParams(int surface, int body, SContactParams& out) const = 0;
  // A body's own friction on one surface (1 unless set): the friction of
  // its contacts with that surface where the contact table has no entry for
  // the pair. Setting answers false for a body that does not exist or a
  // value below 0.
  virtual bool SetSurfaceFriction(int surface, int body, float friction) {
    (void)surface, (void)body, (void)friction;
    return false;
  }
  virtual float GetSurfaceFriction(int surface, int body) const {
    (void)surface, (void)body;
    return 1.0f;
  }

  // Numbered switches the physics code reads (false outside the range).
  virtual bool GetSwitch(int index) const = 0;
  virtual void SetSwitch(int index, bool on) = 0;
  virtual uint32_t GetState() const = 0;
  virtual void SetState(uint32_t state) = 0;
  // Per-body flag bits (query kind, body index); false for a missing body.
  virtual bool GetBodyFlag(int flag, int body) const = 0;
  virtual bool SetBodyFlag(int flag, int body, bool on) = 0;
  // Indexed per-body parameters: 0 linear damping, 2 angular damping (per
  // second); 1 and 3 are kept for the game. -1 for a body or index that does
  // not exist; setting answers false then.
  virtual float GetBodyParam(int param, int body) const = 0;
  virtual bool SetBodyParam(int param, int body, float value) = 0;
  // The binding's two scalar coefficients: they scale the friction of its
  // contacts in the first and second friction direction.
  virtual float GetFirstCoefficient() const = 0;
  virtual void SetFirstCoefficient(float value) = 0;
  virtual float GetSecondCoefficient() const = 0;
  virtual void SetSecondCoefficient(float value) = 0;

  // A vector the game hands the binding (a dead object's last push).
  virtual void SetVector(const vec3& value) = 0;
  virtual vec3 GetVector() const = 0;

  virtual void SetDetailDistances(float far, float outside, float third) = 0;
  virtual float GetDetailFar() const = 0;
  virtual float GetDetailOutside() const = 0;
  virtual float GetDetailThird() const = 0;
  // The bodies' level of detail as of now: 0 within the far distance of whom
  // the level is drawn for, 1 within the outside distance, 2 beyond. The
  // owner's detail source (a rider's mount) is what is measured.
  virtual int GetDetailLevel() const { return 0; }

  // Riding on another binding's first body (none to get off).
  virtual void AttachTo(IOdePhysicsBind* carrier) = 0;
  virtual IOdePhysicsBind* GetCarrier() const = 0;

  // Length of the physics step the hooks run in (seconds).
  virtual float GetStepTime() const = 0;

  // The developer's hand: a grab holds the bodies by a world point; moving
  // the held point carries every body along by the same amount and keeps
  // them still while held, so a release drops them at rest. Moving answers
  // false, with nothing moved, while nothing is held.
  virtual bool Grab(const vec3& point) = 0;
  virtual void Release() = 0;
  virtual bool MoveGrabTo(const vec3& point) = 0;
  virtual bool IsGrabbed() const = 0;
  // Where the held point is in the world (the zero vector while free).
  virtual vec3 GetGrabPoint() const = 0;
  // One line for the developer's overlay: bodies, mass, held point.
  virtual std::string GetGrabInfo() const = 0;

  // Vehicle physics (physics type 6, built from a ".phx" description). Body
  // numbers: 0 the chassis, 1..4 the wheels in wheel order (front left,
  // front right, rear left, rear right), the rider proxy last. Each wheel
  // hangs on the chassis by a hinge-2 joint numbered like the wheel. A
  // binding that is not a vehicle answers -1 for handles, zero vectors and
  // false for setters.
  static constexpr int kVehicleWheelCount = 4;
  virtual bool IsVehicle() const = 0;
  virtual int GetChassisBody() const = 0;
  virtual int GetWheelBody(int wheel) const = 0;
  virtual int GetWheelJoint(int wheel) const = 0;

  // Unit axes of a body in world space (rows of its frame).
  vec3 GetBodyUpAxis(int body) const { return UnitRow(body, 1); }
  vec3 GetBodyForwardAxis(int body) const { return UnitRow(body, 2); }
  vec3 GetBodyLinearVelocity(int body) const { return GetBodyVelocity(body); }

  // Where the wheel touched the ground in the last step (the deepest point),
  // the zero vector when it touched nothing; the normal points from the
  // ground to the wheel, and is the zero vector without contact.
  virtual vec3 GetWheelContactPoint(int wheel) const = 0;
  virtual vec3 GetWheelContactNormal(int wheel) const = 0;
  // The force the wheel's suspension put on the chassis in the last step
  // (the joint's feedback). `force` comes in with the caller's start value
  // and is left alone for a wheel that has no joint; `mode` is recorded.
  virtual void GetWheelSuspensionForce(int wheel, vec3& force, int mode) const = 0;
  // Spin of the wheel body about its axle (rad/s, positive rolls forward),
  // and a torque about that axle for the coming step.
  virtual float GetWheelAngularVelocity(int wheel) const = 0;
  virtual bool SetWheelAngularVelocity(int wheel, float spin) = 0;
  virtual bool AddWheelTorque(int wheel, float torque) = 0;
  // Suspension of one wheel: error reduction and constraint-force mixing.
  virtual bool SetWheelSuspensionERP(int wheel, float erp) = 0;
  virtual bool SetWheelSuspensionCFM(int wheel, float cfm) = 0;
  virtual float GetWheelSuspensionERP(int wheel) const = 0;
  virtual float GetWheelSuspensionCFM(int wheel) const = 0;
  // State 1 breaks the wheel off (its joint goes, the body rolls free);
  // 0 hangs it back where it belongs, at rest relative to the chassis.
  virtual bool SetWheelState(int wheel, int state) = 0;
  virtual int GetWheelState(int wheel) const = 0;

  // Settings the game hands over whose effect is the physics' own; the
  // stand-in keeps them as given (GetVehicleValue) for tests and debug text.
  virtual void SetJointParamEnabled(int param, int joint, int flag) = 0;
  virtual void SetJointParamValue(int param, int joint, float value) = 0;
  virtual void SetJointParamValue2(int param, int joint, float value) = 0;
  virtual void SetJointParamLimitA(int param, int joint, float value) = 0;
  virtual void SetJointParamLimitB(int param, int joint, float value) = 0;
  virtual void SetBuiltInControls(float a, float b, float c, float d) = 0;
  virtual void SetVehicleTuning(float a, float b, float c) = 0;
  virtual void SetStabilityDamping(float value) = 0;
  virtual void SetRolloverDamping(float value) = 0;
  virtual void SetAirborneDamping(float value) = 0;
  virtual void SetVehicleSetting(float value) = 0;
  virtual void SetupOptionA(int value) = 0;
  virtual void SetupOptionB(int value) = 0;
  virtual void SetJointParamMode(int param, int joint, int mode) = 0;
  virtual void SetJointParamErp(int param, int joint, float value) = 0;
  virtual void SetJointParamCfm(int param, int joint, float value) = 0;
  // Collide bits of one geometry (a kind and its bits), kept like the
  // settings above under "SetGeomCollideBits <geom> <kind>".
  virtual bool SetGeomCollideBits(int geom, int kind, uint32_t bits) = 0;
  // The last values a setting above got, by its name and its leading
  // numbers ("SetJointParamValue 3 1"); empty when it never got any.
  virtual std::vector<float> GetVehicleValue(const std::string& key) const = 0;

  // Geometries are numbered per binding: a vehicle's chassis boxes, then its
  // wheels, then the rider; any other object's by mesh element, -1 for its
  // single box. GetWheelGeom answers -2 for a wheel that has none. A
  // geometry's collide flags are its category bits: the binding's category
  // until set.
  static constexpr int kNoGeom = -2;
  virtual int GetWheelGeom(int wheel) const = 0;
  virtual uint32_t GetGeomCollideFlags(int geom) const = 0;
  virtual bool SetGeomCollideFlags(int geom, uint32_t flags) = 0;

  // Sleep: the world may put a body to sleep once its linear (cm/s) and
  // angular (rad/s) speeds stay below the thresholds for the time. The
  // stand-in world keeps every body awake, so the values are only kept.
  virtual void SetSleepThresholds(float linear, float angular, float time) = 0;
  virtual vec3 GetSleepThresholds() const = 0;
  // The world runs the bindings' hooks by update priority, lower first, then
  // by object id.
  virtual void SetUpdatePriority(int priority) = 0;
  virtual int GetUpdatePriority() const = 0;

  // How the binding's contacts act. Contacts of a kind left out are still
  // heard by both objects, but push neither: a prop that riders pass through
  // until it has fallen, or that meets the ground before it meets them.
  static constexpr int kRespondFixed = 1;   // level geometry and objects without a live body
  static constexpr int kRespondBodies = 2;  // other live bodies
  static constexpr int kRespondAll = kRespondFixed | kRespondBodies;
  virtual void SetContactResponse(int kinds) { (void)kinds; }
  virtual int GetContactResponse() const { return kRespondAll; }
  // A held body keeps its place and its rest: gravity, forces and contacts
  // leave it where it is until it is let go. False for a missing body.
  virtual bool SetBodyHeld(int body, bool held) {
    (void)body, (void)held;
    return false;
  }
  virtual bool IsBodyHeld(int body) const {
    (void)body;
    return false;
  }

  // Walk physics (physics type 3): the one body a walking character moves.
  // A locked position keeps the body where it is (gravity, forces and
  // contacts move it no more) while it may still turn; a locked rotation
  // keeps it turned as it is while it may still move. Where the game moves
  // the object, the locks hold it at its new place. A binding without walk
  // physics refuses (false).
  virtual bool IsWalk() const { return false; }
  virtual bool SetLockPosition(bool lock) { return (void)lock, false; }
  virtual bool SetLockRotation(bool lock) { return (void)lock, false; }
  virtual bool IsPositionLocked() const { return false; }
  virtual bool IsRotationLocked() const { return false; }
  // On: the shapes the description gives (physics_walk_shapes.h) stand in
  // for the object's own in contacts and traces; a description that cannot
  // be read changes nothing and answers false. Off goes back to the
  // object's own shapes and reads no file.
  virtual bool SetAlternateCollisions(bool on, const char* script) {
    (void)on, (void)script;
    return false;
  }
  virtual bool AreAlternateCollisionsOn() const { return false; }

  // The world joint (SWorldJoint). Setting one replaces the last; bodies
  // made anew get it again where it was. False, with nothing kept, without
  // a body or for a kind out of range. Removing lets the body go free.
  virtual bool SetWorldJoint(const SWorldJoint& joint) { return (void)joint, false; }
  virtual void RemoveWorldJoint() {}
  virtual bool HasWorldJoint() const { return false; }
  virtual int GetWorldJointType() const { return SWorldJoint::kNone; }
  // Where a hinge or universal joint has turned (its first axis, degrees)
  // or a slider has slid (cm) since it was made; 0 for any other kind.
  virtual float GetWorldJointPosition() const { return 0.0f; }
  // Both turns of a universal joint (about its axis and the one across it,
  // degrees) since it was made; false, and nothing written, for any other
  // kind or without a joint.
  virtual bool GetWorldJointAngles(float& first, float& second) const { return (void)first, (void)second, false; }
  // A turning or sliding joint retuned in place: its stops (as at making)
  // and its motor (velocity in degrees or cm per second, at most the force;
  // a force of 0 leaves the joint free). The joint keeps measuring from
  // where it was made. False without a joint of such a kind.
  virtual bool SetWorldJointLimits(float low, float high) { return (void)low, (void)high, false; }
  virtual bool SetWorldJointMotor(float velocity, float force) { return (void)velocity, (void)force, false; }
  // The motor's velocity as the joint holds it now (degrees or cm per
  // second); setting it leaves the force alone. 0 and false without a joint.
  virtual float GetWorldJointMotorVelocity() const { return 0.0f; }
  virtual bool SetWorldJointMotorVelocity(float velocity) { return (void)velocity, false; }
  // The joint's first axis in world space as it turns with the body (the
  // zero vector without a joint).
  virtual vec3 GetWorldJointAxis() const { return vec3(); }
  // One of the world joint's parameters by number, as the joint library
  // numbers them: the first axis's below, the second axis's kJointAxis2
  // higher. Stop CFM and maximum force are given in metres and newton
  // metres, as joint tunings are written; the binding scales them to the
  // world's centimetres. Its axes and anchor set again where the body stands now, which
  // becomes the joint's rest (the stops measure from there). Each answers
  // false without a joint of a kind that has them.
  static constexpr int kJointLoStop = 0, kJointHiStop = 1, kJointVel = 2, kJointFMax = 3, kJointStopERP = 4,
                       kJointStopCFM = 5, kJointAxis2 = 256;
  virtual bool SetWorldJointParam(int param, float value) { return (void)param, (void)value, false; }
  virtual float GetWorldJointParam(int param) const { return (void)param, 0.0f; }
  virtual bool SetWorldJointFrame(const vec3& anchor, const vec3& axis, const vec3& axis2) {
    return (void)anchor, (void)axis, (void)axis2, false;
  }
  // Off: the bodies move by the physics alone and the object stays where
  // the game puts it. Its boxes meet the world as fixed geometry, as an
  // object without bodies does, and the bodies meet nothing; forces,
  // gravity and the world joint still move them (a coach's case rocking on
  // its springs while the coach drives on its wheels). On by default.
  virtual void SetObjectFollowsBodies(bool follows) { (void)follows; }
  virtual bool DoesObjectFollowBodies() const { return true; }
  // Plant physics (physics type 9): the object's body stands rooted at its
  // base on a universal joint, bending at most 30 degrees each way when
  // something pushes it. Dropping it pulls the root and takes the body out
  // of the step.
  virtual void CreatePlant() {}
  virtual void DropPlant() {}
  virtual bool IsPlant() const { return false; }
  // Rolling friction: a body spinning loses spin at this rate (rad/s per
  // second for each 100 of it), as a barrel on the ground slows. 0 is none;
  // negative values are taken as 0.
  virtual void SetRollingFriction(float value) { (void)value; }
  virtual float GetRollingFriction() const { return 0.0f; }
  // A small loose body fast enough to pass the ground's surface in one step
  // unmet is kept above it (terrain_crossing.h): a broken prop's pieces.
  virtual void SetKeptAboveGround(bool kept) { (void)kept; }
  virtual bool IsKeptAboveGround() const { return false; }

  // The shape the object's single body collides with, as the game numbers
  // volumes: 0 a sphere, 2 a capsule, 3 a cylinder, 11 a barrel (a
  // cylinder), each sized from the object's box, round across its local x
  // and y and long along z; anything else keeps the object's boxes.
  static constexpr int kVolumeSphere = 0, kVolumeBox = 1, kVolumeCapsule = 2, kVolumeCylinder = 3,
                       kVolumeBarrel = 11;
  virtual void SetVolumeType(int type) { (void)type; }
  virtual int GetVolumeType() const { return kVolumeBox; }

  // Boat physics (physics type 7): one hull body that floats on the level's
  // water volumes, pushed along its keel by the engine's thrust (cm kg/s^2)
  // while the engine runs and turned by the rudder (degrees, positive to
  // the right) as it moves. Its parameters: 0 the turning length (cm: at
  // full forward speed v a rudder of a degrees turns the hull at
  // v sin(a) / length rad/s), 1 the drag along the keel and 2 the rudder's
  // drag, both in kg/cm (the force is the factor times the speed squared;
  // the rudder's also times sin(a)). The hull's grip across the keel is the
  // engine's. Out of water neither thrust nor rudder does anything. Every
  // boat call on a binding that is no boat answers false or 0.
  static constexpr int kBoatParamCount = 3;
  virtual bool IsBoat() const { return false; }
  virtual bool SetBoatParam(int index, float value) { return (void)index, (void)value, false; }
  virtual float GetBoatParam(int index) const { return (void)index, 0.0f; }
  virtual bool SetBoatEngine(bool on) { return (void)on, false; }
  virtual bool IsBoatEngineOn() const { return false; }
  virtual bool SetBoatThrust(float thrust) { return (void)thrust, false; }
  virtual float GetBoatThrust() const { return 0.0f; }
  virtual bool SetBoatRudder(float degrees) { return (void)degrees, false; }
  virtual float GetBoatRudder() const { return 0.0f; }
  // Whether the hull lay in water at the last physics step.
  virtual bool IsBoatAfloat() const { return false; }

  // Joints between the bodies of two bindings (a rider's foot hooked in a
  // stirrup): a ball joint at the anchor between this binding's body and
  // the other's. The handle is this binding's; 0 when a body is missing.
  // The joint goes with either side's bodies.
  virtual int CreateBodyJoint(int body, IOdePhysicsBind* other, int otherBody, const vec3& anchor) {
    (void)body, (void)other, (void)otherBody, (void)anchor;
    return 0;
  }
  virtual bool DestroyBodyJoint(int joint) { return (void)joint, false; }
  // The body a joint holds: index 0 this binding's, 1 the other's (-1 for
  // none, or for the other binding's, which this one does not number).
  virtual int GetJointBody(int joint, int index) const { return (void)joint, (void)index, -1; }
  virtual bool SetJointAnchor(int joint, const vec3& anchor) { return (void)joint, (void)anchor, false; }
  virtual bool GetJointAnchor(int joint, vec3& out) const { return (void)joint, (void)out, false; }
  // The part at a point: the body whose centre lies nearest; -1 without bodies.
  virtual int GetBodyAtPoint(const vec3& point) const {
    int best = -1;
    float bestDistance = 0.0f;
    for (int body = 0; body < GetBodyCount(); ++body) {
      const float d = (GetBodyPosition(body) - point).Length();
      if (best < 0 || d < bestDistance) best = body, bestDistance = d;
    }
    return best;
  }

  // Rotation rate of a body (rad/s, world axes).
  vec3 GetBodyTurnRate(int body) const { return GetBodyAngularVelocity(body); }
  bool SetBodyLinearVelocity(int body, const vec3& velocity) { return SetBodyVelocity(body, velocity); }

  // The chassis's collide mask is the binding's collision mask.
  void SetCollideMask(uint32_t bits) { SetCollisionMask(bits); }
  uint32_t GetCollideMask() const { return GetCollisionMask(); }

  // Appends the binding's own lines to the developer's debug text.
  virtual void AppendDebugText(std::string& text) const = 0;

 private:
  vec3 UnitRow(int body, int row) const {
    vec3 axis = GetBodyTransform(body).GetRow(row);
    if (axis.Length() > 1e-6f) axis.Normalize();
    return axis;
  }
};

// The physics world of the level as the game sees it (IGSObject::OdeManagerBind).
class IOdeManagerBind {
 public:
  virtual ~IOdeManagerBind() = default;
  // Seconds of physics run so far: whole steps, the time base of the
  // game's physics timers.
  virtual double GetPhysicsTime() const = 0;
  virtual float GetStepTime() const = 0;
  // Whether the world steps with the frames; a level that never made a body
  // runs no steps, and its physics time stands still.
  virtual bool IsStepping() const { return true; }
  // Gravity pulling down (cm/s^2).
  virtual float GetGravity() const = 0;
  // A line for the physics debug view (colour 0xAARRGGBB); the width rides along.
  virtual void DrawDebugLine(const vec3& from, const vec3& to, uint32_t colour, float width) = 0;
};

#pragma GCC visibility pop
