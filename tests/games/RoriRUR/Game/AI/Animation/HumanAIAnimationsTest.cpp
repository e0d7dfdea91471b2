// The human AI's abstract animations: their names, the packed id of a
// variant, and the prefixes that spell a variant in a mesh's animation names.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"

namespace {

TEST(HumanAIAnimations, NamesFollowTheEnumerationAndStopAtItsEnds) {
  const struct {
    int32_t value;
    const char* name;
  } cases[] = {{A_STAND, "A_STAND"},
               {A_FORWARD1, "A_FORWARD1"},
               {105, "_AIM_ANIMS_NUM"},
               {A_HANG_ON_CAR, "A_HANG_ON_CAR"},
               {396, "A_STAIRS_DOWN"},
               {397, "<Unknown value>"},
               {-1, "<Unknown value>"}};
  // The last animation is 396, so 397 and -1 are the first values beyond either end. Both get the
  // placeholder text instead of reading outside the name table. Count markers such as 105 have
  // names like any other value.
  for (const auto& c : cases) EXPECT_STREQ(GetHumanAIAnimName(c.value).c_str(), c.name) << c.value;
  EXPECT_EQ(A_HANG_ON_CAR, 362);
  // Every name is different: a name is what a level stores of a sequence.
  std::set<std::string> names;
  // The set holds strings, so names are compared by their text and not by address. A duplicate
  // would leave fewer entries than the enumeration has values.
  for (int32_t value = 0; value < kHumanAIAnimationCount; ++value) names.insert(GetHumanAIAnimNameText(value));
  EXPECT_EQ(names.size(), static_cast<size_t>(kHumanAIAnimationCount));
}

TEST(HumanAIAnimations, PackedIdsCarryEveryVariantField) {
  // The second row, taken apart: 0x2000000 is alarm 2 from bit 24, 0x400000 the T flag, 0x80000
  // the marker, 0x14000 movement 5 from bit 14, 0x400 weapon 2 from bit 9, and the last 2 is
  // A_FORWARD1. The first row is the marker plus 0x10000, since movement 0 is stored as 4.
  const struct {
    int32_t animation, alarm;
    bool t, b;
    int32_t movement, weapon;
    int32_t id;
  } cases[] = {
      {A_STAND, 0, false, false, 0, 0, 0x90000},
      {A_FORWARD1, 2, true, false, 5, 2, 0x2494402},
      // Movement 0 is stored as the walk.
      {A_FORWARD1, 1, false, false, 4, 3, MakeHumanAIAnimId(A_FORWARD1, 1, false, false, 0, 3)},
      {A_STAIRS_DOWN, 1, false, false, 13, 12, 0x1000000 + 0x80000 + 13 * 0x4000 + 12 * 0x200 + 396},
      // The B variant never stores a weapon.
      {A_BITE, 0, false, true, 1, 3, MakeHumanAIAnimId(A_BITE, 0, false, true, 1, 0)},
      {A_BITE, 0, false, true, 1, 0, 0x200000 + 0x80000 + 0x4000 + 361},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MakeHumanAIAnimId(c.animation, c.alarm, c.t, c.b, c.movement, c.weapon), c.id)
        << c.animation << " alarm " << c.alarm << " movement " << c.movement << " weapon " << c.weapon;
  }
  const int32_t id = MakeHumanAIAnimId(A_FORWARD1, 2, true, false, 5, 2);
  // The fields are read back with the masks and shifts a decoder would use. Nine bits hold
  // animations up to 511, and five each hold weapon and movement, so movement ends at bit 18,
  // right below the marker.
  EXPECT_EQ(id & 0x1FF, A_FORWARD1);
  EXPECT_EQ((id >> kHumanAIWeaponShift) & 0x1F, 2);
  EXPECT_EQ((id >> kHumanAIMovementShift) & 0x1F, 5);
  EXPECT_NE(id & kHumanAIMarkerBit, 0);
  EXPECT_NE(id & kHumanAITVariantBit, 0);
  EXPECT_EQ(id & kHumanAIBVariantBit, 0);
  EXPECT_EQ((id >> kHumanAIAlarmShift) & 0x3, 2);
  // The being's ids have bit 30 set and bit 19 clear: the two never meet.
  EXPECT_EQ(id & (1 << 30), 0);
}

