// The layout reader's refusals, the text metrics and the named-frame table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptCache.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/filesystem/crash_log.h"
#include "tests/platform/engine/ScratchWriteDir.h"
#include "tests/platform/engine/ui/UITestClasses.h"

namespace ui_test {
namespace {

// Put in front of each body so that its keywords parse and reach the layout reader. Each entry
// names a keyword and the kinds of its arguments. "wobble" is declared for that reason too: it
// gets through the parser and is refused by the reader.
constexpr const wchar_t* kDeclarations =
    L"!screen(s)\n!element(s, s)\n!pos(f, f)\n!size(f, f)\n!text(s)\n!texture(s)\n!frame(s, f)\n"
    L"!prop(s, s)\n!template(s)\n!skin(s)\n!disabled(i)\n!wobble(i)\n"
    // A layout may declare a keyword with kinds the reader does not take.
    L"!hidden(s)\n";

class UILayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ResetEngine(); }
  void TearDown() override { engine::ResetEngine(); }

  // Parses the declarations and the body from memory and builds a screen from the keywords. The
  // text is declared before the keywords and so is destroyed after them. The ids of what was built
  // are dropped here, since these cases check the screen itself.
  IUIScreen* Build(const std::wstring& body) {
    const std::wstring text = kDeclarations + body;
    std::unique_ptr<CWVPARSE_KEYWORD> keywords(ParseScriptBuffer(text.data(), text.size(), "bad.xui"));
    engine::ui::SUILayoutRequest request;
    request.path = "bad.xui";
    std::vector<int> built;
    return engine::ui::BuildUILayoutFromKeywords(keywords.get(), request, built);
  }
};

TEST_F(UILayoutTest, BadInputWritesOneLineAndTheRestOfTheScreenStillBuilds) {
  // Each body holds one mistake: a class that is unknown or abstract, a keyword the reader does
  // not take, a number out of range, a keyword that does not suit its element, or a skin that is
  // missing. The two templates that name each other must end in one complaint, not in an endless
  // walk. A position is refused in a template though an element may have one.
  const std::wstring cases[] = {
      L"element(\"NoSuchClass\", \"x\") { }",
      L"element(\"IUIElement\", \"abstract\") { }",
      L"wobble(1)",
      L"element(\"IUIImage\", \"x\") { hidden(\"yes\") }",
      L"element(\"IUIImage\", \"x\") { size(90000000000.0, 2.0) }",
      L"element(\"IUIImage\", \"x\") { size(-4.0, 2.0) }",
      L"element(\"IUIImage\", \"x\") { frame(\"Show\", -5.0) }",
      L"element(\"IUIImage\", \"x\") { text(\"not a text element\") }",
      L"element(\"IUIText\", \"x\") { texture(\"not an image\") }",
      L"element(\"IUIImage\", \"x\") { disabled(1) }",
      L"element(\"IUIImage\", \"x\") { skin(\"Missing\") }",
      L"template(\"A\") { skin(\"B\") } template(\"B\") { skin(\"A\") }"
      L" element(\"UITestControl\", \"x\") { skin(\"A\") }",
      L"template(\"A\") { pos(1.0, 2.0) }",
      L"screen(\"IUIImage\")",
  };
  fs::crashlog::Capture capture;
  for (const std::wstring& body : cases) {
    capture.clear();
    UILog().clear();
    // The good element comes after the bad entry, so a reader that gave up at the mistake would
    // leave "After" out.
    IUIScreen* screen = Build(body + L"\nelement(\"IUIImage\", \"After\") { pos(3.0, 4.0) }");
    // The bodies are plain ASCII, so narrowing them character by character loses nothing in the
    // failure messages.
    const std::string shown(body.begin(), body.end());
    ASSERT_NE(screen, nullptr) << shown;
    // None would mean the mistake was swallowed, and two that it was told twice. The capture is
    // cleared at the top of each round, so the count belongs to this body alone.
    EXPECT_EQ(capture.lines().size(), 1u) << shown << "\n" << capture.text();
    ASSERT_NE(screen->FindElement("After"), nullptr) << shown;
    // The position shows that the block of the later element was read as well, not just its
    // opening line.
    EXPECT_FLOAT_EQ(screen->FindElement("After")->GetX(), 3.0f) << shown;
    // Searching backwards from index 0 can match only at the start, so this is a prefix test. No
    // property may reach a control through the circular skins.
    for (const std::string& entry : UILog()) EXPECT_EQ(entry.rfind("prop", 0), std::string::npos) << shown;
  }
}

