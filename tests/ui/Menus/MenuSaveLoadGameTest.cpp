// The save and load screens on the booted Frontier, reached as the race's
// pause menu reaches them: the slot names and the searches over them (the
// quick slot the next quick save writes, the save to continue from, the
// record of the last load), the dates they show, both screens' first
// selection and buttons, the picture cards, and a game saved into a menu
// slot at 20 s and loaded from the load screen at 40 s.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <ctime>
#include <string>
#include <vector>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_snapshot.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Menus/InGame/MenuInGameKelvo.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/RaceStart.h"
#include "tests/support/ui/UIDriver.h"
#include "tests/ui/Menus/FrameworkMainMenuLayout.h"
#include "ui/Menus/MenuMain.h"
#include "ui/Menus/MenuSaveLoad.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

namespace menu_save_load_test {
namespace {

// These codes go to InjectKey by way of PressKey, so they must stay in the numbering the device
// layer takes and not become character codes.
constexpr int kEscape = 1, kEnter = 28, kRight = 205, kF5 = 63;
// The default bound of StepUntil, 60 * 20 = 1200 single frames. A screen that never comes up then
// ends the wait with false instead of hanging the run.
constexpr int kStepLimit = 60 * 20;
// 5 March 2027, 09:04:00 universal time.
constexpr int64_t kMarchFifth = 1804237440;

// Drives one booted race through its real menus. BootFrontier comes first, because SaveAs needs a
// running race and OpenFromPause a menu to break into. SaveAs and Junk then put files under
// out/saves, and Stamp gives each a chosen time, so the order of the saves is set by the test and
// not by the clock. The tests open a screen after that and read what it made of the files.
class MenuSaveLoadGameTest : public menu_test::MenuGameFixture {
 protected:
  // The Frontier as the program starts it, its race running.
  BrimelModuleSingle* BootFrontier(const std::string& loadLayout = "") {
    CopyBundledData();
    // An empty loadLayout keeps the bundled load screen. A replacement has to be in place before
    // StartGame, so that the program finds it when it reads its layouts.
    if (!loadLayout.empty()) WriteDataFile("Data/menu/scr/GameLoadMenu.xui", loadLayout);
    if (!StartGame("-nologos -level Frontier")) return nullptr;
    Frames(1);
    RunThroughLoadingScreen();
    GameModeKelvo* mode = CurrentRaceMode();
    if (!mode) return nullptr;
    // Returning only once the race runs lets a test save or press Escape straight away; during the
    // loading screen neither would meet a race in progress.
    test_support::RunUntilRacing(*mode, [this](int frames) { Frames(frames); });
    // Hands the controller the engine's save manager, the same one Junk writes through, so real
    // and damaged saves land in one folder. A test that starts the game without BootFrontier has
    // to make this call itself.
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    return Race();
  }
  static BrimelModuleSingle* Race() { return dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule); }
  void StepToLevelTime(double seconds) {
    // Steps whole frames, so the time reached can lie slightly past the one asked for, and a time
    // already passed costs no frame. It also ends, without a failure, when the race goes away or
    // after 60 * 120 = 7200 frames; a test that needs the exact time reads GetLevelTime
    // afterwards.
    for (int i = 0; i < 60 * 120 && Race() && Race()->GetLevelTime() < seconds; ++i) Frames(1);
  }
  void PressKey(int key) {
    // A key sent while the menus are not listening would be lost. Down and up each get a frame of
    // their own, so the game sees a press and then a release, and a second call with the same key
    // counts as a new press.
    ui_driver::WaitUntilMenusListen([this](int frames) { Frames(frames); });
    engine::Devices().InjectKey(key, true);
    Frames(1);
    engine::Devices().InjectKey(key, false);
    Frames(1);
  }
  static MenuInGameKelvo* PauseScreen() {
    // Null when there is no menu yet or the screen is of another class, which lets OpenFromPause
    // poll this while the menu is still coming up.
    return Menu() ? dynamic_cast<MenuInGameKelvo*>(Menu()->GetUIScreen(g_MainMenuScreenIds.inGame, false)) : nullptr;
  }
  static MenuSaveLoad* Screen(int id) {
    return Menu() ? dynamic_cast<MenuSaveLoad*>(Menu()->GetUIScreen(id, false)) : nullptr;
  }
  bool StepUntil(const std::function<bool()>& done, int limit = kStepLimit) {
    // The condition is asked before each frame, so one that already holds costs none, and once
    // more after the loop, so one met on the very last frame still counts.
    for (int i = 0; i < limit && !done(); ++i) Frames(1);
    return done();
  }
  // Escape breaks into the pause menu; the pause menu's save or load entry
  // opens the screen.
  MenuSaveLoad* OpenFromPause(bool save) {
    PressKey(kEscape);
    // Waits for the pause menu to be idle as well as visible, so that its entry is not called
    // while the screen is still changing. The same holds for the save or load screen below, whose
    // selection and focus the tests read at once.
    if (!StepUntil([] { return PauseScreen() && IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.inGame); })) {
      return nullptr;
    }
    // The entry's handler is called directly instead of moving the focus to it, so these tests do
    // not depend on the layout of the pause menu.
    if (save) {
      PauseScreen()->OnSave();
    } else {
      PauseScreen()->OnLoad();
    }
    const int id = save ? g_MainMenuScreenIds.saveGame : g_MainMenuScreenIds.loadGame;
    if (!StepUntil([id] { return IsUIScreenVisibleAndIdle(id); })) return nullptr;
    return Screen(id);
  }
  // Sets the time stamp a save file carries (after its magic and version).
  static void Stamp(const std::string& name, int64_t stamp) {
    const std::string path = "out/saves/" + name + ".sav";
    fs::file in;
    ASSERT_TRUE(in.open(path, fs::kModeRead)) << path;
    // The whole file is held in memory and written back, so everything but the stamp stays as it
    // was saved.
    std::vector<uint8_t> bytes(static_cast<size_t>(in.length()));
    in.read(bytes.data(), bytes.size());
    in.close();
    // Magic and version fill bytes 0 to 7, so the 64-bit stamp covers bytes 8 to 15. A change to
    // the save header has to be followed here, or the tests would overwrite some other field.
    std::memcpy(bytes.data() + 8, &stamp, sizeof(stamp));
    fs::file out;
    ASSERT_TRUE(out.open(path, fs::kModeWrite));
    out.write(bytes.data(), bytes.size());
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(out.close());
  }
  // A save of the running race under the name, stamped.
  static void SaveAs(const std::string& name, int64_t stamp) {
    BrimelModuleSingle* race = Race();
    ASSERT_NE(race, nullptr);
    // Goes through the controller as the game's own saves do, so the file is a complete save that
    // the lists can name by its level and that can be loaded again.
    SgController::GetInstance().SaveGame(race, name.c_str(), nullptr,
                                         dynamic_cast<ISgPreObject*>(race->GetInitInfo()), L"", nullptr);
    ASSERT_TRUE(SgQuerySave(name.c_str())) << name;
    // Replaces the time of writing, which differs from run to run, with the one the test compares
    // against.
    Stamp(name, stamp);
  }
  static void Junk(const std::string& name, int64_t stamp) {
    // The manager writes the file, so it has a header that Stamp can change, but its contents are
    // no game. The searches by time therefore count it like any other save, while the screens list
    // it as damaged.
    const char bytes[] = "not a save of this game";
    ASSERT_TRUE(engine::SaveManager().WriteSave(name.c_str(), L"junk", bytes, sizeof(bytes)));
    Stamp(name, stamp);
  }
  static std::string BundledText(const char* path) {
    // Reads from the source tree with a plain stream and not through fs, so it works before the
    // game is started. A path that cannot be opened gives an empty text.
    std::ifstream in(std::string(ZX_TEST_DATA_DIR "/../../data/Zephyrix/") + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string ReadBytes(const std::string& path) {
    fs::file in;
    // An empty string stands for a file that cannot be opened, so a caller that needs the bytes
    // has to check for it.
    if (!in.open(path, fs::kModeRead)) return std::string();
    std::string bytes(static_cast<size_t>(in.length()), '\0');
    in.read(bytes.data(), bytes.size());
    return bytes;
  }
  static bool WriteBytes(const std::string& path, const std::string& bytes) {
    fs::file out;
    if (!out.open(path, fs::kModeWrite)) return false;
    out.write(bytes.data(), bytes.size());
    return out.close();
  }
  static std::string ItemText(UIListBox* list, int index) {
    // A missing list, item or text gives an empty string, so a comparison with the expected words
    // fails with a message instead of crashing the run.
    UIButton* item = list ? list->GetItem(index) : nullptr;
    IUIText* text = item ? item->FindTextPresenter(0, true) : nullptr;
    return text ? ScriptWideToAnsi(text->GetShownText()) : std::string();
  }
};

TEST_F(MenuSaveLoadGameTest, TheSlotsAreNamedByKindAndTheSearchesGoByStampTiesKeepingTheLowerSlot) {
  ASSERT_NE(BootFrontier(), nullptr);
  // The two path functions take their arguments in opposite order: GetMenuSavePath has the slot
  // first and the kind second, GetQuickSavePath the kind first. Here (6, 2) is slot 6 of the extra
  // kind, while (3, 4) is slot 4 of the developer kind.
  EXPECT_EQ(GetMenuSavePath(0, 1), "menusave_story0");
  EXPECT_EQ(GetMenuSavePath(6, 2), "menusave_extra6");
  EXPECT_EQ(GetQuickSavePath(3, 4), "quicksave_developer4");
  EXPECT_EQ(GetQuickSavePath(1, 0), "autosave_story") << "slot 0 of the quick list is the autosave";
  EXPECT_EQ(GetAutosavePath(9), "autosave_unknown");
  EXPECT_EQ(GetLastLoadedInfoPath(2), "out/saves/lastloaded_extra.info");
  EXPECT_EQ(GetSaveThumbnailPath("menusave_story0"), "out/saves/menusave_story0.sav.tga");
  for (const char* outside : {"../menusave_story0", "a/b", "..", "x\\y"}) {
    EXPECT_EQ(GetSaveThumbnailPath(outside), "") << outside << ": no file outside the save folder";
    EXPECT_FALSE(SaveExists(outside)) << outside;
  }

  // The quick slots fill 1 to 4, then the oldest is written again.
  EXPECT_EQ(GetQuickSaveSlotToWrite(1), 1);
  // With a stamp of 100 the autosave is older than every quick save written below, so a search
  // that counted it would pick it as the oldest each time.
  Junk("autosave_story", 100);
  EXPECT_EQ(GetQuickSaveSlotToWrite(1), 1) << "the autosave is never chosen";
  // Slots 1 and 2 are used, at 500 and 300. The answer is the empty slot 3 although slot 2 holds
  // an old save: an empty slot goes before any overwriting.
  Junk("quicksave_story1", 500);
  Junk("quicksave_story2", 300);
  EXPECT_EQ(GetQuickSaveSlotToWrite(1), 3);
  // The slots now stand at 500, 300, 300 and 700. None is empty, the oldest stamp is 300, and slot
  // 2 is the lower of the two that have it.
  Junk("quicksave_story3", 300);
  Junk("quicksave_story4", 700);
  EXPECT_EQ(GetQuickSaveSlotToWrite(1), 2) << "2 and 3 are as old: the lower";
  EXPECT_EQ(FindNewestQuickSave(1), 4);
  EXPECT_EQ(GetNewestQuickSavePath(1), "quicksave_story4");
  // A kind without saves gives slot -1, and the path made from it is empty, not a name with -1 in
  // it.
  EXPECT_EQ(FindNewestQuickSave(2), -1);
  EXPECT_EQ(GetNewestQuickSavePath(2), "");

  Junk("menusave_story2", 700);
  Junk("menusave_story5", 700);
  Junk("menusave_story6", 200);
  EXPECT_EQ(FindNewestMenuSave(1), 2) << "as new as slot 5: the lower";
  EXPECT_EQ(FindOldestMenuSave(1), 6);
  EXPECT_EQ(GetOldestMenuSavePath(1), "menusave_story6");

  // The continue choice: the quick list wins a tie with the menu saves.
  ContinueModeInfo info;
  // Quick slot 4 and menu slot 2 both stand at 700.
  ASSERT_TRUE(FindContinueSave(1, info));
  EXPECT_EQ(info.GetSource(), ContinueModeInfo::kQuickList);
  EXPECT_EQ(info.ToString(), "quicksave_story4 mode: _QUICKSAVE (0)");
  // One second more is enough for a menu save to beat the quick list, so the preference for quick
  // saves decides exact ties only.
  Stamp("menusave_story5", 701);
  ASSERT_TRUE(FindContinueSave(1, info));
  EXPECT_EQ(info.ToString(), "menusave_story5 mode: _MENUSAVE (1)");
  // A search that finds nothing also clears the info handed in. It still held menu slot 5 from the
  // search before, and must not be taken for a result.
  EXPECT_FALSE(FindContinueSave(2, info));
  EXPECT_EQ(info.ToString(), " mode: _UNKNOWN (-1)");
}

TEST_F(MenuSaveLoadGameTest, TheDateShowsTheDayTheTextsMonthTheYearAndTheHourWithoutItsLeadingZero) {
  ASSERT_NE(BootFrontier(), nullptr);
  struct Case {
    int64_t stamp;
    const wchar_t* text;
  };
  // 281 days after 5 March is 11 December, and 9:04 plus 5:56 is 15:00. The pair covers an hour
  // that loses its leading zero and one that has none, while the day keeps its zero in 05.
  for (const Case& c : {Case{kMarchFifth, L"05 Mar 2027, 9:04"}, Case{kMarchFifth + 281 * 86400 + 5 * 3600 + 56 * 60,
                                                                      L"11 Dec 2027, 15:00"}}) {
    EXPECT_EQ(FormatSaveStamp(c.stamp), c.text);
  }
  EXPECT_EQ(TranslateKeyWide("&Month03Short&"), L"Mar") << "the month is the texts' own";
  // The same text has to come out when the stamp is read from a save file instead of being passed
  // in.
  SaveAs("menusave_story0", kMarchFifth);
  EXPECT_EQ(FormatSaveDate("menusave_story0"), L"05 Mar 2027, 9:04");
}

TEST_F(MenuSaveLoadGameTest, TheLastLoadedRecordNamesItsSaveUntilTheSaveIsWrittenAgain) {
  ASSERT_NE(BootFrontier(), nullptr);
  SaveAs("menusave_story0", kMarchFifth);
  // Filled with values that are neither empty nor -1, so the checks below can tell that the call
  // cleared them.
  LastLoadedInfo record{"stale", 5};
  RememberLoadedSave("menusave_story0", record);
  EXPECT_EQ(record.m_Path, "") << "the record handed in is cleared";
  EXPECT_EQ(record.m_Time, -1);
  fs::file in;
  ASSERT_TRUE(in.open("out/saves/lastloaded_story.info", fs::kModeRead));
  std::string text(static_cast<size_t>(in.length()), '\0');
  in.read(text.data(), text.size());
  // The record keeps the save's name and its date as shown text, which goes down to the minute.
  // That text is what ties the record to one particular writing of the save.
  EXPECT_EQ(text, "Save(\"menusave_story0\", \"05 Mar 2027, 9:04\")\r\n");
  EXPECT_FALSE(ReadLastLoadedInfo(record, 1)) << "only the search over every kind reads the records";
  ASSERT_TRUE(ReadLastLoadedInfo(record, 4));
  EXPECT_EQ(record.m_Path, "menusave_story0");
  ContinueModeInfo info;
  ASSERT_TRUE(FindContinueSave(4, info));
  EXPECT_EQ(info.GetSource(), ContinueModeInfo::kLastLoaded) << "kind 4 has no slots of its own: the record is the choice";
  // A full minute, so the shown date moves from 9:04 to 9:05 and no longer agrees with the record.
  // A shift of a few seconds would leave the text the same.
  Stamp("menusave_story0", kMarchFifth + 60);
  EXPECT_FALSE(ReadLastLoadedInfo(record, 4)) << "the save was written again since";
  engine::SaveManager().DeleteSave("menusave_story0");
  EXPECT_FALSE(ReadLastLoadedInfo(record, 4));
}

TEST_F(MenuSaveLoadGameTest, TheLoadScreenWithoutSavesSelectsNothingAndLeavesOnlyBack) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(5.0);
  MenuSaveLoad* screen = OpenFromPause(false);
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(screen->IsSaveScreen());
  EXPECT_EQ(screen->GetMenuList()->GetSelected(), -1);
  EXPECT_EQ(screen->GetQuickList()->GetSelected(), -1);
  // With load and delete disabled, the focus has to start on a button that can be pressed.
  EXPECT_EQ(FocusName(screen), "ButtonBack");
  auto* load = dynamic_cast<UIButton*>(screen->FindElement("ButtonLoad", true));
  auto* del = dynamic_cast<UIButton*>(screen->FindElement("ButtonDelete", true));
  auto* save = dynamic_cast<UIButton*>(screen->FindElement("ButtonSave", true));
  ASSERT_TRUE(load && del && save);
  EXPECT_FALSE(load->IsEnabled());
  EXPECT_FALSE(del->IsEnabled());
  EXPECT_TRUE(load->IsVisible());
  EXPECT_FALSE(save->IsVisible()) << "the load screen shows no save button";
  EXPECT_EQ(ItemText(screen->GetMenuList(), 0), "- empty slot -");
  // The quick list has five items, the autosave and four quick slots, so index 4 is its last.
  EXPECT_EQ(ItemText(screen->GetQuickList(), 4), "- no quick save -");
  EXPECT_TRUE(screen->GetCards().size() == 2 && !screen->GetCards()[0].element->IsVisible());
}

TEST_F(MenuSaveLoadGameTest, TheSaveScreenPicksTheFirstEmptySlotThenTheOldestAndTheQuickListGoesNewestFirst) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(5.0);
  // Leaves slot 2 as the first gap. The stamps are at most three seconds apart, so slot 0 is the
  // oldest while all three show 9:04.
  for (int slot : {0, 1, 3}) SaveAs(GetMenuSavePath(slot, 1), kMarchFifth + slot);
  Junk("quicksave_story2", 900);
  // The autosave and quick slot 1 share one stamp, two minutes after the base and so 9:06; slot 3
  // at 600 seconds shows 9:14. With the junk at 900 seconds after the epoch, the list has a
  // newest, a tie and an oldest entry.
  SaveAs("autosave_story", kMarchFifth + 120);
  SaveAs("quicksave_story1", kMarchFifth + 120);
  SaveAs("quicksave_story3", kMarchFifth + 600);
  MenuSaveLoad* screen = OpenFromPause(true);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsSaveScreen());
  EXPECT_EQ(screen->GetMenuList()->GetSelected(), 2) << "the first empty slot";
  EXPECT_EQ(FocusName(screen), "ButtonSave");
  EXPECT_EQ(ItemText(screen->GetMenuList(), 0), "Frontier, 05 Mar 2027, 9:04");
  // Newest first; the autosave and slot 1 are as new and keep slot order;
  // the damaged save (of 1970) is listed as such, with a drawn background.
  EXPECT_EQ(ItemText(screen->GetQuickList(), 0), "Quick save: Frontier, 05 Mar 2027, 9:14");
  EXPECT_EQ(ItemText(screen->GetQuickList(), 1), "Autosave, Frontier, 05 Mar 2027, 9:06");
  EXPECT_EQ(ItemText(screen->GetQuickList(), 2), "Quick save: Frontier, 05 Mar 2027, 9:06");
  EXPECT_EQ(ItemText(screen->GetQuickList(), 3), "Damaged save");
  EXPECT_EQ(ItemText(screen->GetQuickList(), 4), "- no quick save -");
  const auto damaged = screen->GetPictures().find("quicksave_story2");
  ASSERT_NE(damaged, screen->GetPictures().end());
  // rfind with position 0 can match only at the start, so this asks whether the name begins with
  // the prefix.
  EXPECT_EQ(damaged->second.texture.rfind("background_", 0), 0u);
  EXPECT_EQ(damaged->second.caption, "&SaveCorrupted&");

  // The autosave selected: nothing to delete; the damaged save can go but
  // not load.
  auto* del = dynamic_cast<UIButton*>(screen->FindElement("ButtonDelete", true));
  // List items are in order of age, not of slot: item 1 is the autosave here and item 3 the
  // damaged save.
  screen->OnButtonPressed(screen->GetQuickList()->GetItem(1), 0);
  EXPECT_EQ(screen->GetMenuList()->GetSelected(), -1) << "a quick item takes the selection from the menu list";
  EXPECT_FALSE(del->IsEnabled()) << "the autosave cannot be deleted here";
  screen->OnButtonPressed(screen->GetQuickList()->GetItem(3), 0);
  EXPECT_TRUE(del->IsEnabled());

  // Every menu slot used: the oldest.
  for (int slot : {2, 4, 5, 6}) SaveAs(GetMenuSavePath(slot, 1), kMarchFifth + 10 + slot);
  // The saves above were written while the screen was open. Setting the mode again makes it choose
  // anew: the slots stand at 0, 1, 12, 3, 14, 15 and 16 seconds after the base, so slot 0 is the
  // oldest.
  screen->SetSaveMode(1);
  EXPECT_EQ(screen->GetMenuList()->GetSelected(), 0);
}

