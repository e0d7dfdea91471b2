/*
 * Runs a race with two ghost objects: a recorder that samples the local racer as it drives, and a
 * player that replays an earlier run beside it. The player is loaded while the race prepares and
 * its playback starts with the race; the recorder is made anew at each start. The local racer's
 * finish ends the race, after which the recording is stopped, weighed against the stored best time
 * and, when faster, written to the profile's ghost file. Both ghosts sit in slots that check the
 * object still exists, so code asks the slot again instead of keeping the raw pointer between
 * frames.
 */
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"

#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "foundation/RuntimeRand.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/HUD/Widgets/Status/HUDKelvoLapSplitTime.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"
#include "race/Replay/GhostHelper.h"

CRTTIGameScript<GameModeKelvoTimeAttack> GameModeKelvoTimeAttack::s_RTTI("GameModeKelvoTimeAttack",
                                                                         GameModeKelvoTimeAttack::kClassId,
                                                                         &GameModeKelvoTimeAttack::RegisterFields,
                                                                         &GameModeKelvoSimpleRace::s_RTTI);

namespace time_attack {
constexpr const char* kReplayExtension = ".rpl";
constexpr const char* kGhostFolder = "Data/Replay/";
constexpr const char* kBestGhostFolder = "out/Replay/UsrBest/";
constexpr const char* kChallengePrefix = "chl_";
// Developer runs land in the write directory.
constexpr const char* kForcedGhostPrefix = "out/ForcedGhost";
constexpr int kKeyRewind = 57;
// Below this a stored best time means there is none.
constexpr float kNoBestTime = 0.1f;

// Without the tools service both ends of a measured span read 0, so the log shows 0 ms and nothing
// fails.
uint32_t Milliseconds() { return g_pTools ? g_pTools->GetTickCount() : 0; }

// "Data/Maps/Oval/Oval.exp" lies in the track folder "Oval".
std::string TrackFolderOfLevel(const char* levelFile) {
  const std::string file = levelFile ? levelFile : "";
  const size_t end = file.find_last_of("/\\");
  if (end == std::string::npos || end == 0) return std::string();
  // The search starts one character before the last separator, so it finds the one in front of the
  // folder. In "Data/Maps/Oval/Oval.exp" end is 14 and begin 9, which cuts four characters from
  // 10: "Oval". The test for end == 0 above keeps end - 1 from wrapping round.
  const size_t begin = file.find_last_of("/\\", end - 1);
  return file.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
}

// True only when the open, the full write and the close all succeed. Empty bytes skip the write
// but still open and close the file. A short write is abandoned instead of closed.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  fs::file out;
  if (!out.open(path, fs::kModeWrite)) return false;
  if (!bytes.empty() && out.write(bytes.data(), bytes.size()) != bytes.size()) {
    out.abandon();
    return false;
  }
  return out.close();
}
}  // namespace time_attack

GameModeKelvoTimeAttack::GameModeKelvoTimeAttack() {
  const uint32_t start = time_attack::Milliseconds();
  CrashLog("GameModeKelvoTimeAttack Created!\n");
  m_GameModeType = race_mode::kModeTimeAttack;
  CrashLog("[GameModeKelvoTimeAttack::GameModeKelvoTimeAttack] method: %u ms\n", time_attack::Milliseconds() - start);
}

// After OnDestroy this finds nothing to do, since the path is empty by then.
GameModeKelvoTimeAttack::~GameModeKelvoTimeAttack() {
  // A mode the engine never destroyed properly still keeps the player's best.
  WritePendingBestGhost();
}

void GameModeKelvoTimeAttack::OnDestroy() {
  const uint32_t start = time_attack::Milliseconds();
  // Must come before the path is cleared: without a path the pending run is not written.
  WritePendingBestGhost();
  m_BestGhostPath.clear();
  // The race lets go of its racers first, the ghost's among them.
  GameModeKelvoSimpleRace::OnDestroy();
  DeleteGhost(m_Recorder);
  DeleteGhost(m_GhostPlayer);
  CrashLog("[GameModeKelvoTimeAttack::~GameModeKelvoTimeAttack] method: %u ms\n", time_attack::Milliseconds() - start);
}

