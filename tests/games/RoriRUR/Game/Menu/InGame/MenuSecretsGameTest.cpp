// The secrets gallery and its viewer, reached as a player reaches them: the
// single-player hub's Secrets button, the cards by keys, Enter on a card for
// the viewer, and back. The secrets are the test's own file, found in the
// profile the way races find them.

#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Campaign/Secret.h"
#include "games/RoriRUR/Game/Campaign/SecretsManager.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuSecret.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuSecrets.h"
#include "games/RoriRUR/Game/Menu/Screens/UIGameMovieBackground.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/ui/Menus/Story/SingleplayerHubFixture.h"

namespace singleplayer_hub_test {
namespace {

// Fifteen cards: every fifth a memories card with two recordings, the
// first of them named after its speaker.
std::string SecretsFile() {
  std::string text = "!Secret(s)\n!ItemId(i)\n!Type(i)\n!Name(s)\n!Description(s)\n!Texture(s)\n!Sound(s)\n";
  for (int i = 0; i < 15; ++i) {
    const std::string id = std::to_string(101 + i);
    text += "Secret(\"Card" + id + "\") {\n  ItemId(" + id + ")\n  Type(" + (i % 5 == 0 ? "1" : "0") +
            ")\n  Name(\"&Card_" + id + "&\")\n  Description(\"&Card_" + id + "_Desc&\")\n  Texture(\"card_" + id +
            ".tga\")\n";
    if (i % 5 == 0) {
      text += "  Sound(\"Data/Sounds/Speech/Secrets/Dace_01.wav\")\n  Sound(\"Data/Sounds/DoorOpen.wav\")\n";
    }
    text += "}\n";
  }
  return text;
}

class MenuSecretsGameTest : public MenuSingleplayerGameTest {
 protected:
  void TearDown() override {
    if (g_pSettings) g_pSettings->m_Subtitles = 0;
    MenuSingleplayerGameTest::TearDown();
  }
  static SecretsManager* Manager() { return GallerySecretsManager(); }
  static MenuSecrets* Gallery() { return ScreenOf<MenuSecrets>(g_MainMenuScreenIds.secrets); }
  static MenuSecret* Viewer() { return ScreenOf<MenuSecret>(g_MainMenuScreenIds.secretViewer); }
  // The hub with `earlier` cards found before and `fresh` found since the
  // player last looked.
  MenuSingleplayer* HubWithFound(int earlier, int fresh,
                                 const std::string& debugconf = "!UseDeveloperKeys()\nUseDeveloperKeys()\n") {
    WriteDataFile("Data/Secrets.scr", SecretsFile());
    MenuSingleplayer* hub = WalkToHub(debugconf);
    SecretsManager* manager = Manager();
    if (!hub || !manager) return nullptr;
    for (int i = 0; i < earlier; ++i) manager->SetFound(manager->FindById(101 + i), true);
    manager->Sort();
    manager->TakeNewFoundCount(true);
    for (int i = earlier; i < earlier + fresh; ++i) manager->MarkFoundById(101 + i);
    return hub;
  }
  MenuSecrets* OpenGallery(MenuSingleplayer* hub) {
    for (int i = 0; i < 8 && FocusName(hub) != "ButtonSecrets"; ++i) PressKey(kDown);
    if (FocusName(hub) != "ButtonSecrets") return nullptr;
    PressKey(kEnter);
    return WaitForScreen(g_MainMenuScreenIds.secrets) ? Gallery() : nullptr;
  }
  // From a card to the named button under the cards; Left and Right walk
  // the buttons.
  void FocusButton(MenuSecrets* gallery, const char* name) {
    for (int i = 0; i < 6 && FocusName(gallery) != name; ++i) {
      const std::string focus = FocusName(gallery);
      if (focus.rfind("B_Secret_", 0) != 0) {
        PressKey(std::string(name) == "B_Next" ? kRight : 203);
      } else {
        // Up from the top row and down from the bottom row reach the
        // buttons; the first column's is Prev, which may be shut.
        const bool top = focus[focus.size() - 2] == '0';
        PressKey(focus.back() == '0' && std::string(name) == "B_Next" ? kRight : top ? kUp : kDown);
      }
    }
  }
  static std::wstring TextOf(IUIText* text) { return text ? text->GetShownText() : L"?"; }
  static std::vector<bool> VisibleSlots(MenuSecrets* gallery) {
    std::vector<bool> shown;
    for (int i = 0; i < MenuSecrets::kPageSize; ++i) shown.push_back(gallery->GetSlot(i)->GetButton()->IsVisible());
    return shown;
  }
};

TEST_F(MenuSecretsGameTest, TheGalleryOpensOnTheNewestCardsPageAndPagesByKeys) {
  MenuSingleplayer* hub = HubWithFound(11, 2);
  ASSERT_NE(hub, nullptr);
  MenuSecrets* gallery = OpenGallery(hub);
  ASSERT_NE(gallery, nullptr);
  // Two fresh finds: the first of them, the twelfth card, is the one shown.
  EXPECT_EQ(gallery->GetPage(), 1);
  EXPECT_EQ(TextOf(gallery->GetPageText()), L"Page 2 of 3");
  EXPECT_EQ(TextOf(gallery->GetProgressText()), L"Secrets found 13 of 15");
  EXPECT_EQ(Manager()->TakeNewFoundCount(false), 0) << "the gallery has shown the new ones";
  EXPECT_TRUE(StepUntil([gallery] { return gallery->GetSlot(5)->IsFocused(); }, 60));
  EXPECT_EQ(VisibleSlots(gallery), std::vector<bool>(6, true));
  EXPECT_TRUE(gallery->GetPrevButton()->IsEnabled());
  EXPECT_TRUE(gallery->GetNextButton()->IsEnabled()) << "the thirteenth card is found";

  FocusButton(gallery, "B_Next");
  ASSERT_EQ(FocusName(gallery), "B_Next");
  PressKey(kEnter);
  ASSERT_EQ(gallery->GetPage(), 2);
  EXPECT_EQ(TextOf(gallery->GetPageText()), L"Page 3 of 3");
  // Found or not, the last page's three cards are dealt one by one.
  EXPECT_EQ(VisibleSlots(gallery), std::vector<bool>(6, false));
  Frames(7);
  EXPECT_EQ(VisibleSlots(gallery), (std::vector<bool>{true, false, false, false, false, false}));
  EXPECT_TRUE(StepUntil([gallery] { return gallery->GetSlot(0)->IsFocused(); }, 60));
  EXPECT_TRUE(gallery->GetSlot(0)->GetButton()->IsEnabled());
  EXPECT_FALSE(gallery->GetSlot(1)->GetButton()->IsEnabled()) << "a card not found yet stays shut";
  EXPECT_FALSE(gallery->GetSlot(3)->HasSecret()) << "the file holds no sixteenth card";
  EXPECT_FALSE(gallery->GetNextButton()->IsEnabled());

  FocusButton(gallery, "B_Prev");
  ASSERT_EQ(FocusName(gallery), "B_Prev");
  PressKey(kEnter);
  EXPECT_EQ(gallery->GetPage(), 1);
  Frames(60);
  EXPECT_EQ(FocusName(gallery), "B_Prev") << "paging back keeps the player on the button";
}

TEST_F(MenuSecretsGameTest, NextStaysShutWhileTheNextPagesFirstCardIsNotFound) {
  MenuSingleplayer* hub = HubWithFound(12, 0);
  ASSERT_NE(hub, nullptr);
  MenuSecrets* gallery = OpenGallery(hub);
  ASSERT_NE(gallery, nullptr);
  EXPECT_EQ(gallery->GetPage(), 0) << "nothing new: the first page";
  EXPECT_EQ(TextOf(gallery->GetPageText()), L"Page 1 of 2");
  EXPECT_TRUE(StepUntil([gallery] { return gallery->GetSlot(0)->IsFocused(); }, 60));
  EXPECT_FALSE(gallery->GetPrevButton()->IsEnabled());
  FocusButton(gallery, "B_Next");
  PressKey(kEnter);
  ASSERT_EQ(gallery->GetPage(), 1);
  EXPECT_FALSE(gallery->GetNextButton()->IsEnabled()) << "the thirteenth card is not found";
}

TEST_F(MenuSecretsGameTest, WithNothingFoundTheGallerySaysSoAndGoesBack) {
  MenuSingleplayer* hub = HubWithFound(0, 0);
  ASSERT_NE(hub, nullptr);
  ASSERT_NE(OpenGallery(hub), nullptr);
  ASSERT_TRUE(StepUntil([] { return VisibleDialog() != nullptr; }, 60));
  CloseDialog();
  EXPECT_TRUE(WaitForScreen(g_MainMenuScreenIds.singleplayerHub));
}

// With the developers' cheats the pad's hidden combination in the gallery
// marks every card found, and a second time all lost but one.
TEST_F(MenuSecretsGameTest, TheHiddenCombinationFindsEveryCardAndThenLosesAllButOne) {
  MenuSingleplayer* hub = HubWithFound(
      3, 0, "!UseDeveloperKeys()\nUseDeveloperKeys()\n!UseDeveloperCheats()\nUseDeveloperCheats()\n");
  ASSERT_NE(hub, nullptr);
  const auto combination = [this] {
    for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, true);
    Frames(2);
    for (int button : {0xF0A, 0xF10, 0xF11}) engine::Devices().InjectJoyButton(0, button, false);
    Frames(2);
  };
  ASSERT_NE(OpenGallery(hub), nullptr);
  combination();
  EXPECT_EQ(Manager()->CountFound(-1), 15);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.singleplayerHub)) << "the gallery goes back";
  ASSERT_NE(OpenGallery(hub), nullptr);
  EXPECT_EQ(TextOf(Gallery()->GetProgressText()), L"Secrets found 15 of 15");
  combination();
  EXPECT_EQ(Manager()->CountFound(-1), 1) << "never an empty gallery";
}

