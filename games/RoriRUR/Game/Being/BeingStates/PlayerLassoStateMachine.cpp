#include "games/RoriRUR/Game/Being/BeingStates/PlayerLassoStateMachine.h"

#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

namespace hand_table {
namespace {

using namespace make;

// clang-format off
constexpr StateRow kLassoStates[] = {
    Node(0, 4, kLooped),                                            // hidden
    Node(1, 1027, kLooped),                                         // armed
    Sub(2, 0, kDirect),                                             // quick hide
    Sub(3, 4, kShort),                                              // Start: back into showing
    Sub(1027, 1025, kShort),                                        // Start, alternate
    Pair(4, 5, 7, kShort), Pair(5, 1, 6, kShort),                   // ShowBeg, ShowEnd
    Pair(6, 7, 5, kShort), Pair(7, 0, 4, kShort),                   // HideBeg, HideEnd
    Node(12, 1, 0),                                                 // action hub
    Node(14, 20, 0),                                                // throw hub
    Sub(15, 16), Node(16, 17, kLooped), Sub(17, 1),                 // ThrowPrepareUp Beg, Loop, End
    Sub(18, 19), Node(19, 20, kLooped), Sub(20, 1),                 // ThrowPrepare Beg, Loop, End
    Sub(90, 91), Sub(91, 92), Sub(92, 1),                           // routing, NoShot, routing
    Full(93), Full(94), Full(95),                                   // DamagedBeg, DamagedLoop, DamagedEnd
    Pair(96, 97, 98), Loop(97, 98), Pair(98, 1, 96),                // WallBeg, WallLoop, WallEnd
    Node(1025, 3, kLooped),                                         // armed, alternate
    Node(1036, 1025, kLooped),                                      // action hub, alternate
    Node(1038, 1044, 0),                                            // throw hub, alternate
    Sub(1039, 1040), Node(1040, 1041, kLooped), Sub(1041, 1025),    // ThrowPrepareUp Beg, Loop, End
    Sub(1042, 1043), Node(1043, 1044, kLooped), Sub(1044, 1025),    // ThrowPrepare Beg, Loop, End
    Sub(1114, 1115), Sub(1115, 1116), Sub(1116, 1025),              // routing, NoShot, routing
    Full(1117), Full(1118), Full(1119),                             // DamagedBeg, DamagedLoop, DamagedEnd
    Pair(1120, 1121, 1122), Loop(1121, 1122), Pair(1122, 1025, 1120),  // WallBeg, WallLoop, WallEnd
};

constexpr RouteRow kLassoStateRoutes[] = {
    Default(93, 94),    Via(93, 0, 0),    Via(93, 2, 2),
    Default(94, 95),    Via(94, 0, 0),    Via(94, 2, 2),
    Default(95, 0),     Via(95, 0, 0),    Via(95, 2, 2),
    Default(1117, 1118), Via(1117, 0, 0), Via(1117, 2, 2),
    Default(1118, 1119), Via(1118, 0, 0), Via(1118, 2, 2),
    Default(1119, 0),   Via(1119, 0, 0),  Via(1119, 2, 2),
};

constexpr FamilyCall kLassoFamilies[] = {
    Triple(23, 1),                                                  // reload
    Triple(26, 1),                                                  // unload
    Triple(1047, 1025),
    Triple(1050, 1025),
    FireNoBranch(31, 1, 12, 93),                                    // fire
    Of(Family::kSub, 41, 1, 12),                                    // no ammunition
    Of(Family::kLassoDrag, 51, 1, 12),                              // drag in, out, shorten
    Throw(71, 1, 1025, 15, 16, 18, 19, 14),                         // throws, into the alternate variant
    Of(Family::kHit, 81, 1, 12),
    FireNoBranch(1055, 1025, 1036, 1117),
    Of(Family::kSub, 1065, 1025, 1036),
    Of(Family::kLassoDrag, 1075, 1025, 1036),
    Throw(1095, 1025, 1, 1039, 1040, 1042, 1043, 1038),             // throws, back into the first
    Of(Family::kHit, 1105, 1025, 1036),
};

constexpr RouteRow kLassoRoutes[] = {
    To(0, 2, 2, 0),
    To(1, 0, 0, 6), To(1, 4, 7, 6), To(1, 2, 2, 2), To(1, 12, 12, 12), To(1, 90, 95, 12), To(1, 14, 20, 15),
    To(1, 96, 98, 96),
    To(12, 90, 92, 90),
    To(14, 90, 92, 90),
    To(16, 14, 14, 18), To(16, 18, 20, 18), To(16, 90, 92, 18),
    To(19, 14, 14, 14), To(19, 90, 92, 14),
    To(1025, 2, 2, 2), To(1025, 1036, 1036, 1036), To(1025, 1114, 1119, 1036), To(1025, 1038, 1044, 1039),
    To(1025, 1120, 1122, 1120),
    To(1036, 1114, 1116, 1114),
    To(1038, 1114, 1116, 1114),
    To(1040, 1038, 1038, 1042), To(1040, 1042, 1044, 1042), To(1040, 1114, 1116, 1042),
    To(1043, 1038, 1038, 1038), To(1043, 1114, 1116, 1038),
};
// clang-format on

TableRows LassoRows() { return {kLassoStates, kLassoStateRoutes, kLassoFamilies, kLassoRoutes}; }

}  // namespace
}  // namespace hand_table

using hand_table::LassoRows;

namespace {

// Left behind at exit on purpose, as the other machines' tables: a store
// destroyed at exit may still free its machines after every other static.
struct LassoHandsClass {
  StateTable table;
  int32_t instances = 0;
};

LassoHandsClass& LassoHands() {
  static LassoHandsClass* hands = new LassoHandsClass;
  return *hands;
}

}  // namespace

PlayerLassoStateMachine::PlayerLassoStateMachine() { BuildTable(); }

PlayerLassoStateMachine::~PlayerLassoStateMachine() { ReleaseTable(); }

void PlayerLassoStateMachine::BuildTable() {
  LassoHandsClass& hands = LassoHands();
  if (RetainTable(hands.instances)) hand_table::Build(hands.table, LassoRows());
}

void PlayerLassoStateMachine::ReleaseTable() {
  LassoHandsClass& hands = LassoHands();
  PlayerStateMashine::ReleaseTable(hands.table, hands.instances);
}

int32_t PlayerLassoStateMachine::GetInstanceCount() { return LassoHands().instances; }

const StateTable& PlayerLassoStateMachine::GetClassTable() { return LassoHands().table; }
