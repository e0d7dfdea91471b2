/*
 * Runs a race in which gates taken in quick succession build up points against a target and a time
 * limit. Each gate reopens the combo window and adds the current multiplier to an open total;
 * OnPostUpdate runs the window down and banks that total when it closes. SetTimeLimit has to come
 * before SetupEventGates, which derives the countdown's start from the limit and clears the
 * counters. The tuning is shared by all instances and read on first use. The score widget may be
 * missing, so the counters are kept apart from it.
 */
#include "race/GameModes/Challenges/GameModeKelvoGateChallenge.h"

#include <algorithm>
#include <cmath>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"
#include "race/Track/Sensors/GateSensors.h"
#include "race/HUD/Widgets/Modes/HUDKelvoGCCurrentScore.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"

CRTTIGameScript<GameModeKelvoGateChallenge> GameModeKelvoGateChallenge::s_RTTI(
    "GameModeKelvoGateChallenge", GameModeKelvoGateChallenge::kClassId, &GameModeKelvoGateChallenge::RegisterFields,
    &GameModeKelvoSimpleRace::s_RTTI);

namespace gate_challenge {
constexpr const char* kTuningPath = "Data/Logic/GateChallenge.scr";
constexpr int kTickSoundGroup = 6;
constexpr float kTickVolume = 2.0f;
constexpr int kKeyCompleteChallenge = 0x04;

struct TuningState {
  GateChallengeTuning tuning;
  bool read = false;
};

TuningState& Tuning() {
  static TuningState state;
  return state;
}

// Keywords absent from the script leave their fields at the defaults of GateChallengeTuning.
void ReadTuning(GateChallengeTuning& tuning) {
  ScriptRef script = LoadScript(kTuningPath);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("CountdownSound")) {
      tuning.countdownSound = keyword.GetString(0).c_str();
    } else if (keyword.IsKeyword("FailSound")) {
      tuning.failSound = keyword.GetString(0).c_str();
    } else if (keyword.IsKeyword("CountdownTime")) {
      // Whole seconds make the first tick sound as the countdown starts: from 5.0 the first step
      // down already crosses into 4. A start of 5.7 would stay silent for its first 0.7 seconds.
      tuning.countdownTime = std::floor(keyword.GetFloat(0));
    } else if (keyword.IsKeyword("CollectiblesPerComboLevel")) {
      tuning.collectiblesPerComboLevel = keyword.GetInt(0);
    } else if (keyword.IsKeyword("ComboModeTime")) {
      tuning.comboModeTime = keyword.GetFloat(0);
    } else if (keyword.IsKeyword("TimeToComboEndWhenHudFlashingStarts")) {
      tuning.timeToComboEndWhenHudFlashingStarts = keyword.GetFloat(0);
    }
  }
  script.Release();
  // The multiplier step divides by it; a mistyped value reads 0.
  tuning.collectiblesPerComboLevel = std::max(tuning.collectiblesPerComboLevel, 1);
}

HUDKelvoGCCurrentScore* ScoreWidget(const GameModeKelvo& mode) {
  HUDManagerKelvo* hud = mode.GetHUDManager();
  return hud ? hud->GetGCCurrentScore() : nullptr;
}

void HideScoreWidget(const GameModeKelvo& mode) {
  if (HUDKelvoGCCurrentScore* widget = ScoreWidget(mode)) widget->Hide();
}
}  // namespace gate_challenge

const GateChallengeTuning& GameModeKelvoGateChallenge::GetTuning() {
  gate_challenge::TuningState& state = gate_challenge::Tuning();
  if (!state.read) {
    // Set before the read, so a script that yields nothing is not loaded again on each call.
    state.read = true;
    gate_challenge::ReadTuning(state.tuning);
  }
  return state.tuning;
}

// Assigns in place: references handed out by GetTuning stay valid but see the defaults until the
// next GetTuning call reads the script again.
void GameModeKelvoGateChallenge::ResetTuning() { gate_challenge::Tuning() = gate_challenge::TuningState{}; }

GameModeKelvoGateChallenge::GameModeKelvoGateChallenge() {
  CrashLog("GameModeKelvoGateChallenge Created!\n");
  m_GameModeType = kModeType;
  // The race timer turns red for the countdown instead.
  m_TimeLeftPanel = false;
}

void GameModeKelvoGateChallenge::SetTimeLimit(float seconds) {
  m_GameInterval = seconds;
  m_TimeLeftToForcedRaceFinish = GetTuning().countdownTime;
}

