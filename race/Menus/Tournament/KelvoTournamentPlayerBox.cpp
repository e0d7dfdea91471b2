// The browser's player box: name, rank and level with their rank-up and
// level-up plays, and the experience counter that runs up to the player's
// total after a race. The remembered values outlive the screen, so a rank or
// level earned in a race plays when the browser next opens; a queue plays the
// rank-up first and the level-up a second after it.
#include <algorithm>

#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/Achievements/ExperienceManager.h"
#include "race/Progression/Tournaments/TournamentManager.h"

namespace {

// Process-wide: what the box showed last. A rank is never 0, so 0 stands for
// none recorded; a new player's level is 0, so the level and the experience
// use -1 for that, and the first level gained plays its level-up too.
constexpr int kBoxNoRank = 0, kBoxNoLevel = -1;
int g_TournamentShownRank = kBoxNoRank;
int g_TournamentShownLevel = kBoxNoLevel;
int g_TournamentShownExperience = -1;

constexpr int kBoxStepMin = 33, kBoxStepMax = 1000;
constexpr int kBoxLongCounter = 99999;

IUIText* BoxText(IUIElement* box, const char* name) {
  return box ? dynamic_cast<IUIText*>(box->FindElement(name, true)) : nullptr;
}

void BoxShow(IUIText* text, int value) {
  if (text) text->SetTextExplicit(std::to_wstring(value).c_str());
}

void BoxJump(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}

int BoxLevel(const ExperienceManager& experience) { return experience.GetSingleLevel(); }

}  // namespace

void KelvoTournamentMenu::ResetShownProgress() {
  g_TournamentShownRank = kBoxNoRank;
  g_TournamentShownLevel = kBoxNoLevel;
  g_TournamentShownExperience = -1;
}

int KelvoTournamentMenu::GetShownExperience() { return g_TournamentShownExperience; }

void KelvoTournamentMenu::QueueProgressPlay(const char* prefix, const char* waiting, const char* play, int before,
                                            int now, int none, float delay) {
  const std::string base = prefix;
  IUIText* shown = BoxText(m_pPlayerLevelInfo, base.c_str());
  IUIText* shadow = BoxText(m_pPlayerLevelInfo, (base + "Shadow").c_str());
  IUIText* old = BoxText(m_pPlayerLevelInfo, (base + "Old").c_str());
  if (!shown || !shadow || !old) return;
  BoxShow(shown, now);
  BoxShow(shadow, now);
  if (now == before || before == none) return;
  BoxShow(old, before);
  for (IUIText* text : {shown, shadow, old}) {
    BoxJump(text, waiting);
    m_DeferredFrames.push_back(DeferredFrame{text, play, delay});
  }
}

void KelvoTournamentMenu::UpdatePlayerLevelInfo() {
  m_fDeferredTime = 0.0f;
  if (!m_pPlayerLevelInfo) return;
  m_pPlayerLevelInfo->SetVisible(!IsMultiplayerPicking());
  if (IsMultiplayerPicking()) return;
  const ExperienceManager* experience = GetExperienceManager();
  const int rank = m_pManager ? m_pManager->GetPlayerRank() : 100;
  QueueProgressPlay("T_Rank", "WaitingForRankUp", "RankUp", g_TournamentShownRank, rank, kBoxNoRank, 1.0f);
  if (BoxText(m_pPlayerLevelInfo, "T_Rank")) g_TournamentShownRank = rank;
  if (experience) {
    const int level = BoxLevel(*experience);
    // A level-up waits for a rank-up queued before it.
    QueueProgressPlay("T_Level", "WaitingForLevelUp", "LevelUp", g_TournamentShownLevel, level, kBoxNoLevel,
                      m_DeferredFrames.empty() ? 1.0f : 2.0f);
    if (BoxText(m_pPlayerLevelInfo, "T_Level")) g_TournamentShownLevel = level;
  }
  if (IUIText* name = BoxText(m_pPlayerLevelInfo, "T_PlayerName")) {
    name->SetTextExplicit(GameModeKelvo::GetLocalPlayerName().c_str());
  }
  UpdateXpCounter();
}

void KelvoTournamentMenu::UpdateXpCounter() {
  const ExperienceManager* experience = GetExperienceManager();
  if (!m_pPlayerLevelInfo || IsMultiplayerPicking() || !experience) return;
  const int x = experience->GetSingleExperience();
  int& s = g_TournamentShownExperience;
  if (s != -1 && s <= x) {
    s = std::min(s + std::clamp((x - s) / 100, kBoxStepMin, kBoxStepMax), x);
  } else {
    s = x;
  }
  if (IUIText* counter = BoxText(m_pPlayerLevelInfo, "T_Xp")) {
    BoxJump(counter, s < kBoxLongCounter ? "Idle" : "WaitingForLevelUp");
    BoxShow(counter, s);
  }
  if (IUIText* next = BoxText(m_pPlayerLevelInfo, "T_Xp2")) {
    const int needed = experience->GetExperienceForLevel(BoxLevel(*experience));
    next->SetTextExplicit((L"/" + std::to_wstring(needed)).c_str());
    next->SetVisible(needed < experience->GetMaxExperience());
  }
}

void KelvoTournamentMenu::RunDeferredFrames() {
  while (!m_DeferredFrames.empty() && m_fDeferredTime > m_DeferredFrames.front().time) {
    const DeferredFrame entry = m_DeferredFrames.front();
    m_DeferredFrames.erase(m_DeferredFrames.begin());
    BoxJump(entry.element, entry.frame.c_str());
  }
}

void KelvoTournamentMenu::SyncShownProgress() {
  g_TournamentShownRank = m_pManager ? m_pManager->GetPlayerRank() : kBoxNoRank;
  const ExperienceManager* experience = GetExperienceManager();
  g_TournamentShownLevel = experience ? BoxLevel(*experience) : kBoxNoLevel;
  g_TournamentShownExperience = experience ? experience->GetSingleExperience() : -1;
}
