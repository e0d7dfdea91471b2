/*
 * Turns level-script actions into calls on the running level's module. An Execute casts the level
 * to the module type it needs and does nothing if the cast fails. HUD, hint, subtitle and belt
 * instants accept the general BrimelModule, while cut-scenes, countdown, saving and the boss list
 * need BrimelModuleSingle. Hints and countdown take one more cast, to a small control interface.
 * The instants keep no running state of their own, so what they change lives in the module; the
 * shop instant only registers its fields.
 */
#include "scripting/LevelScript/Instants/ModuleInstants.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"

namespace {

// Names for the element numbers that can be picked in the editor. The numbers are slot indexes
// passed to the module, so they must not be renumbered to close gaps such as 7, 8 and 10. The last
// two rows are no slots but choices that Execute handles itself.
constexpr RTTIEnumValue kHudElements[] = {
    {2, "EHudElements::HUD_CROSSHAIR_EYES", ""},
    {3, "EHudElements::HUD_CROSSHAIR_RIGHT_HAND", ""},
    {4, "EHudElements::HUD_CROSSHAIR_LEFT_HAND", ""},
    {5, "EHudElements::HUD_CROSSHAIR_CAMERA", "???"},
    {6, "EHudElements::HUD_CONSOLE", ""},
    {9, "EHudElements::HUD_ACTIVE_TRIGGER", ""},
    {11, "EHudElements::HUD_HINT", ""},
    {12, "EHudElements::HUD_OBJECTIVE", ""},
    {13, "EHudElements::HUD_TIP_OBJECTIVES", ""},
    {14, "EHudElements::HUD_TIP_LOGS", ""},
    {15, "EHudElements::HUD_DIRECTION_INDICATOR", ""},
    {16, "EHudElements::HUD_DAMAGE_INDICATOR", ""},
    {20, "EHudElements::HUD_WHITESCREEN_VARDEX2", ""},
    {26, "EHudElements::HUD_MAP", ""},
    {27, "EHudElements::HUD_NET_CHAT", ""},
    {28, "EHudElements::HUD_NET_CHAT_EDIT", ""},
    {29, "EHudElements::HUD_NET_URGENT_MESSAGE", ""},
    {30, "EHudElements::HUD_NET_SYMBOLIC_MESSAGE", ""},
    {34, "EHudElements::HUD_PUSH_INDICATOR", "QX"},
    {35, "EHudElements::HUD_TRIGGER_PROGRESS", ""},
    {36, "EHudElements::HUD_DIALOG_BITMAP", ""},
    {37, "EHudElements::HUD_POWERUPS", "QX?"},
    {38, "EHudElements::HUD_INVENTORY_INDICATOR", "Wuq2"},
    {39, "EHudElements::HUD_COMPASS_NEW", ""},
    {40, "EHudElements::HUD_BOUNTYWALLET", "Wuq2:MP"},
    {41, "EHudElements::HUD_3D_MAP", "Wuq2"},
    {42, "EHudElements::HUD_CROSSHAIR_HELPER", "Wuq2"},
    {43, "EHudElements::HUD_RELOAD_NOTIFY", "Wuq2"},
    {70, "EHudElements::HUD_OBJECTIVES", ""},
    {124, "EHudElements::_RECOGNITION", ""},
    {InstantEnableHud::kNone, "EHudElements::_NONE", ""},
    {InstantEnableHud::kAll, "EHudElements::_ALL", ""}};

using instant_fields::Flag;

// Gives null both when there is no level and when the level is of another module type, so a caller
// has to test the result before using it.
template <typename Module>
Module* ModuleOf(const GameObject& instant) {
  return dynamic_cast<Module*>(instant.GetLevel());
}

}  // namespace

// ---- InstantEnableHud ----

CRTTIGameScript<InstantEnableHud> InstantEnableHud::s_RTTI("InstantEnableHud", InstantEnableHud::kClassId,
                                                           &InstantEnableHud::RegisterFields, &InstantAction::s_RTTI);

