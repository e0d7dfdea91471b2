#pragma once
// The Frontier benches' boot: a level under "Data/Maps" of a folder of its
// own, booted as the program boots a level and raced to its start; stepped
// at the program's 1/60 s frames. Going, it leaves the process as a new
// process would find it, so one bench boots the bundled level and its own in
// one run.

#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_game_reset.h"
#include "bench/bench_racer.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace bench {

inline constexpr double kFrontierFrameStep = 1.0 / 60.0;

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bundled Frontier copied under the name "FrontierBench" into `maps`,
// with `extra` (objects, instances) appended to its level file.
inline void WriteFrontierBench(const std::filesystem::path& maps, const std::string& extra) {
  const std::filesystem::path source = std::string(ZX_BENCH_DATA_DIR) + "/Data/Maps/Frontier";
  const std::filesystem::path target = maps / "FrontierBench";
  std::filesystem::create_directories(target);
  for (const auto& entry : std::filesystem::directory_iterator(source))
    std::filesystem::copy_file(entry.path(), target / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  std::ifstream in(source / "Frontier.exp");
  std::stringstream text;
  text << in.rdbuf();
  std::ofstream(target / "FrontierBench.exp") << text.str() << extra;
  std::ofstream(target / "FrontierBench_StartProp.scr")
      << "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapId(i)\n!SubmapId(i)\nTitle(\"FrontierBench\")\nIndex(4)\n"
         "LevelMap(\"Data/Maps/FrontierBench/FrontierBench.exp\") {\n  MapId(4)\n  SubmapId(0)\n}\n";
}

// After a bench cut objects out of the level's text: the references that
// named them go too, so that the level still loads whole.
inline void DropDanglingRefs(std::string& body) {
  std::set<std::string> defined;
  const std::regex object(R"re(^object\("[^"]*", "([^"]*)"\))re", std::regex::multiline);
  for (std::sregex_iterator it(body.begin(), body.end(), object), end; it != end; ++it) defined.insert((*it)[1]);
  std::istringstream in(body);
  std::string kept, line;
  const std::regex ref(R"re(^\s*ref\("[^"]*", "([^"]*)"\))re");
  std::smatch match;
  while (std::getline(in, line))
    if (!std::regex_search(line, match, ref) || defined.count(match[1])) kept += line + "\n";
  body = kept;
}

class FrontierBenchRace {
 public:
  // `dir` holds the level's "data/Data/Maps" already; `level` is its name.
  FrontierBenchRace(const std::filesystem::path& dir, const std::string& level) : dir_(dir) {
    fs::init(dir.string(), fs::kWriteModeEnabled, "out/cache", false, true);
    fs::add_source(ZX_BENCH_DATA_DIR, 2);
    fs::add_source((dir / "data").string(), 2);
    engine::MeshLibrary().SetMeshFolder(ZX_BENCH_DATA_DIR "/Data/Meshes");
    SetModuleRaceSource(&source_);
    InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL);
    g_pTools = &engine::Tools();
    g_pObjectManager = &engine::ObjectManager();
    g_pClassLookup = &lookup_;
    engine::FrameLoop().SetStep(kFrontierFrameStep);
    game_ = CreateGame("KelvoGame", nullptr, 1, "");
    if (game_) game_->Initialize(("--wd -level " + level).c_str(), 1, nullptr, 0, 0);
    for (int frame = 0; frame < kStartFrameLimit && !(mode_ && mode_->IsRacing()); ++frame) {
      Frames(1);
      mode_ = CurrentRaceMode();
    }
    if (!mode_ || !mode_->IsRacing()) {
      mode_ = nullptr;
      error_ = "the " + level + " race did not start";
      return;
    }
    mode_->SetTimeLimit(1.0e9f);
  }
  FrontierBenchRace(const FrontierBenchRace&) = delete;
  FrontierBenchRace& operator=(const FrontierBenchRace&) = delete;
  ~FrontierBenchRace() { EndBenchGame(game_, dir_); }

  // Null, with the error told, when the race never started.
  GameModeKelvo* Mode() const { return mode_; }
  const std::string& Error() const { return error_; }
  void Frames(int count) { engine::FrameLoop().RunFrames(count, game_); }
  static int FramesOf(double seconds) { return static_cast<int>(seconds / kFrontierFrameStep + 0.5); }

 private:
  static constexpr int kStartFrameLimit = 6000;
  class Lookup : public IClassLookup {
   public:
    CRTTI* FindClass(const char* className) override {
      if (className && std::string(className) == "CarInfo") return &GameObject::s_RTTI;
      return engine::rtti::ClassLookup().FindClass(className);
    }
    CRTTI* FindClass(int classId) override { return engine::rtti::ClassLookup().FindClass(classId); }
  };

  std::filesystem::path dir_;
  BenchRaceSource source_{"frontier", 500, 8};
  Lookup lookup_;
  IGame* game_ = nullptr;
  GameModeKelvo* mode_ = nullptr;
  std::string error_;
};

}  // namespace bench
