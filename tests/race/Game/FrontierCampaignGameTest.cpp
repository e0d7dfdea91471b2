// The Frontier's mission countdown, its quick keys and the descriptions of
// its saves, booted as the program boots them: the level script starts the
// countdown as the race starts and its end runs the level's countdown-end
// actions; F5 is the quick save because the player's controls file says
// so; the quick save's description names the Frontier and carries its
// start, and "load game" by the save's name starts a fresh Frontier from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Campaign/LogsManager.h"
#include "games/RoriRUR/Game/Campaign/CountdownTimer.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/core/run_report.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/fs_file.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace frontier_campaign_test {
namespace {

constexpr int kKeyF5 = 63;
constexpr int kKeyF7 = 65;
constexpr int kKeyF8 = 66;

class FrontierCampaignGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
    CopyBundledData();
    engine::run_report::Reset();
  }
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  void BootFrontier() {
    BootWithLevel("Frontier");
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  void FramesTo(int frame) {
    while (static_cast<int>(engine::FrameLoop().GetFrameCount()) < frame) Frames(1);
  }
  static CountdownTimer* Timer() {
    auto* module = dynamic_cast<BrimelModuleSingle*>(engine::world::RunningLevel());
    return module ? dynamic_cast<CountdownTimer*>(module->GetCountdownTimer()) : nullptr;
  }
  void Press(int key) {
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  // A file of the game's data folder, as the player's own.
  void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(dir_ / "data" / path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.good()) << path;
    out << text;
  }
  static std::vector<std::string> ReportLines() {
    std::vector<std::string> lines;
    std::string all = engine::run_report::Lines();
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find('\n', at);
      lines.push_back(all.substr(at, end - at));
      at = end == std::string::npos ? all.size() : end + 1;
    }
    return lines;
  }
  static std::string CurrentLevelPath() {
    auto* info = dynamic_cast<GameInitInfo*>(g_BrimelGameState.currentInitInfo);
    const LevelContent* level = info && info->GetLevelsManager() ? info->GetLevelsManager()->GetCurrent() : nullptr;
    return level ? level->m_MapPath : std::string();
  }
};

// The level script starts the mission countdown as the race starts; it
// counts down with the level's clock, and at its end the level's own
// countdown-end actions run (the town's music stops) and the timer stops.
TEST_F(FrontierCampaignGameTest, TheLevelScriptStartsTheCountdownAndItsEndRunsTheLevelsActions) {
  BootFrontier();
  CountdownTimer* timer = Timer();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->GetRemaining(), -1.0f) << "not running before the race starts";
  EXPECT_TRUE(timer->IsFinished());
  int frame = 0;
  for (; frame < 60 * 30 && timer->GetRemaining() < 0.0f; ++frame) Frames(1);
  ASSERT_GT(timer->GetRemaining(), 49.0f) << "the script's 50 seconds";
  const float started = timer->GetRemaining();
  Frames(600);
  EXPECT_NEAR(timer->GetRemaining(), started - 10.0f, 0.05f);
  EXPECT_FALSE(timer->IsFinished());
  std::string dump;
  timer->DescribeState(dump);
  EXPECT_EQ(dump.rfind("running remaining=", 0), 0u) << dump;
  for (int i = 0; i < 60 * 45 && timer->GetRemaining() >= 0.0f; ++i) Frames(1);
  EXPECT_EQ(timer->GetRemaining(), -1.0f);
  const std::vector<std::string> lines = ReportLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "mission countdown ran out: the level's countdown-end actions run"),
            1);
}

// The timer's own rules, on the booted level's timer: a run past its end
// answers 0 until "Finished" comes; a restart cancels the earlier end; a
// method the level does not have is nobody's to call, and the timer stops.
TEST_F(FrontierCampaignGameTest, TheCountdownAnswersZeroPastItsEndAndARestartCancelsTheEarlierEnd) {
  BootFrontier();
  FramesTo(700);  // the intro film holds the level's clock
  CountdownTimer* timer = Timer();
  ASSERT_NE(timer, nullptr);
  timer->StartWithTexts(0.5f, "&Hurry&", "NoSuchMethod");
  EXPECT_EQ(timer->GetText(), "&Hurry&");
  timer->Start(1.0f, 7, "", "");
  EXPECT_EQ(timer->GetValue(), 7);
  Frames(45);  // past the first start's end, not the second's
  EXPECT_GT(timer->GetRemaining(), 0.0f) << "the first start's end was cancelled";
  timer->StartWithTexts(0.25f, "&Hurry&", "NoSuchMethod");
  Frames(30);
  EXPECT_EQ(timer->GetRemaining(), -1.0f) << "an unknown method stops the timer";
  EXPECT_TRUE(ReportLines().empty()) << "no countdown-end actions for a run that names a method";
  timer->StartWithValue(10.0f, 1);
  timer->Stop();
  EXPECT_EQ(timer->GetRemaining(), -1.0f);
  EXPECT_TRUE(timer->IsFinished());
  EXPECT_EQ(timer->GetValue(), 0);
}

