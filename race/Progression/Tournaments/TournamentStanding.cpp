// What the player's career adds up to: the stars earned in a tournament and
// over the list, and the rank the placed races give, 100 for a newcomer down
// to 1 once wins, top-two places and podiums all reach their caps.
#include <algorithm>

#include "race/Progression/Tournaments/TournamentManager.h"

namespace {

constexpr int kStandingWinCap = 10, kStandingTopTwoCap = 20, kStandingPodiumCap = 40;
constexpr int kStandingRankSpan = 65;
constexpr int kStandingTimeChallenge = 3;

}  // namespace

int TournamentManager::GetTournamentStars(const Tournament& tournament) {
  int stars = 0;
  for (const auto& event : tournament.m_Events) {
    if (event->m_Kind == TournamentEvent::kChallenge) continue;
    if (event->m_GameMode == kStandingTimeChallenge) {
      stars += event->m_Medal >= 0 && event->m_Medal <= 3 ? event->m_Medal : 0;
    } else if (event->IsPlaced()) {
      stars += 3 - event->m_BestPlace;
    }
  }
  return stars;
}

int TournamentManager::GetTotalStars() const {
  int stars = 0;
  for (int i = 0; i < GetEventCount(true); ++i) {
    if (const Tournament* tournament = GetTournament(i)) stars += GetTournamentStars(*tournament);
  }
  return stars;
}

int TournamentManager::GetPlayerRank() const {
  int wins = 0, topTwo = 0, podiums = 0;
  const TournamentGroup* base = GetGroup(0);
  for (size_t t = 0; base && t < base->size(); ++t) {
    const Tournament& tournament = *(*base)[t];
    if (!tournament.m_Unlocked || tournament.HasChallengeEvent()) continue;
    for (const auto& event : tournament.m_Events) {
      if (event->m_Kind == TournamentEvent::kChallenge || !event->IsPlaced()) continue;
      wins += event->m_BestPlace == 0 ? 1 : 0;
      topTwo += event->m_BestPlace <= 1 ? 1 : 0;
      ++podiums;
    }
  }
  wins = std::min(wins, kStandingWinCap);
  topTwo = std::min(topTwo, kStandingTopTwoCap);
  podiums = std::min(podiums, kStandingPodiumCap);
  const int a = std::clamp(kStandingRankSpan - podiums - topTwo - wins, 1, kStandingRankSpan);
  const float x = static_cast<float>(a - 1) / static_cast<float>(kStandingRankSpan - 1);
  return static_cast<int>((1.0f - x) + 100.0f * x);
}
