// The extra missions' screen on the booted game, reached from the framework's
// single-player hub: a fresh profile has no mission open and is told so and
// sent back; a completed story opens the Frontier at dusk, which the screen
// hands over to the mission choice; the autosave notice comes once per
// screen; a list shorter than the installed missions is built again here
// and on an open map screen; a mission starts its own description's level.
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "tests/ui/Menus/Story/SingleplayerHubFixture.h"
#include "ui/Menus/Story/MenuExtraMissions.h"

namespace singleplayer_hub_test {
namespace {

// The bundled data installs this one extra mission, and the tests below expect lists of exactly
// one. Installing another would change those counts.
constexpr const char* kDuskMap = "Data/MapsExtra/FrontierDusk/FrontierDusk.exp";

// Walks to the extra missions by keys and then inspects the live screen objects. Depending on the
// story progress set beforehand, the screen either stays up with a question or hands over to the
// mission choice, so tests wait for one or the other after OpenExtrasFromHub, which returns right
// after Enter.
class MenuExtraMissionsGameTest : public MenuSingleplayerGameTest {
 protected:
  static MenuExtraMissions* Extras() { return ScreenOf<MenuExtraMissions>(g_MainMenuScreenIds.extraMissions); }
  static MainMenuModule* Module() { return dynamic_cast<MainMenuModule*>(Menu()); }
  // Down twice to the hub's extra missions and Enter.
  MenuSingleplayer* OpenExtrasFromHub(bool storyCompleted) {
    MenuSingleplayer* hub = WalkToHub();
    if (!hub) return nullptr;
    // The progress is set once the hub stands and before Enter, in time for the extras screen to
    // read it as it opens.
    if (storyCompleted) {
      g_pSettings->m_StoryProgress = g_pSettings->m_StoryProgressCopy = MenuSingleplayer::kAllLevelsReached;
    }
    PressKey(kDown);
    PressKey(kDown);
    // Checking the focus first makes a changed button order fail here by name, instead of Enter
    // opening some other entry.
    if (FocusName(hub) != "ButtonExtraMissions") return Fail("extra missions not focused");
    PressKey(kEnter);
    return hub;
  }
};

// GetLevels holds the installed missions and GetAvailableLevels the open ones, so a fresh profile
// has one and none. With nothing to start, the screen keeps its start button disabled and the
// dialog's Yes is the way back.
TEST_F(MenuExtraMissionsGameTest, AFreshProfileIsToldNoMissionIsOpenAndYesLeadsBackToTheHub) {
  ASSERT_NE(OpenExtrasFromHub(false), nullptr);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 120));
  MenuExtraMissions* extras = Extras();
  ASSERT_NE(extras, nullptr);
  EXPECT_TRUE(extras->IsVisible());
  EXPECT_TRUE(extras->GetAvailableLevels().empty());
  ASSERT_EQ(extras->GetLevels().size(), 1u) << "the mission is installed, only locked";
  MenuYesNoDialog* dialog = VisibleDialog();
  EXPECT_EQ(dialog->m_nType, MenuExtraMissions::kDialogNoMissions);
  EXPECT_EQ(dialog->m_Question, TranslateKeyWide("&NoExtraMissionsAvailable_Info_$&"));
  auto* start = dynamic_cast<UIButton*>(extras->FindElement("ID_CONTINUE", true));
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->IsDisabled());
  auto* title = dynamic_cast<IUIText*>(extras->FindElement("T_Text", true));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->GetText(), MenuExtraMissions::kTitleKey);
  AnswerDialog(true);
  EXPECT_TRUE(WaitForScreen(g_MainMenuScreenIds.singleplayerHub));
  EXPECT_FALSE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.chooseMapExtra));
}

