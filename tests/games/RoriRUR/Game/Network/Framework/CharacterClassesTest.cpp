// Network character classes: the identifier byte and the names built from
// it, ownership in the profile, and the shop's list of classes to buy.

#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemBits.h"
#include "games/RoriRUR/Game/Network/Framework/UnlockItemList.h"
#include "platform/engine/services/host_readiness.h"
#include "tests/games/RoriRUR/Game/Input/InputTestFixture.h"

namespace input_test {
namespace {

// The shop list and the properties store live outside the fixture, so both are dropped before and
// after each test; otherwise a list built from one test's scripts could serve the next.
class CharacterClassesTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    ResetObjectPropertiesStore();
    DeleteUnlockItemList();
  }
  void TearDown() override {
    DeleteUnlockItemList();
    ResetObjectPropertiesStore();
    // One test switches this host flag on. Left on, it would open paid classes in later tests and
    // leave them without a shop list.
    engine::SetHostUnlockingAll(false);
    InputTest::TearDown();
  }
  // Three classes with scripts: one free, two of one price.
  void WriteClassScripts() {
    // These are class indexes 0, 5 and 9. The Gunslinger's 400 has no effect:
    // GetCharacterClassInfo reports -1 for the free class, and the shop lists it first although
    // 400 is the highest figure here.
    for (const auto& [name, cash] : {std::pair{"Gunslinger", "400.0"}, {"Aristocrat", "300.0"}, {"Thief", "300.0"}}) {
      WriteFile(std::string("Net_") + name + "_up0Properties.scr",
                std::string("!Name(s)\n!Cash(f)\n!SkinIcon(s)\nName(\"&NetClass_") + name + "&\")\nCash(" + cash +
                    ")\nSkinIcon(\"skin_" + name + "\")\n");
    }
  }
  static std::vector<std::string> Names(const UnlockItemList& list, int kind) {
    std::vector<std::string> names;
    // GetItem counts within the given kind and returns null past the last item, which ends the
    // loop. The names therefore come out in the shop's own order.
    for (int i = 0; IUnlockItemInfo* item = list.GetItem(i, kind); ++i) names.push_back(item->GetName());
    return names;
  }
};

TEST_F(CharacterClassesTest, NamesEncodeToTheirIdentifierAndBack) {
  // The identifier packs three fields: class index in bits 0-3, team in bits 4-5, upgrade level in
  // bits 6-7. 105 is 9 + (2 << 4) + (1 << 6), so Thief, Blue, up1. In the rows with an 8, that 8
  // shifted by 4 is 128, which is level 2. Team 0 puts no team word in the name.
  const struct {
    std::string name;
    int id;
  } cases[] = {{"Net_Gunslinger_up0", 0},     {"Net_Thief_Blue_up1", 105}, {"Net_Sniper_Red_up2", 3 | (1 | 8) << 4},
               {"Net_Vostrand_up0", 12},      {"Net_Miner_Blue_up2", 1 | (2 | 8) << 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeCharacterClassName(c.name), c.id) << c.name;
    EXPECT_EQ(CharacterClassNameFromId(static_cast<CharacterClassId>(c.id)), c.name) << c.id;
  }
  // A name that matches nothing, or nearly: the same 0 as the first class.
  for (const char* miss : {"", "Nobody", "Net_Thief_Blue", "net_thief_blue_up1", "Net_Thief_Green_up0"}) {
    // A result of 0 alone does not prove a match. FindCharacterClassByName tells the two apart, as
    // it gives -1 for a name it does not know.
    EXPECT_EQ(EncodeCharacterClassName(miss), 0) << miss;
  }
  // Every valid identifier survives the trip through its name.
  for (int id = 0; id < 256; ++id) {
    const std::string name = CharacterClassNameFromId(static_cast<CharacterClassId>(id));
    // Valid means class index below 13, team below 3 and level below 3; 192 is 3 << 6, so id < 192
    // rules out level 3. That leaves 13 * 3 * 3 = 117 of the 256 values.
    const bool valid = (id & 15) < 13 && ((id >> 4) & 3) < 3 && id < 192;
    EXPECT_EQ(name.empty(), !valid) << id;
    if (valid) {
      EXPECT_EQ(EncodeCharacterClassName(name), id) << name;
    }
  }
}

