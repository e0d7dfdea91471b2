/*
 * Builds invisible fixed walls in three layers, where each creation step runs its base first and
 * then adds to it: material and collision setup, then the ragdoll and side choices, then the flat
 * wall's joint and physics settings. The side flag is held by the corner class, forced on for
 * plain corners and left to the level for flat ones. Separate editor points link to one another
 * and hold the height and mesh of the segment that follows. The material name table serves both
 * field registration and the state text.
 */
#include "games/RoriRUR/Game/World/Barriers/Barriers.h"

#include <cstdio>

#include "games/RoriRUR/Game/Object/EditorLinks.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"

CRTTIGameScript<BarrierWithMaterial> BarrierWithMaterial::s_RTTI("BarrierWithMaterial", BarrierWithMaterial::kClassId,
                                                                 &BarrierWithMaterial::RegisterFields,
                                                                 &ModelObject::s_RTTI);
CRTTIGameScript<BarrierCorner> BarrierCorner::s_RTTI("BarrierCorner", BarrierCorner::kClassId,
                                                     &BarrierCorner::RegisterFields, &BarrierWithMaterial::s_RTTI);
CRTTIGameScript<BarrierFlat> BarrierFlat::s_RTTI("BarrierFlat", BarrierFlat::kClassId, &BarrierFlat::RegisterFields,
                                                 &BarrierCorner::s_RTTI);
CRTTIGameScript<BarrierGenPoint> BarrierGenPoint::s_RTTI("BarrierGenPoint", BarrierGenPoint::kClassId,
                                                         &BarrierGenPoint::RegisterFields,
                                                         &EditorRenderableObject::s_RTTI);

// Each entry's position equals its value, 0 to 18, and DescribeState indexes the table by value,
// so a new material must keep the two equal. The table is built on the first call and lives on,
// which makes the returned reference good to keep.
const std::vector<RTTIEnumValue>& MaterialTypeEnumValues() {
  // "Platic" is how the editor has always shown it.
  static const std::vector<RTTIEnumValue> values = {
      {0, "EMaterialType::UNKNOWN", "Unknown"},       {1, "EMaterialType::FLEXIBLE", "Flexible"},
      {2, "EMaterialType::FIRE", "Fire"},             {3, "EMaterialType::WATER", "Water"},
      {4, "EMaterialType::SNOW", "Snow"},             {5, "EMaterialType::GRASS", "Grass"},
      {6, "EMaterialType::GROUND", "Ground"},         {7, "EMaterialType::MUD", "MUD"},
      {8, "EMaterialType::GRAVEL", "Gravel"},         {9, "EMaterialType::FLESH", "Flesh"},
      {10, "EMaterialType::RUBBER", "Rubber"},        {11, "EMaterialType::WOOD", "Wood"},
      {12, "EMaterialType::PLASTIC", "Platic"},       {13, "EMaterialType::PLEXIGLASS", "Plexiglass"},
      {14, "EMaterialType::GLASS", "Glass"},          {15, "EMaterialType::ICE", "Ice"},
      {16, "EMaterialType::METAL", "Metal"},          {17, "EMaterialType::STONE", "Stone"},
      {18, "EMaterialType::NORIDE", "NoRide"}};
  return values;
}

void BarrierWithMaterial::RegisterFields() {
  RTTIFields<BarrierWithMaterial> fields(s_RTTI);
  fields.EnumValue(&BarrierWithMaterial::m_MaterialID, "m_MaterialID", "f:EDIT;d:Type of action;",
                   MaterialTypeEnumValues());
}

