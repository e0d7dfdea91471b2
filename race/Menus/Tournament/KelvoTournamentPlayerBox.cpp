// The browser's player box: name, rank and level with their rank-up and
// level-up plays, and the experience counter that runs up to the player's
// total after a race. The remembered values outlive the screen, so a rank or
// level earned in a race plays when the browser next opens; a queue plays the
// rank-up first and the level-up a second after it.
#include <algorithm>

#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/Tournament/KelvoTournamentMenu.h"
#include "race/Progression/ExperienceManager.h"
#include "race/Progression/TournamentManager.h"

namespace {

// Process-wide: what the box showed last; -1 experience before any showing.
int g_TournamentShownRank = 0;
int g_TournamentShownLevel = 0;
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
  g_TournamentShownRank = 0;
  g_TournamentShownLevel = 0;
  g_TournamentShownExperience = -1;
}

int KelvoTournamentMenu::GetShownExperience() { return g_TournamentShownExperience; }

void KelvoTournamentMenu::QueueProgressPlay(const char* prefix, const char* waiting, const char* play, int before,
                                            int now, float delay) {
  const std::string base = prefix;
  IUIText* shown = BoxText(m_pPlayerLevelInfo, base.c_str());
  IUIText* shadow = BoxText(m_pPlayerLevelInfo, (base + "Shadow").c_str());
  IUIText* old = BoxText(m_pPlayerLevelInfo, (base + "Old").c_str());
  if (!shown || !shadow || !old) return;
  BoxShow(shown, now);
  BoxShow(shadow, now);
  if (now == before || before == 0) return;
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
  QueueProgressPlay("T_Rank", "WaitingForRankUp", "RankUp", g_TournamentShownRank, rank, 1.0f);
  if (BoxText(m_pPlayerLevelInfo, "T_Rank")) g_TournamentShownRank = rank;
  if (experience) {
    const int level = BoxLevel(*experience);
    // A level-up waits for a rank-up queued before it.
    QueueProgressPlay("T_Level", "WaitingForLevelUp", "LevelUp", g_TournamentShownLevel, level,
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
  g_TournamentShownRank = m_pManager ? m_pManager->GetPlayerRank() : 0;
  const ExperienceManager* experience = GetExperienceManager();
  g_TournamentShownLevel = experience ? BoxLevel(*experience) : 0;
  g_TournamentShownExperience = experience ? experience->GetSingleExperience() : -1;
}