// F5 saves because the player's controls file binds QUICKSAVE to it: the
// same game with a controls file that binds F8 instead saves with F8 and
// not with F5.
TEST_F(FrontierCampaignGameTest, TheQuickSaveKeyIsTheOneThePlayersControlsFileBinds) {
  struct Case {
    const char* controls;
    int saving;
    int other;
  };
  for (const Case& c : {Case{nullptr, kKeyF5, kKeyF7},
                        Case{"ActionKey(\"QUICKSAVE\", 66)\nActionKey(\"QUICKLOAD\", 67)\n", kKeyF8, kKeyF5}}) {
    SCOPED_TRACE(c.saving);
    if (c.controls) WriteFile("Data/UserControls.scr", std::string("!ActionKey(s, i)\n") + c.controls);
    BootFrontier();
    FramesTo(700);
    ASSERT_FALSE(SgQuerySave("quicksave_story1"));
    Press(c.other);
    EXPECT_FALSE(SgQuerySave("quicksave_story1")) << "the other key saves nothing";
    Press(c.saving);
    EXPECT_TRUE(SgQuerySave("quicksave_story1"));
    engine::SaveManager().DeleteSave("quicksave_story1");
    TearDown();
    SetUp();
  }
}

// The controls file's rules, read as the module reads it.
TEST_F(FrontierCampaignGameTest, TheControlsFileBindsOnlyTheActionsItNamesExactlyAndIsReadOncePerName) {
  BootFrontier();
  ControlLoadSave::ForgetControls();
  WriteFile("Data/OnlySave.scr", "!ActionKey(s, i)\nACTIONKEY(\"QUICKSAVE\", 63)\nActionKey(\"quickload\", 64)\n");
  ControlLoadSave::LoadControls("Data/OnlySave.scr");
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickSave), 63) << "the keyword in any case";
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickLoad), 0) << "a lower-case action binds nothing";
  WriteFile("Data/OnlySave.scr", "!ActionKey(s, i)\nActionKey(\"QUICKSAVE\", 20)\n");
  ControlLoadSave::LoadControls("Data/OnlySave.scr");
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickSave), 63) << "the same name is read once";
  WriteFile("Data/Mouse.scr", "!ActionKey(s, i)\nActionKey(\"QUICKLOAD\", 239)\n");
  ControlLoadSave::LoadControls("Data/Mouse.scr");
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickLoad), 0xF001);
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickSave), 63) << "an earlier file's binding stays";
  ControlLoadSave::LoadControls("Data/NoSuchControls.scr");
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickSave), 0) << "a missing file resets to the defaults";
  EXPECT_EQ(ControlLoadSave::GetKey(ControlLoadSave::kQuickLoad), 0);
  for (const int index : {-1, 7}) {
    std::unique_ptr<qrv::string_base<char>> name(GetButtonPresetName(index));
    EXPECT_TRUE(name->empty()) << index;
  }
  std::unique_ptr<qrv::string_base<char>> pc(GetButtonPresetName(0));
  EXPECT_STREQ(pc->c_str(), "&ButtonPreset_PC&");
  ControlLoadSave::ForgetControls();
}

