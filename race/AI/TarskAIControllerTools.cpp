// The AI controller's jumps along the line, its back flips over marked
// points, and the developer's labels over the racer.
#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "race/AI/TarskAIController.h"
#include "race/AI/TarskAIManager.h"
#include "race/AI/TarskAIVehicle.h"
#include "race/AI/TarskPathPoint.h"
#include "race/GameModes/GameModeKelvo.h"

namespace tarsk_ai {
TarskAIManager* AIManager();
}  // namespace tarsk_ai

namespace {

constexpr const char* kDebugLabelFile = "PlayerName.fx";
// One height per entry of m_DebugLabels, in the same order: the driving state, the distances, the
// times.
constexpr float kDebugLabelHeights[3] = {600.0f, 500.0f, 400.0f};

// Level clock of the last AI back flip, shared by every AI racer.
float g_LastBackflipTime = 0.0f;

vec3 UnitOf(vec3 v) {
  v.Normalize();
  return v;
}

// Widens char by char with no decoding, which is enough for the digits and line breaks the labels
// hold.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Whether a point's speed window holds `speed` for an AI back flip.
bool BackflipWindow(const TarskPathPoint* point, float speed) {
  // Both ends are exclusive: a window of 60 to 120 refuses 60 and takes 61. A null point refuses
  // any speed.
  return point && point->m_AIBackflip && point->m_MinSpeedKHM < speed && speed < point->m_MaxSpeedKHM;
}

}  // namespace

// Takes one step along the current segment and returns how far the position really moved, which
// JumpAhead subtracts from what it has left. With 20 to go to the target, a step of 50 returns 20
// once the old target has become the passed point, and the other 30 stay with the caller.
float TarskAIController::AdvanceAlongPath(float distance) {
  if (!m_PassedPoint || !m_TargetPoint) return 0.0f;
  distance = std::max(distance, m_JumpStep);
  const vec3 start = m_PathPosition;
  const vec3 passed = m_PassedPoint->GetWorldPosition();
  const vec3 segment = m_TargetPoint->GetWorldPosition() - passed;
  vec3 next = m_PathPosition + UnitOf(segment) * distance;
  // Two points at one spot give no direction to move in, so a zero-length segment counts as passed
  // too.
  if (segment.Length() < (next - passed).Length() || segment.Length() == 0.0f) {
    OnTargetPointReached();
    // Read again after the call, since m_PassedPoint may name another point by now.
    next = m_PassedPoint->GetWorldPosition();
  }
  m_PathPosition = next;
  return (start - next).Length();
}

void TarskAIController::JumpAhead(float distance) {
  if (m_Finished || !m_PassedPoint || !m_TargetPoint) return;
  float left = distance;
  // A rest of m_JumpStep or less is dropped, because AdvanceAlongPath raises anything smaller to a
  // full step.
  while (left > m_JumpStep && m_TargetPoint) {
    const float advanced = AdvanceAlongPath(left);
    // A line that ends gives nothing more to advance along.
    if (advanced <= 0.0f) break;
    left -= advanced;
  }
  // The factor is 1 / 0.036 and turns km/h into cm/s: 90 becomes 2500.
  PlaceOnPath(m_PathPosition, GetVehicleSpeed() * 27.777779f);
  TarskVehicleController::UpdateProgress();
}

