// The race's action list: names for the menus and hints, listener groups,
// and the factory the race settings make their binding sets with.

#include "race/Game/InputSettingsKelvo.h"

#include <algorithm>
#include <iterator>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/rtti.h"

namespace kelvo_action_names {
namespace {

constexpr const char* kUnknownActionName = "Unknown";

// Indexed directly by action number, so the order is fixed and an unnamed action still needs its
// place: the unknown entry at 35 keeps quick load at 36 and quick save at 37. Two actions, 17 and
// 20, share the in-game menu's name.
constexpr const char* kRaceActionNames[InputSettingsKelvo::kActionCount] = {
    "&ActionName_Forward&",         "&ActionName_Backward&",          "&ActionName_PressureDown&",
    "&ActionName_PressureUp&",      "&ActionName_TurnLeft&",          "&ActionName_TurnRight&",
    "&ActionName_Restart&",         "&ActionName_Boost&",             "&ActionName_AltBoost&",
    "&ActionName_ResetToTrack&",    "&ActionName_Respawn&",           "&ActionName_Ready&",
    "&ActionName_ReplayForward&",   "&ActionName_ReplayFastForward&", "&ActionName_ReplayBackward&",
    "&ActionName_ReplayFastBackward&", "&ActionName_ReplayStartStop&", "&ActionName_InGameMenu&",
    "&ActionName_TutorialOk&",      "&ActionName_PlayNext&",          "&ActionName_InGameMenu&",
    "&ActionName_PowerPlay&",       "&ActionName_Backflip&",          "&ActionName_FreestyleFlip&",
    "&ActionName_MpFromSpReady&",   "&ActionName_ChangeCamera&",      "&ActionName_FppLookDown&",
    "&ActionName_FppLookUp&",       "&ActionName_FppLookLeft&",       "&ActionName_FppLookRight&",
    "&ActionName_WeaponHands&",     "&ActionName_ExecuteTrigger&",    "&ActionName_Reload&",
    "&ActionName_ShowObjectives&",  "&ActionName_ShowLogs&",          kUnknownActionName,
    "&ActionName_QuickLoad&",       "&ActionName_QuickSave&",         "&ActionName_L_FREESTYLE_FLIP&",
    "&ActionName_R_FREESTYLE_FLIP&", "&ActionName_StopSpectator&",
};

// Number and name are kept as a pair because these numbers have gaps, such as 55 and 63, that a
// plain array would have to fill. They begin at 41, just past the race's last action, so the two
// tables do not overlap.
struct FrameworkActionName {
  int action;
  const char* name;
};

// The action framework's numbers that menus may still ask the race about.
constexpr FrameworkActionName kFrameworkActionNames[] = {
    {41, "&ActionName_Kick&"},
    {42, "&ActionName_ToggleSquint&"},
    {43, "&ActionName_NetStatistics&"},
    {44, "&ActionName_NetSay&"},
    {45, "&ActionName_NetSayTeam&"},
    {46, "&ActionName_NetChangeTeamClass&"},
    {47, "&ActionName_NetVoice&"},
    {48, "&ActionName_SelectNextWeapon&"},
    {49, "&ActionName_SelectPrevWeapon&"},
    {50, "&ActionName_RotateUp&"},
    {51, "&ActionName_RotateDown&"},
    {52, "&ActionName_RotateLeft&"},
    {53, "&ActionName_RotateRight&"},
    {54, "&ActionName_HideWeapon&"},
    {56, "&ActionName_SkipMovie&"},
    {57, "&ActionName_MissionContinue&"},
    {58, "&ActionName_MissionEnd&"},
    {59, "&ActionName_MissionRestart&"},
    {60, "&ActionName_Squint&"},
    {61, "&ActionName_TakeLHandWeapon&"},
    {62, "&ActionName_TakeRHandWeapon&"},
    {65, "&ActionName_SelectLHandWeapon&"},
    {66, "&ActionName_SelectRHandWeapon&"},
    {67, "&ActionName_Select2HandWeapon&"},
    {68, "&ActionName_DragInWhip&"},
    {69, "&ActionName_DragOutWhip&"},
    {70, "&ActionName_DragInWhip&"},
    {71, "&ActionName_DragOutWhip&"},
    {72, "&ActionName_LeanModifier&"},
    {73, "&ActionName_RotateSpeedup&"},
    {80, "&ActionName_SelectMelee&"},
    {83, "&ActionName_ThrowWeaponAttack&"},
    {86, "&ActionName_HeadLightOnOff&"},
    {90, "&ActionName_SelectLongWpn&"},
    {110, "&ActionName_LookUp&"},
    {111, "&ActionName_LookDown&"},
    {116, "&ActionName_StrafeRight&"},
    {117, "&ActionName_StrafeLeft&"},
    {118, "&ActionName_ShowMap&"},
    {119, "&ActionName_FireLHandWeapon&"},
    {120, "&ActionName_FireRHandWeapon&"},
    {121, "&ActionName_Jump&"},
    {122, "&ActionName_LeanLeft&"},
    {123, "&ActionName_LeanRight&"},
    {124, "&ActionName_WalkToggle&"},
    {125, "&ActionName_Walk&"},
    {126, "&ActionName_DuckToggle&"},
    {127, "&ActionName_Duck&"},
    {130, "&ActionName_ToggleAlternateFire&"},
    {131, "&ActionName_SelectPistolRight&"},
};

// The two run actions are missing from the table above because their names depend on the module
// that is running; GetActionName handles them separately.
constexpr int kRunToggleAction = 128;
constexpr int kRunAction = 129;
// The class is found by its name at run time, so this code needs no header for it. If no such
// class is registered, the answer is simply that nobody is riding.
constexpr const char* kRidingModuleClassName = "BrimelModuleSingle";

// On horseback the run actions gallop; the riding module is the framework's.
bool IsRidingModuleRunning() {
  // With no level running the cast yields null, and the ordinary run names are used.
  auto* module = dynamic_cast<IGSObject*>(g_RunningLevel.level);
  if (!module) return false;
  // The lookup service is preferred when there is one; without it the engine's own registry is
  // asked.
  CRTTI* riding =
      g_pClassLookup ? g_pClassLookup->FindClass(kRidingModuleClassName) : engine::rtti::FindClassByName(kRidingModuleClassName);
  return riding && module->GetRTTI()->FromClass(riding);
}

}  // namespace
}  // namespace kelvo_action_names


