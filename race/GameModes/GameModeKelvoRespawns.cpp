// When racers are put back on the track, and the tuning of the delay.
#include <strings.h>

#include <cstring>
#include <string>

#include "foundation/ScriptCache.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/main_loop.h"
#include "race/GameModes/GameModeKelvo.h"

namespace {
// The name is passed to ParseScriptFileToList as it stands, and ReadRespawnSettings is the one
// place here that uses it.
constexpr const char* kRespawnSettingsFile = "Respawns.scr";
// Map values of the road map.
constexpr int kMapOffTrack = 0;
// Only these three map values are acted on in UpdateRespawns; a different value triggers no rule
// of its own.
constexpr int kMapRespawnArea = 1;
constexpr int kMapOverturnArea = 5;
// A racer this far below the terrain has fallen through it.
constexpr float kBelowTerrainLimit = 300.0f;
// An up vector with less height than this lies on its back.
constexpr float kOverturnedUp = 0.45f;
// Scales the per-metre penalty of AI racers only, and only while m_BoostMadness is set.
constexpr float kBoostMadnessAIPenalty = 0.77f;

// Shared by the whole process rather than held per race, so a value read from the script stays in
// force for later races until another read replaces it.
float g_PostRespawnVelocity = 25.0f;

// The keyword's value when it is written as a float; anything else reads 0.
float RespawnFloat(const CWVPARSE_KEYWORD& keyword) {
  // dynamic_cast turns a null pointer into null, so a null parameter also reads 0 instead of being
  // dereferenced.
  const auto* value = dynamic_cast<const CWVPARSE_FLOAT*>(keyword.Param(0));
  return value ? value->value : 0.0f;
}
}  // namespace

float GameModeKelvo::GetPostRespawnVelocity() { return g_PostRespawnVelocity; }

// The command line is looked at after the script, so its switches have the last word over what the
// script set.
void GameModeKelvo::ReadRespawnSettings() {
  std::unique_ptr<CWVPARSE_KEYWORD> list = ParseScriptFileToList(kRespawnSettingsFile);
  // Each key is tied to the variable it fills. Matching ignores case but otherwise needs the exact
  // spelling, including the two penalty keys that begin with "Repawn" and "AIRepawn". A key absent
  // from the script leaves its variable as it was.
  const std::pair<const char*, float*> keys[] = {
      {"RespawnDelayMul", &m_Respawn.delayMul},      {"RespawnDelayMin", &m_Respawn.delayMin},
      {"RespawnDelayMax", &m_Respawn.delayMax},      {"RespawnDelayAdd", &m_Respawn.delayAdd},
      {"RespawnMinDelay", &m_Respawn.minDelay},      {"RepawnPenaltyPerM", &m_Respawn.penaltyPerMetre},
      {"AIRepawnPenaltyPerM", &m_Respawn.aiPenaltyPerMetre}, {"RespawnMPMaxDelay", &m_Respawn.mpMaxDelay},
      {"RespawnSPMaxDelay", &m_Respawn.spMaxDelay},  {"PostRespawnVel", &g_PostRespawnVelocity},
  };
  // Keywords are applied in list order, so a repeated key ends with its last value, and unknown
  // ones are passed over.
  for (const CWVPARSE_KEYWORD* keyword = list.get(); keyword; keyword = keyword->next) {
    // The keyword's presence is enough to turn this on; its parameters are not read.
    if (strcasecmp(keyword->name, "EnableDeveloperRespawns") == 0) {
      m_DeveloperRespawns = true;
      continue;
    }
    for (const auto& [name, value] : keys) {
      if (strcasecmp(keyword->name, name) == 0) *value = RespawnFloat(*keyword);
    }
  }
  const std::string& line = engine::GetCommandLineText();
  if (line.find(" -norespawns") != std::string::npos) SetRespawnsEnabled(false);
  if (line.find(" -devrespawns") != std::string::npos) m_DeveloperRespawns = true;
}

// With an AI penalty of 2.0 per metre, boost madness gives 2.0 * 0.77 = 1.54; human racers keep
// their own figure in both cases.
float GameModeKelvo::GetRespawnPenaltyPerMetre(bool isAI) const {
  if (!isAI) return m_Respawn.penaltyPerMetre;
  return m_Respawn.aiPenaltyPerMetre * (m_BoostMadness ? kBoostMadnessAIPenalty : 1.0f);
}

// Tries file names derived from the level's own until one loads. In a network game
// "levels/mp_canyon.lvl" gives levels/mp_canyon_roadmap.srf, then the .png, then
// levels/canyon_roadmap.srf, so a multiplayer variant can share the road map of its base level.
void GameModeKelvo::LoadRoadMap() {
  ILevel* level = GetLevel();
  if (!level) return;
  std::string base = level->GetLevelFileName();
  const size_t dot = base.find_last_of('.');
  const size_t slash = base.find_last_of("/\\");
  // A dot counts as an extension only after the last slash: "maps.v2/track" stays whole. Nothing
  // before the slash is erased, so the slash index remains valid for the name handling below.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.erase(dot);
  std::vector<std::string> candidates = {base + "_roadmap.srf", base + "_roadmap.png"};
  if (IsNetworkGame()) {
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string lower = base.substr(nameStart, 3);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "mp_") {
      const std::string stripped = base.substr(0, nameStart) + base.substr(nameStart + 3);
      candidates.push_back(stripped + "_roadmap.srf");
    }
  }
  for (const std::string& path : candidates) {
    // An id of 0 means no map was loaded. If every candidate fails the member ends at 0, which
    // UpdateRespawns takes as having no road map.
    m_RoadMapId = level->InitTerrainMap(path.c_str());
    if (m_RoadMapId != 0) return;
  }
}

