// The engine note: the envelope and the cross-fades, the sound-set script and
// its shared fake-RPM block, and a car from a level file sounding its engine
// frame by frame, saved and loaded.

#include "race/Vehicle/EngineSoundsQX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/engine/media/sound_layer.h"
#include "race/Vehicle/Engine.h"
#include "tests/race/Vehicle/SoundCarFixture.h"

namespace car_sounds_test {
namespace {

// Checks how an engine's rpm and load turn into playing samples, from the fade curves alone up to
// a car in a loaded level. The envelope tests build faders by hand, while the others load a sound
// set on the fixture's car, set rpm and load, run frames and ask the sound engine which handles
// play and what its log holds. Voice comes first in these, because it loads the set and lifts the
// flags that keep the car silent. The sound log grows across steps, so tests clear it or compare
// counts from before and after.
constexpr const char* kQuadPath = "Data/Sounds/Engine/Quad/";

// Every sound playing now whose file name holds the text.
std::vector<int> Playing(const std::string& text) {
  std::vector<int> handles;
  for (int handle : engine::Sound().GetPlayingHandles()) {
    const auto* start = engine::Sound().GetStart(handle);
    // A handle can come back without a start record, so the pointer is tested before its name is
    // read.
    if (start && start->name.find(text) != std::string::npos) handles.push_back(handle);
  }
  return handles;
}

// Counts lines of the log, so a sample that was started and stopped at once still counts here,
// while Playing no longer finds it.
int CountStarts(const std::string& text) {
  int count = 0;
  for (const std::string& line : engine::Sound().GetLog()) count += line.find(text) != std::string::npos ? 1 : 0;
  return count;
}

class EngineSoundsTest : public SoundCarFixture {
 protected:
  // Asked of the car on every call, so after a level is loaded again it follows the new car and
  // not the old one.
  EngineSoundsQX* Sounds() const { return car->GetEngineSounds(); }
  // What the race car does once it is set up: the sound set, the flags that
  // let it sound, and the detail of a car near the camera.
  void Voice(const char* set = "bmx") {
    // With false, a fake-RPM block that was already read stays as it is; true reads it again from
    // the named set.
    car->LoadEngineSounds(set, false);
    car->SetEngineSoundSuppressed(false);
    car->SetSoundsEnabled(true);
    // Detail 2 lets both the coasting and the high-load rows play, 1 leaves the high-load rows,
    // and 0 silences the car.
    car->m_nSoundDetail = 2;
  }
  // The engine speed and load the physics step would leave.
  void Drive(float rpm, float load) {
    // The rpm is written straight into the car and the engine is not spun up, so the sounds hear
    // exactly this value.
    car->m_fEngineSpeedPeak = rpm;
    car->GetEngine()->SetLoadSmoothing(1);
    car->GetEngine()->SetLoad(load);
  }
};

TEST(XFaderEnvelope, TheDefaultEnvelopeOpensOverFiftyAndClosesOverTheLastFifty) {
  XFaderEvaluatorQX envelope;
  struct Point {
    float x;
    float volume;
  };
  // The fade is half a sine wave around its middle point. At 25, halfway between the start 0 and
  // the middle 50, the angle is -pi/4, its sine -0.707 and the volume 0.5 x 0.293 = 0.146.
  for (const Point& p : {Point{25.0f, 0.5f * (std::sin(-3.1415927f / 4.0f) + 1.0f)}, Point{100.0f, 1.0f},
                         Point{950.0f, 0.5f}, Point{1000.0f, 0.0f}, Point{0.0f, 0.0f}, Point{50.0f, 0.5f}}) {
    EXPECT_NEAR(envelope.GetVolumeAt(p.x), p.volume, 1e-5f) << p.x;
  }
  EXPECT_NEAR(envelope.GetVolumeAt(25.0f), 0.146f, 1e-3f);
  // Both flags are false, so the points 5 to 8 are dropped and the volume is 0.5 however far out x
  // lies.
  envelope.Setup(false, 5.0f, 6.0f, false, 7.0f, 8.0f, 0.5f, 1000.0f);
  EXPECT_EQ(envelope.GetFadeInStart(), 0.0f) << "an open side keeps no points";
  EXPECT_FLOAT_EQ(envelope.GetVolumeAt(-1e6f), 0.5f);
  EXPECT_FLOAT_EQ(envelope.GetVolumeAt(1e6f), 0.5f);
}

TEST(XFaderEnvelope, NeighboursInARowCrossAtTheMiddleOfTheirOverlapAndSumToFull) {
  XFaderRowQX row;
  auto* left = new XFaderQX;
  left->Setup(false, 0.0f, 0.0f, true, 3000.0f, 3000.0f, 1.0f, 1000.0f);
  auto* centre = new XFaderQX;
  centre->Setup(true, 2000.0f, 2000.0f, true, 5000.0f, 5000.0f, 1.0f, 2500.0f);
  row.AddFader(left);
  // Adding the second fader sets the shared middle: the left one ends at 3000 and the centre
  // starts at 2000, so both get 2500.
  row.AddFader(centre);
  EXPECT_FLOAT_EQ(left->GetFadeOutMid(), 2500.0f);
  EXPECT_FLOAT_EQ(centre->GetFadeInMid(), 2500.0f);
  EXPECT_NEAR(left->GetVolumeAt(2500.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(centre->GetVolumeAt(2500.0f), 0.5f, 1e-5f);
  EXPECT_NEAR(left->GetVolumeAt(2000.0f), 1.0f, 1e-5f);
  EXPECT_NEAR(centre->GetVolumeAt(2000.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(left->GetVolumeAt(3000.0f), 0.0f, 1e-5f);
  EXPECT_NEAR(centre->GetVolumeAt(3000.0f), 1.0f, 1e-5f);
  // The two curves mirror each other. At 2250 the centre gives 0.146 and the left 0.854, which
  // keeps the loudness sum at 1 through the whole overlap.
  for (float x = 2000.0f; x <= 3000.0f; x += 125.0f) {
    EXPECT_NEAR(left->GetVolumeAt(x) + centre->GetVolumeAt(x), 1.0f, 1e-4f) << x;
  }
  // No neighbour follows on the right, so the middle and the end of this fade-out both stay at
  // 5000 and leave no width for a curve.
  EXPECT_FLOAT_EQ(centre->GetVolumeAt(4999.0f), 1.0f);
  EXPECT_FLOAT_EQ(centre->GetVolumeAt(5000.0f), 0.0f) << "the last fader ends with a step";
  EXPECT_EQ(row.FindFader("LEFT"), nullptr) << "no names set yet";
  // Pitch is the rpm over the sample's own rpm, the last Setup argument: 3000 / 1000 = 3.
  EXPECT_FLOAT_EQ(left->GetPitchAt(3000.0f), 3.0f);
  XFaderAdvancedPitchQX advanced;
  advanced.m_fPitchRPM = 2.0f;
  advanced.m_fPitchEnd = 2.0f;
  EXPECT_FLOAT_EQ(advanced.GetPitchAt(500.0f), 2.0f);
  advanced.m_fPitchEnd = 6.0f;
  // Once the two values differ, x is divided by their difference and added to the first: 2 + 500 /
  // (6 - 2) = 127.
  EXPECT_FLOAT_EQ(advanced.GetPitchAt(500.0f), 2.0f + 500.0f / 4.0f);
}

TEST_F(EngineSoundsTest, TheSoundSetBuildsItsRowsFadersAndModifiersFromTheScript) {
  Voice();
  EngineSoundsQX* sounds = Sounds();
  ASSERT_NE(sounds, nullptr);
  EXPECT_STREQ(sounds->m_sPath.c_str(), kQuadPath);
  EXPECT_FLOAT_EQ(sounds->m_fSoundRange, 1500.0f);
  EXPECT_FLOAT_EQ(sounds->m_fMaxRPM, 9000.0f);
  XFaderRowQX* low = sounds->m_Rows[0][0];
  ASSERT_NE(low, nullptr);
  ASSERT_EQ(low->m_Faders.size(), 3u);
  EXPECT_TRUE(low->m_bNoFadeIn);
  EXPECT_FLOAT_EQ(low->GetFadeOutMid(), 0.5f);
  XFaderQX* left = low->FindFader("left");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(std::string(left->m_sSoundFile.c_str()), std::string(kQuadPath) + "quad_off_1000.wav");
  // The overlap runs from 2000 to 2600, so the crossing lies at 2300.
  EXPECT_FLOAT_EQ(left->GetFadeOutMid(), (2600.0f + 2000.0f) / 2.0f);
  EXPECT_EQ(left->m_pOwner, car);
  EXPECT_FLOAT_EQ(left->m_fSoundRange, 1500.0f);
  // The modifier for 1500 .. 2500 RPM is chosen at load by 2000.
  XFaderQX* centre = low->FindFader("Center0");
  ASSERT_NE(centre, nullptr);
  // The script's own volume 0.9 times the modifier's 0.9 gives 0.81; the same modifier stretches
  // the fade-out end from 5200 to 5460.
  EXPECT_FLOAT_EQ(centre->GetVolume(), 0.9f * 0.9f);
  EXPECT_FLOAT_EQ(centre->GetFadeOutEnd(), 5200.0f * 1.05f);
  ASSERT_NE(sounds->m_WhineRows[3], nullptr);
  EXPECT_EQ(sounds->m_WhineRows[0], nullptr);
  XFaderQX* whine = sounds->m_WhineRows[3]->FindFader("Whine");
  ASSERT_NE(whine, nullptr);
  EXPECT_FLOAT_EQ(whine->m_fOutsideWeight, 1.0f);
  EXPECT_FLOAT_EQ(whine->m_fInsideWeight, 0.0f);
  // A start below zero is kept as given and not raised to 0.
  EXPECT_FLOAT_EQ(whine->GetFadeInStart(), -200.0f);
  EXPECT_EQ(sounds->m_EngineModifiers.size(), 1u);
  // Every engine sample was attached and stopped at once.
  EXPECT_EQ(CountStarts("quad_off_1000.wav"), 1);
  EXPECT_TRUE(Playing("quad_").empty());
}

TEST_F(EngineSoundsTest, FakeRPMParametersAreReadOnceForAllCarsAndTakeTheKindTheyAreGiven) {
  // The script has to exist before Voice loads the set. It declares MaxRPM as a float and MinRPM
  // as an integer, which is what the first two checks tell apart.
  WriteDataFile("enginesndodd.scr",
                "!EngineSound(s)\n!FakeRPMParams()\n!MaxRPM(f)\n!MinRPM(i)\n!UnhillMulitiplier(f)\n"
                "!DownhillMultiplier(f)\n!GearMaxRPM(f, f, f, f)\n"
                "EngineSound(\"odd\") {\n  FakeRPMParams() {\n    MaxRPM(9000.0)\n    MinRPM(1200)\n"
                "    UnhillMulitiplier(1.5)\n    DownhillMultiplier(0.5)\n    GearMaxRPM(1.0, 2.0, 3.0, 4.0)\n  }\n}\n");
  Voice("odd");
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 0), 0.0f) << "a float literal for an integer key";
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 1), 1200.0f);
  // Parameters 5 and 6 read 1 and not the 1.5 and 0.5 written in the script.
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 5), 1.0f);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 6), 1.0f);
  // For parameter 11 the first argument is the gear counted from 0, so 2 picks the third of the
  // four values, and 4 lies past them and gives 0.
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(2, 11), 3.0f);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(4, 11), 0.0f) << "no fifth gear";
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 19), 0.0f);
  EXPECT_EQ(Sounds()->m_Rows[0][0], nullptr) << "a set without rows is silent";

  car->LoadEngineSounds("bmx", false);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 1), 1200.0f) << "read once for every car";
  // The forced read replaces the shared values: parameter 1 goes from 1200 to 1100.
  car->LoadEngineSounds("bmx", true);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 0), 8500.0f);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 1), 1100.0f);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(3, 13), 120.0f);
  EXPECT_EQ(EngineSoundsQX::GetFakeRPMParam(0, 17), 4.0f);
}

