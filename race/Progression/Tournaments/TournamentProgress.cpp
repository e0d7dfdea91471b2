// The player's way through the tournaments: race results, the profile
// values that keep them, and what they open.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "foundation/qrv_string.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/Progression/DLCManager.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/KelvoLogic.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/ProgressBlob.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Tournaments/TournamentManager.h"

namespace {

constexpr int kTourGhostChallenge = 12;
constexpr int kTourMedalNotice = 0;
// A pack's notice is this number plus one, so 2 has to stay free; the event notice 4 pairs with 5
// in the same way.
constexpr int kTourBaseTournamentNotice = 1;
constexpr int kTourRegionNotice = 3;
constexpr int kTourBaseEventNotice = 4;
constexpr int kTourSpecialQuadNotice = 7;
constexpr int kTourVictoryNotice = 9;
constexpr int kTourBoostFeatNotice = 17;
constexpr int kTourSkillNotice = 18;

// Group 0 is the base game; group 2 keeps its places under "tourDLC2" and its ratings under
// "tourDLCD2". Loading and saving both take the names from here, so changing one would leave
// progress already in a profile unread.
std::string PlacesName(int group) { return group == 0 ? "tour" : "tourDLC" + std::to_string(group); }
std::string RatingsName(int group) { return group == 0 ? "tourD" : "tourDLCD" + std::to_string(group); }

bool IsPackInstalled(int pack) { return KelvoGame::IsContentInstalled(pack); }

bool IsNetworkGame() { return g_pGame && g_pGame->IsNetGame(); }

qrv::wstring TranslateName(const std::string& name) { return TranslateKey(("&" + name + "&").c_str()); }

// One routine per layout serves both directions, so the two cannot drift.
void PlacesLayout(ProgressBlob& blob, TournamentGroup& group) {
  // Values are matched to events by position alone, as the codec gets only a range and the value.
  // Moving, adding or removing a tournament, an event or a field changes what the later values are
  // read into.
  for (auto& tournament : group) {
    for (auto& event : tournament->m_Events) {
      RangeCodec(blob, -1, 2, -1)(event->m_BestPlace);
      RangeCodec(blob, 0, 1, 0)(event->m_Played);
      RangeCodec(blob, 0, 3, 0)(event->m_Medal);
    }
  }
}

void RatingsLayout(ProgressBlob& blob, TournamentGroup& group) {
  for (auto& tournament : group) {
    // The range matches the 0 to 2 that ApplyRaceResult clamps the difficulty to; widening one
    // means widening the other.
    for (auto& event : tournament->m_Events) RangeCodec(blob, 0, 2, 0)(event->m_Rating);
  }
}

const RaceInfo* FindLogicRace(const KelvoLogic* logic, const std::string& showName) {
  if (!logic) return nullptr;
  std::string wanted = showName;
  // Both names are lowered, so case never decides a match. The lambda takes unsigned char because
  // std::tolower is undefined for the negative values a plain char can hold.
  std::transform(wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::tolower(c); });
  for (RaceInfo* race : logic->m_Races) {
    if (!race) continue;
    std::string name = race->m_ShowName;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == wanted) return race;
  }
  return nullptr;
}

std::string MenuTextureOf(const KelvoLogic* logic, const std::string& showName) {
  const RaceInfo* race = FindLogicRace(logic, showName);
  return race ? race->m_MenuTexture : std::string();
}

// Holds only the latest text. When a tournament opens together with a region, the region's text
// wins, because ApplyRewards runs after the tournament's own text has been set.
qrv::wstring g_UnlockMessage;

// The settings' marks that the first two base-game tournaments were opened
// in full by their tutorial events.
constexpr uint32_t kTutorialFlags[] = {0x10, 0x20};

// The range check comes before the lookup because the table has just two entries; without settings
// no tutorial counts as done.
bool HasTutorialFlag(int tournament) {
  return g_pSettings && tournament >= 0 && tournament < 2 && (g_pSettings->m_SeenMask & kTutorialFlags[tournament]) != 0;
}

// The achievements come with their own manager; a build without it skips
// the check.
void CheckCareerAchievements() {
  if (auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager)) {
    achievements->CheckProgress(0, 0, 0.0f, 0.0f);
  }
}

}  // namespace