void GameModeKelvo::ReleaseRoadMap() {
  if (ILevel* level = GetLevel(); level && m_RoadMapId != 0) level->ReleaseTerrainMap(m_RoadMapId);
  // Cleared even without a level, so a second call releases nothing and no later lookup uses the
  // old id.
  m_RoadMapId = 0;
}

// Apart from a pause, the one refusal is a finished racer in a one-loop race during playback. A
// null racer is allowed.
bool GameModeKelvo::IsRespawnAllowedFor(IRaceModeRacer* racer) const {
  if (m_Paused) return false;
  IRaceReplay* replay = GetReplay();
  const bool playingBack = replay && replay->GetReplayMode() == 2;
  return !(racer && racer->HasFinished() && m_LoopsToFinish == 1 && playingBack);
}

void GameModeKelvo::OnRacerRespawn(IRaceModeRacer* racer, bool flag) {
  // Sending everyone back to the start is no respawn of the racer's own, and
  // a racer home has raced its race.
  if (flag) CountRacerRespawn(racer);
}

void GameModeKelvo::CountRacerRespawn(IRaceModeRacer* racer) {
  // HasRacer is asked first, so HasFinished is called only on a racer it has accepted.
  if (!HasRacer(racer) || racer->HasFinished()) return;
  racer->SetRespawnCount(racer->GetRespawnCount() + 1);
}

void GameModeKelvo::UpdateRespawns() {
  if (m_TimersFrozen) return;
  IRaceReplay* replay = GetReplay();
  const bool playingBack = replay && replay->GetReplayMode() == 2;
  if (!IsRacing() && !IsRaceFinished() && !playingBack) return;
  ILevel* level = GetLevel();
  if (!level) return;
  // The loop walks a copy, so a change to m_Racers during a Respawn call cannot invalidate the
  // iteration. Only the pointers are copied, not the racers.
  const std::vector<IRaceModeRacer*> racers = m_Racers;
  for (IRaceModeRacer* racer : racers) {
    if (racer->HasFinished() && m_LoopsToFinish <= 1 && playingBack) continue;
    IControlObject* body = racer->GetRacerBody();
    if (!body) continue;
    const vec3 position = body->GetWorldPosition();
    // Matches none of the map constants, so without a road map the map rules below stay silent.
    int value = -1;
    if (m_RoadMapId != 0) {
      value = level->GetTerrainMapValue(m_RoadMapId, position.x, position.z);
      // m_RespawnsEnabled gates this test alone; the terrain and overturn tests below do not ask
      // it.
      if (value == kMapOffTrack && m_RespawnsEnabled) racer->Respawn(race_mode::kRespawnOutOfTrack, false, false);
    }
    // A level without terrain has no extent to leave and no ground to fall through.
    if (level->HasTerrain()) {
      // Measured from the terrain's own corner, which a level may put
      // anywhere, not from the world's origin.
      const vec3 corner = level->GetTerrainOrigin();
      // With the corner at x = -500 and a size of 1000, a racer at 400 gives 900 and is inside,
      // while one at 600 gives 1100 and is out.
      const float x = position.x - corner.x, z = position.z - corner.z;
      if (x < 0.0f || z < 0.0f || x > level->GetTerrainSizeX() || z > level->GetTerrainSizeZ()) {
        racer->Respawn(race_mode::kRespawnOutOfTrack, false, false);
      }
      // Ground at 1000 and a racer at 650 differ by 350, which is past the limit; at 750 the
      // difference is 250 and he is left to drive on.
      if (level->TerrainHeight(position.x, position.z) - position.y > kBelowTerrainLimit) {
        racer->Respawn(race_mode::kRespawnOutOfTrack, false, false);
      }
    }
    // Worked out afresh on each pass. The developer switch stands apart from IsRespawnAllowedFor,
    // so neither pause nor playback takes it away.
    const bool allowed = (value == kMapRespawnArea && IsRespawnAllowedFor(racer)) || m_DeveloperRespawns ||
                         racer->GetTimeWithoutProgress() < racer->GetNoProgressThreshold();
    racer->SetRespawnAllowed(allowed);
    // For an up vector of length one, 0.45 is a tilt of about 63 degrees. The air test spares a
    // racer who is merely rolling through a jump.
    if (value == kMapOverturnArea && body->GetUpVector().y < kOverturnedUp && !racer->IsInAir()) {
      racer->Respawn(race_mode::kRespawnOutOfTrack, false, false);
    }
  }
}
