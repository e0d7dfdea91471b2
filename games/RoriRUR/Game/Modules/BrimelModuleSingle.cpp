// The single-player module's registration, construction and life cycle:
// what it creates when the level loads, what it does when the level starts
// and when it goes, its activation, its screens and its resource list.

#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"
#include "games/RoriRUR/Game/AI/AISharedState.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "games/RoriRUR/Game/Campaign/ControlLoadSave.h"
#include "games/RoriRUR/Game/Input/InputQuickKeys.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/Task.h"
#include "foundation/ScriptCache.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ResourceUser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Animation/AIAnimations.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/AIScreamTable.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/FightNodesGenerator.h"
#include "games/RoriRUR/Game/AI/SkillPreset.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/object_manager.h"
#include "games/RoriRUR/Game/AI/TransportSystem.h"
#include "games/RoriRUR/Game/Vehicles/Transport/TransportVehicle.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_element.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/Dialogs/Dialog.h"

// Registers the single-player module's fields and script methods with the runtime type system,
// then runs the module through its life. OnCreate makes the child managers, shared AI state and
// key bindings; OnPostCreate completes the level and, unless loading failed, starts it through
// OnLevelStarted. OnDestroy removes the children, and the destructor empties the AI caches that
// would otherwise reach the next level. Work that must wait for the frame to finish is queued by
// method descriptor with CallOnFrameEnd. The player is held as an object id and looked up on each
// use.
CRTTIGameScript<BrimelModuleSingle> BrimelModuleSingle::s_RTTI("BrimelModuleSingle", BrimelModuleSingle::kClassId,
                                                               &BrimelModuleSingle::RegisterFields,
                                                               &BrimelModule::s_RTTI);

namespace {

// Returns a usable record in every case: a class name that is not found falls back to GameObject,
// so the pointer field can still be registered, only with a wider target type.
CRTTI& SingleTargetClass(const char* className) {
  CRTTI* record = FindGameClass(className);
  return record ? *record : GameObject::s_RTTI;
}

// For aOnPlayerTransportedOutOfMission, the one action list here that is registered without a d:
// text.
constexpr const char* kStartDescriptor = "f:EDIT;e:EXPANDABLE;c:START;";
constexpr const char* kBlackLoadingScreen = "data\\menu\\scr\\BlackLoading.xui";

}  // namespace

