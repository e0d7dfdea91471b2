/*
 * Reads a script of realms and their tracks into plain lists and answers from those lists
 * afterwards. OnCreate triggers the first Reload, which walks the top-level keywords and hands
 * each track to ReadTrack; CollectTracksByRealm then filters the stored tracks by one of their two
 * flags.
 */
#include "race/Progression/UnlockSequence.h"

#include "foundation/ScriptCache.h"
#include "platform/filesystem/fs.h"
#include "race/Progression/RegionInfo.h"

CRTTIGameScript<UnlockSequence> UnlockSequence::s_RTTI("UnlockSequence", UnlockSequence::kClassId, &NoRTTIFields,
                                                       &GameObject::s_RTTI);

std::string UnlockSequence::s_Path = "Data/Logic/DemoRaces.scr";

namespace {

UnlockTrack ReadTrack(ScriptRef keyword) {
  UnlockTrack track;
  track.trackId = keyword.GetInt(0);
  track.firstListFlag = keyword.GetInt(1) != 0;
  track.secondListFlag = keyword.GetInt(2) != 0;
  // Children of one kind keep their script order, and keywords of another name are skipped without
  // an error.
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("UnlockedTrack")) {
      track.unlockedTracks.emplace_back(LogicText(child, 0), child.GetInt(1));
    } else if (child.IsKeyword("UnlockedPart")) {
      track.unlockedParts.push_back(LogicText(child, 0));
    } else if (child.IsKeyword("UnlockedPaintJob")) {
      track.unlockedPaintJobs.push_back(LogicText(child, 0));
    }
  }
  return track;
}

}  // namespace

void UnlockSequence::OnCreate() {
  GameObject::OnCreate();
  Reload();
}

void UnlockSequence::Reload() {
  // Clearing comes before the file check, so a missing script leaves no realms from an earlier
  // read.
  m_Realms.clear();
  if (!fs::exists(s_Path)) return;
  ScriptRef root = LoadScript(s_Path.c_str());
  ClearScriptCache();
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("SecondRaceInSequence")) {
      m_SecondRace = {LogicText(keyword, 0), LogicText(keyword, 1)};
    } else if (keyword.IsKeyword("Realm")) {
      UnlockRealm realm{LogicText(keyword, 0), {}};
      for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
        if (child.IsKeyword("Track")) realm.tracks.push_back(ReadTrack(child));
      }
      m_Realms.push_back(std::move(realm));
    }
  }
  root.Release();
}

std::vector<RealmTracks> UnlockSequence::CollectTracksByRealm(bool useFirstFlag) const {
  std::vector<RealmTracks> result;
  for (const UnlockRealm& realm : m_Realms) {
    RealmTracks tracks{realm.name, {}};
    for (const UnlockTrack& track : realm.tracks) {
      // A track flagged 1 and 0 shows up only in the first list, one with both flags set in
      // either, and one with neither in none.
      if (useFirstFlag ? track.firstListFlag : track.secondListFlag) tracks.trackIds.push_back(track.trackId);
    }
    if (!tracks.trackIds.empty()) result.push_back(std::move(tracks));
  }
  return result;
}