TEST_F(MenuSaveLoadGameTest, TheModeButtonOffersTheNextKindAndTheExtraKindLeadsBackToTheStory) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(5.0);
  MenuSaveLoad* screen = OpenFromPause(false);
  ASSERT_NE(screen, nullptr);
  auto* button = dynamic_cast<UIButton*>(screen->FindElement("B_SwitchMode", true));
  ASSERT_NE(button, nullptr);
  struct Case {
    int mode;
    bool shown;
    const char* offered;
  };
  // The button names the kind it leads to, not the one on show: kind 1 offers the extra saves and
  // kind 2 the story. For kinds 0 and 4 it is hidden, so its text is not looked at.
  for (const Case& c : {Case{1, true, "Extra mission saves"}, Case{2, true, "Story saves"}, Case{0, false, ""},
                        Case{4, false, ""}}) {
    screen->SetSaveMode(c.mode);
    EXPECT_EQ(button->IsVisible(), c.shown) << c.mode;
    if (c.shown) {
      EXPECT_EQ(ScriptWideToAnsi(button->FindTextPresenter(0, true)->GetShownText()), c.offered) << c.mode;
    }
  }
  screen->SetSaveMode(2);
  screen->OnButtonPressed(button, 0);
  EXPECT_EQ(screen->GetSaveMode(), 1) << "without the developer keys extra leads to story";
  EXPECT_EQ(MenuSaveLoad::GetNextSaveMode(3), 1);
}