void AwardSpecialQuad(const std::string& name, bool announce, bool victory) {
  GarageDataManager* garage = GetGarageDataManager();
  const VehicleSetup* vehicle = garage ? garage->FindVehicle(name) : nullptr;
  // RefreshUnlocks asks again on every pass for quads long since earned. Leaving here once the
  // vehicle is unlocked keeps those repeats from queuing a second award; an unknown name ends here
  // too.
  if (!vehicle || vehicle->flags[0] != 0) return;
  if (announce) {
    PendingAwards::AddAward(victory ? kTourVictoryNotice : kTourSpecialQuadNotice, TranslateKey(("&VehicleName_" + name + "&").c_str()),
                            "icon_rewards_" + name, name);
  }
  garage->UnlockVehicle(name);
}

const qrv::wstring& GetTournamentUnlockMessage() { return g_UnlockMessage; }

bool TournamentManager::ReadGroupProgress(int group, const std::string& places, const std::string& ratings) {
  TournamentGroup& events = m_Groups[static_cast<size_t>(group)];
  bool bad = false;
  {
    ProgressBlob blob(places, ProgressBlob::Mode::kRead);
    // An empty blob is no error: the events keep the values they had, which after ClearAllProgress
    // are those of a fresh list.
    if (!blob.GetBytes().empty()) {
      PlacesLayout(blob, events);
      if (blob.IsBad()) blob.KeepDamagedAside("tournament");
      bad = bad || blob.IsBad();
    }
  }
  ProgressBlob blob(ratings, ProgressBlob::Mode::kRead);
  if (!blob.GetBytes().empty()) {
    RatingsLayout(blob, events);
    if (blob.IsBad()) blob.KeepDamagedAside("tournament");
    bad = bad || blob.IsBad();
  }
  // On false the events may hold values decoded before the damage was noticed, so the caller has
  // to discard them, as LoadProgress does.
  return !bad;
}

void TournamentManager::WriteGroupProgress(int group, const std::string& places, const std::string& ratings) const {
  // The shared layouts take a mutable group because reading fills it, so this const method has to
  // cast before it can use them for writing.
  TournamentGroup& events = const_cast<TournamentGroup&>(m_Groups[static_cast<size_t>(group)]);
  {
    ProgressBlob blob(places, ProgressBlob::Mode::kWrite);
    PlacesLayout(blob, events);
  }
  ProgressBlob blob(ratings, ProgressBlob::Mode::kWrite);
  RatingsLayout(blob, events);
}

void TournamentManager::ClearAllProgress() {
  LoadTournaments(true);
  // LoadProgress starts from here, so a second load doesn't add the same pack's bytes to the list
  // twice.
  m_KeptBlobs.clear();
  BuildEventCards();
  m_RaceLinkFailed = false;
}

void TournamentManager::LoadProgress() {
  ClearAllProgress();
  // The empty test comes first because ReadGroupProgress indexes m_Groups without a check of its
  // own; having no groups counts as a good load.
  bool good = m_Groups.empty() || ReadGroupProgress(0, PlacesName(0), RatingsName(0));
  for (int pack = DLCManager::kFirstPack; pack <= DLCManager::kLastPack; ++pack) {
    if (!IsPackInstalled(pack)) {
      // The pack's progress waits, byte for byte, for the pack to come back.
      for (const std::string& name : {PlacesName(pack), RatingsName(pack)}) {
        ProgressBlob blob(name, ProgressBlob::Mode::kRead);
        if (!blob.GetBytes().empty()) m_KeptBlobs.push_back({name, blob.GetBytes()});
      }
    } else if (pack < GetGroupCount()) {
      // The read stands left of the && on purpose: with good first, one damaged group would stop
      // the later packs from being read at all.
      good = ReadGroupProgress(pack, PlacesName(pack), RatingsName(pack)) && good;
    }
  }
  // One bad blob in any group resets the whole list, so no half-read values remain to open
  // tournaments or count towards medals.
  if (!good) ClearAllProgress();
  const bool eventsMode = m_EventsMode;
  m_EventsMode = false;
  SelectGroup(0);
  // RefreshUnlocks walks the tournaments of the current group only, so pack 1 has to be selected
  // for its pass before the base game is selected again. The pass is silent, so what was earned in
  // earlier sessions isn't announced anew.
  if (IsPackInstalled(1) && GetGroupCount() > 1) {
    SelectGroup(1);
    RefreshUnlocks(true);
    SelectGroup(0);
  }
  m_EventsMode = eventsMode;
}

