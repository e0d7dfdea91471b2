/*
 * Pins down how an animation's name and its numeric id are put together from the same six parts:
 * prefix, mode, move, weapon, hand and action. The tests read one shared instance through
 * Beings(), which hands it out as const. Whole names are composed through Name(), while the
 * action, move and bone tables are also asked directly. The last tests take ids apart by
 * subtracting one from another, so that the weight of each part shows.
 */
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const GameBeingAnimations& Beings() { return *GameBeingAnimations::GetInstance(); }

std::string Name(int32_t prefix, int32_t mode, int32_t move, int32_t weapon, int32_t hand, int32_t action) {
  // The text put in beforehand shows that ComposeName replaces what the string held; if it
  // appended, every comparison would fail.
  qrv::string name = "left over";
  Beings().ComposeName(name, prefix, mode, move, weapon, hand, action);
  return name.c_str();
}

TEST(GameBeingAnimationsTest, OneInstanceBehindOnePointer) {
  GameBeingAnimations*& pointer = GameBeingAnimations::GetInstance();
  ASSERT_NE(pointer, nullptr);
  // Comparing addresses shows that repeated calls give the same pointer variable, not just equal
  // pointers.
  EXPECT_EQ(&pointer, &GameBeingAnimations::GetInstance());
  EXPECT_EQ(Beings().GetPrefixes().size(), 9u);
  EXPECT_EQ(Beings().GetMoves().size(), 90u);
  EXPECT_EQ(Beings().GetActions().size(), 3u);
  EXPECT_EQ(Beings().GetBones().size(), 30u);
  EXPECT_EQ(Beings().GetMoves()[52], 194);
}

TEST(GameBeingAnimationsTest, NamesAreComposedPartByPart) {
  struct Case {
    int32_t prefix, mode, move, weapon, hand, action;
    const char* name;
  };
  // A move takes the action's place at the end, but 1024 in the action still adds "A_": 128 with
  // 1025 gives "A_WalkForward". Weapon 1 adds no text, hence the double underscore after "Horse".
  // Numbers without a name, such as action 622 or move 56, leave the name ending in its separator.
  const Case cases[] = {
      {3, 0, 0, 0, 0, 30, "TPP_Unarmed_R_FireBeg"},
      {5, 0, 128, 1, 2, 1025, "Horse__A_WalkForward"},
      {0, 1, 0, 0, 1, 1024 + 30, "Unarmed_L_A_D_FireBeg"},
      {4, 3, 36, 0, 0, 0, "Body_Unarmed_R_Duel_Shelf0Start"},
      {9, 2, 55, 0, 0, 1, "AiHorse_Unarmed_R_S_Shelf3Next"},
      {1, 0, 69, 0, 2, 0, "Dace_Unarmed_Climb2_End"},
      {2, 0, 105, 0, 0, 0, "Brannock_Unarmed_R_Idle9"},
      {7, 0, 197, 0, 0, 0, "BrannockHorse_Unarmed_R_BrakeBeg"},
      {0, 0, 179, 0, 0, 0, "Unarmed_R_SprintLeft"},
      {0, 0, 0, 0, 0, 120, "Unarmed_R_MMeleeHit12_4_BreakEnd"},
      {0, 0, 0, 0, 0, 121, "Unarmed_R_MeleeHit12_4_FailLoop"},
      {0, 0, 0, 0, 0, 621, "Unarmed_R_MeleeHit8_4_ContEnd"},
      {0, 0, 0, 0, 0, 381, "Unarmed_R_TakeObject_Loop"},
      {0, 0, 0, 0, 0, 91, "Unarmed_R_NoShot"},
      {0, 0, 0, 0, 0, 622, "Unarmed_R_"},
      {0, 0, 56, 0, 0, 0, "Unarmed_R_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Name(c.prefix, c.mode, c.move, c.weapon, c.hand, c.action), c.name) << c.name;
  }
}

TEST(GameBeingAnimationsTest, EveryNamedActionAndOnlyThose) {
  int named = 0;
  for (int32_t action = 0; action < 1024; ++action) {
    qrv::string name;
    Beings().AppendAction(name, action);
    if (!name.empty()) ++named;
    qrv::string alternate;
    Beings().AppendAction(alternate, action | GameBeingAnimations::kAlternateBit);
    EXPECT_STREQ(alternate.c_str(), name.c_str()) << action;  // the marker is a part of its own
  }
  EXPECT_EQ(named, 494);
  for (int32_t move : {56, 57, 35, 1, 9, 200, 511}) {
    qrv::string name;
    Beings().AppendMove(name, move);
    EXPECT_TRUE(name.empty()) << move;
  }
  qrv::string fire;
  Beings().AppendAction(fire, 1024 + 30);
  EXPECT_STREQ(fire.c_str(), "FireBeg");
}

TEST(GameBeingAnimationsTest, BonesByNumber) {
  qrv::string name;
  EXPECT_STREQ(Beings().GetBoneName(name, 0).c_str(), "Bip01");
  EXPECT_STREQ(Beings().GetBoneName(name, 4).c_str(), "Bip01 Spine1");
  EXPECT_STREQ(Beings().GetBoneName(name, 29).c_str(), "EyeCameraParam");
  // The table has 30 bones, so 30 and -1 lie just outside it and must empty the string, which
  // still holds the last name.
  EXPECT_TRUE(Beings().GetBoneName(name, 30).empty());
  EXPECT_TRUE(Beings().GetBoneName(name, -1).empty());
}

TEST(GameBeingAnimationsTest, IdsCarryEveryPartInItsOwnRadix) {
  const GameBeingAnimations& b = Beings();
  // Actions 0 and 1 share an id: both leave the action's slot empty and add 245760, which is 2048
  // * 120, for "no action".
  EXPECT_EQ(b.ComposeId(0, 0, 0, 0, 0, 1), (1 << 30) + 245760);
  EXPECT_EQ(b.ComposeId(0, 0, 0, 0, 0, 0), (1 << 30) + 245760);
  for (int32_t action : {30, 3, 621}) {
    EXPECT_EQ(b.ComposeId(0, 0, 0, 0, 0, action | 1024) - b.ComposeId(0, 0, 0, 0, 0, action),
              1024 * 120 + 2 * 245760)
        << action;
  }
  EXPECT_EQ(b.ComposeId(3, 0, 0, 0, 0, 30), (1 << 30) + 3 + 30 * 120);
  // Mode counts in steps of 30 and hand in steps of 10, so mode 2 with hand 1 adds 70.
  EXPECT_EQ(b.ComposeId(1, 2, 0, 0, 1, 40) - b.ComposeId(1, 0, 0, 0, 0, 40), 2 * 30 + 10);
  // An alternate move: the move in its slot, "no action" and the marker.
  EXPECT_EQ(b.ComposeId(5, 0, 128, 0, 2, 1025), (1 << 30) + 5 + 20 + 128 * 120 + 3 * 245760);
}

TEST(GameBeingAnimationsTest, TheHashFollowsTheSeedAndIsStable) {
  const uint32_t a = Beings().ComputeHash(0);
  EXPECT_EQ(Beings().ComputeHash(0), a);
  EXPECT_NE(Beings().ComputeHash(1), a);
}

}  // namespace
