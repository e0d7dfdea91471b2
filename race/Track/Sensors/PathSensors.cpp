/*
 * Sends racers onto a chosen path point, opens and closes points to the AI, shifts the AI's target
 * time, and holds difficult-ground data. The path-point selector runs its own check: it keeps a
 * record per racer, compares it with the new position to find enters and leaves, and redirects the
 * racer's controller from its enter handler. The time modifier and the path blocker do their work
 * in their enter handlers and leave the testing to their base classes. The surface zone just
 * registers its fields and switches its check off at creation.
 */
#include "race/Track/Sensors/PathSensors.h"

#include "race/RaceCar/RaceCarCasts.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskPathPoint.h"
#include "race/AI/TarskVehicleController.h"
#include "race/RaceCar/RaceCar.h"
#include "scripting/LevelScript/Condition.h"

// ---- sensor_SelectPathPoint ----

CRTTIGameScript<sensor_SelectPathPoint> sensor_SelectPathPoint::s_RTTI("sensor_SelectPathPoint",
                                                                       sensor_SelectPathPoint::kClassId,
                                                                       &sensor_SelectPathPoint::RegisterFields,
                                                                       &sensor_TrackBox::s_RTTI);

void sensor_SelectPathPoint::RegisterFields() {
  RTTIFields<sensor_SelectPathPoint> fields(s_RTTI);
  fields.Pointer<TarskPathPoint>(&sensor_SelectPathPoint::m_PathPoint, TarskPathPoint::s_RTTI, "m_PathPoint",
                                 "f:EDIT;e:BROWSE_OBJECT;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// Turns each racer's change since its last sample into an enter or a leave. A racer met for the
// first time gets a fresh record with inside false, so one that is already in the box enters on
// its first check.
void sensor_SelectPathPoint::Check() {
  if (!m_PathPoint) return;
  const ITrackRaceMode* mode = GetRaceMode();
  // Replay playback passes this test even when the mode does not report racing. A mode is still
  // needed further down, because the racers come from it.
  if (!(mode && mode->IsRacing()) && !IsReplayPlayingBack()) return;
  if (m_Condition && !m_Condition->Evaluate(nullptr)) return;
  if (!bEnabled || !mode) return;
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    IGSObject* racer = mode->GetRacerInAddOrder(i);
    // This cast also catches a null racer, so the id below is read from a real object.
    auto* placed = dynamic_cast<IControlObject*>(racer);
    if (!placed) continue;
    RacerState& state = m_Racers[racer->GetID()];
    const vec3 position = placed->GetWorldPosition();
    const vec3 local = ToSensorSpace(position);
    const bool inside = IsPointInside(position);
    bool enter = inside && !state.inside;
    bool leave = !inside && state.inside;
    // A fast racer can pass through the whole box between two checks, so when both samples lie
    // outside, the way between them is tested. The distance limit tells driving from teleporting:
    // with a limit of 5000 and a 0.1 second interval, a move of 600 exceeds 500 and fires nothing.
    // Without the sampled flag, the first check would draw a segment from a position that was
    // never measured.
    if (!inside && !state.inside && state.sampled &&
        IntersectsSegment(state.previousLocal, local) &&
        (position - state.previousWorld).Length() < fMaxObjectVelocity * fCheckInterval) {
      enter = leave = true;
    }
    // Stored before the handlers run, so whatever they set off already finds the new sample.
    state = RacerState{inside, true, local, position};
    auto* object = dynamic_cast<GameObject*>(racer);
    if (enter) FireEnter(object);
    // bEnabled is read again after the enter, so a zone switched off in between fires no leave.
    // Naming the class calls that version directly and skips virtual dispatch.
    if (leave && bEnabled) sensor_Track::FireLeave(object);
  }
  sensor_Track::StopWhenSpent();
}

// An object that is not a RaceCar, or whose controller is not a live TarskVehicleController, gets
// the base's handling and no redirection.
void sensor_SelectPathPoint::FireEnter(GameObject* object) {
  sensor_TrackBox::FireEnter(object);
  auto* car = dynamic_cast<RaceCar*>(object);
  TarskVehicleController* controller = car ? race_casts::LiveCast<TarskVehicleController>(car->GetController()) : nullptr;
  if (!m_PathPoint || !controller) return;
  controller->SetPathPoint(m_PathPoint);
  // The target is the first successor: a point leading to B and C sends the racer towards B. A
  // point that ends its path gives a null target.
  controller->SetTargetPoint(m_PathPoint->m_Next.empty() ? nullptr : m_PathPoint->m_Next.front());
}

// ---- sensor_AiTimeModifier ----

CRTTIGameScript<sensor_AiTimeModifier> sensor_AiTimeModifier::s_RTTI("sensor_AiTimeModifier",
                                                                     sensor_AiTimeModifier::kClassId,
                                                                     &sensor_AiTimeModifier::RegisterFields,
                                                                     &sensor_TrackBox::s_RTTI);

void sensor_AiTimeModifier::RegisterFields() {
  RTTIFields<sensor_AiTimeModifier> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&sensor_AiTimeModifier::m_Modifier, "m_Modifier", "f:EDIT;d:Ai time modifier;");
}