void TournamentManager::SaveProgress() {
  if (!m_Groups.empty()) WriteGroupProgress(0, PlacesName(0), RatingsName(0));
  for (int pack = 1; pack <= DLCManager::kLastPack && pack < GetGroupCount(); ++pack) {
    // A pack that is gone has no group read; its kept bytes go back below.
    if (IsPackInstalled(pack)) WriteGroupProgress(pack, PlacesName(pack), RatingsName(pack));
  }
  for (const KeptBlob& kept : m_KeptBlobs) {
    if (kept.name.empty() || kept.bytes.empty()) continue;
    ProgressBlob blob(kept.name, ProgressBlob::Mode::kWrite);
    for (uint8_t byte : kept.bytes) blob.WriteBytes(byte, 1);
  }
}

void TournamentManager::ApplyRaceResult(const RaceResults& result, TournamentEvent& event) {
  for (const RaceResults::Entry& entry : result.entries) {
    if (entry.name != result.localName) continue;
    const int place = entry.place;
    if (place >= 0 && place <= 2) {
      // The ghost challenge records nothing but a win; second or third place there leaves
      // m_BestPlace as it was.
      if (event.m_GameMode == kTourGhostChallenge) {
        if (place == 0) event.m_BestPlace = 0;
      } else if (event.m_BestPlace == -1 || place < event.m_BestPlace) {
        event.m_BestPlace = place;
      }
      event.m_Rating = std::max(event.m_Rating, std::clamp(result.difficulty, 0, 2));
    }
    break;
  }
  // Stars count apart from the place, so a player who finishes off the podium can still raise the
  // medal. A weaker result never lowers it.
  event.m_Medal = std::max(event.m_Medal, std::clamp(result.stars, 0, 3));
  // The mark has to be set before the refresh, since RefreshEvents reads it through
  // HasTutorialFlag to open the tournament's other events.
  if (event.m_IsTutorial) MarkTutorialDone(event);
  RefreshUnlocks(false);
  CheckCareerAchievements();
}

void TournamentManager::MarkTutorialDone(const TournamentEvent& event) {
  const TournamentGroup* base = GetGroup(0);
  for (size_t t = 0; g_pSettings && base && t < base->size() && t < 2; ++t) {
    // The owner is compared by address, and only the first two base tournaments have a mark;
    // tutorial events elsewhere leave the settings alone.
    if ((*base)[t].get() == event.m_Tournament) g_pSettings->m_SeenMask |= kTutorialFlags[t];
  }
}

void TournamentManager::CompleteCurrentGroup() {
  for (auto& tournament : CurrentGroup()) {
    for (auto& event : tournament->m_Events) {
      // These are the best values the layouts can store: a win, the top difficulty and three
      // stars.
      event->m_BestPlace = 0;
      event->m_Rating = 2;
      event->m_Medal = 3;
    }
  }
  CheckCareerAchievements();
  RefreshUnlocks(false);
}

void TournamentManager::ResetEventResult(TournamentEvent& event) {
  // Only the result goes. m_Played stays, and whatever the event had opened is judged again at the
  // next RefreshUnlocks.
  event.m_Results.clear();
  event.m_BestPlace = -1;
  event.m_Rating = 0;
  event.m_Medal = 0;
}