void InstantEnableHud::RegisterFields() {
  RTTIFields<InstantEnableHud> fields(s_RTTI);
  // The last argument leaves the descriptions of the three values empty.
  instant_fields::EnableDisableLeave(fields, &InstantEnableHud::eEnableDisable, "eEnableDisable",
                                     "f:EDIT;e:COMBO;d:Enables/disables hud ;", false);
  // Registered with no values at first; the loop below fills them in from kHudElements.
  auto field = fields.EnumValue(&InstantEnableHud::eHudElement, "eHudElement", "f:EDIT;e:COMBO;d:hud to enable/disable;", {});
  // Only an enum field can take named values. If the cast fails, the field stays registered but
  // its list is empty.
  auto* values = dynamic_cast<CEnumInfo*>(field.Get());
  if (!values) return;
  for (const RTTIEnumValue& value : kHudElements) values->Add(value.value, value.name, value.descriptor);
}

void InstantEnableHud::Execute() {
  auto* module = ModuleOf<BrimelModule>(*this);
  // _LEAVE and kNone both mean that nothing is touched. kNone is the default, so an instant whose
  // element was never chosen has no effect.
  if (!module || eEnableDisable == EEnableDisableLeave::_LEAVE || eHudElement == kNone) return;
  // _LEAVE is already out, so what is not _ENABLE here counts as a request to disable.
  const bool enable = eEnableDisable == EEnableDisableLeave::_ENABLE;
  if (eHudElement != kAll) {
    module->SetHudComponentEnabled(eHudElement, enable);
    return;
  }
  // Goes through the slot numbers and not through kHudElements, so a slot without a name in that
  // table is switched too. kAll itself never reaches the module as a slot.
  for (int element = 0; element < BrimelModule::kHudSlotCount; ++element) module->SetHudComponentEnabled(element, enable);
}

// ---- InstantHintControl ----

CRTTIGameScript<InstantHintControl> InstantHintControl::s_RTTI("InstantHintControl", InstantHintControl::kClassId,
                                                               &InstantHintControl::RegisterFields,
                                                               &InstantAction::s_RTTI);

void InstantHintControl::RegisterFields() {
  RTTIFields<InstantHintControl> fields(s_RTTI);
  // The strings are written by hand beside the enumerators, so a new action needs an entry here as
  // well as a case in Execute.
  fields.EnumValue(&InstantHintControl::eAction, "eAction", "f:EDIT;d:action to invoke on hint;",
                   {{NONE, "EHintControl::NONE", ""},
                    {SET_HINT_USED, "EHintControl::SET_HINT_USED", ""},
                    {LOCK_HINT_MENAGER, "EHintControl::LOCK_HINT_MENAGER", ""},
                    {UNLOCK_HINT_MENAGER, "EHintControl::UNLOCK_HINT_MENAGER", ""},
                    {CLEAR_WAITING_HINTS_QUEUE, "EHintControl::CLEAR_WAITING_HINTS_QUEUE", ""}});
  fields.String<qrv::string, &InstantHintControl::sHintId>("sHintId", "f:EDIT;d:Hint id to control;");
  fields.Value<CRTTIFieldFloat>(&InstantHintControl::fTime, "fTime",
                                "f:EDIT;e:EDIT;d:Lock hint manager duration time, < 0 -> permanent ;");
}

// Follows a chain from the level to its module, the current game mode and that mode's hint
// manager. A break at any link ends the action without effect.
void InstantHintControl::Execute() {
  if (eAction == NONE) return;
  auto* module = ModuleOf<BrimelModule>(*this);
  // The conditional keeps GetCurrentGameMode from being called on a null module; a mode that is
  // not a GameMode also ends up as null.
  auto* mode = module ? dynamic_cast<GameMode*>(module->GetCurrentGameMode()) : nullptr;
  // The id gates every action, even those that do not use it.
  if (!mode || sHintId.empty()) return;
  // A hint manager can be driven only if its class implements IHintManagerControl; otherwise the
  // cast gives null and the action is dropped.
  auto* manager = dynamic_cast<IHintManagerControl*>(mode->GetHintManager());
  if (!manager) return;
  switch (eAction) {
    case SET_HINT_USED:
      // The manager marks a hint object and not an id, hence the lookup first. An unknown id finds
      // null and nothing is marked.
      if (IGSObject* hint = manager->FindHint(sHintId.c_str())) manager->SetHintUsed(hint);
      break;
    // Any negative time is brought to -1 before it is passed on: -5 becomes -1, while 0 and 12.5
    // go through unchanged.
    case LOCK_HINT_MENAGER:
      // 0 s is a lock that ends at once, not a permanent one.
      manager->Lock(fTime < 0.0f ? -1.0f : fTime);
      break;
    case UNLOCK_HINT_MENAGER:
      manager->Unlock();
      break;
    case CLEAR_WAITING_HINTS_QUEUE:
      manager->ClearWaitingHints();
      break;
    // The action is a plain int, so a number outside the enum can get this far; it is ignored.
    default:
      break;
  }
}