TEST_F(MenuSaveLoadGameTest, OneCardShowsTheNextPictureOnlyAfterItsHideEndedAndHidingAllDropsTheQueue) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(5.0);
  MenuSaveLoad* screen = OpenFromPause(false);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetCards().size(), 2u);
  // Three pictures for two cards, so one has to wait and force a card to be freed.
  screen->QueuePicture("first", "&MenuSaveLoad_QuickSave&", -1.0f, -1.0f);
  screen->QueuePicture("second", "", 0.0f, 40.0f);
  screen->QueuePicture("third", "", -1.0f, -1.0f);
  Frames(1);
  ASSERT_EQ(screen->GetCards()[0].state, MenuPictureDisplay::kCardShowing);
  Frames(1);
  EXPECT_EQ(screen->GetPendingCount(), 1u) << "both cards took a picture, the third waits";
  ASSERT_TRUE(StepUntil([screen] { return screen->GetCards()[1].state == MenuPictureDisplay::kCardShown; }, 120));
  // The picture is still pending while the card hides; the count reaches zero only once that card
  // is free to take it.
  ASSERT_TRUE(StepUntil([screen] { return screen->GetCards()[1].state == MenuPictureDisplay::kCardHiding; }, 120))
      << "no card free: the last one is taken away";
  EXPECT_EQ(screen->GetPendingCount(), 1u);
  ASSERT_TRUE(StepUntil([screen] { return screen->GetPendingCount() == 0; }, 120));
  // The reused card moves to the front of GetCards, so an index into the cards does not name the
  // same card after a change.
  EXPECT_EQ(screen->GetCards()[0].image->GetTexture(), std::string("third")) << "the freed card comes to the top";
  // No frame runs between queueing and hiding, so no card can have taken this picture; a count of
  // zero means the queue itself was emptied.
  screen->QueuePicture("fourth", "", -1.0f, -1.0f);
  screen->HidePictures(true);
  EXPECT_EQ(screen->GetPendingCount(), 0u);
  for (const MenuPictureDisplay::PictureCard& card : screen->GetCards()) {
    EXPECT_FALSE(card.element->IsVisible());
    EXPECT_EQ(card.state, MenuPictureDisplay::kCardIdle);
  }
}