// For a race "Oval" kind 0 gives "Data/Replay/Oval.rpl" and kind 1 "Data/Replay/chl_Oval.rpl".
// Kind 2 gives "out/Replay/UsrBest/Ann_Oval.rpl" for a profile "Ann", and drops the "Ann_" part
// when there is no profile name.
std::string GameModeKelvoTimeAttack::GhostFilePath(int kind, const std::string& raceName,
                                                   const std::string& profileName) {
  using namespace time_attack;
  switch (kind) {
    case 0:
      return std::string(kGhostFolder) + raceName + kReplayExtension;
    case 1:
      return std::string(kGhostFolder) + kChallengePrefix + raceName + kReplayExtension;
    case 2: {
      // The profile name becomes part of a file name: held to the profile
      // file's characters, so no name leads out of the best-ghost folder.
      const std::string owner = profile_names::ReplaceDisallowedCharacters(profileName);
      return std::string(kBestGhostFolder) + (owner.empty() ? "" : owner + "_") + raceName + kReplayExtension;
    }
    default:
      return std::string();
  }
}

std::string GetRaceGhostName(const IRaceModeRaceInfo* race) {
  if (!race) return std::string();
  const std::string name = race->GetRaceName();
  // A name without a dot is kept whole: find then returns npos and substr takes everything.
  return name.substr(0, name.find('.'));
}

bool HasPlayerGhost(const std::string& ghostName) {
  if (ghostName.empty()) return false;
  if (g_DeveloperOptions.UseGhostManager && GhostCache::Find(ghostName)) return true;
  const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  // Kind 2 is the same path KeepBestGhost writes to, so a best run saved for this profile is found
  // here.
  return fs::exists(GameModeKelvoTimeAttack::GhostFilePath(2, ghostName, profile));
}

std::string GameModeKelvoTimeAttack::RaceName() const { return GetRaceGhostName(GetSelectedRaceDetails()); }

bool GameModeKelvoTimeAttack::IsGhostStoreEnabled() const { return g_DeveloperOptions.UseGhostManager; }

// The level may have destroyed the object, so the stored pointer is only compared with what its id
// finds now and is not followed. A ghost that is no engine object has no id to look up and is
// returned as it is.
IRaceGhost* GameModeKelvoTimeAttack::GhostSlot::Get() const {
  if (!ghost || (object && engine::ObjectManager().FindObjectByID(id) != object)) return nullptr;
  return ghost;
}

GameModeKelvoTimeAttack::GhostSlot GameModeKelvoTimeAttack::NewGhost() {
  CRTTIObject* made = CreateNetClassObject(race_challenge::kGhostClass, this);
  GhostSlot slot;
  slot.ghost = dynamic_cast<IRaceGhost*>(made);
  slot.object = dynamic_cast<IGSObject*>(made);
  slot.id = slot.object ? slot.object->GetID() : 0;
  // An object that is no ghost is given back at once. The slot's null ghost then makes Get return
  // null, whatever the other two fields hold.
  if (!slot.ghost) DeleteNetClassObject(made);
  return slot;
}

// Get comes first, so an object the level already took down is not deleted again. The slot is
// emptied before the deletion, so code that asks for the ghost meanwhile gets null.
void GameModeKelvoTimeAttack::DeleteGhost(GhostSlot& slot) {
  IRaceGhost* ghost = slot.Get();
  slot = GhostSlot{};
  if (ghost) DeleteNetClassObject(dynamic_cast<CRTTIObject*>(ghost));
}

IRaceModeRacer* GameModeKelvoTimeAttack::GhostRacer() const {
  IRaceGhost* player = m_GhostPlayer.Get();
  return player ? player->GetGhostRacer() : nullptr;
}

void GameModeKelvoTimeAttack::StartPreparing() {
  const uint32_t start = time_attack::Milliseconds();
  GameModeKelvoSimpleRace::StartPreparing();
  const uint32_t ghostStart = time_attack::Milliseconds();
  m_GhostFinishMarked = false;
  // Read at each preparation, because a finished run may have switched the race to kind 2. Without
  // race details the kind keeps its value; the initial 4 means no ghost is loaded.
  if (IRaceModeRaceInfo* details = GetSelectedRaceDetails()) m_GhostKind = details->GetGhostKind();
  LoadGhostOfKind();
  const uint32_t end = time_attack::Milliseconds();
  CrashLog("[GameModeKelvoTimeAttack::StartPreparing] method: %u ms , ghost loading: %u ms\n", end - start,
           end - ghostStart);
}

