/*
 * Runs the one-shot script actions that change roads, fog, draw ranges, water and ground effects,
 * and the one that calls a script method by name. Each class gives its type record a
 * RegisterFields function that ties named, editable fields to members, and Execute later reads
 * those members. The actions share no state with each other: each fetches the current level anew
 * when it runs and changes that level or something reached through it. A missing level, road,
 * method or module type makes the part that needs it do nothing, without an error. Fields that
 * hold their "leave" value are skipped, so one action can change a single setting and keep the
 * rest.
 */
#include "scripting/LevelScript/Instants/EnvironmentInstants.h"

#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

using instant_fields::Flag;

// ---- InstantCallMethod ----

CRTTIGameScript<InstantCallMethod> InstantCallMethod::s_RTTI("InstantCallMethod", InstantCallMethod::kClassId,
                                                             &InstantCallMethod::RegisterFields,
                                                             &InstantAction::s_RTTI);

void InstantCallMethod::RegisterFields() {
  RTTIFields<InstantCallMethod> fields(s_RTTI);
  fields.Pointer<ControlObject>(&InstantCallMethod::cTarget, ControlObject::s_RTTI, "cTarget",
                                "f:EDIT;e:BROWSE_OBJECT;d:Target to call method, when null method is called on module;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &InstantCallMethod::sMethod>("sMethod", "f:EDIT;e:EDIT;d:Name of method to call;");
}

// A set target wins, otherwise the level itself receives the call. The result is null when there
// is neither, so both callers test it before use.
IGSObject* InstantCallMethod::Receiver() const {
  if (cTarget) return cTarget;
  return GetLevel();
}

// The name is checked on both creation paths, after the base class has done its own work. In the
// running game this check returns at once, because ValidateMethod acts only in the editor.
void InstantCallMethod::OnCreate() {
  InstantAction::OnCreate();
  ValidateMethod();
}

void InstantCallMethod::OnCreateEditor() {
  InstantAction::OnCreateEditor();
  ValidateMethod();
}

void InstantCallMethod::ValidateMethod() {
  // An empty name counts as not filled in yet and raises no message. The test of g_pGame must come
  // first, since the editor query goes through it.
  if (!g_pGame || !g_pGame->IsGameInEditor() || sMethod.empty()) return;
  IGSObject* receiver = Receiver();
  if (!receiver || receiver->FindMethod(sMethod.c_str())) return;
  if (!g_pTools) return;
  // The message names the receiver's class as well as the method, in the form "[InstantCallMethod]
  // Class::Method", so a call that fell back to the level can be told from one on an object.
  const std::string text = std::string("[InstantCallMethod] ") + receiver->GetClassNameA() + "::" + sMethod.c_str();
  g_pTools->EditorMessage(text.c_str());
}

// The method is looked up again on each run, so nothing is cached from creation. A name the
// receiver does not know is skipped silently here; only the editor check reports it.
void InstantCallMethod::Execute() {
  IGSObject* receiver = Receiver();
  if (sMethod.empty() || !receiver) return;
  // Only registered script methods without arguments can be named: level
  // data reaches nothing else of the object.
  const CRTTIVoidMethod* method = receiver->FindMethod(sMethod.c_str());
  // Never inside this call: the method may change the list that runs us.
  if (method) receiver->CallMethodIn(method, 0.0f);
}

// ---- roads ----

CRTTIGameScript<InstantShowRoad> InstantShowRoad::s_RTTI("InstantShowRoad", InstantShowRoad::kClassId,
                                                         &InstantShowRoad::RegisterFields, &InstantAction::s_RTTI);
CRTTIGameScript<InstantRoadControl> InstantRoadControl::s_RTTI("InstantRoadControl", InstantRoadControl::kClassId,
                                                               &InstantRoadControl::RegisterFields,
                                                               &InstantAction::s_RTTI);

void InstantShowRoad::RegisterFields() {
  RTTIFields<InstantShowRoad> fields(s_RTTI);
  fields.String<qrv::string, &InstantShowRoad::sRoadName>("sRoadName", "f:EDIT;e:EDIT;d:Name of road;");
  Flag(fields, &InstantShowRoad::bShow, "bShow", "f:EDIT;c:LOOK AT;d:When true, given road will be shown;");
}

void InstantShowRoad::OnCreateEditor() {
  InstantAction::OnCreateEditor();
  if (g_pTools) g_pTools->EditorWarning("Class 'InstantShowRoad' is DEPRECATED! Use 'InstantRoadControl' instead.", 0);
}

// Only the road's visible flag is written. Its collision flags keep their values, so a hidden road
// can still collide.
void InstantShowRoad::Execute() {
  ILevel* level = GetLevel();
  if (sRoadName.empty() || !level) return;
  if (CLevelWorld::SRoad* road = level->GetRoadByName(sRoadName.c_str())) road->visible = bShow;
}

void InstantRoadControl::RegisterFields() {
  RTTIFields<InstantRoadControl> fields(s_RTTI);
  fields.String<qrv::string, &InstantRoadControl::m_RoadName>("m_RoadName", "f:EDIT;e:EDIT;d:Name of road;");
  instant_fields::EnableDisableLeave(fields, &InstantRoadControl::m_Visibility, "m_Visibility",
                                     "f:EDIT;d:When true, given road will be visible;", true);
  instant_fields::EnableDisableLeave(fields, &InstantRoadControl::m_Collisions, "m_Collisions",
                                     "f:EDIT;d:When true, given road will have collisions enabled;", true);
  instant_fields::EnableDisableLeave(fields, &InstantRoadControl::m_TraceCollisions, "m_TraceCollisions",
                                     "f:EDIT;d:When true, given road will have trace collisions enabled;", true);
}

void InstantRoadControl::Execute() {
  ILevel* level = GetLevel();
  if (m_RoadName.empty() || !level) return;
  CLevelWorld::SRoad* road = level->GetRoadByName(m_RoadName.c_str());
  if (!road) return;
  // Pairs each setting with the address of the road flag it drives, so one loop applies the same
  // rule to all three. The pointers lead into the road itself and are used only during this call.
  const std::pair<EEnableDisableLeave, bool*> switches[] = {
      {m_Visibility, &road->visible}, {m_Collisions, &road->collisions}, {m_TraceCollisions, &road->traceCollisions}};
  for (const auto& [value, on] : switches) {
    // With visibility at _LEAVE, collisions at _ENABLE and trace collisions at neither of these,
    // visible stays as it was, collisions becomes true and traceCollisions becomes false.
    if (value != EEnableDisableLeave::_LEAVE) *on = value == EEnableDisableLeave::_ENABLE;
  }
}

// ---- ranges, fog and water ----

CRTTIGameScript<InstantChangeVisParams> InstantChangeVisParams::s_RTTI("InstantChangeVisParams",
                                                                       InstantChangeVisParams::kClassId,
                                                                       &InstantChangeVisParams::RegisterFields,
                                                                       &InstantAction::s_RTTI);
CRTTIGameScript<InstantVisibilityRange> InstantVisibilityRange::s_RTTI("InstantVisibilityRange",
                                                                       InstantVisibilityRange::kClassId,
                                                                       &InstantVisibilityRange::RegisterFields,
                                                                       &InstantAction::s_RTTI);
CRTTIGameScript<InstantWaterRender> InstantWaterRender::s_RTTI("InstantWaterRender", InstantWaterRender::kClassId,
                                                               &InstantWaterRender::RegisterFields,
                                                               &InstantAction::s_RTTI);
CRTTIGameScript<InstantGroundFxControl> InstantGroundFxControl::s_RTTI("InstantGroundFxControl",
                                                                       InstantGroundFxControl::kClassId,
                                                                       &InstantGroundFxControl::RegisterFields,
                                                                       &InstantAction::s_RTTI);

void InstantChangeVisParams::RegisterFields() {
  RTTIFields<InstantChangeVisParams> fields(s_RTTI);
  using Self = InstantChangeVisParams;
  fields.Value<CRTTIFieldFloat>(&Self::fVisRangeObjects, "fVisRangeObjects", "f:EDIT;e:EDIT;c:OBJECTS;");
  fields.Value<CRTTIFieldFloat>(&Self::fFogNear, "fFogNear", "f:EDIT;e:EDIT;c:FOG;");
  fields.Value<CRTTIFieldFloat>(&Self::fFogFar, "fFogFar", "f:EDIT;e:EDIT;c:FOG;");
  fields.Value<CRTTIFieldFloat>(&Self::fFogDensity, "fFogDensity", "f:EDIT;e:EDIT;c:FOG;");
  fields.Value<CRTTIFieldInt>(&Self::nWater, "nWater", "f:EDIT;e:EDIT;c:WATER;");
  fields.Value<CRTTIFieldFloat>(&Self::fShadowsAndDynLightsRange, "fShadowsAndDynLightsRange", "f:EDIT;e:EDIT;c:SHADOWS;");
  fields.Value<CRTTIFieldFloat>(&Self::fClipFar, "fClipFar", "f:EDIT;e:EDIT;c:ALL;");
}

void InstantChangeVisParams::Execute() {
  ILevel* level = GetLevel();
  if (!level) return;
  // Zero means "keep" here, so it can't be used to set a value of zero. For example, fFogNear 0
  // with fFogFar 5000 moves only the far limit, and a density of 0 leaves the present fog density
  // in place.
  if (fVisRangeObjects > 0.0f) level->SetObjectsVisibilityRange(fVisRangeObjects);
  if (fFogNear > 0.0f) level->FogSetNear(fFogNear);
  if (fFogFar > 0.0f) level->FogSetFar(fFogFar);
  if (fFogDensity > 0.0f) level->FogSetDensity(fFogDensity);
  // The object range and fog above work on any level, while everything from here on runs only when
  // the level is a BrimelModule.
  auto* module = dynamic_cast<BrimelModule*>(level);
  if (!module) return;
  // Three states in one number: 1 turns water rendering on, -1 turns it off and 0 leaves it alone.
  if (nWater != 0) module->SetWaterRendering(nWater > 0);
  // Unlike the ranges, a negative far clip is passed on as written.
  if (fClipFar != 0.0f) module->SetClipFar(fClipFar);
  if (fShadowsAndDynLightsRange > 0.0f) level->SetDynamicLightsRange(fShadowsAndDynLightsRange);
}

void InstantVisibilityRange::RegisterFields() {
  RTTIFields<InstantVisibilityRange> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&InstantVisibilityRange::fTreesVisibilityRange, "fTreesVisibilityRange",
                                "f:EDIT;e:EDIT;d:Trees visibility range [cm] (when <= 0 - do not set it);");
  fields.Value<CRTTIFieldFloat>(&InstantVisibilityRange::fTreesVisibilityMul, "fTreesVisibilityMul",
                                "f:EDIT;e:EDIT;d:Trees visibility range multiplier (default 1);");
}

void InstantWaterRender::RegisterFields() {
  RTTIFields<InstantWaterRender> fields(s_RTTI);
  Flag(fields, &InstantWaterRender::bEnable, "bEnable", "f:EDIT;e:CHECKBOX;d:If true water will be rendered;");
}

void InstantWaterRender::Execute() {
  // The cast gives null both for no level and for a level that is not a BrimelModuleSingle, so
  // this one test covers both cases.
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel())) module->EnableWater(bEnable);
}

void InstantGroundFxControl::RegisterFields() {
  RTTIFields<InstantGroundFxControl> fields(s_RTTI);
  Flag(fields, &InstantGroundFxControl::bEnable, "bEnable", "f:EDIT;e:CHECKBOX;d:If true ground fx'es will be rendered;");
}

void InstantGroundFxControl::Execute() {
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  // The nature manager is asked for only once the module is known to exist. The second cast yields
  // null if the manager is absent or does not offer INatureGroundEffects, and then the setting is
  // dropped.
  if (auto* nature = module ? dynamic_cast<INatureGroundEffects*>(module->GetNature()) : nullptr) {
    nature->SetGroundEffects(bEnable);
  }
}
