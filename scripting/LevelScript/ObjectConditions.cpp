/*
 * Registers the fields of the object conditions and works out the distance test; the three state
 * tests are inline in the header. For cnd_ObjectsDistance, OnCreate squares the limit once, and
 * each Test compares it with the squared distance from GetDistanceSquared. OnCreate has to run
 * before the first Test, since the stored limit is zero until then.
 */
#include "scripting/LevelScript/ObjectConditions.h"

namespace {

constexpr const char* kTarget = "f:EDIT;e:BROWSE_OBJECT;";

// Registers the single cTarget of a state condition; Owner and T both come from the member
// pointer, so each caller stays one line.
template <typename Owner, typename T>
void Target(CRTTI& record, T* Owner::*member, CRTTI& face) {
  RTTIFields<Owner> fields(record);
  fields.template Pointer<T>(member, face, "cTarget", kTarget).template Compress<int>(1, -1, 1000, 0, "int");
}

}  // namespace

CRTTIGameScript<cnd_IsEnabled> cnd_IsEnabled::s_RTTI("cnd_IsEnabled", cnd_IsEnabled::kClassId,
                                                     &cnd_IsEnabled::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_IsOpened> cnd_IsOpened::s_RTTI("cnd_IsOpened", cnd_IsOpened::kClassId,
                                                   &cnd_IsOpened::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_IsLocked> cnd_IsLocked::s_RTTI("cnd_IsLocked", cnd_IsLocked::kClassId,
                                                   &cnd_IsLocked::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_ObjectsDistance> cnd_ObjectsDistance::s_RTTI("cnd_ObjectsDistance", cnd_ObjectsDistance::kClassId,
                                                                 &cnd_ObjectsDistance::RegisterFields,
                                                                 &Condition::s_RTTI);

void cnd_IsEnabled::RegisterFields() { Target(s_RTTI, &cnd_IsEnabled::cTarget, iact_EnableDisable::s_RTTI); }
void cnd_IsOpened::RegisterFields() { Target(s_RTTI, &cnd_IsOpened::cTarget, iact_OpenClose::s_RTTI); }
void cnd_IsLocked::RegisterFields() { Target(s_RTTI, &cnd_IsLocked::cTarget, iact_LockUnlock::s_RTTI); }

void cnd_ObjectsDistance::RegisterFields() {
  RTTIFields<cnd_ObjectsDistance> fields(s_RTTI);
  fields.Pointer<ControlObject>(&cnd_ObjectsDistance::cObject1, ControlObject::s_RTTI, "cObject1", kTarget)
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<ControlObject>(&cnd_ObjectsDistance::cObject2, ControlObject::s_RTTI, "cObject2", kTarget)
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Value<CRTTIFieldFloat>(&cnd_ObjectsDistance::fDistance, "fDistance", "f:EDIT;");
  // These literals have to match ERelation in the header, because Test switches on the stored
  // number.
  fields.EnumValue<ERelation>(
      &cnd_ObjectsDistance::cRelation, "cRelation", "f:EDIT;",
      {{3, "ERelation::_EQUAL", ""}, {2, "ERelation::_GREATER", ""}, {1, "ERelation::_LESS", ""}});
  fields.Value<CRTTIFieldInt>(&cnd_ObjectsDistance::nDimensions, "nDimensions",
                              "f:EDIT;e:ADVANCED;d:3:Dist3D, 2:Dist2D, 1:Dist along cObject1 forward;");
}

void cnd_ObjectsDistance::OnCreate() {
  Condition::OnCreate();
  // Later writes to fDistance have no effect on Test until this runs again. The sign is lost too:
  // -5 and 5 both give 25.
  m_DistanceSquared = fDistance * fDistance;
}

// Uses both objects without a check, so a caller must make sure neither is null, as Test does.
float cnd_ObjectsDistance::GetDistanceSquared() const {
  if (nDimensions != 1 && nDimensions != 2) return cObject1->GetDistance2To(cObject2);
  const vec3 from = cObject1->GetWorldPosition();
  const vec3 to = cObject2->GetWorldPosition();
  const vec3 offset(to.x - from.x, to.y - from.y, to.z - from.z);
  if (nDimensions == 1) {
    const vec3 forward = cObject1->GetForwardVector();
    // The dot product is the part of the offset that lies along forward. With offset (3, 4, 0) and
    // forward (1, 0, 0) it is 3 and the result 9; an object as far behind gives -3 and also 9.
    const float along = offset.x * forward.x + offset.y * forward.y + offset.z * forward.z;
    return along * along;
  }
  // With offset (3, 10, 4) this gives 9 + 16 = 25; the height of 10 does not count. Against an
  // fDistance of 6, 25 is below 36 and _LESS holds.
  return offset.x * offset.x + offset.z * offset.z;
}

bool cnd_ObjectsDistance::Test() {
  if (!cObject1 || !cObject2) return false;
  const float squared = GetDistanceSquared();
  switch (cRelation) {
    // Both sides are squared, which keeps the order of distances and needs no square root.
    case ERelation::_LESS: return squared < m_DistanceSquared;
    case ERelation::_GREATER: return squared > m_DistanceSquared;
    case ERelation::_EQUAL: return squared == m_DistanceSquared;
  }
  return false;
}
