/*
 * Describes zones and markers to the engine's type system and answers queries about the two data
 * zones. A query takes a world point through ZoneLocal into the zone's own box and yields false
 * while the zone is disabled; the values are then read by a zero-based index, where an index out
 * of range gives a default and no error. The three parameter groups of the special-parameters zone
 * share one registration template, so their field names and texts differ only in a digit. The
 * markers add little to their base classes: CollisionShape alone does work of its own when it is
 * created.
 */
#include "race/Track/Sensors/RaceZones.h"

namespace {

// The box test compares against unscaled half extents, so the zone's scale is divided out per axis
// here. With a half extent of 50 about a zero centre and a scale of 2, a local x of 80 becomes 40
// and lies inside, while 120 becomes 60 and lies outside. Each scale component must be non-zero.
vec3 ZoneLocal(const sensor_TrackBox& zone, const vec3& point) {
  const vec3 local = zone.PointWorldToLocal(point);
  const vec3 scale = zone.GetLocalScale();
  return vec3(local.x / scale.x, local.y / scale.y, local.z / scale.z);
}

// Registers the six fields of one numbered parameter group. The members come in as template
// arguments, and the digit is joined to each stem: "1" turns m_ParamName into m_ParamName1 and
// gives the text "Parameter no. 1 name;". The digit must name the same group as the members, or a
// level's values land in the wrong group.
template <typename Zone, qrv::string Zone::*Name, qrv::string Zone::*Text, float Zone::*Float, int Zone::*Int,
          ControlObject* Zone::*Ptr, int Zone::*Type>
void RegisterParamGroup(RTTIFields<Zone>& fields, const char* digit) {
  const auto key = [digit](const char* stem) {
    static std::vector<std::string> kept;  // the engine keeps the pointers
    kept.push_back(std::string(stem) + digit);
    return kept.back().c_str();
  };
  const auto text = [digit](const char* head, const char* tail) {
    static std::vector<std::string> kept;
    kept.push_back(std::string(head) + digit + tail);
    return kept.back().c_str();
  };
  fields.template String<qrv::string, Name>(key("m_ParamName"), text("f:EDIT;d:Parameter no. ", " name;"));
  fields.template String<qrv::string, Text>(key("m_StringValue"),
                                            text("f:EDIT;d:String value for parameter no. ", ";"));
  fields.template Value<CRTTIFieldFloat>(Float, key("m_FloatValue"),
                                         text("f:EDIT;d:Float value for parameter no. ", ";"));
  fields.template Value<CRTTIFieldInt>(Int, key("m_IntValue"),
                                       text("f:EDIT;d:Integer value for parameter no. ", ";"));
  fields.template Pointer<ControlObject>(Ptr, ControlObject::s_RTTI, key("m_PtrValue"),
                                         text("f:EDIT;e:BROWSE_OBJECT;d:Pointer value for parameter no. ", ";"))
      .template Compress<int>(1, -1, 1000, 0, "int");
  // Each row carries its own value, so the rows need not follow the order of the constants: String
  // is listed third although its value is 0.
  fields.EnumValue(Type, key("m_Type"), text("f:EDIT;d:Value type for parameter no. ", ";"),
                   {{Zone::kTypeFloat, "ERaceCarSpecialParamType::FLOAT", "Float"},
                    {Zone::kTypeInt, "ERaceCarSpecialParamType::INT", "Int"},
                    {Zone::kTypeString, "ERaceCarSpecialParamType::STRING", "String"},
                    {Zone::kTypePointer, "ERaceCarSpecialParamType::POINTER", "Pointer"}});
}

}  // namespace

// ---- NoFallZone ----

CRTTIGameScript<NoFallZone> NoFallZone::s_RTTI("NoFallZone", NoFallZone::kClassId, &NoFallZone::RegisterFields,
                                               &sensor_TrackBox::s_RTTI);

void NoFallZone::RegisterFields() {
  RTTIFields<NoFallZone> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&NoFallZone::m_BarrierAngle, "m_BarrierAngle", "f:EDIT;d:Falling threshold angle;");
  fields.Value<CRTTIFieldFloat>(&NoFallZone::m_BarrierSpeed, "m_BarrierSpeed", "f:EDIT;d:Maximum speed to fall;");
  fields.Value<CRTTIFieldFloat>(&NoFallZone::m_BarrierSpeedScale, "m_BarrierSpeedScale",
                                "f:EDIT;d:Excessive angle to maximum speed converter;");
}

// The enabled flag is tested first, so a disabled zone contains no point and the transform is
// skipped.
bool NoFallZone::IsPointInside(const vec3& point) const {
  return bEnabled && track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ZoneLocal(*this, point));
}

// An unknown index reads as 0, which a caller cannot tell from a field set to 0. With the default
// fields, indices 0, 1 and 2 give 120, 10 and 4.
float NoFallZone::GetAreaValue(int index) const {
  switch (index) {
    case 0: return m_BarrierAngle;
    case 1: return m_BarrierSpeed;
    case 2: return m_BarrierSpeedScale;
    default: return 0.0f;
  }
}

// ---- RaceCarSpecialParamsZone ----

CRTTIGameScript<RaceCarSpecialParamsZone> RaceCarSpecialParamsZone::s_RTTI("RaceCarSpecialParamsZone",
                                                                           RaceCarSpecialParamsZone::kClassId,
                                                                           &RaceCarSpecialParamsZone::RegisterFields,
                                                                           &sensor_TrackBox::s_RTTI);