TEST(HumanAIAnimations, PrefixesSpellEachField) {
  // The last slot stands for alarm -1. It and alarm 3 have no letter of their own and are spelled
  // C_ like alarm 0.
  const char* alarms[] = {"C_", "M_", "U_", "C_", "C_"};
  for (int32_t alarm = 0; alarm < 5; ++alarm) {
    EXPECT_STREQ(GetHumanAIAlarmPrefix(alarm == 4 ? -1 : alarm).c_str(), alarms[alarm]) << alarm;
  }
  // Movements 0, 1, 4 and 13 are all spelled W_, so one walking clip serves all of them even
  // though 1, 4 and 13 stay separate fields in the id.
  const char* movements[] = {"W_", "W_",  "C_",  "D_",  "W_",  "R_", "H_",
                             "L_", "HS_", "HW_", "HT_", "HG_", "HC_", "W_"};
  for (int32_t movement = 0; movement < 14; ++movement) {
    EXPECT_STREQ(GetHumanAIMovementPrefix(movement).c_str(), movements[movement]) << movement;
  }
  // Weapons 5 and 11 have their own plain part but use the unarmed NT_ for the T variant. Weapon 7
  // has no part of its own and is spelled as unarmed in both columns.
  const struct {
    int32_t weapon;
    const char* plain;
    const char* t;
  } weapons[] = {{0, "N_", "NT_"}, {1, "W_", "WT_"},  {2, "P_", "PT_"}, {3, "R_", "RT_"},
                 {5, "Bow_", "NT_"}, {11, "2P_", "NT_"}, {12, "G_", "GT_"}, {7, "N_", "NT_"}};
  for (const auto& w : weapons) {
    EXPECT_STREQ(GetHumanAIWeaponPart(w.weapon, false, false).c_str(), w.plain) << w.weapon;
    EXPECT_STREQ(GetHumanAIWeaponPart(w.weapon, true, false).c_str(), w.t) << w.weapon;
  }
  // The B variant replaces the weapon part altogether, in line with the packed id, which stores no
  // weapon for it.
  EXPECT_STREQ(GetHumanAIWeaponPart(3, false, true).c_str(), "B_");
}

TEST(HumanAIAnimations, EditorListsTheDesignersSequencesOnly) {
  // The values a level may not name: variants the AI picks itself and the
  // enumeration's count markers.
  const std::pair<int32_t, int32_t> hidden[] = {
      {55, 55},   {57, 63},   {85, 86},   {105, 105}, {108, 109}, {112, 113}, {116, 117}, {120, 121},
      {124, 125}, {128, 129}, {132, 133}, {136, 137}, {140, 147}, {169, 169}, {172, 172}, {179, 179},
      {182, 182}, {184, 193}, {197, 200}, {240, 270}, {272, 290}, {301, 307}, {341, 387}, {389, 396}};
  int32_t listed = 0;
  for (int32_t value = 0; value < kHumanAIAnimationCount; ++value) {
    bool isHidden = false;
    // Both ends of a range are hidden, so {55, 55} hides a single value.
    for (const auto& [first, last] : hidden) isHidden = isHidden || (value >= first && value <= last);
    EXPECT_EQ(IsHumanAIAnimInEditor(value), !isHidden) << GetHumanAIAnimNameText(value);
    listed += IsHumanAIAnimInEditor(value);
  }
  // The ranges hide 165 of the 397 values, which leaves 232. A new animation changes this number
  // and needs a decision on whether a level may name it.
  EXPECT_EQ(listed, 232);
  EXPECT_FALSE(IsHumanAIAnimInEditor(-1));
  EXPECT_FALSE(IsHumanAIAnimInEditor(kHumanAIAnimationCount));
}

}  // namespace
