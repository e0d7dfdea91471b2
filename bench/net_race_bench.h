/*
 * Builds a small throwaway game on disk, points the engine's process-wide services at it and
 * drives a multiplayer race up to its start, for a bench to time from there. WriteNetBenchLevel
 * returns the folder that BindNetBenchGame mounts and UnbindNetBenchGame deletes, so the three run
 * in that order around a race. Once there is a mode, StartNetBenchRace hands out the racers and
 * steps the caller's frames through the countdown. The class lookup puts the doubles under the
 * names the race asks for, and the player double enters itself in the session's player list, which
 * the racer hand-out walks.
 */
#pragma once
// What the network race benches share: a racer that never finishes, a
// network player double keeping the race record as replicated fields, an
// empty client level, the class names the race asks for, and a level with
// a start for every racer. Each bench program includes it from one file
// only: the classes register themselves there.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/Multiplayer/GameModeKelvoSimpleRaceMultiplayer.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/RaceCar/RaceCarServiceFaces.h"
#include "bench/bench_racer.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace {

// The field of every network race bench.
constexpr int kNetBenchRacers = 12;


// Racers that never complete a lap, so the race runs as long as the bench.
class NetBenchRacer : public bench::CreepingRacer {
 public:
  NetBenchRacer() : CreepingRacer(1.0e9f, 0.0f) {}
  static CRTTIGameScript<NetBenchRacer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<NetBenchRacer> NetBenchRacer::s_RTTI("NetBenchRacer", 0x7E2011, &NoRTTIFields, &ControlObject::s_RTTI);

// A network player that keeps the race record as replicated fields.
class NetBenchPlayer : public GameObject, public INetPlayer, public IRaceNetPlayer {
 public:
  static CRTTIGameScript<NetBenchPlayer> s_RTTI;
  static void RegisterFields() {
    RTTIFields<NetBenchPlayer> f(s_RTTI);
    // Every value below is registered with this same flag. playerState and vehicle are not
    // registered: vehicle is a bare pointer and would mean nothing in another process.
    constexpr const char* kReplicate = "f:S_REPLICATE;";
    f.Interface(INetPlayer::s_RTTI);
    f.Value<CRTTIFieldInt>(&NetBenchPlayer::slotIndex, "slotIndex", kReplicate);
    f.Value<CRTTIFieldInt>(&NetBenchPlayer::acquisition, "acquisition", kReplicate);
    f.Value<CRTTIFieldInt>(&NetBenchPlayer::useCounter, "useCounter", kReplicate);
    // The string is the name the field is registered under and need not match the member: rank
    // goes by m_ReplicatedRank.
    f.Value<CRTTIFieldInt>(&NetBenchPlayer::rank, "m_ReplicatedRank", kReplicate);
    f.Value<CRTTIFieldFloat>(&NetBenchPlayer::bestTime, "m_BestTime", kReplicate);
    f.Value<CRTTIFieldFloat>(&NetBenchPlayer::lapStart, "m_LastLapStartTime", kReplicate);
    f.Value<CRTTIFieldBool>(&NetBenchPlayer::ranOut, "m_RanOutOfTime", kReplicate);
    f.Value<CRTTIFieldFloat>(&NetBenchPlayer::points, "m_Points", kReplicate);
    f.Value<CRTTIFieldInt>(&NetBenchPlayer::passedGates, "m_PassedGates", kReplicate);
    f.Value<CRTTIFieldInt>(&NetBenchPlayer::currentGate, "m_CurrentGate", kReplicate);
    f.Value<CRTTIFieldFloat>(&NetBenchPlayer::flagTime, "m_FlagTime", kReplicate);
  }
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetSlotIndex() const override { return slotIndex; }
  void SetSlotIndex(int index) override { slotIndex = index; }
  int GetAcquisition() const override { return acquisition; }
  int GetUseCounter() const override { return useCounter; }
  void PrepareSlot() override {}
  void Acquired() override {
    // useCounter starts at 1 and nothing here lowers it, so a non-zero acquisition means the slot
    // is held.
    acquisition = useCounter;
    session::AddPlayer(this);
  }
  void Release() override {
    session::RemovePlayer(this);
    acquisition = 0;
    // Counting up on release gives the next holder a new number: the first Acquired stores 1,
    // Release sets 0 and moves the counter to 2, and the next Acquired stores 2.
    ++useCounter;
  }
  std::wstring GetNick() const override { return L"bench"; }
  bool HasNick() const override { return true; }
  void SetNick(const std::wstring&, bool) override {}
  int GetPlayerState() const override { return playerState; }
  void SetPlayerState(int state) override { playerState = state; }
  bool IsMarked() const override { return false; }
  bool IsRegisteredInArbitration() const override { return false; }
  bool IsSessionStarted() const override { return false; }
  void SetSessionStarted(bool) override {}
  void RequestArbitration() override {}
  float GetRespawnWait() const override { return 0.0f; }
  int GetPlaceValue() const override { return 0; }
  void ClientUpdate() override {}
  void SetTyping(bool) override {}
  // A process that gets the player by replication learns from the replicated acquisition that the
  // slot is held, without a call to Acquired. The search keeps a player already listed from being
  // added again when this runs another time.
  void OnReplicateResolve() override {
    const std::vector<INetPlayer*>& players = session::GetPlayerList();
    const bool listed = std::find(players.begin(), players.end(), this) != players.end();
    if (acquisition != 0 && !listed) session::AddPlayer(this);
  }
  // The session's list holds bare pointers, so an object about to go has the session drop it,
  // whether or not Release ran before.
  void OnDestroy() override { session::RemoveNetPlayer(this); }

