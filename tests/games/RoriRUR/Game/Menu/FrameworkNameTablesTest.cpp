// The framework's name tables as the readers find them, the notice colours
// before and after their set-up, and the one pad-glyph table that the hint
// bar and the input settings' key names share.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"
#include "games/RoriRUR/Game/Menu/Names/PadKeyGlyphs.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"

namespace {

using namespace framework_names;

// Readers address these tables by index, so the checks pin positions. Each size check is fatal and
// comes before the indexed reads it guards, so a shorter table ends the test instead of being read
// past its end.
TEST(FrameworkNameTablesTest, TablesHoldTheirRowsInConstructionOrder) {
  const NameTables& t = Tables();
  ASSERT_EQ(t.locationIcons.size(), 35u);
  // The last row is blank: index 34 of 35 here, 23 of 24 in the warning keys and 5 of 6 in the
  // ping icons.
  EXPECT_EQ(t.locationIcons[34], "");
  struct Icon {
    int index;
    const char* name;
  };
  // Only the first element names its type; the bare braces after it rely on that for deduction. A
  // row inserted ahead of index 5 would push the friendly icon from 4 to 5 and fail here.
  for (const Icon& c : {Icon{0, "hud_icons_friendly"}, {4, "hud_icons_friendly"}, {5, "hud_icons_gold"},
                        {7, "hud_icons_flag_blue"}, {10, "hud_icons_friendly"}, {12, "hud_arrow"},
                        {19, "hud_icons_keys"}, {25, "hud_icons_lasso"}, {27, "hud_mp_star_silver"},
                        {29, "hud_icons_friendly"}, {31, "hud_icons_guns"}, {33, "objective_failed"}}) {
    EXPECT_EQ(t.locationIcons[c.index], c.name) << c.index;
  }
  ASSERT_EQ(t.netWarningKeys.size(), 24u);
  EXPECT_EQ(t.netWarningKeys[0], "&NetWarnMsg_BrimelsWonRound&");
  EXPECT_EQ(t.netWarningKeys[4], "&NetWarnMsg_OutlawnObjectiveComplete&");
  EXPECT_EQ(t.netWarningKeys[22], "&NetWarnMsg_TimeOut&");
  EXPECT_EQ(t.netWarningKeys[23], "");
  ASSERT_EQ(t.pingIcons.size(), 6u);
  EXPECT_EQ(t.pingIcons[1].icon, "hud_ping_c");
  EXPECT_EQ(t.pingIcons[1].bound, 220);
  EXPECT_EQ(t.pingIcons[4].icon, "hud_ping_server");
  EXPECT_EQ(t.pingIcons[5].icon, "");
  EXPECT_EQ(t.secretKinds, (std::vector<std::string>{"", "&SecretType_Art&", "&SecretType_Memories&"}));
  // Kinds 1 to 3 have names; 0 and 9 check that a number on either side falls back to "unknown".
  for (auto [kind, name] : {std::pair{1, "story"}, {2, "extra"}, {3, "developer"}, {0, "unknown"}, {9, "unknown"}}) {
    EXPECT_EQ(SaveKindName(kind), name) << kind;
  }
  EXPECT_EQ(t.saveExtension, ".sav");
}

TEST(FrameworkNameTablesTest, CharacterClassRecordsAndTheirReaders) {
  const NameTables& t = Tables();
  ASSERT_EQ(t.characterClasses.size(), 13u);
  const CharacterClassRecord* felmoor = nullptr;
  // One pass checks that no record has class number 7 or 8 and finds number 13 by its field,
  // because a class number is not a row index.
  for (const CharacterClassRecord& record : t.characterClasses) {
    EXPECT_NE(record.classNumber, 7);
    EXPECT_NE(record.classNumber, 8);
    if (record.classNumber == 13) felmoor = &record;
  }
  ASSERT_NE(felmoor, nullptr);
  EXPECT_EQ(felmoor->nameKey, "Net_Felmoor");
  EXPECT_EQ(felmoor->iconName, "icon_net_vigilante");
  EXPECT_FLOAT_EQ(felmoor->amount2, 1000.0f);
  EXPECT_EQ(t.characterClasses[4].nameKey, "Net_TribeWarrior");
  EXPECT_EQ(t.characterClasses[4].flag, 1);
  EXPECT_EQ(t.characterClasses[5].flag, 0);
  EXPECT_EQ(t.upgradeSuffixes, (std::vector<std::string>{"_up0", "_up1", "_up2"}));
  ASSERT_EQ(t.teamSuffixes.size(), 3u);
  EXPECT_EQ(t.teamSuffixes[1].team, 2);
  EXPECT_EQ(t.teamSuffixes[1].suffix, "_Red");

  // The class code reads the same rows.
  EXPECT_EQ(GetCharacterClassIcon(13), "icon_net_vigilante");
  // The icon reader takes a class number, but the last argument here acts as a row index: 4 gives
  // the name of row 4, and 10 gives the record whose class number is 13. The first argument is not
  // the team number stored in the suffix rows either: 2 gives "_Blue", while the row for team 2
  // holds "_Red".
  EXPECT_EQ(BuildCharacterClassName(2, 1, 10), "Net_Felmoor_Blue_up1");
  EXPECT_EQ(BuildCharacterClassName(0, 0, 4), "Net_TribeWarrior_up0");
  EXPECT_EQ(GetCharacterClassIcon(7), "");
}

// The colours are shared state, so the test resets them at both ends. Its checks are all
// non-fatal, which lets the closing reset run even after a mismatch.
TEST(FrameworkNameTablesTest, NoticeColoursArePlainUntilTheirSetUpAndItsSecondRunChangesNothing) {
  ResetNoticeColoursForTest();
  const auto expect = [](int row, float r, float g, float b) {
    EXPECT_NEAR(NoticeColourRow(row).r, r, 1e-6f) << row;
    EXPECT_NEAR(NoticeColourRow(row).g, g, 1e-6f) << row;
    EXPECT_NEAR(NoticeColourRow(row).b, b, 1e-6f) << row;
  };
  expect(kNoticeWhite, 1.0f, 1.0f, 1.0f);
  expect(kNoticeLightRed, 1.0f, 0.4f, 0.4f);
  expect(kNoticeBlue, 0.078f, 0.5f, 1.0f);
  SetUpNoticeColours();
  // These are byte colours divided by 255: 219, 203 and 169 for white, 1, 123 and 172 for blue.
  expect(kNoticeWhite, 0.8588235f, 0.7960784f, 0.6627451f);
  expect(kNoticeBlue, 0.0039216f, 0.4823529f, 0.6745098f);
  // The copy is compared exactly, without a tolerance, so even a tiny drift from a second set-up
  // shows.
  NoticeColour before[kNoticeColourCount];
  for (int row = 0; row < kNoticeColourCount; ++row) before[row] = NoticeColourRow(row);
  SetUpNoticeColours();
  for (int row = 0; row < kNoticeColourCount; ++row) {
    EXPECT_EQ(NoticeColourRow(row).r, before[row].r) << row;
    EXPECT_EQ(NoticeColourRow(row).g, before[row].g) << row;
    EXPECT_EQ(NoticeColourRow(row).b, before[row].b) << row;
  }
  expect(kNoticeDarkRed, 128 / 255.0f, 17 / 255.0f, 9 / 255.0f);
  ResetNoticeColoursForTest();
}

TEST(PadKeyGlyphsTest, TheHintBarAndTheInputSettingsReadOneTable) {
  struct Case {
    int key;
    const char* plain;
    const char* withDirection;
    const char* hint;  // KeyGlyph
  };
  // 0xEFF and 0xF1C lie just outside the keys with glyphs, and 0xF0E is a gap between them. The
  // hint column differs from the plain one just for directions: 0xF12 is a stick glyph in one and
  // "&LEFT&" in the other.
  for (const Case& c : {Case{0xF00, "&[A]&", "&[A]&", "&[A]&"},
                        {0xF07, "&[Start]&", "&[Start]&", "&[Start]&"},
                        {0xF0A, "&[DpadUp]&", "&[DpadUp]&", "&UP&"},
                        {0xF0D, "&[DpadRight]&", "&[DpadRight]&", "&RIGHT&"},
                        {0xF0E, "", "", ""},
                        {0xF11, "&[RT]&", "&[RT]&", "&[RT]&"},
                        {0xF12, "&[LThumb]&", "&[LThumb]& &dir_left&", "&LEFT&"},
                        {0xF14, "&[LThumb]&", "&[LThumb]& &dir_up&", "&UP&"},
                        {0xF19, "&[RThumb]&", "&[RThumb]& &dir_down&", "&DOWN&"},
                        {0xF1B, "&[Button_Cancel]&", "&[Button_Cancel]&", "&[Button_Cancel]&"},
                        {0xF1C, "", "", ""},
                        {0xEFF, "", "", ""}}) {
    EXPECT_STREQ(PadKeyGlyph(c.key, false), c.plain) << std::hex << c.key;
    EXPECT_STREQ(PadKeyGlyph(c.key, true), c.withDirection) << std::hex << c.key;
    EXPECT_EQ(KeyGlyph(c.key), c.hint) << std::hex << c.key;
    // The result may be null for a key without a glyph, and EXPECT_STREQ treats null and "" as
    // different, so null is turned into "" first.
    const char* setting = input_texts::PadGlyphKey(c.key, true);
    EXPECT_STREQ(setting ? setting : "", c.withDirection) << "the input settings' name of " << std::hex << c.key;
  }
  struct Pair {
    int first, second;
    const char* glyph;
  };
  // Opposite directions merge into one arrow glyph, in either order and across sticks: 0xF19 is
  // down on the right, 0xF14 up on the left. Up with right does not merge, so the two glyphs are
  // joined by a space.
  for (const Pair& c : {Pair{0xF0A, 0xF0B, "&[ArrowUpDown]&"}, {0xF19, 0xF14, "&[ArrowUpDown]&"},
                        {0xF12, 0xF17, "&[ArrowLeftRight]&"}, {0xF0A, 0xF0D, "&UP& &RIGHT&"},
                        {0xF1A, 0xF02, "&[Button_Select]& &[X]&"}}) {
    EXPECT_EQ(KeyPairGlyph(c.first, c.second), c.glyph) << std::hex << c.first << " " << c.second;
  }
}

}  // namespace