TEST_F(CharacterClassesTest, NumbersUpgradesAndPricesFollowTheTables) {
  // Both arguments are numbers looked up in tables, not the indexes stored in the byte: 9 | 1 << 4
  // is 25. On the next line team number 1 becomes index 2 and class number 11 becomes index 12,
  // giving 44.
  EXPECT_EQ(EncodeCharacterClassNumbers(2, 14), 25) << "red is team index 1; class number 14 is index 9";
  EXPECT_EQ(EncodeCharacterClassNumbers(1, 11), 12 | 2 << 4);
  EXPECT_EQ(EncodeCharacterClassNumbers(0, 7), 0) << "no class has number 7";
  EXPECT_EQ(EncodeCharacterClassNumbers(3, 0), 0) << "no team has number 3";
  // Only bits 6-7 are replaced: 105 & 63 is 41, and level 2 adds 128, which makes 169. A level,
  // class or team out of range gives 0, which is also the first class at level 0.
  EXPECT_EQ(WithUpgradeLevel(105, 2), 2 << 6 | 41);
  EXPECT_EQ(WithUpgradeLevel(105, 0), 41);
  EXPECT_EQ(WithUpgradeLevel(105, 3), 0);
  EXPECT_EQ(WithUpgradeLevel(13, 1), 0);
  EXPECT_EQ(WithUpgradeLevel(0x30, 1), 0) << "team index 3";
  // The level asked for is the second argument, but the identifier's own level bits must still be
  // valid: 192 is class 0 with level bits 3 and gets -1 although level 1 is requested.
  EXPECT_FLOAT_EQ(GetUpgradePrice(10, 2), 1000.0f);
  EXPECT_FLOAT_EQ(GetUpgradePrice(105, 1), 300.0f);
  EXPECT_FLOAT_EQ(GetUpgradePrice(105, 0), -1.0f);
  EXPECT_FLOAT_EQ(GetUpgradePrice(192, 1), -1.0f) << "bits 6-7 never read level 3";
  // The arguments are team index, level and class index. A bad level only drops the suffix, while
  // a bad team or class yields no name.
  EXPECT_EQ(BuildCharacterClassName(1, 5, 3), "Net_Sniper_Red") << "no suffix for an unknown level";
  EXPECT_EQ(BuildCharacterClassName(3, 0, 3), "");
  EXPECT_EQ(BuildCharacterClassName(0, 0, 13), "");
  EXPECT_EQ(GetCharacterClassIcon(7), "");
  // The icon lookup takes the class number, as EncodeCharacterClassNumbers does, so the thief is
  // 14 here but index 9 in the name lookup below.
  EXPECT_EQ(GetCharacterClassIcon(14), "icon_net_thief");
  EXPECT_EQ(GetCharacterClassIcon(13), "icon_net_vigilante");
  EXPECT_EQ(FindCharacterClassByName("Net_Thief_Blue_up1"), 9);
  EXPECT_EQ(FindCharacterClassByName("Net_Doc"), 11);
  EXPECT_EQ(FindCharacterClassByName("Doc"), -1);
}

TEST_F(CharacterClassesTest, OwnershipReadsAndMarksTheClassBitOfTheProfile) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  s.m_OwnedClassMask = 1;
  EXPECT_TRUE(IsCharacterClassOwned(0));
  EXPECT_FALSE(IsCharacterClassOwned(1));
  // 0x60 is class index 0, team 2, level 1; only the low four bits pick the bit in the mask.
  EXPECT_TRUE(IsCharacterClassOwned(0x40 | 0x20)) << "team and level do not matter";
  // Cleared first, so the check below can only see the save requested by the mark itself.
  game.savePending = false;
  MarkCharacterClassOwned(105);
  EXPECT_EQ(s.m_OwnedClassMask, 1u | 1u << 9);
  EXPECT_TRUE(game.savePending);
  EXPECT_TRUE(IsCharacterClassFree(4));
  EXPECT_FALSE(IsCharacterClassFree(5));
  EXPECT_FALSE(IsCharacterClassFree(13));
  engine::SetHostUnlockingAll(true);
  EXPECT_TRUE(IsCharacterClassFree(5));
  EXPECT_EQ(GetUnlockItemList(), nullptr) << "nothing to sell while the host opens every class";
}

TEST_F(CharacterClassesTest, ClassesWithoutAScriptHaveNoTitleAndStayOutOfTheShop) {
  WriteClassScripts();
  MakeSettings();
  EXPECT_EQ(GetCharacterClassTitle(9), "&NetClass_Thief&");
  EXPECT_EQ(GetCharacterClassTitle(1), "") << "the miner has no script";
  std::string title, a, b;
  float price = 0.0f;
  EXPECT_FALSE(GetCharacterClassInfo(1, title, price, a, b));
  // Both icon strings receive the script's single SkinIcon value.
  ASSERT_TRUE(GetCharacterClassInfo(0, title, price, a, b));
  EXPECT_FLOAT_EQ(price, -1.0f) << "a free class costs nothing";
  EXPECT_EQ(a, "skin_Gunslinger");
  EXPECT_EQ(b, a);
  UnlockItemList* list = GetUnlockItemList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(*list, UnlockItemList::kAllItems),
            (std::vector<std::string>{"Net_Gunslinger_up0", "Net_Aristocrat_up0", "Net_Thief_up0"}));
}