// Ties each member to its name and descriptor string. The Action record is looked up once and
// shared by all the action lists.
void BrimelModuleSingle::RegisterFields() {
  RTTIFields<BrimelModuleSingle> fields(s_RTTI);
  CRTTI& actions = SingleTargetClass("Action");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::bUseLevelLightsForPlayerVisibility,
                               "bUseLevelLightsForPlayerVisibility",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:AIPARAMS;d:If sneaking AI uses all lights on level to "
                               "calculate player visibility. Use it on night levels. If on, bUseLevelVisBarriers... is "
                               "automatically turned on.;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::bSunLightInfluenceAIPerception, "bSunLightInfluenceAIPerception",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:AIPARAMS;d:If sneaking AI uses sun/moon light in "
                               "visibility calculation. Works only with bUseLevelLights... flag turned on.;");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::bFinalLevel, "bFinalLevel", "f:EDIT;e:CHECKBOX;c:LEVEL;");
  fields.String<qrv::string, &BrimelModuleSingle::sLevelName>("sLevelName", "f:EDIT;e:EDIT;c:NAME;");
  fields.Value<CRTTIFieldInt>(&BrimelModuleSingle::nLockerItemsChance, "nLockerItemsChance",
                              "f:EDIT;e:EDIT;c:LOCKER;d:Chance to find item on single shelf [%];");
  // The members are plain GameObject pointers while the registered target is CustomLevelAction,
  // which is why StartDebugLevelAction casts an entry before running it.
  fields.Pointers<std::vector<GameObject*>, GameObject>(
      &BrimelModuleSingle::aLevelStages, SingleTargetClass("CustomLevelAction"), "aLevelStages",
      "f:EDIT;e:EXPANDABLE;c:START;d:Group of actions needed to start one of level stages;");
  // Three parallel arrays, matched by index: entry 0 of each belongs to aOnF1, entry 11 to aOnF12.
  // Adding or moving a key means changing all three alike, and the loop's bound of 12 with them.
  ActionList BrimelModuleSingle::*keys[] = {
      &BrimelModuleSingle::aOnF1, &BrimelModuleSingle::aOnF2,  &BrimelModuleSingle::aOnF3,
      &BrimelModuleSingle::aOnF4, &BrimelModuleSingle::aOnF5,  &BrimelModuleSingle::aOnF6,
      &BrimelModuleSingle::aOnF7, &BrimelModuleSingle::aOnF8,  &BrimelModuleSingle::aOnF9,
      &BrimelModuleSingle::aOnF10, &BrimelModuleSingle::aOnF11, &BrimelModuleSingle::aOnF12};
  static const char* const kKeyNames[] = {"aOnF1", "aOnF2", "aOnF3", "aOnF4",  "aOnF5",  "aOnF6",
                                          "aOnF7", "aOnF8", "aOnF9", "aOnF10", "aOnF11", "aOnF12"};
  static const char* const kKeyDescriptors[] = {
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F1 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F2 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F3 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F4 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F5 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F6 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F7 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F8 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F9 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F10 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F11 is pressed;",
      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when F12 is pressed;"};
  for (int i = 0; i < 12; ++i) fields.Pointers<ActionList, Action>(keys[i], actions, kKeyNames[i], kKeyDescriptors[i]);
  fields.Pointers<ActionList, Action>(&BrimelModuleSingle::aOnPlayerTransportedOutOfMission, actions,
                                      "aOnPlayerTransportedOutOfMission", kStartDescriptor);
  fields.Value<CRTTIFieldInt>(&BrimelModuleSingle::nMaxDestroyableExplosionsPerFrame,
                              "nMaxDestroyableExplosionsPerFrame",
                              "f:EDIT;e:EDIT;c:DESTROYABLE;d:Number of exploding Destroyable objects in one frame;");
  fields.Pointers<ActionList, Action>(&BrimelModuleSingle::cOnFinishCountdownTimer, actions, "cOnFinishCountdownTimer",
                                      "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when countdown timer finishes;");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::bUseLevelVisBarriersForPlayerVisibility,
                               "bUseLevelVisBarriersForPlayerVisibility",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:AIPARAMS;d:If sneaking AI uses AIVisBarriers in visibility "
                               "calculation. Use it on both night and day levels.;");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::bTrainingLevel, "bTrainingLevel",
                               "f:EDIT;e:CHECKBOX;c:LEVEL;d:True if this is a training level and skills levels are "
                               "unimportant;");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::m_ShowGatlingHint, "m_ShowGatlingHint",
                               "f:EDIT;e:CHECKBOX;c:HINT;d:Show gatling hint in first use;");
  fields.Value<CRTTIFieldBool>(&BrimelModuleSingle::m_ShowBowHint, "m_ShowBowHint",
                               "f:EDIT;e:CHECKBOX;c:HINT;d:Show gatling hint in first use;");
  fields.Pointers<ActionList, Action>(&BrimelModuleSingle::m_QuestAbandonAction, actions, "m_QuestAbandonAction",
                                      "f:EDIT;e:EXPANDABLE;c:QUEST;d:Actions run when player want to abandon quest;");
}

// Script methods, in the order levels, menus and timers know them.
#define SINGLE_MODULE_METHOD(name)                                               \
  extern const CRTTIVoidMethod g_BrimelModuleSingle##name##Method;               \
  const CRTTIVoidMethod g_BrimelModuleSingle##name##Method(&BrimelModuleSingle::s_RTTI, #name, \
                                                           &ScriptMethod<BrimelModuleSingle, &BrimelModuleSingle::name>)
// Each use defines one descriptor and ties it to the script name: ApplyActionsMenu gives
// g_BrimelModuleSingleApplyActionsMenuMethod, registered as "ApplyActionsMenu". The extern
// declaration in the macro matters because a const at namespace scope is otherwise local to its
// source file, and code elsewhere could not refer to it.
SINGLE_MODULE_METHOD(ApplyActionsMenu);
SINGLE_MODULE_METHOD(ApplyCheatMenu);
SINGLE_MODULE_METHOD(ApplyIngameMenuOnFrameEnd);
SINGLE_MODULE_METHOD(ApplyForcedIngameMenuOnFrameEnd);
SINGLE_MODULE_METHOD(ShowLogsMenuOnFrameEnd);
SINGLE_MODULE_METHOD(ApplyLogs);
SINGLE_MODULE_METHOD(ApplyObjectives);
// Written out because the function is BrimelModule's: the macro would name BrimelModuleSingle as
// the class in ScriptMethod. The descriptor is still registered under this class.
extern const CRTTIVoidMethod g_BrimelModuleSingleApplyShowAIDebugMenuMethod;
const CRTTIVoidMethod g_BrimelModuleSingleApplyShowAIDebugMenuMethod(
    &BrimelModuleSingle::s_RTTI, "ApplyShowAIDebugMenu", &ScriptMethod<BrimelModule, &BrimelModule::ApplyShowAIDebugMenu>);
