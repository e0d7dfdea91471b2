#include "games/RoriRUR/Game/Being/BeingStates/PlayerGunStateMashine.h"

#include "games/RoriRUR/Game/Being/BeingStates/HandStateTable.h"

namespace hand_table {
namespace {

using namespace make;

// clang-format off
constexpr StateRow kGunStates[] = {
    Node(0, 4, kLooped),                                            // hidden
    Node(1, 1027, kLooped),                                         // armed
    Sub(2, 0, kDirect),                                             // quick hide
    AltPair(3, 1, 1027, kShort),                                    // Start
    AltPair(1027, 1025, 3, kShort),                                 // Start, alternate
    Pair(4, 5, 7, kShort), Pair(5, 1, 6, kShort),                   // ShowBeg, ShowEnd
    Pair(6, 7, 5, kShort), Pair(7, 0, 4, kShort),                   // HideBeg, HideEnd
    Node(12, 1, 0),                                                 // action hub, not looped
    Sub(90, 91), Sub(91, 92), Sub(92, 1),                           // routing, NoShot, routing
    Full(93), Full(94), Full(95),                                   // DamagedBeg, DamagedLoop, DamagedEnd
    Pair(96, 97, 98), Loop(97, 98), Pair(98, 1, 96),                // WallBeg, WallLoop, WallEnd
    Node(1025, 3, kLooped),                                         // armed, alternate
    Node(1036, 1025, kLooped),                                      // action hub, alternate, looped
    Sub(1114, 1115), Sub(1115, 1116), Sub(1116, 1025),              // routing, NoShot, routing
    Full(1117), Full(1118), Full(1119),                             // DamagedBeg, DamagedLoop, DamagedEnd
    Pair(1120, 1121, 1122), Loop(1121, 1122), Pair(1122, 1025, 1120),  // WallBeg, WallLoop, WallEnd
};

constexpr RouteRow kGunStateRoutes[] = {
    To(0, 2, 2, 0),
    Default(93, 94),    Via(93, 0, 0),    Via(93, 2, 2),
    Default(94, 95),    Via(94, 0, 0),    Via(94, 2, 2),
    Default(95, 0),     Via(95, 0, 0),    Via(95, 2, 2),
    Default(1117, 1118), Via(1117, 0, 0), Via(1117, 2, 2),
    Default(1118, 1119), Via(1118, 0, 0), Via(1118, 2, 2),
    Default(1119, 0),   Via(1119, 0, 0),  Via(1119, 2, 2),
};

constexpr FamilyCall kGunFamilies[] = {
    Triple(23, 1),                                                  // reload
    Triple(26, 1),                                                  // unload
    Triple(1047, 1025),
    Triple(1050, 1025),
    Fire(31, 1, 12, 93),                                            // fire
    Of(Family::kSub, 41, 1, 12),                                    // no ammunition
    Of(Family::kFull, 51, 1, 12),                                   // drag in, out, shorten
    Of(Family::kFull, 71, 1, 12),                                   // second fire group
    Of(Family::kHit, 81, 1, 12),                                    // hits 0 to 2
    Fire(1055, 1025, 1036, 1117),
    Of(Family::kSub, 1065, 1025, 1036),
    Of(Family::kFull, 1075, 1025, 1036),
    Of(Family::kFull, 1095, 1025, 1036),
    Of(Family::kHit, 1105, 1025, 1036),
};

constexpr RouteRow kGunRoutes[] = {
    To(1, 0, 0, 6), To(1, 4, 7, 6), To(1, 2, 2, 2), To(1, 12, 12, 12), To(1, 90, 95, 12), To(1, 96, 98, 96),
    To(12, 90, 92, 90),
    To(1025, 2, 2, 2), To(1025, 1036, 1036, 1036), To(1025, 1114, 1119, 1036), To(1025, 1120, 1122, 1120),
    To(1036, 1114, 1116, 1114),
};
// clang-format on

TableRows GunRows() { return {kGunStates, kGunStateRoutes, kGunFamilies, kGunRoutes}; }

}  // namespace

std::span<const StateRow> GunStates() { return kGunStates; }
std::span<const RouteRow> GunStateRoutes() { return kGunStateRoutes; }
std::span<const RouteRow> GunRoutes() { return kGunRoutes; }

}  // namespace hand_table

using hand_table::GunRows;

namespace {

// Left behind at exit on purpose, as the other machines' tables: a store
// destroyed at exit may still free its machines after every other static.
struct GunHandsClass {
  StateTable table;
  int32_t instances = 0;
};

GunHandsClass& GunHands() {
  static GunHandsClass* hands = new GunHandsClass;
  return *hands;
}

}  // namespace

PlayerGunStateMashine::PlayerGunStateMashine() { BuildTable(); }

PlayerGunStateMashine::~PlayerGunStateMashine() { ReleaseTable(); }

void PlayerGunStateMashine::BuildTable() {
  GunHandsClass& hands = GunHands();
  if (RetainTable(hands.instances)) hand_table::Build(hands.table, GunRows());
}

void PlayerGunStateMashine::ReleaseTable() {
  GunHandsClass& hands = GunHands();
  PlayerStateMashine::ReleaseTable(hands.table, hands.instances);
}

int32_t PlayerGunStateMashine::GetInstanceCount() { return GunHands().instances; }

const StateTable& PlayerGunStateMashine::GetClassTable() { return GunHands().table; }