// Any earlier ghost is dropped first, so a kind outside 0 to 2 leaves the slot empty and the race
// has no ghost. For kind 2 the sources are tried in turn: the in-memory store, the profile's file,
// then the file under the track's name.
void GameModeKelvoTimeAttack::LoadGhostOfKind() {
  DeleteGhost(m_GhostPlayer);
  if (m_GhostKind < 0 || m_GhostKind > 2) return;
  m_GhostPlayer = NewGhost();
  IRaceGhost* player = m_GhostPlayer.Get();
  if (!player) return;
  const std::string raceName = RaceName();
  if (m_GhostKind == 2 && IsGhostStoreEnabled() && player->TakeStoredRun(raceName)) return;
  const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  // Kinds 0 and 1 stop here whether or not their file loads; only a kind 2 that failed goes on to
  // the older name.
  if (player->LoadGhost(GhostFilePath(m_GhostKind, raceName, profile), false) || m_GhostKind != 2) return;
  // The races were once named after their tracks: a player's best run kept
  // from then lies under the track's name until a new best replaces it.
  const ILevel* level = GetLevel();
  const std::string track = level ? time_attack::TrackFolderOfLevel(level->GetLevelFileName()) : std::string();
  // When both names are equal that very file has just failed to load, so it is not tried twice.
  if (!track.empty() && track != raceName) player->LoadGhost(GhostFilePath(2, track, profile), false);
}

void GameModeKelvoTimeAttack::StartRace() {
  const uint32_t start = time_attack::Milliseconds();
  GameModeKelvoSimpleRace::StartRace();
  m_GhostFinishMarked = false;
  // A recorder left from an earlier run is dropped, so frames of two runs never share one
  // recording.
  DeleteGhost(m_Recorder);
  m_Recorder = NewGhost();
  IRaceGhost* recorder = m_Recorder.Get();
  if (recorder && m_LocalRacer) recorder->StartRecording(m_LocalRacer, GetRaceTime());
  // Starting from zero makes the first racing update with a positive time step record a frame at
  // once.
  m_RecordCountdown = 0.0f;
  if (IRaceGhost* player = m_GhostPlayer.Get()) {
    player->StartPlayback(GetRaceTime());
    if (IRaceModeRacer* ghost = GhostRacer()) ghost->RestartRiderAnimation();
  }
  CrashLog("-----Recorded Ghost Time %f------\n", GetGhostTime());
  CrashLog("[GameModeKelvoTimeAttack::NotifyOnFinalCountdownEnd] method: %u ms\n", time_attack::Milliseconds() - start);
}

void GameModeKelvoTimeAttack::OnPostUpdate() {
  GameModeKelvoSimpleRace::OnPostUpdate();
  // Asked after the base step, so a race that ended within that step is neither replayed nor
  // recorded further.
  if (!IsRacing()) return;
  const float now = GetRaceTime();
  IRaceModeRacer* ghost = GhostRacer();
  if (ghost && !ghost->HasFinished()) {
    // The slot cannot be empty here: the ghost racer was fetched through it just above.
    m_GhostPlayer.Get()->UpdateGhost(now);
    ghost->SetRacerCollisions(false);
  }
  IRaceGhost* recorder = m_Recorder.Get();
  if (recorder && recorder->GetGhostState() == race_challenge::kGhostRecording) {
    m_RecordCountdown -= GetTimeDelta();
    if (m_RecordCountdown < 0.0f) {
      recorder->RecordFrame(now);
      // The countdown restarts at the full period and the overshoot is dropped, so samples lie a
      // little further apart than the period. Were the period 0.1 s with frames of 0.04 s, every
      // third frame would be recorded, 0.12 s apart. Each sample is passed its own race time.
      m_RecordCountdown = race_challenge::kGhostSamplingPeriod;
    }
  }
  const float ghostTime = GetGhostTime();
  // Marks the ghost's finish once per race. It gets the run's own end time, not the time of the
  // frame that noticed it: a run ending at 61.20 s seen at 61.23 s still finishes at 61.20.
  if (now > ghostTime && ghost && !m_GhostFinishMarked) {
    ghost->SetFinishTime(ghostTime);
    if (IRaceModeController* laps = ghost->GetController()) laps->CompleteLaps(GetLoopsToFinish());
    m_GhostFinishMarked = true;
  }
}