TEST_F(EngineSoundsTest, TheCarSoundsItsEngineFollowingRPMAndLoad) {
  Voice();
  Drive(3000.0f, 1.0f);
  // At ratio 4 the gap to the target load shrinks to about e^-4 = 0.018 in a second, which the
  // tolerance of 0.02 below allows for.
  RunSeconds(1.0);
  // Full load: the high-load row's centre sample at its own pitch, the
  // coasting row silent.
  const std::vector<int> centre = Playing("quad_on_3000.wav");
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_NEAR(engine::Sound().GetPitch(centre[0]), 1.0f, 1e-4f);
  EXPECT_GT(engine::Sound().GetVolume(centre[0]), 0.0f);
  EXPECT_TRUE(Playing("quad_off_").empty());
  EXPECT_NEAR(Sounds()->m_fLoad, 1.0f, 0.02f);

  car->SetEngineSoundPitchFactor(1.5f);
  Drive(1000.0f, 0.0f);
  // Two seconds bring the load down to about 0.0003, low enough for the high-load samples to stop.
  RunSeconds(2.0);
  const std::vector<int> idle = Playing("quad_off_1000.wav");
  ASSERT_EQ(idle.size(), 1u);
  EXPECT_NEAR(engine::Sound().GetPitch(idle[0]), 1.5f, 1e-4f) << "the pitch carries the car's factor";
  EXPECT_TRUE(Playing("quad_on_").empty());

  // The load is still 0 here, so with the coasting rows dropped nothing is left to hear.
  car->m_nSoundDetail = 1;
  RunSeconds(0.1);
  EXPECT_TRUE(Playing("quad_off_1000.wav").empty()) << "a distant car plays only the high-load rows";
  car->m_nSoundDetail = 0;
  RunSeconds(0.1);
  EXPECT_TRUE(Playing("quad_").empty());
  // Detail goes back to 2 first, so that the silence below can come from the suppression alone.
  car->m_nSoundDetail = 2;
  car->SetEngineSoundSuppressed(true);
  RunSeconds(0.1);
  EXPECT_TRUE(Playing("quad_").empty()) << "a suppressed engine sound is silent";
}