TEST_F(MenuSaveLoadGameTest, ALayoutWithoutPictureCardsShowsNoPictureAndKeepsThemQueued) {
  std::string layout = BundledText("Data/menu/scr/GameLoadMenu.xui");
  // Both strings have seven characters, so G_Pic_0 becomes G_Card0 and the rest of the layout
  // stays as it is. The new name does not contain the searched text, which is what ends the loop.
  for (size_t at; (at = layout.find("\"G_Pic_")) != std::string::npos;) layout.replace(at, 7, "\"G_Card");
  ASSERT_NE(BootFrontier(layout), nullptr);
  StepToLevelTime(5.0);
  MenuSaveLoad* screen = OpenFromPause(false);
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->GetCards().empty());
  screen->QueuePicture("first", "", -1.0f, -1.0f);
  Frames(30);
  EXPECT_EQ(screen->GetPendingCount(), 1u);
  // The renamed element is still in the layout, so it can be found, but the screen does not treat
  // it as a card and leaves it hidden.
  EXPECT_FALSE(screen->FindElement("G_Card0", true)->IsVisible());
}

TEST_F(MenuSaveLoadGameTest, TheMainMenusQuickLoadKeyLoadsTheNewestStoryQuickSaveAndRemembersIt) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(3.0);
  // The quick save is ten minutes newer than the autosave, so the key has to pick it by its stamp.
  SaveAs("quicksave_story2", kMarchFifth);
  SaveAs("autosave_story", kMarchFifth - 600);
  // Only a running race can make these saves, but the key is tested from the main menu. The files
  // are therefore carried in memory across a second start of the game within this test.
  const std::string newest = ReadBytes("out/saves/quicksave_story2.sav");
  const std::string older = ReadBytes("out/saves/autosave_story.sav");
  TearDown();
  SetUp();
  CopyBundledData();
  ASSERT_TRUE(WriteBytes("out/saves/quicksave_story2.sav", newest));
  ASSERT_TRUE(WriteBytes("out/saves/autosave_story.sav", older));
  // The framework's main menu on its own layout: the race game's names other buttons.
  WriteDataFile("Data/menu/scr/MenuMain.xui", kFrameworkMainMenuLayout);
  ASSERT_TRUE(StartGame("-nologos"));
  ASSERT_NE(StepUntilMenuRuns(), nullptr);
  Frames(60);
  auto* main = dynamic_cast<MenuMain*>(Menu()->GetMenuScreenById(g_MainMenuScreenIds._UI_MAIN));
  ASSERT_NE(main, nullptr);
  // The player's controls bind the quick load to F8 (the bundled profile leaves it unbound).
  main->m_nQuickLoadKey = MenuMain::kDefaultQuickLoadKey;
  // This start did not go through BootFrontier, so the controller has to be given the save manager
  // here, before the key asks it to load.
  SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  PressKey(main->m_nQuickLoadKey);
  ASSERT_TRUE(StepUntil([] { return Race() != nullptr; }, 60 * 10)) << "the quick save's level loads";
  EXPECT_EQ(std::string(Race()->GetLevelFileName()), "Data/Maps/Frontier/Frontier.exp");
  const std::string record = ReadBytes("out/saves/lastloaded_story.info");
  EXPECT_EQ(record, "Save(\"quicksave_story2\", \"05 Mar 2027, 9:04\")\r\n");
}