TEST_F(UILayoutTest, AMissingLayoutGivesAnEmptyScreenOfItsClassAndOneLine) {
  fs::crashlog::Capture capture;
  engine::ui::SUILayoutRequest request;
  request.path = "data/menu/scr/Nowhere.xui";
  request.screenClass = "UITestScreen";
  std::vector<int> built;
  IUIScreen* screen = engine::ui::BuildUILayout(request, built);
  ASSERT_NE(dynamic_cast<UITestScreen*>(screen), nullptr);
  EXPECT_TRUE(screen->GetChildren().empty());
  EXPECT_EQ(capture.lines().size(), 1u);
  // The list holds the screen's own id and nothing else, so a caller can delete a bare screen the
  // same way as a full one.
  EXPECT_EQ(built, std::vector<int>{screen->GetID()});
}

// A layout file damaged on disk: empty, blank, or cut short inside a block.
// Half a screen would leave the code's bindings dangling; the screen is built
// bare, as for a missing file, with one line naming the file and the fault.
class UILayoutFileTest : public engine_test::ScratchWriteDirTest {};

TEST_F(UILayoutFileTest, AnEmptyOrCutShortLayoutGivesABareScreenAndOneLine) {
  // The fault is a fragment the logged line must contain, not the whole line. In the last case the
  // comma is missing between the two strings on the fourth line of the file, which is the number
  // the message gives.
  const struct {
    const char* bytes;
    const char* fault;
  } cases[] = {
      {"", "the layout is empty"},
      {"  \r\n\t\n", "the layout is empty"},
      {"!element(s, s)\n!pos(f, f)\nelement(\"IUIImage\", \"Cut\") {\n  pos(1.0, 2.0)\n", "cut short"},
      {"!element(s, s)\nelement(\"IUIImage\", \"A\") {\n element(\"IUIImage\", \"B\") {\n }\n", "cut short"},
      // Cut mid-line: the reader's complaint and its line are in the one line.
      {"element(\"IUIImage\", \"A\") {\n  pos(1.0, 2.0)\n}\nelement(\"IUIImage\" \"B\") {\n}\n",
       "cannot parse: comma expected in line 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // The path "out/" leads to this write directory. The same file name is written anew in each
    // round, so the reader must judge the present bytes and not remember an earlier round's.
    WriteBytes(writeDir_ / "Damaged.xui", c.bytes);
    fs::crashlog::Capture capture;
    engine::ui::SUILayoutRequest request;
    request.path = "out/Damaged.xui";
    request.screenClass = "UITestScreen";
    std::vector<int> built;
    IUIScreen* screen = engine::ui::BuildUILayout(request, built);
    ASSERT_NE(dynamic_cast<UITestScreen*>(screen), nullptr);
    EXPECT_TRUE(screen->GetChildren().empty());
    ASSERT_EQ(capture.lines().size(), 1u) << capture.text();
    EXPECT_NE(capture.lines()[0].find("Damaged.xui"), std::string::npos) << capture.text();
    EXPECT_NE(capture.lines()[0].find(c.fault), std::string::npos) << capture.text();
    // Takes down the bare screen with the ids gathered while building, before the next round
    // builds its own.
    engine::ui::DeleteUITree(screen, built);
    // The menus ask before they show it: a damaged layout counts as none,
    // and asking about the damage told already says nothing more.
    EXPECT_FALSE(engine::ui::IsUILayoutUsable("out/Damaged.xui"));
    // The capture has not been cleared since the build, so a count still at one proves that the
    // question added no line.
    EXPECT_EQ(capture.lines().size(), 1u) << capture.text();
  }
  // The counterpart to the damaged files: the same folder and a complete block give true, so the
  // refusals above come from the contents and not from the path.
  WriteBytes(writeDir_ / "Whole.xui", "element(\"IUIImage\", \"A\") {\n  pos(1.0, 2.0)\n}\n");
  EXPECT_TRUE(engine::ui::IsUILayoutUsable("out/Whole.xui"));
  EXPECT_FALSE(engine::ui::IsUILayoutUsable("out/Missing.xui"));
}

TEST_F(UILayoutTest, TextExtentIsHalfTheFontSizeACharacterOnTheLongestLineAndAFontSizeALine) {
  IGame game;
  game.RegisterFont("Big", "Sans", 24, 0, "", 1.0f);
  struct Case {
    const char* text;
    const char* font;
    float scale;
    float width;
    float height;
  };
  // "Hello" is 5 x 8 = 40 wide. "There" is 5 x 12 = 60, and two lines of 24 make 48. Scale 2 gives
  // 3 x 12 x 2 = 72 but leaves the height at 24. Empty text has no width yet still counts as one
  // line high.
  const Case cases[] = {
      {"Hello", "", 1.0f, 40.0f, 16.0f},        // a font never registered: 16
      {"Hi\nThere", "Big", 1.0f, 60.0f, 48.0f},  // the longest of two lines
      {"abc", "Big", 2.0f, 72.0f, 24.0f},        // the scale widens, lines stay
      {"", "Big", 1.0f, 0.0f, 24.0f},
  };
  auto* text = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "T"));
  ASSERT_NE(text, nullptr);
  for (const Case& c : cases) {
    text->SetFont(c.font);
    text->SetTextScale(c.scale);
    text->SetText(c.text);
    // Starting below zero shows that both results are written, even where the right width is 0.
    float width = -1.0f;
    float height = -1.0f;
    text->GetTextExtentReal(width, height);
    EXPECT_FLOAT_EQ(width, c.width) << c.text;
    EXPECT_FLOAT_EQ(height, c.height) << c.text;
  }
  text->SetTextExplicit(L"&Key&");
  EXPECT_EQ(text->GetShownText(), L"&Key&");
  text->ClearText();
  EXPECT_TRUE(text->GetShownText().empty());
}

