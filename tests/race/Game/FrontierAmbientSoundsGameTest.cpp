// The Frontier's ambient sounds as the program boots it: what grows round
// the player at the start chooses the meadow's day loop while there is light
// and its crickets once night has fallen, and the cottonwoods beside him add
// bird calls as one-shots; the system's rules read from our own script.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/World/Nature/AmbientSoundsSystem.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/filesystem/crash_log.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_ambient_sounds_test {
namespace {

// Boots the Frontier and checks its ambient sounds from two sides: the state the running level
// dumps as text, and direct calls on the nature object and its sound system. Each test boots for
// itself and fetches both objects from that boot's module, so their pointers belong to that game
// alone. The tests go from what is heard over time, through the rules for windows, weights and
// cells, to the fading of loop slots and the refusal of bad script entries.
class FrontierAmbientSoundsGameTest : public frontier_test::FrontierGameFixture {
 protected:
  // Returns the first dumped line that starts with "Nature ", the space keeping out longer class
  // names. It is empty with no level or no such line, and a check that some text is absent passes
  // on an empty line, so pair it with one that finds text.
  static std::string NatureLine() {
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return std::string();
    std::istringstream in(engine::world::DumpObjects(*level, {engine::rtti::FindClassByName("Nature")}));
    for (std::string text; std::getline(in, text);)
      if (text.rfind("Nature ", 0) == 0) return text;
    return std::string();
  }
  Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
};

TEST_F(FrontierAmbientSoundsGameTest, TheMeadowHumsByDayChirpsByNightAndTheCottonwoodsCallOneShots) {
  BootFrontier(600);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  AmbientSoundsSystem* system = nature->GetAmbientSoundsSystem();
  ASSERT_NE(system, nullptr);
  EXPECT_TRUE(nature->IsAmbientSoundNearPlayerOn());
  std::string line = NatureLine();
  // The opening bracket in the searched text pins the day loop as the first one listed.
  EXPECT_NE(line.find("ambient=on loops=[data/sounds/ambient/frontier_meadow_day_loop.wav set=meadowday playing"),
            std::string::npos)
      << line;
  EXPECT_EQ(line.find("crickets"), std::string::npos) << line;

  // A minute more: the calls of the cottonwoods' birds come in one by one.
  bool called = false;
  // The last one-shot is looked at once every 60 frames, for at most 3600 frames, and the loop
  // stops at the first match because a later call may replace the name.
  for (int i = 0; i < 60 && !called; ++i) {
    Frames(60);
    called = nature->GetLastOneShot() == "data/sounds/animals/frontier_bird_call_02.wav";
  }
  EXPECT_TRUE(called) << NatureLine();
  // Waits up to 120 * 30 = 3600 frames for the crickets to be listed. The line is a copy, so it
  // has to be read again afterwards.
  for (int i = 0; i < 120 && NatureLine().find("crickets") == std::string::npos; ++i) Frames(30);
  line = NatureLine();
  EXPECT_NE(line.find("frontier_night_crickets_loop.wav set=meadownight playing"), std::string::npos) << line;
  // The day's loop is no longer its set's: it fades or is gone.
  EXPECT_EQ(line.find("meadow_day_loop.wav set=meadowday playing"), std::string::npos) << line;
}

TEST_F(FrontierAmbientSoundsGameTest, TheSystemReadsOurScriptAndItsWindowsAndWeightsFollowTheRules) {
  BootFrontier(60);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  AmbientSoundsSystem* system = nature->GetAmbientSoundsSystem();
  ASSERT_NE(system, nullptr);
  // Both birds' calls are named in three sets, in other cases: one pattern each.
  const int call = system->FindSoundPattern("data/sounds/animals/frontier_bird_call_02.wav");
  EXPECT_GE(call, 0);
  EXPECT_EQ(system->FindSoundPattern("Data/Sounds/Animals/frontier_bird_call_02.wav"), -1) << "names are lower case";
  EXPECT_EQ(system->GetSoundPatternName(9999), "");
  EXPECT_EQ(system->GetLoopPatternName(-1), "");

  AmbientSoundSet window;
  window.minWeather = window.minDaylight = 0.0f;
  window.maxWeather = window.maxDaylight = 1.0f;
  struct Case {
    float weather, daylight, low, high;
  };
  // Each row holds a weather, a daylight and the lowest and highest weight accepted. On a window
  // from 0 to 1 the weight is full at 0.15 inside an edge, about half at 0.075, and 0 on the edge
  // or past it. A straight ramp over 0.15 gives daylight 0.95 a weight of 0.05 / 0.15 = 0.33,
  // within 0.1 to 0.4.
  const Case cases[] = {
      {0.5f, 0.5f, 1.0f, 1.0f},     {0.15f, 0.5f, 1.0f, 1.0f},   {0.075f, 0.5f, 0.4f, 0.6f},
      {0.0f, 0.5f, 0.0f, 0.0f},     {1.0f, 0.5f, 0.0f, 0.0f},    {0.5f, 0.95f, 0.1f, 0.4f},
      {-0.01f, 0.5f, 0.0f, 0.0f},   {0.5f, 1.01f, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    const float w = AmbientSoundsSystem::GetWindowWeight(window, c.weather, c.daylight);
    EXPECT_GE(w, c.low) << c.weather << " " << c.daylight;
    EXPECT_LE(w, c.high) << c.weather << " " << c.daylight;
  }

  // A kind counted 0 adds nothing; the meadow's flowers bring both loops.
  ISimpleObjects* objects = Module()->GetSimpleObjects();
  ASSERT_NE(objects, nullptr);
  const int flowers = objects->GetMeshIndex("frontier_meadow_flowers.msh", "");
  // Stops here on a missing mesh, since -1 cast to size_t would index far outside the counts.
  ASSERT_GE(flowers, 0);
  // One count for each mesh kind, indexed by mesh index.
  std::vector<int> counts(static_cast<size_t>(objects->GetMeshCount()), 0);
  std::vector<AmbientLoopEntry> loops;
  system->CollectLoopCandidates(loops, counts);
  EXPECT_TRUE(loops.empty());
  counts[static_cast<size_t>(flowers)] = 2;
  system->CollectLoopCandidates(loops, counts);
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(loops.empty());
  for (const AmbientLoopEntry& loop : loops) {
    EXPECT_GT(loop.weight, 0.0f) << "a weight of 0 is left out";
    EXPECT_EQ(system->GetLoopSetNow(loop.pattern), "meadowday")
        << "by day only the day set sounds: " << system->GetLoopPatternName(loop.pattern);
  }

  // Cells: the player's own and its eight neighbours tile 3 km square.
  const vec3 at(100.0f, 0.0f, 200.0f);
  const aabb own = Nature::GetSoundCellBox(0, at);
  EXPECT_FLOAT_EQ(own.halfExtents.x, 500.0f);
  EXPECT_FLOAT_EQ(own.halfExtents.y, 1000.0f);
  const aabb corner = Nature::GetSoundCellBox(8, at);
  // Cell 8 lies one cell width, 2 * 500 = 1000, away on both axes: 100 + 1000 = 1100 and 200 -
  // 1000 = -800.
  EXPECT_FLOAT_EQ(corner.centre.x, 1100.0f);
  EXPECT_FLOAT_EQ(corner.centre.z, -800.0f);
  // The first corner is the larger one, so a plain second-minus-first would give -15 on z; the
  // half extent must come out as 30 / 2 = 15.
  const aabb swapped = Nature::MakeBoxFromCorners(vec3(10, 20, 30), vec3(0, 0, 0));
  EXPECT_FLOAT_EQ(swapped.halfExtents.z, 15.0f);
}

TEST_F(FrontierAmbientSoundsGameTest, LoopSlotsFadeOutInTheOpenAndPreferALoopNotHeardRecently) {
  BootFrontier(600);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  // Nothing kept: every playing loop fades and, faded, is remembered.
  int playing = -1, free = 0;
  for (int i = 0; i < Nature::kLoopSlots; ++i) {
    if (nature->GetLoopSlot(i).handle > 0 && playing < 0) playing = i;
    if (nature->GetLoopSlot(i).handle <= 0) ++free;
  }
  ASSERT_GE(playing, 0) << "the meadow's day loop plays at the start";
  // With the memory emptied, the loop that fades below must land in entry 0.
  for (int i = 0; i < Nature::kRecentLoops; ++i) nature->RecentLoopEntry(i) = Nature::RecentLoop();
  EXPECT_EQ(nature->StopUnwantedLoopSounds({}), free) << "a fading slot is not free yet";
  EXPECT_FLOAT_EQ(nature->GetLoopSlot(playing).rate, -0.5f);
  // Copied before the fade ends, because the slot is then given up.
  const std::string name = nature->GetLoopSlot(playing).name;
  // At a rate of -0.5, a step of 2.5 takes off 1.25, enough to bring a level of 1 past zero in one
  // call.
  nature->UpdateLoopSoundFades(2.5f);
  EXPECT_EQ(nature->GetLoopSlot(playing).handle, -1);
  EXPECT_EQ(nature->GetRecentLoop(0).name, name);

  // Fresh candidates win; when all were heard, the earliest remembered.
  for (int i = 0; i < Nature::kRecentLoops; ++i) nature->RecentLoopEntry(i) = Nature::RecentLoop();
  nature->RecentLoopEntry(0) = {"a", 1, 50.0f};
  nature->RecentLoopEntry(1) = {"b", 2, 20.0f};
  const std::vector<AmbientLoopEntry> heard = {{1, 1.0f, 1, 2}, {2, 1.0f, 1, 2}};
  // Both candidates are remembered, and pattern 2 at 20 is earlier than pattern 1 at 50, so its
  // place in the list, 1, is chosen.
  EXPECT_EQ(nature->ChooseAlternativeLoopSound(heard), 1);
  const std::vector<AmbientLoopEntry> withFresh = {{1, 1.0f, 1, 2}, {7, 1.0f, 1, 2}, {2, 1.0f, 1, 2}};
  // Pattern 7 is not remembered and wins. The answer is its index, 1, and not its pattern number.
  EXPECT_EQ(nature->ChooseAlternativeLoopSound(withFresh), 1);
  EXPECT_EQ(nature->ChooseAlternativeLoopSound({}), -1);
}

TEST_F(FrontierAmbientSoundsGameTest, ASetWithAWindowPastItsBoundsOrAnOverlongPatternIsRefusedEntryByEntry) {
  BootFrontier(60);
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  AmbientSoundsSystem* system = nature->GetAmbientSoundsSystem();
  ASSERT_NE(system, nullptr);
  const std::string longName(300, 'x');
  const std::string script =
      "!AmbientSoundsSet(s, f, f, f, f)\n!AmbientSoundPattern(s, f)\n"
      "!AmbientLoopSoundsSet(s, f, f, f, f)\n!AmbientLoopSoundPattern(s, f, f, f)\n"
      "AmbientSoundsSet(\"Good\", 0.0, 1.0, 0.0, 1.0) {\n"
      "  AmbientSoundPattern(\"Bird.wav\", 10)\n"
      "  AmbientSoundPattern(\"" + longName + "\", 10)\n"
      "  AmbientSoundPattern(\"bird.WAV\", 5)\n"
      "}\n"
      "AmbientSoundsSet(\"Far\", 0.0, 9.0, 0.0, 1.0) {\n"
      "  AmbientSoundPattern(\"far.wav\", 10)\n"
      "}\n"
      "AmbientLoopSoundsSet(\"Upside\", 0.8, 0.2, 0.0, 1.0) {\n"
      "  AmbientLoopSoundPattern(\"loop.wav\", 10, 1, 2)\n"
      "}\n";
  {
    // Overwrites the script in the test's own data folder. The block closes the stream, so the
    // text is on disk before the sets are loaded.
    std::ofstream out(dir_ / "data" / AmbientSoundsSystem::kScriptPath, std::ios::binary | std::ios::trunc);
    out << script;
    ASSERT_TRUE(out.good());
  }
  std::vector<std::string> warnings;
  // The sink holds a reference to the local warnings, so it must be taken off before they go out
  // of scope.
  fs::crashlog::set_sink([&](std::string_view text) {
    if (text.find("[Ambient]") != std::string_view::npos) warnings.emplace_back(text);
  });
  // The boot has already read a script at this path; clearing the cache makes the load read the
  // new text, and clearing it again afterwards keeps that text from later readers.
  ClearScriptCache();
  system->LoadSets();
  fs::crashlog::set_sink(nullptr);
  ClearScriptCache();
  ASSERT_EQ(system->GetSoundSets().size(), 1u) << "only the good set is kept";
  EXPECT_TRUE(system->GetLoopSets().empty());
  EXPECT_EQ(system->GetSoundSets()[0].entries.size(), 2u) << "the overlong name alone is left out";
  EXPECT_EQ(system->FindSoundPattern("bird.wav"), 0) << "a name in another case is the same pattern";
  EXPECT_EQ(system->GetSoundSets()[0].entries[1].pattern, 0);
  // The three are the overlong name, the upper bound of 9.0, and the window running from 0.8 down
  // to 0.2.
  EXPECT_EQ(warnings.size(), 3u) << "one line for each refused entry";
}

}  // namespace
}  // namespace frontier_ambient_sounds_test