// ---- InstantIngameSubtitles ----

CRTTIGameScript<InstantIngameSubtitles> InstantIngameSubtitles::s_RTTI("InstantIngameSubtitles",
                                                                       InstantIngameSubtitles::kClassId,
                                                                       &InstantIngameSubtitles::RegisterFields,
                                                                       &InstantAction::s_RTTI);

// The value names carry the prefix EInstantIngameSubtitles, while the enumerators belong to the
// class itself; the numbers tie the two together.
void InstantIngameSubtitles::RegisterFields() {
  RTTIFields<InstantIngameSubtitles> fields(s_RTTI);
  fields.EnumValue(&InstantIngameSubtitles::m_Action, "m_Action", "f:EDIT;d:action to invoke;",
                   {{Show, "EInstantIngameSubtitles::Show", ""},
                    {Hide, "EInstantIngameSubtitles::Hide", ""},
                    {None, "EInstantIngameSubtitles::None", ""}});
  fields.String<qrv::string, &InstantIngameSubtitles::m_SubtitlesText>("m_SubtitlesText",
                                                                       "f:EDIT;d:Subtitles text to show;");
  Flag(fields, &InstantIngameSubtitles::m_SubtitlesBackground, "m_SubtitlesBackground",
       "f:EDIT;e:CHECKBOX;d:Subtitles background visibility;");
}

// None matches neither test and so does nothing. Show passes the text on even when it is empty,
// and Hide uses neither the text nor the background flag.
void InstantIngameSubtitles::Execute() {
  auto* module = ModuleOf<BrimelModule>(*this);
  if (!module) return;
  if (m_Action == Show) module->ShowSubtitles(m_SubtitlesText.c_str(), m_SubtitlesBackground);
  if (m_Action == Hide) module->HideSubtitles();
}

// ---- skippable cut-scenes ----

CRTTIGameScript<InstantSkipableMovieStart> InstantSkipableMovieStart::s_RTTI(
    "InstantSkipableMovieStart", InstantSkipableMovieStart::kClassId, &InstantSkipableMovieStart::RegisterFields,
    &InstantAction::s_RTTI);
// Has no fields of its own, so the shared NoRTTIFields stands where a RegisterFields would be.
CRTTIGameScript<InstantSkipableMovieEnd> InstantSkipableMovieEnd::s_RTTI("InstantSkipableMovieEnd",
                                                                         InstantSkipableMovieEnd::kClassId,
                                                                         &NoRTTIFields, &InstantAction::s_RTTI);

void InstantSkipableMovieStart::RegisterFields() {
  RTTIFields<InstantSkipableMovieStart> fields(s_RTTI);
  // A list of pointers to Action objects. Execute does not run them; they wait for the module to
  // call RunSkipActions.
  fields.Pointers<ActionList, Action>(&InstantSkipableMovieStart::aOnMovieSkip, Action::s_RTTI, "aOnMovieSkip",
                                      "f:EDIT;e:EXPANDABLE;d:Actions to run when skipping movie;");
  Flag(fields, &InstantSkipableMovieStart::bSimulateToMovieEnd, "bSimulateToMovieEnd",
       "f:EDIT;d:When true whole movie is simulated with speedup;");
  Flag(fields, &InstantSkipableMovieStart::m_ShowDrum, "m_ShowDrum",
       "f:EDIT;d:When true there will be shown drum during simulation;");
  fields.Value<CRTTIFieldFloat>(&InstantSkipableMovieStart::m_TimeSpeedUp, "m_TimeSpeedUp",
                                "f:EDIT;d:Time speed multiplier; ");
}