SINGLE_MODULE_METHOD(CallMissionFailedHumanKilled);
SINGLE_MODULE_METHOD(CallTimerStop);
SINGLE_MODULE_METHOD(CheckInitDuelChallengeMode);
SINGLE_MODULE_METHOD(CheckLoadDuelChallengeMode);
SINGLE_MODULE_METHOD(DelayedLevelBreak);
SINGLE_MODULE_METHOD(DelayedLevelBreakQuickLoadWarning);
SINGLE_MODULE_METHOD(DelayedMenuLevelFinishedActivate);
SINGLE_MODULE_METHOD(DelayedMissionContinue);
SINGLE_MODULE_METHOD(DelayedOnMissionEndMute);
SINGLE_MODULE_METHOD(DelayedSGUpdate);
SINGLE_MODULE_METHOD(DisableTimeHandlers);
SINGLE_MODULE_METHOD(DuelDelayedSGUpdate);
SINGLE_MODULE_METHOD(LevelBreak);
SINGLE_MODULE_METHOD(LevelBreakQuickLoadWarning);
SINGLE_MODULE_METHOD(LevelEnd);
SINGLE_MODULE_METHOD(LevelEndFade);
SINGLE_MODULE_METHOD(OnDuelFadeInEnd);
SINGLE_MODULE_METHOD(OnDuelFadeOutEnd);
SINGLE_MODULE_METHOD(OnDuelPrepareFade);
SINGLE_MODULE_METHOD(OnDuelTimer);
SINGLE_MODULE_METHOD(OnEscFromYesNoDialog);
SINGLE_MODULE_METHOD(OnNoFromYesNoDialog);
SINGLE_MODULE_METHOD(OnSkipMovieFadeOutEnd);
SINGLE_MODULE_METHOD(OnYesFromYesNoDialog);
SINGLE_MODULE_METHOD(ReturnFromMenu);
#undef SINGLE_MODULE_METHOD

// These three run the module's own function, not an override.
namespace {
// The qualified call settles the function at compile time, whereas a call through a member pointer
// would follow virtual dispatch. An object that is not a BrimelModuleSingle is ignored.
void SingleModulePerformQuickLoad(CRTTIObject* object) {
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(object)) module->BrimelModuleSingle::PerformQuickLoad();
}
void SingleModuleQuickSaveForDuel(CRTTIObject* object) {
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(object)) module->BrimelModuleSingle::QuickSaveForDuel();
}
void SingleModuleQuickLoadSaveOnFrameEnd(CRTTIObject* object) {
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(object)) module->BrimelModuleSingle::QuickLoadSaveOnFrameEnd();
}
}  // namespace

extern const CRTTIVoidMethod g_BrimelModuleSinglePerformQuickLoadMethod;
const CRTTIVoidMethod g_BrimelModuleSinglePerformQuickLoadMethod(&BrimelModuleSingle::s_RTTI, "PerformQuickLoad",
                                                                 &SingleModulePerformQuickLoad);
extern const CRTTIVoidMethod g_BrimelModuleSingleQuickSaveForDuelMethod;
const CRTTIVoidMethod g_BrimelModuleSingleQuickSaveForDuelMethod(&BrimelModuleSingle::s_RTTI, "QuickSaveForDuel",
                                                                 &SingleModuleQuickSaveForDuel);
// OnPostCreate queues this one for the end of the frame.
extern const CRTTIVoidMethod g_BrimelModuleSingleRefreshSecretsOnLevelMethod;
const CRTTIVoidMethod g_BrimelModuleSingleRefreshSecretsOnLevelMethod(
    &BrimelModuleSingle::s_RTTI, "RefreshSecretsOnLevel",
    &ScriptMethod<BrimelModuleSingle, &BrimelModuleSingle::RefreshSecretsOnLevel>);
extern const CRTTIVoidMethod g_BrimelModuleSingleSkipMovieInfoShowMethod;
const CRTTIVoidMethod g_BrimelModuleSingleSkipMovieInfoShowMethod(
    &BrimelModuleSingle::s_RTTI, "SkipMovieInfoShow",
    &ScriptMethod<BrimelModuleSingle, &BrimelModuleSingle::SkipMovieInfoShow>);
extern const CRTTIVoidMethod g_BrimelModuleSingleStartAbandonQuestActionMethod;
const CRTTIVoidMethod g_BrimelModuleSingleStartAbandonQuestActionMethod(
    &BrimelModuleSingle::s_RTTI, "StartAbandonQuestAction",
    &ScriptMethod<BrimelModuleSingle, &BrimelModuleSingle::StartAbandonQuestAction>);
extern const CRTTIVoidMethod g_BrimelModuleSingleQuickLoadSaveOnFrameEndMethod;
const CRTTIVoidMethod g_BrimelModuleSingleQuickLoadSaveOnFrameEndMethod(&BrimelModuleSingle::s_RTTI,
                                                                        "QuickLoadSaveOnFrameEnd",
                                                                        &SingleModuleQuickLoadSaveOnFrameEnd);
// OnActivate queues this descriptor to register the key request once the frame is over.
extern const CRTTIVoidMethod g_BrimelModuleCallRegisterKeyRequestMethod;

