/*
 * Keeps track of which racers carry a bomb, which are protected and which have been warned of one
 * to come. Carriers and fuses are parallel lists, as are protected racers and their remaining
 * times, so each pair must change together. Pending bombs sit in a map of their own. The tuning
 * read in OnCreate sets fuse length, protection time and warning delay. IsEligible combines the
 * three states to decide who may receive a bomb, and PlantBomb and RemoveBomb keep the visuals and
 * the player's icon in step with the lists.
 */
#include "race/GameModes/Multiplayer/GameModeKelvoDetonator.h"

#include <algorithm>
#include <strings.h>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/ModeWidgetFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDKelvoDetonator.h"
#include "race/GameModes/RacerTimers.h"

CRTTIGameScript<GameModeKelvoDetonator> GameModeKelvoDetonator::s_RTTI("GameModeKelvoDetonator",
                                                                       GameModeKelvoDetonator::kClassId,
                                                                       &GameModeKelvoDetonator::RegisterFields,
                                                                       &GameModeKelvoSimpleRace::s_RTTI);

namespace {
constexpr const char* kBombDebugEffect = "DebugText.fx";
constexpr float kBombEffectHeight = 150.0f;
// Upper limit for BombLotteryMaxDrawCount, whatever the script asks for.
constexpr int kBombMaxDrawCount = 4;
// A name's position is the mode number stored in the tuning, so reordering the table changes what
// each script setting selects.
const char* const kBombModeNames[] = {"TARSK", "FULL_RANDOM", "SCHEDULED", "RANDOM_SCHEDULED", "PASS_BACK",
                                      "PASS_FRONT"};

// Falls back to a default vec3 when the racer or its body is missing.
vec3 BombEffectPosition(IRaceModeRacer* racer) {
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  return body ? body->GetWorldPosition() : vec3();
}
}  // namespace

GameModeKelvoDetonator::GameModeKelvoDetonator() {
  CrashLog("GameModeKelvoDetonator Created!\n");
  m_GameModeType = kModeType;
}

void GameModeKelvoDetonator::OnCreate() {
  GameModeKelvoSimpleRace::OnCreate();
  ReadDetonatorScript(kScriptPath);
}

// Each keyword sets one value and may stand anywhere in the script. A missing keyword leaves its
// value unchanged, and of two equal ones the later wins. If the script yields no keywords, the
// tuning stays as it was apart from the lower bound on bombFactor.
void GameModeKelvoDetonator::ReadDetonatorScript(const char* path) {
  ScriptRef script = LoadScript(path);
  Tuning& t = m_Tuning;
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("BombFactor")) t.bombFactor = keyword.GetInt(0);
    if (keyword.IsKeyword("BombFuseTime")) t.bombFuseTime = keyword.GetFloat(0);
    if (keyword.IsKeyword("InitialCooldown")) t.initialCooldown = keyword.GetFloat(0);
    if (keyword.IsKeyword("BombReplantInitialCooldown")) t.bombReplantInitialCooldown = keyword.GetFloat(0);
    if (keyword.IsKeyword("ProtectionTime")) t.protectionTime = keyword.GetFloat(0);
    if (keyword.IsKeyword("DelayBombAndShowWarning")) t.delayBombAndShowWarning = keyword.GetFloat(0);
    if (keyword.IsKeyword("AllowBombAfterBoostfeat")) t.allowBombAfterBoostfeat = keyword.GetInt(0) != 0;
    if (keyword.IsKeyword("ShowRaceStatusInfo")) t.showRaceStatusInfo = keyword.GetInt(0) != 0;
    // Held to 0 to 100, so a script value of 150 becomes 100.
    if (keyword.IsKeyword("SPBombProbability")) t.spBombProbability = std::clamp(keyword.GetFloat(0), 0.0f, 100.0f);
    if (keyword.IsKeyword("BombLotteryInterval")) t.bombLotteryInterval = keyword.GetFloat(0);
    if (keyword.IsKeyword("BombLotteryCountdown")) t.bombLotteryCountdown = keyword.GetFloat(0);
    if (keyword.IsKeyword("BombLotteryMaxDrawCount")) {
      // Held to 1 to 4: 0 becomes 1 and 9 becomes 4.
      t.bombLotteryMaxDrawCount = std::clamp(keyword.GetInt(0), 1, kBombMaxDrawCount);
    }
    if (keyword.IsKeyword("Mode")) {
      const std::string name = keyword.GetString(0).c_str();
      for (int mode = 0; mode < static_cast<int>(std::size(kBombModeNames)); ++mode) {
        // Case does not matter, so "scheduled" selects mode 2. An unknown name keeps the mode set
        // before.
        if (strcasecmp(name.c_str(), kBombModeNames[mode]) == 0) t.mode = mode;
      }
    }
  }
  // The loop advances its own reference, so this one still refers to the start of the script.
  script.Release();
  // Fewer than one racer per bomb would divide by nothing.
  t.bombFactor = std::max(t.bombFactor, 1);
}