// Each call pairs the members of one group with its digit. A fourth group would need its own
// members, a call here and a case in GetParamSlot.
void RaceCarSpecialParamsZone::RegisterFields() {
  using Z = RaceCarSpecialParamsZone;
  RTTIFields<Z> fields(s_RTTI);
  RegisterParamGroup<Z, &Z::m_ParamName1, &Z::m_StringValue1, &Z::m_FloatValue1, &Z::m_IntValue1, &Z::m_PtrValue1,
                     &Z::m_Type1>(fields, "1");
  RegisterParamGroup<Z, &Z::m_ParamName2, &Z::m_StringValue2, &Z::m_FloatValue2, &Z::m_IntValue2, &Z::m_PtrValue2,
                     &Z::m_Type2>(fields, "2");
  RegisterParamGroup<Z, &Z::m_ParamName3, &Z::m_StringValue3, &Z::m_FloatValue3, &Z::m_IntValue3, &Z::m_PtrValue3,
                     &Z::m_Type3>(fields, "3");
}

bool RaceCarSpecialParamsZone::IsPointInside(const vec3& point) const {
  return bEnabled && track_box::ContainsPoint(m_BoxCentre, m_BoxHalfExtents, ZoneLocal(*this, point));
}

// The index counts from 0 while the members count from 1, so index 1 reads the group ending in 2.
// All four values are filled in whatever the type, and the reader picks one by kind: with m_Type2
// at kTypeInt and m_IntValue2 at 5, the slot has kind 2 and intValue 5.
IRaceParamsZone::Slot RaceCarSpecialParamsZone::GetParamSlot(int index) const {
  // The strings come in by reference so that c_str() points into the zone's own members and not
  // into a parameter that ends with the call.
  const auto make = [](const qrv::string& name, const qrv::string& text, float f, int i, ControlObject* p, int type) {
    Slot slot;
    slot.name = name.c_str();
    slot.kind = type;
    slot.stringValue = text.c_str();
    slot.floatValue = f;
    slot.intValue = i;
    slot.objectValue = p;
    return slot;
  };
  switch (index) {
    case 0: return make(m_ParamName1, m_StringValue1, m_FloatValue1, m_IntValue1, m_PtrValue1, m_Type1);
    case 1: return make(m_ParamName2, m_StringValue2, m_FloatValue2, m_IntValue2, m_PtrValue2, m_Type2);
    case 2: return make(m_ParamName3, m_StringValue3, m_FloatValue3, m_IntValue3, m_PtrValue3, m_Type3);
    default: return Slot{};
  }
}

// ---- markers ----

CRTTIGameScript<HillCollider> HillCollider::s_RTTI("HillCollider", HillCollider::kClassId,
                                                   &HillCollider::RegisterFields, &ModelObject::s_RTTI);

void HillCollider::RegisterFields() {
  RTTIFields<HillCollider> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&HillCollider::m_Up, "m_Up", "f:EDIT;e:CHECKBOX;c:PARAMS;").Compress<bool>(4, false, true, 2);
}

// These three markers add neither fields nor behaviour to ModelObject. Their type information and
// class id are all that sets them apart from a plain model, so the ids must stay distinct.
CRTTIGameScript<LandingField> LandingField::s_RTTI("LandingField", LandingField::kClassId, &NoRTTIFields,
                                                   &ModelObject::s_RTTI);
CRTTIGameScript<NoAutoPressure> NoAutoPressure::s_RTTI("NoAutoPressure", NoAutoPressure::kClassId, &NoRTTIFields,
                                                       &ModelObject::s_RTTI);
CRTTIGameScript<EvoTrickObject> EvoTrickObject::s_RTTI("EvoTrickObject", EvoTrickObject::kClassId, &NoRTTIFields,
                                                       &ModelObject::s_RTTI);

CRTTIGameScript<CollisionShape> CollisionShape::s_RTTI("CollisionShape", CollisionShape::kClassId,
                                                       &CollisionShape::RegisterFields, &ModelObject::s_RTTI);

// The flag is data only: it is read through IsDisabledForAI, and OnCreate sets the same collision
// flags whichever way it stands.
void CollisionShape::RegisterFields() {
  RTTIFields<CollisionShape> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&CollisionShape::m_DisabledForAI, "m_DisabledForAI",
                               "f:EDIT;e:CHECKBOX;d:Disable collisions for AI;")
      .Compress<bool>(4, false, true, 2);
}

// Collides, never drawn.
void CollisionShape::OnCreate() {
  // The base runs first, so the settings below have the last word over whatever its creation step
  // sets.
  ModelObject::OnCreate();
  EnableRendering(false);
  SetFlag(1u << 5 | 1u << 0);
  SetCollFlags(1u << 28);
}

// RegisterFields for this class is defined in SmallSensors.cpp, beside the sensor class, because
// the list needs that sensor's s_RTTI and the header here only forward-declares it.
CRTTIGameScript<HangoverObstacle> HangoverObstacle::s_RTTI("HangoverObstacle", HangoverObstacle::kClassId,
                                                           &HangoverObstacle::RegisterFields, &ModelObject::s_RTTI);

CRTTIGameScript<FXBBox> FXBBox::s_RTTI("FXBBox", FXBBox::kClassId, &NoRTTIFields, &EditorRenderableObject::s_RTTI);

// The class registers no fields of its own, so the constructor gives every instance the same
// starting mesh and colour.
FXBBox::FXBBox() {
  editorMeshName = qrv::string("bbox.msh");
  cRenderType = 0;
  editorMeshColor = vec3(0.0f, 0.0f, 0.5f);
}