// Static, so it can be set without a module at hand. The next OnActivate reads it and clears it.
bool BrimelModuleSingle::s_ReturnFromInGameMenu = false;
// An index into aLevelStages; -1 selects none, so a level starts without an extra stage by
// default.
int BrimelModuleSingle::s_DebugStartIndex = -1;
// Set anew by each reading of the editor script that gets past the editor check, and so switched
// off again when the keyword is absent.
bool BrimelModuleSingle::s_MagicAmmo = false;
// Static, so its content is not tied to the life of one module.
SgMemory BrimelModuleSingle::s_CarryOverMemory;

// Both rings get their full size at once, filled with null, so every slot can be indexed from the
// start and null marks an unused one.
BrimelModuleSingle::BrimelModuleSingle() {
  m_RagdollRing.assign(kRagdollRingSize, nullptr);
  m_CrateRing.assign(kCrateRingSize, nullptr);
  m_DuelProgress.Init(this);
}

BrimelModuleSingle::~BrimelModuleSingle() {
  // Cleared only while it still points here; another module may have put itself there in the
  // meantime, and its entry must stay. OnDestroy does the same, and this covers a module deleted
  // without it.
  if (g_pLevelStartMemoryState == this) g_pLevelStartMemoryState = nullptr;
  m_StartSaveMemory.Free();
  m_StartSaveBackup.Free();
  // OnDestroy calls this as well, so the function has to cope with a second call on the same
  // module.
  DeleteAutoAimingBinders();
  // The next level's AIs read their behaviour and skill presets, their
  // screams and their meshes' animation tables afresh.
  ClearBehaviorPresetCache();
  ClearSkillPresetCache();
  AIController::DeleteScenarios();
  ResetFightNodeSearches();
  Task::ReleaseTaskPools();
  DestroyScreamTable();
  NewAIHuman::ClearHatTable();
  AIAnimations::ClearAnimCache();
}

// ---- creation ----------------------------------------------------------------------

void BrimelModuleSingle::OnCreate() {
  // The AI list is emptied before the shared AI state is reset, so no entry from an earlier run is
  // left beside the fresh state.
  m_NewAIs.clear();
  ai_shared::ResetSharedAIState();
  // The level's clock starts again: a hit remembered from the last level is none of this one's.
  NewAI::ResetLastPlayerDamageTime();
  ai_shared::RegisterAIProfiling();
  // A function static lives as long as the program, so the two counters are registered once
  // however many levels are created.
  static bool s_TimersRegistered = false;
  if (!s_TimersRegistered) {
    engine::Profiler().RegisterCounter("Screenshots/SS ingame");
    engine::Profiler().RegisterCounter("Screenshots/SS save");
    s_TimersRegistered = true;
  }
  // These three children are made before BrimelModule::OnCreate, so they exist for anything it
  // creates or calls.
  m_TransportSystem = CreateChild("TransportSystem", true);
  // The global is null if the child is not a FightNodesGenerator.
  g_pFightNodesGenerator = dynamic_cast<FightNodesGenerator*>(CreateChild("FightNodesGenerator", true));
  m_TeamScreamManager = CreateChild("TeamScreamManager", true);
  // The module is the level it runs.
  const ILevel* level = dynamic_cast<const ILevel*>(static_cast<IGSObject*>(this));
  // If the module does not offer ILevel itself, the level it belongs to is asked; with neither,
  // the scream table is built from an empty file name. The destructor destroys the table again.
  const ILevel* running = level ? level : GetLevel();
  BuildScreamTable(ScreamLevelName(running ? running->GetLevelFileName() : ""), std::string());
  BrimelModule::OnCreate();
  g_pLevelStartMemoryState = this;
  m_CreationTime = GetLevelTime();
  // A level that sets no name of its own goes by the name of its module class.
  if (sLevelName.empty()) sLevelName = GetRTTI()->GetClassNameA();
  // The controls have to be loaded first, because the quick key defaults below are taken from
  // them. Apply comes after both sets of defaults, so it works on the complete set.
  ControlLoadSave::LoadControls(ControlLoadSave::kUserControlsFile);
  input_quick_keys::SetDefaults(ControlLoadSave::GetKey(ControlLoadSave::kQuickSave),
                                ControlLoadSave::GetKey(ControlLoadSave::kQuickLoad));
  input_quick_keys::SetShowDefaults(ControlLoadSave::GetKey(ControlLoadSave::kShowObjectives),
                                    ControlLoadSave::GetKey(ControlLoadSave::kShowLogs));
  input_quick_keys::Apply();
  RegisterKeyRequest(0);
  // The helper actor is switched off as soon as it exists. If it could not be created, the rest
  // goes on without it.
  if ((m_AuxActor = CreateChild("Actor", true)) != nullptr) m_AuxActor->DeactivateOnModule();
  RegisterMouseButtonRequest(0);
  m_BulletTime = CreateChild("BulletTime", true);
  m_CountdownTimer = CreateChild("CountdownTimer", true);
  PrecacheCommonEffects();
  CreateAutoAimingBinders();
  // Made only with the debug setting on; otherwise the member is left as it was.
  if (g_BrimelGameState.debug.SaveGPAInfo) m_GamePlayAnalyzer = CreateChild("GamePlayAnalyzer", true);
  // Both lists are snapshots taken at creation. Objects of these classes that appear later are not
  // added here, and an unknown class leaves its list untouched.
  if (CRTTI* stairs = FindGameClass("StairsBox")) m_StairsBoxes = GetObjectsOfClass(stairs);
  if (CRTTI* fake = FindGameClass("FakeTarget")) m_FakeTargets = GetObjectsOfClass(fake);
}