void GameModeKelvoTimeAttack::OnRacerFinished(IRaceModeRacer* racer, float time) {
  GameModeKelvoSimpleRace::OnRacerFinished(racer, time);
  // Only the player races here: the ghost has its own time.
  if (racer && racer == m_LocalRacer) EndRace();
}

void GameModeKelvoTimeAttack::AfterLocalFinish() {
  const float ghostTime = GetGhostTime();
  // A run cut short by a replay has an estimated time: it beats no ghost
  // and is no run to race against.
  const bool ranThrough = m_LocalRacer && m_LocalRacer->HasFinishedOnTrack();
  if (ranThrough && m_LocalRacer->GetFinishTime() < ghostTime) {
    if (auto* achievements = dynamic_cast<IRaceAchievements*>(g_KelvoManagers.achievementsManager)) {
      achievements->OnGhostBeaten(m_GhostKind);
    }
  }
  // The recording is closed before StoreRun and KeepBestGhost below take the run from it.
  IRaceGhost* recorder = m_Recorder.Get();
  if (recorder && recorder->GetGhostState() == race_challenge::kGhostRecording) {
    recorder->StopRecording(GetRaceTime());
  }
  // The track's best before this run: the upload below may already hold
  // this run's time.
  float best = 0.0f;
  if (m_Preparation) {
    if (IRaceStatistics* statistics = GetStatistics()) {
      // The statistic counts hundredths of a second, so 6120 is 61.20 s. If it is not read, best
      // stays 0, which KeepBestGhost takes as no stored time.
      best = statistics->GetMapStatistic(GetStatisticsMapName(), GetStatisticsModeByte(), "BEST_TIME") / 100.0f;
    }
    UploadRaceStatistic(1);
  }
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  // StoreRun is reached for every ghost kind; only the switch to the player's own ghost is limited
  // to kind 0. The order of the tests matters, as StoreRun does work and must not depend on the
  // kind.
  if (ranThrough && IsGhostStoreEnabled() && recorder && recorder->StoreRun(RaceName(), GetRaceTime()) &&
      m_GhostKind == 0 && details) {
    details->SetGhostKind(2);
  }
  // The store lasts only as long as the game runs: the player's best is
  // kept on disk as well, for the next game to race against.
  if (ranThrough) KeepBestGhost(best);
  if (g_DeveloperOptions.ForceGhostSave) WriteForcedGhost();
  IRaceGhost* player = m_GhostPlayer.Get();
  if (player && player->GetGhostState() == race_challenge::kGhostPlaying) player->StopPlayback();
  GameModeKelvoSimpleRace::AfterLocalFinish();
}

void GameModeKelvoTimeAttack::KeepBestGhost(float storedBest) {
  IRaceGhost* recorder = m_Recorder.Get();
  if (!recorder || !m_LocalRacer || !m_LocalRacer->HasFinishedOnTrack()) return;
  // The statistic holds hundredths: a run is faster only by a hundredth.
  const float run = std::round(m_LocalRacer->GetFinishTime() * 100.0f) / 100.0f;
  if (storedBest >= time_attack::kNoBestTime && run >= storedBest) return;
  m_PendingBestGhost = recorder->SaveRun();
  m_HasPendingBestGhost = true;
  const std::string profile = g_pSettings ? g_pSettings->GetProfileName() : std::string();
  // The run is filed as the player's best whichever ghost kind was raced against.
  m_BestGhostPath = GhostFilePath(2, RaceName(), profile);
  // Written now, so that a restart of this track races it at once.
  WritePendingBestGhost();
  // From now on this track's time attack is driven against the player's own best.
  IRaceModeRaceInfo* details = GetSelectedRaceDetails();
  // Only kind 0 is switched; a race set to kind 1 keeps its ghost even after a new best.
  if (m_GhostKind == 0 && details) details->SetGhostKind(2);
}

void GameModeKelvoTimeAttack::WriteForcedGhost() {
  IRaceGhost* recorder = m_Recorder.Get();
  if (!recorder) return;
  // The random number gives runs separate names, such as "out/ForcedGhost1234.rpl", so one seldom
  // replaces another.
  const std::string path = time_attack::kForcedGhostPrefix + std::to_string(RuntimeRand()) + ".rpl";
  time_attack::WriteBytes(path, recorder->SaveRun());
}