TEST_F(MenuSaveLoadGameTest, QuickSavesFillTheFourSlotsThenTheFifthWritesOverTheOldest) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(3.0);
  std::vector<int64_t> stamps;
  for (int press = 1; press <= 5; ++press) {
    PressKey(kF5);
    Frames(5);
    if (press <= 4) {
      ASSERT_TRUE(SgQuerySave(GetQuickSavePath(1, press).c_str())) << press;
      // Stamps of 1001 to 1004 make slot 1 the oldest. The fifth save keeps its real time, which
      // is far greater than 1004, and that shows which slot it went to.
      Stamp(GetQuickSavePath(1, press), 1000 + press);
    }
  }
  EXPECT_GT(GetSaveTime("quicksave_story1"), 1004) << "the fifth went over the oldest, slot 1";
  EXPECT_EQ(GetSaveTime("quicksave_story2"), 1002);
  EXPECT_FALSE(SgQuerySave("quicksave_story5"));
}

TEST_F(MenuSaveLoadGameTest, OverwritingAndDeletingAskFirstAndTheirNoKeepsTheSave) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(5.0);
  SaveAs("menusave_story0", kMarchFifth);
  MenuSaveLoad* screen = OpenFromPause(true);
  ASSERT_NE(screen, nullptr);
  // Slot 0 is selected by hand, since the save screen would otherwise pick the first empty slot
  // and have nothing to overwrite.
  screen->OnButtonPressed(screen->GetMenuList()->GetItem(0), 0);
  // Waits for the dialog of the given type, moves the focus right until it stands on the wanted
  // button, at most four presses, and confirms with Enter. An ASSERT in here leaves only the
  // lambda, not the test.
  auto answer = [this](int dialog, bool yes) {
    ASSERT_TRUE(StepUntil([dialog] { return VisibleDialog() && VisibleDialog()->m_nType == dialog; }, 120)) << dialog;
    const std::string button = yes ? "ButtonYes" : "ButtonNo";
    for (int i = 0; i < 4 && FocusName(VisibleDialog()) != button; ++i) PressKey(kRight);
    ASSERT_EQ(FocusName(VisibleDialog()), button);
    PressKey(kEnter);
  };
  screen->OnSave();
  answer(MenuSaveLoad::kDialogOverwrite, false);
  Frames(30);
  EXPECT_EQ(GetSaveTime("menusave_story0"), kMarchFifth) << "no: the old game stays";
  EXPECT_FALSE(screen->m_OverwriteConfirmed);
  screen->OnSave();
  answer(MenuSaveLoad::kDialogOverwrite, true);
  // The first save carries the fixed stamp, so any other time in the file means it was written
  // over.
  ASSERT_TRUE(StepUntil([] { return GetSaveTime("menusave_story0") != kMarchFifth; }, 120)) << "yes: saved over";
  EXPECT_FALSE(screen->m_OverwriteConfirmed) << "the next save asks again";
  // OpenFromPause begins with Escape, which opens the pause menu only from the race, so the race
  // has to be active again first.
  ASSERT_TRUE(StepUntil([] { return Race() && Race()->IsActive(); })) << "the save returns to the race";

  MenuSaveLoad* load = OpenFromPause(false);
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->GetMenuList()->GetSelected(), 0);
  load->OnDelete();
  answer(MenuSaveLoad::kDialogDelete, false);
  Frames(30);
  EXPECT_TRUE(SgQuerySave("menusave_story0"));
  load->OnDelete();
  answer(MenuSaveLoad::kDialogDelete, true);
  ASSERT_TRUE(StepUntil([] { return !SgQuerySave("menusave_story0"); }, 120));
  EXPECT_EQ(ItemText(load->GetMenuList(), 0), "- empty slot -") << "the lists are read again";
  EXPECT_TRUE(fs::exists("out/saves/menusave_story0.sav.tga")) << "the thumbnail stays on disk";
}