// Also called by OnRaceStart and ResetForRestart with the stored target, so everything set here
// must bear being set again for the same race.
void GameModeKelvoGateChallenge::SetupEventGates(int gates) {
  const float countdown = GetTuning().countdownTime;
  m_TimeLeftToForcedRaceFinish = countdown;
  m_TargetGates = gates;
  m_GatesPassed = 0;
  m_Score = 0;
  m_ComboTotal = 0;
  // The countdown covers the last seconds of the limit; a race without a
  // limit keeps the usual start.
  if (m_GameInterval > 0.0f) m_CountdownStartFactor = 1.0f - countdown / m_GameInterval;
  // The gate challenge's keys are named the other way round.
  SetTimeCaptions("&HUD_REPLAY_TIME_GATE_CHALLENGE&", "&HUD_RACE_TIME_GATE_CHALLENGE&");
  // Below zero means that no combo has been opened yet; OnPostUpdate neither counts it down nor
  // banks it.
  m_ComboTimer = -1.0f;
  m_Multiplier = 1;
  m_ComboCount = 0;
  // The player's finish alone does not rank: the gates do.
  if (m_LocalRacer) m_LocalRacer->SetTimeSimulated(true);
}

void GameModeKelvoGateChallenge::OnGateCollected() {
  if (IsRaceFinished()) return;
  const GateChallengeTuning& tuning = GetTuning();
  m_ComboTimer = tuning.comboModeTime;
  ++m_GatesPassed;
  // A gate counts with the multiplier it was taken under.
  m_ComboTotal += m_Multiplier;
  ++m_ComboCount;
  HUDKelvoGCCurrentScore* widget = gate_challenge::ScoreWidget(*this);
  if (widget) widget->CurrentScore() += m_Multiplier;
  // With 3 collectibles a level, gates one to three count 1 each and the third raises the
  // multiplier to 3 / 3 + 1 = 2, so a fourth gate brings the combo total to 5. The outer maximum
  // keeps the multiplier from falling within a combo.
  m_Multiplier = std::max(std::max(m_Multiplier, 1), m_ComboCount / tuning.collectiblesPerComboLevel + 1);
  if (widget) widget->SetCombo(m_Multiplier);
}

void GameModeKelvoGateChallenge::OnCreate() {
  GameModeKelvoSimpleRace::OnCreate();
  // Called for its side effect: the script is loaded here rather than at the first gate.
  GetTuning();
  gate_challenge::HideScoreWidget(*this);
}

void GameModeKelvoGateChallenge::GetResourcesUsed(std::vector<std::string>& resources) const {
  GameModeKelvoSimpleRace::GetResourcesUsed(resources);
  const GateChallengeTuning& tuning = GetTuning();
  if (!tuning.countdownSound.empty()) resources.push_back(tuning.countdownSound);
}

void GameModeKelvoGateChallenge::StartPreparing() {
  GameModeKelvoSimpleRace::StartPreparing();
  gate_challenge::HideScoreWidget(*this);
}

void GameModeKelvoGateChallenge::OnRaceStart() {
  GameModeKelvoSimpleRace::OnRaceStart();
  SetupEventGates(m_TargetGates);
  if (HUDKelvoGCCurrentScore* widget = gate_challenge::ScoreWidget(*this)) widget->Reset();
}

void GameModeKelvoGateChallenge::ResetForRestart() {
  GameModeKelvoSimpleRace::ResetForRestart();
  // The counters are cleared before the level is looked up, so they restart even when there is no
  // level whose gates could be reset.
  SetupEventGates(m_TargetGates);
  ILevel* level = GetLevel();
  if (!level) return;
  for (IGSObject* object : level->GetObjectsOfClass(&sensor_Gate::s_RTTI)) {
    if (auto* gate = dynamic_cast<sensor_Gate*>(object)) gate->Reset();
  }
}

void GameModeKelvoGateChallenge::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  if (!GetHUDManager()) return;
  if (HUDKelvoRank* rank = GetHUDManager()->GetRank()) rank->Hide();
  HUDKelvoGCCurrentScore* widget = GetHUDManager()->GetGCCurrentScore();
  if (!widget) return;
  widget->UpdateBlink(GetTimeDelta());
  // OnCreate and StartPreparing leave the widget hidden; the first HUD update while racing brings
  // it back.
  if (IsRacing() && !widget->IsVisible()) widget->Show();
}

