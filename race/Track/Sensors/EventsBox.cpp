/*
 * Runs a track box's own action lists when an attack, a leaning or a noise is reported to it.
 * Enter and leave events, with or without an object, keep m_EventsInside up to date, and
 * IsTrackedInside combines that flag with the tracked object. OnAttack and OnLeaning test only
 * bEnabled, so the caller has to ask IsTrackedInside first. OnNoise does its own filtering by who
 * made the noise. The inside flag is saved after the base box's data.
 */
#include "race/Track/Sensors/EventsBox.h"

#include <cstdio>

#include "foundation/Random.h"

#include "games/RoriRUR/Game/Actors/BrimelActor.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "scripting/LevelScript/Action.h"

CRTTIGameScript<sensor_EventsBox> sensor_EventsBox::s_RTTI("sensor_EventsBox", sensor_EventsBox::kClassId,
                                                           &sensor_EventsBox::RegisterFields,
                                                           &sensor_TrackBox::s_RTTI);

namespace events_box {

// The conflict sides of the actors that make noises.
constexpr int kProPlayer = 1;
constexpr int kNeutral = 2;
constexpr int kCounterPlayer = 3;
constexpr int kCounterAll = 4;
constexpr int kNeutralTouchable = 5;

}  // namespace events_box

using events_box::kCounterAll;
using events_box::kCounterPlayer;
using events_box::kNeutral;
using events_box::kNeutralTouchable;
using events_box::kProPlayer;

void sensor_EventsBox::RegisterFields() {
  RTTIFields<sensor_EventsBox> fields(s_RTTI);
  CRTTI& actions = Action::s_RTTI;
  fields.Pointers<ActionList, Action>(&sensor_EventsBox::aOnAttack, actions, "aOnAttack",
                                      "f:EDIT;e:EXPANDABLE;c:SENSOR_EVENT;");
  fields.Pointers<ActionList, Action>(&sensor_EventsBox::aOnLeaning, actions, "aOnLeaning",
                                      "f:EDIT;e:EXPANDABLE;c:SENSOR_EVENT;");
  fields.Pointers<ActionList, Action>(&sensor_EventsBox::aOnNoise, actions, "aOnNoise",
                                      "f:EDIT;e:EXPANDABLE;c:SENSOR_EVENT;");
  fields.EnumValue(&sensor_EventsBox::cNoiseSource, "cNoiseSource", "f:EDIT;e:COMBO;c:SENSOR_EVENT;",
                   {{static_cast<int>(ENoiseEvents::_ANY), "ENoiseEvents::_ANY", ""},
                    {static_cast<int>(ENoiseEvents::_ENEMY), "ENoiseEvents::_ENEMY", ""},
                    {static_cast<int>(ENoiseEvents::_FRIEND), "ENoiseEvents::_FRIEND", ""},
                    {static_cast<int>(ENoiseEvents::_NEUTRAL), "ENoiseEvents::_NEUTRAL", ""},
                    {static_cast<int>(ENoiseEvents::_PLAYER), "ENoiseEvents::_PLAYER", ""}});
}

void sensor_EventsBox::OnCreate() {
  // The first check's phase is drawn on a stream of its own: a box that only
  // listens must not change how the AI riders draw.
  RandomStream(rnd::GetState()).Run([this] { sensor_TrackBox::OnCreate(); });
}

// With the player as the side, the player's vehicle stands in for the pawn; otherwise it is
// cObject, which may be null.
IGSObject* sensor_EventsBox::TrackedObject() const {
  if (m_SideState == kSidePlayer) return GetPlayerVehicleObject();
  return cObject;
}

bool sensor_EventsBox::IsTrackedInside(IGSObject* candidate) const {
  // The null test on candidate matters: without it a null candidate would match a box that tracks
  // nothing.
  return bEnabled && m_EventsInside && candidate && candidate == TrackedObject();
}

void sensor_EventsBox::OnAttack() {
  if (bEnabled) RunActionChain(aOnAttack);
}

void sensor_EventsBox::OnLeaning() {
  if (bEnabled) RunActionChain(aOnLeaning);
}

void sensor_EventsBox::OnNoise(IGSObject* maker, const vec3& position, float value) {
  (void)position, (void)value;
  if (!bEnabled) return;
  // Settles the two kinds that need no conflict side. _ANY accepts even a null maker, while
  // _PLAYER needs the player's vehicle itself.
  bool match = (cNoiseSource == ENoiseEvents::_PLAYER && maker && maker == GetPlayerVehicleObject()) ||
               cNoiseSource == ENoiseEvents::_ANY;
  const auto* actor = dynamic_cast<const GameObject*>(maker);
  const auto* brimel = actor && actor->IsBrimelActor() ? dynamic_cast<const BrimelActor*>(actor) : nullptr;
  // The side kinds can match only here, so a maker that is not a BrimelActor never triggers a box
  // set to _ENEMY, _FRIEND or _NEUTRAL. For example, side 4 (kCounterAll) matches _ENEMY, and side
  // 5 (kNeutralTouchable) matches _NEUTRAL.
  if (brimel) {
    const int side = brimel->GetConflictSide();
    switch (cNoiseSource) {
      case ENoiseEvents::_ENEMY:
        match = side == kCounterPlayer || side == kCounterAll;
        break;
      case ENoiseEvents::_FRIEND:
        match = side == kProPlayer;
        break;
      case ENoiseEvents::_NEUTRAL:
        match = side == kNeutral || side == kNeutralTouchable;
        break;
      // Already decided above; the actor's side does not change the result.
      case ENoiseEvents::_PLAYER:
      case ENoiseEvents::_ANY:
        break;
    }
  }
  if (match) RunActionChain(aOnNoise);
}

void sensor_EventsBox::FireEnterNoObject() {
  // The flag changes before the base handler runs, here and in the other three crossing handlers,
  // so whatever the base sets off sees the new state.
  m_EventsInside = true;
  sensor_TrackBox::FireEnterNoObject();
}

void sensor_EventsBox::FireLeaveNoObject() {
  m_EventsInside = false;
  sensor_TrackBox::FireLeaveNoObject();
}

void sensor_EventsBox::FireEnter(GameObject* object) {
  m_EventsInside = true;
  sensor_TrackBox::FireEnter(object);
}

void sensor_EventsBox::FireLeave(GameObject* object) {
  m_EventsInside = false;
  sensor_TrackBox::FireLeave(object);
}

void sensor_EventsBox::Save(ISaveFile* file) {
  // The base writes first and Load reads in the same order; changing one without the other would
  // break the chunk sequence.
  sensor_TrackBox::Save(file);
  FileChunk chunk(SgCreateChunk(file, kEventsSaveChunkId));
  if (!chunk) return;
  chunk.GetChunk()->WriteBool(m_EventsInside);
}

void sensor_EventsBox::Load(ISaveFile* file) {
  sensor_TrackBox::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves m_EventsInside as it was.
  if (chunk.GetID() != kEventsSaveChunkId) return;
  m_EventsInside = chunk.GetChunk()->ReadBool();
}

void sensor_EventsBox::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %s noise=%d", bEnabled ? "enabled" : "disabled",
                m_EventsInside ? "inside" : "outside", static_cast<int>(cNoiseSource));
  // Appends to what the caller has collected, giving text such as "enabled inside noise=5".
  out += text;
}
