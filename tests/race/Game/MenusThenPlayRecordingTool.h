#pragma once
// What the tools share that make a bundled recording of a walk through the
// menus followed by play: the menus' part, a bundled menus recording cut
// before its last wait, is played by the game itself; the game records from
// the frame that playback ends, and the two are joined into the bundled
// recording. Also the stop and the use key of the rides to the secrets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/services/input_capture.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace recording_tools {

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class MenusThenPlayRecordingTool : public ai_test::OvalRaceFixture {
 protected:
  static constexpr const char* kMenusPart = "menus_part.rec";
  static constexpr const char* kPlayPart = "play_part.rec";
  static constexpr int kBrakeKey = 57;  // Space: backward, the brake, in the first keyboard preset

  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  std::filesystem::path Out() const { return dir_ / "data" / "out"; }

  // The bundled menus recording `walk` up to the first `lastWait` line (the
  // wait after the press that leaves the menus), or the whole of it without
  // one, is played by the game on the bundled data, with `switches`
  // besides; from the frame its playback ends the game records what the
  // devices deliver.
  void PlayMenusThenRecord(const char* walk, const char* lastWait, const std::string& switches) {
    CopyBundledData();
    const std::string text = BundledDataText((std::string("Data/Recordings/") + walk).c_str());
    const size_t cut = lastWait ? text.find(lastWait) : text.size();
    ASSERT_NE(cut, std::string::npos) << walk << " no longer has '" << lastWait << "'";
    menus_ = text.substr(0, cut);
    // Written where the game writes, which is where it reads the player's
    // own files from; the player saw the game's first start, so the menus
    // open on the main menu.
    for (const std::filesystem::path& out : {dir_, Out()}) {
      std::filesystem::create_directories(out);
      std::ofstream(out / kMenusPart, std::ios::binary) << menus_;
      std::ofstream(out / "FirstRun.scr", std::ios::binary) << "";
    }
    levelSwitch = switches + " -input=" + kMenusPart + " -play";
    BootWithLevel("");
    // The program's saves go where the program keeps them: a new game asks.
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    int frame = 0;
    while (engine::capture::Capture().mode != engine::capture::Mode::kPlaying && frame < 60 * 30) Frames(1), ++frame;
    ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kPlaying) << "the menus' part never played";
    while (engine::capture::Capture().mode == engine::capture::Mode::kPlaying && frame < 60 * 60) Frames(1), ++frame;
    ASSERT_EQ(engine::capture::Capture().mode, engine::capture::Mode::kNone) << "the menus' part never ended";
    g_pGame->EnableInputRecording(kPlayPart, g_GameDeveloperState.RecordingFrameRate, "");
  }

  // The race the menus started, once its player's quad stands; null when
  // none came within half a minute.
  GameModeKelvo* WaitForRace() {
    GameModeKelvo* mode = nullptr;
    for (int i = 0; i < 60 * 30 && !(mode && mode->GetLocalRacer()); ++i) {
      Frames(1);
      mode = CurrentRaceMode();
    }
    return mode && mode->GetLocalRacer() ? mode : nullptr;
  }

  // The recorded frames follow the menus' part and the frame its playback
  // ended in, as the bundled recording `shipped`; the recorded part's own
  // header (its blank level line and grain) goes.
  void ShipMenusAndPlay(const char* shipped) {
    std::string made;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
      if (entry.path().filename() == kPlayPart) made = ReadText(entry.path());
    }
    ASSERT_FALSE(made.empty()) << "the game wrote no " << kPlayPart;
    const size_t body = made.find('\n', made.find('\n') + 1);
    ASSERT_NE(body, std::string::npos);
    const std::filesystem::path path =
        std::filesystem::path(ZX_TEST_DATA_DIR "/../../data/Zephyrix/Data/Recordings") / shipped;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << menus_ << "frame\n" << made.substr(body + 1);
  }

  // The brake held until the quad stands (held on after that, it would back
  // the quad away: a slow quad gaining speed is backing), half a second's
  // pause, then one press of the use key and two seconds for what it takes.
  void StopAndUse(RaceCar& player) {
    engine::Devices().InjectKey(kBrakeKey, true);
    float last = player.GetSpeedKmh();
    for (int i = 0; i < 60 * 5 && player.GetSpeedKmh() > 3.0f; ++i) {
      // A quad still rolling fast may gain a little before the brake bites.
      if (player.GetSpeedKmh() > last + 0.1f && player.GetSpeedKmh() < 10.0f) break;
      last = player.GetSpeedKmh();
      Frames(1);
    }
    engine::Devices().InjectKey(kBrakeKey, false);
    Frames(30);
    const int useKey = ControlLoadSave::GetKey(ControlLoadSave::kUse);
    engine::Devices().InjectKey(useKey, true);
    Frames(1);
    engine::Devices().InjectKey(useKey, false);
    Frames(120);
  }

  std::string menus_;
};

}  // namespace recording_tools
