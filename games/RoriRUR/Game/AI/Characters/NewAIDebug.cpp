// What the AI debug menu switches on an AI character: its displays in the
// level's debug renderer (switched off, their items are hidden and kept for
// their return), its decision log, and the shot and hit counts behind its
// shot telemetry.
#include <iterator>
#include <string>
#include <utility>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"

namespace {
// The game's AI decision log: once on, it stays on for the process.
bool g_AIDebugLogOn = false;

// An id of 0 means no item has been made yet, so it is skipped, as is everything when no renderer
// exists.
void HideDebugItem(int id) {
  if (g_pDebugRenderer && id != 0) g_pDebugRenderer->SetItemVisible(id, false);
}
}  // namespace

// An out-of-range display number or a body without AI data is ignored. Switching on sets just the
// flag; no item is made or shown here. Switching off also hides the item but leaves its id in
// place.
void NewAI::SetDebugDisplay(int display, bool on) {
  if (!m_AIData || display < 0 || display >= NewAIData::kDebugDisplays) return;
  NewAIData::DebugDisplay& shown = m_AIData->DebugDisplays[display];
  shown.on = on;
  if (!on) HideDebugItem(shown.item);
}

// It checks the range itself, so callers may probe display numbers freely; without AI data every
// display reads as off.
bool NewAI::IsDebugDisplayOn(int display) const {
  return m_AIData && display >= 0 && display < NewAIData::kDebugDisplays && m_AIData->DebugDisplays[display].on;
}

// It goes through SetDebugDisplay so that each listed display loses its flag and has its item
// hidden in one step.
void NewAI::DisableAllDebugDisplays() {
  if (!m_AIData) return;
  for (int display : {kDbgEnemy, kDbgTeleport, kDbgShotDeviation, kDbgFightNode, kDbgWaypoint, kDbgHumanB,
                      kDbgHumanA, kDbgUpdate, kDbgHumanC, kDbgEnemiesWeights, kDbgFightNodesWeights})
    SetDebugDisplay(display, false);
  // This item stands outside the DebugDisplays array and has no flag there, so it is hidden
  // directly.
  HideDebugItem(m_AIData->DebugItem);
}

void NewAI::SetHitStatistics(bool enabled) {
  // Asking for the state already set must not wipe the counts gathered so far; they restart on a
  // real change.
  if (enabled == m_HitStatistics) return;
  m_HitStatistics = enabled;
  ResetHitCounts();
}

// Counts a hit when the victim is the brain's active enemy. Reported hits cannot pass counted
// shots: after 3 shots and 3 hits, a further hit returns false and changes nothing.
bool NewAI::CountHit(IGSObject* victim) {
  if (!m_AIDataActive || !victim) return false;
  const auto* brain = dynamic_cast<const AIController*>(m_AIController.Get());
  if (!brain || brain->GetActiveEnemy() != victim) return false;
  if (m_HitsReported >= m_ShotsCounted) return false;
  ++m_HitsReported;
  return true;
}

void NewAI::EnableDebugInfo() {
  g_AIDebugLogOn = true;
  m_DbgLog = m_DbgInfo = m_DbgPlayingAnim = true;
  SetNickVisible(true);
}

// The decision log that EnableDebugInfo switched on is left running.
void NewAI::DisableDebugInfo() {
  m_DbgLog = m_DbgInfo = m_DbgPlayingAnim = false;
  SetNickVisible(false);
}

bool NewAI::IsAIDebugLogOn() { return g_AIDebugLogOn; }

void NewAI::TurnOnAIDebugLog() { g_AIDebugLogOn = true; }

// Appends to the caller's text, for example " debug=enemy,log", and adds nothing when no flag is
// set.
void NewAI::DescribeDebug(std::string& out) const {
  // The position in this table is the display number handed to IsDebugDisplayOn, so the order must
  // follow the kDbg numbering.
  static constexpr const char* kDisplays[] = {"enemy",  "shot-deviation", "fight-node", "waypoint",
                                              "human-a", "human-b",        "teleport",   "human-c",
                                              "enemies-weights", "update",  "coll-avoid", "fight-nodes-weights"};
  std::string shown;
  for (int display = 0; display < static_cast<int>(std::size(kDisplays)); ++display) {
    if (IsDebugDisplayOn(display)) shown += std::string(shown.empty() ? "" : ",") + kDisplays[display];
  }
  for (const auto& [on, name] : {std::pair{m_DbgLog, "log"}, std::pair{m_DbgPlayingAnim, "anim"},
                                 std::pair{m_DbgShooting, "shooting"}, std::pair{m_DbgPath, "path"}}) {
    if (on) shown += std::string(shown.empty() ? "" : ",") + name;
  }
  if (!shown.empty()) out += " debug=" + shown;
  if (m_DbgInfo) {
    std::string motion;
    out += " motion-debug={" + MotionStateDebugText(motion, m_RequestedMotion) + "}";
  }
}

// Replaces the text in out rather than adding to it. SpeedKind 5 with Z 1, X -1, a positive
// Values[0] and Flags[0] set gives "SPEED_RUN move: FwdR trnL, fire = true".
std::string& NewAI::MotionStateDebugText(std::string& out, const AIMotionState& state) const {
  static constexpr const char* kTypes[kMotionTypes] = {
      "SPEED_STILL",      "SPEED_SWIM",       "SPEED_CRAWL",       "SPEED_DUCK",         "SPEED_WALK",
      "SPEED_RUN",        "SPEED_HIDEOUT_RUN", "SPEED_LAY",        "SPEED_HORSE_STILL",  "SPEED_HORSE_WALK",
      "SPEED_HORSE_TROT", "SPEED_HORSE_GALLOP", "SPEED_HORSE_CANTER", "SPEED_LADDER"};
  out = state.SpeedKind < kMotionTypes ? kTypes[state.SpeedKind] : "";
  if (state.Z != 0 || state.X != 0) {
    out += " move: ";
    out += state.Z == 1 ? "Fwd" : state.Z == -1 ? "Bk" : "";
    out += state.X == 1 ? "L" : state.X == -1 ? "R" : "";
  } else {
    out += " <stop>";
  }
  if (state.Values[0] < 0) out += " trnR";
  if (state.Values[0] > 0) out += " trnL";
  out += std::string(", fire = ") + (state.Flags[0] ? "true" : "false");
  return out;
}
