/*
 * Stands in for the physics by keeping plain values: setters store what they are given and append
 * a line to `log`, and getters read the stored values back, so the object under test sees its own
 * writes. Forces and torques are only logged and move nothing; a body's motion changes through the
 * velocity and position setters or by the test writing the public fields. `bodies` starts empty,
 * so a test fills it or has `CreateBody` called before any call on a body can succeed. Body and
 * wheel calls check their index first, and a setter that refuses answers false and logs nothing.
 * Vehicle tuning goes through `Keep`, which also files the values under a text key for
 * `GetVehicleValue`.
 */
#pragma once
// A physics binding that simulates nothing: it answers what the test
// scripted (bodies, their motion and mass, the step time) and writes every
// call that drives the physics into a log, in order, e.g.
//   "AddBodyForce 0 [0.00 -10.00 0.00]". Hand it to an object with
// IControlObject::SetOdePhysicsBind; the physics world leaves such objects
// alone, so the test steps the object's hooks itself.

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/physics/ode_physics_bind.h"

class RecordingOdePhysicsBind : public IOdePhysicsBind {
 public:
  // The position has no field of its own: it is row 3 of `transform`, so setting either one
  // changes what the other getter answers.
  struct SBody {
    vec3 velocity;
    vec3 angularVelocity;
    mtx43 transform;
    // Separate from the object's own `mass`: `SetMass` does not touch it, so a test that needs a
    // certain body mass writes it here.
    float mass = 1.0f;
    uint32_t flags = 0;
    float params[kBodyParamCount] = {};
  };

  // The script: what the binding answers.
  std::vector<SBody> bodies;
  // No call changes this; the test writes it directly. The default 0.02 is 50 steps a second.
  float stepTime = 0.02f;
  // The record.
  std::vector<std::string> log;

  bool IsEnabled() const override { return enabled; }
  void Enable(bool enable) override { enabled = enable, Log("Enable", enable ? 1 : 0); }
  bool IsAsleep() const override { return asleep; }
  void Sleep() override { asleep = true, Log("Sleep"); }
  void Wake() override { asleep = false, Log("Wake"); }
  // Counts still steps in a row and is not logged: true, true, false, true answers 1, 2, 0, 1.
  int NoteStillStep(bool still) override { return stillSteps = still ? stillSteps + 1 : 0; }
  int GetBodyCount() const override { return static_cast<int>(bodies.size()); }
  // Bodies the test has already scripted are kept; only an empty list gets a default one. The call
  // is logged either way.
  void CreateBody() override {
    if (bodies.empty()) bodies.emplace_back();
    Log("CreateBody");
  }
  // Unlike `CreateBody`, this throws the scripted bodies away and leaves exactly one default body.
  // The object's other values, such as `mass` and the grab, stay as they were.
  void Reset() override {
    bodies.assign(1, SBody{});
    Log("Reset");
  }

  vec3 GetBodyVelocity(int body) const override { return HasBody(body) ? bodies[body].velocity : vec3(); }
  bool SetBodyVelocity(int body, const vec3& v) override { return Set(body, &SBody::velocity, v, "SetBodyVelocity"); }
  // The log carries the resulting velocity, not the amount added: 1 along x plus 2 along x is
  // logged as "AddBodyVelocity 0 [3.00 0.00 0.00]".
  bool AddBodyVelocity(int body, const vec3& v) override {
    return Set(body, &SBody::velocity, GetBodyVelocity(body) + v, "AddBodyVelocity");
  }
  vec3 GetBodyAngularVelocity(int body) const override {
    return HasBody(body) ? bodies[body].angularVelocity : vec3();
  }
  bool SetBodyAngularVelocity(int body, const vec3& w) override {
    return Set(body, &SBody::angularVelocity, w, "SetBodyAngularVelocity");
  }
  // A rigid body's point velocity: v + w x (p - centre).
  vec3 GetBodyPointVelocity(int body, const vec3& point) const override {
    if (!HasBody(body)) return vec3();
    // The centre is the body's position; `centreShift` is not counted in. With w = (0, 0, 2) and a
    // point 1 along x from the centre, the turning adds (0, 2, 0).
    return bodies[body].velocity + Cross(bodies[body].angularVelocity, point - GetBodyPosition(body));
  }
  // A plain mean over the bodies, not weighted by mass. With no bodies the division is never
  // reached.
  vec3 GetAverageVelocity() const override {
    vec3 sum;
    for (const SBody& b : bodies) sum += b.velocity;
    return bodies.empty() ? vec3() : sum * (1.0f / static_cast<float>(bodies.size()));
  }
  void AddVelocityToAll(const vec3& v) override {
    for (SBody& b : bodies) b.velocity += v;
    Log("AddVelocityToAll", -1, v);
  }

