// What the award pop-up of the menus reads of the race game: the award
// queue, the garage's parts and vehicles, the tournaments and the boost
// feats, registered as the library loads.

#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupLinks.h"
#include "race/BoostFeats/BoostFeatDefinition.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Progression/Achievements/PendingAwards.h"
#include "race/Progression/Tournaments/TournamentManager.h"

namespace {

// Answers the award pop-up by forwarding its questions to the pending-award queue, the garage and
// the tournament manager, and copying the results into plain strings, numbers and MenuAward
// values. The object keeps no state: the garage and tournament managers are looked up anew on each
// call, and a missing one gives the same answer as an unknown name. Tournaments travel as indices,
// so what FindTournament returns is what GetEventCount and GetEventName take.
class RaceAwardPopupSources final : public IAwardPopupSources {
 public:
  int HasAwards(int kind, int group) override { return PendingAwards::HasAwards(kind, group); }

  std::vector<MenuAward> TakeAwards(int kind, int maxCount, const std::string& nameFilter, int group) override {
    std::vector<MenuAward> awards;
    for (PendingAward& award : PendingAwards::TakeAwards(kind, maxCount, nameFilter, group)) {
      // The title is rebuilt from pointer and length because the two string types differ; icon and
      // name are moved, which leaves the PendingAward spent.
      awards.push_back(MenuAward{std::wstring(award.title.c_str(), award.title.length()), std::move(award.icon),
                                 std::move(award.name), award.group});
    }
    return awards;
  }

  bool FindPart(const std::string& name, std::string& picture, std::string& kindName) const override {
    const GarageDataManager* garage = GetGarageDataManager();
    const PartDefinition* part = garage ? garage->FindPart(name) : nullptr;
    // On false, picture and kindName keep whatever the caller had in them.
    if (!part) return false;
    picture = part->logo;
    kindName = part->slot ? part->slot->name : std::string();
    return true;
  }

  std::string GetVehicleClassKey(const std::string& vehicle) const override {
    const GarageDataManager* garage = GetGarageDataManager();
    const VehicleSetup* found = garage ? garage->FindVehicle(vehicle) : nullptr;
    return found ? GetVehicleClassTextKey(found->classId) : std::string();
  }

  bool HasTournaments() const override { return GetTournamentManager() != nullptr; }

  int FindTournament(const std::string& name) const override {
    const TournamentManager* manager = GetTournamentManager();
    // The scan ends at the first null tournament, so indices must run without gaps; of two equal
    // names the lower index wins.
    for (int i = 0; manager && manager->GetTournament(i); ++i) {
      if (manager->GetTournament(i)->m_Name == name) return i;
    }
    return -1;
  }

  int FindChallengeTournament() const override {
    const TournamentManager* manager = GetTournamentManager();
    for (int i = 0; manager && manager->GetTournament(i); ++i) {
      const Tournament* tournament = manager->GetTournament(i);
      // The first event alone decides, and the empty test must precede front(), which is undefined
      // on an empty vector.
      if (!tournament->m_Events.empty() && tournament->m_Events.front()->m_Kind == TournamentEventData::kChallenge) {
        return i;
      }
    }
    return -1;
  }

  int GetEventCount(int tournament) const override {
    const TournamentManager* manager = GetTournamentManager();
    const Tournament* found = manager ? manager->GetTournament(tournament) : nullptr;
    return found ? static_cast<int>(found->m_Events.size()) : 0;
  }

  std::string GetEventName(int tournament, int event) const override {
    const TournamentManager* manager = GetTournamentManager();
    const TournamentEvent* found = manager ? manager->GetEvent(tournament, event) : nullptr;
    return found ? found->m_Name : std::string();
  }

  // The leading :: picks the free function; without it the method would call itself without end.
  int GetBoostFeatByName(const std::string& name) const override { return ::GetBoostFeatByName(name); }
};

RaceAwardPopupSources g_RaceAwardPopupSources;
// Defined after the object it points to, so within this file the object is initialized first.
[[maybe_unused]] const bool kRaceAwardPopupSourcesRegistered = (AwardPopupSources() = &g_RaceAwardPopupSources, true);

}  // namespace
