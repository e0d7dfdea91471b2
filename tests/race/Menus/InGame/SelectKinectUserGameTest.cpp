// The motion-sensor user carousel on the booted game's menu: shown, it
// starts empty and its arrows do nothing; with users it slides card by card
// (a press mid-slide is lost), stops at both ends, crops each user's
// picture by the user's size, and its toggle flips the texts and the icon.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/ui/ui_element.h"
#include "race/Menus/InGame/MenuInGameSelectKinectUser.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "tests/support/ui/UIDriver.h"

namespace select_kinect_user_test {
namespace {

using User = MenuInGameSelectKinectUser::User;
constexpr const char* kScreen = "MenuInGameSelectKinectUser/";

// Each test boots its own game through Boot() and then drives the screen with ui, which exists
// only after the game has reached its menu.
class SelectKinectUserGameTest : public menu_test::MenuGameFixture {
 protected:
  void TearDown() override {
    // The driver steps frames through a lambda that captures this fixture, so it goes before the
    // base class takes the game down.
    ui.reset();
    MenuGameFixture::TearDown();
  }
  // Returns null when the game does not start, the menu never runs or the registered screen is of
  // another class, so a test checks the result before using it.
  MenuInGameSelectKinectUser* Boot() {
    CopyBundledData();
    if (!StartGame("-nologos") || !StepUntilMenuRuns()) return nullptr;
    ui = std::make_unique<ui_driver::UIDriver>([this](int n) { Frames(n); });
    Frames(60);
    const int id = Menu()->RegisterUIScreen("data\\menu\\scr\\MenuInGameSelectKinectUser.xui", 1, 0, "", -1);
    Menu()->ShowMenuScreen(id, nullptr, false, -1);
    Frames(60);
    return dynamic_cast<MenuInGameSelectKinectUser*>(Menu()->GetUIScreen(id));
  }
  // A failed ASSERT in here leaves only this helper; the calling test records the failure and
  // carries on with its next line.
  void Click(const char* button) { ASSERT_TRUE(ui->ClickElement((std::string(kScreen) + button).c_str())) << button; }
  static IUIElement* Part(const MenuInGameSelectKinectUser& screen, int card, const char* name) {
    IUIGroup* group = screen.GetCard(card);
    return group ? group->FindElement(name, false) : nullptr;
  }
  // A missing element or one that is not a text gives "?", which matches none of the expected
  // texts, so the comparison fails instead of dereferencing null.
  static std::wstring Shown(IUIElement* element) {
    auto* text = dynamic_cast<IUIText*>(element);
    return text ? text->GetShownText() : L"?";
  }
  // Which cards show a user, as "01234" with '-' for an empty card.
  static std::string Cards(const MenuInGameSelectKinectUser& screen) {
    std::string shown;
    for (int i = 0; i < MenuInGameSelectKinectUser::kCards; ++i) {
      // The mask decides whether a card counts as shown; the picture and the subtitle must agree
      // with it, so a half-hidden card fails even if the string matches.
      const bool mask = Part(screen, i, "Mask")->IsVisible();
      EXPECT_EQ(Part(screen, i, "Image")->IsVisible(), mask) << i;
      EXPECT_EQ(Part(screen, i, "Subtitle")->IsVisible(), mask) << i;
      // One digit per card keeps the string position equal to the card index, which holds for up
      // to ten cards.
      shown += mask ? static_cast<char>('0' + i) : '-';
    }
    return shown;
  }
  std::unique_ptr<ui_driver::UIDriver> ui;
};

TEST_F(SelectKinectUserGameTest, AnEmptyListHidesEveryCardTheArrowsDoNothingAndTheToggleFlipsTheTexts) {
  MenuInGameSelectKinectUser* screen = Boot();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Cards(*screen), "-----");
  Click("ID_LEFT");
  Click("ID_RIGHT");
  Frames(30);
  EXPECT_FALSE(screen->IsSliding());
  EXPECT_EQ(screen->GetCurrentUser(), 0);
  EXPECT_EQ(Cards(*screen), "-----");