TEST_F(CharacterClassesTest, TheShopSortsByPriceAndSellsForExactlyTheCash) {
  WriteClassScripts();
  FakeGame game;
  Settings& s = MakeSettings(&game);
  s.m_Cash = 0;
  UnlockItemList* list = GetUnlockItemList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Names(*list, UnlockItemList::kCharacterItems),
            (std::vector<std::string>{"Net_Gunslinger_up0", "Net_Aristocrat_up0", "Net_Thief_up0"}))
      << "the free class first, then the two of one price in their order";
  // The free class counts as owned without a bit in the profile's mask; the mask saved at the end
  // of this test holds only the bought class.
  EXPECT_EQ(list->CountOwned(UnlockItemList::kCharacterItems), 1);
  EXPECT_EQ(list->CountAffordable(UnlockItemList::kAllItems), 0);
  EXPECT_EQ(list->CountOwned(4), 0);
  EXPECT_EQ(list->GetItem(3, UnlockItemList::kCharacterItems), nullptr);

  // Exactly the price of classes 5 and 9, so cash equal to the price is enough. The mask bits are
  // class indexes.
  s.m_Cash = 300;
  list->Update(false);
  EXPECT_EQ(list->GetNewlyAffordableCount(), 2);
  EXPECT_EQ(s.m_AffordableClassMask, 1u << 5 | 1u << 9);
  EXPECT_EQ(s.m_NewAffordableClassMask, 1u << 5 | 1u << 9);
  list->Update(false);
  EXPECT_EQ(list->GetNewlyAffordableCount(), 2) << "affordable before: not new again";

  IUnlockItemInfo* thief = list->GetItem(2, UnlockItemList::kCharacterItems);
  ASSERT_NE(thief, nullptr);
  ASSERT_EQ(thief->GetName(), "Net_Thief_up0");
  game.savePending = false;
  // Buy takes the 300, sets bit 9 and refreshes the affordable mask itself, since no Update call
  // stands between here and the checks.
  EXPECT_TRUE(list->Buy(thief));
  EXPECT_EQ(s.m_Cash, 0);
  EXPECT_TRUE(thief->IsPurchased());
  EXPECT_FALSE(thief->IsOfferedForSale());
  EXPECT_TRUE(IsCharacterClassOwned(9));
  EXPECT_TRUE(game.savePending);
  EXPECT_EQ(s.m_AffordableClassMask, 0u) << "the cash is gone, so is the other offer";
  EXPECT_FALSE(list->Buy(thief)) << "owned already";
  EXPECT_FALSE(list->Buy(list->GetItem(1, UnlockItemList::kCharacterItems))) << "no cash left";
  EXPECT_FALSE(list->Buy(nullptr));
  EXPECT_EQ(list->CountOwned(UnlockItemList::kAllItems), 2);

  // What was bought and earned comes back with the profile.
  s.m_Dirty = 1;
  s.SaveSettings("");
  // The resets drop the running state before a new Settings is made, so the values read below come
  // from the saved profile and not from memory.
  engine::ResetEngine();
  ResetGlobals();
  UseProfile("rider.pro");
  Settings& r = MakeSettings(&game);
  r.LoadSettings(true);
  EXPECT_EQ(r.m_Cash, 0);
  EXPECT_EQ(r.m_OwnedClassMask, 1u << 9);
  EXPECT_EQ(r.m_AffordableClassMask, 0u);
  EXPECT_EQ(r.m_NewAffordableClassMask, 0u);
}

TEST_F(CharacterClassesTest, ItemBitsOutsideTheMaskChangeNothingButStillMarkTheProfile) {
  FakeGame game;
  Settings& s = MakeSettings(&game);
  const struct {
    int index;
    uint32_t owned;
  } cases[] = {{0, 1u}, {31, 1u << 31}, {32, 0u}, {-1, 0u}};
  for (const auto& c : cases) {
    s.m_OwnedItemsMask = s.m_ItemMask = 0;
    game.savePending = false;
    MarkItemOwned(c.index);
    EXPECT_EQ(s.m_OwnedItemsMask, c.owned) << c.index;
    EXPECT_TRUE(game.savePending) << c.index;
    game.savePending = false;
    SetItemMaskBit(c.index, true);
    EXPECT_EQ(s.m_ItemMask, c.owned) << c.index;
    EXPECT_TRUE(game.savePending) << c.index;
    SetItemMaskBit(c.index, false);
    EXPECT_EQ(s.m_ItemMask, 0u) << c.index;
  }
  // Two different patterns reveal masks swapped in the file, and bit 31 shows that the full
  // unsigned width survives.
  s.m_OwnedItemsMask = 0x80000001u;
  s.m_ItemMask = 0x10u;
  s.m_Dirty = 1;
  s.SaveSettings("");
  engine::ResetEngine();
  ResetGlobals();
  UseProfile("rider.pro");
  Settings& r = MakeSettings(&game);
  r.LoadSettings(true);
  EXPECT_EQ(r.m_OwnedItemsMask, 0x80000001u);
  EXPECT_EQ(r.m_ItemMask, 0x10u);
}

}  // namespace
}  // namespace input_test
