#include "games/RoriRUR/Game/Being/BeingStates/PlayerBowStateMashine.h"

#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

namespace hand_table {
namespace {

using namespace make;

// clang-format off
constexpr StateRow kBowStates[] = {
    Node(0, 4, kLooped),                                            // hidden
    Node(1, 1027, kLooped),                                         // armed
    Sub(2, 0, kDirect),                                             // quick hide
    AltPair(3, 1, 1027, 0),                                         // Start
    Pair(4, 200, 7, kShort), Pair(5, 1, 6, kShort),                 // ShowBeg, ShowEnd
    Pair(6, 203, 5, kShort), Pair(7, 0, 4, kShort),                 // HideBeg, HideEnd
    Node(10, 1, 0),                                                 // reload hub
    Node(12, 1, 0),                                                 // fire hub
    Branch(Pair(22, 23, 24), 1), Branch(Sub(23, 24), 1), Branch(Pair(24, 1, 22), 1),  // Reload Beg, Loop, End
    Branch(Sub(30, 31), 1), Branch(Sub(31, 201), 1), Branch(Full(32), 1),             // Fire Beg, Loop, End
    Branch(Sub(40, 41), 1), Branch(Sub(41, 202), 1), Branch(Full(42), 1),             // NoAmmo Beg, Loop, End
    Pair(96, 97, 98), Loop(97, 98), Pair(98, 1, 96),                // WallBeg, WallLoop, WallEnd
    Sub(200, 5, kShort),                                            // routing: on to ShowEnd
    Branch(Sub(201, 32), 1),                                        // routing: on to FireEnd
    Branch(Sub(202, 42), 1),                                        // routing: on to NoAmmoEnd
    Sub(203, 7, kShort),                                            // routing: on to HideEnd
    Node(1025, 3, kLooped),                                         // armed, alternate
    AltPair(1027, 1025, 3, 0),                                      // Start, alternate
    Node(1034, 1025, 0),                                            // reload hub, alternate
    Node(1036, 1025, 0),                                            // fire hub, alternate
    Branch(Pair(1046, 1047, 1048), 1025), Branch(Sub(1047, 1048), 1025), Branch(Pair(1048, 1025, 1046), 1025),
    // The alternate fire chain branches to the first variant's armed node.
    Branch(Sub(1054, 1055), 1), Branch(Sub(1055, 1225), 1), Branch(Full(1056), 1),
    Branch(Sub(1064, 1065), 1025), Branch(Sub(1065, 1226), 1025), Branch(Full(1066), 1025),
    Pair(1120, 1121, 1122), Loop(1121, 1122), Pair(1122, 1025, 1120),
    Branch(Sub(1225, 1056), 1),                                     // routing: on to FireEnd
    Branch(Sub(1226, 1066), 1025),                                  // routing: on to NoAmmoEnd
};

constexpr RouteRow kBowStateRoutes[] = {
    To(0, 2, 2, 0),
    To(1, 0, 0, 6), To(1, 4, 7, 6), To(1, 200, 200, 6), To(1, 203, 203, 6), To(1, 2, 2, 2),
    To(1, 10, 10, 10), To(1, 22, 24, 10),
    To(1, 12, 12, 12), To(1, 30, 32, 12), To(1, 40, 42, 12), To(1, 201, 202, 12), To(1, 96, 98, 96),
    To(10, 2, 2, 2), To(10, 22, 24, 22),
    To(12, 2, 2, 2), To(12, 30, 32, 30), To(12, 201, 201, 30), To(12, 40, 42, 40), To(12, 202, 202, 40),
    Default(32, 1), ViaAll(32, 30, 31, 12), Via(32, 201, 12),
    Default(42, 1), ViaAll(42, 30, 32, 12), Via(42, 201, 12),
    To(1025, 2, 2, 2), To(1025, 1034, 1034, 1034), To(1025, 1046, 1048, 1034),
    To(1025, 1036, 1036, 1036), To(1025, 1054, 1056, 1036), To(1025, 1064, 1066, 1036), To(1025, 1225, 1226, 1036),
    To(1025, 1120, 1122, 1120),
    To(1034, 2, 2, 2), To(1034, 1046, 1048, 1046),
    To(1036, 2, 2, 2), To(1036, 1054, 1056, 1054), To(1036, 1225, 1225, 1054), To(1036, 1064, 1066, 1064),
    To(1036, 1226, 1226, 1064),
    Default(1056, 1025), ViaAll(1056, 1054, 1055, 1036), Via(1056, 1225, 1036),
    Default(1066, 1025), ViaAll(1066, 1054, 1056, 1036), Via(1066, 1225, 1036),
};
// clang-format on

}  // namespace

TableRows BowRows() { return {kBowStates, kBowStateRoutes, {}, {}}; }

// The Sharps rifle's hand: the bow's without the two steps between showing
// and hiding (and node 1's routes for them), its show and hide leading
// straight on.
TableRows SharpsRows() {
  static constexpr int32_t kLeftOut[] = {200, 203};
  static constexpr StateRow kChanged[] = {
      Pair(4, 5, 7, kShort),                                        // ShowBeg
      Pair(6, 7, 5, kShort),                                        // HideBeg
  };
  TableRows rows = BowRows();
  rows.leftOut = kLeftOut;
  rows.changedStates = kChanged;
  return rows;
}

}  // namespace hand_table

using hand_table::BowRows;

namespace {

// Left behind at exit on purpose, as the other machines' tables: a store
// destroyed at exit may still free its machines after every other static.
struct BowHandsClass {
  StateTable table;
  int32_t instances = 0;
};

BowHandsClass& BowHands() {
  static BowHandsClass* hands = new BowHandsClass;
  return *hands;
}

}  // namespace

PlayerBowStateMashine::PlayerBowStateMashine() { BuildTable(); }

PlayerBowStateMashine::~PlayerBowStateMashine() { ReleaseTable(); }

void PlayerBowStateMashine::BuildTable() {
  BowHandsClass& hands = BowHands();
  if (RetainTable(hands.instances)) hand_table::Build(hands.table, BowRows());
}

void PlayerBowStateMashine::ReleaseTable() {
  BowHandsClass& hands = BowHands();
  PlayerStateMashine::ReleaseTable(hands.table, hands.instances);
}

int32_t PlayerBowStateMashine::GetInstanceCount() { return BowHands().instances; }

const StateTable& PlayerBowStateMashine::GetClassTable() { return BowHands().table; }
