/*
 * Plays a region's background sounds: one ambient sound picked at Start, and random ones at random
 * intervals. Start finds the region of the current race, fills the sound lists and interval limits
 * from the script, and sets the first countdown. Update runs that countdown and does nothing
 * before Start or after StopRegionSounds. Picks and intervals draw on the manager's own random
 * stream.
 */
#include "race/Track/Sound/RegionSoundsManager.h"

#include <algorithm>
#include <cctype>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/net/net_session.h"
#include "race/Progression/RaceInfo.h"

CRTTIGameScript<RegionSoundsManager> RegionSoundsManager::s_RTTI("RegionSoundsManager", RegionSoundsManager::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

namespace {

// Script names and the race's realm both pass through here, so case never decides a match. The
// unsigned char matters, since tolower is undefined for most negative values.
std::string LowerCaseRegion(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The list must not be empty. The drawn number is used directly as an index, so with three names
// it has to be 0, 1 or 2.
const std::string& PickFrom(RandomStream& random, const std::vector<std::string>& names) {
  const auto count = static_cast<int32_t>(names.size());
  return names[static_cast<size_t>(random.Run([count] { return RandomIntInRange(0, count); }))];
}

float DrawInterval(RandomStream& random, float min, float max) {
  return random.Run([min, max] { return RandomFloatInRange(min, max); });
}

}  // namespace

std::string RegionSoundsManager::CurrentRegion() {
  IModuleRaceSource* source = GetModuleRaceSource();
  if (!source) return {};
  const bool net = engine::Network().IsNetGame();
  const auto* race = dynamic_cast<const RaceInfo*>(net ? source->GetCurrentRaceInfo() : source->GetRaceInfo());
  return race ? LowerCaseRegion(race->m_Realm) : std::string();
}

// Repeated blocks for one region add to the lists, while the last SetMinMaxTimes wins.
void RegionSoundsManager::LoadLists(const std::string& region, Lists& lists) {
  ScriptRef root = LoadScript(kSoundsPath);
  for (ScriptRef block = root; block; block = block.Next()) {
    if (!block.IsKeyword("Region") || LowerCaseRegion(block.GetString(0).c_str()) != region) continue;
    for (ScriptRef key = block.Child(); key; key = key.Next()) {
      if (key.IsKeyword("RandomAmbientSound")) {
        lists.ambient.emplace_back(key.GetString(0).c_str());
      } else if (key.IsKeyword("RandomSound")) {
        lists.random.emplace_back(key.GetString(0).c_str());
      } else if (key.IsKeyword("SetMinMaxTimes")) {
        lists.minTime = key.GetFloat(0);
        lists.maxTime = key.GetFloat(1);
      }
    }
  }
  root.Release();
}

void RegionSoundsManager::Start() {
  m_Region = CurrentRegion();
  Lists lists;
  // Seeded first because a region without SetMinMaxTimes leaves the limits as they came in.
  lists.minTime = m_MinTime;
  lists.maxTime = m_MaxTime;
  LoadLists(m_Region, lists);
  m_AmbientSounds = std::move(lists.ambient);
  m_RandomSounds = std::move(lists.random);
  m_MinTime = lists.minTime;
  m_MaxTime = lists.maxTime;
  if (!m_AmbientSounds.empty()) {
    m_AmbientPlaying = PickFrom(m_Random, m_AmbientSounds);
    m_AmbientHandle = SoundPlaySound2D(this, m_AmbientPlaying.c_str(), true, 1.0f, SoundGroups::kEnvironmentSfx, 0);
  }
  m_TimeLeft = DrawInterval(m_Random, m_MinTime, m_MaxTime);
  m_Started = true;
}

void RegionSoundsManager::Update(float dt) {
  if (!m_Started) return;
  m_TimeLeft -= dt;
  if (m_TimeLeft > 0.0f) return;
  if (!m_RandomSounds.empty()) {
    m_LastRandomSound = PickFrom(m_Random, m_RandomSounds);
    SoundPlaySound2D(this, m_LastRandomSound.c_str(), false, 1.0f, SoundGroups::kEnvironmentSfx, 0);
  }
  // Overshoot is dropped: with 0.1 left and a dt of 0.5, one sound plays and a full new interval
  // starts.
  m_TimeLeft = DrawInterval(m_Random, m_MinTime, m_MaxTime);
}

void RegionSoundsManager::StopRegionSounds() {
  m_Started = false;
  if (m_AmbientHandle > 0) StopSound(m_AmbientHandle, 0.0f);
  m_AmbientHandle = 0;
}

void RegionSoundsManager::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  Lists lists;
  // Before Start m_Region is not filled in yet, so the region is worked out afresh. Every name is
  // listed, because the picks are random.
  LoadLists(m_Started ? m_Region : CurrentRegion(), lists);
  for (const std::vector<std::string>* names : {&lists.ambient, &lists.random}) {
    for (const std::string& name : *names) resources.push_back(qrv::string(name.c_str()));
  }
}
