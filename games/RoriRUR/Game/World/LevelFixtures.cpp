/*
 * Sets up ramps, ladders, cloths and actors that may start hidden, and registers the fields a
 * level can fill in for them. Ramp and Ladder hand their collision flag and drawing choice to one
 * shared helper. Cloth runs the actor's creation first, then its own physics setup from the
 * registered flags, and writes two of those flags to a save chunk of its own.
 */
#include "games/RoriRUR/Game/World/LevelFixtures.h"

#include <cstdio>

#include "games/RoriRUR/Game/Save/SaveHelpers.h"

CRTTIInterface ILoopedAnimObject::s_RTTI("ILoopedAnimObject");
CRTTIGameScript<Ramp> Ramp::s_RTTI("Ramp", Ramp::kClassId, &Ramp::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<Ladder> Ladder::s_RTTI("Ladder", Ladder::kClassId, &Ladder::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<Cloth> Cloth::s_RTTI("Cloth", Cloth::kClassId, &Cloth::RegisterFields, &Actor::s_RTTI);
CRTTIGameScript<NonVisibleActor> NonVisibleActor::s_RTTI("NonVisibleActor", NonVisibleActor::kClassId,
                                                         &NonVisibleActor::RegisterFields, &Actor::s_RTTI);

namespace fixtures {
namespace {

constexpr uint32_t kShapeControlFlag = 0x100000u;
constexpr int kShapeCollType = 1;
constexpr uint32_t kRampCollFlags = 0x4000000u;
constexpr uint32_t kLadderCollFlags = 0x2000000u;
constexpr int kClothTraceCollType = 3;
constexpr uint32_t kActorRestoredFlag = 8u;

// Templated on the class so that one helper takes member pointers of different fixtures; since the
// type of fields depends on T, the chained calls need the template keyword.
template <typename T>
void CompressedFlag(RTTIFields<T>& fields, bool T::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldBool>(member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

void SetUpShape(ModelObject& shape, uint32_t collFlags, bool rendered) {
  // The qualified name is needed: OnCreate is virtual, and a plain call would land back in
  // Ramp::OnCreate or Ladder::OnCreate, which call this helper, and recurse without end.
  shape.ModelObject::OnCreate();
  shape.SetFlag(kShapeControlFlag);
  shape.SetCollType(kShapeCollType);
  shape.SetCollFlags(collFlags);
  shape.EnableRendering(rendered);
}

void DescribeShape(ModelObject& shape, std::string& out) {
  char text[48];
  std::snprintf(text, sizeof text, "coll=%d %s", shape.GetCollType(), shape.IsRenderingEnabled() ? "drawn" : "hidden");
  out += text;
}

}  // namespace
}  // namespace fixtures

void Ramp::RegisterFields() {
  RTTIFields<Ramp> fields(s_RTTI);
  fixtures::CompressedFlag(fields, &Ramp::bVisible, "bVisible", "f:EDIT;e:CHECKBOX;c:Ramp;");
}

void Ramp::OnCreate() { fixtures::SetUpShape(*this, fixtures::kRampCollFlags, bVisible); }
void Ramp::DescribeState(std::string& out) { fixtures::DescribeShape(*this, out); }

void Ladder::RegisterFields() {
  RTTIFields<Ladder> fields(s_RTTI);
  fixtures::CompressedFlag(fields, &Ladder::bDisableRendering, "bDisableRendering", "f:EDIT;e:CHECKBOX;c:MESH;");
}

// Negated because this field says when to hide, while Ramp's bVisible says when to draw.
void Ladder::OnCreate() { fixtures::SetUpShape(*this, fixtures::kLadderCollFlags, !bDisableRendering); }
void Ladder::DescribeState(std::string& out) { fixtures::DescribeShape(*this, out); }

// ---- Cloth ---------------------------------------------------------------------------

void Cloth::RegisterFields() {
  RTTIFields<Cloth> fields(s_RTTI);
  fixtures::CompressedFlag(fields, &Cloth::m_bEnableOnStart, "m_bEnableOnStart",
                           "f:EDIT;c:CLOTH;d:Enables physics on start;");
  fixtures::CompressedFlag(fields, &Cloth::m_bWakeUpEnabled, "m_bWakeUpEnabled",
                           "f:EDIT;c:CLOTH;d:allow/forbid wake up physics;");
  fields.String<qrv::string, &Cloth::m_sPhysicsScript>(
      "m_sPhysicsScript", "f:EDIT;e:BROWSE_FILE;c:CLOTH;p:all;d:Physics script file name or null if default;");
  fixtures::CompressedFlag(fields, &Cloth::m_bCanBeCarried, "m_bCanBeCarried",
                           "f:EDIT;c:CLOTH;d:Enables carrying object;");
}

void Cloth::OnCreate() {
  // The actor's creation may change flag 8; a cloth keeps what the level gave it.
  const bool hadFlag = (GetFlags() & fixtures::kActorRestoredFlag) != 0;
  Actor::OnCreate();
  // Both branches are needed, since the base call may have set the flag as well as cleared it.
  if (hadFlag) {
    SetFlag(fixtures::kActorRestoredFlag);
  } else {
    ClearFlag(fixtures::kActorRestoredFlag);
  }
  SetupClothPhysics();
}

void Cloth::SetClothPhysics(bool enabled) {
  SetPhysicsType(kPhysicsTypeCloth, m_sPhysicsScript.c_str(), true);
  m_PhysicsEnabled = enabled;
}

// Reads the registered fields, so they must be filled in before it runs. m_PhysicsEnabled ends
// true when the start and wake-up flags are both set; with their defaults, false and true, it
// stays false.
void Cloth::SetupClothPhysics() {
  SetClothPhysics(false);
  SetTraceCollType(fixtures::kClothTraceCollType);
  // A cloth that may not wake stays asleep even when told to start awake.
  if (m_bEnableOnStart && m_bWakeUpEnabled) SetClothPhysics(true);
}

// A cloth that may not wake can't be carried either. The carrier must be both an IUsingActor and a
// ControlObject, and it has the last word through AcceptsUseOf. A null carrier is refused, because
// dynamic_cast of null gives null.
bool Cloth::CanBeCarriedBy(IGSObject* carrier) const {
  if (!m_bCanBeCarried || !m_bWakeUpEnabled) return false;
  auto* user = dynamic_cast<IUsingActor*>(carrier);
  return user && dynamic_cast<ControlObject*>(carrier) &&
         user->AcceptsUseOf(const_cast<Cloth*>(this), kUseTypeCarry);
}

// The base data comes first and the two flags follow in their own chunk. They are written without
// names, so Load has to read them in this same order.
void Cloth::Save(ISaveFile* file) {
  Actor::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(m_bWakeUpEnabled);
  chunk.GetChunk()->WriteBool(m_bCanBeCarried);
}

void Cloth::Load(ISaveFile* file) {
  Actor::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves both flags as they were.
  if (chunk.GetID() != kSaveChunkId) return;
  m_bWakeUpEnabled = chunk.GetChunk()->ReadBool();
  m_bCanBeCarried = chunk.GetChunk()->ReadBool();
}

void Cloth::DescribeState(std::string& out) {
  char text[80];
  std::snprintf(text, sizeof text, "cloth physics=%d %s wakeup=%s", GetPhysicsType(),
                m_PhysicsEnabled ? "enabled" : "disabled", m_bWakeUpEnabled ? "yes" : "no");
  out += text;
}

// ---- NonVisibleActor -----------------------------------------------------------------

void NonVisibleActor::RegisterFields() {
  RTTIFields<NonVisibleActor> fields(s_RTTI);
  fixtures::CompressedFlag(fields, &NonVisibleActor::m_Visible, "m_Visible", "f:EDIT;c:FIRE;d:if object is visible;");
}

void NonVisibleActor::OnCreate() {
  Actor::OnCreate();
  // This step can hide the actor but not show it: with m_Visible true, rendering stays as
  // Actor::OnCreate left it.
  if (!m_Visible) EnableRendering(false);
}