void BrimelModuleSingle::PrecacheCommonEffects() {
  PrecacheAddMesh("NoMesh.msh");
  // Each name is requested both as an emitter and as a particle effect, so the seven names make
  // fourteen requests.
  for (const char* name : {"LampGlass", "LampOilSpring", "OilExplosionFire", "hit_ground", "hit_mud", "hit_water",
                           "OneWaterRing"}) {
    PrecacheAddEmitterFx(name);
    PrecacheAddParticleFx(name);
  }
}

// Completes the level after the base class has done its part, then starts it.
void BrimelModuleSingle::OnPostCreate() {
  BrimelModule::OnPostCreate();
  // Keeps a manager that already exists, for instance one made during the base call above.
  if (!m_ObjectivesManager) CreateObjectivesManager();
  CreateWorldQueryObject();
  ResetSpawnPoints();
  // Dialogs are reset before they are prepared; the other way round, the reset would fall on
  // prepared dialogs.
  ResetDialogs();
  PrepareDialogs();
  CreateAmbientSoundManager();
  // Stays false when loading failed. Only OnLevelStarted sets it, so a failed level never counts
  // as running and the loading screen is not told that it is ready.
  m_LevelRunning = false;
  if (!m_LoadFailed) {
    OnLevelStarted();
    auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
    if (menu && menu->IsLoadingScreenVisible()) menu->OnLevelReady();
  }
  ApplyPlayerVisibilityFlags();
  // Deferred to the end of the frame, so the secrets are gathered after the rest of this function
  // has run.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleSingleRefreshSecretsOnLevelMethod));
  ReadGameInEditorScript();
  if (GetPlayer()) AddUniqueListedObject(GetPlayer());
}

void BrimelModuleSingle::OnLevelStarted() {
  // A recorded or played-back run captures every level it starts, from the
  // level's first frame.
  if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
    // Captures begin before the time of day, the restored state and the start actions, so all of
    // these fall inside the recording.
    game->StartInputCapture();
    game->StartSoundCapture();
    if (g_BrimelGameState.debug.LoadCheatMenuParamsOnLevelStart) game->ApplyCheatMenuParams();
  }
  m_LevelRunning = true;
  // A name waiting in the load state means that a load follows this start. The mid-level state,
  // the debug stage and the duel check are then skipped.
  const bool continuing = !BrimelGame::GetLevelLoadState().loadingNameAfterFade.empty();
  // Set ahead of the start actions, so an action that changes the time has the last word.
  ApplyLevelEntryTime();
  if (!continuing) RestoreMidLevelState();
  // The chain keeps the order and length of cStartAction; an entry that is not an Action goes in
  // as null.
  ActionList start;
  for (GameObject* action : cStartAction) start.push_back(dynamic_cast<Action*>(action));
  RunActionChain(start);
  const bool inEditor = g_pGame && g_pGame->IsGameInEditor();
  // Comes after the start actions have been set going, so their immediate effects are in the save.
  // Nothing is saved in the editor or without a menu module.
  if (!inEditor && m_MenuModule) SaveGame(continuing ? 0 : 1, true, 0);
  if (!continuing) {
    StartDebugLevelAction();
    CheckInitDuelChallengeMode();
  }
  if (g_pGame) g_pGame->ResetPerformanceTest();
}

void BrimelModuleSingle::StartDebugLevelAction() {
  const int index = s_DebugStartIndex;
  // With three stages, indexes 0 to 2 are accepted; -1, 3 and an empty entry leave the level as it
  // started.
  if (index < 0 || index >= static_cast<int>(aLevelStages.size()) || !aLevelStages[index]) return;
  // A level stage is a custom level action holding its own list.
  if (auto* stage = dynamic_cast<Action*>(aLevelStages[index])) {
    // RunActionChain takes a list, so the single stage is wrapped in one.
    ActionList list;
    list.push_back(stage);
    RunActionChain(list);
  }
}

