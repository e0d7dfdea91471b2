// Random images and masked texts on the booted game: images inside buttons,
// an option selector and an option slider on the fade screen, their frames
// and jitter read from the shader constants the game sets each frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Random.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "tests/ui/Widgets/WidgetGameFixture.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Text/UIMaskedText.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"
#include "ui/Widgets/Text/UIRandomImage.h"

namespace widget_test {
namespace {

// Must equal the "0.25" that Image() writes as NextTextureStrideX. ShownFrame() divides by it, so
// changing one without the other gives wrong frame numbers.
constexpr float kStride = 0.25f;

// The value goes between quotes as it stands, without escaping. Numbers and booleans are passed as
// text too, since the layout header in Boot() declares prop as two strings.
std::string Prop(const char* name, const std::string& value) {
  return "  prop(\"" + std::string(name) + "\", \"" + value + "\")\n";
}

// The button's fields with its opacity change replaced, loaded back as a
// layout's field stream would give them.
void SetOpacityChange(UIButton* button, uint8_t percent) {
  IUIBinaryStream saved;
  button->SaveObjectFields(saved);
  std::vector<uint8_t> bytes = saved.GetBytes();
  const std::string name = "m_OpacityChange";
  // The value byte directly follows the field's name in the stream, so finding the name is enough
  // to locate the byte to patch.
  const auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
  // A fatal assertion here leaves this helper but not the test that called it; the lines after the
  // call still run.
  ASSERT_NE(at, bytes.end());
  *(at + static_cast<std::ptrdiff_t>(name.size())) = percent;
  IUIBinaryStream patched(bytes);
  button->LoadObjectFields(patched);
  // Reading the value back proves that the patched byte was the opacity change and that the button
  // accepted the stream.
  ASSERT_EQ(button->GetOpacityChange(), percent);
}

// An image of `frames` frames in the texture `texture`, one stride a frame.
std::string Image(const char* name, int frames, int changePercent, const std::string& extra = "",
                  const char* texture = "menu/frame") {
  return " element(\"UIRandomImage\", \"" + std::string(name) + "\") {\n  texture(\"" + texture + "\")\n" +
         Prop("NumFrames", std::to_string(frames)) + Prop("ChangePercent", std::to_string(changePercent)) +
         Prop("NextTextureStrideX", "0.25") + extra + " }\n";
}

std::string Button(const char* name, const std::string& inner, float y = 100.0f) {
  return "element(\"UIButton\", \"" + std::string(name) + "\") {\n pos(100.0, " + std::to_string(y) +
         ")\n size(300.0, 40.0)\n" + inner + "}\n";
}

class UIRandomImageGameTest : public WidgetGameFixture {
 protected:
  // The path starts at the screen, as in "Fade/Btn/Img". An element of another type gives null, so
  // tests check the result before relying on it.
  UIRandomImage* Img(const char* path) const { return dynamic_cast<UIRandomImage*>(ui->Find(path)); }
  static int ShownFrame(const UIRandomImage* image) {
    // Constant 5's x is the texture offset of the shown frame. Adding a half rounds to the nearest
    // frame: 0.75 / 0.25 + 0.5 = 3.5, which truncates to 3, and a value slightly under 0.75 still
    // gives 3.
    return static_cast<int>(image->GetConst(5).x / kStride + 0.5f);
  }
  static std::pair<float, float> Offset(const UIRandomImage* image) {
    return {image->GetConst(6).x, image->GetConst(6).y};
  }
  // Points at the level's live tables, so clearing them here changes what the images read on their
  // next tick. Null when the running module is not a Level.
  RandomImageTables* Tables() const {
    auto* level = dynamic_cast<Level*>(Module());
    return level ? &level->GetRandomImageTables() : nullptr;
  }
  // Starts the images afresh from a known stream, as after a menu screen hid.
  void Restart(int64_t seed) {
    // Booting and focusing have already run with the tables and the random stream, so both are
    // reset. Seeding alone would leave old histories steering the picks; clearing alone would
    // leave the stream at an unknown place.
    Tables()->Clear();
    RandomSetSeed(seed);
  }
};

TEST_F(UIRandomImageGameTest, AFocusedImageSwitchesToAnotherFrameAvoidingTheTexturesRecentOnes) {
  struct Case {
    int frames;
    int changePercent;
  };
  // One frame has nothing to switch to, two can only alternate, and three or more must also avoid
  // recent frames. The last case has frames to spare but a zero chance, so it must stay put.
  const Case cases[] = {{1, 100}, {2, 100}, {3, 100}, {4, 100}, {7, 100}, {3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("frames " + std::to_string(c.frames) + ", change " + std::to_string(c.changePercent));
    // Histories are keyed by texture name, so each case gets its own, such as "menu/frames3_0"
    // beside "menu/frames3_100".
    const std::string texture = "menu/frames" + std::to_string(c.frames) + "_" + std::to_string(c.changePercent);
    ASSERT_NE(Boot(Button("Btn", Image("Img", c.frames, c.changePercent, Prop("RandomizeOnFocus", "true"),
                                       texture.c_str()))),
              nullptr);
    UIRandomImage* image = Img("Fade/Btn/Img");
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(Widget("Btn")->SetFocus(true));
    Restart(11);
    // The first tick after the restart makes the opening pick and fills the history, so the loop
    // below starts from a valid state.
    ui->Tick();
    int switches = 0;
    std::set<std::pair<float, float>> offsets;
    for (int frame = 0; frame < 240; ++frame) {
      const int before = ShownFrame(image);
      const bool kept = Tables()->histories.count(texture) == 1;
      EXPECT_EQ(kept, c.frames >= 2);
      // Copied before the tick, because a switch is judged against the history as it stood when
      // the pick was made, and the tick may write to it.
      const STextureHistory history = kept ? Tables()->histories[texture] : STextureHistory{};
      ui->Tick();
      const int now = ShownFrame(image);
      offsets.insert(Offset(image));
      EXPECT_LT(now, c.frames);
      EXPECT_EQ(now, image->GetFrame());
      if (now == before) continue;
      ++switches;
      if (c.frames == 2) {
        EXPECT_EQ(now, 1 - before);
      }
      // Besides the shown frame, at most frames - 2 others can be ruled out while one stays free
      // to pick. That is 1 slot for three frames and 2 for four; for one or two frames the count
      // is -1 or 0 and the loop does not run.
      const int checked = std::min(c.frames - 2, STextureHistory::kSlots);
      for (int slot = 0; slot < checked; ++slot) {
        EXPECT_NE(now, history.frames[slot]) << "slot " << slot;
      }
    }
    EXPECT_GT(offsets.size(), 10u);  // jittering all along
    if (c.frames < 2 || c.changePercent == 0) {
      EXPECT_EQ(switches, 0);
    } else {
      EXPECT_GT(switches, 10);
    }
    // Each case boots a fresh game. Tearing down first and setting up again keeps the pair
    // balanced for the framework's own TearDown() at the end of the test.
    TearDown();
    SetUp();
  }
}

TEST_F(UIRandomImageGameTest, WithThreeFramesEachSwitchAvoidsTheShownFrameAndTheFirstHistorySlot) {
  ASSERT_NE(Boot(Button("Btn", Image("Img", 3, 100, Prop("RandomizeOnFocus", "true"), "menu/three"))), nullptr);
  UIRandomImage* image = Img("Fade/Btn/Img");
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(Widget("Btn")->SetFocus(true));
  Restart(5);
  ui->Tick();
  int forced = 0;
  for (int frame = 0; frame < 240; ++frame) {
    const int before = ShownFrame(image);
    ASSERT_EQ(Tables()->histories.count("menu/three"), 1u);
    // Read before the tick for the same reason as above. The count check comes first because
    // operator[] would quietly insert an empty history for a missing key.
    const int slot0 = Tables()->histories["menu/three"].frames[0];
    ui->Tick();
    const int now = ShownFrame(image);
    if (now == before) continue;
    EXPECT_NE(now, slot0);
    // When slot 0 holds the shown frame itself, two frames remain open and the pick cannot be
    // predicted. Otherwise two different frames are barred and the third is certain.
    if (slot0 != before) {
      // The frame numbers 0, 1 and 2 add up to 3, so with 2 shown and 0 in the slot the result
      // must be 3 - 2 - 0 = 1.
      EXPECT_EQ(now, 3 - before - slot0);  // the one frame left
      ++forced;
    }
  }
  // Without this the test would pass even if the certain case had not come up once.
  EXPECT_GT(forced, 0);
}

TEST_F(UIRandomImageGameTest, JitterStaysInItsRangeAndAnIdleImageCentresOnlyWhenAsked) {
  ASSERT_NE(Boot(Button("Btn", Image("Centred", 1, 0, Prop("RandomizeOnFocus", "true")) +
                                   Image("Kept", 1, 0, Prop("RandomizeOnFocus", "true") +
                                                           Prop("CenterWhileIdle", "false") +
                                                           Prop("RandomizeMulFactor", "2.0")) +
                                   Image("Flat", 1, 0, Prop("UseOpacityChange", "false"))) +
                 Button("Other", "", 200.0f) +
                 "element(\"UIRandomImage\", \"Loose\") {\n" + Prop("RandomizeOnFocus", "true") + "}\n"),
            nullptr);
  UIRandomImage* centred = Img("Fade/Btn/Centred");
  UIRandomImage* kept = Img("Fade/Btn/Kept");
  UIRandomImage* loose = Img("Fade/Loose");
  ASSERT_TRUE(centred && kept && loose);
  // The jitter scale is 1 at the fixture's usual 1280 x 720, so the ranges below are plain
  // numbers. "Kept" has RandomizeMulFactor 2.0, which doubles them from 5 and 2 to 10 and 4.
  EXPECT_FLOAT_EQ(UIRandomImage::GetJitterX(), 1.0f);
  EXPECT_FLOAT_EQ(UIRandomImage::GetJitterY(), 1.0f);
  ui->Tick(30);
  EXPECT_EQ(Offset(centred), std::make_pair(0.0f, 0.0f));  // nobody focused yet
  ASSERT_TRUE(Widget("Btn")->SetFocus(true));
  for (int frame = 0; frame < 120; ++frame) {
    ui->Tick();
    const auto [x, y] = Offset(centred);
    EXPECT_TRUE(x >= -5.0f && x < 5.0f && y >= -2.0f && y < 2.0f) << x << ", " << y;
    const auto [keptX, keptY] = Offset(kept);
    EXPECT_TRUE(keptX >= -10.0f && keptX < 10.0f && keptY >= -4.0f && keptY < 4.0f) << keptX << ", " << keptY;
  }
  EXPECT_NE(Offset(kept), std::make_pair(0.0f, 0.0f));
  // Without a control owner an image stays still and unshaded.
  EXPECT_EQ(Offset(loose), std::make_pair(0.0f, 0.0f));
  EXPECT_FLOAT_EQ(loose->GetConst(5).w, 0.0f);
  // A button's full opacity change leaves no shading; a partial one shades
  // the images that take it.
  EXPECT_FLOAT_EQ(centred->GetConst(5).w, 0.0f);
  SetOpacityChange(Widget("Btn"), 40);
  ui->Tick();
  // The shading is what the opacity change leaves over: 40 percent gives 1 - 0.4 = 0.6. "Flat"
  // sits in the same button but has UseOpacityChange off, so it stays at 0.
  EXPECT_FLOAT_EQ(centred->GetConst(5).w, 0.6f);
  EXPECT_FLOAT_EQ(Img("Fade/Btn/Flat")->GetConst(5).w, 0.0f);

  // Focusing the other button makes the first one's images idle. One tick lets that take effect
  // before the resting offset is read.
  ASSERT_TRUE(Widget("Other")->SetFocus(true));
  ui->Tick();
  const auto last = Offset(kept);
  ui->Tick(30);
  EXPECT_EQ(Offset(centred), std::make_pair(0.0f, 0.0f));
  EXPECT_EQ(Offset(kept), last);
  // Rules out the trivial case in which the kept offset happened to be the centre, where the
  // comparison above would prove nothing.
  EXPECT_NE(last, std::make_pair(0.0f, 0.0f));
}

TEST_F(UIRandomImageGameTest, TwoImagesOfOneTextureShareItsHistory) {
  ASSERT_NE(Boot(Button("Btn", Image("A", 3, 0, "", "menu/shared") + Image("B", 3, 0, "", "menu/shared") +
                                   Image("C", 3, 0, "", "menu/own"))),
            nullptr);
  UIRandomImage* a = Img("Fade/Btn/A");
  UIRandomImage* b = Img("Fade/Btn/B");
  ASSERT_TRUE(a && b);
  // Two independent picks among three frames would match about one time in three, so twelve seeds
  // in a row without a match would be under a one percent chance if the history were not shared.
  for (int64_t seed = 1; seed <= 12; ++seed) {
    // The images have a zero change chance and no focus, yet clearing the tables makes each pick
    // again on the next tick. That gives one fresh pair of picks per seed.
    Restart(seed);
    ui->Tick();
    // The first pick writes the history; the second avoids what it holds.
    EXPECT_NE(ShownFrame(a), ShownFrame(b)) << seed;
    EXPECT_EQ(Tables()->histories.count("menu/shared"), 1u);
    EXPECT_EQ(Tables()->histories["menu/shared"].frames[0], ShownFrame(a)) << seed;
    EXPECT_EQ(Tables()->histories["menu/shared"].frames[1], ShownFrame(b)) << seed;
  }
}

TEST_F(UIRandomImageGameTest, TheSameSeedGivesTheSameFramesAndJitter) {
  // Returns what it has so far on failure, because fatal assertions need a function returning
  // void. The size check after both runs turns an early exit into a test failure.
  auto record = [this]() {
    std::vector<std::vector<float>> seen;
    if (!Boot(Button("Btn", Image("Img", 5, 60, Prop("RandomizeOnFocus", "true"))))) return seen;
    UIRandomImage* image = Img("Fade/Btn/Img");
    if (!image || !Widget("Btn")->SetFocus(true)) return seen;
    Restart(42);
    for (int frame = 0; frame < 120; ++frame) {
      ui->Tick();
      seen.push_back({image->GetConst(5).x, image->GetConst(6).x, image->GetConst(6).y});
    }
    return seen;
  };
  const auto first = record();
  TearDown();
  SetUp();
  const auto second = record();
  // Two failed recordings would both be empty and compare equal, so the length is checked first.
  ASSERT_EQ(first.size(), 120u);
  EXPECT_EQ(first, second);
  std::set<std::vector<float>> distinct(first.begin(), first.end());
  // An image that stood still would also repeat itself exactly; this shows that the compared runs
  // really varied.
  EXPECT_GT(distinct.size(), 10u);
}

TEST_F(UIRandomImageGameTest, AnImageLightsUpWithTheHoveredArrowOfItsSelector) {
  // The two shade images are alike except for their names, so a difference in how they move comes
  // from which arrow each one belongs to.
  const std::string selector =
      "element(\"UIOptionTextSelect\", \"Sel\") {\n pos(100.0, 100.0)\n size(300.0, 40.0)\n"
      " element(\"IUIText\", \"OptionText\") {\n }\n"
      " element(\"IUIImage\", \"LeftArrowKelvo\") {\n  pos(0.0, 0.0)\n  size(40.0, 40.0)\n }\n"
      " element(\"IUIImage\", \"RightArrowKelvo\") {\n  pos(260.0, 0.0)\n  size(40.0, 40.0)\n }\n" +
      Image("RAShade", 1, 0) + Image("LAShade", 1, 0) + "}\n";
  ASSERT_NE(Boot(selector), nullptr);
  auto* sel = Widget<UIOptionTextSelect>("Sel");
  ASSERT_NE(sel, nullptr);
  for (int value : {0, 1, 2}) sel->AddOption(std::to_wstring(value).c_str(), new UIDataInt(value));
  ui->Advance(1.0);
  ASSERT_TRUE(ui->ClickElement("Fade/Sel/RightArrowKelvo"));
  // The click leaves the pointer over the right arrow. The loop below depends on that hover
  // lasting, so it is checked first.
  ASSERT_EQ(sel->GetRightArrowState(), UIOptionTextSelect::kArrowHovered);
  std::set<std::pair<float, float>> right, left;
  for (int frame = 0; frame < 60; ++frame) {
    ui->Tick();
    right.insert(Offset(Img("Fade/Sel/RAShade")));
    left.insert(Offset(Img("Fade/Sel/LAShade")));
  }
  EXPECT_GT(right.size(), 3u);
  // The set holds exactly one offset, so the left image stood at the centre in all 60 frames.
  EXPECT_EQ(left, (std::set<std::pair<float, float>>{{0.0f, 0.0f}}));
}

TEST_F(UIRandomImageGameTest, AFittedBackgroundFollowsItsReference) {
  // "ABCD" at the default font needs 32 x 16; the text's box is 100 wide at x 20.
  const std::string label = " element(\"IUIText\", \"Label\") {\n  pos(20.0, 10.0)\n  size(100.0, 30.0)\n"
                            "  text(\"ABCD\")\n }\n"
                            " element(\"IUIGroup\", \"Box\") {\n  pos(0.0, 0.0)\n  size(60.0, 20.0)\n }\n";
  auto fitted = [](const char* name, const char* reference, const std::string& extra) {
    return " element(\"UIRandomImage\", \"" + std::string(name) + "\") {\n  pos(0.0, 0.0)\n  size(50.0, 20.0)\n" +
           Prop("AutoSizeReference", reference) + extra + " }\n";
  };
  const std::string width = Prop("AutoAdjustWidth", "true");
  ASSERT_NE(Boot(Button("Btn", label + fitted("ToBox", "Box", width) + fitted("Left", "Label", width) +
                                   fitted("Centre", "Label", width) + fitted("Right", "Label", width) +
                                   fitted("Plain", "Label", width) +
                                   fitted("Tall", "Label", Prop("AutoAdjustHeight", "true")) +
                                   fitted("ToMe", "Label", width + Prop("AutoAdjustSizeToMe", "true")))),
            nullptr);
  auto* text = dynamic_cast<IUIText*>(ui->Find("Fade/Btn/Label"));
  ASSERT_NE(text, nullptr);
  // Fitted at start-up already: the text took the frame's size and place.
  UIRandomImage* toMe = Img("Fade/Btn/ToMe");
  ASSERT_NE(toMe, nullptr);
  // The text's 32 plus the default adjustment of 10 on each side makes 52.
  EXPECT_FLOAT_EQ(toMe->GetWidth(), 52.0f);
  EXPECT_FLOAT_EQ(text->GetWidth(), 52.0f);
  EXPECT_FLOAT_EQ(text->GetHeight(), 20.0f);
  EXPECT_FLOAT_EQ(text->GetX(), 0.0f);

  // "ToMe" has moved and shrunk the text at start-up, so its layout box is put back before the
  // other images are measured against it.
  text->SetRelativePos(20.0f, 10.0f);
  text->SetSize(100.0f, 30.0f);
  struct Case {
    const char* name;
    int flags;
    float x, y, width, height;
  };
  // Left puts the frame 10 before the text's box: 20 - 10 = 10. Right ends it 10 past the box: 120
  // + 10 - 52 = 78. Centre grows about the image's own middle: -(52 - 50) / 2 = -1, as ToBox does
  // with -(80 - 50) / 2 = -15. Plain keeps its x. Tall takes 16 + 2 * 5 = 26 and moves up by 3.
  const Case cases[] = {
      {"ToBox", 0, -15.0f, 0.0f, 80.0f, 20.0f},  {"Left", 0x10, 10.0f, 0.0f, 52.0f, 20.0f},
      {"Centre", 0x20, -1.0f, 0.0f, 52.0f, 20.0f}, {"Right", 0x40, 78.0f, 0.0f, 52.0f, 20.0f},
      {"Plain", 0, 0.0f, 0.0f, 52.0f, 20.0f},     {"Tall", 0, 0.0f, -3.0f, 50.0f, 26.0f},
  };
  for (const Case& c : cases) {
    UIRandomImage* image = Img((std::string("Fade/Btn/") + c.name).c_str());
    ASSERT_NE(image, nullptr) << c.name;
    // The images were already fitted at start-up. Starting again from 50 x 20 at the origin keeps
    // the expected shifts from building on an earlier fit.
    image->SetRelativePos(0.0f, 0.0f);
    image->SetSize(50.0f, 20.0f);
    text->SetAlignment(c.flags);
    image->OnTextChanged();
    EXPECT_FLOAT_EQ(image->GetX(), c.x) << c.name;
    EXPECT_FLOAT_EQ(image->GetY(), c.y) << c.name;
    EXPECT_FLOAT_EQ(image->GetWidth(), c.width) << c.name;
    EXPECT_FLOAT_EQ(image->GetHeight(), c.height) << c.name;
  }
  UIRandomImage* plain = Img("Fade/Btn/Plain");
  text->SetText("");
  plain->OnTextChanged();
  // An empty text hides its background instead of leaving a bare margin, and the next text that
  // isn't empty shows it again. "AB" needs 16, so the width becomes 16 + 20 = 36.
  EXPECT_FALSE(plain->IsVisible());
  text->SetText("AB");
  plain->OnTextChanged();
  EXPECT_TRUE(plain->IsVisible());
  EXPECT_FLOAT_EQ(plain->GetWidth(), 36.0f);
}

TEST_F(UIRandomImageGameTest, PropertiesScaleWithTheScreenTemplatesSkipTheChanceAndFieldsRoundTrip) {
  // Set before booting, because sizes are scaled as the layout is loaded: twice 1280 x 720 turns
  // WidthAdjust 6 into 12. The fixture's TearDown() restores the usual size.
  engine::SetScreenSizeDirect(2560, 1440);
  const std::string skin = "template(\"Frames\") {\n prop(\"NumFrames\", \"4\")\n prop(\"ChangePercent\", \"50\")\n"
                           " prop(\"HeightAdjust\", \"3\")\n}\n";
  ASSERT_NE(Boot(skin + Button("Btn", " element(\"UIRandomImage\", \"Img\") {\n" + Prop("WidthAdjust", "6") +
                                          Prop("ChangePercent", "20") + "  skin(\"Frames\")\n }\n" +
                                          " element(\"UIRandomImage\", \"Plain\") {\n }\n")),
            nullptr);
  UIRandomImage* image = Img("Fade/Btn/Img");
  UIRandomImage* plain = Img("Fade/Btn/Plain");
  ASSERT_TRUE(image && plain);
  EXPECT_EQ(image->GetWidthAdjust(), 12);
  EXPECT_EQ(image->GetHeightAdjust(), 6);
  EXPECT_EQ(image->GetNumTextures(), 4);
  // The skin is applied after the element's own 20 and carries 50, yet 20 stays, while the skin's
  // frame count and height adjustment are taken over.
  EXPECT_EQ(image->GetChangePercent(), 20);
  EXPECT_EQ(plain->GetWidthAdjust(), 20);  // the defaults scale at creation
  EXPECT_EQ(plain->GetHeightAdjust(), 10);
  EXPECT_FLOAT_EQ(UIRandomImage::GetJitterX(), 2.0f);
  EXPECT_FLOAT_EQ(UIRandomImage::GetJitterY(), 2.0f);

  IUIBinaryStream saved;
  image->SaveObjectFields(saved);
  EXPECT_EQ(saved.PeekName(), "m_MaskPosItem");
  plain->LoadObjectFields(saved);
  EXPECT_TRUE(saved.IsGood());
  IUIBinaryStream again;
  plain->SaveObjectFields(again);
  // "Plain" began with other values, such as a width adjustment of 20 against 12, so equal bytes
  // show that loading replaced the fields it saves.
  EXPECT_EQ(again.GetBytes(), saved.GetBytes());
  EXPECT_EQ(plain->GetChangePercent(), 20);
}

TEST_F(UIRandomImageGameTest, MasksFollowTheirSources) {
  const std::string layout =
      "element(\"IUIGroup\", \"Clip\") {\n pos(10.0, 20.0)\n size(30.0, 40.0)\n}\n" +
      Button("Btn", " element(\"IUIGroup\", \"Mask\") {\n  pos(5.0, 5.0)\n  size(10.0, 10.0)\n }\n" +
                        Image("Img", 1, 0, Prop("MaskPosItem", "Mask")) +
                        " element(\"UIMaskedText\", \"Follows\") {\n" + Prop("MaskSource", "Clip") + " }\n"
                        " element(\"UIMaskedText\", \"Second\") {\n" + Prop("MaskSource2", "Clip") + " }\n"
                        " element(\"UIMaskedText\", \"Missing\") {\n" + Prop("MaskSource", "Nowhere") + " }\n");
  ASSERT_NE(Boot(layout), nullptr);
  UIRandomImage* image = Img("Fade/Btn/Img");
  auto* follows = dynamic_cast<UIMaskedText*>(ui->Find("Fade/Btn/Follows"));
  auto* second = dynamic_cast<UIMaskedText*>(ui->Find("Fade/Btn/Second"));
  auto* missing = dynamic_cast<UIMaskedText*>(ui->Find("Fade/Btn/Missing"));
  IUIElement* mask = ui->Find("Fade/Btn/Mask");
  IUIElement* clip = ui->Find("Fade/Clip");
  ASSERT_TRUE(image && follows && second && missing && mask && clip);
  auto rect = [](const IUIElement* element) {
    return std::vector<float>{element->GetScreenX(), element->GetScreenY(), element->GetWidth(), element->GetHeight()};
  };
  auto maskOf = [](const IUIElementView* view) {
    const vec4 m = view->GetMaskPosition();
    return std::vector<float>{m.x, m.y, m.z, m.w};
  };
  EXPECT_EQ(maskOf(image), rect(mask));
  EXPECT_TRUE(follows->GetUseMask());
  EXPECT_EQ(maskOf(follows), rect(clip));
  // A second source alone does not switch masking on, and a source name that matches no element
  // leaves the text unmasked without failing the boot.
  EXPECT_FALSE(second->GetUseMask());
  EXPECT_FALSE(missing->GetUseMask());
  EXPECT_FALSE(missing->HasMaskPosition());

  // Both sources move, so a mask that was read again can be told from one still holding the old
  // rectangle.
  mask->SetRelativePos(50.0f, 7.0f);
  clip->SetRelativePos(70.0f, 80.0f);
  ui->Tick(2);
  EXPECT_EQ(maskOf(image), rect(mask));  // every frame
  EXPECT_NE(maskOf(follows), rect(clip));  // only when its owner says so
  follows->OnPostUpdate();
  EXPECT_EQ(maskOf(follows), rect(clip));
  second->SetMaskPositionFrom(clip);
  // Although it was just handed Clip's position, a text without a first mask source holds none
  // after its post-update.
  second->OnPostUpdate();
  EXPECT_FALSE(second->HasMaskPosition());
}

TEST_F(UIRandomImageGameTest, TheOptionSlidersBarsReadTheirMasksAsThePositionMoves) {
  // Both groups use the same child names on purpose: each bar has to find the BarMask of its own
  // group. The different widths set later, 140 and 160, would expose a mix-up.
  const std::string slider =
      "element(\"UIOptionSlider\", \"Vol\") {\n pos(100.0, 100.0)\n size(300.0, 40.0)\n"
      " element(\"IUIGroup\", \"SubSliderGroup\") {\n  pos(50.0, 0.0)\n  size(200.0, 40.0)\n"
      "  element(\"IUIGroup\", \"BarMask\") {\n   size(100.0, 40.0)\n  }\n"
      "  element(\"UIRandomImage\", \"Bar\") {\n   prop(\"MaskPosItem\", \"BarMask\")\n  }\n }\n"
      " element(\"IUIGroup\", \"SubSliderGroupF\") {\n  pos(50.0, 0.0)\n  size(200.0, 40.0)\n"
      "  element(\"IUIGroup\", \"BarMask\") {\n   size(100.0, 40.0)\n  }\n"
      "  element(\"UIRandomImage\", \"Bar\") {\n   prop(\"MaskPosItem\", \"BarMask\")\n  }\n }\n"
      "}\n";
  ASSERT_NE(Boot(slider), nullptr);
  auto* vol = Widget<UIOptionSlider>("Vol");
  auto* bar = Img("Fade/Vol/SubSliderGroup/Bar");
  auto* barF = Img("Fade/Vol/SubSliderGroupF/Bar");
  IUIElement* mask = ui->Find("Fade/Vol/SubSliderGroup/BarMask");
  IUIElement* maskF = ui->Find("Fade/Vol/SubSliderGroupF/BarMask");
  ASSERT_TRUE(vol && bar && barF && mask && maskF);
  // Lets the bars read the original width of 100 first, so the new widths below can't come from an
  // earlier frame.
  ui->Tick();
  mask->SetSize(140.0f, 40.0f);
  maskF->SetSize(160.0f, 40.0f);
  vol->SetPosition(14, true);  // no frame between: the slider itself has the bars read
  EXPECT_FLOAT_EQ(bar->GetMaskPosition().z, 140.0f);
  EXPECT_FLOAT_EQ(barF->GetMaskPosition().z, 160.0f);
  // The slider's x of 100 plus the group's 50; the mask itself has no offset in the group.
  EXPECT_FLOAT_EQ(bar->GetMaskPosition().x, 150.0f);
}

}  // namespace
}  // namespace widget_test