void GameModeKelvoGateChallenge::OnRaceEnd() {
  GameModeKelvoSimpleRace::OnRaceEnd();
  gate_challenge::HideScoreWidget(*this);
}

void GameModeKelvoGateChallenge::SimulateAITimes() {
  // The open combo counts; AI racers get no estimated times here.
  m_Score += m_ComboTotal;
  // The target is held against points, multipliers included, not against the number of gates: four
  // gates worth 5 points meet a target of 5.
  if (m_Score >= m_TargetGates) m_ForcedFinish = false;
  if (!m_LocalRacer) return;
  // Takes back the mark set by SetupEventGates, and does so before the finish is reported.
  m_LocalRacer->SetTimeSimulated(false);
  OnRacerFinished(m_LocalRacer, -1.0f);
}

// The multiplier and the count go back together; a count left standing would lift the multiplier
// again at the next gate.
void GameModeKelvoGateChallenge::BankCombo() {
  m_Score += m_ComboTotal;
  m_Multiplier = 1;
  m_ComboCount = 0;
  m_ComboTotal = 0;
}

void GameModeKelvoGateChallenge::UpdateScoreWidget() {
  HUDKelvoGCCurrentScore* widget = gate_challenge::ScoreWidget(*this);
  if (!widget) return;
  const GateChallengeTuning& tuning = GetTuning();
  const bool flashing = m_ComboTimer > 0.0f && m_ComboTimer < tuning.timeToComboEndWhenHudFlashingStarts;
  // The start is set while the widget is not yet blinking, so later frames of the same flashing do
  // not move it.
  if (flashing && !widget->IsBlinking()) widget->SetBlinkStart(static_cast<float>(GetTime()));
  widget->SetBlinking(flashing);
  // The bar shows the window's last seconds but one.
  const float barLength = tuning.comboModeTime - 1.0f;
  // A window of 5 seconds has a bar of 4: a timer at 4.5 gives -1, a timer at 2 gives 0.5. When
  // the window is 1 second or shorter no timer passes both tests, so the division by zero or less
  // is not reached.
  widget->SetWindowProgress(m_ComboTimer > 0.0f && m_ComboTimer <= barLength ? m_ComboTimer / barLength : -1.0f);
}

void GameModeKelvoGateChallenge::OnPostUpdate() {
  // Taken before the base update, so that PlayCountdownTick can compare the time left on both
  // sides of it.
  const float before = m_TimeLeftToForcedRaceFinish;
  const bool running = m_ComboTimer > 0.0f;
  if (running) m_ComboTimer = std::max(m_ComboTimer - GetTimeDelta(), 0.0f);
  // The clamp above makes the comparison with exactly 0 reliable. On the next frame the timer is
  // no longer running, so a combo is banked once.
  if (running && m_ComboTimer == 0.0f) {
    if (HUDKelvoGCCurrentScore* widget = gate_challenge::ScoreWidget(*this)) widget->CommitScore();
    BankCombo();
  }
  UpdateScoreWidget();
  GameModeKelvoSimpleRace::OnPostUpdate();
  PlayCountdownTick(before);
}

void GameModeKelvoGateChallenge::PlayCountdownTick(float before) {
  const float after = m_TimeLeftToForcedRaceFinish;
  // One sound for each whole second crossed: 4.02 to 3.98 ticks, 3.98 to 3.95 does not. Time left
  // that went up across a whole second takes the fail sound instead.
  if (std::floor(before) == std::floor(after)) return;
  const GateChallengeTuning& tuning = GetTuning();
  const std::string& wave = before < after ? tuning.failSound : tuning.countdownSound;
  if (!wave.empty()) {
    PlaySound2D(wave.c_str(), false, gate_challenge::kTickVolume, 0.0f, 0.0f, gate_challenge::kTickSoundGroup);
  }
}

bool GameModeKelvoGateChallenge::OnInputKey(int key, bool pressed) {
  if (!g_DeveloperOptions.EnableDebugKeys || !pressed || key != gate_challenge::kKeyCompleteChallenge) {
    return GameModeKelvoSimpleRace::OnInputKey(key, pressed);
  }
  // Lifts the score straight to the target, leaving the open combo out, and finishes the local
  // racer as SimulateAITimes does. The base class does not see the key.
  m_Score = m_TargetGates;
  if (m_LocalRacer) {
    m_LocalRacer->SetTimeSimulated(false);
    OnRacerFinished(m_LocalRacer, -1.0f);
  }
  return true;
}