// The quick save's description, as the save manager lists it: the
// Frontier's title and map, its difficulty and a start that fits its
// block; "load game" by the save's name starts a fresh Frontier from it.
TEST_F(FrontierCampaignGameTest, TheQuickSavesDescriptionNamesTheFrontierAndLoadingItByNameStartsAFreshFrontier) {
  BootFrontier();
  FramesTo(700);
  Press(kKeyF5);
  ASSERT_TRUE(SgQuerySave("quicksave_story1"));
  SaveEntry entry;
  ASSERT_TRUE(engine::SaveManager().FindEntry("quicksave_story1", true, entry));
  EXPECT_NE(entry.description.find(L"Frontier"), std::wstring::npos);
  const auto* desc = dynamic_cast<const SaveGameDesc*>(engine::SaveManager().GetSaveDesc("quicksave_story1"));
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(desc->m_Status, 0);
  EXPECT_FALSE(desc->m_Failed);
  EXPECT_EQ(desc->m_SaveVersion, 50084);
  EXPECT_TRUE(desc->m_HasLevel);
  EXPECT_EQ(desc->m_MapTitle, "Frontier");
  EXPECT_EQ(desc->m_LevelMap, "Data/Maps/Frontier/Frontier.exp");
  EXPECT_EQ(desc->m_ScreenshotTexture, "Frontier_ss.dds");
  EXPECT_FALSE(desc->m_InitInfoBlock.IsEmpty());
  EXPECT_LE(desc->m_InitInfoBlock.GetLength(), SaveGameDesc::kInitInfoBlockSize);
  EXPECT_EQ(engine::SaveManager().GetSaveDesc("quicksave_story1"), desc) << "kept until the save changes";

  // From the menu: the race left, then the save loaded by its name.
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  ASSERT_TRUE(desc->RestoreInitInfo());
  BrimelGame::LoadLevel("quicksave_story1", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  ASSERT_NE(Module(), nullptr);
  EXPECT_EQ(CurrentLevelPath(), "Data/Maps/Frontier/Frontier.exp");
  EXPECT_NE(Timer(), nullptr);
}

// What a description says of bytes it cannot describe.
TEST_F(FrontierCampaignGameTest, ADescriptionOfAnotherVersionNoBytesOrNoSaveHasNoTexts) {
  BootFrontier();
  FramesTo(700);
  auto* info = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, info, L"", nullptr), SgResult::kOk);
  SaveGameDescGenerator generator;
  {
    std::unique_ptr<SaveGameDesc> good(
        dynamic_cast<SaveGameDesc*>(generator.CreateFromData(image.bytes.data(), image.GetLength())));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->m_Status, 0);
    EXPECT_EQ(good->m_MapTitle, "Frontier");
  }
  // The save version is the first value of the header's level-info chunk:
  // past flag (2), magic (5), version (5), the header's chunk (9), the
  // level info's chunk (9) and the value's kind tag.
  constexpr size_t kSaveVersionAt = 2 + 5 + 5 + 9 + 9 + 1;
  struct Case {
    int64_t version;
    int status;
  };
  for (const Case& c : {Case{50085, 5}, Case{50084 + (int64_t{1} << 32), 5}}) {
    SgMemory forged = image;
    for (int byte = 0; byte < 8; ++byte) {
      forged.bytes[kSaveVersionAt + static_cast<size_t>(byte)] = static_cast<uint8_t>(c.version >> (8 * byte));
    }
    std::unique_ptr<SaveGameDesc> desc(
        dynamic_cast<SaveGameDesc*>(generator.CreateFromData(forged.bytes.data(), forged.GetLength())));
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->m_Status, c.status) << c.version;
    EXPECT_TRUE(desc->m_Failed);
    EXPECT_TRUE(desc->m_MapTitle.empty());
    EXPECT_TRUE(desc->m_InitInfoBlock.IsEmpty());
    EXPECT_FALSE(desc->RestoreInitInfo());
  }
  std::unique_ptr<SaveGameDesc> none(dynamic_cast<SaveGameDesc*>(generator.CreateFromData(nullptr, 0)));
  EXPECT_EQ(none->m_Status, 2);
  std::unique_ptr<SaveGameDesc> missing(dynamic_cast<SaveGameDesc*>(generator.CreateForSave("nosuch")));
  EXPECT_EQ(missing->m_Status, 12);
  EXPECT_TRUE(missing->m_Failed);
}

// The Frontier's log, the one its module keeps: a subtitle a speaker says
// goes into it; the same note twice in a row is one item; past 512 items
// the oldest goes; a save carries the items into a loaded level.
TEST_F(FrontierCampaignGameTest, TheLevelsLogKeepsWhatIsSaidDropsTheOldestPast512AndGoesIntoSaves) {
  BootFrontier();
  FramesTo(700);
  auto* module = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  ASSERT_NE(module, nullptr);
  auto* logs = dynamic_cast<LogsManager*>(module->GetLogsManager());
  ASSERT_NE(logs, nullptr) << "the log registers with its module";
  module->OnShowSubtitle("Hold it right there", 3, nullptr);
  module->OnShowSubtitle("a line of no speaker", -2, nullptr);
  ASSERT_EQ(logs->GetItems().size(), 1u);
  EXPECT_EQ(logs->GetItems()[0]->m_Text, L"Hold it right there");
  EXPECT_EQ(logs->GetItems()[0]->m_Colour.x, LogsManager::LogColour().x);
  logs->AddNote("note_ford", L"The ford is shallow");
  logs->AddNote("note_ford", L"The ford is shallow");
  EXPECT_EQ(logs->GetItems().size(), 2u);
  EXPECT_EQ(logs->GetNotesAdded(), 1);
  for (int i = 0; i < 510; ++i) logs->AddTextItem(L"line " + std::to_wstring(i));
  ASSERT_EQ(logs->GetItems().size(), 512u);
  EXPECT_EQ(logs->GetItems().front()->m_Text, L"Hold it right there") << "512 still keeps the first";
  logs->AddTextItem(L"the 513th");
  ASSERT_EQ(logs->GetItems().size(), 512u);
  EXPECT_EQ(logs->GetItems().front()->m_Text, L"The ford is shallow");
  EXPECT_EQ(logs->GetItems().back()->m_Text, L"the 513th");

  auto* info = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "withlog", nullptr, info, L"", nullptr), SgResult::kOk);
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  BrimelGame::LoadLevel("withlog", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  auto* loadedModule = dynamic_cast<BrimelModule*>(engine::world::RunningLevel());
  ASSERT_NE(loadedModule, nullptr);
  auto* loaded = dynamic_cast<LogsManager*>(loadedModule->GetLogsManager());
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->GetItems().size(), 512u);
  EXPECT_EQ(loaded->GetItems().front()->m_Text, L"The ford is shallow");
  EXPECT_EQ(loaded->GetItems().back()->m_Text, L"the 513th");
  EXPECT_EQ(loaded->GetNotesAdded(), 1);
  loaded->AddNote("note_ford", L"The ford is shallow");
  EXPECT_EQ(loaded->GetNotesAdded(), 1) << "the last note's key came with the save";
}

}  // namespace
}  // namespace frontier_campaign_test