InputSettingsKelvo* InputSettingsKelvo::CreateWithDefaults() { return CreateCopy(nullptr); }

// The set is allocated here and no pointer to it is kept, so the caller owns the result. Exactly
// one of the two fills runs: the defaults are not laid under a copied set.
InputSettingsKelvo* InputSettingsKelvo::CreateCopy(const InputSettings* source) {
  auto* settings = new InputSettingsKelvo;
  if (source) {
    settings->CopyFrom(*source);
  } else {
    settings->Init();
  }
  return settings;
}

// Tries the race's table by index, then the two run actions, then searches the framework's pairs.
// So 20 comes straight from the first table, 44 is found by the search, and 55 or -1 ends as
// "Unknown". The result is never null and points to literal text, which the caller must not free.
const char* InputSettingsKelvo::GetActionName(int action) const {
  if (action >= 0 && action < kActionCount) return kelvo_action_names::kRaceActionNames[action];
  if (action == kelvo_action_names::kRunToggleAction) {
    return kelvo_action_names::IsRidingModuleRunning() ? "&ActionName_HorseRunToggle&" : "&ActionName_RunToggle&";
  }
  if (action == kelvo_action_names::kRunAction) return kelvo_action_names::IsRidingModuleRunning() ? "&ActionName_HorseRun&" : "&ActionName_Run&";
  const auto* found = std::find_if(std::begin(kelvo_action_names::kFrameworkActionNames), std::end(kelvo_action_names::kFrameworkActionNames),
                                   [action](const kelvo_action_names::FrameworkActionName& entry) { return entry.action == action; });
  return found != std::end(kelvo_action_names::kFrameworkActionNames) ? found->name : kelvo_action_names::kUnknownActionName;
}

// The constants below repeat positions in kRaceActionNames, so renumbering an action means
// changing the name table, this function and the preset tables together.
int InputSettingsKelvo::GetActionGroup(int action) const {
  constexpr int kInGameMenu = 17;
  constexpr int kInGameMenuAlternate = 20;
  constexpr int kObjectives = 33;
  constexpr int kLogs = 34;
  constexpr int kQuickLoad = 36;
  constexpr int kQuickSave = 37;
  constexpr int kCheat = 39;
  // With the developer keys the right shoulder is the developers' menus'
  // (the level module's), no longer the quad's right flip.
  if (action == kCheat && g_DeveloperOptions.UseDeveloperKeys) return kMenuGroup;
  // The objectives, the logs, quick load and quick save are the level
  // module's, which hears the menu group only: in the game group no
  // listener would take them.
  switch (action) {
    case kInGameMenu:
    case kInGameMenuAlternate:
    case kObjectives:
    case kLogs:
    case kQuickLoad:
    case kQuickSave:
      return kMenuGroup;
    // Numbers outside the race's own range, such as -1 or 41, land here too; nothing is rejected.
    default:
      return kGameGroup;
  }
}