// Characters are half the font size wide (16 unless registered): a width of
// 80 holds ten of them.
TEST_F(UILayoutTest, TextLinesBreakAtBlanksToTheWidthAndCutAWordLongerThanALine) {
  struct Case {
    const wchar_t* text;
    float width;
    bool wrap;
    bool dropBlanks;
    std::vector<std::wstring> lines;
  };
  // At ten characters a line "one two" fits with 7, but with " three" it would need 13. Keeping
  // blanks leaves the one at the break on the first line. Sixteen letters without a blank split
  // into 10 and 6. A newline breaks whatever the width, a width of 0 sets no limit, and empty text
  // gives no lines at all.
  const Case cases[] = {
      {L"one two three", 80.0f, true, true, {L"one two", L"three"}},
      {L"one two three", 80.0f, true, false, {L"one two ", L"three"}},
      {L"one two three", 80.0f, false, true, {L"one two three"}},
      {L"abcdefghijklmnop", 80.0f, true, true, {L"abcdefghij", L"klmnop"}},
      {L"a\nb c", 80.0f, true, true, {L"a", L"b c"}},
      {L"one two", -1.0f, true, true, {L"one", L"two"}},  // the element's own width: 40
      {L"one two three", 0.0f, true, true, {L"one two three"}},
      {L"", 80.0f, true, true, {}},
  };
  auto* text = dynamic_cast<IUIText*>(engine::ObjectManager().CreateObject(IUIText::GetNativeClass(), "T"));
  ASSERT_NE(text, nullptr);
  text->SetSize(40.0f, 16.0f);
  for (const Case& c : cases) {
    // The old entry must be gone afterwards: the call replaces the list and does not add to it,
    // even when the text is empty.
    std::vector<std::wstring> lines{L"left over"};
    text->GetTextLines(lines, c.text, c.width, c.wrap, c.dropBlanks);
    EXPECT_EQ(lines, c.lines) << static_cast<int>(c.width);
  }
  // The shown text at the element's width; none for an empty one.
  text->SetTextExplicit(L"one two three");
  // At 40 wide a line holds five characters, so each word stands alone, "three" just fitting.
  EXPECT_EQ(text->GetTextLinesCount(), 3);
  text->SetSize(80.0f, 16.0f);
  EXPECT_EQ(text->GetTextLinesCount(), 2);
  // Doubling the scale makes a character 16 wide, so 80 again holds only five and the count goes
  // back to three.
  text->SetTextScale(2.0f);
  EXPECT_EQ(text->GetTextLinesCount(), 3);
  text->ClearText();
  EXPECT_EQ(text->GetTextLinesCount(), 0);
}

