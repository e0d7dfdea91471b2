/*
 * Feeds small description scripts to LevelContent and compares the fields and derived names that
 * come out. Script-driven tests go through Read, which writes the file, empties the script cache
 * and parses into a new object; the others set fields directly and call one method. Process-wide
 * state, such as the text table and the cached scripts, belongs to the LevelsFixture base.
 * Expected values are literal, so a changed rule shows up as a wrong field and not as a parse
 * error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "tests/games/RoriRUR/Game/Levels/LevelsTestFixture.h"

namespace levels_test {
namespace {

// Script text that goes in front of a test's body and gives the argument types of its keywords: s
// for string, i for integer, f for float. StartDaytime is left out because two cases declare it
// themselves, once as i and once as f, to compare the results.
constexpr const char* kDescriptionDeclarations =
    "!Title(s)\n!Index(i)\n!LevelMap(s)\n!MapTitle(s)\n!SpeechDelay(f)\n!TextColor(f, f, f)\n"
    "!LoadingArtworks(f, f, f)\n!Image(s, f, f, i)\n!Text(s, f, f, i, f)\n!TextFade(f, f)\n"
    "!AudioScript(s)\n!MapId(i)\n!MapSortId(i)\n";

struct DescriptionCase {
  // Shown by SCOPED_TRACE when a check fails, since the cases share one loop.
  const char* name;
  std::string body;
  std::function<void(LevelContent&)> check;
};

class LevelContentTest : public LevelsFixture {
 protected:
  // The same path is rewritten on each call, so the cache has to be emptied before parsing;
  // otherwise a later case could get the tree of an earlier one. The returned reference points
  // into `level` and is dead after the next Read.
  LevelContent& Read(const std::string& script) {
    WriteDataFile("Data/Maps/x/x_StartProp.scr", script);
    ClearScriptCache();
    level = std::make_unique<LevelContent>();
    level->InitFromLevelName("Data/Maps/x/x_StartProp.scr");
    return *level;
  }
  std::unique_ptr<LevelContent> level;
};

TEST_F(LevelContentTest, DescriptionScriptKeysFollowTheirRules) {
  const std::string map = "LevelMap(\"data/maps/x/x.map\")";
  const std::vector<DescriptionCase> cases = {
      {"top-level Index wins over the block's", "Index(5)\n" + map + " {\n  Index(7)\n}\n",
       [](LevelContent& l) { EXPECT_EQ(l.m_Index, 5); }},
      {"Index inside the block alone", map + " {\n  Index(7)\n}\n", [](LevelContent& l) { EXPECT_EQ(l.m_Index, 7); }},
      {"Title beats MapTitle", "Title(\"A\")\n" + map + " {\n  MapTitle(\"B\")\n}\n",
       [](LevelContent& l) { EXPECT_EQ(l.GetTitle(), "A"); }},
      {"MapTitle alone", map + " {\n  MapTitle(\"B\")\n}\n", [](LevelContent& l) { EXPECT_EQ(l.GetTitle(), "B"); }},
      {"daytime written as an integer reads 0", "!StartDaytime(i)\n" + map + " {\n  StartDaytime(6)\n}\n",
       [](LevelContent& l) { EXPECT_EQ(l.m_StartDaytime, 0.0f); }},
      {"daytime written as a float", "!StartDaytime(f)\n" + map + " {\n  StartDaytime(6.0)\n}\n",
       [](LevelContent& l) { EXPECT_EQ(l.m_StartDaytime, 6.0f); }},
      {"speech delay in whole milliseconds",
       map + " {\n  LoadingArtworks(1.0, 2.0, 3.0) {\n    SpeechDelay(1.2345)\n  }\n}\n",
       [](LevelContent& l) {
         // 1.2345 s is 1234.5 ms, and the stored integer is 1234: the half millisecond is dropped.
         EXPECT_EQ(l.m_SpeechDelay, 1234);
         EXPECT_EQ(l.m_ArtworkValues[2], 3.0f);
       }},
      {"text colour in 256ths",
       map + " {\n  LoadingArtworks(1.0, 2.0, 3.0) {\n    TextColor(255.0, 128.0, 0.0)\n  }\n}\n",
       [](LevelContent& l) {
         // The divisor is 256, not 255: 255/256 = 0.99609375 and 128/256 = 0.5. Both are exact in
         // binary, which is why plain equality works here. Full intensity therefore stays just
         // below 1.
         EXPECT_EQ(l.m_TextColor[0], 0.99609375f);
         EXPECT_EQ(l.m_TextColor[1], 0.5f);
         EXPECT_EQ(l.m_TextColor[2], 0.0f);
       }},
      {"names derived from the map path", map + " {\n}\n",
       [](LevelContent& l) {
         // With neither Title nor MapTitle in the script, the title falls back to the base name of
         // the map file.
         EXPECT_EQ(l.GetTitle(), "x");
         EXPECT_EQ(l.GetMapFolder(), "data/maps/x");
         // The picture name is built from the map's base name plus "_ss.dds", and asking for index
         // 2 gives the same name that sits in slot 0.
         EXPECT_EQ(l.GetDescriptionPicture(2), "x_ss.dds");
         EXPECT_EQ(l.m_DescriptionPictures[0], "x_ss.dds");
       }},
      {"an unknown top-level keyword changes nothing", "!Whatever(i)\nWhatever(3)\n",
       [](LevelContent& l) {
         // Values a LevelContent has when the script set nothing; callers can meet them for a
         // description without a level.
         EXPECT_EQ(l.m_Index, 1000);
         EXPECT_EQ(l.m_SaveName, "Level??");
         EXPECT_EQ(l.GetMapBaseName(), "");
       }},
  };
  // Read builds a new LevelContent per case, so a field set by one script cannot satisfy the check
  // of the next.
  for (const DescriptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(Read(kDescriptionDeclarations + c.body));
  }
}

// The folder is cut off at either kind of slash, then the extension. "z.map.exp" has to give "z":
// cutting at ".exp" first would leave "z.map". A name with no extension passes through unchanged,
// and an empty path gives an empty name.
TEST_F(LevelContentTest, MapBaseNamePrefersMapThenExpExtension) {
  LevelContent level;
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"data\\maps\\y\\y.exp", "y"},
      {"data/maps/z.map.exp", "z"},
      {"plain", "plain"},
  };
  for (const auto& [path, base] : cases) {
    level.m_MapPath = path;
    EXPECT_EQ(level.GetMapBaseName(), base) << path;
  }
}

// Two LoadingArtworks blocks in one level: the second has no Image, and the image list of the
// first must survive it. Replacing the list on each block would leave it empty.
TEST_F(LevelContentTest, ArtworkBlockWithOnlyTextsKeepsTheImages) {
  LevelContent& level = Read(std::string(kDescriptionDeclarations) +
                             "LevelMap(\"x.exp\") {\n"
                             "  LoadingArtworks(1.0, 1.0, 1.0) {\n    Image(\"a.dds\", 1.0, 2.0, 3)\n  }\n"
                             "  LoadingArtworks(1.0, 1.0, 1.0) {\n    TextFade(0.25, 0.75)\n"
                             "    Text(\"&Hint&\", 4.0, 5.0, 6, 7.0)\n  }\n"
                             "  AudioScript(\"data/sounds/x.aud\")\n"
                             "}\n");
  ASSERT_EQ(level.m_ArtworkImages.size(), 1u);
  EXPECT_EQ(level.m_ArtworkImages[0].file, "a.dds");
  // Image takes file, two floats and an integer; scale is the first float (1.0, not 2.0) and value
  // is the integer.
  EXPECT_EQ(level.m_ArtworkImages[0].scale, 1.0f);
  EXPECT_EQ(level.m_ArtworkImages[0].value, 3);
  ASSERT_EQ(level.m_ArtworkTexts.size(), 1u);
  // The fade times come from the TextFade line that stands before Text in the same block, not from
  // Text's own arguments.
  EXPECT_EQ(level.m_ArtworkTexts[0].fadeIn, 0.25f);
  EXPECT_EQ(level.m_ArtworkTexts[0].fadeOut, 0.75f);
  EXPECT_EQ(level.m_ArtworkTexts[0].extra, 7.0f);
  // The audio script goes straight to the audio service.
  EXPECT_EQ(engine::Tools().GetLoadedAudioScripts(), std::vector<std::string>{"data/sounds/x.aud"});
}

// Order used for level lists. A sort id of -1 with map id 3 must come after a sort id of 2, and
// both directions are checked so that a comparison that returns a constant fails.
TEST_F(LevelContentTest, LevelsSortBySortKeyThenByShownTitle) {
  LevelContent unsorted;
  unsorted.m_MapSortId = -1;
  unsorted.m_MapId = 3;
  LevelContent sorted;
  sorted.m_MapSortId = 2;
  EXPECT_TRUE(LevelContentLess(&sorted, &unsorted));
  EXPECT_FALSE(LevelContentLess(&unsorted, &sorted));

  // Equal keys: the translated titles in capitals decide.
  engine::Tools().Texts().Set("Beta", L"alpha");
  // Both map ids are 1, so the titles decide. "&Beta&" is looked up as "alpha" and compared as
  // ALPHA against ALSO, where P sorts before S. Without the capitals, the lower-case "alpha" would
  // sort after "Also".
  LevelContent a;
  a.m_MapId = 1;
  a.m_Title = "&Beta&";
  LevelContent b;
  b.m_MapId = 1;
  b.m_Title = "Also";
  EXPECT_TRUE(LevelContentLess(&a, &b));
  EXPECT_FALSE(LevelContentLess(&b, &a));
  // A level is not less than itself, which std::sort and the ordered containers require of a
  // comparison.
  EXPECT_FALSE(LevelContentLess(&a, &a));
}

// SetGroupName finds the block whose Group name matches without regard to case, and the first
// match wins: "stunt" picks the "Stunt" block, so the later "stunt" block with "second" has no
// effect.
TEST_F(LevelContentTest, TrackGroupReadsItsOwnModeBlockBesideTheMap) {
  WriteDataFile("Data/Maps/t/t.trk",
                "!MapId(i)\n!Group(s)\n!MapTitle(s)\n!ModeName(s)\n!Objects(s)\n!Description(s)\n"
                "MapId(4)\n"
                "Group(\"simple\") {\n  ModeName(\"Simple\")\n  Objects(\"cone\")\n}\n"
                "Group(\"Stunt\") {\n  MapTitle(\"Stunt park\")\n  Objects(\"ramp\")\n  Description(\"Jump\")\n}\n"
                "Group(\"stunt\") {\n  Objects(\"second\")\n}\n");
  LevelContent level;
  level.m_MapPath = "Data/Maps/t/t.exp";
  // Filled beforehand to show that the block's Objects replace the list and are not added to it.
  level.m_ResourceObjects = {"old"};
  level.SetGroupName("stunt", true);
  // MapId stands outside the Group blocks and still reaches the level.
  EXPECT_EQ(level.m_MapId, 4);
  EXPECT_EQ(level.GetModeMapTitle(), "Stunt park");
  // The matching block has no ModeName; the "Simple" of the other block must not leak in.
  EXPECT_EQ(level.GetModeName(), "");
  EXPECT_EQ(level.GetDescription(), "Jump");
  EXPECT_EQ(level.m_ResourceObjects, std::vector<std::string>{"ramp"});
  // The name shown is the one passed in, lower case, not the spelling from the file.
  EXPECT_EQ(level.GetDisplayName(), "Duel: stunt");
  // The group file name carries its leading slash, so FileBesideMap can join it straight to the
  // map's folder.
  EXPECT_EQ(level_files::TrackGroupName(level.m_MapPath), "/t.trk");
  EXPECT_EQ(level_files::FileBesideMap(level.m_MapPath, "/t.trk"), "Data/Maps/t/t.trk");
}

TEST_F(LevelContentTest, CopyKeepsEverythingAndIdsCopyIntoTheSortKey) {
  LevelContent& level = Read(std::string(kDescriptionDeclarations) +
                             "Title(\"T\")\nLevelMap(\"x.exp\") {\n  MapId(9)\n}\n");
  // Added by hand after parsing, so the copy is checked on nested character data as well as on the
  // script's fields.
  level.m_Characters["bob"].weapons = {"rifle"};
  const LevelContent copy(level);
  EXPECT_EQ(copy.m_DescriptionScriptPath, "Data/Maps/x/x_StartProp.scr");
  EXPECT_EQ(copy.m_Characters.at("bob").weapons, std::vector<std::string>{"rifle"});
  EXPECT_EQ(copy.GetTitle(), "T");

  LevelContent other;
  // The script gives only a MapId, and `other` has no sort id of its own yet, so 9 lands in both
  // fields.
  other.CopyIds(level);
  EXPECT_EQ(other.m_MapId, 9);
  EXPECT_EQ(other.m_MapSortId, 9);
  // A sort id already present is kept: the second CopyIds leaves 1 in place and does not write 9
  // over it.
  other.m_MapSortId = 1;
  other.CopyIds(level);
  EXPECT_EQ(other.m_MapSortId, 1);
}

}  // namespace
}  // namespace levels_test