void TournamentManager::RefreshUnlocks(bool silent) {
  if (m_Groups.empty()) return;
  TournamentGroup& group = CurrentGroup();
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  // The tournaments come first because the skills below and GetRating read the m_Unlocked flags
  // set here. Only the current group is refreshed; a skill owned by another group is judged by the
  // flags that group already has.
  for (int i = 0; i < static_cast<int>(group.size()); ++i) RefreshTournament(group, i, silent, logic);
  const bool network = IsNetworkGame();
  for (const SkillUnlock& unlock : m_SkillUnlocks) {
    // A misspelt skill names no flag; it must never index the logic's flags.
    const TournamentGroup* owner = GetGroup(unlock.group);
    if (!logic || unlock.skill < 0 || unlock.skill >= KelvoLogic::kSpecialRaceCount || !owner || unlock.tournament < 0 ||
        unlock.tournament >= static_cast<int>(owner->size())) {
      continue;
    }
    const Tournament& tournament = *(*owner)[static_cast<size_t>(unlock.tournament)];
    const TournamentEvent* first = FindRaceByName(unlock.raceName, 0);
    // With no race named, the open tournament is enough. Otherwise the race must have been played
    // or have a podium place on record.
    const bool condition = unlock.raceName.empty() || (first && first->m_Played) || IsEventWon(unlock.raceName);
    uint8_t& flag = logic->m_SpecialRaceFlags[static_cast<size_t>(unlock.skill)];
    // In a network game the flag is neither granted nor taken back, so the skills stay as they
    // were when it began.
    if (network) continue;
    if (tournament.m_Unlocked && condition) {
      static const char* const kSkills[] = {"BOOST", "SHORT_CUT", "BOOST_CUT"};
      const std::string name = kSkills[unlock.skill];
      // Skills of a group's first tournament are granted without an award.
      if (!silent && unlock.tournament != 0 && flag == 0) {
        PendingAwards::AddAward(kTourSkillNotice, TranslateKey(("&Skill_" + name + "&").c_str()), name, name);
      }
      // 0 is locked, 1 is granted in a silent pass and 255 is granted during play. A flag that is
      // already set keeps its value, so a later silent pass doesn't turn 255 into 1.
      if (flag == 0) flag = silent ? 1 : 255;
    } else {
      flag = 0;
    }
  }
  // The boost feats below compare against basePodiums, so the totals must be counted anew before
  // that loop.
  UpdateTotals();
  for (const BoostFeatUnlock& unlock : m_BoostFeatUnlocks) {
    if (!logic || unlock.feat < 0 || unlock.feat >= KelvoLogic::kBoostFeatCount) continue;
    uint8_t& flag = logic->m_BoostFeatFlags[static_cast<size_t>(unlock.feat)];
    // Falling short clears the feat even in a network game; only granting waits until the game is
    // over.
    if (m_Totals.basePodiums < unlock.podiums) {
      flag = 0;
      continue;
    }
    if (network || flag != 0) continue;
    // A feat that asks for 0 podiums is there from the start, so it is granted without an award.
    if (!silent && unlock.podiums != 0) {
      const std::string name = GetBoostFeatName(unlock.feat);
      PendingAwards::AddAward(kTourBoostFeatNotice, TranslateKey(("&BoostFeat_" + name + "&").c_str()), name, name);
    }
    flag = silent ? 1 : 255;
  }
  for (const VictoryUnlockEntry& unlock : m_VictoryUnlocks) {
    if (!IsMedalEarned(unlock.medal)) continue;
    GarageDataManager* garage = GetGarageDataManager();
    // The entry's name may mean a quad or a driver; whatever the garage doesn't know as a vehicle
    // is passed on as a driver.
    if (garage && garage->FindVehicle(unlock.vehicle)) {
      AwardSpecialQuad(unlock.vehicle, !silent, true);
    } else if (garage) {
      garage->UnlockDriver(unlock.vehicle, !silent);
    }
  }
  RefreshMedals(silent);
  BuildEventCards();
}

