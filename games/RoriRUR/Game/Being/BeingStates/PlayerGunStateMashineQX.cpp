#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashineQX.h"

#include <vector>

#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

namespace hand_table {
namespace {

using namespace make;

// The 44 melee hits, in the order they are made (the links follow it).
constexpr int32_t kMeleeHits[] = {
    99,  108, 220, 228, 260, 268, 300, 308, 316, 348, 356, 364, 430, 438, 446,  // MeleeHit0 to Hit_DL0
    454, 470, 478, 486, 494, 116, 124, 132, 140, 236, 244, 252, 276, 284, 502,  // Hit_UL0 to MeleeHit2_4
    510, 518, 526, 534, 542, 550, 558, 566, 574, 582, 590, 598, 606, 614,       // MeleeHit2_6 to MeleeHit8_4
};

// clang-format off
constexpr FamilyCall kMeleeFamiliesBefore[] = {
    Melee(Family::kHitReaction, 175), Melee(Family::kHitReaction, 178), Melee(Family::kHitReaction, 187),
    Melee(Family::kClinch), Melee(Family::kRearFinisher),
    TripleNoBranch(23, 1), TripleNoBranch(26, 1), TripleNoBranch(1047, 1025), TripleNoBranch(1050, 1025),
    FireNoBranch(31, 1, 12, 93), Of(Family::kSub, 41, 1, 12), Of(Family::kFull, 51, 1, 12),
    Of(Family::kFull, 71, 1, 12), Of(Family::kHit, 81, 1, 12),
};
constexpr FamilyCall kMeleeFamiliesAfter[] = {
    Melee(Family::kBlock), Melee(Family::kLinkMelee),
    Melee(Family::kBitten),
    FireNoBranch(1055, 1025, 1036, 1117), Of(Family::kSub, 1065, 1025, 1036), Of(Family::kFull, 1075, 1025, 1036),
    Of(Family::kFull, 1095, 1025, 1036), Of(Family::kHit, 1105, 1025, 1036),
    Of(Family::kThrowWeaponAttack, 169, 1, 12), Of(Family::kThrowWeaponAttack, 1193, 1025, 1036),
    Melee(Family::kCarryObject), Melee(Family::kTakeObject),
};
// A routing node no state leads to.
constexpr StateRow kMeleeStates[] = {Node(107, kNone, kLooped)};
// clang-format on

// The gun's 30 states and 107; the families in their order, the melee hits
// between the first variant's families and the block.
TableRows MeleeGunRows() {
  static const std::vector<StateRow> states = [] {
    std::vector<StateRow> all(GunStates().begin(), GunStates().end());
    all.insert(all.end(), std::begin(kMeleeStates), std::end(kMeleeStates));
    return all;
  }();
  static const std::vector<FamilyCall> families = [] {
    std::vector<FamilyCall> all(std::begin(kMeleeFamiliesBefore), std::end(kMeleeFamiliesBefore));
    for (int32_t b : kMeleeHits) all.push_back(Melee(Family::kMeleeHit, b));
    all.insert(all.end(), std::begin(kMeleeFamiliesAfter), std::end(kMeleeFamiliesAfter));
    return all;
  }();
  return {states, GunStateRoutes(), families, GunRoutes()};
}

}  // namespace
}  // namespace hand_table

using hand_table::MeleeGunRows;

namespace {

// Left behind at exit on purpose, as the other machines' tables: a store
// destroyed at exit may still free its machines after every other static.
struct MeleeGunHandsClass {
  StateTable table;
  int32_t instances = 0;
};

MeleeGunHandsClass& MeleeGunHands() {
  static MeleeGunHandsClass* hands = new MeleeGunHandsClass;
  return *hands;
}

}  // namespace

PlayerGunStateMashineQX::PlayerGunStateMashineQX() { BuildTable(); }

PlayerGunStateMashineQX::~PlayerGunStateMashineQX() { ReleaseTable(); }

void PlayerGunStateMashineQX::BuildTable() {
  MeleeGunHandsClass& hands = MeleeGunHands();
  if (RetainTable(hands.instances)) hand_table::Build(hands.table, MeleeGunRows());
}

void PlayerGunStateMashineQX::ReleaseTable() {
  MeleeGunHandsClass& hands = MeleeGunHands();
  PlayerStateMashine::ReleaseTable(hands.table, hands.instances);
}

int32_t PlayerGunStateMashineQX::GetInstanceCount() { return MeleeGunHands().instances; }

const StateTable& PlayerGunStateMashineQX::GetClassTable() { return MeleeGunHands().table; }