// ---- widgets and texts ----

HUDKelvoDetonator* GameModeKelvoDetonator::GetDetonatorWidget() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetDetonator() : nullptr;
}

HUDKelvoBombSkip* GameModeKelvoDetonator::GetBombIcon() const {
  HUDManagerKelvo* hud = GetHUDManager();
  return hud ? hud->GetBombSkip() : nullptr;
}

// A line is one of the widget's parts (countdown, status, pass), or all three.
void GameModeKelvoDetonator::ShowLine(int line, const std::wstring& text) {
  if (HUDKelvoDetonator* widget = GetDetonatorWidget()) widget->ShowParts(line, text);
}

void GameModeKelvoDetonator::HideLine(int line) {
  if (HUDKelvoDetonator* widget = GetDetonatorWidget()) widget->HideParts(line, false);
}

std::wstring GameModeKelvoDetonator::TextOf(const char* key) const {
  // Without the tools service the key itself is shown, widened one char at a time, which suits
  // plain ASCII keys.
  if (!g_pTools) return std::wstring(key, key + std::char_traits<char>::length(key));
  const qrv::wstring text = g_pTools->TranslateText(key);
  return std::wstring(text.c_str());
}

// ---- counts, eligibility, effects ----

int GameModeKelvoDetonator::GetBombCount() const {
  const int factor = std::max(m_Tuning.bombFactor, 1);
  // Rounds up, so the last incomplete group also gets a bomb: with a factor of 3, 7 racers give 3
  // bombs and 6 give 2. No racers give none.
  return m_RacersStillRacing / factor + (m_RacersStillRacing % factor != 0 ? 1 : 0);
}

// Each test rules out one state. Because a pending bomb counts as well, a racer who has been
// warned is not chosen a second time.
bool GameModeKelvoDetonator::IsEligible(const IRaceModeRacer* racer) const {
  return racer && !IsProtected(racer) && !HasBomb(racer) && !IsBombPending(racer) && !racer->HasFinished() &&
         !racer->IsDead();
}

void GameModeKelvoDetonator::CreateRacerEffects() {
  // Clears the earlier set first, so a repeated call does not lose track of running effects.
  DestroyRacerEffects();
  m_DebugTextEffect = g_pTools ? g_pTools->LoadEffectFile(kBombDebugEffect) : 0;
  if (!m_DebugTextEffect) return;
  for (IRaceModeRacer* racer : m_Racers) {
    const int effect = engine::FXManager().CreateEffect(m_DebugTextEffect, 0, 0, 0, -1);
    // A racer whose effect cannot be created gets no map entry, so the map holds only valid
    // handles.
    if (!effect) continue;
    engine::FXManager().SetPosition(effect, BombEffectPosition(racer) + vec3(0.0f, kBombEffectHeight, 0.0f), 0, 0);
    m_RacerEffects[racer] = effect;
  }
}

void GameModeKelvoDetonator::DestroyRacerEffects() {
  // The running effects go before the effect file they were created from is released.
  for (const auto& [racer, effect] : m_RacerEffects) engine::FXManager().RemoveEffect(effect);
  m_RacerEffects.clear();
  if (m_DebugTextEffect && g_pTools) g_pTools->ReleaseEffectFile(m_DebugTextEffect);
  // With the handle at 0 and the map empty, a second call has nothing left to release.
  m_DebugTextEffect = 0;
}

// ---- carriers ----

void GameModeKelvoDetonator::PlantBomb(IRaceModeRacer* racer) {
  if (!racer) return;
  // With a warning delay, planting takes two calls: the first only marks the bomb as pending and
  // stores the delay, the second plants it. With a delay of 0 the first call plants at once.
  if (m_Tuning.delayBombAndShowWarning > 0.0f) {
    PendingBomb& pending = m_PendingBombs[racer];
    if (!pending.pending) {
      pending.pending = 1;
      pending.secondsLeft = m_Tuning.delayBombAndShowWarning;
      return;
    }
    // Only the flag is cleared and the entry stays in the map, so a pending bomb has to be judged
    // by its flag and not by its presence.
    pending.pending = 0;
  }
  // Racer and fuse are added together to keep both lists aligned. Nothing here checks for a bomb
  // already carried, so callers need to test that first, as PlantBombOnAllEligible does through
  // IsEligible.
  m_Carriers.push_back(racer);
  m_Fuses.push_back(m_Tuning.bombFuseTime);
  if (IRaceBombVisuals* visuals = GetBombVisuals()) visuals->AddBomb(racer->GetRacerObject(), IsPlayerVehicle(racer));
  HUDKelvoBombSkip* icon = GetBombIcon();
  if (IsPlayerVehicle(racer)) {
    m_PulsePhase = 0.0f;
    if (icon) icon->ShowEvent(HUDKelvoBombSkip::kReceived, true);
  } else if (icon) {
    // A bomb given to another racer clears the text on the player's icon.
    icon->ShowEvent(HUDKelvoBombSkip::kClearText, false);
  }
}