TEST_F(EngineSoundsTest, LoadFollowsTheEngineAtTheScriptsChangeRatio) {
  Voice();
  Drive(3000.0f, 1.0f);
  // One frame of 0.1 s moves the load by 4 x 0.1 = 0.4 of the gap from 0 to 1.
  engine::FrameLoop().SetStep(0.1);
  RunSeconds(0.1);
  EXPECT_NEAR(Sounds()->m_fLoad, 0.4f, 1e-4f) << "ratio 4 over 0.1 s moves 40 % of the way";
  engine::FrameLoop().SetStep(0.5);
  Drive(3000.0f, 0.0f);
  // Here 4 x 0.5 = 2 is more than the whole gap, so the share is held to 1 and the load lands on 0
  // without swinging below it.
  RunSeconds(0.5);
  EXPECT_NEAR(Sounds()->m_fLoad, 0.0f, 1e-4f) << "over 0.5 s it jumps";
}

TEST_F(EngineSoundsTest, GearChangesPlayTheUpOrDownSample) {
  Voice();
  car->SetGearShiftSoundsEnabled(true);
  struct ShiftCase {
    int from;
    int to;
    const char* sample;
  };
  // Neutral to reverse plays the up sample although the gear number falls, so the sign of the
  // difference does not decide the sample.
  for (const ShiftCase& c : {ShiftCase{-2, 1, "gear_up.wav"}, ShiftCase{0, -1, "gear_up.wav"},
                             ShiftCase{2, 1, "gear_down.wav"}, ShiftCase{1, 1, nullptr}}) {
    engine::Sound().ClearLog();
    // PlayGearShiftSound compares its argument with this field, so each case sets the gear it
    // comes from.
    Sounds()->m_nLastGear = c.from;
    Sounds()->PlayGearShiftSound(c.to);
    const int up = CountStarts(std::string(kQuadPath) + "gear_up.wav");
    const int down = CountStarts(std::string(kQuadPath) + "gear_down.wav");
    if (!c.sample) {
      EXPECT_EQ(up + down, 0) << c.from << " -> " << c.to;
    } else {
      EXPECT_EQ(std::string(c.sample) == "gear_up.wav" ? up : down, 1) << c.from << " -> " << c.to;
      EXPECT_EQ(up + down, 1);
    }
  }
  car->SetGearShiftSoundsEnabled(false);
  engine::Sound().ClearLog();
  Sounds()->m_nLastGear = 1;
  // From 1 to 2 would play the up sample with the sounds enabled, so the silence comes from the
  // flag.
  Sounds()->PlayGearShiftSound(2);
  EXPECT_EQ(CountStarts("gear_"), 0);
}