void TarskAIController::TryBackflip() {
  TarskAIManager* manager = tarsk_ai::AIManager();
  IControlObject* body = GetVehicleBody();
  if (!m_AI || !m_Driven || !m_TargetPoint || !m_PassedPoint || !manager || !body) return;
  // Stands before the airborne test, so it applies in trick state 1 whether or not the racer is in
  // the air.
  if (m_Driven->GetTrickState() == 1) m_Driven->SetPressure(-1.0f);
  if (!m_Driven->IsAirborne()) return;
  const float speed = GetVehicleSpeed();
  bool window = BackflipWindow(m_TargetPoint, speed) || BackflipWindow(m_PassedPoint, speed);
  if (!window) return;
  IRaceModeRacer* player = manager->GetPlayerVehicle();
  IControlObject* playerBody = player ? player->GetRacerBody() : nullptr;
  const float now = static_cast<float>(GetTime());
  // A clock that has gone back would give a negative wait, so the shared time starts over.
  if (now < g_LastBackflipTime) g_LastBackflipTime = 0.0f;
  // Without a player body the huge distance fails the 6000 test below, so no flip starts.
  const float f = playerBody ? (playerBody->GetWorldPosition() - body->GetWorldPosition()).Length() : 1e30f;
  const float a = manager->GetPlayerPathDistance(m_Vehicle);
  // Grows from 0.02 at 2 seconds after the last flip to 1 at 5. Together with the next factor, 3.5
  // seconds and a player 3500 away give 0.51 * 0.5, a chance of about 0.26 for this call.
  const float l = MapRangeClamped(0.02f, 1.0f, now - g_LastBackflipTime, 2.0f, 5.0f);
  const float m = MapRangeClamped(0.0f, 1.0f, f, 6000.0f, 1000.0f);
  window = a > -1000.0f && f < 6000.0f && m_PitchInput >= -0.2f && RaceRandom().FloatInRange(0.0f, 1.0f) < m * l;
  if (!window || m_Driven->GetTrickState() == 1 || speed >= 150.0f) return;
  m_Driven->StartBackFlip();
  g_LastBackflipTime = now;
}

void TarskAIController::OnDestroy() {
  SetShowDebugInfo(false);
  TarskVehicleController::OnDestroy();
}

// Clears the old labels before it makes new ones, so switching on twice leaves no duplicates, and
// switching off is the same path cut short.
void TarskAIController::SetShowDebugInfo(bool on) {
  IFXManager& fx = engine::FXManager();
  for (int& label : m_DebugLabels) {
    if (label >= 0) fx.RemoveEffect(label);
    label = -1;
  }
  if (m_DebugLabelFX > 0) fx.ReleaseTemplate(m_DebugLabelFX);
  m_DebugLabelFX = -1;
  m_ShowDebugInfo = on;
  IGSObject* vehicle = GetVehicleObject();
  if (!on || !vehicle) return;
  m_DebugLabelFX = fx.LoadTemplate(kDebugLabelFile);
  if (m_DebugLabelFX < 1) return;
  for (int i = 0; i < 3; ++i) {
    m_DebugLabels[i] = fx.CreateEffect(m_DebugLabelFX, vehicle->GetID(), 0, 0, 0);
    fx.SetPosition(m_DebugLabels[i], vec3(0.0f, kDebugLabelHeights[i], 0.0f), vehicle->GetID(), 0);
  }
}

void TarskAIController::UpdateDebugLabels() {
  IFXManager& fx = engine::FXManager();
  // The three labels are made together, so the first one answers for them all.
  if (m_DebugLabels[0] < 0) return;
  fx.SetText(m_DebugLabels[0], IsNoPhysics() ? L"NOPH" : L"NORMAL");
  if (TarskAIManager* manager = tarsk_ai::AIManager()) {
    IRaceModeRacer* player = manager->GetPlayerVehicle();
    const std::string text = std::string(FloatToString(manager->GetRemainingDistance(m_Vehicle)).c_str()) + "\n" +
                             FloatToString(manager->GetPlayerPathDistance(m_Vehicle)).c_str() + "\n" +
                             FloatToString(player ? manager->GetPlayerDistance(player, m_Vehicle) : 0.0f).c_str();
    fx.SetText(m_DebugLabels[1], Wide(text).c_str());
  }
  const std::string times = std::string(FloatToString(static_cast<float>(GetTime())).c_str()) + "\n" +
                            FloatToString(m_ModeTime).c_str() + "\n" + (m_Driven && m_Driven->IsShown() ? "1" : "0");
  fx.SetText(m_DebugLabels[2], Wide(times).c_str());
}