void TournamentManager::RefreshTournament(TournamentGroup& group, int index, bool silent, KelvoLogic* logic) {
  Tournament& tournament = *group[static_cast<size_t>(index)];
  // Challenge events count as done whether raced or not, so they never keep a tournament from
  // being completed or its finale from opening.
  const int played = static_cast<int>(std::count_if(tournament.m_Events.begin(), tournament.m_Events.end(), [](const auto& e) {
    return e->IsPlaced() || e->m_Kind == TournamentEvent::kChallenge;
  }));
  // Only the tournament directly before this one counts, not the sum of all earlier ones. The
  // first has none before it and gets 0, so it opens only with a requirement of 0 or less.
  const int previous = index > 0 ? GetTournamentPoints(*group[static_cast<size_t>(index) - 1]) : 0;
  const bool wasUnlocked = tournament.m_Unlocked;
  tournament.m_Unlocked = previous >= tournament.m_RequiredPoints || tournament.m_RequiredPoints < 0;
  // True only in the pass where the lock changes, which keeps later passes from announcing the
  // tournament and its region again.
  const bool opened = !wasUnlocked && tournament.m_Unlocked;
  if (opened && !silent) {
    tournament.m_New = true;
    if (tournament.m_RequiredPoints > 0) {
      g_UnlockMessage = TranslateKey(tournament.m_DisplayText.c_str());
      const int kind = m_CurrentGroup == 0 ? kTourBaseTournamentNotice : kTourBaseTournamentNotice + 1;
      for (size_t e = 0; e < tournament.m_Events.size(); ++e) {
        PendingAwards::AddAward(kind, ToWideString(tournament.m_Name.c_str()), tournament.m_Icon, tournament.m_Name);
      }
    }
  }
  const bool completed = played == static_cast<int>(tournament.m_Events.size());
  if (completed && !tournament.m_Completed) UpdateTotals();
  tournament.m_Completed = completed;
  if (tournament.m_Unlocked) RefreshEvents(group, index, played, silent);
  ApplyRewards(tournament, opened, silent, logic);
}

void TournamentManager::RefreshEvents(TournamentGroup& group, int index, int played, bool silent) {
  Tournament& tournament = *group[static_cast<size_t>(index)];
  auto* logic = dynamic_cast<KelvoLogic*>(KelvoGame::GetKelvoLogic());
  // The group's own count, also while the menus browse the cards.
  const int counted = static_cast<int>(
      std::count_if(group.begin(), group.end(), [](const auto& t) { return !t->HasChallengeEvent(); }));
  // This relies on the tournaments with challenge events standing behind the others. With 7
  // tournaments, one of them such, counted is 6 and index 5 is the last counted one.
  const bool lastCounted = index == counted - 1;
  int pointsBefore = 0;
  for (size_t c = 0; c < tournament.m_Events.size(); ++c) {
    TournamentEvent& event = *tournament.m_Events[c];
    const bool wasAvailable = event.m_Available;
    if (event.m_Kind == TournamentEvent::kChallenge) {
      // A challenge event is earned in the tournament that has the same place in the group as the
      // event has here: the third event looks at the third tournament. Without a tournament at
      // that place it stays as it is.
      const Tournament* source = c < group.size() ? group[c].get() : nullptr;
      if (source && event.m_ChallengeRequirement < 0) {
        int sum = 0;
        for (const auto& e : source->m_Events) sum += GetEventPoints(*e);
        // A negative requirement stands for the fixed bar of 10 points. Challenge events are only
        // ever opened here, never closed again, unlike the other kinds, which are judged afresh
        // each pass.
        if (sum > 9) event.m_Available = true;
      } else if (source && GetTournamentPoints(*source) >= event.m_ChallengeRequirement) {
        event.m_Available = true;
      }
      if (event.m_Available && !wasAvailable && !silent && logic) event.m_New = true;
    } else {
      // Each rule down to the assignment overwrites the one before, so their order decides. A
      // finale waits for all other events: with 5 in the tournament, 4 must be done.
      bool available = event.m_Kind == TournamentEvent::kOpen ||
                       (event.m_Kind == TournamentEvent::kFinale && played + 1 >= static_cast<int>(tournament.m_Events.size()));
      if (event.m_ForceBlocked) available = false;
      const TournamentEvent& first = *tournament.m_Events.front();
      // In the first base tournament only the opening event is free; the rest wait for a podium in
      // it or the tutorial mark. The second tournament also accepts the event merely having been
      // played.
      if (m_CurrentGroup == 0 && index == 0) available = c == 0 || first.IsPlaced() || HasTutorialFlag(0);
      if (m_CurrentGroup == 0 && index == 1) {
        available = c == 0 || first.m_Played || first.IsPlaced() || HasTutorialFlag(1);
      }
      // pointsBefore holds the points of the events ahead of this one, so the closing event of the
      // last counted tournament opens at 10 and stays shut at 9.
      if (lastCounted && c + 1 == tournament.m_Events.size() && c > 0) available = pointsBefore > 9;
      event.m_Available = available;
      if (available && !wasAvailable && !silent && lastCounted && c + 1 == tournament.m_Events.size()) {
        event.m_New = true;
        PendingAwards::AddAward(m_CurrentGroup == 0 ? kTourBaseEventNotice : kTourBaseEventNotice + 1,
                                TranslateName(event.m_RaceName), MenuTextureOf(logic, event.m_RaceName), event.m_Name);
      }
    }
    pointsBefore += GetEventPoints(event);
  }
}

