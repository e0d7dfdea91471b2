// The content-pack manager: packs found by their marker files, what their
// content scripts add to the masks, and the game's reload reacting to them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "race/Progression/DLCManager.h"
#include "tests/race/Game/KelvoGameFixture.h"

namespace kelvo_test {
namespace {

// The tests change files in the data folder, let AddDLC or the game's reload look again, and check
// the masks in g_KelvoLogic. A pack's number is its bit in every mask, while bit 0 stands for the
// base game, so pack 2 sets 4 and a mode offered by both reads 5. Features and game modes share
// the contentFeatures array, features first and modes from kFeatureCount on. Change flags stay up
// until they are cleared, either by the test or by the reload.
constexpr int kSimpleRace = 0;
constexpr int kFlag = 6;
constexpr int kFlagTeam = 7;
// Features are numbered separately from modes, so kCustomVehicle and kSimpleRace are both 0 and
// are told apart by the kind or by the array offset.
constexpr int kBoostMadness = 1;
constexpr int kCustomVehicle = 0;

class DLCManagerTest : public KelvoGameFixture {
 protected:
  void SetUp() override {
    KelvoGameFixture::SetUp();
    MakeGame();
    // The feature is written in lower case here, yet the first test expects it to be found, so
    // names are matched without regard to case.
    WriteDataFile("GameContent.scr", "!GAMEMODE(s)\n!FEATURE(s)\nGAMEMODE(\"SimpleRace\")\nFEATURE(\"custom_vehicle\")\n");
  }
  // Writes the content script alone, which does not install the pack. The unknown names stand
  // before valid ones on purpose: SimpleRace comes last and must still gain the pack's bit, so an
  // unknown name may not end the reading.
  void WritePack(int pack) {
    WriteDataFile("GameContent_DLC_" + std::to_string(pack) + ".scr",
                  "!GAMEMODE(s)\n!FEATURE(s)\n!MUTATOR(s)\nGAMEMODE(\"CaptureTheFlagTeam\")\nGAMEMODE(\"NoSuchMode\")\n"
                  "FEATURE(\"BOOST_MADNESS\")\nFEATURE(\"NoSuchFeature\")\nMUTATOR(\"NoBoost\")\nGAMEMODE(\"SimpleRace\")\n");
  }
  // An empty file is enough, as its presence is the whole signal. Removing a marker that is not
  // there is harmless, since std::filesystem::remove then just returns false.
  void SetMarker(int pack, bool present) {
    const std::string name = "DLC_" + std::to_string(pack) + ".scr";
    if (present) {
      WriteDataFile(name, "");
    } else {
      std::filesystem::remove(dir_ / "data" / name);
    }
  }
};

TEST_F(DLCManagerTest, WithoutMarkersOnlyTheBaseGameContributes) {
  DLCManager::AddDLC();
  EXPECT_TRUE(DLCManager::IsInitialised());
  // The base game contributes bit 0 to the content masks but is not itself listed as an installed
  // pack.
  EXPECT_EQ(DLCManager::GetInstalledMask(), 0u);
  EXPECT_FALSE(DLCManager::IsContentChanged());
  EXPECT_EQ(DLCManager::GetGameModeMask(kSimpleRace), 1);
  EXPECT_EQ(DLCManager::GetFeatureMask(kCustomVehicle), 1);
  EXPECT_EQ(DLCManager::GetFeatureMask(kBoostMadness), 0);
  // The game's feature query reads the same masks.
  EXPECT_TRUE(game->IsContentFeatureAvailable(0, kSimpleRace));
  EXPECT_TRUE(game->IsContentFeatureAvailable(1, kCustomVehicle));
}

TEST_F(DLCManagerTest, AMarkerAddedThenRemovedSetsThenClearsItsBitEverywhereWithFlagsAndLogLines) {
  // Pack 8 gives bit 256, which lies outside the lowest byte, so a mask narrowed to eight bits
  // would fail here.
  for (const int pack : {2, 8}) {
    SCOPED_TRACE(pack);
    // The state is global, so each pass starts from a blank one; the AddDLC below then sets the
    // base game's bits before the log capture begins.
    g_KelvoLogic = KelvoLogicState{};
    WritePack(pack);
    DLCManager::AddDLC();
    const uint32_t bit = 1u << pack;

    fs::crashlog::Capture log;
    SetMarker(pack, true);
    DLCManager::AddDLC();
    EXPECT_EQ(DLCManager::GetInstalledMask(), bit);
    EXPECT_TRUE(DLCManager::IsContentChanged() && DLCManager::IsContentAdded());
    EXPECT_FALSE(DLCManager::IsContentRemoved());
    EXPECT_EQ(DLCManager::GetGameModeMask(kFlagTeam), static_cast<int32_t>(bit));
    EXPECT_EQ(DLCManager::GetGameModeMask(kSimpleRace), static_cast<int32_t>(bit | 1));
    EXPECT_EQ(DLCManager::GetFeatureMask(kBoostMadness), static_cast<int32_t>(bit));
    EXPECT_TRUE(KelvoGame::IsContentInstalled(pack));
    // A second look with nothing changed adds nothing again.
    DLCManager::ClearChangeFlags();
    // This look must also stay silent: the log is compared as a whole at the end and may hold just
    // the added and the removed line.
    DLCManager::AddDLC();
    EXPECT_FALSE(DLCManager::IsContentChanged());

    SetMarker(pack, false);
    DLCManager::AddDLC();
    EXPECT_EQ(DLCManager::GetInstalledMask(), 0u);
    EXPECT_TRUE(DLCManager::IsContentChanged() && DLCManager::IsContentRemoved());
    EXPECT_EQ(DLCManager::GetGameModeMask(kFlagTeam), 0);
    // Removal clears the pack's own bit and no more, so the mode keeps the base game's 1.
    EXPECT_EQ(DLCManager::GetGameModeMask(kSimpleRace), 1);
    EXPECT_EQ(DLCManager::GetFeatureMask(kBoostMadness), 0);
    const std::string number = std::to_string(pack);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[DLCManager::AddDLC] DLC " + number + " added!",
                                                     "[DLCManager::AddDLC] DLC " + number + " removed!"}));
  }
}

