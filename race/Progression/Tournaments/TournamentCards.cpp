// The event cards: one per game mode, holding copies of the base game's
// events of that mode for single-event play; and an event's level for a
// network session.

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"

namespace {

const char* CardIcon(int mode) {
  switch (mode) {
    case 0:
      return "card_event_simple_race";
    case 2:
      return "card_event_stunt_challenge";
    case 3:
      return "card_event_time_challenge";
    case 12:
      return "card_event_ghost_race";
    default:
      return "card_event_arena_race";
  }
}

std::string CardName(int mode) {
  std::string name = GameModeTypeName(mode);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// The race definitions that may point at a card's copy: the logic's races
// and the game's own race being set up.
std::vector<RaceInfo*> RacesThatMayHoldAnEvent() {
  std::vector<RaceInfo*> races;
  if (auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic())) races = logic->m_Races;
  if (g_KelvoLogic.currentRace) races.push_back(g_KelvoLogic.currentRace);
  return races;
}

int ContentKindOf(const TournamentEvent& event) {
  constexpr int kFreeRace = 4;
  if (event.m_GameMode == kFreeRace || event.m_IsFreeRaceInMulti) return 3;
  if (event.m_GameMode == 2) return 1;
  if (event.m_GameMode == 8) return 4;
  return 0;
}

}  // namespace

std::unique_ptr<NetLevelContent> TournamentManager::CreateLevelContent(TournamentEvent* event) {
  if (!event) return nullptr;
  if (!event->m_Race) LinkEventRaces();
  const NetLevelContent* level = event->m_Race ? FindLevelContentForRace(event->m_Race->m_StartScript) : nullptr;
  if (!level) return nullptr;
  auto content = std::make_unique<NetLevelContent>(*level);
  content->m_ContentKind = ContentKindOf(*event);
  return content;
}

void TournamentManager::BuildEventCards() {
  std::vector<std::unique_ptr<Tournament>> old = std::move(m_EventCards);
  m_EventCards.clear();
  std::vector<std::unique_ptr<Tournament>> cards;
  for (int mode = 0; mode < kGameModeTypeCount; ++mode) {
    auto card = std::make_unique<Tournament>();
    card->m_Name = card->m_DisplayText = CardName(mode);
    card->m_Icon = CardIcon(mode);
    card->m_ExperienceMultiplier = 1.0f;
    cards.push_back(std::move(card));
  }
  const TournamentGroup* base = GetGroup(0);
  for (size_t t = 0; base && t < base->size(); ++t) {
    for (const auto& event : (*base)[t]->m_Events) {
      if (event->m_GameMode < 0 || event->m_GameMode >= kGameModeTypeCount) continue;
      auto copy = std::make_unique<TournamentEvent>();
      static_cast<TournamentEventData&>(*copy) = *event;
      copy->m_CardSource = event.get();
      cards[static_cast<size_t>(event->m_GameMode)]->m_Events.push_back(std::move(copy));
    }
  }
  for (auto& card : cards) {
    if (card->m_Events.empty()) continue;
    for (auto& event : card->m_Events) event->m_Tournament = card.get();
    std::stable_partition(card->m_Events.begin(), card->m_Events.end(), [](const auto& e) { return e->m_Available; });
    card->m_Unlocked = card->m_Events.front()->m_Available;
    // A name the colour file leaves out is black, without keeping black for
    // it: the cards are first built before the file is read.
    card->m_CardColor = GetCardColor(card->m_Name);
    m_EventCards.push_back(std::move(card));
  }
  RepointCardRaces(old);
}

// A race started from a card points at the card's copy; the old cards go
// now, so such a race takes the new copy of the same event, or none.
void TournamentManager::RepointCardRaces(const std::vector<std::unique_ptr<Tournament>>& old) {
  for (RaceInfo* race : RacesThatMayHoldAnEvent()) {
    if (!race || !race->m_Event) continue;
    const TournamentEvent* held = nullptr;
    for (const auto& card : old) {
      for (const auto& event : card->m_Events) {
        if (race->m_Event == static_cast<IGSObject*>(event.get())) held = event.get();
      }
    }
    if (!held) continue;
    TournamentEvent* successor = nullptr;
    for (const auto& card : m_EventCards) {
      for (const auto& event : card->m_Events) {
        if (event->m_CardSource == held->m_CardSource) successor = event.get();
      }
    }
    race->m_Event = successor;
    if (!successor) race->m_FromEvent = 0;
  }
}

bool TournamentManager::IsGameModeCardUnlocked(int gameMode) const {
  for (const auto& card : m_EventCards) {
    if (!card->m_Events.empty() && card->m_Events.front()->m_GameMode == gameMode) return card->m_Unlocked;
  }
  return true;
}