TEST_F(EngineSoundsTest, TheEngineSamplesComeInThreeSecondsBeforeTheIgnitionEnds) {
  const char* ignition = "Data/Sounds/Engine/ignition/quad_ignition_01.wav";
  for (const float length : {5.0f, 2.0f}) {
    SCOPED_TRACE(length);
    engine::Sound().SetSoundLength(ignition, length);
    Voice();
    Drive(3000.0f, 1.0f);
    car->GetEngine()->SwitchOff();
    // Both rounds share one log, so the ignition is counted against what the log held before the
    // run.
    const int ignitions = CountStarts("quad_ignition_01");
    RunSeconds(0.05);
    EXPECT_FALSE(car->GetEngine()->IsOff()) << "the ignition switched it on";
    EXPECT_EQ(CountStarts("quad_ignition_01"), ignitions + 1);
    RunSeconds(1.5);
    // With 5 s of ignition the samples enter at 5 - 3 = 2 s, so at 1.55 s they are silent and at
    // 2.55 s they play. With 2 s there is no wait left and they play already.
    EXPECT_EQ(Playing("quad_on_3000.wav").size(), length > 3.0f ? 0u : 1u);
    RunSeconds(1.0);
    EXPECT_EQ(Playing("quad_on_3000.wav").size(), 1u);
  }
}

