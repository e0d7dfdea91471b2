// The Frontier booted as the program boots it: the saloon's acoustic room
// in the world dump and its ring in the sound layer once the listener is
// inside, and the developer's physics film of the level's props, recorded
// across the blast that wakes them, written to its file and played back
// from it; a damaged film file is refused whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/World/PhysicsMovie.h"
#include "games/RoriRUR/Game/World/Sounds/AcusticRoom.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/filesystem/fs.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_test {
namespace {

// Boots the bundled Frontier afresh for each test, steps it frame by frame, and reads the results
// back from the world dump, the sound layer and the film object. SetUp leaves the running level in
// `module`; the tests assert it before calling the helpers, which use it unchecked. The film tests
// keep one order: run to a level time, start recording, run until the film has stopped and its
// file is written, then play it or load it again.
class FrontierRoomAndFilmGameTest : public ai_test::OvalRaceFixture {
 protected:
  // The data has to be in place before the boot that reads the level from it. If the running level
  // is not a BrimelModuleSingle, the cast leaves `module` null.
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    BootWithLevel("Frontier");
    module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel());
  }
  // Dumps the objects of one class and returns the first line only. With no running level or an
  // unknown class name it returns an empty string, so a search in it finds nothing and the
  // caller's check fails.
  static std::string DumpLine(const char* className) {
    const ILevel* level = engine::world::RunningLevel();
    const CRTTI* record = engine::rtti::FindClassByName(className);
    if (!level || !record) return "";
    std::istringstream in(engine::world::DumpObjects(*level, {record}));
    std::string line;
    std::getline(in, line);
    return line;
  }
  // `time` is a reading of the level clock, not a duration, so callers add their own start. It
  // steps whole frames and may end slightly past the mark; a time already reached runs none.
  void Until(double time) {
    while (module->GetLevelTime() < time) Frames(1);
  }
  IControlObject* Prop(const char* name) const { return dynamic_cast<IControlObject*>(module->GetObjectByName(name)); }
  // Null when there is no film and also when there are several, so a caller's null check covers a
  // second film too.
  PhysicsMovie* Film() const {
    const std::vector<IGSObject*> films = module->GetObjectsOfClass(&PhysicsMovie::s_RTTI);
    return films.size() == 1 ? dynamic_cast<PhysicsMovie*>(films.front()) : nullptr;
  }
  static float Distance(const vec3& a, const vec3& b) {
    const vec3 d = a - b;
    return std::sqrt(Dot(d, d));
  }

  BrimelModuleSingle* module = nullptr;
};

TEST_F(FrontierRoomAndFilmGameTest, TheSaloonRingsOnlyForAListenerInsideIt) {
  ASSERT_NE(module, nullptr);
  Until(5.0);
  const std::string outside = DumpLine("AcusticRoom");
  EXPECT_NE(outside.find("\"SaloonRoom\""), std::string::npos) << outside;
  EXPECT_NE(outside.find(" reverb=Room mix=0.350 echo=off listener outside"), std::string::npos) << outside;
  const CSoundLayer& sound = engine::Sound();
  EXPECT_TRUE(sound.GetChannelEffects(0).empty()) << "the race's listener stands out on the plain";

  // The listener steps in through the swing doors: the room's records reach
  // the channels of sounds, player sounds and music in that frame.
  IBaseCamera* camera = module->GetViewCamera(0);
  ASSERT_NE(camera, nullptr);
  camera->SetPosition(vec3(37300.0f, 170.0f, 18200.0f));
  // No frame has run since the camera moved: the dump sees the new position at once, while the
  // sound layer gets the room's effect in the next frame.
  EXPECT_NE(DumpLine("AcusticRoom").find(" listener inside"), std::string::npos) << DumpLine("AcusticRoom");
  // Exactly one frame, because by the end of the following one the listener is outside again.
  Frames(1);
  for (int channel : {0, 4, 1}) {
    ASSERT_EQ(sound.GetChannelEffects(channel).size(), 1u) << "channel " << channel;
    EXPECT_EQ(sound.GetChannelEffects(channel)[0].kind, AudioChannels::kReverbKind);
    EXPECT_EQ(sound.GetChannelEffects(channel)[0].preset, static_cast<int>(EReverbPreset::Room));
    EXPECT_FLOAT_EQ(sound.GetChannelEffects(channel)[0].power, 0.35f);
  }
  // The race's camera rides back to the player, and the ring goes with it.
  Frames(1);
  EXPECT_TRUE(sound.GetChannelEffects(0).empty());
  EXPECT_NE(DumpLine("AcusticRoom").find(" listener outside"), std::string::npos) << DumpLine("AcusticRoom");
}

