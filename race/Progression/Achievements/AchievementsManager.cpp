/*
 * Events enter through Dispatch, which picks the achievements of one list, drops those the
 * tutorial filter holds back and passes completed ones to Unlock. Unlock changes the local state,
 * requests a profile save and asks the online service, whose answer returns through
 * OnAchievementUnlockAnswered. Separately, OnRaceSecond compares each achievement's progress with
 * the value remembered in m_Progress to decide on popups. Whatever changes progress in bulk calls
 * RememberProgress afterwards, so that the change is not announced as fresh.
 */
#include "race/Progression/Achievements/AchievementsManager.h"

#include <strings.h>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/rtti.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Progression/RaceInfo.h"

CRTTIGameScript<CAchievementsManager> CAchievementsManager::s_RTTI("CAchievementsManager",
                                                                   CAchievementsManager::kClassId, &NoRTTIFields,
                                                                   &GameObject::s_RTTI);

namespace {

// A missing keyword, a missing parameter and one that is not an integer all read as 0. A script
// line without a valid platform id therefore creates no achievement.
int IntParam(const ScriptRef& keyword, int n) {
  const CWVPARSE_PARAM* param = keyword.Get() ? keyword.Get()->Param(n) : nullptr;
  return param && param->kind == CWVPARSE_KIND_INT ? static_cast<const CWVPARSE_INT*>(param)->value : 0;
}

}  // namespace

void CAchievementsManager::OnCreate() {
  GameObject::OnCreate();
  // The order matters: m_Progress takes its size from the loaded achievements, and the tutorial
  // list can only mark achievements that already exist.
  LoadAchievements(kAchievementsPath);
  m_Progress.assign(m_Achievements.size(), 0);
  LoadTutorialList(kTutorialPath);
}

void CAchievementsManager::LoadAchievements(const char* path) {
  ScriptRef script = LoadScript(path);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("Achievement")) continue;
    std::unique_ptr<CKelvoAchievementNumber> achievement = CreateAchievement(IntParam(keyword, 0));
    if (!achievement) continue;
    achievement->Configure(IntParam(keyword, 1), IntParam(keyword, 2), keyword.GetString(3).c_str());
    // The list entry has to be added before the move below, which leaves the local pointer null.
    // The raw pointer stays valid afterwards because the move transfers ownership without
    // relocating the object.
    m_Lists[static_cast<size_t>(achievement->GetEventList())].push_back(achievement.get());
    m_Achievements.push_back(std::move(achievement));
  }
  script.Release();
}

void CAchievementsManager::LoadTutorialList(const char* path) {
  ScriptRef script = LoadScript(path);
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (!keyword.IsKeyword("EnableAchievementInTutorial")) continue;
    const int index = IntParam(keyword, 0);
    for (auto& achievement : m_Achievements) {
      // The tutorial script names achievements by index, not by platform id: a parameter of 12
      // marks the one with platform id 140.
      if (achievement->GetIndex() == index) achievement->EnableInTutorial();
    }
  }
  script.Release();
}

void CAchievementsManager::SaveAll() {
  for (const auto& achievement : m_Achievements) achievement->SaveState();
}

void CAchievementsManager::LoadAll(bool load) {
  for (auto& achievement : m_Achievements) achievement->LoadState(load);
  // Taking the loaded progress as the starting point keeps the next OnRaceSecond from announcing
  // what the player had already reached.
  RememberProgress();
}

void CAchievementsManager::RequestProfileSave() {
  if (g_pKelvoGame) g_pKelvoGame->SetSettingsSaveRequest(true);
}

// Restricts only a tutorial race that was started from an event, and only outside network games.
// Without a race mode or race information everything passes.
bool CAchievementsManager::PassesTutorialFilter(const CKelvoAchievementNumber& achievement) const {
  if (!CurrentRaceMode() || (g_pGame && g_pGame->IsNetGame())) return true;
  const RaceInfo* race = g_KelvoLogic.currentRace;
  if (!race || !race->m_FromEvent || !race->m_Tutorial) return true;
  return achievement.IsEnabledInTutorial();
}

void CAchievementsManager::Dispatch(int list) {
  // The list number is used as an array index below, so anything outside 0 to 16 is ignored.
  if (list < 0 || list >= kAchievementListCount) return;
  for (CKelvoAchievementNumber* achievement : m_Lists[static_cast<size_t>(list)]) {
    if (!PassesTutorialFilter(*achievement)) continue;
    if (achievement->HandleEvent(list)) Unlock(*achievement);
  }
}

void CAchievementsManager::Unlock(CKelvoAchievementNumber& achievement) {
  // SetUnlocked is false for an achievement that was not locked, which stops repeated saves and
  // requests here.
  if (!achievement.SetUnlocked(true)) return;
  // The state lives in the profile: an unlock the service never answers
  // (offline) must still reach it.
  RequestProfileSave();
  const uint64_t player = engine::Online().GetLocalPlayerId();
  // Off or unavailable, the state stays 1 until a load finds it on the platform.
  if (player != 0) engine::Online().RequestUnlock(player, achievement.GetPlatformId(), this);
}

