#pragma once
// The order in which the tracks of each realm open, and what finishing each
// one unlocks, as one script lists it. The tournament data, the event and
// garage menus and the experience rewards read their track lists from it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

struct UnlockTrack {
  int32_t trackId = 0;
  bool firstListFlag = false;
  bool secondListFlag = false;
  std::vector<std::pair<std::string, int32_t>> unlockedTracks;
  std::vector<std::string> unlockedParts;
  std::vector<std::string> unlockedPaintJobs;
};

struct UnlockRealm {
  std::string name;
  std::vector<UnlockTrack> tracks;
};

struct RealmTracks {
  std::string realmName;
  std::vector<int32_t> trackIds;
};

class UnlockSequence : public GameObject {
 public:
  // No id is given for this class; this one is free of every other.
  static constexpr int kClassId = 0x281F0;
  static CRTTIGameScript<UnlockSequence> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The script the sequence reads; start-up may point it elsewhere.
  static std::string s_Path;

  // Made on first use: it reads its script at once.
  void OnCreate() override;

  // Empties the realms and reads the script again; a missing script leaves
  // the sequence empty.
  void Reload();
  // Per realm, the tracks of the first (or the second) list; realms without
  // one are left out.
  std::vector<RealmTracks> CollectTracksByRealm(bool useFirstFlag) const;

  const std::vector<UnlockRealm>& GetRealms() const { return m_Realms; }
  const std::pair<std::string, std::string>& GetSecondRacePair() const { return m_SecondRace; }

 private:
  std::vector<UnlockRealm> m_Realms;
  std::pair<std::string, std::string> m_SecondRace;
};