// Hands over this object itself and not a copy of its settings. The module asks it through
// IModuleSkippableMovie, so the instant has to stay alive for as long as the module holds on to
// it.
void InstantSkipableMovieStart::Execute() {
  if (auto* module = ModuleOf<BrimelModuleSingle>(*this)) module->BeginSkippableMovie(this);
}

// Names no start instant: it is up to the module to know which cut-scene is open. Each start in a
// script therefore needs an end placed after it.
void InstantSkipableMovieEnd::Execute() {
  if (auto* module = ModuleOf<BrimelModuleSingle>(*this)) module->EndSkippableMovie();
}

// ---- InstantEnableBlackMoviesBelt ----

CRTTIGameScript<InstantEnableBlackMoviesBelt> InstantEnableBlackMoviesBelt::s_RTTI(
    "InstantEnableBlackMoviesBelt", InstantEnableBlackMoviesBelt::kClassId,
    &InstantEnableBlackMoviesBelt::RegisterFields, &InstantAction::s_RTTI);

void InstantEnableBlackMoviesBelt::RegisterFields() {
  RTTIFields<InstantEnableBlackMoviesBelt> fields(s_RTTI);
  // Only 1 and 2 are offered; unlike the HUD switch, this field has no "leave" choice.
  fields.EnumValue<EEnableDisable>(&InstantEnableBlackMoviesBelt::eBlackMoviesBelt, "eBlackMoviesBelt",
                                   "f:EDIT;e:COMBO;d:Enables/disables black movies belts on screen;",
                                   {{1, "EEnableDisable::_ENABLE", ""}, {2, "EEnableDisable::_DISABLE", ""}});
  fields.Value<CRTTIFieldFloat>(&InstantEnableBlackMoviesBelt::fTime, "fTime", "f:EDIT;e:EDIT;d:Show/hide time;");
}

// Any value but _ENABLE hides the belts. The same fTime serves as the duration in both directions.
void InstantEnableBlackMoviesBelt::Execute() {
  if (auto* module = ModuleOf<BrimelModule>(*this)) module->ShowMovieBelts(eBlackMoviesBelt == EEnableDisable::_ENABLE, fTime);
}

// ---- countdown timer ----

CRTTIGameScript<InstantCountdownTimerStart> InstantCountdownTimerStart::s_RTTI(
    "InstantCountdownTimerStart", InstantCountdownTimerStart::kClassId, &InstantCountdownTimerStart::RegisterFields,
    &InstantAction::s_RTTI);
CRTTIGameScript<InstantCountdownTimerStop> InstantCountdownTimerStop::s_RTTI("InstantCountdownTimerStop",
                                                                             InstantCountdownTimerStop::kClassId,
                                                                             &NoRTTIFields, &InstantAction::s_RTTI);

void InstantCountdownTimerStart::RegisterFields() {
  RTTIFields<InstantCountdownTimerStart> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&InstantCountdownTimerStart::fTime, "fTime", "f:EDIT;e:EDIT;d:Time to countdown;");
  // The chosen number goes to StartCountdown as its hudType without conversion, so 0 and 1 have to
  // keep their meaning on the timer's side.
  fields.EnumValue(&InstantCountdownTimerStart::eHudTarget, "eHudTarget", "f:EDIT;e:COMBO;d:hud to use;",
                   {{0, "EHudCountdownTimerType::Small", ""}, {1, "EHudCountdownTimerType::Huge", ""}});
}

namespace {
// Null when the level is not a BrimelModuleSingle, when the module has no timer, or when its timer
// does not implement IModuleCountdownTimer. Both timer instants come through here and so reach the
// same timer.
IModuleCountdownTimer* CountdownOf(const GameObject& instant) {
  auto* module = ModuleOf<BrimelModuleSingle>(instant);
  return module ? dynamic_cast<IModuleCountdownTimer*>(module->GetCountdownTimer()) : nullptr;
}
}  // namespace

// fTime is passed as it stands; zero or a negative time is left for the timer to deal with.
void InstantCountdownTimerStart::Execute() {
  if (IModuleCountdownTimer* timer = CountdownOf(*this)) timer->StartCountdown(fTime, eHudTarget);
}

// Stops the module's timer whichever instant started it.
void InstantCountdownTimerStop::Execute() {
  if (IModuleCountdownTimer* timer = CountdownOf(*this)) timer->StopCountdown();
}