void TournamentManager::ApplyRewards(Tournament& tournament, bool opened, bool silent, KelvoLogic* logic) {
  for (size_t r = 0; r < tournament.m_Rewards.size(); ++r) {
    const TournamentReward& reward = tournament.m_Rewards[r];
    switch (reward.kind) {
      case TournamentReward::kRegion: {
        if (!tournament.m_Unlocked || !logic) break;
        for (int d = 0; d <= 5; ++d) {
          // The region's races are looked up as its name plus "_00" to "_05", and the first one
          // found is the only one unlocked. Gaps in the numbering are skipped.
          RaceInfo* race = const_cast<RaceInfo*>(FindLogicRace(logic, reward.name + "_0" + std::to_string(d)));
          if (!race) continue;
          race->m_Unlocked = 1;
          if (opened && !silent) {
            PendingAwards::AddAward(kTourRegionNotice, TranslateName(race->m_ShowName), race->m_MenuTexture, race->m_ShowName);
          }
          break;
        }
        if (opened && !silent) g_UnlockMessage = TranslateName("Region_" + reward.name);
        break;
      }
      case TournamentReward::kSpecialQuad: {
        // The reward's place names the challenge event that earns it; a
        // place past the events earns nothing.
        const TournamentEvent* event = r < tournament.m_Events.size() ? tournament.m_Events[r].get() : nullptr;
        // Only a win earns the quad, and it is checked on every pass, whether or not the
        // tournament has just opened.
        if (event && event->m_Kind == TournamentEvent::kChallenge && event->m_BestPlace == 0) {
          AwardSpecialQuad(reward.name, !silent, false);
        }
        break;
      }
      case TournamentReward::kGameMode:
        if (tournament.m_Unlocked && logic) logic->AddUnlockedGameMode(GameModeFromName(reward.name));
        break;
      case TournamentReward::kMutator:
        if (tournament.m_Unlocked && logic && !logic->IsMutatorUnlocked(reward.name)) logic->AddUnlockedMutator(reward.name);
        break;
      default:
        break;
    }
  }
}

void TournamentManager::RefreshMedals(bool silent) {
  static const char* const kMedals[] = {"bronze", "silver", "gold", "dlc"};
  for (int m = 0; m < 4; ++m) {
    if (m_MedalFlags[static_cast<size_t>(m)] || !IsMedalEarned(m)) continue;
    // The flag is set in a silent pass too, so a medal earned in an earlier session isn't
    // announced later. Nothing here clears it again.
    m_MedalFlags[static_cast<size_t>(m)] = true;
    if (!silent) PendingAwards::AddAward(kTourMedalNotice, qrv::wstring(), kMedals[m], "");
  }
}

namespace {

bool LastOfSecondToLastWon(const TournamentGroup* group) {
  // The size is unsigned, so with fewer than two tournaments the index below would wrap around to
  // a huge number.
  if (!group || group->size() < 2) return false;
  const Tournament& tournament = *(*group)[group->size() - 2];
  return !tournament.m_Events.empty() && tournament.m_Events.back()->m_BestPlace == 0;
}

}  // namespace

bool TournamentManager::IsMedalEarned(int medal) const {
  switch (medal) {
    case 0:
      // The best rank, 1, is what earns bronze. The case numbers here have to match the order of
      // kMedals in RefreshMedals.
      return GetRating() == 1;
    case 1:
      return LastOfSecondToLastWon(GetGroup(0));
    case 2:
      return CountWonEvents() >= CountEvents();
    case 3:
      return LastOfSecondToLastWon(GetGroup(1));
    default:
      return false;
  }
}

