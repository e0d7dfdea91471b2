// The level's slow motion on the Oval, run by the level's own script as the
// race starts (our trigger beside the Oval's), with the real quads and the
// game's own race at the program's 1/60 s frames; and a game saved while the
// level stands slowed, loaded into the Oval loaded afresh as "load game"
// does, going on exactly as the game that was never saved.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Being/BulletTime.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "race/GameModes/GameModeKelvo.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

constexpr const char* kOvalFile = "Data/Maps/Oval/Oval.exp";
constexpr const char* kLoopSound = "data/sounds/BulletTime/BulletTime.wav";

class BulletTimeOvalGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    engine::FrameLoop().SetStep(1.0 / 60.0);
    names.names.erase("KelvoMenu");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    // The race's start slows the level to a twentieth, in over 0.1 s, held
    // for 7.5 s.
    std::string oval = BundledDataText(kOvalFile);
    const std::string start = "  ref(\"aActions\", \"DoStart\")\n";
    const size_t at = oval.find(start);
    ASSERT_NE(at, std::string::npos);
    oval.insert(at + start.size(), "  ref(\"aActions\", \"DoSlowStart\")\n");
    oval +=
        "object(\"InstantSlomo\", \"SlowStart\") {\n  float(\"m_Slomo\", 0.05)\n  float(\"m_DurationStart\", 0.1)\n"
        "  float(\"m_Duration\", 7.5)\n}\n"
        "object(\"act_InstantActions\", \"DoSlowStart\") {\n  ref(\"aInstantActions\", \"SlowStart\")\n}\n";
    ownDataFiles.emplace_back(kOvalFile, oval);
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  static BrimelModule* Level() { return Module(); }
  static BulletTime* Slow() { return Level() ? dynamic_cast<BulletTime*>(Level()->GetBulletTime()) : nullptr; }
  // Boots the Oval and runs it until the level stands slowed.
  BulletTime* BootSlowed() {
    if (!BootGameOval(1)) return nullptr;
    for (int i = 0; i < 1200 && !(Slow() && Slow()->IsSlowedDown()); ++i) Frames(1);
    return Slow() && Slow()->IsSlowedDown() ? Slow() : nullptr;
  }
  // The effect's loop as the sound layer plays it, 0 when it does not: as
  // the effect starts it, or as a load replays it.
  static int LoopHandle(engine::sound::StartKind kind = engine::sound::StartKind::k2D) {
    for (int handle : engine::Sound().GetPlayingHandles()) {
      const engine::sound::Start* start = engine::Sound().GetStart(handle);
      if (start && start->name == kLoopSound && start->kind == kind) return handle;
    }
    return 0;
  }

  // What the slow motion shows of itself after a frame.
  struct Sample {
    double levelTime = 0.0;
    int state = 0;
    float factor = 0.0f;
    float speedUp = 0.0f;
    float remaining = 0.0f;
    float pitch = 0.0f;
    // The engine restores the level's clock to within a bit of its last
    // place; the effect's own numbers come back exactly.
    bool operator==(const Sample& o) const {
      return std::fabs(levelTime - o.levelTime) < 1e-9 && state == o.state && factor == o.factor &&
             speedUp == o.speedUp && remaining == o.remaining && pitch == o.pitch;
    }
  };
  static Sample Take() {
    BrimelModule* level = Level();
    BulletTime* slow = Slow();
    return {level->GetLevelTime(), slow->GetState(), slow->GetTimeFactor(), level->GetTimerSpeedUp(),
            slow->GetRemainingTime(), engine::Sound().GetGlobalPitch()};
  }
  std::vector<Sample> Run(int frames) {
    std::vector<Sample> samples;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      samples.push_back(Take());
    }
    return samples;
  }
};