TEST_F(EngineSoundsTest, AfterALoadTheEngineRowsComeBackFromTheSoundSet) {
  Voice();
  Drive(3000.0f, 1.0f);
  RunSeconds(0.5);
  car->SetMarks(SaveMarks::kSaveable);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(yard, "", &image, nullptr, L"", nullptr), SgResult::kOk);

  // The level is loaded anew before the save goes over it, so what is checked next cannot be left
  // from the first car.
  LoadYard();
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, yard, false, false), SgResult::kOk);
  EngineSoundsQX* sounds = Sounds();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(sounds->m_pOwner, car);
  // A playing handle belongs to the run that made it, so the loaded sounds start with none.
  EXPECT_EQ(sounds->m_hIgnitionSound, 0);
  ASSERT_NE(sounds->m_WhineRows[3], nullptr) << "the whine rows travel in the save";
  EXPECT_EQ(sounds->m_WhineRows[3]->m_Faders.size(), 1u);
  ASSERT_EQ(sounds->m_EngineModifiers.size(), 1u);
  ASSERT_NE(sounds->m_Rows[0][1], nullptr) << "the engine rows were read again from the car's set";
  EXPECT_EQ(sounds->m_Rows[0][1]->m_Faders.size(), 3u);
  // A second pass of the modifier would multiply by 0.9 again and give 0.81.
  EXPECT_FLOAT_EQ(sounds->m_Rows[0][1]->FindFader("Center0")->GetVolume(), 0.9f) << "modified once, not twice";
  // After half a second the load had closed about 86 % of its gap, hence the wide tolerance.
  EXPECT_NEAR(sounds->m_fLoad, 1.0f, 0.2f);

  // The flags and the detail are set again by hand, as Voice does, but without loading the set a
  // second time.
  car->SetEngineSoundSuppressed(false);
  car->SetSoundsEnabled(true);
  car->m_nSoundDetail = 2;
  Drive(3000.0f, 1.0f);
  RunSeconds(0.5);
  EXPECT_EQ(Playing("quad_on_3000.wav").size(), 1u) << "and the loaded car sounds again";
}

}  // namespace
}  // namespace car_sounds_test