int TournamentManager::GetRating() const {
  int a = 0, b = 0, c = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    const Tournament& tournament = *(*group)[i];
    if (!tournament.m_Unlocked || tournament.m_Group != 0) continue;
    for (const auto& event : tournament.m_Events) {
      if (event->m_Kind == TournamentEvent::kChallenge) continue;
      // A win adds to all three counts, a second place to two and a third to one, so better places
      // move the rank faster.
      if (event->m_BestPlace == 0) ++a, ++b, ++c;
      if (event->m_BestPlace == 1) ++a, ++b;
      if (event->m_BestPlace == 2) ++a;
      b = std::min(b, 20);
      c = std::min(c, 10);
      a = std::clamp(a, 0, 40);
    }
  }
  // With nothing placed n is 65 and the rank 100. One win gives n = 62 and rank 95; 40 podiums
  // with 20 top-two places and 4 wins sum to 64, which gives n = 1 and rank 1.
  const int n = std::clamp(65 - a - b - c, 1, 65);
  const double x = (n - 1) / 64.0;
  return static_cast<int>(1.0 - x + 100.0 * x);
}

bool TournamentManager::IsEventWon(const std::string& raceName) const {
  const TournamentEvent* event = FindRaceByName(raceName, 0);
  // Any podium place is enough here, not just a win; the skill unlocks rely on that.
  return event && event->IsPlaced();
}

bool TournamentManager::IsCurrentGroupCompleted() const {
  const int count = GetEventCount(false);
  for (int i = 0; i < count; ++i) {
    const Tournament* tournament = GetTournament(i);
    if (!tournament || !tournament->m_Completed) return false;
  }
  return true;
}

void TournamentManager::UpdateTotals() {
  // Counting starts from zero each time, so it can be called at any point of a refresh without
  // adding events twice.
  m_Totals = Totals{};
  for (int g = 0; g < GetGroupCount(); ++g) {
    for (const auto& tournament : m_Groups[static_cast<size_t>(g)]) {
      for (const auto& event : tournament->m_Events) {
        const bool challenge = event->m_Kind == TournamentEvent::kChallenge;
        if (g == 0) {
          if (!challenge && event->IsPlaced()) ++m_Totals.basePodiums;
          if (event->m_BestPlace == 0) ++m_Totals.baseWins;
        } else {
          if (!challenge) ++m_Totals.dlcEvents;
          // Game mode 3 is also won by its top medal, whatever the place. Challenge events can add
          // to the wins although they are left out of dlcEvents.
          if (event->m_BestPlace == 0 || (event->m_GameMode == 3 && event->m_Medal == 3)) ++m_Totals.dlcWins;
        }
      }
    }
  }
}

int TournamentManager::CountEvents() const {
  int count = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) {
      // CountWonEvents must keep the same filter, because the gold medal compares the two counts.
      if (event->m_Kind != TournamentEvent::kChallenge || event->m_GameMode == kTourGhostChallenge) ++count;
    }
  }
  return count;
}

int TournamentManager::CountWonEvents() const {
  int count = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) {
      const bool counted = event->m_Kind != TournamentEvent::kChallenge || event->m_GameMode == kTourGhostChallenge;
      if (counted && event->m_BestPlace == 0) ++count;
    }
  }
  return count;
}

int TournamentManager::CountBaseEvents() const {
  int count = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    // Unlike CountEvents this takes events of every kind, but only from tournaments whose own
    // m_Group is 0; CountBaseEventsWon filters the same way.
    if ((*group)[i]->m_Group == 0) count += static_cast<int>((*group)[i]->m_Events.size());
  }
  return count;
}

int TournamentManager::CountBaseEventsWon() const {
  int count = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    if ((*group)[i]->m_Group != 0) continue;
    for (const auto& event : (*group)[i]->m_Events) count += event->m_BestPlace == 0 ? 1 : 0;
  }
  return count;
}

int TournamentManager::CountChallengeEvents() const {
  int count = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) count += event->m_Kind == TournamentEvent::kChallenge ? 1 : 0;
  }
  return count;
}

int TournamentManager::CountChallengeEventsWon() const {
  int count = 0;
  const TournamentGroup* group = GetGroup(0);
  for (size_t i = 0; group && i < group->size(); ++i) {
    for (const auto& event : (*group)[i]->m_Events) {
      count += event->m_Kind == TournamentEvent::kChallenge && event->m_BestPlace == 0 ? 1 : 0;
    }
  }
  return count;
}