  auto* icon = dynamic_cast<IUIImage*>(screen->FindElement("KINECT_ICON"));
  ASSERT_NE(icon, nullptr);
  // The button names what a press will do and the text what holds now, so they read opposite. The
  // third row repeats the first to prove that a second press leads back.
  const struct {
    bool on;
    const wchar_t* button;
    const char* icon;
    const wchar_t* text;
  } states[] = {{true, L"Turn motion steering off", "menu_kinect_icon_on", L"Motion steering is on"},
                {false, L"Turn motion steering on", "menu_kinect_icon_off", L"Motion steering is off"},
                {true, L"Turn motion steering off", "menu_kinect_icon_on", L"Motion steering is on"}};
  for (const auto& state : states) {
    SCOPED_TRACE(state.on);
    EXPECT_EQ(screen->IsKinectOn(), state.on);
    EXPECT_EQ(Shown(screen->FindElement("ID_TOGGLE")->FindElement("Label", false)), state.button);
    EXPECT_EQ(std::string(icon->GetTexture()), state.icon);
    EXPECT_EQ(Shown(screen->FindElement("KINECT_TEXT")), state.text);
    // Pressed after the checks: the first row sees the screen as it opened, and each later row
    // sees the result of the press before it.
    Click("ID_TOGGLE");
    Frames(2);
  }
}

TEST_F(SelectKinectUserGameTest, TheCarouselSlidesOneUserAPressStopsAtBothEndsAndIgnoresPressesMidSlide) {
  MenuInGameSelectKinectUser* screen = Boot();
  ASSERT_NE(screen, nullptr);
  // A user stands on card 2 + its index - the current user: three users fill cards 2 to 4 at
  // first, 1 to 3 after one step and 0 to 2 after two.
  screen->Users() = {User{0.5f, 0.5f, 1.0f, 1}, User{0.5f, 0.5f, 1.0f, 1}, User{0.5f, 0.5f, 1.0f, 1}};
  Frames(2);
  EXPECT_EQ(Cards(*screen), "--234") << "the first user stands on the middle card";
  EXPECT_EQ(Shown(Part(*screen, 2, "Subtitle")), L"Player 01");
  EXPECT_EQ(Shown(Part(*screen, 4, "Subtitle")), L"Player 03");

  Click("ID_LEFT");
  EXPECT_FALSE(screen->IsSliding()) << "no user before the first";
  Click("ID_RIGHT");
  EXPECT_TRUE(screen->IsSliding());
  Click("ID_RIGHT");  // lost: the cards are still sliding
  ASSERT_TRUE(ui->RunUntil([&] { return !screen->IsSliding(); }, 120));
  Frames(2);
  // Had the press during the slide been queued, this would be 2.
  EXPECT_EQ(screen->GetCurrentUser(), 1);
  EXPECT_EQ(Cards(*screen), "-123-");
  EXPECT_EQ(Shown(Part(*screen, 2, "Subtitle")), L"Player 02");

  Click("ID_RIGHT");
  ASSERT_TRUE(ui->RunUntil([&] { return !screen->IsSliding(); }, 120));
  Frames(2);
  EXPECT_EQ(screen->GetCurrentUser(), 2);
  Click("ID_RIGHT");
  EXPECT_FALSE(screen->IsSliding()) << "no user after the last";
  EXPECT_EQ(Cards(*screen), "012--");
}

TEST_F(SelectKinectUserGameTest, EachPictureIsZoomedByTheUsersSizeAndASizelessUserShowsNone) {
  // The rows fit 0.4 / size held between 0.1 and 0.5: 0.4 gives 1.0, cut to 0.5; 8.0 gives 0.05,
  // raised to 0.1; 1.0 gives 0.4.
  const struct {
    float size;
    bool picture;
    float zoom;
  } cases[] = {{0.4f, true, 0.5f}, {8.0f, true, 0.1f}, {1.0f, true, 0.4f}, {0.0f, false, 0.0f}, {-2.0f, false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    // No row expects -1, so a call that reports a picture without writing the zoom fails.
    float zoom = -1.0f;
    EXPECT_EQ(MenuInGameSelectKinectUser::PictureZoom(c.size, zoom), c.picture);
    if (c.picture) {
      EXPECT_FLOAT_EQ(zoom, c.zoom);
    }
  }

  MenuInGameSelectKinectUser* screen = Boot();
  ASSERT_NE(screen, nullptr);
  // Middle card: size 0.4 (twice the picture); the next: size 0.
  screen->Users() = {User{0.5f, 0.5f, 0.4f, 1}, User{0.5f, 0.5f, 0.0f, 1}};
  Frames(2);
  auto* image = dynamic_cast<IUIImage*>(Part(*screen, 2, "Image"));
  auto* mask = dynamic_cast<IUIImage*>(Part(*screen, 2, "Mask"));
  ASSERT_TRUE(image && mask);
  // The scale is the inverse of the zoom: size 0.4 gives zoom 0.5, hence 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(image->GetScale().x, 2.0f);
  EXPECT_FLOAT_EQ(image->GetScale().y, 2.0f);
  // Centred on the user, then pulled in so the picture covers the mask.
  const vec3 size = image->GetSize();
  // At scale 2 the picture is twice size.x wide, so a user at 0.5 lies size.x from its left edge;
  // taking that from the mask's middle puts the user there.
  EXPECT_FLOAT_EQ(image->GetRelativePos().x, mask->GetRelativePos().x + mask->GetSize().x / 2 - size.x);
  EXPECT_FLOAT_EQ(image->GetRelativePos().y, mask->GetRelativePos().y + mask->GetSize().y / 2 - size.y);
  EXPECT_FLOAT_EQ(dynamic_cast<IUIImage*>(Part(*screen, 3, "Image"))->GetScale().x, 0.0f);
  EXPECT_FLOAT_EQ(dynamic_cast<IUIImage*>(Part(*screen, 4, "Image"))->GetScale().x, 0.0f) << "no user on it";
}

}  // namespace
}  // namespace select_kinect_user_test
