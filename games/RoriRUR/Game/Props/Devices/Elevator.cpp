/*
 * Moves a cage between marker stops, one neighbouring stop at a time, while serving a list of
 * calls. A marker's index in its list is the stop number used throughout. RequestState files a
 * call and Recalc picks m_Target from the calls; OnFrame then carries the cage along the leg from
 * m_Current to m_Next. On arrival the cage either stops, clears the call and schedules the next
 * Recalc, or sets m_Next one stop closer to m_Target. While a leg is under way m_Current remains
 * the last stop reached, and the choice of the next target relies on that.
 */
#include "games/RoriRUR/Game/Props/Devices/Elevator.h"

#include <algorithm>
#include <cstdio>

#include "foundation/Math/Matrix.h"

// ---- OrientationMarker ----

CRTTIGameScript<OrientationMarker> OrientationMarker::s_RTTI("OrientationMarker", OrientationMarker::kClassId,
                                                             &NoRTTIFields, &EditorRenderableObject::s_RTTI);

OrientationMarker::OrientationMarker() {
  editorMeshName = qrv::string("helper_object.MSH");
  ClearMarks(SaveMarks::kSaveable);
}

// ---- DisplayMultiState ----

CRTTIGameScript<DisplayMultiState> DisplayMultiState::s_RTTI("DisplayMultiState", DisplayMultiState::kClassId,
                                                             &DisplayMultiState::RegisterFields, &ModelObject::s_RTTI);

void DisplayMultiState::RegisterFields() {
  RTTIFields<DisplayMultiState> fields(s_RTTI);
  fields.Interface(IDisplayMultiState::s_RTTI);
}

void DisplayMultiState::SetState(unsigned state) {
  // The number is stored before the range check, so GetState reports what was asked for even when
  // no skin exists: state 5 is kept as 5 while the display goes on showing its former skin.
  m_State = state;
  // The display's mesh has skins for the parking level and three floors only.
  static constexpr const char* kSkins[] = {"P", "1", "2", "3"};
  if (state >= 4) return;
  SetSkinName(kSkins[state]);
  SetSkin();
}

void DisplayMultiState::DescribeState(std::string& out) {
  char text[64];
  std::snprintf(text, sizeof text, "state=%u skin=%.8s", m_State, GetSkinName());
  out += text;
}

// ---- Elevator ----

CRTTIGameScript<Elevator> Elevator::s_RTTI("Elevator", Elevator::kClassId, &Elevator::RegisterFields,
                                           &ModelObject::s_RTTI);

// Wraps Recalc so that CallMethodIn can run it after a delay, as the wait at a stop and the turn
// after the last call ahead need.
const CRTTIVoidMethod g_ElevatorRecalcMethod(&Elevator::s_RTTI, "Recalc", &ScriptMethod<Elevator, &Elevator::Recalc>);