// The AI's time factor is the finishing time each AI controller is held to.
void sensor_AiTimeModifier::FireEnter(GameObject* object) {
  // Objects other than the player's car return here, before the base call at the end, so they do
  // not reach the base's enter handling either.
  ITrackRaceMode* mode = GetRaceMode();
  if (!mode || !dynamic_cast<RaceCar*>(object) || !IsPlayerVehicle(mode, object)) return;
  for (int i = 0; i < mode->GetRacerCount(); ++i) {
    auto* car = dynamic_cast<RaceCar*>(mode->GetRacerInAddOrder(i));
    if (!car || !car->IsAI()) continue;
    if (auto* controller = race_casts::LiveCast<TarskAIController>(car->GetController())) {
      // The shift adds to the current target: with a modifier of -2, a target of 90 becomes 88 on
      // the first entry and 86 on the second.
      controller->m_TargetTime += m_Modifier;
    }
  }
  sensor_TrackBox::FireEnter(object);
}

// ---- sensor_BlockAIPath ----

CRTTIGameScript<sensor_BlockAIPath> sensor_BlockAIPath::s_RTTI("sensor_BlockAIPath", sensor_BlockAIPath::kClassId,
                                                               &sensor_BlockAIPath::RegisterFields,
                                                               &sensor_TrackBoxWithAI::s_RTTI);

void sensor_BlockAIPath::RegisterFields() {
  RTTIFields<sensor_BlockAIPath> fields(s_RTTI);
  fields.Pointers<qrv::vector<TarskPathPoint*>, TarskPathPoint>(&sensor_BlockAIPath::m_BlockPathPoints,
                                                               TarskPathPoint::s_RTTI, "m_BlockPathPoints",
                                                               "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
  fields.Pointers<qrv::vector<TarskPathPoint*>, TarskPathPoint>(&sensor_BlockAIPath::m_UnblockPathPoints,
                                                               TarskPathPoint::s_RTTI, "m_UnblockPathPoints",
                                                               "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;");
}

// The flags live on the path points, not in the zone. Where two zones list the same point, the
// last one entered decides, and leaving a zone restores nothing here.
void sensor_BlockAIPath::FireEnter(GameObject* object) {
  sensor_TrackBoxWithAI::FireEnter(object);
  for (TarskPathPoint* point : m_BlockPathPoints) {
    if (point) point->m_BlockAI = true;
  }
  for (TarskPathPoint* point : m_UnblockPathPoints) {
    if (point) point->m_BlockAI = false;
  }
}

// ---- sensor_DifficultSurface ----

CRTTIGameScript<sensor_DifficultSurface> sensor_DifficultSurface::s_RTTI("sensor_DifficultSurface",
                                                                         sensor_DifficultSurface::kClassId,
                                                                         &sensor_DifficultSurface::RegisterFields,
                                                                         &sensor_TrackBoxWithAI::s_RTTI);

void sensor_DifficultSurface::RegisterFields() {
  RTTIFields<sensor_DifficultSurface> fields(s_RTTI);
  fields.EnumValue(&sensor_DifficultSurface::m_SurfaceType, "m_SurfaceType",
                   "f:EDIT;c:sensor_DifficultSurface;d:Surface Type;",
                   {{0, "EDifficultSurfaceType::WATER", "Water (shallow)"},
                    {1, "EDifficultSurfaceType::SAND", "Sand"},
                    {2, "EDifficultSurfaceType::ROUGH", "Rough (branches etc.)"},
                    {3, "EDifficultSurfaceType::MUD", "Mud"}});
  fields.EnumValue(&sensor_DifficultSurface::m_SensorShape, "m_SensorShape",
                   "f:EDIT;c:sensor_DifficultSurface;d:Sensor Shape;",
                   {{0, "ESensorShape::BOX", "Box"}, {1, "ESensorShape::SPHERE", "Sphere"}});
  // The enter and leave settings come from the base classes and would do nothing on a zone whose
  // handlers are empty.
  for (const char* hidden : {"cObject", "cOnEnter", "cOnLeave", "nOnEnterTimes", "nOnLeaveTimes",
                             "m_WalletForInvoking", "bEnabled", "cSide"}) {
    s_RTTI.HideField(hidden);
  }
}

// Only data for the level: it never tests anything.
void sensor_DifficultSurface::OnCreate() {
  // The base goes first, because a check it schedules would outlive a disable made earlier.
  sensor_TrackBoxWithAI::OnCreate();
  DisableCallMethod(&g_SensorCheckMethod);
}

void sensor_DifficultSurface::StopWhenSpent() {
  if (nOnEnterTimes == 0 && nOnLeaveTimes != 0) DisableCallMethod(&g_SensorCheckMethod);
}