TEST_F(MenuExtraMissionsGameTest, TheCompletedStoryOpensTheDuskMissionOnTheMissionChoiceAndBackReturnsToTheHub) {
  MenuSingleplayer* hub = WalkToHub();
  ASSERT_NE(hub, nullptr);
  g_pSettings->m_StoryProgress = g_pSettings->m_StoryProgressCopy = MenuSingleplayer::kAllLevelsReached;
  g_pSettings->m_ExtrasCountShown = 0;
  // The hub was first shown before the progress and the seen count were set. Showing it again
  // makes it compare one open mission with none seen and mark the button.
  hub->Show(nullptr);
  ASSERT_TRUE(hub->m_pExtraMissionsButton->IsSelected()) << "one extra open, none seen";
  PressKey(kDown);
  PressKey(kDown);
  ASSERT_EQ(FocusName(hub), "ButtonExtraMissions");
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  EXPECT_EQ(VisibleDialog(), nullptr);
  MenuExtraMissions* extras = Extras();
  ASSERT_NE(extras, nullptr);
  EXPECT_FALSE(extras->IsVisible()) << "the screen gave way to the mission choice at once";
  EXPECT_EQ(g_pSettings->m_ExtrasCountShown, 1);
  MenuChooseMapExtra* choice = ChooseMapExtra();
  ASSERT_NE(choice, nullptr);
  ASSERT_EQ(choice->GetAvailableLevels().size(), 1u);
  EXPECT_EQ(choice->GetAvailableLevels()[0]->m_Level->m_MapPath, kDuskMap);
  EXPECT_EQ(choice->GetPreviousUI(), g_MainMenuScreenIds.singleplayerHub)
      << "back from the choice skips the screen that handed over";

  // A new count marks the profile; the count seen again changes nothing.
  g_pSettings->m_ExtrasCountShown = 0;
  // With the mark cleared before each Show, the two cases can be told apart: the first raises the
  // count from 0 to 1 and sets the mark, the second finds 1 already stored and leaves it at 0.
  g_pSettings->m_Dirty = 0;
  extras->Show(nullptr);
  EXPECT_EQ(g_pSettings->m_ExtrasCountShown, 1);
  EXPECT_NE(g_pSettings->m_Dirty, 0);
  g_pSettings->m_Dirty = 0;
  extras->Show(nullptr);
  EXPECT_EQ(g_pSettings->m_Dirty, 0);
  Frames(60);
  // Those direct Show calls hand over to the mission choice again, so it has to be standing before
  // its Back button is pressed.
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  Frames(60);
  choice->OnButtonPressed(ButtonIn(choice, "MENU_SELECT_MAP", "ID_BACK"), 0);
  EXPECT_TRUE(WaitForScreen(g_MainMenuScreenIds.singleplayerHub));
}

// The story is completed first because a fresh profile would bring up the no-missions question,
// and VisibleDialog could then find that one instead of the notice.
TEST_F(MenuExtraMissionsGameTest, TheAutosaveNoticeComesOncePerScreenWithTheTextsOfItsProblem) {
  ASSERT_NE(OpenExtrasFromHub(true), nullptr);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  MenuExtraMissions* extras = Extras();
  ASSERT_NE(extras, nullptr);
  struct Case {
    bool damaged, otherProfile;
    const char* title;
    const char* question;
  };
  // The third case sets both problems at once: the damaged autosave takes precedence and its texts
  // are shown.
  for (const Case& c : {Case{true, false, "&MenuStoryMode_DlgAutosaveCorrupted_T&", "&MenuExtraMission_DlgAutosaveCorrupted&"},
                        Case{false, true, "", "&Dlg_Autosave_NotOwner_S&"},
                        Case{true, true, "&MenuStoryMode_DlgAutosaveCorrupted_T&", "&MenuExtraMission_DlgAutosaveCorrupted&"}}) {
    // The same screen object serves all the cases, so its shown flag is reset to let the notice
    // come again.
    extras->m_ProblemDialogShown = false;
    extras->m_ContinueUnusable = c.damaged;
    extras->m_ContinueStatus13 = c.otherProfile;
    extras->ShowAutosaveWarning();
    MenuYesNoDialog* dialog = VisibleDialog();
    ASSERT_NE(dialog, nullptr) << c.question;
    EXPECT_EQ(dialog->m_nType, MenuStoryMode::kDialogAutosaveProblem);
    EXPECT_EQ(dialog->m_Title, c.title[0] ? TranslateKeyWide(c.title) : std::wstring()) << c.question;
    EXPECT_EQ(dialog->m_Question, TranslateKeyWide(c.question));
    dialog->OnButtonPressed(dynamic_cast<UIButton*>(dialog->GetButton(MenuYesNoDialog::kButtonNo)), 0);
    ASSERT_TRUE(StepUntil([] { return VisibleDialog() == nullptr; }));
    // The problem flags are still set here, so it is the shown flag alone that holds the second
    // notice back.
    extras->ShowAutosaveWarning();
    EXPECT_EQ(VisibleDialog(), nullptr) << "once per screen: " << c.question;
  }
  // The shown flag is cleared as well, so the silence that follows comes from there being no
  // problem and not from an earlier notice.
  extras->m_ProblemDialogShown = false;
  extras->m_ContinueUnusable = extras->m_ContinueStatus13 = false;
  extras->ShowAutosaveWarning();
  EXPECT_EQ(VisibleDialog(), nullptr) << "a usable autosave is no news";
}

