#pragma once
// What the award pop-up reads of the race game: the queue of rewards earned
// and not yet shown, and the garage, tournament and boost-feat names it
// turns records into pictures with. The race game registers these when its
// library loads; without them the pop-up finds nothing to show.

#include <string>
#include <vector>

// A reward as the queue hands it out; the taker owns it.
struct MenuAward {
  std::wstring title;
  std::string icon;
  std::string name;
  int group = -1;
};

class IAwardPopupSources {
 public:
  virtual ~IAwardPopupSources() = default;
  // The queue's own rules: group -1 asks whether the kind was queued at all.
  virtual int HasAwards(int kind, int group) = 0;
  virtual std::vector<MenuAward> TakeAwards(int kind, int maxCount, const std::string& nameFilter, int group) = 0;
  // The garage part of that name: its picture and the name of its kind.
  virtual bool FindPart(const std::string& name, std::string& picture, std::string& kindName) const = 0;
  // The class text key of the garage vehicle of that name; empty without one.
  virtual std::string GetVehicleClassKey(const std::string& vehicle) const = 0;
  // The tournaments of the current list; false before the manager exists.
  virtual bool HasTournaments() const = 0;
  // -1 when no tournament has that name.
  virtual int FindTournament(const std::string& name) const = 0;
  // The first tournament whose first event is a challenge; -1 without one.
  virtual int FindChallengeTournament() const = 0;
  virtual int GetEventCount(int tournament) const = 0;
  virtual std::string GetEventName(int tournament, int event) const = 0;
  // The feat's index among the boost feats; 22 for a name that is none.
  virtual int GetBoostFeatByName(const std::string& name) const = 0;
};

// Null until the race game registered.
IAwardPopupSources*& AwardPopupSources();