TEST_F(BulletTimeOvalGameTest, TheRacesStartSlowsTheOvalForSevenAndAHalfSecondsOfFramesWithItsThreeSounds) {
  const size_t logged = engine::Sound().GetLog().size();
  BulletTime* slow = BootSlowed();
  ASSERT_NE(slow, nullptr);
  ASSERT_NE(CurrentRaceMode(), nullptr);
  EXPECT_TRUE(CurrentRaceMode()->IsRacing()) << "the script slowed the race once it started";
  EXPECT_FLOAT_EQ(Level()->GetTimerSpeedUp(), 0.05f);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), BulletTime::kSoundEnvironment);
  EXPECT_NE(LoopHandle(), 0);

  int slowedFrames = 0;
  while (slowedFrames < 1000 && slow->IsSlowedDown()) {
    EXPECT_FLOAT_EQ(Level()->GetTimerSpeedUp(), 0.05f);
    Frames(1);
    ++slowedFrames;
  }
  // 7.5 s of 1/60 s frames, give or take the frame the hold began in.
  EXPECT_NEAR(slowedFrames, 450, 2);
  EXPECT_EQ(slow->GetState(), BulletTime::kSpeedingUp);
  for (int i = 0; i < 600 && slow->IsActive(); ++i) Frames(1);
  EXPECT_FALSE(slow->IsActive());
  EXPECT_FLOAT_EQ(Level()->GetTimerSpeedUp(), 1.0f);
  EXPECT_FLOAT_EQ(engine::Sound().GetGlobalPitch(), 1.0f);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1);
  EXPECT_EQ(LoopHandle(), 0);

  std::vector<std::string> played;
  const std::vector<std::string>& log = engine::Sound().GetLog();
  for (size_t i = logged; i < log.size(); ++i) {
    for (const char* name : {"BulletTimeIn.wav", "BulletTime.wav", "BulletTimeOut.wav"}) {
      if (log[i].find(std::string("/") + name + " object=") != std::string::npos) played.push_back(name);
    }
  }
  EXPECT_EQ(played, (std::vector<std::string>{"BulletTimeIn.wav", "BulletTime.wav", "BulletTimeOut.wav"}));
}

TEST_F(BulletTimeOvalGameTest, AGameSavedWhileSlowedLoadsIntoTheFreshOvalAndGoesOnAsTheGameNeverSaved) {
  BulletTime* slow = BootSlowed();
  ASSERT_NE(slow, nullptr);
  Run(130);  // a loop a fraction of a second into its third second
  ASSERT_TRUE(slow->IsSlowedDown());
  const int savedLoop = LoopHandle();
  ASSERT_NE(savedLoop, 0);
  const float savedPosition = engine::Sound().GetPosition(savedLoop);
  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Level(), "slowed", nullptr, description, L"", nullptr),
            SgResult::kOk);
  const Sample atSave = Take();
  // Through the rest of the hold, the ramp back and past it.
  const std::vector<Sample> unsaved = Run(600);
  ASSERT_FALSE(Slow()->IsActive());

  // From the main menu: the race left, then the save's level loaded afresh.
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1);
  BrimelGame::LoadLevel("slowed", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  ASSERT_NE(Slow(), nullptr);
  ASSERT_FALSE(BrimelGame::GetLevelLoadState().lastLoadFailed);
  EXPECT_NE(Slow(), slow) << "the fresh level's own slow motion";
  EXPECT_EQ(Take(), atSave);
  EXPECT_TRUE(Slow()->IsSlowedDown());
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), BulletTime::kSoundEnvironment);
  // (The load set the engine's clock back to the save: sounds the game
  // went on to stop after it count as playing again, so the replay is told
  // by its kind.)
  const int loadedLoop = LoopHandle(engine::sound::StartKind::kWave2D);
  ASSERT_NE(loadedLoop, 0) << "the loop plays again";
  const engine::sound::Start* replay = engine::Sound().GetStart(loadedLoop);
  EXPECT_TRUE(replay->loop);
  EXPECT_NEAR(replay->startOffset, savedPosition, 0.001f) << "from where it stood";
  EXPECT_FLOAT_EQ(engine::Sound().GetVolume(loadedLoop), 0.1f);

  const std::vector<Sample> loaded = Run(600);
  EXPECT_EQ(loaded, unsaved);
  EXPECT_EQ(LoopHandle(engine::sound::StartKind::kWave2D), 0) << "stopped as the hold ended";
  EXPECT_EQ(engine::Sound().GetForcedEnvironment(), -1);
}

}  // namespace
}  // namespace ai_test