void Elevator::RegisterFields() {
  RTTIFields<Elevator> fields(s_RTTI);
  fields.Interface(ISwitchableMultiState::s_RTTI);
  fields.Pointers<qrv::vector<OrientationMarker*>, OrientationMarker>(
            &Elevator::m_OrientationMarkers, OrientationMarker::s_RTTI, "m_OrientationMarkers",
            "f:EDIT;e:EXPANDABLE;c:Elevator;");
  fields.Value<CRTTIFieldFloat>(&Elevator::m_Speed, "m_Speed", "f:EDIT;d:Speed between levels;");
  fields.Pointer<IDisplayMultiState>(&Elevator::display, IDisplayMultiState::s_RTTI, "display",
                                     "f:EDIT;e:BROWSE_OBJECT;d:Display;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointer<ISwitchable>(&Elevator::m_PowerSource, ISwitchable::s_RTTI, "m_PowerSource",
                              "f:EDIT;e:BROWSE_OBJECT;d:Power source;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

void Elevator::OnCreate() {
  ModelObject::OnCreate();
  ChangePhysicsType(0);
  SetFlag(64 | 0x100000);
  if (display) display->SetState(static_cast<unsigned>(m_Current));
}

void Elevator::OnActivateOnModule() {
  ModelObject::OnActivateOnModule();
  RegisterFrameHandler(0x200000);
}

// An elevator with no power source linked counts as powered.
bool Elevator::IsPowered() { return !m_PowerSource || devices::IsSourcePowered(m_PowerSource); }

bool Elevator::IsRequested(int state) const {
  return std::find(m_Requests.begin(), m_Requests.end(), state) != m_Requests.end();
}

void Elevator::SetState(int state) {
  if (!IsStop(state)) return;
  m_Current = state;
  m_Moving = true;
}

void Elevator::GoToState(int state) {
  if (!IsStop(state)) return;
  m_Target = state;
  // While a leg is under way only the target changes. m_Next and m_Departure describe that leg, so
  // it is finished first, and ArriveAtNext then steps toward the new target.
  if (!m_Moving) {
    m_Departure = GetTime();
    const bool up = state > m_Current;
    // At rest on the stop asked for, the step would lead below stop 0: stay put.
    m_Next = std::clamp(m_Next + (up ? 1 : -1), 0, GetStateCountConst() - 1);
    m_Direction = up ? kUp : kDown;
  }
  m_Moving = true;
}

void Elevator::RequestState(int state) {
  // Refusing duplicates keeps at most one entry per stop, which lets ClearRequest return at its
  // first match.
  if (!IsStop(state) || IsRequested(state)) return;
  m_Requests.push_back(state);
  // A call between the last stop reached and the target shortens the trip. Going up from 0 to 3, a
  // call for 2 passes 0 < 2 < 3 and Recalc makes 2 the target, with 3 still listed for later.
  // Other calls wait for the Recalc that follows the next served stop.
  const bool onTheWayUp = m_Direction == kUp && m_Current < state && state < m_Target;
  const bool onTheWayDown = m_Direction == kDown && m_Target < state && state < m_Current;
  if (m_Direction == kIdle || onTheWayUp || onTheWayDown) Recalc();
}

void Elevator::ClearRequest(int state) {
  for (uint32_t i = 0; i < m_Requests.size(); ++i) {
    if (m_Requests[i] != state) continue;
    m_Requests.remove_at(i);
    return;
  }
}

void Elevator::Recalc() {
  if (m_Requests.empty()) return;
  qrv::vector<int> sorted(m_Requests);
  std::sort(sorted.begin(), sorted.end());
  // m_Next is left alone here. After a stop it still equals m_Current, so the next powered frame
  // finds a leg of no length, ends it at once, and ArriveAtNext takes the first real step. A call
  // for the stop the cage stands at is cleared the same way.
  if (sorted.size() == 1) {
    m_Target = sorted[0];
    m_Moving = true;
    m_Direction = m_Target > m_Current ? kUp : kDown;
    return;
  }
  if (m_Direction == kUp) {
    // The nearest call above wins: at stop 1 with calls 3, 0 and 2 the sorted list is 0, 2, 3 and
    // the target becomes 2.
    const int* above = std::find_if(sorted.begin(), sorted.end(), [this](int s) { return s > m_Current; });
    if (above != sorted.end()) {
      m_Target = *above;
      m_Moving = true;
      return;
    }
    // No call lies above, so the direction flips and the target is left to a second Recalc 0.1 s
    // later, which takes the other branch.
    m_Direction = kDown;
    CallMethodIn(&g_ElevatorRecalcMethod, kTurnRetrySeconds);
  } else if (m_Direction == kDown) {
    for (uint32_t i = sorted.size(); i-- > 0;) {
      if (sorted[i] >= m_Current) continue;
      m_Target = sorted[i];
      m_Moving = true;
      return;
    }
    m_Direction = kUp;
    CallMethodIn(&g_ElevatorRecalcMethod, kTurnRetrySeconds);
  }
}

bool Elevator::MoveAlongLeg() {
  const OrientationMarker* from = m_OrientationMarkers[static_cast<uint32_t>(m_Current)];
  const OrientationMarker* to = m_OrientationMarkers[static_cast<uint32_t>(m_Next)];
  // An empty marker slot ends the leg without moving the cage, so the trip goes on past it.
  if (!from || !to) return true;
  const mtx43 a = from->GetWorldMatrix();
  const mtx43 b = to->GetWorldMatrix();
  const vec3 start = a.GetRow(3);
  const vec3 end = b.GetRow(3);
  const float length = (end - start).Length();
  // A leg of 400 units at speed 100 takes 4 s, so one second after departure t is 0.25. A speed of
  // zero or less gives no travel time, and the cage is put at the end of the leg at once.
  const float travel = m_Speed > 0.0f ? length / m_Speed : 0.0f;
  float t = travel > 0.0f ? static_cast<float>((GetTime() - m_Departure) / travel) : 1.0f;
  const bool complete = !(length > 0.0f) || t >= 1.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  // The cage's scale stays the engine's own: the pose carries only the turn.
  mtx43 pose;
  pose.FromQuaternion(QuaternionSlerp(a.ToQuaternion(), b.ToQuaternion(), t));
  SetWorldMatrix(pose);
  SetWorldPosition(start + (end - start) * t);
  return complete;
}

void Elevator::ArriveAtNext() {
  m_Current = m_Next;
  m_Departure = GetTime();
  if (m_Current == m_Target) {
    m_Moving = false;
    ClearRequest(m_Target);
    // With calls left, m_Direction is kept through the wait so that Recalc goes on the same way
    // first. Becoming idle is what lets the next RequestState call Recalc straight away.
    if (!m_Requests.empty()) {
      CallMethodIn(&g_ElevatorRecalcMethod, kDwellSeconds);
    } else {
      m_Direction = kIdle;
    }
  } else {
    m_Next += m_Current < m_Target ? 1 : -1;
  }
  if (display) display->SetState(static_cast<unsigned>(m_Current));
}

void Elevator::OnFrame() {
  if (!m_Moving || !IsPowered()) return;
  // MoveAlongLeg indexes the marker list with both numbers unchecked, so they are tested here.
  if (!IsStop(m_Current) || !IsStop(m_Next)) return;
  if (MoveAlongLeg()) ArriveAtNext();
}

void Elevator::DescribeState(std::string& out) {
  // The order must follow EDirection, whose values index this table.
  static constexpr const char* kDirections[] = {"idle", "down", "up"};
  char text[200];
  std::snprintf(text, sizeof text, "stop=%d next=%d target=%d dir=%s %s powered=%s requests=", m_Current, m_Next,
                m_Target, kDirections[m_Direction], m_Moving ? "moving" : "at_rest", IsPowered() ? "yes" : "no");
  out += text;
  if (m_Requests.empty()) out += "none";
  for (uint32_t i = 0; i < m_Requests.size(); ++i) {
    if (i) out += ",";
    out += std::to_string(m_Requests[i]);
  }
}