TEST_F(FrontierRoomAndFilmGameTest, ThePropsFilmRecordsTheBlastAndPlaysItBackFromItsFile) {
  ASSERT_NE(module, nullptr);
  Until(9.0);
  IControlObject* crate = Prop("CrateNorth");
  ASSERT_NE(crate, nullptr);
  module->StartPhysicsMovieRecording();
  PhysicsMovie* film = Film();
  ASSERT_NE(film, nullptr) << "the module makes its film by class name";
  EXPECT_TRUE(film->IsRecording());
  EXPECT_EQ(film->GetActorCount(), 78) << "every single-body prop of the level, the river's barrel, the ford's keg, the water "
                                          "tower's footing, the stable's mine and kegs, the trough's barrel, the "
                                          "town's five doors, the three items in the sheriff's locker, the "
                                          "hostler's box (the second poured into it), the saloon's ammunition boxes, the water wagon's wheels and the shooting yard's crates and keg, the hill gun, the sheriff's gun and the rifle on his desk, the porch's lamps, the stable gate's torches, the bank shooter's gun, the saloon's windows, the corral's gun, the town's three gatlings, the keg on the store's hitching rail, the torch in the posse's deputy's hand, six townsmen's hats, the stable's pine, the hill path's branch and the gunman's revolver and hat, the gunship's two guns, the jail watchman's hat, the showman's revolver, the street dynamiter's hat, the ridge gatling's gun and its gunner's hat the yard deputy's revolver, cartridges and hat, the sheriff's revolver and cartridges, the hill trapper's hat, the lookout's hat, the hill gatling and its deputy's hat, the jeep rider's hat, the hill thrower's hat and the stable rider's hat, the hill gunship's two guns and the street chaser's hat";
  // Read before any frame runs after the recording starts, so it matches sample 0 and can later
  // identify the crate's slot.
  const vec3 before = crate->GetWorldPosition();

  Until(17.1);
  EXPECT_FALSE(film->IsRecording()) << "eight seconds, then the film is written";
  // Eight seconds at a tenth each make 80 steps and so 81 samples, numbered 0 to 80.
  ASSERT_EQ(film->GetSampleCount(), 81) << "a sample every tenth of a second, both ends included";
  ASSERT_TRUE(fs::exists("out/test.pmf"));
  const vec3 after = crate->GetWorldPosition();
  // Had the crate stayed put, the playback checks below would pass without the film moving
  // anything.
  ASSERT_GT(Distance(before, after), 10.0f) << "the blast threw the crate";
  EXPECT_NEAR(Distance(film->GetSample(0, 0).GetRow(3), before), 0.0f, 1.0f);
  EXPECT_NE(DumpLine("PhysicsMovie").find(" idle actors=78 samples=81"), std::string::npos) << DumpLine("PhysicsMovie");

  module->PlayPhysicsMovie();
  EXPECT_TRUE(film->IsPlaying());
  // The crate's slot is found by position: the one whose first sample lies within one unit of
  // `before`. It stays -1 if none does.
  int crateSlot = -1;
  for (int actor = 0; actor < film->GetActorCount(); ++actor) {
    if (Distance(film->GetSample(0, actor).GetRow(3), before) < 1.0f) crateSlot = actor;
  }
  ASSERT_GE(crateSlot, 0);
  // Still no frame since playback began, so PlayPhysicsMovie itself must have put the crate back.
  EXPECT_LT(Distance(crate->GetWorldPosition(), before), 1.0f) << "playback starts where the recording did";
  const double start = module->GetLevelTime();
  Until(start + 2.0);
  // Sample 20 is 2.0 s divided by 0.1 s.
  const float played = Distance(crate->GetWorldPosition(), film->GetSample(20, crateSlot).GetRow(3));
  EXPECT_LT(played, 1.0f) << "two seconds in, the crate is where it was two seconds into the recording";
  // The last sample, 80, falls at 8.0 s; the extra tenth lets playback end, with the crate left at
  // that sample.
  Until(start + 8.1);
  EXPECT_FALSE(film->IsPlaying());
  EXPECT_LT(Distance(crate->GetWorldPosition(), film->GetSample(80, crateSlot).GetRow(3)), 1.0f);
}

TEST_F(FrontierRoomAndFilmGameTest, ADamagedFilmFileIsRefusedAndTheFilmKeepsWhatItHad) {
  ASSERT_NE(module, nullptr);
  Until(1.0);
  module->StartPhysicsMovieRecording();
  PhysicsMovie* film = Film();
  ASSERT_NE(film, nullptr);
  // Recording began at about 1.0 and lasts eight seconds, so 9.2 is just past its end.
  Until(9.2);
  ASSERT_EQ(film->GetSampleCount(), 81);
  const std::string path = fs::full_path("out/test.pmf");
  std::string whole;
  {
    // The inner scope closes the reader before the same file is rewritten below.
    std::ifstream in(path, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Guards the fixed offsets below; on fewer than four bytes, `size() - 4` would wrap around.
  ASSERT_GT(whole.size(), 100u);
  std::string badMagic = whole;
  badMagic[3] = '9';
  std::string hugeCount = whole;
  // Three bytes of 0x7f make 0x7f7f7f, or 8,355,711, far more actors than the file has bytes for.
  hugeCount[4] = hugeCount[5] = hugeCount[6] = '\x7f';
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Each case damages its own copy of the good bytes, so only one thing is wrong at a time. The
  // cut last sample keeps its header whole, so only the missing data can give it away.
  for (const Case& c : {Case{"empty", ""}, Case{"header cut", whole.substr(0, 10)},
                        Case{"last sample cut", whole.substr(0, whole.size() - 4)}, Case{"magic", badMagic},
                        Case{"actor count", hugeCount}}) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadPMF reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_FALSE(film->LoadPMF("test.pmf")) << c.what;
    EXPECT_EQ(film->GetSampleCount(), 81) << c.what;
    EXPECT_EQ(film->GetActorCount(), 76) << c.what;
  }
  EXPECT_FALSE(film->LoadPMF("../test.pmf")) << "a film stays in the write directory";
  // The disk still holds the last damaged case. Loading the restored bytes shows that the damage
  // caused the refusals, not the path or the film's state.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole;
  EXPECT_TRUE(film->LoadPMF("test.pmf"));
}

}  // namespace
}  // namespace frontier_test