  IRaceModeRacer* GetRaceVehicle() const override { return vehicle; }
  bool HasSelectedVehicle() const override { return vehicle != nullptr; }
  void SelectVehicle(int) override {}
  int GetVehicleKind() const override { return 0; }
  // Ready and selected both follow from vehicle, which GiveNetBenchRacers sets; SelectVehicle has
  // no effect on either.
  bool IsReadyToRace() const override { return vehicle != nullptr; }
  int64_t GetPlayerId() const override { return 0; }
  float GetBestTimeOnMap() const override { return -1.0f; }
  int GetReplicatedRank() const override { return rank; }
  float GetBestTime() const override { return bestTime; }
  void SetBestTime(float seconds) override { bestTime = seconds; }
  float GetLastLapStartTime() const override { return lapStart; }
  void SetLastLapStartTime(float seconds) override { lapStart = seconds; }
  bool HasRanOutOfTime() const override { return ranOut; }
  void SetRanOutOfTime(bool on) override { ranOut = on; }
  float GetPoints() const override { return points; }
  void SetPoints(float value) override { points = value; }
  int GetPassedGates() const override { return passedGates; }
  void SetPassedGates(int gates) override { passedGates = gates; }
  int GetCurrentGate() const override { return currentGate; }
  void SetCurrentGate(int gate) override { currentGate = gate; }
  float GetFlagTime() const override { return flagTime; }
  void SetFlagTime(float seconds) override { flagTime = seconds; }
  // The finish is not kept: SetRaceFinished drops its value, so a player counts as still racing
  // however often it is set.
  bool IsRaceFinished() const override { return false; }
  void SetRaceFinished(bool) override {}
  void SetResultsNotCounted(bool) override {}
  bool IsWritingStats() const override { return false; }