// The level list's entry may name the daytime the level starts at; the
// weather stays as the level has it.
void BrimelModuleSingle::ApplyLevelEntryTime() {
  // Follows init info, levels manager and current entry in turn; a gap anywhere leaves the time of
  // day alone.
  const auto* info = dynamic_cast<const GameInitInfoSingle*>(m_InitInfo);
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  const LevelContent* entry = levels ? levels->GetCurrent() : nullptr;
  // A negative daytime means that the entry names none. Zero is a real value and is applied.
  if (!entry || entry->m_StartDaytime < 0.0f) return;
  SetLevelTimeOfDay(TimeOfDayFromDaytime(entry->m_StartDaytime), m_InitialWeather);
}

// Looks the class up by name and resets those of its objects that implement the reset interface;
// the others are passed over. An unknown class name does nothing.
void BrimelModuleSingle::ResetLevelObjects(const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!record) return;
  for (IGSObject* object : GetObjectsOfClass(record)) {
    if (auto* reset = dynamic_cast<IModuleLevelStartReset*>(object)) reset->ResetAtLevelStart();
  }
}

void BrimelModuleSingle::ResetSpawnPoints() { ResetLevelObjects("SpawnPoint"); }

void BrimelModuleSingle::ResetDialogs() { ResetLevelObjects("Dialog"); }

// Gives the game the level's whole list of SecretItem objects in one call. It does nothing if the
// game offers no secrets service or the class is unknown.
void BrimelModuleSingle::RefreshSecretsOnLevel() {
  auto* secrets = dynamic_cast<IModuleSecretsService*>(g_pGame);
  CRTTI* record = FindGameClass("SecretItem");
  if (!secrets || !record) return;
  secrets->SetLevelSecrets(GetObjectsOfClass(record));
}

// ---- the editor's start position ---------------------------------------------------

void BrimelModuleSingle::ReadGameInEditorScript() {
  // Outside the editor nothing here applies, and s_MagicAmmo keeps its value.
  if (!g_pGame || !g_pGame->IsGameInEditor()) return;
  IModulePlayerPawn* player = PlayerPawn();
  // Starting from the player's present position and direction lets a script name just one of the
  // two and leave the other unchanged.
  vec3 position = player ? player->GetPlayerPosition() : vec3();
  vec3 forward = player ? player->GetPlayerForward() : vec3(0.0f, 0.0f, 1.0f);
  bool godMode = false;
  bool magicAmmo = false;
  bool place = false;
  ScriptRef script = LoadScript(kGameInEditorScript);
  // Keywords are taken in script order, so when PlayerPos or PlayerFwd occurs twice the later one
  // counts. PlayerPos alone moves nobody; PlacePlayerAtCameraPos has to be present too.
  for (ScriptRef keyword = script; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword("GodMode")) godMode = true;
    if (keyword.IsKeyword("MagicAmmo")) magicAmmo = true;
    if (keyword.IsKeyword("PlacePlayerAtCameraPos")) place = true;
    if (keyword.IsKeyword("PlayerPos")) position = vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2));
    if (keyword.IsKeyword("PlayerFwd")) forward = vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2));
  }
  // Everything needed has been copied into locals by now, so the script can be let go before the
  // values are used.
  script.Release();
  // Set before the test for a player, so the flag takes effect in a level that has none yet.
  s_MagicAmmo = magicAmmo;
  if (!player) return;
  // GodMode asks for the largest float there is. Without it the immunity is set to zero, which
  // also removes one left from before.
  player->SetDamageImmunity(godMode ? std::numeric_limits<float>::max() : 0.0f);
  if (place) player->PlaceAt(position, forward);
}

// ---- destruction and frames -----------------------------------------------------------

void BrimelModuleSingle::OnDestroy() {
  if (g_pLevelStartMemoryState == this) g_pLevelStartMemoryState = nullptr;
  // The level's dialogs go with it.
  Dialog::s_PlayingDialog = nullptr;
  m_AppearingObjects.clear();
  // The hint and the world query object go before the base class is torn down; the children made
  // in OnCreate follow after it.
  DeleteChild(m_LassoHint);
  DeleteWorldQueryObject();
  BrimelModule::OnDestroy();
  DeleteChild(m_TeamScreamManager);
  DeleteChild(m_BulletTime);
  DeleteChild(m_CountdownTimer);
  DeleteChild(m_GamePlayAnalyzer);
  // The pooled copies are the level's objects and go with it.
  m_NewAIs.clear();
  ai_shared::ReleaseAIProfilingCounters();
  m_StairsBoxes.clear();
  DeleteAutoAimingBinders();
  // From here GetPlayer returns null without asking the object manager.
  m_PlayerId = 0;
}