void GameModeKelvoTimeAttack::WritePendingBestGhost() {
  // The flag, not the size of the buffer, tells whether a run is waiting.
  if (!m_HasPendingBestGhost || m_BestGhostPath.empty()) return;
  // A file that cannot be written is skipped: the run stays the best only
  // in this session's statistics.
  time_attack::WriteBytes(m_BestGhostPath, m_PendingBestGhost);
  // Cleared whether or not the write worked, so later calls from OnDestroy or the destructor do
  // not try again.
  m_PendingBestGhost.clear();
  m_HasPendingBestGhost = false;
}

void GameModeKelvoTimeAttack::ResetForRestart() {
  GameModeKelvoSimpleRace::ResetForRestart();
  // The unfinished recording is thrown away; the ghost player stays, and StartRace makes a new
  // recorder.
  DeleteGhost(m_Recorder);
}

void GameModeKelvoTimeAttack::UpdateHUD() {
  GameModeKelvoSimpleRace::UpdateHUD();
  HUDManagerKelvo* hud = GetHUDManager();
  if (!hud) return;
  HUDKelvoCompetitorsGhost* ghostPanel = hud->GetCompetitorsGhost();
  if (!GhostRacer()) {
    if (HUDKelvoRank* rank = hud->GetRank()) rank->Hide();
    if (ghostPanel) ghostPanel->Hide();
    // No ghost, no gap to tell.
    return;
  }
  const int type = GetGameModeType();
  if (!ghostPanel || (type != race_mode::kModeGhostChallenge && type != race_mode::kModeTimeAttack)) return;
  if (IsRacing()) {
    if (!ghostPanel->IsVisible()) ghostPanel->Show();
    ghostPanel->UpdateGhostGap();
  } else if (ghostPanel->IsVisible()) {
    ghostPanel->Hide();
  }
}

bool GameModeKelvoTimeAttack::OnInputKey(int key, bool pressed) {
  const bool handled = GameModeKelvoSimpleRace::OnInputKey(key, pressed);
  if (!pressed || key != time_attack::kKeyRewind || !g_DeveloperOptions.SandsOfTime) return handled;
  const float back = g_DeveloperOptions.SandsOfTimeAmount;
  // Only a race time above the amount can go back, so the clock stays above zero. With 5 s to
  // rewind, 4 s does nothing and 12 s becomes 7 s.
  if (GetRaceTime() <= back) return handled;
  // The recorder's target is worked out from the race time before the clock itself is set back.
  if (IRaceGhost* recorder = m_Recorder.Get()) recorder->RewindTo(GetRaceTime() - back);
  m_AccumulatedRaceTime -= back;
  FocusCameraOnLocalRacer();
  return true;
}

bool GameModeKelvoTimeAttack::IsGhostRacer(const IRaceModeRacer* racer) const {
  return racer && racer == GhostRacer();
}

float GameModeKelvoTimeAttack::GetGhostTime() const {
  IRaceGhost* player = m_GhostPlayer.Get();
  if (!player || player->GetRunFrameCount() <= 0) return kNoGhostTime;
  return player->GetRunEndTime();
}

float GameModeKelvoTimeAttack::GetGhostGap() const {
  IRaceModeRacer* ghost = GhostRacer();
  // The frame count is checked so that kNoGhostTime is never multiplied into the gap.
  if (!IsRacing() || !ghost || !m_LocalRacer || m_GhostPlayer.Get()->GetRunFrameCount() <= 0) return 0.0f;
  if (!ghost->GetController() || !m_LocalRacer->GetController()) return 0.0f;
  const float ghostTime = GetGhostTime();
  // Turns the difference in race progress into seconds at the ghost's average pace. For a 60 s
  // ghost at 0.50 and the player at 0.45 the gap is 3 s. Once the ghost is home its progress
  // stands still, so the time since then is added: at 62 s, with the ghost at 1 and the player at
  // 0.95, it is 2 + 3 = 5 s.
  const float gap = ghostTime * (GetRacerProgress(ghost) - GetRacerProgress(m_LocalRacer));
  const float now = GetRaceTime();
  return now <= ghostTime ? gap : now - ghostTime + gap;
}
