// The detonator races' bombs on the game's own quads racing the Oval: the
// models they hang on the cars, the fuse sounds and the pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/model/model_object.h"
#include "race/Network/DetonatorBombs.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// Hangs bombs on the racers of a booted Oval race and checks the life of a bomb: the model
// parented to its car, the fuse sound, the pulsing scale and the removal. Setup collects the
// racers' objects, and the tests that need bombs each drive a DetonatorBombs of their own through
// Attach, Pulse, Detach and RemoveAllBombs. Bombs are addressed by index, and a removal can change
// which car an index stands for. The last test needs no bomb and only reads the module's resource
// list.
class DetonatorBombsGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    mode = BootGameOval(1);
    ASSERT_NE(mode, nullptr);
    for (IRaceModeRacer* racer : mode->GetRacers()) cars.push_back(racer->GetRacerObject());
    // The test that detaches the middle bomb uses cars 0 to 2. A fatal failure here keeps the test
    // body from running, so no test indexes past the end.
    ASSERT_GE(cars.size(), 3u);
  }
  static IControlObject* Control(IGSObject* object) { return dynamic_cast<IControlObject*>(object); }
  // Counts the lines of the whole sound log that name the fuse sound, so a caller takes a reading
  // beforehand and compares against it. A line counts once, however often it holds the name.
  static long SoundStarts() {
    long count = 0;
    for (const std::string& line : engine::Sound().GetLog()) count += line.find(DetonatorBombs::kSoundName) != std::string::npos;
    return count;
  }

  GameModeKelvo* mode = nullptr;
  std::vector<IGSObject*> cars;
};

TEST_F(DetonatorBombsGameTest, ACarCarriesOneBombModelAndFuseSoundAboveItsBack) {
  DetonatorBombs bombs;
  const long soundsBefore = SoundStarts();
  bombs.Attach(cars[0], true);
  bombs.Attach(cars[0], true);
  ASSERT_EQ(bombs.GetCount(), 1u) << "a second attach to the same car does nothing";
  EXPECT_EQ(SoundStarts(), soundsBefore + 1);
  EXPECT_NE(bombs.GetSound(0), 0);
  IGSObject* bomb = bombs.GetBomb(0);
  ASSERT_NE(bomb, nullptr);
  auto* model = dynamic_cast<IModelObject*>(bomb);
  ASSERT_NE(model, nullptr);
  EXPECT_STREQ(model->GetMeshName(), "dabomb.msh");
  EXPECT_TRUE(bomb->IsActiveOnModule());
  // A quad on its four wheels carries it at the offset in its own frame.
  const vec3 expected = Control(cars[0])->PointLocalToWorld(vec3(0.0f, 67.5f, -50.0f));
  const vec3 actual = Control(bomb)->GetWorldPosition();
  EXPECT_NEAR(actual.x, expected.x, 0.01f);
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.z, expected.z, 0.01f);
  EXPECT_EQ(Control(bomb)->GetParent(), Control(cars[0])) << "it rides with the car";
  // Taken while the model still exists: Detach deletes it, so afterwards only the ID can be used
  // to look for it.
  const int bombId = bomb->GetID();
  bombs.Detach(cars[0]);
  EXPECT_EQ(bombs.GetCount(), 0u);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(bombId), nullptr) << "the model is deleted";
  EXPECT_FALSE(engine::Sound().IsPlaying(bombs.GetSound(0)));
}

TEST_F(DetonatorBombsGameTest, DetachingTheMiddleOfThreeMovesTheLastIntoItsPlace) {
  DetonatorBombs bombs;
  for (int i = 0; i < 3; ++i) bombs.Attach(cars[i], i == 0);
  // Row 2 is noted before the removal because its model and sound must both turn up in row 1
  // afterwards, together with their car.
  const int lastBomb = bombs.GetBomb(2)->GetID();
  const int lastSound = bombs.GetSound(2);
  const int middleBomb = bombs.GetBomb(1)->GetID();
  // The rows for cars 0, 1, 2 become rows for cars 0, 2. An index kept across a Detach may
  // therefore mean another car.
  bombs.Detach(cars[1]);
  ASSERT_EQ(bombs.GetCount(), 2u);
  EXPECT_EQ(bombs.GetCar(0), cars[0]);
  EXPECT_EQ(bombs.GetCar(1), cars[2]);
  EXPECT_EQ(bombs.GetBomb(1)->GetID(), lastBomb);
  EXPECT_EQ(bombs.GetSound(1), lastSound);
  EXPECT_FALSE(bombs.HasBomb(cars[1]));
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(middleBomb), nullptr);
  EXPECT_EQ(Control(bombs.GetBomb(0))->GetParent(), Control(cars[0])) << "the others stay attached";
  EXPECT_EQ(Control(bombs.GetBomb(1))->GetParent(), Control(cars[2]));
  // The round ends with the cars still there: every bomb comes off.
  const int firstBomb = bombs.GetBomb(0)->GetID();
  bombs.RemoveAllBombs(true);
  EXPECT_EQ(bombs.GetCount(), 0u);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(firstBomb), nullptr);
  EXPECT_EQ(engine::ObjectManager().FindObjectByID(lastBomb), nullptr);
}