TEST_F(MenuSaveLoadGameTest, ThePlayerSavesAtTwentySecondsAndTheNextGamesLoadScreenLoadsItIntoAFreshFrontier) {
  ASSERT_NE(BootFrontier(), nullptr);
  StepToLevelTime(20.0);
  MenuSaveLoad* save = OpenFromPause(true);
  ASSERT_NE(save, nullptr);
  // Button and slot are the screen's own first choice, so a single Enter saves into slot 0, as it
  // would for a player.
  ASSERT_EQ(FocusName(save), "ButtonSave");
  ASSERT_EQ(save->GetMenuList()->GetSelected(), 0);
  const std::string saveScreen = engine::ui::DumpUI();
  EXPECT_NE(saveScreen.find("- empty slot -"), std::string::npos) << saveScreen;
  EXPECT_NE(saveScreen.find("save screen, kind 1"), std::string::npos) << saveScreen;
  // Taken with the menu up, right before the save, because stepping to 20 s and opening the menu
  // leave the time somewhat past 20.
  const double savedAt = Race()->GetLevelTime();
  const vec3 savedPosition = Race()->GetPlayerPosition();
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return SgQuerySave("menusave_story0"); }, 120));
  EXPECT_TRUE(fs::exists("out/saves/menusave_story0.sav.tga")) << "the thumbnail beside the save";
  ASSERT_TRUE(StepUntil([] { return Race() && Race()->IsActive(); })) << "back in the race";
  // The files are kept in memory because the second game is started by a new TearDown and SetUp in
  // the same test.
  const std::string bytes = ReadBytes("out/saves/menusave_story0.sav");
  const std::string thumbnail = ReadBytes("out/saves/menusave_story0.sav.tga");
  ASSERT_FALSE(bytes.empty());

  // The next game, as a new program on the same write folder starts it.
  TearDown();
  SetUp();
  ASSERT_NE(BootFrontier(), nullptr);
  ASSERT_TRUE(WriteBytes("out/saves/menusave_story0.sav", bytes));
  ASSERT_TRUE(WriteBytes("out/saves/menusave_story0.sav.tga", thumbnail));
  // The second race runs well past the saved time, so that a level time below 30 can only come
  // from the loaded game.
  StepToLevelTime(40.0);
  MenuSaveLoad* load = OpenFromPause(false);
  ASSERT_NE(load, nullptr);
  const std::string listed = ItemText(load->GetMenuList(), 0);
  EXPECT_EQ(listed.rfind("Frontier, ", 0), 0u) << listed;
  // This save keeps its real time, so the expected date is worked out from the file instead of
  // being written here.
  EXPECT_EQ(ScriptWideToAnsi(FormatSaveDate("menusave_story0")), listed.substr(std::strlen("Frontier, ")));
  EXPECT_EQ(load->GetMenuList()->GetSelected(), 0) << "the save to continue from";
  ASSERT_EQ(FocusName(load), "ButtonLoad");
  EXPECT_TRUE(load->GetPictures().at("menusave_story0").loaded) << "its thumbnail is the shown picture's";
  const std::string loadScreen = engine::ui::DumpUI();
  EXPECT_NE(loadScreen.find(listed), std::string::npos) << loadScreen;
  EXPECT_NE(loadScreen.find("continue menusave_story0 mode: _MENUSAVE (1)"), std::string::npos) << loadScreen;
  PressKey(kEnter);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() && VisibleDialog()->m_nType == MenuSaveLoad::kDialogLoad; }, 120))
      << "a race in progress: the load asks first";
  for (int i = 0; i < 4 && FocusName(VisibleDialog()) != "ButtonYes"; ++i) PressKey(kRight);
  PressKey(kEnter);
  // The old race stands at 40 s or more and cannot meet this, so the wait ends only when the
  // loaded level has taken its place.
  ASSERT_TRUE(StepUntil([] { return Race() && Race()->GetLevelTime() < 30.0; }, 60 * 10)) << "a fresh Frontier";
  RunThroughLoadingScreen();
  ASSERT_NE(Race(), nullptr);
  // The tolerance allows for the few frames that run between the load and this reading.
  EXPECT_NEAR(Race()->GetLevelTime(), savedAt, 0.1);
  const vec3 loaded = Race()->GetPlayerPosition();
  EXPECT_NEAR(loaded.x, savedPosition.x, 0.05f);
  EXPECT_NEAR(loaded.y, savedPosition.y, 0.05f);
  EXPECT_NEAR(loaded.z, savedPosition.z, 0.05f);
  EXPECT_TRUE(fs::exists("out/saves/lastloaded_story.info")) << "the load is remembered";
}

}  // namespace
}  // namespace menu_save_load_test