void BrimelModuleSingle::OnFrame() {
  auto* menu = dynamic_cast<IModuleMainMenuState*>(g_GameMenuModules.mainMenuModule);
  // Bit 1 is added once bit 2 is set and no loading screen is visible: flags of 2 become 3, while
  // 0, 1 and 3 stay as they are. It happens before the base call, so the base class sees the new
  // bit in the same frame.
  if ((m_LoadingFlags & 2) && !(m_LoadingFlags & 1) && !(menu && menu->IsLoadingScreenVisible())) m_LoadingFlags |= 1;
  BrimelModule::OnFrame();
}

void BrimelModuleSingle::UpdateFrame() {
  // Slow motion is stepped first, so the transports and the base update that follow work with this
  // frame's state of it.
  StepBulletTime();
  if (m_TransportSystem) m_TransportSystem->OnFrame();
  UpdateTransports();
  BrimelModule::UpdateFrame();
  // After the base update, so explosions queued during it are handled in the same frame.
  RunQueuedExplosions();
  UpdateDuel();
}

// The level's called transports move before the module's own update, by
// transport type in ascending order.
void BrimelModuleSingle::UpdateTransports() {
  // The member is a general object pointer; without a transport system of this type there is
  // nothing to move.
  auto* transports = dynamic_cast<TransportSystem*>(m_TransportSystem);
  if (!transports) return;
  // Objects in the map that are not a TransportVehicle are skipped.
  for (const auto& [kind, object] : transports->GetTransportMap())
    if (auto* vehicle = dynamic_cast<TransportVehicle*>(object)) vehicle->UpdateAndSyncDriverView();
}

// ---- activation ------------------------------------------------------------------------

void BrimelModuleSingle::OnActivate() {
  // The pause menu's resume marks its return before it wakes the level.
  const bool fromMenu = m_ReturnFromMenu || s_ReturnFromInGameMenu;
  // The mark is good for one activation. If it stayed set, a later activation that does not come
  // from the menu would skip the steps below.
  s_ReturnFromInGameMenu = false;
  if (!fromMenu) {
    engine::HostInterruptionNotice();
    // The black screen is hidden only when the level wakes from something other than the menu.
    if (IUIScreen* black = GetUIScreen(m_BlackLoadingScreen)) black->SetVisible(false);
  }
  m_ReturnFromMenu = false;
  BrimelModule::OnActivate();
  // OnDeactivate puts this back to zero; without the tools service it is zero here too.
  m_ActivationTick = g_pTools ? g_pTools->GetTickCount() : 0;
  // The timer is started first and then stopped again by any of the conditions below, so it keeps
  // running only when none of them holds: no player or blocked gameplay, an open yes/no dialog, or
  // a cut scene.
  TimerStart();
  // The key request is registered at the end of the frame, not during the activation itself.
  // OnDeactivate removes it at once.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleCallRegisterKeyRequestMethod));
  if (!HasPlayer() || IsGameplayBlocked()) {
    TimerStop();
  } else if (IModulePlayerPawn* player = PlayerPawn()) {
    // Lifts the pause set by OnDeactivate. With gameplay blocked this branch is not reached and
    // the player stays paused.
    player->SetPaused(false);
  }
  if (m_YesNoDialogOpen) TimerStop();
  IModulePlayerPawn* player = PlayerPawn();
  IModulePlayerController* controller = player ? player->GetModuleController() : nullptr;
  // A player without a controller counts as not being in a cut scene.
  if (controller && controller->IsInCutScene()) TimerStop();
}

// The counterpart of OnActivate: it stops the timer, gives up the key request and pauses the
// player, if there is one.
void BrimelModuleSingle::OnDeactivate() {
  m_ActivationTick = 0;
  BrimelModule::OnDeactivate();
  TimerStop();
  UnregisterKeyRequest();
  if (IModulePlayerPawn* player = PlayerPawn()) player->SetPaused(true);
}

// ---- screens -------------------------------------------------------------------------------

void BrimelModuleSingle::RegisterUiElements() {
  BrimelModule::RegisterUiElements();
  // The id returned here is what OnActivate and IsBlackLoadingVisible pass to GetUIScreen.
  m_BlackLoadingScreen = RegisterUIScreen(kBlackLoadingScreen, 3, 0, "UIScreen", -1);
}

void BrimelModuleSingle::OnUIScreenPackageTaken() { BrimelModule::OnUIScreenPackageTaken(); }

// A screen that is not available counts as not visible.
bool BrimelModuleSingle::IsBlackLoadingVisible() const {
  const IUIScreen* black = GetUIScreen(m_BlackLoadingScreen);
  return black && black->IsVisible();
}

void BrimelModuleSingle::TakeLevelScreenshot() {
  // Hidden for both pictures below, so neither shows the interface. The last line turns it on
  // again whatever its state was before the call.
  ShowUIManager(false);
  BrimelModule::TakeScreenshot();
  // The picture for the save has a fixed size of 512 by 256, whatever the screen's resolution.
  engine::TakeScreenshot(kSavePicture, 512, 256);
  engine::HostInterruptionNotice();
  ShowUIManager(true);
}