// The list's length is compared with the number of installed missions. Emptied, it has 0 of 1, so
// Show rebuilds it and also marks the mission choice, which keeps a list of its own.
TEST_F(MenuExtraMissionsGameTest, AListShorterThanTheInstalledMissionsIsBuiltAgainHereAndOnTheOpenMapScreen) {
  ASSERT_NE(OpenExtrasFromHub(true), nullptr);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  Frames(30);
  MenuExtraMissions* extras = Extras();
  MenuChooseMapExtra* choice = ChooseMapExtra();
  ASSERT_NE(extras, nullptr);
  ASSERT_NE(choice, nullptr);
  extras->ClearMapLists();
  // The mark starts at 0, so the 1 read after Show was set by that call.
  choice->SetMapListChanged(0);
  extras->Show(nullptr);
  EXPECT_EQ(extras->GetLevels().size(), 1u);
  EXPECT_EQ(extras->GetAvailableLevels().size(), 1u);
  EXPECT_EQ(extras->m_RefreshOnShow, 0);
  EXPECT_EQ(choice->m_RefreshOnShow, 1) << "the map screen on show marked too";
  Frames(60);
  // The marked map screen builds its list anew, once, as it shows again.
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  // Showing the map screen uses up its mark, from 1 to 0. The list must be cleared before it is
  // rebuilt, or the mission would stand in it twice.
  choice->Show(nullptr);
  EXPECT_EQ(choice->m_RefreshOnShow, 0);
  ASSERT_EQ(choice->GetLevels().size(), 1u) << "built again, not added to";
  ASSERT_EQ(choice->GetAvailableLevels().size(), 1u);
  EXPECT_EQ(choice->GetAvailableLevels()[0]->m_Level->m_MapPath, kDuskMap);
  // A full list asks nothing of anyone.
  extras->Show(nullptr);
  EXPECT_EQ(choice->m_RefreshOnShow, 0);
}

// Neither a null entry nor one whose level content is empty may start anything. Both are tried
// before the real entry, while no race is active, so a wrong start would show.
TEST_F(MenuExtraMissionsGameTest, StartMissionStartsTheEntrysOwnDescriptionAndNothingWithoutALevel) {
  ASSERT_NE(OpenExtrasFromHub(true), nullptr);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.chooseMapExtra));
  MenuExtraMissions* extras = Extras();
  ASSERT_NE(extras, nullptr);
  ASSERT_EQ(extras->GetAvailableLevels().size(), 1u);
  LevelContent empty;
  const MenuSelectMapElement noLevel(empty);
  extras->StartMission(nullptr);
  extras->StartMission(&noLevel);
  // Two seconds' worth of frames give a wrongly started level time to appear before the checks.
  Frames(120);
  EXPECT_EQ(g_BrimelGameState.activeGameModule, nullptr);
  EXPECT_TRUE(IsUIScreenVisibleAndIdle(g_MainMenuScreenIds.chooseMapExtra));
  extras->StartMission(extras->GetAvailableLevels()[0]);
  ASSERT_TRUE(WaitForLevel());
  EXPECT_EQ(StartedMap(), kDuskMap);
  EXPECT_EQ(GetSaveGameKind(StartedMap().c_str()), 2) << "its saves are the extra missions'";
}

// The role is changed on the live menu object, so the one it had is kept and put back at the end
// for whatever runs after. A null object counts as not being the server.
TEST_F(MenuExtraMissionsGameTest, TheServerRoleIsTheAuthorityAlone) {
  ASSERT_NE(BootToMainMenu("-nologos"), nullptr);
  IGSObject* object = Menu();
  ASSERT_NE(object, nullptr);
  const int kept = object->GetRole();
  for (int role : {0, 1, 2, 3, 5}) {
    object->SetRole(role);
    EXPECT_FALSE(IsServerRole(object)) << role;
  }
  object->SetRole(IGSObject::kRoleAuthority);
  EXPECT_TRUE(IsServerRole(object));
  EXPECT_FALSE(IsServerRole(nullptr));
  object->SetRole(kept);
}

// The mission opens at a progress of 17: 16 still gives none, and 40 gives the same single mission
// as 17. The count and the check by map path must agree in every row.
TEST_F(MenuExtraMissionsGameTest, TheDuskMissionOpensWithTheCompletedStory) {
  ASSERT_NE(BootToMainMenu("-nologos"), nullptr);
  struct Case {
    int progress;
    int unlocked;
  };
  for (const Case& c : {Case{0, 0}, Case{16, 0}, Case{17, 1}, Case{40, 1}}) {
    g_pSettings->m_StoryProgress = c.progress;
    EXPECT_EQ(g_pSettings->CountUnlockedExtras(), c.unlocked) << c.progress;
    EXPECT_EQ(IsExtraMissionUnlocked(kDuskMap, g_pSettings), c.unlocked == 1) << c.progress;
  }
  // Without a profile the dusk mission stays closed, while a map the story does not govern is open
  // even then.
  EXPECT_FALSE(IsExtraMissionUnlocked(kDuskMap, nullptr)) << "no profile, no story progress";
  EXPECT_TRUE(IsExtraMissionUnlocked("Data/MapsExtra/Other/Other.exp", nullptr));
  // Progress goes back to 0, where the dusk mission is locked, so neither result below can come
  // from a completed story. CountAvailableExtraMaps still gives 1 where CountUnlockedExtras gives
  // 0.
  g_pSettings->m_StoryProgress = 0;
  EXPECT_TRUE(g_pSettings->IsExtraOpen("SomeInstalledMission.exp")) << "a mission not among the built-in ones";
  EXPECT_EQ(g_pSettings->CountAvailableExtraMaps(), 1) << "the dusk mission is installed whether open or not";
}

}  // namespace
}  // namespace singleplayer_hub_test
