/*
 * Keeps the ordered list of duel challenges, moves each through its states and collects the
 * playable duel maps. Creation reads the challenge script and scans the maps; LoadProgress then
 * fills in the stored results. UpdateStates is the central step: it derives what is open, current
 * or locked from the results and the story progress, and it runs after loading, after a reported
 * win and after a cheat. Reported wins are saved at once, while state changes by cheats wait for
 * the end of the frame.
 */
#include "games/RoriRUR/Game/Campaign/DuelChallengeManager.h"

#include <strings.h>

#include <cmath>
#include <cstdio>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<DuelChallengeManager> DuelChallengeManager::s_RTTI("DuelChallengeManager", DuelChallengeManager::kClassId,
                                                                   &NoRTTIFields, &GameObject::s_RTTI);
const CRTTIVoidMethod g_DuelChallengeManagerCheatStateChangedMethod(
    &DuelChallengeManager::s_RTTI, "CheatStateChanged",
    &ScriptMethod<DuelChallengeManager, &DuelChallengeManager::CheatStateChanged>);

// Read when the scheduled CheatStateChanged runs, not when the state is set.
bool g_SaveAfterCheatSwitch = false;

namespace {

// The debug switches' completed challenges and their best times.
constexpr int kDebugOpenCount = 6, kDebugCurrentCount = 4;
constexpr float kDebugBestTimes[] = {5.0f, 15.0f, 25.0f};

// Drops the four characters of ".map", so the path must end in that extension.
std::string DuelMapStem(const std::string& path) { return path.substr(0, path.size() - 4); }

}  // namespace

DuelChallengeManager::DuelChallengeManager() = default;
DuelChallengeManager::~DuelChallengeManager() = default;

void DuelChallengeManager::OnCreate() {
  LoadChallenges();
  OnChallengesLoaded();
  ScanDuelMaps();
}

void DuelChallengeManager::LoadChallenges() {
  const char* file = GetChallengeFileName();
  // Without the file the list stays empty; the lookups then return null or -1.
  if (!fs::exists(file)) return;
  const std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(file);
  for (CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    if (strcasecmp(keyword->name, "DuelChallenge") != 0) continue;
    auto challenge = std::make_unique<DuelChallenge>(ScriptRef(keyword));
    // The first challenge of a name wins. The file's order becomes the order of the series, which
    // UpdateStates relies on.
    if (FindChallenge(challenge->m_Name)) continue;
    m_Challenges.push_back(std::move(challenge));
  }
}

void DuelChallengeManager::ScanDuelMaps() {
  // Cleared first so that a second scan does not double the list. It also frees the levels, so
  // pointers from FindDuelLevel or GetDuelLevel end here.
  m_DuelLevels.clear();
  for (const std::string& map : fs::search(kDuelMapsFolder, "*.map", false)) {
    const std::string stem = DuelMapStem(map);
    const std::string track = stem + ".trk", startProp = stem + "_StartProp.scr";
    // A map counts only with both its track file and its start prop script beside it.
    if (!fs::exists(track) || !fs::exists(startProp)) continue;
    const std::unique_ptr<CWVPARSE_KEYWORD> groups = ParseScriptFileToList(track.c_str());
    for (const CWVPARSE_KEYWORD* keyword = groups.get(); keyword; keyword = keyword->next) {
      if (strcasecmp(keyword->name, "Group") != 0) continue;
      // Each group of the track file becomes a level of its own, so a map with three groups adds
      // three entries with the same start prop script.
      auto level = std::make_unique<LevelContent>();
      level->InitFromLevelName(startProp.c_str());
      level->SetGroupName(ScriptRef(const_cast<CWVPARSE_KEYWORD*>(keyword)).GetString(0).c_str(), false);
      m_DuelLevels.push_back(std::move(level));
    }
  }
}

LevelContent* DuelChallengeManager::FindDuelLevel(const std::string& name) const {
  for (const auto& level : m_DuelLevels) {
    // Group names match in any case, and the first match is returned.
    if (strcasecmp(level->GetGroupName().c_str(), name.c_str()) == 0) return level.get();
  }
  return nullptr;
}