  int slotIndex = -1;
  int acquisition = 0;
  int useCounter = 1;
  int playerState = 0;
  int rank = -1;
  float bestTime = race_net::kNoBestLap;
  float lapStart = 0.0f;
  bool ranOut = false;
  float points = 0.0f;
  int passedGates = 0;
  int currentGate = 0;
  float flagTime = 0.0f;
  // Not owned; the level creates the racer. Null marks a player that GiveNetBenchRacers still has
  // to serve.
  IRaceModeRacer* vehicle = nullptr;
};
CRTTIGameScript<NetBenchPlayer> NetBenchPlayer::s_RTTI("NetBenchPlayer", 0x7E2012, &NetBenchPlayer::RegisterFields,
                                                       &GameObject::s_RTTI);

// Adds nothing to ILevel but a type record of its own. That record has a null where the other two
// name their parent record, and takes ILevel's native class as an extra argument.
class NetBenchClientLevel : public ILevel {
 public:
  static CRTTIGameScript<NetBenchClientLevel> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<NetBenchClientLevel> NetBenchClientLevel::s_RTTI("NetBenchClientLevel", 0x7E2013, &NoRTTIFields,
                                                                 nullptr, ILevel::GetNativeClass());

class NetBenchLookup : public IClassLookup {
 public:
  // A std::string cannot be built from a null pointer, hence the check. Quads and AI riders both
  // come out as NetBenchRacer, a plain GameObject stands in for CarInfo, and a name that matches
  // none of these goes on to the engine's lookup as it came.
  CRTTI* FindClass(const char* className) override {
    const std::string name = className ? className : "";
    if (name == "RaceCarQuad" || name == "TarskAI") return &NetBenchRacer::s_RTTI;
    if (name == race_car_net::kNetPlayerClassName) return &NetBenchPlayer::s_RTTI;
    if (name == "CarInfo") return &GameObject::s_RTTI;
    return engine::rtti::ClassLookup().FindClass(className);
  }
  CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
};

// The order of the members matters: session is declared last and so destroyed first, while the
// transport in link still exists.
struct NetBenchClient {
  std::unique_ptr<INetTransport> link;
  CNetSession session;
};

std::filesystem::path WriteNetBenchLevel() {
  // The process id keeps two benches running at once out of each other's folder. Within one
  // process the path is the same at each call.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zx_net_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "data/Data/Maps/NetBench");
  std::string level = "!module(s)\n!object(s, s)\n!int(s, i)\n!position(v3)\nmodule(\"KelvoModuleNet\")\n";
  // One spawner more than racers: ids 0 to 12, so twelve racers find a start whether they are
  // numbered from 0 or from 1. They stand 40 apart, Start0 at x = 1000 and Start12 at x = 1480.
  for (int i = 0; i < kNetBenchRacers + 1; ++i) {
    level += "object(\"Spawner\", \"Start" + std::to_string(i) + "\") {\n  int(\"m_SpawnerID\", " + std::to_string(i) +
             ")\n  position([" + std::to_string(1000 + 40 * i) + ", 0, 1000])\n}\n";
  }
  // The unnamed stream closes at the end of the statement, so the file is complete before
  // BindNetBenchGame mounts the folder.
  std::ofstream(dir / "data/Data/Maps/NetBench/NetBench.exp") << level;
  std::ofstream(dir / "data/Data/Maps/NetBench/NetBench_StartProp.scr")
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"NetBench\")\nIndex(1)\n"
         "LevelMap(\"Data/Maps/NetBench/NetBench.exp\") {\n  MapId(1)\n  SubmapId(0)\n}\n";
  return dir;
}

// Every player gets a racer; the server's own racers fill the field to twelve.
void GiveNetBenchRacers(GameModeKelvo* mode) {
  int index = 0;
  const auto add = [&](NetBenchPlayer* player) {
    auto* racer = dynamic_cast<NetBenchRacer*>(mode->GetLevel()->CreateObject(&NetBenchRacer::s_RTTI, true, nullptr));
    // index is shared by players' racers and fillers, so the speeds run on across both loops.
    // Index 0 gives 3 and a speed of 71, index 1 gives 8 and 106, index 2 gives 2 and 64. The
    // pattern repeats after eleven, so the twelfth racer is as fast as the first.
    racer->speed = 50.0f + 7.0f * static_cast<float>((index++ * 5 + 3) % 11);
    if (player) player->vehicle = racer;
    mode->AddRacer(racer);
  };
  // Players are served before the field is filled, so fillers take only the places left over.
  // Players of another class and those that already have a vehicle are passed over, which lets a
  // second call serve just the newcomers.
  for (INetPlayer* player : session::GetPlayerList()) {
    if (auto* bench = dynamic_cast<NetBenchPlayer*>(player); bench && !bench->vehicle) add(bench);
  }
  while (mode->GetRacerCount() < kNetBenchRacers) add(nullptr);
}

// The bench level as the game's data and the game library bound, as the
// launcher binds it, with the bench's classes under the race's names.
void BindNetBenchGame(const std::filesystem::path& dir, IClassLookup* lookup) {
  fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
  fs::add_source((dir / "data").string(), 2);
  InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
  g_pTools = &engine::Tools();
  g_pObjectManager = &engine::ObjectManager();
  // Only the pointer is kept, so the caller's lookup has to live until UnbindNetBenchGame clears
  // it.
  g_pClassLookup = lookup;
}

// The game script goes down first, while the lookup and the file system are still there for it.
// The folder is deleted only after fs::shutdown, when it is no longer mounted.
void UnbindNetBenchGame(const std::filesystem::path& dir) {
  UninitializeGameScript();
  session::ResetAll();
  // BindNetBenchGame sets no race source; one that a bench set itself is dropped here, before it
  // can go out of scope.
  SetModuleRaceSource(nullptr);
  g_pClassLookup = nullptr;
  fs::shutdown();
  std::filesystem::remove_all(dir);
}

// The server's race to its start: a racer for everyone, a time limit the
// bench never reaches; `frame` runs one server frame and what the clients do.
template <typename Frame>
void StartNetBenchRace(GameModeKelvo* mode, Frame&& frame) {
  GiveNetBenchRacers(mode);
  mode->SetTimeLimit(1.0e9f);
  mode->StartPreparing();
  mode->NotifyOnPreparingEnd();
  // The limit of 600 frames keeps a countdown that does not come from hanging the bench. StartRace
  // follows either way, and the mode has to stay alive through every call of frame.
  for (int i = 0; i < 600 && !mode->IsInFinalCountdown() && mode->GetRaceState() != race_mode::kFinalCountdown; ++i) {
    frame();
  }
  mode->StartRace();
}

}  // namespace