void GameModeKelvoDetonator::RemoveBomb(IRaceModeRacer* racer) {
  // A racer without a bomb ends the call here, so visuals and icon change only when a bomb was
  // really taken away. Pending bombs are not affected.
  if (!racer_timers::Remove(m_Carriers, m_Fuses, racer)) return;
  if (IRaceBombVisuals* visuals = GetBombVisuals()) visuals->RemoveBomb(racer->GetRacerObject());
  if (IsPlayerVehicle(racer)) {
    if (HUDKelvoBombSkip* icon = GetBombIcon()) icon->Hide();
  }
}

bool GameModeKelvoDetonator::HasBomb(const IRaceModeRacer* racer) const {
  return racer_timers::Has(m_Carriers, racer);
}

float GameModeKelvoDetonator::GetFuseLeft(const IRaceModeRacer* racer) const {
  return racer_timers::Left(m_Carriers, m_Fuses, racer);
}

// ---- protection and pending bombs ----

void GameModeKelvoDetonator::SetProtection(IRaceModeRacer* racer, float seconds) {
  if (!racer) return;
  // Zero or a negative time selects the tuned protection time; 3 gives 3 seconds.
  const float time = seconds <= 0.0f ? m_Tuning.protectionTime : seconds;
  racer_timers::Set(m_Protected, m_ProtectionLeft, racer, time);
}

bool GameModeKelvoDetonator::IsProtected(const IRaceModeRacer* racer) const {
  return racer_timers::Has(m_Protected, racer);
}

void GameModeKelvoDetonator::RemoveProtection(IRaceModeRacer* racer) {
  if (!racer_timers::Remove(m_Protected, m_ProtectionLeft, racer)) return;
}

float GameModeKelvoDetonator::GetProtectionLeft(const IRaceModeRacer* racer) const {
  return racer_timers::Left(m_Protected, m_ProtectionLeft, racer);
}

bool GameModeKelvoDetonator::IsBombPending(const IRaceModeRacer* racer) const {
  const auto found = m_PendingBombs.find(racer);
  return found != m_PendingBombs.end() && found->second.pending;
}

float GameModeKelvoDetonator::GetPendingSecondsLeft(const IRaceModeRacer* racer) const {
  // The lookup with at() cannot throw, because IsBombPending is true only for a racer found in the
  // map.
  return IsBombPending(racer) ? m_PendingBombs.at(racer).secondsLeft : 0.0f;
}

int GameModeKelvoDetonator::CountPendingBombs() const {
  // Counts set flags and not entries, since planted bombs leave entries with a cleared flag
  // behind.
  return static_cast<int>(std::count_if(m_PendingBombs.begin(), m_PendingBombs.end(),
                                        [](const auto& entry) { return entry.second.pending != 0; }));
}

// Drops the whole entry, so with a delay set the next PlantBomb starts again with a warning.
void GameModeKelvoDetonator::ClearPendingBomb(IRaceModeRacer* racer) { m_PendingBombs.erase(racer); }

void GameModeKelvoDetonator::ClearAllPendingBombs() { m_PendingBombs.clear(); }

void GameModeKelvoDetonator::PlantBombOnAllEligible() {
  // Works on a copy, so a change to m_Racers during planting cannot disturb the loop.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    // With a delay set, this call only starts the warnings. Calling the method again does not
    // plant those bombs, because a pending racer is not eligible.
    if (IsEligible(racer)) PlantBomb(racer);
  }
}

// Empties both pairs of lists together, so no racer is left without its time. The tuning and the
// racers' text effects are not touched.
void GameModeKelvoDetonator::ClearBombState() {
  m_Carriers.clear();
  m_Fuses.clear();
  m_Protected.clear();
  m_ProtectionLeft.clear();
  ClearAllPendingBombs();
  if (IRaceBombVisuals* visuals = GetBombVisuals()) visuals->RemoveAllBombs(true);
}