TEST_F(DetonatorBombsGameTest, ACarWithoutFourWheelsCarriesItsBombTwentyLower) {
  // A plain model in the level: no wheels at all.
  CRTTI* record = g_pClassLookup->FindClass("ModelObject");
  ASSERT_NE(record, nullptr);
  IGSObject* cart = cars[0]->CreateObject(record, true, "Cart");
  ASSERT_NE(cart, nullptr);
  Control(cart)->SetWorldPosition(vec3(100.0f, 10.0f, 200.0f));
  DetonatorBombs bombs;
  bombs.Attach(cart, false);
  ASSERT_NE(bombs.GetBomb(0), nullptr);
  // The height is 20 below the 67.5 of a car on four wheels; the offset to the back stays at 50.
  const vec3 expected = Control(cart)->PointLocalToWorld(vec3(0.0f, 47.5f, -50.0f));
  const vec3 actual = Control(bombs.GetBomb(0))->GetWorldPosition();
  EXPECT_NEAR(actual.y, expected.y, 0.01f);
  EXPECT_NEAR(actual.z, expected.z, 0.01f);
  bombs.RemoveAllBombs(false);
  EXPECT_EQ(bombs.GetCount(), 0u);
}

TEST_F(DetonatorBombsGameTest, ThePulseStartsSmallStaysWithinItsSwingAndQuickensAsTheFuseBurns) {
  DetonatorBombs bombs;
  bombs.Attach(cars[0], true);
  IControlObject* bomb = Control(bombs.GetBomb(0));
  ASSERT_NE(bomb, nullptr);
  const float fuse = 11.0f;
  // With the whole fuse left no time has burnt, so the beat is at its start and the scale is 1.
  bombs.Pulse(cars[0], fuse, fuse);
  EXPECT_NEAR(bomb->GetLocalScale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(bomb->GetLocalScale().y, 1.0f, 1e-5f);
  float low = 2.0f, high = 0.0f;
  int crossingsEarly = 0, crossingsLate = 0;
  float previous = 1.0f;
  // The 1100 steps of 0.01 s burn the whole 11 s fuse, and step 550 is its middle at 5.5 s.
  for (int step = 1; step <= 1100; ++step) {
    const float left = fuse - step * 0.01f;
    bombs.Pulse(cars[0], left, fuse);
    const float scale = bomb->GetLocalScale().z;
    low = std::min(low, scale);
    high = std::max(high, scale);
    // 1.1 is the middle of the swing from 1.0 to 1.2, so each beat crosses it twice. More
    // crossings in the second half of the fuse than in the equally long first half mean a faster
    // beat.
    const bool crossed = (previous < 1.1f) != (scale < 1.1f);
    if (crossed) (step <= 550 ? crossingsEarly : crossingsLate) += 1;
    previous = scale;
  }
  EXPECT_GE(low, 1.0f - 1e-5f);
  EXPECT_LE(high, 1.2f + 1e-5f);
  // The two bounds above would also hold for a bomb that never grew; this one demands that the
  // swing nearly reaches its top.
  EXPECT_GT(high, 1.19f);
  EXPECT_GT(crossingsLate, crossingsEarly) << "the beat speeds up toward the end";
  // Before the fuse burns and past its end the beat holds its slowest and fastest rates.
  for (const auto& [left, length] : {std::pair{20.0f, 11.0f}, std::pair{-3.0f, 11.0f}, std::pair{0.0f, 0.0f},
                                     std::pair{-1.0f, 0.0f}}) {
    const float scale = DetonatorBombs::PulseScale(left, length);
    // Two of the pairs have a fuse length of 0, where a plain division by the length would give
    // NaN or infinity.
    EXPECT_TRUE(std::isfinite(scale)) << left << " " << length;
    EXPECT_GE(scale, 1.0f - 1e-5f);
    EXPECT_LE(scale, 1.2f + 1e-5f);
  }
  // With -0.25 left of a fuse of 0, 0.25 s have passed. A beat at 2 Hz lasts 0.5 s, so this is
  // half a beat, where a swing that starts at 1.0 stands at 1.2.
  EXPECT_NEAR(DetonatorBombs::PulseScale(-0.25f, 0.0f), 1.2f, 1e-4f)
      << "a fuse of no length beats at 2 Hz: the top of the swing a quarter second in";
}

TEST_F(DetonatorBombsGameTest, TheModulesPrecacheTheFuseSound) {
  std::vector<std::string> resources;
  Module()->GetResourcesUsed(resources);
  // Exactly one entry: 0 would mean the sound is not listed, 2 that it is listed twice.
  EXPECT_EQ(std::count(resources.begin(), resources.end(), std::string("detonator_countdown.wav")), 1);
}

}  // namespace
}  // namespace ai_test