LevelContent* DuelChallengeManager::GetDuelLevel(int index) const {
  return index >= 0 && index < GetDuelLevelCount() ? m_DuelLevels[static_cast<size_t>(index)].get() : nullptr;
}

void DuelChallengeManager::ResetProgress() {
  for (const auto& challenge : m_Challenges) challenge->ResetResult();
}

void DuelChallengeManager::LoadProgress(bool profilePresent) {
  ResetProgress();
  for (const auto& challenge : m_Challenges) challenge->LoadResult(profilePresent);
  if (g_DeveloperOptions.UseDeveloperKeys) {
    // When both switches are on, this one wins.
    if (g_BrimelGameState.debug.EnableAllDuels) {
      CompleteFirstChallenges();
    } else if (g_BrimelGameState.debug.EnableTestDuels) {
      // Sets every challenge to kCurrent; UpdateStates below then keeps only the first as current
      // and lowers the others to kOpen.
      OpenAll();
    }
  }
  UpdateStates();
}

void DuelChallengeManager::StoreProgress() {
  for (const auto& challenge : m_Challenges) challenge->SaveResult();
}

DuelChallenge* DuelChallengeManager::FindChallenge(const std::string& name) const {
  // An empty name never matches, not even a challenge that has no name.
  if (name.empty()) return nullptr;
  for (const auto& challenge : m_Challenges) {
    if (challenge->m_Name == name) return challenge.get();
  }
  return nullptr;
}

DuelChallenge* DuelChallengeManager::GetChallenge(int index) const {
  return index >= 0 && index < GetChallengeCount() ? m_Challenges[static_cast<size_t>(index)].get() : nullptr;
}

int DuelChallengeManager::FindCurrentChallenge() const {
  for (int i = 0; i < GetChallengeCount(); ++i) {
    if (m_Challenges[static_cast<size_t>(i)]->m_Result == kCurrent) return i;
  }
  return -1;
}

int DuelChallengeManager::FindLastCompleted() const {
  for (int i = GetChallengeCount() - 1; i >= 0; --i) {
    if (m_Challenges[static_cast<size_t>(i)]->m_Result == kCompleted) return i;
  }
  return -1;
}

std::string DuelChallengeManager::GetBackgroundMovie() const {
  // With nothing completed the index is -1, for which GetChallenge returns null, and the default
  // movie is used.
  const DuelChallenge* last = GetChallenge(FindLastCompleted());
  return last ? last->m_BackgroundMovie : std::string(kDefaultMovie) + ".ogg";
}

// Stores the records first, so the save writes the states just reached.
void DuelChallengeManager::SaveProfile() {
  StoreProgress();
  if (g_pTools) g_pTools->SaveProfile("");
}

void DuelChallengeManager::Refresh(bool save) {
  // The states are worked out before the save, so a challenge that has just become current is
  // stored as such.
  UpdateStates();
  if (save) SaveProfile();
}

void DuelChallengeManager::CheatStateChanged() { Refresh(g_SaveAfterCheatSwitch); }

void DuelChallengeManager::ReportResult(const std::string& name, float seconds) {
  DuelChallenge* challenge = FindChallenge(name);
  // A win is dropped for an unknown name or for a challenge that is still hidden, locked or only
  // open.
  if (!challenge || challenge->m_Result < kCurrent) return;
  const bool firstWin = challenge->m_Result != kCompleted;
  challenge->m_Result = kCompleted;
  // The first win needs its own test, because the unset best time is -1 and no real time is below
  // it.
  if (firstWin || seconds < challenge->m_BestTime) {
    // Cut to whole milliseconds, the unit the profile stores: 31.2567 is kept as 31.256.
    challenge->m_BestTime = static_cast<float>(std::trunc(static_cast<double>(seconds) * 1000.0) / 1000.0);
  }
  Refresh(true);
}

int DuelChallengeManager::StoryProgress() { return g_pSettings ? g_pSettings->m_StoryProgress : 0; }

