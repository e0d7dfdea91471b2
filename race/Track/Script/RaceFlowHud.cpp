/*
 * Lets level scripts put tutorial pages and control hints on the race screen. The tutorial action
 * checks the race when invoked and then schedules its own ShowTutorial, which opens the page after
 * a delay. The steering action works at once: it picks a hint number from its type, and for flips
 * from the feats the player has, then switches that hint on or off. Both reach the screen through
 * the current race mode and do nothing without one.
 */
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "race/Game/KelvoGame.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/Track/Script/RaceFlowHelpers.h"
#include "race/Track/Script/RaceFlowScript.h"
#include "race/Track/Script/RaceScriptFaces.h"


namespace {

// The race-mode types whose races show tutorial pages.
constexpr int kTutorialModeTypes[] = {0, 2};
// Hints of the race HUD the steering action switches.
constexpr int kHintLeftRight = 0;
constexpr int kHintUpDown = 1;
constexpr int kHintFlipB = 2;
constexpr int kHintFlipA = 3;
constexpr int kHintFlipBoth = 4;
constexpr int kHintPowerJump = 6;
// The flip hints run against the order of the feats: feat 13 goes with hint 3 and feat 14 with
// hint 2.
constexpr int kFlipFeatA = 13;
constexpr int kFlipFeatB = 14;

// Needs a race picked in single player, so it is false in a network game. The null tests come
// first because the later terms call through logic with that race.
bool TutorialsOnForRace() {
  const RaceInfo* race = race_flow::SelectedSingleRace();
  const IRaceScriptLogic* logic = race_flow::ScriptLogic();
  return race && logic && g_DeveloperOptions.TutorialAvailable && logic->IsTutorialRace(race) &&
         logic->IsTournamentStart(race);
}

}  // namespace

CRTTIGameScript<act_ShowTutorial> act_ShowTutorial::s_RTTI("act_ShowTutorial", act_ShowTutorial::kClassId,
                                                           &act_ShowTutorial::RegisterFields, &Action::s_RTTI);
// Wraps ShowTutorial as a method object, the form in which CallMethodIn takes the call to make
// later.
const CRTTIVoidMethod g_ActShowTutorialMethod(&act_ShowTutorial::s_RTTI, "ShowTutorial",
                                              &ScriptMethod<act_ShowTutorial, &act_ShowTutorial::ShowTutorial>);

void act_ShowTutorial::RegisterFields() {
  RTTIFields<act_ShowTutorial> fields(s_RTTI);
  fields.String<qrv::string, &act_ShowTutorial::m_InfoId>("m_InfoId", "f:EDIT;d:Tutorial info;");
}

void act_ShowTutorial::InvokeAction() {
  if (race_flow::IsNetworkGame()) {
    // A network game also turns off the action's delayed calls; the other early returns just
    // schedule nothing.
    DisableCallMethods();
    return;
  }
  m_TutorialsEnabled = TutorialsOnForRace();
  if (!m_TutorialsEnabled || !GetLevel()) return;
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode || mode->IsRaceFinished()) return;
  const int type = mode->GetGameModeType();
  if (type != kTutorialModeTypes[0] && type != kTutorialModeTypes[1]) return;
  // The page waits for kShowDelay, so every check above is made at the moment of invoking.
  CallMethodIn(&g_ActShowTutorialMethod, kShowDelay);
}

void act_ShowTutorial::ShowTutorial() {
  // The mode is looked up again rather than kept from InvokeAction, since the race may have ended
  // during the delay.
  if (GameModeKelvo* mode = CurrentRaceMode()) mode->ShowTutorialInfo(false, m_InfoId.c_str(), nullptr, 0);
}

CRTTIGameScript<act_ShowVerticalSteering> act_ShowVerticalSteering::s_RTTI("act_ShowVerticalSteering",
                                                                           act_ShowVerticalSteering::kClassId,
                                                                           &act_ShowVerticalSteering::RegisterFields,
                                                                           &Action::s_RTTI);

void act_ShowVerticalSteering::RegisterFields() {
  RTTIFields<act_ShowVerticalSteering> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&act_ShowVerticalSteering::m_ShowVerticalSteering, "m_ShowVerticalSteering",
                               "f:EDIT;e:CHECKBOX;d:Show/hide vertical steering info;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.EnumValue(&act_ShowVerticalSteering::m_VerticalSteeringType, "m_VerticalSteeringType",
                   "f:EDIT;d:Steering info type;",
                   {{static_cast<int>(EVerticalSteeringType::LEFT_RIGHT), "EVerticalSteeringType::LEFT_RIGHT",
                     "Left-right"},
                    {static_cast<int>(EVerticalSteeringType::UP_DOWN), "EVerticalSteeringType::UP_DOWN", "Up-down"},
                    {static_cast<int>(EVerticalSteeringType::FLIP_INFO), "EVerticalSteeringType::FLIP_INFO",
                     "Flip info"},
                    {static_cast<int>(EVerticalSteeringType::POWER_JUMP), "EVerticalSteeringType::POWER_JUMP",
                     "Power jump"}});
}

// The order of the tests decides. A network game, or a local racer not in the player vehicle, has
// every feat before driver kind or unlocks are asked about. After that, driver kind 1 has none, a
// race not picked from the menus allows all, and otherwise the feat must be unlocked.
bool act_ShowVerticalSteering::FlipFeatAvailable(int feat) {
  GameModeKelvo* mode = CurrentRaceMode();
  IRaceModeRacer* local = mode ? mode->GetLocalRacer() : nullptr;
  if (!local) return false;
  if (race_flow::IsNetworkGame() || !mode->IsPlayerVehicle(local)) return true;
  const IRaceScriptLogic* logic = race_flow::ScriptLogic();
  if (logic && logic->IsPlayerDriverKind1()) return false;
  if (!race_flow::SelectedSingleRace()) return true;
  return logic && logic->IsBoostFeatUnlocked(feat);
}

void act_ShowVerticalSteering::InvokeAction() {
  GameModeKelvo* mode = CurrentRaceMode();
  HUDManagerKelvo* hud = mode ? mode->GetHUDManager() : nullptr;
  HUDKelvoHints* hints = hud ? hud->GetHints() : nullptr;
  if (!hints) return;
  // -1 means no hint; it also stands if the type matches none of the cases.
  int hint = -1;
  switch (m_VerticalSteeringType) {
    case EVerticalSteeringType::LEFT_RIGHT:
      hint = kHintLeftRight;
      break;
    case EVerticalSteeringType::UP_DOWN:
      hint = kHintUpDown;
      break;
    case EVerticalSteeringType::POWER_JUMP:
      hint = kHintPowerJump;
      break;
    case EVerticalSteeringType::FLIP_INFO: {
      const bool a = FlipFeatAvailable(kFlipFeatA);
      const bool b = FlipFeatAvailable(kFlipFeatB);
      // Both feats give hint 4, feat 13 alone gives 3 and feat 14 alone gives 2. With neither, no
      // hint is switched.
      hint = a && b ? kHintFlipBoth : a ? kHintFlipA : b ? kHintFlipB : -1;
      break;
    }
  }
  // The same action shows or hides, depending on its checkbox.
  if (hint >= 0) hints->SetHintActive(hint, m_ShowVerticalSteering);
}
