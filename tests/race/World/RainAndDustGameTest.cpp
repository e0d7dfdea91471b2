// The weather's sounds and sights, booted as the program boots them: the
// FrontierStorm's rain heard in the open and under the stable's roof (the
// bundled recording rides there), the sound grid's trace budget, the rain
// places' tiles, a rainy shed without a player, and the dust the Frontier's
// camera sees rise off the dry plain.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "games/RoriRUR/Game/World/Ambience/DryCameraFxSystem.h"
#include "games/RoriRUR/Game/World/Ambience/RainSoundSystem.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/World/AmbienceFixture.h"

namespace ambience_test {
namespace {

class RainGameTest : public AmbienceFixture {
 protected:
  static RainSoundSystem* Rain() {
    // Null until the nature has made the system, about a second into the level, which is why the
    // tests run 120 frames before they ask.
    return TheNature() ? dynamic_cast<RainSoundSystem*>(TheNature()->GetRainSoundSystem()) : nullptr;
  }
  // Moves the player's quad; the sound grid reads it where the module does.
  void MovePlayer(const vec3& to) {
    RaceCarQuad* quad = PlayerQuad();
    ASSERT_NE(quad, nullptr);
    mtx43 matrix = quad->GetWorldMatrix();
    matrix.SetRow(3, to);
    quad->SetWorldMatrix(matrix);
    // The grid follows the position the module reports, so that is what gets checked. Were it to
    // lag behind the quad, the trace counts would belong to the old place.
    ASSERT_EQ(Module()->GetPlayerPosition().x, to.x);
  }
  // Gives the growth of the level's running trace counter across one step. The steps call the rain
  // system directly and run no frames, so traces made by other objects do not mix in.
  static long long TracesOf(const std::function<void()>& step) {
    const long long before = Level()->GetTraceCount();
    step();
    return Level()->GetTraceCount() - before;
  }
};

TEST_F(RainGameTest, InTheOpenOnlyTheSkysLoopIsHeard) {
  Boot("FrontierStorm");
  Frames(120);
  RainSoundSystem* rain = Rain();
  ASSERT_NE(rain, nullptr) << "the nature makes the rain's sounds a second in";
  // Both loops are started and kept playing whether or not they can be heard. Going under a roof
  // changes only their volumes.
  for (int handle : {rain->GetOutsideHandle(), rain->GetInsideHandle()}) {
    ASSERT_GT(handle, 0);
    ASSERT_NE(engine::Sound().GetStart(handle), nullptr);
    EXPECT_TRUE(engine::Sound().GetStart(handle)->loop);
  }
  EXPECT_EQ(engine::Sound().GetStart(rain->GetOutsideHandle())->name, RainSoundSystem::kOutsideSound);
  EXPECT_TRUE(rain->GetCentreCell().outside);
  EXPECT_GE(rain->GetOutsideVolume(), 0.5f);
  EXPECT_EQ(rain->GetInsideVolume(), 0.0f);
  // The volume is checked twice, in the system's own figure and in the sound layer, so a fade that
  // is computed but never passed on would fail.
  EXPECT_EQ(engine::Sound().GetVolume(rain->GetInsideHandle()), 0.0f);
  EXPECT_GT(engine::Sound().GetVolume(rain->GetOutsideHandle()), 0.0f);
  EXPECT_NE(TheNature()->GetRainPlacesSystem(), nullptr);
}

TEST_F(RainGameTest, RidingInUnderTheStableRoofHandsTheRainToTheRoofsLoop) {
  Boot("FrontierStorm", "Data/Recordings/under_roof.rec");
  // The recording rides the quad. Frame 300 is still in the open and frame 900 is under the roof,
  // so both states come from one run.
  ToFrame(300);
  ASSERT_NE(Rain(), nullptr);
  std::string line = DumpLine(RainSoundSystem::s_RTTI);
  EXPECT_TRUE(Has(line, "outside=1.00 inside=0.00")) << line;
  EXPECT_TRUE(Has(line, "centre=open")) << line;
  ToFrame(900);
  line = DumpLine(RainSoundSystem::s_RTTI);
  EXPECT_TRUE(Has(line, "centre=covered")) << line;
  // The limits of 0.9 and 0.1 leave room for the last of the fade.
  EXPECT_GE(Rain()->GetInsideVolume(), 0.9f) << line;
  EXPECT_LE(Rain()->GetOutsideVolume(), 0.1f) << line;
  // Confirms that the ride really got under the roof, so a recording that stops short is not
  // mistaken for a fault in the sound.
  EXPECT_GT(PlayerQuad()->GetWorldPosition().z, 4900.0f) << "under the roof's south edge";
}

TEST_F(RainGameTest, TheGridTracesOnlyWhatThePlayersMoveUncovers) {
  Boot("FrontierStorm");
  Frames(120);
  RainSoundSystem* rain = Rain();
  ASSERT_NE(rain, nullptr);
  const vec3 start = Module()->GetPlayerPosition();
  EXPECT_EQ(TracesOf([&] { rain->OnFrame(); }), 0) << "standing still costs nothing";
  // The forced rebuild traces all 5 x 5 = 25 cells and centres the grid on the start, from which
  // the moves below are measured.
  EXPECT_EQ(TracesOf([&] { rain->RebuildGrid(); }), 25);
  const float lowestX = rain->GetCell(0, 0).sample.x;
  MovePlayer(start + vec3(299.0f, 0.0f, 0.0f));
  EXPECT_EQ(TracesOf([&] { rain->OnFrame(); }), 0) << "within 300 of the centre";
  MovePlayer(start + vec3(301.0f, 0.0f, 0.0f));
  EXPECT_EQ(TracesOf([&] { rain->OnFrame(); }), 5) << "one row recycled ahead";
  // The grid moves by whole cells of 300, not by the 301 the player moved. The row left behind at
  // the low end is placed again at the far end, five cells on: lowestX + 1500. The other twenty
  // cells keep their samples.
  EXPECT_FLOAT_EQ(rain->GetCell(0, 0).sample.x, lowestX + 300.0f);
  EXPECT_FLOAT_EQ(rain->GetCell(4, 0).sample.x, lowestX + 1500.0f);
  MovePlayer(start + vec3(301.0f, 0.0f, -301.0f));
  EXPECT_EQ(TracesOf([&] { rain->OnFrame(); }), 5) << "one column recycled behind";
  // The column step left the centre at z -300, so this move is a jump of 1300. Past 900 nothing is
  // recycled.
  MovePlayer(start + vec3(301.0f, 0.0f, 1000.0f));
  EXPECT_EQ(TracesOf([&] { rain->OnFrame(); }), 25) << "a jump past 900 builds the grid anew";
  // A rebuild centres on the player exactly, so z is the start plus 1000 and not a multiple of
  // 300.
  EXPECT_FLOAT_EQ(rain->GetCentreCell().sample.z, start.z + 1000.0f);
  MovePlayer(start + vec3(301.0f, 60.0f, 1000.0f));
  EXPECT_EQ(TracesOf([&] { rain->OnFrame(); }), 25) << "60 higher: every cell at the new height";
  EXPECT_FLOAT_EQ(rain->GetGridHeight(), start.y + 60.0f + RainSoundSystem::kSampleRise);
}

TEST_F(RainGameTest, RainPlacesTellTheOpenSkyFromTheRoofByTheirTiles) {
  Boot("FrontierStorm");
  Frames(120);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  auto* places = dynamic_cast<RainPlacesIdentificationSystem*>(nature->GetRainPlacesSystem());
  ASSERT_NE(places, nullptr);
  // The roof spans x 8600..10200 and z 4900..7500, its top 480 up; the
  // samples lie 200 apart, so at z 4900 a point has two corners under it.
  // An open sample keeps 30 less the ground's height, negated, so on this
  // flat ground the points asked about stand a metre up, where a rider's
  // hands are.
  const struct {
    vec3 point;
    bool inRain;
    const char* why;
  } cases[] = {
      {{9100.0f, 100.0f, 4700.0f}, true, "four open corners"},
      {{9100.0f, 100.0f, 4900.0f}, true, "exactly two open corners"},
      {{9100.0f, 100.0f, 5100.0f}, false, "all four under the roof"},
      {{9100.0f, 500.0f, 5100.0f}, true, "above the roof"},
      {{20000.0f, 100.0f, 20000.0f}, true, "the open street, in another tile"},
  };
  // The order of the points fixes the sample count below. The corners lie at z 4600 and 4800 for
  // the first point, 4800 and 5000 for the second, and 5000 and 5200 for the third, so neighbours
  // share a pair. The fourth point is the third one raised above the roof and reuses its four
  // corners.
  for (const auto& c : cases) EXPECT_EQ(nature->IsPointInRain(c.point), c.inRain) << c.why;
  // 4 + 2 + 2 + 0 corners under the roof's tile, 4 in the street's: each
  // traced once, on first asking.
  EXPECT_EQ(places->CountSamplesTaken(), 12);

  // A point on a border belongs to the first tile in use holding it.
  const int west = places->GetTile(vec3(5000.0f, 0.0f, 5000.0f));
  const int east = places->GetTile(vec3(15000.0f, 0.0f, 5000.0f));
  ASSERT_NE(west, east);
  // Tiles are 10000 wide, so x 10000 is the edge of both. The lower slot is found first, whichever
  // side it covers.
  EXPECT_EQ(places->GetTile(vec3(10000.0f, 0.0f, 5000.0f)), std::min(west, east));
  // Ten tiles in a row eastwards; an eleventh takes the farthest one's slot.
  const vec3 eye = Level()->GetCurrentViewer()->GetPosition();
  // The row's last tile is centred on x 95000. With the viewer west of 40000 it is the farthest
  // one, so the loop ends with its slot in the variable.
  ASSERT_LT(eye.x, 40000.0f);
  int farthest = -1;
  for (int k = 0; k < RainPlacesIdentificationSystem::kTileCount; ++k) {
    farthest = places->GetTile(vec3(10000.0f * k + 5000.0f, 0.0f, 45000.0f));
  }
  EXPECT_EQ(places->CountTilesInUse(), RainPlacesIdentificationSystem::kTileCount);
  const int replaced = places->GetTile(vec3(-5000.0f, 0.0f, 45000.0f));
  EXPECT_EQ(replaced, farthest);
  // The slot number stays and its contents change: x -5000 falls in the tile that runs from -10000
  // to 0.
  EXPECT_EQ(places->GetTileRecord(replaced).minimum.x, -10000.0f);
  EXPECT_EQ(places->CountTilesInUse(), RainPlacesIdentificationSystem::kTileCount);
}

TEST_F(RainGameTest, ALoadedStormRainsOnWithEachLoopOnce) {
  Boot("FrontierStorm");
  Frames(120);
  ASSERT_NE(Rain(), nullptr);
  SaveAndLoad("storm");
  Frames(5);
  // Fetched again, because the system from before the save went with its level.
  RainSoundSystem* rain = Rain();
  ASSERT_NE(rain, nullptr);
  EXPECT_GT(rain->GetOutsideHandle(), 0);
  EXPECT_GT(rain->GetInsideHandle(), 0);
  int outside = 0, inside = 0;
  // Counting by name over all playing handles catches a loop started a second time, which the
  // system's own two handles would not reveal.
  for (int handle : engine::Sound().GetPlayingHandles()) {
    outside += engine::Sound().GetStart(handle)->name == RainSoundSystem::kOutsideSound ? 1 : 0;
    inside += engine::Sound().GetStart(handle)->name == RainSoundSystem::kInsideSound ? 1 : 0;
  }
  EXPECT_EQ(outside, 1);
  EXPECT_EQ(inside, 1);
  EXPECT_EQ(Level()->GetObjectsOfClass(&RainSoundSystem::s_RTTI).size(), 1u);
  EXPECT_GE(rain->GetOutsideVolume(), 0.5f);
  ASSERT_NE(TheNature()->GetRainPlacesSystem(), nullptr);
  EXPECT_TRUE(TheNature()->IsPointInRain(vec3(20000.0f, 100.0f, 20000.0f)));
}

TEST_F(RainGameTest, ALoopTheEngineCannotFindIsNeverStarted) {
  CopyBundledData();
  // The files are removed between copying the data and booting, so this test does not use Boot.
  // Every copy with that name goes, in whatever folder it lies.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) {
    if (entry.path().filename() == RainSoundSystem::kInsideSound) std::filesystem::remove(entry.path());
  }
  BootWithLevel("FrontierStorm");
  Frames(120);
  RainSoundSystem* rain = Rain();
  ASSERT_NE(rain, nullptr);
  EXPECT_GT(rain->GetOutsideHandle(), 0);
  // Handle 0 means the loop was not started. The outside loop must still play, so one absent
  // recording does not silence the other.
  EXPECT_EQ(rain->GetInsideHandle(), 0);
  for (int handle : engine::Sound().GetPlayingHandles()) {
    EXPECT_NE(engine::Sound().GetStart(handle)->name, RainSoundSystem::kInsideSound);
  }
  EXPECT_TRUE(Has(DumpLine(RainSoundSystem::s_RTTI), "inside=0.00(silent)"));
}

// A level of our own without a racer: the rain has no one to follow.
TEST_F(RainGameTest, WithoutAPlayerTheGridCentresOnTheWorldOrigin) {
  CopyBundledData();
  WriteLevel("RainyShed", "", "object(\"RainSoundSystem\", \"ShedRain\")\n");
  BootWithLevel("RainyShed");
  Frames(5);
  auto* rain = Named<RainSoundSystem>("ShedRain");
  ASSERT_NE(rain, nullptr);
  EXPECT_EQ(rain->GetCentreCell().sample.x, 0.0f);
  EXPECT_EQ(rain->GetCentreCell().sample.z, 0.0f);
  // Two cells of 300 from the centre to the edge: 0 - 2 x 300 = -600. With no player the height is
  // likewise 0 plus the sample rise.
  EXPECT_EQ(rain->GetCell(0, 0).sample.x, -600.0f);
  EXPECT_EQ(rain->GetGridHeight(), RainSoundSystem::kSampleRise);
}

class DryDustGameTest : public AmbienceFixture {
 protected:
  static DryCameraFxSystem* Dust() { return Named<DryCameraFxSystem>("PlainDust"); }
};

TEST_F(DryDustGameTest, TheFrontiersPlainRaisesDustAheadOfTheCamera) {
  Boot("Frontier");
  Seconds(12.0);
  DryCameraFxSystem* dust = Dust();
  ASSERT_NE(dust, nullptr);
  EXPECT_TRUE(dust->HasEffectNames()) << "the nature hands it the dry names a second in";
  EXPECT_EQ(TheNature()->GetRainSoundSystem(), nullptr) << "the Frontier is dry";
  // Eleven seconds of names at 0.5 and 0.75 a second; a point on water or
  // under a roof is given up.
  EXPECT_GE(dust->GetSpawnedNear(), 1);
  // Eleven seconds give at most 11 x 0.5 = 5.5 near puffs and 11 x 0.75 = 8.25 far ones, rounded
  // up to 6 and 9. The lower limit is only 1 because refused points count for nothing.
  EXPECT_LE(dust->GetSpawnedNear(), 6);
  EXPECT_GE(dust->GetSpawnedFar(), 1);
  EXPECT_LE(dust->GetSpawnedFar(), 9);
  ASSERT_FALSE(dust->GetSpawnedEffects().empty());
  const auto* puff = engine::FXManager().FindAttached(dust->GetSpawnedEffects().back());
  ASSERT_NE(puff, nullptr);
  EXPECT_NEAR(puff->position.y, Level()->TerrainHeight(puff->position.x, puff->position.z), 0.01f)
      << "on the ground";
  EXPECT_NEAR(puff->up.y, 1.0f, 1e-5f);
  EXPECT_TRUE(Has(DumpLine(DryCameraFxSystem::s_RTTI), "near=TD_DustSmoke far=TD_DustSmokeFar"));
}

TEST_F(DryDustGameTest, ASlowFrameCountsAsAThirtiethOfASecond) {
  Boot("Frontier");
  Seconds(2.0);
  DryCameraFxSystem* dust = Dust();
  ASSERT_NE(dust, nullptr);
  const float nearBefore = dust->GetNearAccumulator();
  const float farBefore = dust->GetFarAccumulator();
  // One frame of 0.1 seconds counts as 1/30, so near grows by 0.5 / 30 = 0.0167 instead of 0.05
  // and far by 0.025 instead of 0.075. The normal step is put back straight after it.
  engine::FrameLoop().SetStep(0.1);
  Frames(1);
  engine::FrameLoop().SetStep(1.0 / 60.0);
  // An accumulator drops by 1 when a puff falls due. From 0.99 it goes to 0.0067, a difference of
  // -0.9833; adding 1 and taking the remainder gives the true growth of 0.0167, and a frame
  // without a drop comes out the same.
  const auto grown = [](float after, float before) { return std::fmod(after - before + 1.0f, 1.0f); };
  EXPECT_NEAR(grown(dust->GetNearAccumulator(), nearBefore), 0.5f / 30.0f, 1e-5f);
  EXPECT_NEAR(grown(dust->GetFarAccumulator(), farBefore), 0.75f / 30.0f, 1e-5f);
}

TEST_F(DryDustGameTest, ACameraLookingStraightDownFindsNoGroundAhead) {
  Boot("Frontier");
  Seconds(2.0);
  DryCameraFxSystem* dust = Dust();
  ASSERT_NE(dust, nullptr);
  IBaseCamera* camera = Level()->GetCurrentViewer();
  ASSERT_NE(camera, nullptr);
  vec3 point;
  // Shows that a point can be found from the race's own view, so the refusals below come from the
  // turned camera.
  ASSERT_TRUE(dust->FindSpawnPoint(true, point)) << "the race's camera looks ahead";
  // Up is given along z, since an up along y would be parallel to the vertical view direction. No
  // frame runs after this, so nothing in the level can turn the camera again before the checks.
  camera->FromForwardUpPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), camera->GetPosition() + vec3(0, 500, 0));
  const int near = dust->GetSpawnedNear();
  const int far = dust->GetSpawnedFar();
  EXPECT_FALSE(dust->FindSpawnPoint(true, point));
  EXPECT_FALSE(dust->FindSpawnPoint(false, point));
  EXPECT_FALSE(dust->SpawnEffect(true));
  EXPECT_FALSE(dust->SpawnEffect(false));
  // A refused spawn must leave the counters alone, since they stand for puffs really made.
  EXPECT_EQ(dust->GetSpawnedNear(), near);
  EXPECT_EQ(dust->GetSpawnedFar(), far);
}

}  // namespace
}  // namespace ambience_test