TEST_F(UILayoutTest, AMaskSourceDeletedSinceReadsAsNoneAndNoElementBecomesItsOwnAncestor) {
  auto* image = dynamic_cast<IUIImage*>(engine::ObjectManager().CreateObject(IUIImage::GetNativeClass(), "Image"));
  auto* mask = dynamic_cast<IUIImage*>(engine::ObjectManager().CreateObject(IUIImage::GetNativeClass(), "Mask"));
  ASSERT_TRUE(image && mask);
  image->SetMaskSource(mask);
  EXPECT_EQ(image->GetMaskSource(), mask);
  ASSERT_TRUE(mask->AttachToElement(image));
  // The mask already hangs below the image, so this would close a loop and a walk up the parents
  // would never end. The refused call leaves the image without a parent.
  EXPECT_FALSE(image->AttachToElement(mask));
  EXPECT_FALSE(image->AttachToElement(image));
  EXPECT_EQ(image->GetParent(), nullptr);
  // Deleting the mask undoes both ties to it: the mask source reads as null instead of pointing at
  // a dead object, and the child list loses its entry.
  mask->DeleteThisRecursive();
  EXPECT_EQ(image->GetMaskSource(), nullptr);
  EXPECT_TRUE(image->GetChildren().empty());
}

TEST_F(UILayoutTest, NamedFrameIdsAreFixedForTheEngineAndNumberedOnFirstUseAfter) {
  EXPECT_EQ(engine::ui::GetNFIdByName("TransIn"), engine::ui::kNFTransIn);
  EXPECT_EQ(engine::ui::GetNFIdByName("TransOut"), engine::ui::kNFTransOut);
  EXPECT_EQ(engine::ui::GetNFIdByName("EndTransIn"), engine::ui::kNFEndTransIn);
  EXPECT_EQ(engine::ui::GetNFIdByName("EndTransOut"), engine::ui::kNFEndTransOut);
  // Every engine id has a name of its own that leads back to it.
  for (int id = 0; id <= engine::ui::kNFEndTransOut; ++id) {
    ASSERT_NE(engine::ui::GetNFNameById(id), nullptr) << id;
    EXPECT_EQ(engine::ui::GetNFIdByName(engine::ui::GetNFNameById(id)), id);
  }
  // Looking a name up does not register it. Only RegisterNFName hands out a number, starting right
  // after the last engine id.
  EXPECT_EQ(engine::ui::GetNFIdByName("Countdown3"), -1);
  const int first = engine::ui::RegisterNFName("Countdown3");
  EXPECT_EQ(first, engine::ui::kNFEndTransOut + 1);
  EXPECT_EQ(engine::ui::RegisterNFName("Countdown2"), first + 1);
  // Registering a known name again gives its old number and uses up no new one.
  EXPECT_EQ(engine::ui::RegisterNFName("Countdown3"), first);
  EXPECT_EQ(engine::ui::GetNFNameById(first + 2), nullptr);
  // The reset forgets the names added since, so an id from before it must not be kept.
  engine::ResetEngine();
  EXPECT_EQ(engine::ui::GetNFIdByName("Countdown3"), -1);
}

}  // namespace
}  // namespace ui_test