// ---- auto-save and auto-load ----

CRTTIGameScript<InstantAutoSave> InstantAutoSave::s_RTTI("InstantAutoSave", InstantAutoSave::kClassId,
                                                         &InstantAutoSave::RegisterFields, &InstantAction::s_RTTI);
CRTTIGameScript<InstantAutoLoad> InstantAutoLoad::s_RTTI("InstantAutoLoad", InstantAutoLoad::kClassId, &NoRTTIFields,
                                                         &InstantAction::s_RTTI);

void InstantAutoSave::RegisterFields() {
  RTTIFields<InstantAutoSave> fields(s_RTTI);
  // Both flags are registered so that the level can carry them, but Execute below reads neither.
  Flag(fields, &InstantAutoSave::bPlayerImmortalAfterLoad, "bPlayerImmortalAfterLoad", "f:EDIT;e:CHECKBOX;");
  Flag(fields, &InstantAutoSave::m_ForceStopPlayerAfterLoad, "m_ForceStopPlayerAfterLoad", "f:EDIT;e:CHECKBOX;");
}

// The module decides whether saving is allowed at this moment. If it is not, the request is
// dropped here: it is neither queued nor tried again, so the script must run the instant again to
// get a save.
void InstantAutoSave::Execute() {
  auto* module = ModuleOf<BrimelModuleSingle>(*this);
  if (module && module->CanAutoSave()) module->RequestAutoSave();
}

// Makes no permission check of its own, unlike the save instant.
void InstantAutoLoad::Execute() {
  // The module's quick load is the reload of the last automatic save point.
  if (auto* module = ModuleOf<BrimelModuleSingle>(*this)) module->RequestQuickLoad();
}

// ---- InstantBoss ----

CRTTIGameScript<InstantBoss> InstantBoss::s_RTTI("InstantBoss", InstantBoss::kClassId, &InstantBoss::RegisterFields,
                                                 &InstantAction::s_RTTI);

void InstantBoss::RegisterFields() {
  RTTIFields<InstantBoss> fields(s_RTTI);
  // The enumerators are members of InstantBoss, which is why they can be written here without a
  // prefix.
  fields.EnumValue(&InstantBoss::eAction, "eAction", "f:EDIT;d:Action to do;",
                   {{_NONE, "EBossAction::_NONE", ""},
                    {_ADD, "EBossAction::_ADD", ""},
                    {_REMOVE, "EBossAction::_REMOVE", ""},
                    {_CLEAR_LIST, "EBossAction::_CLEAR_LIST", ""}});
  // No AI class stands in this game yet: any game object may be named.
  fields.Pointer<GameObject>(&InstantBoss::cBoss, GameObject::s_RTTI, "cBoss", "f:EDIT;d:Boss to add/remove;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// cBoss counts only for _ADD and _REMOVE. _CLEAR_LIST empties the module's list whatever cBoss
// points at, and _NONE or an unlisted number falls through to the default.
void InstantBoss::Execute() {
  auto* module = ModuleOf<BrimelModuleSingle>(*this);
  if (!module) return;
  switch (eAction) {
    case _ADD: module->AddBoss(cBoss); break;
    case _REMOVE: module->RemoveBoss(cBoss); break;
    case _CLEAR_LIST: module->ClearBosses(); break;
    default: break;
  }
}

// ---- InstantShopMode ----

CRTTIGameScript<InstantShopMode> InstantShopMode::s_RTTI("InstantShopMode", InstantShopMode::kClassId,
                                                         &InstantShopMode::RegisterFields, &InstantAction::s_RTTI);

// Registering the two fields gives the level's values a place to go. The instant's Execute has an
// empty body, so neither value is acted on.
void InstantShopMode::RegisterFields() {
  RTTIFields<InstantShopMode> fields(s_RTTI);
  fields.EnumValue(&InstantShopMode::m_Mode, "m_Mode", "f:EDIT;e:COMBO;d:shop mode;",
                   {{0, "EShopModeState::None", "player outside shop"},
                    {1, "EShopModeState::Shop", "player has entered teh shop"}});
  fields.String<qrv::string, &InstantShopMode::m_ShopName>("m_ShopName", "f:EDIT;e:EDIT;d:Name of the shop;");
}