TEST_F(MenuSecretsGameTest, TheViewerPlaysAMemoriesCardsRecordingsWithSubtitlesAndShowsAPicturesTexts) {
  MenuSingleplayer* hub = HubWithFound(6, 0);
  ASSERT_NE(hub, nullptr);
  g_pSettings->m_Subtitles = 1;
  MenuSecrets* gallery = OpenGallery(hub);
  ASSERT_NE(gallery, nullptr);
  ASSERT_TRUE(StepUntil([gallery] { return gallery->GetSlot(0)->IsFocused(); }, 60));
  ASSERT_EQ(gallery->GetSlot(0)->GetSecret()->m_Type, 1);
  PressKey(kEnter);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.secretViewer));
  MenuSecret* viewer = Viewer();
  ASSERT_NE(viewer, nullptr);
  ASSERT_NE(viewer->GetDisplayed(), nullptr);
  EXPECT_EQ(viewer->GetDisplayed()->m_ItemId, 101);
  EXPECT_EQ(TextOf(viewer->GetNameText()), L"") << "a memories card speaks instead";
  EXPECT_EQ(TextOf(viewer->GetProgressText()), L"Card 1 of 15");
  EXPECT_EQ(FocusName(viewer), "B_Back");
  EXPECT_FALSE(viewer->GetPrevButton()->IsEnabled());
  EXPECT_TRUE(viewer->GetNextButton()->IsEnabled());

  ASSERT_TRUE(StepUntil([viewer] { return viewer->GetSoundHandle() != 0; }, 90));
  const int first = viewer->GetSoundHandle();
  ASSERT_NE(engine::Sound().GetStart(first), nullptr);
  EXPECT_EQ(engine::Sound().GetStart(first)->name, "Data/Sounds/Speech/Secrets/Dace_01.wav");
  auto* background = dynamic_cast<UIGameMovieBackground*>(Menu()->GetUIScreen(g_MainMenuScreenIds.movieBackground));
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->AreSubtitlesVisible());
  EXPECT_STREQ(background->GetSubtitleTextElement()->GetText(), "&Dace_Name&: &Dace_01&");
  EXPECT_TRUE(background->IsActuallyVisible());
  // The second recording follows half a second after the first one's end.
  const float length = viewer->GetWaveDuration("Data/Sounds/Speech/Secrets/Dace_01.wav");
  ASSERT_GT(length, 0.5f);
  Frames(static_cast<int>(length * 60.0f) + 20);
  EXPECT_EQ(viewer->GetSoundHandle(), first) << "the gap after the first has not passed";
  ASSERT_TRUE(StepUntil([viewer, first] { return viewer->GetSoundHandle() != first; }, 30));
  EXPECT_EQ(viewer->GetSoundIndex(), 1);
  EXPECT_FALSE(engine::Sound().IsPlaying(first));
  EXPECT_TRUE(background->AreSubtitlesVisible());
  EXPECT_STREQ(background->GetSubtitleTextElement()->GetText(), "&DoorOpen&");

  // Right to Next: the picture card after it speaks no line and shows its texts.
  PressKey(kRight);
  ASSERT_EQ(FocusName(viewer), "B_Next");
  PressKey(kEnter);
  ASSERT_EQ(viewer->GetDisplayed()->m_ItemId, 102);
  EXPECT_EQ(viewer->GetSoundHandle(), 0);
  EXPECT_FALSE(background->AreSubtitlesVisible()) << "the line went with its recording";
  EXPECT_EQ(std::string(viewer->GetNameText()->GetText()), "&Card_102&");
  EXPECT_EQ(std::string(viewer->GetDescriptionText()->GetText()), "&Card_102_Desc&");
  Frames(120);
  EXPECT_EQ(viewer->GetSoundHandle(), 0) << "a picture plays nothing";

  // Back hides the card, and the gallery focuses the one last shown.
  PressKey(kEscape);
  EXPECT_EQ(viewer->GetDisplayed(), nullptr);
  ASSERT_TRUE(WaitForScreen(g_MainMenuScreenIds.secrets));
  EXPECT_TRUE(StepUntil([gallery] { return gallery->GetSlot(1)->IsFocused(); }, 60));
}

TEST(MenuSecretSubtitle, TheSpeakerComesFromTheFileNameCaseSensitively) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Data/Sounds/Dace_01.wav", "&Dace_Name&: &Dace_01&"},
      {"Data/Sounds/dace_01.wav", "&dace_01&"},
      {"Sounds\\Ansel_intro.ogg", "&Ansel_Name&: &Ansel_intro&"},
      {"Garrick_04", "&Garrick_Name&: &Garrick_04&"},
      {"a.b/noext", "&noext&"},
  };
  for (const auto& [path, subtitle] : cases) EXPECT_EQ(MenuSecret::SubtitleFor(path), subtitle) << path;
}

}  // namespace
}  // namespace singleplayer_hub_test