void BrimelModuleSingle::TakeLevelPreviewScreenshot() {
  // The level's content is reached through an interface of the init info and then cast to the
  // game's own type; if either step fails, no picture is taken.
  const auto* content = dynamic_cast<const IInitInfoLevelContent*>(m_InitInfo);
  const auto* level = dynamic_cast<const LevelContent*>(content ? content->GetLevelContent() : nullptr);
  if (!level || !g_pGame) return;
  const std::string folder = level->GetMapFolder();
  const std::string name = level->GetMapBaseName();
  // Both parts are needed for the path: folder "maps" and name "a" give "maps/a.tga". With one of
  // them empty the file would land in the wrong place or have no name.
  if (folder.empty() || name.empty()) return;
  engine::TakeScreenshot((folder + "/" + name + ".tga").c_str(), g_pGame->GetScreenWidth(),
                         g_pGame->GetScreenHeight());
}

// ---- the game mode and the player ---------------------------------------------------------------

void BrimelModuleSingle::CreateGameModeObject() {
  // Queued before the game mode is created but run at the end of the frame, so the check finds the
  // mode already made by the base call.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleSingleCheckLoadDuelChallengeModeMethod));
  BrimelModule::CreateGameModeObject();
}

// By keeping an id the module holds no pointer that could outlive the player. An id of zero means
// no player and is not looked up, so callers have to expect null.
IGSObject* BrimelModuleSingle::GetPlayer() const {
  return m_PlayerId ? engine::ObjectManager().FindObjectByID(m_PlayerId) : nullptr;
}

// Passes the level's setting on to the player, if there is one and it is an IControlledBeing. A
// player set later needs another call.
void BrimelModuleSingle::ApplyLightVisibility() {
  if (auto* being = dynamic_cast<IControlledBeing*>(GetPlayer())) {
    being->SetUseLightsForVisibility(bUseLevelLightsForPlayerVisibility);
  }
}

// Null clears the player by storing the id zero.
void BrimelModuleSingle::SetPlayer(IGSObject* player) { m_PlayerId = player ? player->GetID() : 0; }

// Notes the player's id when the object announced is the player. The result says only whether a
// game mode exists, not whether the object was the player.
bool BrimelModuleSingle::TellGameModeObject(IGSObject* object) {
  auto* pawn = dynamic_cast<IModulePlayerPawn*>(object);
  if (pawn && pawn->IsThePlayer()) m_PlayerId = object->GetID();
  return m_GameMode != nullptr;
}

// Null both without a player and when the player is of a type that lacks this interface; callers
// test for it.
IModulePlayerPawn* BrimelModuleSingle::PlayerPawn() const { return dynamic_cast<IModulePlayerPawn*>(GetPlayer()); }

bool BrimelModuleSingle::IsPlayerControllerActive() const {
  IModulePlayerPawn* player = PlayerPawn();
  IModulePlayerController* controller = player ? player->GetModuleController() : nullptr;
  return controller && controller->IsControllerActive();
}

IModuleSingleGameMode* BrimelModuleSingle::SingleGameMode() const {
  return dynamic_cast<IModuleSingleGameMode*>(m_GameMode);
}

// The same menu object that OnFrame and OnPostCreate ask about the loading screen, seen through a
// different interface.
IModuleMenuHost* BrimelModuleSingle::MainMenuHost() const {
  return dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
}

// Without a menu module the answer is false, so a missing menu never counts as busy.
bool BrimelModuleSingle::IsMainMenuBusy() const {
  IModuleMenuHost* host = MainMenuHost();
  return host && host->IsMenuShown();
}

// ---- resources -----------------------------------------------------------------------------------

void BrimelModuleSingle::GetResourcesUsed(std::vector<std::string>& list) {
  // The base class adds its resources first; everything here is appended to the same list.
  BrimelModule::GetResourcesUsed(list);
  list.emplace_back(kDuelBell);
  list.emplace_back(kSecretFoundSound);
  AddBulletTimeResources(list);
}

// The slow motion's sounds load with the level, not when it first starts.
void BrimelModuleSingle::AddBulletTimeResources(std::vector<std::string>& list) const {
  const auto* user = dynamic_cast<const IResourceUser*>(m_BulletTime);
  // The slow motion object is made in OnCreate, so a list requested before that leaves its sounds
  // out.
  if (!user) return;
  // The object fills the engine's own string and vector types, so the names are copied one by one
  // into the standard strings the caller's list holds.
  qrv::vector<qrv::string> resources;
  user->GetResourcesUsed(resources);
  for (const qrv::string& resource : resources) list.emplace_back(resource.c_str());
}