TEST_F(DLCManagerTest, TheGamesReloadAddsAndRemovesPacksAndClearsTheFlagsOnceItReacted) {
  WritePack(1);
  game->ReloadConfiguration(false);
  EXPECT_EQ(g_KelvoLogic.installedContentMask, 0u);
  SetMarker(1, true);
  game->ReloadConfiguration(false);
  // Pack 1 is bit 1, hence 2.
  EXPECT_EQ(g_KelvoLogic.installedContentMask, 2u);
  EXPECT_NE(g_KelvoLogic.contentFeatures[DLCManager::kFeatureCount + kFlagTeam] & 2u, 0u);
  // The pack was added just now, yet the flags read false because the reload clears them itself;
  // the masks are the lasting evidence of the change.
  EXPECT_FALSE(DLCManager::IsContentChanged() || DLCManager::IsContentAdded());
  SetMarker(1, false);
  game->ReloadConfiguration(false);
  EXPECT_EQ(g_KelvoLogic.installedContentMask, 0u);
  EXPECT_EQ(g_KelvoLogic.contentFeatures[DLCManager::kFeatureCount + kFlagTeam], 0u);
  EXPECT_FALSE(DLCManager::IsContentChanged() || DLCManager::IsContentRemoved());
}

TEST_F(DLCManagerTest, ContentQueriesAnswerByKindAndEitherFormOfAPairedMode) {
  // Masks are written directly, without scripts or markers, to test the queries alone. Kind 2 with
  // index 5 is answered by modes 6 and 7 together, and either one being non-zero is enough.
  g_KelvoLogic.contentFeatures[DLCManager::kFeatureCount + kFlagTeam] = 4;
  EXPECT_TRUE(DLCManager::IsContentPresent(2, 5)) << "the team form alone";
  g_KelvoLogic.contentFeatures[DLCManager::kFeatureCount + kFlagTeam] = 0;
  EXPECT_FALSE(DLCManager::IsContentPresent(2, 5));
  g_KelvoLogic.contentFeatures[DLCManager::kFeatureCount + kFlag] = 1;
  EXPECT_TRUE(DLCManager::IsContentPresent(2, 5)) << "the plain form alone";
  g_KelvoLogic.contentFeatures[kBoostMadness] = 2;
  // By now the plain flag mode and boost madness are set and the team mode is 0. Kind 0 therefore
  // says no for the team mode, as it looks at the exact mode without pairing. Indexes outside a
  // kind's range and kinds outside 0 to 2 give false, including 3, which does have a name below.
  const struct {
    int kind, index;
    bool present;
  } kCases[] = {{0, kFlag, true}, {0, kFlagTeam, false}, {0, 13, false}, {0, -1, false}, {1, kBoostMadness, true},
                {1, 4, false},    {2, 6, false},         {2, 7, false},  {3, 0, false},  {-1, 0, false}};
  for (const auto& c : kCases) EXPECT_EQ(DLCManager::IsContentPresent(c.kind, c.index), c.present) << c.kind << "/" << c.index;

  const std::vector<std::string> kinds = {"GAMEMODE", "FEATURE", "MPGAMEMODE", "MUTATOR", "UNKNOWN"};
  const std::vector<std::string> features = {"CUSTOM_VEHICLE", "BOOST_MADNESS", "NO_COLLISION", "FORCE_FPP", "UNKNOWN"};
  // Index 4 lies past the four real names in both lists and must give UNKNOWN.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(DLCManager::GetContentKindName(i), kinds[static_cast<size_t>(i)]);
    EXPECT_EQ(DLCManager::GetContentFeatureName(i), features[static_cast<size_t>(i)]);
  }
}

}  // namespace
}  // namespace kelvo_test
