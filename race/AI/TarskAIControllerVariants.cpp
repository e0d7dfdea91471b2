/*
 * Adds the rules of three race modes to the shared AI controller by overriding its events and then
 * calling the base version. The arena controller acts only when a target point is reached. The
 * other two start a repeating CheckBoostfeats call in Start, and each check weighs the time since
 * the last feat or payout against a random draw. OnBoostFeat restarts that wait, so both
 * controllers depend on Start having set their times and on the base class passing feats on to
 * them.
 */
#include "race/AI/TarskAIControllerVariants.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/Math/MathHelpers.h"
#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"
#include "race/AI/TarskAIManager.h"
#include "race/AI/TarskAIVehicle.h"
#include "race/AI/TarskPathPoint.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"
#include "race/RaceCar/BoostFeatClient.h"
#include "race/RaceCar/RaceCar.h"
#include "race/Track/Script/TrackRaceFaces.h"

CRTTIGameScript<TarskAIControllerArena> TarskAIControllerArena::s_RTTI("TarskAIControllerArena",
                                                                       TarskAIControllerArena::kClassId, &NoRTTIFields,
                                                                       &TarskAIController::s_RTTI);
CRTTIGameScript<TarskAIControllerDET> TarskAIControllerDET::s_RTTI("TarskAIControllerDET",
                                                                   TarskAIControllerDET::kClassId, &NoRTTIFields,
                                                                   &TarskAIController::s_RTTI);
CRTTIGameScript<TarskAIControllerSCH> TarskAIControllerSCH::s_RTTI("TarskAIControllerSCH",
                                                                   TarskAIControllerSCH::kClassId, &NoRTTIFields,
                                                                   &TarskAIController::s_RTTI);

// The same method object is given to CallMethodEvery and to DisableCallMethod, which is how a
// running check is found and stopped.
const CRTTIVoidMethod g_TarskDETCheckBoostfeatsMethod(
    &TarskAIControllerDET::s_RTTI, "CheckBoostfeats",
    &ScriptMethod<TarskAIControllerDET, &TarskAIControllerDET::CheckBoostfeats>);
const CRTTIVoidMethod g_TarskSCHCheckBoostfeatsMethod(
    &TarskAIControllerSCH::s_RTTI, "CheckBoostfeats",
    &ScriptMethod<TarskAIControllerSCH, &TarskAIControllerSCH::CheckBoostfeats>);

namespace tarsk_ai {
TarskAIManager* AIManager();
}  // namespace tarsk_ai

namespace {

// The race mode's boost-feat manager, null when the race has none.
IRaceBoostFeatManager* FeatManager() {
  GameModeKelvo* mode = CurrentRaceMode();
  return mode ? mode->GetBoostFeatManager() : nullptr;
}

// Developer feedback: how many feats the AI pulled by itself so far.
int g_AIFeatCount = 0;

}  // namespace

// ---- arena ----

void TarskAIControllerArena::Start() {
  TarskAIController::Start();
  // Gates count afresh in each run.
  m_GatesPassed.clear();
}

void TarskAIControllerArena::OnTargetPointReached() {
  // Kept before the base call at the end, which may move m_TargetPoint on.
  TarskPathPoint* reached = m_TargetPoint;
  // A gate counts once per run, so passing it again on a later lap adds nothing.
  if (reached && reached->IsArenaGate() &&
      std::find(m_GatesPassed.begin(), m_GatesPassed.end(), reached) == m_GatesPassed.end()) {
    if (auto* car = dynamic_cast<RaceCar*>(m_VehicleObject)) car->SetGateCount(car->GetGateCount() + 1);
    m_GatesPassed.push_back(reached);
  }
  TarskAIController::OnTargetPointReached();
}

// ---- detonator ----

void TarskAIControllerDET::Start() {
  TarskAIController::Start();
  m_FeatChance = 0.0f;
  m_FeatPending = false;
  m_LastFeatTime = static_cast<float>(GetTime());
  // Skill 0 gives an interval of 50 and a chance of 0, skill 1 gives 10 and 0.5. Without m_AI a
  // fresh controller keeps the interval 0, and CheckBoostfeats then returns early.
  if (m_AI) {
    const float skill = m_AI->GetBoostFeatSkill();
    m_FeatInterval = 50.0f - 40.0f * skill;
    m_FeatChanceMax = 0.5f * skill;
  }
  // Stopped first so that a second Start does not leave two checks running. The random part of the
  // period keeps the racers from checking in step.
  DisableCallMethod(&g_TarskDETCheckBoostfeatsMethod);
  CallMethodEvery(&g_TarskDETCheckBoostfeatsMethod, RaceRandom().FloatInRange(0.0f, 0.5f) + 3.0f, 0.0f);
}

