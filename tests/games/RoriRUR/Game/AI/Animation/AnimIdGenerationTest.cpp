// Which animation of a mesh stands behind each packed id, decided once per
// mesh from its animation names: the weapon families a mesh walks with, the
// fallbacks that let a short list still serve an id, and the being's ids.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"

namespace {

using List = AnimatedMeshProperties::MeshAnimationList;
using Table = AnimatedMeshProperties::GeneratedIdTable;

// Names as an artist writes them; the engine hands the list over lower-cased.
List MakeList(std::initializer_list<std::pair<const char*, int32_t>> names) {
  List list;
  // Keys are folded here so that a test list looks like the one the engine delivers. A name given
  // twice would keep its last value.
  for (const auto& [name, value] : names) list[qrv::string(name).to_lower_copy()] = value;
  return list;
}

// Both passes write into one table, the human AI's ids first and then the being's. Human ids carry
// bit 19 and being ids bit 30, so neither pass can overwrite an entry of the other.
Table Generate(const List& list) {
  Table table;
  AnimatedMeshProperties::GenerateAnimationsAI(list, table);
  AnimatedMeshProperties::GenerateAnimations(list, table);
  return table;
}

// A missing id reads as -1, the same answer FindMeshAnimation gives for a missing name, so one
// column of expected values covers found and absent ids.
int32_t At(const Table& table, int32_t id) {
  auto it = table.find(id);
  return it == table.end() ? -1 : it->value;
}

// The T and B flags come last here so that they can be left out. MakeHumanAIAnimId takes them
// between alarm and movement, so the argument order changes on the way.
int32_t Id(int32_t animation, int32_t alarm, int32_t movement, int32_t weapon, bool t = false, bool b = false) {
  return MakeHumanAIAnimId(animation, alarm, t, b, movement, weapon);
}

struct Expect {
  int32_t id;
  int32_t value;  // -1: no entry
};

// One list of names and the ids asked of it. Ids that a row does not mention are not checked, so a
// row must state -1 for whatever has to stay absent.
struct GenerationCase {
  const char* what;
  std::vector<std::pair<const char*, int32_t>> names;
  std::vector<Expect> expected;
};

class AnimIdGenerationTest : public ::testing::TestWithParam<GenerationCase> {};

TEST_P(AnimIdGenerationTest, ServesEachIdWithTheFirstNameFound) {
  const GenerationCase& c = GetParam();
  List list;
  // The same folding as in MakeList, repeated because a row holds a vector while MakeList takes an
  // initializer_list.
  for (const auto& [name, value] : c.names) list[qrv::string(name).to_lower_copy()] = value;
  const Table table = Generate(list);
  // The row's text goes into the message because the generated test name shows only an index. Ids
  // print in hex since their fields are bit ranges.
  for (const Expect& e : c.expected) EXPECT_EQ(At(table, e.id), e.value) << c.what << ": id 0x" << std::hex << e.id;
}

// To read a row, match the name's prefix with the Id arguments: U_ is alarm 2, P_ is weapon 2 and
// W_ covers movements 0, 1, 4 and 13. So U_P_W_Forward1 serves those, but not movement 5 (R_) or
// alarm 1 (M_). Rows that expect unarmed ids include C_N_W_Forward1, because the family is skipped
// without its walk. A more exact name wins over the shared one: at movement 5 ATTACK3 takes
// MeleeHit3 (32), while ATTACK2 falls back to MeleeHit (31).
const GenerationCase kCases[] = {
    {"forward2 falls back to forward1 on every walking movement",
     {{"U_P_W_Forward1", 10}},
     {{Id(A_FORWARD2, 2, 0, 2), 10},
      {Id(A_FORWARD2, 2, 1, 2), 10},
      {Id(A_FORWARD2, 2, 4, 2), 10},
      {Id(A_FORWARD2, 2, 13, 2), 10},
      {Id(A_FORWARD2, 2, 5, 2), -1},
      {Id(A_FORWARD2, 1, 1, 2), -1}}},
    {"Stand serves from Stand3",
     {{"U_R_W_Forward1", 1}, {"U_R_W_Stand3", 20}},
     {{Id(A_STAND1, 2, 1, 3), 20}, {Id(A_STAND, 2, 1, 3), 20}, {Id(A_STAND1, 2, 1, 2), -1}}},
    {"no unarmed walk, no unarmed or B ids",
     {{"U_P_W_Forward1", 1}, {"C_N_W_Stand3", 2}, {"C_B_W_Bite", 3}},
     {{Id(A_STAND, 0, 1, 0), -1}, {Id(A_BITE, 0, 1, 0, false, true), -1}, {Id(A_FORWARD1, 2, 1, 2), 1}}},
    {"MeleeHit serves all three attacks",
     {{"C_N_W_Forward1", 1}, {"C_N_W_MeleeHit", 30}, {"C_N_R_MeleeHit", 31}, {"C_N_R_MeleeHit3", 32}},
     {{Id(A_WEAPON_MELEE_ATTACK, 0, 1, 0), 30},
      {Id(A_WEAPON_MELEE_ATTACK2, 0, 1, 0), 30},
      {Id(A_WEAPON_MELEE_ATTACK3, 0, 1, 0), 30},
      {Id(A_WEAPON_MELEE_ATTACK2, 0, 5, 0), 31},
      {Id(A_WEAPON_MELEE_ATTACK3, 0, 5, 0), 32}}},
    {"forward_aim1 takes forward1 before the smoke walk",
     {{"C_N_W_Forward1", 1}, {"C_N_W_Forward1_Smoke", 40}, {"C_N_R_Forward1_Smoke", 41}, {"C_N_D_Forward_Smoke", 42},
      {"C_N_C_forward_aim1", 43}},
     {{Id(A_FORWARD_AIM1, 0, 1, 0), 1},
      {Id(A_FORWARD_AIM1, 0, 5, 0), 41},
      {Id(A_FORWARD_AIM1, 0, 3, 0), 42},
      {Id(A_FORWARD_AIM3, 0, 2, 0), 43},
      {Id(A_FORWARD_SMOKE, 0, 3, 0), 42}}},
    {"Bite and the BackLean sequences serve two animations each",
     {{"C_N_W_Forward1", 1}, {"C_B_W_Bite", 50}, {"C_N_W_BackLeanLeftShootSeq2", 51}},
     {{Id(A_BITE, 0, 1, 0, false, true), 50},
      {Id(A_HANG_ON_CAR, 0, 1, 0, false, true), 50},
      {Id(A_BITE, 0, 1, 0), -1},
      {Id(A_DUCK_LEAN_LEFT_FIRE_SEQ2, 0, 1, 0), 51},
      {Id(A_STAND_LEAN_LEFT_FIRE_SEQ2, 0, 1, 0), 51}}},
    {"the pump shot has its own bit",
     {{"U_R_W_Forward1", 1}, {"U_R_W_Fire", 60}, {"U_R_W_FirePump", 61}},
     {{Id(A_WEAPON_FIRE, 2, 1, 3), 60}, {Id(A_WEAPON_FIRE, 2, 1, 3) | kHumanAIPumpBit, 61}}},
    {"T variant names of the unarmed family",
     {{"C_N_W_Forward1", 1}, {"C_NT_W_Stand3", 70}},
     {{Id(A_STAND, 0, 1, 0, true), 70}, {Id(A_STAND, 0, 1, 0), -1}}},
    {"a negative value counts as missing",
     {{"C_N_W_Forward1", 1}, {"C_N_W_Stand3", -5}, {"C_N_W_Stand", 80}},
     {{Id(A_STAND, 0, 1, 0), -1}, {Id(A_STAND1, 0, 1, 0), 80}}},
};

INSTANTIATE_TEST_SUITE_P(Lists, AnimIdGenerationTest, ::testing::ValuesIn(kCases));

TEST(AnimIdGeneration, LetterCaseOfTheLookedUpNameDoesNotMatter) {
  const List list = MakeList({{"C_N_W_Forward1", 7}});
  // The stored key is lower case, so this passes only if the lookup folds the name it is given.
  EXPECT_EQ(FindMeshAnimation(list, "C_N_W_FORWARD1"), 7);
  EXPECT_EQ(FindMeshAnimation(list, "c_n_w_forward1"), 7);
  // The beginning of a stored name is no match; otherwise a numbered clip would answer for a name
  // the artist never supplied.
  EXPECT_EQ(FindMeshAnimation(list, "C_N_W_Forward"), -1);
  // Only the letters A to Z fold: nothing else is changed on the way.
  EXPECT_EQ(FindMeshAnimation(MakeList({{"a-1_\xC4", 3}}), "A-1_\xC4"), 3);
}

TEST(AnimIdGeneration, EmptyListAddsNothing) {
  EXPECT_TRUE(Generate(List()).empty());
}

// GameBeingAnimations composes both the names and the ids from the same arguments, so the test
// need not repeat the naming scheme. Stand and walk differ only in the third argument, 0 against
// 128.
TEST(AnimIdGeneration, BeingIdsNeedAWitnessOfTheirFamily) {
  const GameBeingAnimations& beings = *GameBeingAnimations::GetInstance();
  qrv::string stand, walk;
  beings.ComposeName(stand, 0, 0, 0, 0, 0, 1);
  beings.ComposeName(walk, 0, 0, 128, 0, 0, 1);
  // An empty name would make the lists below prove nothing, so the test stops here instead of
  // going on.
  ASSERT_FALSE(stand.empty());
  ASSERT_FALSE(walk.empty());
  const int32_t standId = beings.ComposeId(0, 0, 0, 0, 0, 1);
  const int32_t walkId = beings.ComposeId(0, 0, 128, 0, 0, 1);

  const Table withWitness = Generate(MakeList({{stand.c_str(), 90}, {walk.c_str(), 91}}));
  EXPECT_EQ(At(withWitness, standId), 90);
  EXPECT_EQ(At(withWitness, walkId), 91);
  // Exactly two entries: neither name may also serve a human AI id or a second being id.
  EXPECT_EQ(withWitness.size(), 2u);
  EXPECT_NE(standId & (1 << 30), 0);

  // Without the family's stand the walk alone is not taken.
  EXPECT_TRUE(Generate(MakeList({{walk.c_str(), 91}})).empty());
}

TEST(AnimIdGeneration, EveryWeaponFamilyIsSearchedUnderItsOwnPrefixes) {
  // One animation per family; each serves only the ids of its own family.
  const List list = MakeList({{"C_N_W_Forward1", 1},
                              {"U_P_W_Forward1", 2},
                              {"U_R_W_Forward1", 3},
                              {"U_2P_W_Forward1", 4},
                              {"U_Bow_W_Forward1", 5},
                              {"U_G_W_Forward1", 6}});
  const Table table = Generate(list);
  // Weapon number and the value its walk has in the list: weapon 11 is spelled 2P and holds 4,
  // weapon 12 is spelled G and holds 6.
  const std::pair<int32_t, int32_t> families[] = {{0, 1}, {2, 2}, {3, 3}, {11, 4}, {5, 5}, {12, 6}};
  for (const auto& [weapon, value] : families) {
    // The unarmed walk is spelled with C_ (alarm 0) and the armed ones with U_ (alarm 2), so the
    // alarm asked for depends on the weapon. A mixed-up prefix would show as another family's
    // value or as -1.
    EXPECT_EQ(At(table, Id(A_FORWARD1, weapon == 0 ? 0 : 2, 1, weapon)), value) << weapon;
  }
  // Each family at its own alarm level: forward1..5 and forward_aim1..5 on
  // the three distinct walking movement fields (0 is stored as 4).
  EXPECT_EQ(table.size(), 6u * 3u * 10u);
}

}  // namespace