  vec3 GetBodyPosition(int body) const override { return HasBody(body) ? bodies[body].transform.GetRow(3) : vec3(); }
  bool SetBodyPosition(int body, const vec3& p) override {
    if (!HasBody(body)) return false;
    // The rotation rows stay as they are.
    bodies[body].transform.SetRow(3, p);
    return Log("SetBodyPosition", body, p), true;
  }
  mtx43 GetBodyTransform(int body) const override { return HasBody(body) ? bodies[body].transform : mtx43{}; }
  bool SetBodyTransform(int body, const mtx43& t) override {
    if (!HasBody(body)) return false;
    bodies[body].transform = t;
    // Only the position is logged, so a changed rotation has to be checked through
    // `GetBodyTransform`.
    return Log("SetBodyTransform", body, t.GetRow(3)), true;
  }

  bool AddBodyForce(int body, const vec3& f) override { return Act(body, "AddBodyForce", f); }
  bool AddBodyForceAtPoint(int body, const vec3& f, const vec3& p) override {
    return Act(body, "AddBodyForceAtPoint", f, &p);
  }
  bool AddBodyTorque(int body, const vec3& t) override { return Act(body, "AddBodyTorque", t); }

  float GetMass() const override { return mass; }
  bool SetMass(float value) override {
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(value > 0.0f)) return false;
    mass = value;
    return Log("SetMass", -1, vec3(value, 0, 0)), true;
  }
  // Logged under a name of its own to tell the two overloads apart. The line shows the inertia
  // scale and the shift but not the mass, which `GetMass` answers; the inertia scale is kept
  // nowhere but in the log.
  bool SetMass(float value, const vec3& inertiaScale, const vec3& shift) override {
    if (!(value > 0.0f)) return false;
    mass = value, centreShift = shift;
    return Log("SetMassShape", -1, inertiaScale, &shift), true;
  }
  // -1 marks a missing body, since a real mass is above zero.
  float GetBodyMass(int body) const override { return HasBody(body) ? bodies[body].mass : -1.0f; }
  vec3 GetCentreShift() const override { return centreShift; }
  float GetSpeedLimit() const override { return speedLimit; }
  void SetSpeedLimit(float speed) override { speedLimit = speed, Log("SetSpeedLimit", -1, vec3(speed, 0, 0)); }

  bool EnableRagdoll(const std::vector<std::string>& names) override {
    if (names.empty()) return false;
    bones = names, ragdoll = true;
    // One body per bone. Bodies already scripted keep their values up to the new count, further
    // ones are dropped, and missing ones are added with defaults.
    bodies.resize(names.size());
    return Log("EnableRagdoll", static_cast<int>(names.size())), true;
  }
  // Body 0 survives with its values. If there was no body at all, one default body appears.
  void DisableRagdoll() override { ragdoll = false, bones.clear(), bodies.resize(1), Log("DisableRagdoll"); }
  bool IsRagdoll() const override { return ragdoll; }
  const std::vector<std::string>& GetRagdollBones() const override { return bones; }

  uint32_t GetCollisionCategory() const override { return category; }
  void SetCollisionCategory(uint32_t bits) override { category = bits, Log("SetCollisionCategory", int(bits)); }
  uint32_t GetCollisionMask() const override { return mask; }
  // The bits are logged as a signed int, so a mask of 0xffffffff becomes -1, which `Log` prints as
  // the bare name.
  void SetCollisionMask(uint32_t bits) override { mask = bits, Log("SetCollisionMask", int(bits)); }

  bool SetContactParams(int surface, int body, const SContactParams& p) override {
    if (!HasBody(body)) return false;
    contacts[{surface, body}] = p;
    // Surface and body are folded into one number: surface 2 with body 3 is logged as 2003. The
    // parameters themselves are not in the log.
    return Log("SetContactParams", surface * 1000 + body), true;
  }
  // `out` is left untouched when nothing was set for this pair.
  bool GetContactParams(int surface, int body, SContactParams& out) const override {
    const auto it = contacts.find({surface, body});
    if (it == contacts.end()) return false;
    return out = it->second, true;
  }

  bool GetSwitch(int i) const override { return i >= 0 && i < kSwitchCount && switches[i]; }
  void SetSwitch(int i, bool on) override {
    if (i >= 0 && i < kSwitchCount) switches[i] = on;
    // The last digit is the new value and the rest is the switch: switch 3 reads 31 when turned on
    // and 30 when turned off. An index out of range changes nothing but is still logged.
    Log("SetSwitch", i * 10 + (on ? 1 : 0));
  }
  uint32_t GetState() const override { return state; }
  void SetState(uint32_t value) override { state = value, Log("SetState", int(value)); }
  bool GetBodyFlag(int flag, int body) const override {
    // The range check comes before the shift because shifting a 32-bit value by 32 or more, or by
    // a negative count, is undefined.
    return HasBody(body) && flag >= 0 && flag < 32 && (bodies[body].flags & (1u << flag)) != 0;
  }
  bool SetBodyFlag(int flag, int body, bool on) override {
    if (!HasBody(body) || flag < 0 || flag >= 32) return false;
    bodies[body].flags = on ? bodies[body].flags | (1u << flag) : bodies[body].flags & ~(1u << flag);
    // The vector carries flag and value: flag 3 switched on for body 0 sets bit 8 and reads
    // "SetBodyFlag 0 [3.00 1.00 0.00]".
    return Log("SetBodyFlag", body, vec3(float(flag), on ? 1.0f : 0.0f, 0)), true;
  }
  float GetBodyParam(int param, int body) const override {
    // -1 answers a bad body or parameter index, so a stored -1 looks the same to the caller.
    return HasBody(body) && param >= 0 && param < kBodyParamCount ? bodies[body].params[param] : -1.0f;
  }
  bool SetBodyParam(int param, int body, float value) override {
    if (!HasBody(body) || param < 0 || param >= kBodyParamCount) return false;
    bodies[body].params[param] = value;
    return Log("SetBodyParam", body, vec3(float(param), value, 0)), true;
  }
  float GetFirstCoefficient() const override { return coefficients[0]; }
  void SetFirstCoefficient(float v) override { coefficients[0] = v, Log("SetFirstCoefficient", -1, vec3(v, 0, 0)); }
  float GetSecondCoefficient() const override { return coefficients[1]; }
  void SetSecondCoefficient(float v) override { coefficients[1] = v, Log("SetSecondCoefficient", -1, vec3(v, 0, 0)); }

  void SetVector(const vec3& v) override { vector = v, Log("SetVector", -1, v); }
  vec3 GetVector() const override { return vector; }
  void SetDetailDistances(float a, float b, float c) override {
    // The order of the arguments is the order of the three getters below: far, outside, third.
    detail[0] = a, detail[1] = b, detail[2] = c;
    Log("SetDetailDistances", -1, vec3(a, b, c));
  }
  float GetDetailFar() const override { return detail[0]; }
  float GetDetailOutside() const override { return detail[1]; }
  float GetDetailThird() const override { return detail[2]; }
  // The pointer is kept but neither owned nor followed; the log only tells attaching (1) from
  // detaching (0).
  void AttachTo(IOdePhysicsBind* to) override { carrier = to, Log("AttachTo", to ? 1 : 0); }
  IOdePhysicsBind* GetCarrier() const override { return carrier; }
  float GetStepTime() const override { return stepTime; }

  // The hand holds whatever point it was given; moving it logs the move.
  bool Grab(const vec3& point) override {
    if (bodies.empty()) return false;
    grabbed = true, grabPoint = point;
    return Log("Grab", -1, point), true;
  }
  // Logged even when nothing was held. The old point stays stored, but `GetGrabPoint` hides it
  // until the next `Grab`.
  void Release() override { grabbed = false, Log("Release"); }
  bool MoveGrabTo(const vec3& point) override {
    // Needs a `Grab` before it; after `Release` moves are refused again.
    if (!grabbed) return false;
    grabPoint = point;
    return Log("MoveGrabTo", -1, point), true;
  }
  bool IsGrabbed() const override { return grabbed; }
  vec3 GetGrabPoint() const override { return grabbed ? grabPoint : vec3(); }
  std::string GetGrabInfo() const override { return grabbed ? "held" : "free"; }

  // A scripted vehicle: `wheels` answers the wheel queries; handles follow
  // the engine's numbering (chassis 0, wheels 1..4) while `vehicle` is set.
  struct SWheel {
    vec3 contactPoint;
    vec3 contactNormal;
    vec3 suspensionForce;
    float spin = 0.0f;
    float erp = 0.0f;
    float cfm = 0.0f;
    int state = 0;
  };
  // While this is false `IsWheel` fails for every index, so the wheel setters refuse and the wheel
  // queries give their fallback values, whatever `wheels` holds.
  bool vehicle = false;
  SWheel wheels[kVehicleWheelCount];
  std::string debugText;

  bool IsVehicle() const override { return vehicle; }
  int GetChassisBody() const override { return vehicle ? 0 : -1; }
  // Wheel 3 answers body 4. The handles do not create bodies: a test that uses them in body calls
  // puts five entries in `bodies` itself.
  int GetWheelBody(int i) const override { return IsWheel(i) ? i + 1 : -1; }
  int GetWheelJoint(int i) const override { return IsWheel(i) ? i : -1; }
  vec3 GetWheelContactPoint(int i) const override { return IsWheel(i) ? wheels[i].contactPoint : vec3(); }
  vec3 GetWheelContactNormal(int i) const override { return IsWheel(i) ? wheels[i].contactNormal : vec3(); }
  // `force` is left as the caller had it when `i` is no wheel. `mode` does not change the answer
  // and only shows in the log.
  void GetWheelSuspensionForce(int i, vec3& force, int mode) const override {
    if (IsWheel(i)) force = wheels[i].suspensionForce;
    // The query is const in the interface but its call is part of the record, hence the cast. It
    // relies on the binding object itself not being declared const.
    const_cast<RecordingOdePhysicsBind*>(this)->Log("GetWheelSuspensionForce", i, vec3(float(mode), 0, 0));
  }
  float GetWheelAngularVelocity(int i) const override { return IsWheel(i) ? wheels[i].spin : 0.0f; }
  bool SetWheelAngularVelocity(int i, float w) override {
    if (!IsWheel(i)) return false;
    wheels[i].spin = w;
    return Log("SetWheelAngularVelocity", i, vec3(w, 0, 0)), true;
  }
  // The && skips the logging for a bad wheel index, and the comma turns the finished logging into
  // true.
  bool AddWheelTorque(int i, float t) override { return IsWheel(i) && (Log("AddWheelTorque", i, vec3(t, 0, 0)), true); }
  bool SetWheelSuspensionERP(int i, float x) override { return SetWheel(i, &SWheel::erp, x, "SetWheelSuspensionERP"); }
  bool SetWheelSuspensionCFM(int i, float x) override { return SetWheel(i, &SWheel::cfm, x, "SetWheelSuspensionCFM"); }
  float GetWheelSuspensionERP(int i) const override { return IsWheel(i) ? wheels[i].erp : -1.0f; }
  float GetWheelSuspensionCFM(int i) const override { return IsWheel(i) ? wheels[i].cfm : -1.0f; }
  bool SetWheelState(int i, int state) override {
    if (!IsWheel(i)) return false;
    wheels[i].state = state;
    return Log("SetWheelState", i, vec3(float(state), 0, 0)), true;
  }
  int GetWheelState(int i) const override { return IsWheel(i) ? wheels[i].state : -1; }

  // Parameter and joint become part of the key, so each pair keeps its own value:
  // `SetJointParamValue(2, 1, 0.5f)` is read back with `GetVehicleValue("SetJointParamValue 2
  // 1")`.
  void SetJointParamEnabled(int p, int j, int f) override { Keep("SetJointParamEnabled", {p, j}, {float(f)}); }
  void SetJointParamValue(int p, int j, float x) override { Keep("SetJointParamValue", {p, j}, {x}); }
  void SetJointParamValue2(int p, int j, float x) override { Keep("SetJointParamValue2", {p, j}, {x}); }
  void SetJointParamLimitA(int p, int j, float x) override { Keep("SetJointParamLimitA", {p, j}, {x}); }
  void SetJointParamLimitB(int p, int j, float x) override { Keep("SetJointParamLimitB", {p, j}, {x}); }
  // Without numbers the name alone is the key, so a second call replaces the first one's values
  // while the log keeps both lines.
  void SetBuiltInControls(float a, float b, float c, float d) override { Keep("SetBuiltInControls", {}, {a, b, c, d}); }
  void SetVehicleTuning(float a, float b, float c) override { Keep("SetVehicleTuning", {}, {a, b, c}); }
  void SetStabilityDamping(float x) override { Keep("SetStabilityDamping", {}, {x}); }
  void SetRolloverDamping(float x) override { Keep("SetRolloverDamping", {}, {x}); }
  void SetAirborneDamping(float x) override { Keep("SetAirborneDamping", {}, {x}); }
  void SetVehicleSetting(float x) override { Keep("SetVehicleSetting", {}, {x}); }
  void SetupOptionA(int x) override { Keep("SetupOptionA", {}, {float(x)}); }
  void SetupOptionB(int x) override { Keep("SetupOptionB", {}, {float(x)}); }
  void SetJointParamMode(int p, int j, int m) override { Keep("SetJointParamMode", {p, j}, {float(m)}); }
  void SetJointParamErp(int p, int j, float x) override { Keep("SetJointParamErp", {p, j}, {x}); }
  void SetJointParamCfm(int p, int j, float x) override { Keep("SetJointParamCfm", {p, j}, {x}); }
  bool SetGeomCollideBits(int g, int kind, uint32_t bits) override {
    // The bits are kept as a float, which is exact for whole numbers up to 16777216; larger ones
    // may be rounded.
    return g > kNoGeom && (Keep("SetGeomCollideBits", {g, kind}, {float(bits)}), true);
  }
  // Wheel geometries follow one chassis box.
  int GetWheelGeom(int i) const override { return IsWheel(i) ? 1 + i : kNoGeom; }
  // A geometry without flags of its own answers the object's category, so a later
  // `SetCollisionCategory` shows through until `SetGeomCollideFlags` is called for it.
  uint32_t GetGeomCollideFlags(int g) const override {
    const auto it = geomFlags.find(g);
    return it == geomFlags.end() ? category : it->second;
  }
  bool SetGeomCollideFlags(int g, uint32_t flags) override {
    if (g <= kNoGeom) return false;
    geomFlags[g] = flags;
    return Log("SetGeomCollideFlags", g, vec3(float(flags), 0, 0)), true;
  }
  void SetSleepThresholds(float a, float b, float c) override { Keep("SetSleepThresholds", {}, {a, b, c}); }
  vec3 GetSleepThresholds() const override {
    // Reads back what `Keep` filed, so the key has to match the setter's name exactly. Before the
    // first set the list is empty and the default vector is answered.
    const std::vector<float> v = GetVehicleValue("SetSleepThresholds");
    return v.size() == 3 ? vec3(v[0], v[1], v[2]) : vec3();
  }
  void SetUpdatePriority(int p) override { updatePriority = p, Log("SetUpdatePriority", p); }
  int GetUpdatePriority() const override { return updatePriority; }
  std::map<int, uint32_t> geomFlags;
  int updatePriority = 0;
  // An empty list means the key was never set, which keeps that apart from a stored zero.
  std::vector<float> GetVehicleValue(const std::string& key) const override {
    const auto it = values.find(key);
    return it == values.end() ? std::vector<float>{} : it->second;
  }
  void AppendDebugText(std::string& text) const override { text += debugText; }
  std::map<std::string, std::vector<float>> values;

  bool enabled = true;
  bool asleep = false;
  int stillSteps = 0;
  bool grabbed = false;
  vec3 grabPoint;
  // The whole object's mass, independent of the `mass` of each entry in `bodies`.
  float mass = kDefaultMass;
  vec3 centreShift;
  float speedLimit = 0.0f;
  bool ragdoll = false;
  std::vector<std::string> bones;
  uint32_t category = 1;
  uint32_t mask = kAllCollisionBits;
  std::map<std::pair<int, int>, SContactParams> contacts;
  bool switches[kSwitchCount] = {};
  uint32_t state = 0;
  float coefficients[2] = {1.0f, 1.0f};
  vec3 vector;
  float detail[3] = {kDefaultDetailFar, kDefaultDetailOutside, kDefaultDetailThird};
  IOdePhysicsBind* carrier = nullptr;

 private:
  // `n` is -1 when a call has no number to show. Without a vector the line is then the bare name,
  // as in "Sleep", but with one the -1 is printed: `SetMass(5)` reads "SetMass -1 [5.00 0.00
  // 0.00]". A vector equal to `vec3()` is left out unless a second one follows it. Tests compare
  // these lines as text, so a change of format reaches all of them.
  void Log(const char* name, int n = -1, const vec3& v = vec3(), const vec3* w = nullptr) {
    // Longer lines are cut to fit by `snprintf`, not written past the end.
    char text[160];
    if (w) {
      std::snprintf(text, sizeof(text), "%s %d [%.2f %.2f %.2f] [%.2f %.2f %.2f]", name, n, v.x, v.y, v.z, w->x, w->y,
                    w->z);
    } else if (v == vec3()) {
      std::snprintf(text, sizeof(text), n == -1 ? "%s" : "%s %d", name, n);
    } else {
      std::snprintf(text, sizeof(text), "%s %d [%.2f %.2f %.2f]", name, n, v.x, v.y, v.z);
    }
    log.emplace_back(text);
  }
  // The pointer to member lets velocity and angular velocity share one index check and one log
  // format.
  bool Set(int body, vec3 SBody::*member, const vec3& value, const char* name) {
    if (!HasBody(body)) return false;
    bodies[body].*member = value;
    return Log(name, body, value), true;
  }
  bool IsWheel(int i) const { return vehicle && i >= 0 && i < kVehicleWheelCount; }
  bool SetWheel(int i, float SWheel::*member, float value, const char* name) {
    if (!IsWheel(i)) return false;
    wheels[i].*member = value;
    return Log(name, i, vec3(value, 0, 0)), true;
  }
  // Logged as "SetVehicleTuning [15 1 1]" and kept under "SetVehicleTuning".
  void Keep(const std::string& name, const std::vector<int>& numbers, const std::vector<float>& given) {
    std::string key = name;
    for (int n : numbers) key += " " + std::to_string(n);
    // Only the latest values stay under a key; the history is in `log`.
    values[key] = given;
    std::string line = key + " [";
    for (size_t i = 0; i < given.size(); ++i) {
      char text[32];
      // `%g` drops trailing zeros, so 15 reads "15" and not "15.00" as in `Log`, and it keeps six
      // significant digits. Each value but the first gets a space before it.
      std::snprintf(text, sizeof(text), i ? " %g" : "%g", given[i]);
      line += text;
    }
    log.push_back(line + "]");
  }
  // Changes no state. `w` is the second vector, the point of application, and when it is given
  // both are printed even if they are zero.
  bool Act(int body, const char* name, const vec3& v, const vec3* w = nullptr) {
    if (!HasBody(body)) return false;
    return Log(name, body, v, w), true;
  }
};