void CAchievementsManager::OnAchievementUnlockAnswered(int platformId, bool unlocked) {
  // Counts refused answers and unknown ids as well. A refusal leaves the achievement unlocked
  // locally.
  ++m_PendingUnlockAnswers;
  CKelvoAchievementNumber* achievement = FindByPlatformId(platformId);
  if (!unlocked || !achievement) return;
  achievement->MarkUnlockedOnPlatform();
  RequestProfileSave();
}

void CAchievementsManager::CheckProgress(int a, int b, float c, float d) {
  (void)a, (void)b, (void)c, (void)d;
  Dispatch(kAchievementListRaceEnd);
}

void CAchievementsManager::OnRaceSecond() {
  // Runs before the comparison, so an achievement unlocked by this dispatch already reports its
  // full target below.
  Dispatch(kAchievementListRaceSecond);
  GameModeKelvo* mode = CurrentRaceMode();
  for (size_t i = 0; i < m_Achievements.size() && i < m_Progress.size(); ++i) {
    int value = 0;
    int target = 0;
    m_Achievements[i]->GetProgress(value, target);
    const int remembered = m_Progress[i];
    if (value == remembered) continue;
    const int step = m_Achievements[i]->GetNoticeStep();
    // True only on the crossing itself: with a target of 50, going from 49 to 52 counts, while 52
    // to 53 does not because the remembered value is past the target.
    const bool reached = value >= target && remembered < value && remembered < target;
    // A notice is due when the value enters another multiple of the step: with a step of 10, 18 to
    // 21 changes 1 to 2, while 21 to 29 stays at 2. Testing for 0 first prevents a division by
    // zero.
    const bool passedStep = step != 0 && remembered < value && remembered / step != value / step;
    if ((reached || passedStep) && mode) mode->QueueAchievementPopup(m_Achievements[i]->GetPlatformId());
    // Stored even without a mode to show a popup, and also when the value fell, so the next
    // comparison starts from the present value.
    m_Progress[i] = value;
  }
}

void CAchievementsManager::OnRaceStart() {
  for (auto& achievement : m_Achievements) {
    if (PassesTutorialFilter(*achievement)) achievement->OnRaceStart();
  }
}

int CAchievementsManager::GetAchievementCount() const {
  return IsFirstPackInstalled() ? kAchievementCountWithPack : kAchievementCountBase;
}

int CAchievementsManager::CountUnlocked(bool onPlatformOnly) const {
  int count = 0;
  for (const auto& achievement : m_Achievements) {
    if (onPlatformOnly ? achievement->IsUnlockedOnPlatform() : achievement->IsUnlocked()) ++count;
  }
  return count;
}

CKelvoAchievementNumber* CAchievementsManager::GetAchievementAt(int position) const {
  if (position < 0 || position >= static_cast<int>(m_Achievements.size())) return nullptr;
  return m_Achievements[static_cast<size_t>(position)].get();
}

CKelvoAchievementNumber* CAchievementsManager::FindByPlatformId(int platformId) const {
  for (const auto& achievement : m_Achievements) {
    if (achievement->GetPlatformId() == platformId) return achievement.get();
  }
  return nullptr;
}

int CAchievementsManager::GetPoints(int index) {
  // Must precede the range test below, which also contains index 10. Indices 0 to 11 add up to 180
  // points; the pack's 12 to 14 give 0.
  if (index == 0 || index == 10) return 5;
  if (index == 1 || index == 2) return 25;
  if (index >= 3 && index <= 11) return 15;
  return 0;
}

void CAchievementsManager::ResaveAll() {
  for (size_t i = 0; i < m_Achievements.size(); ++i) RequestProfileSave();
  RememberProgress();
}

void CAchievementsManager::UnlockAll() {
  // Goes past both the completion test and the tutorial filter.
  for (auto& achievement : m_Achievements) Unlock(*achievement);
  RememberProgress();
}

bool CAchievementsManager::IsEnabledInTutorial(int platformId) const {
  const CKelvoAchievementNumber* achievement = FindByPlatformId(platformId);
  return achievement && achievement->IsEnabledInTutorial();
}

void CAchievementsManager::RememberProgress() {
  m_Progress.resize(m_Achievements.size());
  for (size_t i = 0; i < m_Achievements.size(); ++i) {
    int target = 0;
    m_Achievements[i]->GetProgress(m_Progress[i], target);
  }
}

void CAchievementsManager::ReportAchievement(int id) { OnOneValue(id); }

// Reports the stored state, unlocked locally or on the platform, not whether the target is met at
// this moment. An unknown id gives false.
bool CAchievementsManager::IsAchievementComplete(int id) const {
  const CKelvoAchievementNumber* achievement = FindByPlatformId(id);
  return achievement && achievement->IsUnlocked();
}