void BarrierCorner::RegisterFields() {
  RTTIFields<BarrierCorner> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&BarrierCorner::m_DoNotCollideWithRagdolls, "m_DoNotCollideWithRagdolls",
                               "f:EDIT;c:BARRIER;e:CHECKBOX|ADVANCED;d:If true, ragdolls never collide with this barrier;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void BarrierFlat::RegisterFields() {
  // The field is inherited, so its member pointer has the type bool BarrierCorner::*. Spelling out
  // bool as the value type means it need not be deduced, and the pointer can convert to one of
  // BarrierFlat.
  RTTIFields<BarrierFlat> fields(s_RTTI);
  // The corner's own flag, which only a flat barrier lets the level set.
  fields.Value<CRTTIFieldBool, bool>(&BarrierFlat::m_SideBarrier, "m_SideBarrier",
                               "f:EDIT;e:CHECKBOX;c:BarrierFlat;d:Veh will be bumped on collision with barrier;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void BarrierGenPoint::RegisterFields() {
  using P = BarrierGenPoint;
  RTTIFields<P> fields(s_RTTI);
  fields.Pointer(&P::m_Next, s_RTTI, "m_Next", "f:EDIT;e:BROWSE_OBJECT|CONTEXT;d:Next barrier point on path;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&P::m_Height, "m_Height",
                                "f:EDIT;e:EDIT;d:Height of barrier between this point and next one on path;");
  fields.Pointer(&P::m_Barrier, ModelObject::s_RTTI, "m_Barrier", "f:;e:;d:Barrier mesh between this and next gen point;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // The mesh pointer is registered like the other fields and then hidden by name, so this string
  // has to match the one used in the registration; the same goes for m_Next in the link below.
  s_RTTI.HideField("m_Barrier");
  DeclareEditorLink(s_RTTI, "m_Next", 3, vec3(0.6f, 0.6f, 1.0f), 2);
}

// ---- material barrier ---------------------------------------------------------------

void BarrierWithMaterial::OnCreate() {
  // The model's creation loads the mesh, marks a movie's object and drops the physics.
  ModelObject::OnCreate();
  EnableRendering(false);
  SetFlag(kCreateSetFlags);
  ClearFlag(kCreateClearedFlags);
  SetCollType(kCollType);
  SetTraceCollType(kTraceCollType);
  // A binding without bodies: the wall stands fixed in the collision space
  // as level geometry does, meeting every body and never other fixed geometry.
  IOdePhysicsBind* bind = OdePhysicsBind();
  // Adds to the state instead of replacing it; BarrierFlat later adds its own bit in the same way.
  bind->SetState(bind->GetState() | kPhysicsSetting);
  bind->SetCollisionCategory(kWorldCollisionCategory);
  bind->SetCollisionMask(kAllCollisionMask);
}

void BarrierWithMaterial::DescribeState(std::string& out) {
  const int material = static_cast<int>(m_MaterialID);
  const std::vector<RTTIEnumValue>& names = MaterialTypeEnumValues();
  // The negative test comes before the cast to size_t, which would turn -1 into a huge number.
  // Both -1 and 19 give "None".
  const char* name = material >= 0 && static_cast<size_t>(material) < names.size() ? names[material].descriptor : "None";
  char text[96];
  // IsSideBarrier is virtual, so this one body reports the right side flag for corners and flat
  // barriers too.
  std::snprintf(text, sizeof text, "material=%s side=%s", name, IsSideBarrier() ? "yes" : "no");
  out += text;
}

// ---- corner ---------------------------------------------------------------------------

void BarrierCorner::ApplyRagdollCollision() {
  // Both outcomes are written because the editor calls this again after an edit, when the flag may
  // still be set from before.
  if (m_DoNotCollideWithRagdolls) {
    SetCollFlags(kRagdollCollFlag);
  } else {
    ClearCollFlags(kRagdollCollFlag);
  }
}

void BarrierCorner::OnCreate() {
  BarrierWithMaterial::OnCreate();
  ApplyRagdollCollision();
  // Every corner bumps vehicles back; only a flat barrier may choose.
  if (IsExactClass(&BarrierCorner::s_RTTI)) m_SideBarrier = true;
}

void BarrierCorner::OnUpdateEditorAttributes() { ApplyRagdollCollision(); }

// ---- flat barrier ---------------------------------------------------------------------

void BarrierFlat::OnCreate() {
  BarrierCorner::OnCreate();
  // Has to follow the base creation, whose kCreateClearedFlags, 0x400BB008, includes this same bit
  // 0x8.
  SetFlag(kFlatControlFlag);
  IOdePhysicsBind* bind = OdePhysicsBind();
  // The engine's settings of a flat wall; a binding without a vehicle keeps none.
  bind->SetJointParamValue(3, 0, 0.0f);
  // By now the state already holds kPhysicsSetting from BarrierWithMaterial::OnCreate, and the
  // combination keeps it.
  if (m_SideBarrier) bind->SetState(bind->GetState() | kSidePhysicsFlag);
}

void BarrierFlat::OnUpdateEditorAttributes() {
  // This override replaces the corner's, so it has to apply the ragdoll choice itself before
  // dealing with the skin.
  ApplyRagdollCollision();
  if (m_SideBarrier) return;
  // The editor marks the flat barriers that vehicles hit head-on.
  SetSkinName(kNonSideSkin);
  SetSkin();
}

// ---- generator point ------------------------------------------------------------------

BarrierGenPoint::BarrierGenPoint() {
  // The marker mesh and its magenta colour are set in the constructor, so they are in place before
  // any creation step runs.
  editorMeshName = qrv::string("waypoint.msh");
  editorMeshColor = vec3(1.0f, 0.0f, 1.0f);
}

void BarrierGenPoint::DescribeState(std::string& out) {
  char text[128];
  // A point with no successor and the default height prints "next=none height=600". Names are cut
  // at 60 characters to fit the buffer.
  std::snprintf(text, sizeof text, "next=%.60s height=%.0f", m_Next ? m_Next->GetName() : "none",
                static_cast<double>(m_Height));
  out += text;
}