void TarskAIControllerDET::CheckBoostfeats() {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceBoostFeatManager* feats = FeatManager();
  if (!tarsk_ai::AIManager() || !feats || !(m_FeatInterval > 0.0f) || !m_Vehicle) return;
  // Only the racer carrying the bomb pulls feats to be rid of it.
  const auto* detonator = dynamic_cast<const GameModeKelvoDetonator*>(mode);
  if (!detonator || !detonator->HasBomb(m_Vehicle)) return;
  // Never where the player would see it happen for no reason.
  if (!(m_PlayerDistance >= 6000.0f || m_PlayerDistance <= -1000.0f)) return;
  const float now = static_cast<float>(GetTime());
  // The chance is 0 until 10 seconds before the interval is over, then climbs to the cap. With
  // skill 0.5 (interval 30, cap 0.25), 22 seconds give 0.2, and 28 seconds give 0.8, cut to 0.25.
  m_FeatChance = std::clamp(MapRangeClamped(0.0f, 1.0f, now - m_LastFeatTime, m_FeatInterval - 10.0f, m_FeatInterval),
                            0.0f, m_FeatChanceMax);
  const int type = RaceRandom().IntInRange(4, 10);
  if (!(RaceRandom().FloatInRange(0.0f, 1.0f) < m_FeatChance)) return;
  // Set before the feat is invoked, because OnBoostFeat reads it to tell this feat from one met
  // while driving.
  m_FeatPending = true;
  auto* calls = dynamic_cast<IBoostFeatManagerCalls*>(feats);
  auto* track = dynamic_cast<ITrackRacer*>(m_VehicleObject);
  IGSObject* client = track ? track->GetBoostFeatClient() : m_VehicleObject;
  if (calls) calls->InvokeFeat(client, type, -1.0f);
  ++g_AIFeatCount;
  if (g_pTools) g_pTools->ShowDeveloperMessage(("AI boostfeat!" + std::to_string(g_AIFeatCount)).c_str(), 1.0f, 1.0f, 1.0f);
}

void TarskAIControllerDET::OnBoostFeat(int type, float reward) {
  // A feat the AI pulled by itself earns it no nitro.
  if (!m_FeatPending) TarskAIController::OnBoostFeat(type, reward);
  // Runs for both kinds of feat, so either one restarts the wait that CheckBoostfeats measures.
  m_FeatChance = 0.0f;
  m_LastFeatTime = static_cast<float>(GetTime());
  m_FeatPending = false;
}

// ---- stunt challenge ----

void TarskAIControllerSCH::Start() {
  TarskAIController::Start();
  m_StuntChance = 0.0f;
  m_LastStuntTime = static_cast<float>(GetTime());
  // Time until the chance is certain: 40 at skill 0, 20 at skill 1.
  if (m_AI) m_StuntTime = 40.0f - 20.0f * m_AI->GetStuntSkill();
  DisableCallMethod(&g_TarskSCHCheckBoostfeatsMethod);
  CallMethodEvery(&g_TarskSCHCheckBoostfeatsMethod, RaceRandom().FloatInRange(0.0f, 3.0f) + 2.0f, 0.0f);
}

void TarskAIControllerSCH::Finish() {
  TarskAIController::Finish();
  // No more points are paid once the racer has finished.
  DisableCallMethod(&g_TarskSCHCheckBoostfeatsMethod);
}

void TarskAIControllerSCH::CheckBoostfeats() {
  if (!tarsk_ai::AIManager() || !FeatManager() || !(m_StuntTime > 0.0f) || !m_Vehicle) return;
  if (!(GetDistanceSinceStart() > 0.0f)) return;
  const float now = static_cast<float>(GetTime());
  const float t = now - m_LastStuntTime;
  if (t < 5.0f) return;
  m_StuntChance = MapRangeClamped(0.0f, 1.0f, t, 0.0f, m_StuntTime);
  if (m_Vehicle->IsFinishedMarked()) return;
  // A failed draw leaves m_LastStuntTime alone, so the time waited is still paid at a later check.
  if (!(RaceRandom().FloatInRange(0.0f, 1.0f) < m_StuntChance)) return;
  // Pays the rate for the whole wait and rounds the new total down to a multiple of 5. At 12
  // points a second, 10 seconds and a score of 103.7 give 120 + 103 = 223, stored as 220.
  const int earned = static_cast<int>(m_PointsPerSecond * t + std::floor(m_Vehicle->GetScore()));
  m_Vehicle->SetScore(static_cast<float>(earned / 5 * 5));
  m_LastStuntTime = now;
}

void TarskAIControllerSCH::OnBoostFeat(int type, float reward) {
  TarskAIController::OnBoostFeat(type, reward);
  m_StuntChance = 0.0f;
  m_LastStuntTime = static_cast<float>(GetTime());
}