// Works in passes over the ordered list, each using the result of the one before. Take eight
// challenges, the first completed, the others hidden, and story progress that reaches the second
// and third only: those two open, the second becomes current, the next three become locked and the
// last two stay hidden.
void DuelChallengeManager::UpdateStates() {
  const int count = GetChallengeCount();
  // Without settings nothing new opens, but the passes below still run.
  if (g_pSettings) {
    const int progress = StoryProgress();
    for (int i = FindLastOpen() + 1; i < count; ++i) {
      DuelChallenge& challenge = *m_Challenges[static_cast<size_t>(i)];
      if (challenge.m_Result < kOpen && challenge.m_EnabledOnEpisode <= progress) challenge.m_Result = kOpen;
    }
  }
  const int lastCompleted = FindLastCompleted();
  // With nothing completed lastCompleted is -1, so the first challenge is the candidate. It
  // becomes current only if it is already open.
  if (DuelChallenge* next = GetChallenge(lastCompleted + 1); next && next->m_Result == kOpen) next->m_Result = kCurrent;
  // At most one challenge is current: the one after the last completed.
  for (int i = lastCompleted + 2; i < count; ++i) {
    DuelChallenge& challenge = *m_Challenges[static_cast<size_t>(i)];
    if (challenge.m_Result > kOpen) challenge.m_Result = kOpen;
  }
  const int lastOpen = FindLastOpen();
  // Searched again because the first pass may have opened more. Only hidden challenges are raised
  // to locked here; higher states stay.
  for (int i = lastOpen + 1; i <= lastOpen + kLockedShown && i < count; ++i) {
    DuelChallenge& challenge = *m_Challenges[static_cast<size_t>(i)];
    if (challenge.m_Result <= kHidden) challenge.m_Result = kLocked;
  }
}

int DuelChallengeManager::FindLastWithStateAtLeast(int32_t state) const {
  for (int i = GetChallengeCount() - 1; i >= 0; --i) {
    if (m_Challenges[static_cast<size_t>(i)]->m_Result >= state) return i;
  }
  return -1;
}

void DuelChallengeManager::ScheduleCheatStateChanged() {
  // Put off to the end of the frame, so several state changes in a row can finish before
  // UpdateStates works on them.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_DuelChallengeManagerCheatStateChangedMethod));
}

DuelChallenge* DuelChallengeManager::SetStateByName(const std::string& name, int32_t state) {
  DuelChallenge* challenge = FindChallenge(name);
  if (challenge) challenge->m_Result = state;
  // Scheduled even when the name matches no challenge.
  ScheduleCheatStateChanged();
  return challenge;
}

DuelChallenge* DuelChallengeManager::SetState(int index, int32_t state) {
  DuelChallenge* challenge = GetChallenge(index);
  if (challenge) challenge->m_Result = state;
  ScheduleCheatStateChanged();
  return challenge;
}

void DuelChallengeManager::SetAllStates(int32_t state) {
  for (const auto& challenge : m_Challenges) challenge->m_Result = state;
  ScheduleCheatStateChanged();
}

// Each loop overwrites part of the one before. The first three end completed with best times, the
// fourth current, the fifth and sixth open, and the rest locked.
void DuelChallengeManager::CompleteFirstChallenges() {
  SetAllStates(kLocked);
  for (int i = 0; i < kDebugOpenCount; ++i) SetState(i, kOpen);
  for (int i = 0; i < kDebugCurrentCount; ++i) SetState(i, kCurrent);
  for (int i = 0; i < static_cast<int>(std::size(kDebugBestTimes)); ++i) {
    // SetState returns null when the list is shorter than the debug times, so a short list is no
    // problem.
    if (DuelChallenge* challenge = SetState(i, kCompleted)) challenge->m_BestTime = kDebugBestTimes[i];
  }
}

void DuelChallengeManager::ReportResultAt(int index, float seconds) {
  // Goes through the name, so ReportResult's state test applies here too.
  if (const DuelChallenge* challenge = GetChallenge(index)) ReportResult(challenge->m_Name, seconds);
}

void DuelChallengeManager::DescribeState(std::string& out) {
  out += "challenges=" + std::to_string(GetChallengeCount()) + " duel-levels=" + std::to_string(GetDuelLevelCount());
  for (const auto& challenge : m_Challenges) {
    char best[32];
    std::snprintf(best, sizeof best, "%.3f", static_cast<double>(challenge->m_BestTime));
    out += " " + challenge->m_Name + ":" + std::to_string(challenge->m_Result);
    if (challenge->m_Result == kCompleted) out += "@" + std::string(best);
  }
}
