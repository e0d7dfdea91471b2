/*
 * Builds, runs and tears down the services of a loaded level. RegisterFields ties the editable
 * settings to members; OnCreate makes the managers by class name, places a free camera and
 * publishes the level as the running one. OnFrame steps the listener, the hint timer, fades, game
 * mode, nature and weather, then the sound, and OnPostUpdate follows for several managers. Several
 * objects that others may delete first are held by id or looked up among the live ones before use.
 * OnDestroy withdraws the level before it takes the managers down.
 */
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleHudElements.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameFonts.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "games/RoriRUR/Game/Sound/AudioEffects.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/World/FXDefsManager.h"
#include "games/RoriRUR/Game/World/Sounds/AmbientSoundManager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/profiler.h"
#include "platform/engine/net/net_session.h"

// Level's record is passed as the parent, and RegisterFields as the function that adds this
// class's own fields.
CRTTIGameScript<BrimelModule> BrimelModule::s_RTTI("BrimelModule", BrimelModule::kClassId,
                                                   &BrimelModule::RegisterFields, &Level::s_RTTI);

namespace {

constexpr const char* kThunderGroup = "Rain_LightningAndThunder";

// A class that is not registered falls back to GameObject's record, so the pointer fields below
// still get a valid class reference instead of a null one.
CRTTI& ModuleTargetClass(const char* className) {
  CRTTI* record = FindGameClass(className);
  return record ? *record : GameObject::s_RTTI;
}

}  // namespace

// Each entry binds a member to a name and an attribute string. CreateAlarmMusic finds another
// class's fields by such names, so a renamed field is no longer found by code that looks it up as
// text.
void BrimelModule::RegisterFields() {
  RTTIFields<BrimelModule> fields(s_RTTI);
  (void)kThunderGroup;
  fields.Interface(IInputTarget::s_RTTI);
  fields.String<qrv::string, &BrimelModule::sInGameMap>("sInGameMap", "f:EDIT;e:EDIT|BROWSE_FILE;p:all;");
  fields.Value<CRTTIFieldFloat>(&BrimelModule::fFliesMinTime, "fFliesMinTime",
                                "f:EDIT;e:EDIT;c:Flies;d:minimum time between flies in front of player's eyes (-1 - "
                                "no flies);");
  fields.Value<CRTTIFieldFloat>(&BrimelModule::fFliesMaxTime, "fFliesMaxTime",
                                "f:EDIT;e:EDIT;c:Flies;d:maximum time between flies in front of player's eyes (-1 - "
                                "no flies;");
  fields.Value<CRTTIFieldInt>(&BrimelModule::nMapMargin, "nMapMargin", "f:EDIT;e:EDIT;c:MAP;d:Map margin in pixels;");
  fields.Value<CRTTIFieldFloat>(&BrimelModule::fTerrainError, "fTerrainError", "f:EDIT;e:EDIT;c:TERRAIN;");
  fields.Pointers<std::vector<ControlObject*>, ControlObject>(&BrimelModule::aClutchableObjects, ControlObject::s_RTTI,
                                                              "aClutchableObjects",
                                                              "f:EDIT;e:BROWSE_OBJECT;c:START;d:Clutchable objects "
                                                              "on level;");
  fields.Pointers<std::vector<GameObject*>, GameObject>(&BrimelModule::cStartAction, ModuleTargetClass("Action"),
                                                        "cStartAction",
                                                        "f:EDIT;e:EXPANDABLE;c:START;d:Actions run when level "
                                                        "starts;");
  // One attribute string is shared by the lightning and thunder fields so that they stay in one
  // category; the flash switch below spells out its own because it is a checkbox.
  const char* thunder = "f:EDIT;e:EDIT|ADVANCED;c:Rain_LightningAndThunder;";
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMinLightningDuration, "m_fRainMinLightningDuration", thunder);
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMaxLightningDuration, "m_fRainMaxLightningDuration", thunder);
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMinLightningDelay, "m_fRainMinLightningDelay", thunder);
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMaxLightningDelay, "m_fRainMaxLightningDelay", thunder);
  fields.Value<CRTTIFieldBool>(&BrimelModule::m_bRainLightningShowFlash, "m_bRainLightningShowFlash",
                               "f:EDIT;e:CHECKBOX|ADVANCED;c:Rain_LightningAndThunder;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMinThunderDelay, "m_fRainMinThunderDelay", thunder);
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMaxThunderDelay, "m_fRainMaxThunderDelay", thunder);
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMinThunderVolume, "m_fRainMinThunderVolume", thunder);
  fields.Value<CRTTIFieldFloat>(&BrimelModule::m_fRainMaxThunderVolume, "m_fRainMaxThunderVolume", thunder);
  fields.String<qrv::string, &BrimelModule::m_sRainThunderSound1>("m_sRainThunderSound1", thunder);
  fields.String<qrv::string, &BrimelModule::m_sRainThunderSound2>("m_sRainThunderSound2", thunder);
  fields.String<qrv::string, &BrimelModule::m_sRainThunderSound3>("m_sRainThunderSound3", thunder);
  fields.String<qrv::string, &BrimelModule::m_sRainThunderSound4>("m_sRainThunderSound4", thunder);
  fields.Pointer<GameObject>(&BrimelModule::cNatureParams, ModuleTargetClass("NatureParams"), "cNatureParams",
                             "f:EDIT;c:NATURE;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // The numbers must match ELevelDebrisFX, not the order of this list: DESERT stands second here
  // but is 3 in the enum, and FOREST stands third but is 1.
  fields.EnumValue<ELevelDebrisFX>(&BrimelModule::m_DebrisFX, "m_DebrisFX", "f:EDIT;d:Level debris FX;c:NATURE;",
                                   {{0, "ELevelDebrisFX::NONE", "d:No FX;"},
                                    {3, "ELevelDebrisFX::DESERT", "d:Desert FX;"},
                                    {1, "ELevelDebrisFX::FOREST", "d:Forest FX;"},
                                    {2, "ELevelDebrisFX::MEDITERRENIAN", "d:Greece FX;"},
                                    {4, "ELevelDebrisFX::MOUNTAINS", "d:Andes FX;"}});
  fields.String<qrv::string, &BrimelModule::m_TutorialInfo>("m_TutorialInfo", "f:EDIT;e:EDIT|BROWSE_FILE;p:all;");
}

// Scheduled from the queries file as well: the declaration gives it external linkage.
extern const CRTTIVoidMethod g_BrimelModuleAutotestProcMethod;
extern const CRTTIVoidMethod g_BrimelModuleCallRegisterKeyRequestMethod;
// The variable's name and the script name are given apart, and #name turns the method's own name
// into the script name. The methods listed below are virtual, so a call through the member pointer
// reaches a derived module's override, as with the empty DelayedRainSoundInit.
#define BRIMEL_MODULE_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
BRIMEL_MODULE_METHOD(g_BrimelModuleNetLevelLoadedMethod, NetLevelLoaded);
BRIMEL_MODULE_METHOD(g_BrimelModuleDelayedRainSoundInitMethod, DelayedRainSoundInit);
BRIMEL_MODULE_METHOD(g_BrimelModuleCallRegisterKeyRequestMethod, CallRegisterKeyRequest);
BRIMEL_MODULE_METHOD(g_BrimelModuleAutoDumpUsedFilesMethod, AutoDumpUsedFiles);
BRIMEL_MODULE_METHOD(g_BrimelModuleAutotestProcMethod, AutotestProc);
BRIMEL_MODULE_METHOD(g_BrimelModuleStopInstrumentationMethod, StopInstrumentation);
#undef BRIMEL_MODULE_METHOD

// The slot array is zeroed by its initializer, so it is filled here to make each HUD slot start at
// 1 rather than 0.
BrimelModule::BrimelModule() { m_HudSlots.fill(1); }

// These lists hold plain pointers: clearing them forgets the objects and deletes none of them.
BrimelModule::~BrimelModule() {
  aClutchableObjects.clear();
  cStartAction.clear();
  m_ProximityListeners.clear();
}

// Returns null when the class name is not registered, which is why the managers are tested before
// use. The caller keeps the pointer and gives it to DeleteChild later.
IGSObject* BrimelModule::CreateChild(const char* className, bool activate) {
  CRTTI* record = FindGameClass(className);
  return record ? CreateObject(record, activate, nullptr) : nullptr;
}

// The caller's pointer is cleared before the deletion, so code that runs while the object goes
// away already finds null there. A null pointer is accepted, and without an object manager the
// object is merely forgotten.
void BrimelModule::DeleteChild(IGSObject*& object) {
  IGSObject* doomed = object;
  object = nullptr;
  if (doomed && g_pObjectManager) g_pObjectManager->DeleteObject(doomed);
}

void BrimelModule::CreateWorldQueryObject() {
  // When a query object already stands, m_WorldQueryObject is left as it is, so
  // DeleteWorldQueryObject will not delete an object this module did not make.
  if (GetWorldQueryObject()) return;
  m_WorldQueryObject = CreateChild("GameObject", true);
  auto* object = dynamic_cast<GameObject*>(m_WorldQueryObject);
  if (!object) return;
  // Without the saveable mark the object stays out of saved games, so a load does not bring a
  // second one beside the one the module makes.
  object->ClearMarks(SaveMarks::kSaveable);
  object->ActivateOnModule();
  SetWorldQueryObject(object);
}

// A level torn down with the object manager may have deleted it first; the
// queries forget it either way, or a later object given its id would pass
// for it.
void BrimelModule::DeleteWorldQueryObject() {
  if (!m_WorldQueryObject) return;
  // The queries are told first, before the object is tested or deleted, so both ways out below
  // leave them without a pointer to it.
  SetWorldQueryObject(nullptr);
  if (!IsLiveObject(m_WorldQueryObject)) {
    m_WorldQueryObject = nullptr;
    return;
  }
  DeleteChild(m_WorldQueryObject);
}

// The game keeps the current music by pointer: it is only used while the
// object manager still holds it.
bool BrimelModule::IsLiveObject(const IGSObject* object) {
  // The pointer is only compared with the manager's list and never followed, so it may name an
  // object that is already deleted. The search walks the whole list, so it suits occasional checks
  // better than inner loops.
  if (!object) return false;
  const std::vector<IGSObject*> live = engine::ObjectManager().GetObjects();
  return std::find(live.begin(), live.end(), object) != live.end();
}

IModuleMusic* BrimelModule::GetCurrentMusic() {
  IGSObject* music = g_BrimelGameState.currentMusic;
  if (!music) return nullptr;
  // A track that is gone is also cleared from the game state, so later callers stop at the null
  // test. A live object that is not an IModuleMusic yields null too, but stays recorded.
  if (!IsLiveObject(music)) {
    g_BrimelGameState.currentMusic = nullptr;
    return nullptr;
  }
  return dynamic_cast<IModuleMusic*>(music);
}

IGSObject* BrimelModule::GetFreeCamera() const {
  // Zero stands for no camera. Looking the id up each time means a camera deleted elsewhere is not
  // reached through an old pointer.
  return m_FreeCameraId ? engine::ObjectManager().FindObjectByID(m_FreeCameraId) : nullptr;
}

// ---- creation ------------------------------------------------------------------

namespace {

// Time of day and weather from a level description's start daytime.
void ApplyStartDaytime(BrimelModule& module, float daytime) {
  // A negative start daytime means that the level description names none, so the level keeps its
  // own time and weather.
  if (daytime < 0.0f) return;
  const float hours = 69.0f * daytime;
  // The weather is 0 up to 42, rises evenly, and is 1 from 48 on. A daytime of 0.65 gives 44.85,
  // so the weather is 2.85 / 6 = 0.475.
  const float weather = std::clamp((hours - 42.0f) / 6.0f, 0.0f, 1.0f);
  module.SetLevelTimeOfDay(BrimelModule::TimeOfDayFromDaytime(daytime), weather);
  engine::HostCallLog().Add("BrimelModule::StartDaytime " + std::to_string(module.m_InitialTime) + " " +
                            std::to_string(weather));
}

// The start daytime of the init info's current level description; -1 when
// it names none.
float CurrentStartDaytime(IGSObject* info) {
  // The info's own start daytime wins over that of its level content. Casting a null pointer gives
  // null, so a missing info falls through to -1.
  if (auto* daytime = dynamic_cast<IInitInfoStartDaytime*>(info)) return daytime->GetStartDaytime();
  const auto* content = dynamic_cast<IInitInfoLevelContent*>(info);
  const auto* level = dynamic_cast<const LevelContent*>(content ? content->GetLevelContent() : nullptr);
  return level ? level->m_StartDaytime : -1.0f;
}

}  // namespace

float BrimelModule::TimeOfDayFromDaytime(float daytime) {
  // Taking off the whole part wraps the result into 0 to 1. A daytime of 0 gives 0.75; 0.5 gives
  // 34.5 / 24 + 0.75 = 2.1875, which wraps to 0.1875.
  const float timeOfDay = 69.0f * daytime / 24.0f + 0.75f;
  return timeOfDay - std::floor(timeOfDay);
}

// The level keeps the values its time-and-weather preset starts from; a
// controller already running goes there at once.
void BrimelModule::SetLevelTimeOfDay(float timeOfDay, float weather) {
  m_InitialTime = timeOfDay;
  m_InitialWeather = weather;
  // The zero duration makes the controller jump to the values instead of blending. Without a
  // controller the two members above still hold them.
  if (IModuleTimeAndWeather* controller = GetTimeAndWeather()) controller->StartTransition(timeOfDay, weather, 0.0f);
}

IModuleTimeAndWeather* BrimelModule::GetTimeAndWeather() const {
  // Zero is the mark for no controller, set by FindTimeAndWeather when the class is unknown or the
  // level has none.
  if (!m_TimeAndWeatherId) return nullptr;
  return dynamic_cast<IModuleTimeAndWeather*>(engine::ObjectManager().FindObjectByID(m_TimeAndWeatherId));
}

void BrimelModule::FindTimeAndWeather() {
  CRTTI* record = FindGameClass("CTimeAndWeatherController");
  const std::vector<IGSObject*> found = record ? GetObjectsOfClass(record) : std::vector<IGSObject*>();
  // The first controller found is used and the others are ignored. Its id is kept instead of its
  // pointer, so GetTimeAndWeather looks it up afresh on each call.
  m_TimeAndWeatherId = found.empty() ? 0 : found.front()->GetID();
}

void BrimelModule::OnCreate() {
  IGSObject* creator = engine::GetLoadingModuleOwner();
  Level::OnCreate();
  RegisterFrameHandler(1);
  // This must come before the start daytime is applied: SetLevelTimeOfDay passes the values on to
  // the controller found here, and would otherwise only store them.
  FindTimeAndWeather();
  ApplyStartDaytime(*this, CurrentStartDaytime(g_BrimelGameState.currentInitInfo));
  InitUI();
  InitODE();
  // Only the main menu module is remembered as creator, because OnDeactivate activates
  // m_MenuModule again; for another creator the link stays null.
  if (creator && g_GameMenuModules.mainMenuModule && creator == g_GameMenuModules.mainMenuModule) {
    m_MenuModule = creator;
  }
  m_InitInfo = g_BrimelGameState.currentInitInfo;
  UpdateSunShadowDirection();
  CreateFXDefsManager();
  SetName("BrimelModule");
  CreateCamerasManager();
  m_LogsManager = CreateChild("LogsManager", true);
  createFireLightManager = true;
  CreateLightningLight();
  TimerStart();
  engine::LoadPrecachedSounds(kPrecachedSoundsList);
  CountStepSounds();
  CountHorseStepSounds();
  InitFXSystem();
  m_MainView = -1;
  // The free camera becomes the module's view camera and starts 500 units up, looking level along
  // the diagonal between negative x and negative z. Its id is stored even if the object turns out
  // not to be an IBaseCamera, so OnDestroy can still delete it.
  if (IGSObject* camera = CreateChild("Camera", true)) {
    m_FreeCameraId = camera->GetID();
    if (auto* view = dynamic_cast<IBaseCamera*>(camera)) {
      SetViewCamera(view);
      view->FromForwardUpPos(vec3(-0.70710677f, 0.0f, -0.70710677f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 500.0f, 0.0f));
    }
  }
  SetSubtitleElementName(GameFontStyles::kHUDSubtitles);
  EnableIndoorLighting(false);
  engine::SetDefaultLightDirection(vec3(0.0f, -0.1f, 1.0f));
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (CRTTI* barrier = FindGameClass("Barrier"); barrier && object->GetRTTI()->FromClass(barrier)) {
      m_Barriers.push_back(object);
    }
  }
  // Does nothing while the manager made earlier in this method still stands.
  CreateFXDefsManager();
  // A BrimelGame is told through its own setter; with another kind of game, or none, the module
  // writes itself into the game state directly. OnDestroy clears that entry only if it still names
  // this module.
  if (g_BrimelGameState.activeGameModule != this) {
    if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
      game->SetActiveGameModule(this);
    } else {
      g_BrimelGameState.activeGameModule = this;
    }
  }
  CreateGameModeObject();
  // Scheduled with no delay instead of being called here, so the key request is made through the
  // scheduler and not in the middle of creation.
  CallMethodIn(&g_BrimelModuleCallRegisterKeyRequestMethod, 0.0f);
  // Paired with RemoveListener in OnDestroy; a listener left behind would leave the controller
  // with a pointer to a deleted module.
  if (g_pGameInputController) g_pGameInputController->AddListener(this);
  CreateAlarmMusic();
  SetSimulationExtents(vSimulationExtents);
  CreateNature();
  // Must run before the level is published at the end of this method, because PublishRunningLevel
  // copies the manager into the shared running-level state.
  CreateForceFeedbackManager();
  CreateMissilesManager();
  // An interval of zero or less turns the periodic dump off.
  if (g_BrimelGameState.debug.AutoDumpUsedFilesInterval > 0.0f) {
    CallMethodEvery(&g_BrimelModuleAutoDumpUsedFilesMethod, g_BrimelGameState.debug.AutoDumpUsedFilesInterval, 0.0f);
  }
  CollectWaterCurrents();
  CRTTI* room = FindGameClass("AcusticRoom");
  if (room) m_AcousticRooms = GetObjectsOfClass(room);
  // The engine starts a level running, so no activation follows its load.
  PublishRunningLevel();
}

// The alarm loops without end and fades out over two seconds once the AI
// calms down. The music class is reached by name: its settings are set
// through its registered fields.
void BrimelModule::CreateAlarmMusic() {
  CRTTI* record = FindGameClass("Music");
  if (!record) return;
  // Created inactive, so that the file, fade time and loop count are in place before
  // ActivateOnModule below.
  m_AlarmMusic = CreateObject(record, false, nullptr);
  if (!m_AlarmMusic) return;
  CRTTI* rtti = m_AlarmMusic->GetRTTI();
  // A field that is missing or of another type gives a null cast and is skipped, leaving that
  // setting at the class's default.
  if (auto* file = dynamic_cast<const CRTTIFieldStringNativeScript*>(rtti->FindField("sMusic"))) {
    file->SetText(m_AlarmMusic, kAlarmMusicFile);
  }
  if (auto* fade = dynamic_cast<const CRTTIFieldTyped<float>*>(rtti->FindField("fFadeOutTime"))) {
    fade->SetValue(m_AlarmMusic, 2.0f);
  }
  if (auto* loops = dynamic_cast<const CRTTIFieldTyped<int>*>(rtti->FindField("nLoops"))) {
    loops->SetValue(m_AlarmMusic, -1);
  }
  m_AlarmMusic->SetName("sneaking");
  m_AlarmMusic->ActivateOnModule();
}

void BrimelModule::OnPostCreate() {
  Level::OnPostCreate();
  // A manager made before the level's objects existed collects them now.
  if (auto* manager = dynamic_cast<IModuleObjectivesManager*>(m_ObjectivesManager)) manager->SetOwner(this);
  CollectEventBoxes();
  // Put off to the end of the frame. The method is empty in this class, so only a derived module's
  // override does any work.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_BrimelModuleDelayedRainSoundInitMethod));
  if (g_pGame) g_pGame->ResetPerformanceTest();
  ReadSunColor();
}

void BrimelModule::OnCreateEditor() {
  Level::OnCreateEditor();
  InitODE();
  CreateFXDefsManager();
}

void BrimelModule::OnPrecache() { engine::Precache(1.0f); }

void BrimelModule::CreateFXDefsManager() {
  // The null test lets OnCreate and OnCreateEditor both ask for the manager without making two.
  // The other Create methods guarded this way follow the same rule.
  if (!m_FXDefsManager) m_FXDefsManager = CreateChild("FXDefsManager", true);
}

void BrimelModule::DeleteFXDefsManager() { DeleteChild(m_FXDefsManager); }

void BrimelModule::CollectWaterCurrents() {
  // Emptied first because the list is built anew after a load; otherwise old ids would stay beside
  // the new ones.
  m_WaterCurrents.clear();
  CRTTI* water = FindGameClass("WaterCurrent");
  if (!water) return;
  for (IGSObject* volume : GetObjectsOfClass(water)) m_WaterCurrents.push_back(volume->GetID());
}

FXDefsManager* BrimelModule::GetFXDefsManager() { return dynamic_cast<FXDefsManager*>(m_FXDefsManager); }

void BrimelModule::CreateCamerasManager() {
  if (!m_CamerasManager) m_CamerasManager = CreateChild("CamerasManager", true);
}

void BrimelModule::CreateHUDManager() {
  if (!m_HUDManager) m_HUDManager = CreateChild("HUDManager", true);
}

void BrimelModule::CreateForceFeedbackManager() {
  if (!m_ForceFeedbackManager) m_ForceFeedbackManager = CreateChild("CForceFeedbackManager", true);
}

void BrimelModule::CreateNature() {
  // Asked through GetNature so that a nature replaced by a load is the one deleted, not the stale
  // pointer. DeleteChild clears only the local copy, and m_Nature is overwritten right after.
  IGSObject* old = GetNature();
  DeleteChild(old);
  m_Nature = CreateChild("Nature", true);
  m_NatureId = m_Nature ? m_Nature->GetID() : 0;
}

IGSObject* BrimelModule::GetNature() const {
  // Once the link is null no search is made, so a module that lost its nature does not pay for a
  // lookup on each frame.
  if (!m_Nature) return nullptr;
  // Pointer and id must both agree. An object moved to another id, or a different one now holding
  // the old id, fails the test and leads to the search below.
  if (g_pObjectManager && g_pObjectManager->FindObjectByID(m_NatureId) == m_Nature) return m_Nature;
  // A save brings its own nature: the loader makes it and deletes the one
  // the module made, or moves that one to another id first.
  const CRTTI* record = FindGameClass("Nature");
  const std::vector<IGSObject*> found = record ? GetObjectsOfClass(record) : std::vector<IGSObject*>();
  // When more than one nature stands, the last in the list is taken. The links are mutable so that
  // this const method can repair them.
  m_Nature = found.empty() ? nullptr : found.back();
  m_NatureId = m_Nature ? m_Nature->GetID() : 0;
  return m_Nature;
}

void BrimelModule::CreateAmbientSoundManager() {
  if (m_AmbientSoundManager) return;
  m_AmbientSoundManager = CreateChild("AmbientSoundManager", true);
  // Init runs once, straight after creation; a repeated call returns at the top.
  if (auto* ambient = dynamic_cast<AmbientSoundManager*>(m_AmbientSoundManager)) ambient->Init();
}

void BrimelModule::StartAmbientSound(const std::string& id) {
  if (auto* ambient = dynamic_cast<AmbientSoundManager*>(m_AmbientSoundManager)) ambient->PlaySound(id);
}

void BrimelModule::StopAmbientSound(const std::string& id) {
  if (auto* ambient = dynamic_cast<AmbientSoundManager*>(m_AmbientSoundManager)) ambient->StopSound(id);
}

void BrimelModule::ToggleAmbientSound(const std::string& id) {
  if (auto* ambient = dynamic_cast<AmbientSoundManager*>(m_AmbientSoundManager)) ambient->ToggleSound(id);
}

void BrimelModule::CreateMissilesManager() {
  if (!m_MissilesManager) m_MissilesManager = CreateChild("MissilesManager", true);
}

void BrimelModule::InitUI() {
  Level::InitUI();
  SetFadeVisible(false);
  // With the opacity at 0 and no fade running, OnUIScreenPackageTaken keeps the fade screen
  // hidden.
  m_FadeOpacity = 0.0f;
  // The HUD manager has to exist before it can be told to hide, and OnInitGui comes after both.
  CreateHUDManager();
  // The HUD starts hidden; the race mode shows it when its countdown starts.
  if (auto* hud = dynamic_cast<IModuleHudElements*>(m_HUDManager)) hud->HideHud(true);
  if (g_pGame) g_pGame->OnInitGui();
}

void BrimelModule::RegisterUiElements() {
  RegisterUIPack("GameModule");
  LoadUITextures("data\\menu\\TextureDefs\\BeltsTextureDef.def");
  // The returned ids are kept because the screens are later loaded, hidden and fetched through
  // them.
  m_MovieBackgroundScreen = RegisterUIScreen("data\\menu\\scr\\MovieBackground.xui", 1, 0,
                                             "UIGameMovieBackground", -1);
  m_FadeScreen = RegisterUIScreen("data\\menu\\scr\\Fade.xui", 2, 0, "UIScreen", -1);
  LoadUIScreen(m_MovieBackgroundScreen);
  LoadUIScreen(m_FadeScreen);
}

void BrimelModule::SetMissionEndScreenShown(bool shown) {
  m_MissionEndScreenShown = shown;
  // Taking the mission-end screen away changes only the flag; the two screens hidden below are not
  // brought back here.
  if (!shown) return;
  HideUIScreen(m_MovieBackgroundScreen);
  HideUIScreen(m_FadeScreen);
}

void BrimelModule::OnUIScreenPackageTaken() {
  // The screen may have been absent when a fade began, so its visibility is worked out again from
  // the fade state. A fade just starting at opacity 0 still counts as visible.
  if (IUIScreen* fade = GetUIScreen(m_FadeScreen)) fade->SetVisible(m_Fading || m_FadeOpacity > 0.0f);
}

// ---- frame ----------------------------------------------------------------------

void BrimelModule::OnFrame() {
  // The listener is placed first, so the sound update at the end of the frame hears from this
  // position. The camera is read before the cameras manager moves it in UpdateFrame.
  UpdateListenerPosition();
  // Only a positive time counts down, so a hint given zero or less stays until something clears
  // it. With 0.05 s left and a 0.1 s frame, the timer reaches -0.05 and the hint is cleared once.
  if (m_HintTimeLeft > 0.0f) {
    m_HintTimeLeft -= GetTimeDelta();
    if (m_HintTimeLeft <= 0.0f) ClearHint();
  }
  if (IsFading()) UpdateFade();
  UpdateFrame();
  if (IGSObject* nature = GetNature()) nature->OnFrame();
  if (IModuleTimeAndWeather* controller = GetTimeAndWeather()) controller->AdvanceTransition(GetTimeDelta());
  // Comes before the sound update, so a level that has just taken the sound state back has its
  // effects handled in the same frame.
  ClaimSoundState();
  // Fades, and the global audio effects with the listener's room.
  SoundSystemUpdate();
}

// The engine starts a level running, so no activation hands it the sound
// state, and the loading overlay, activated after every load, takes it: the
// running level takes it back as its activation would, or its fades,
// effects and the listener's room would never reach the engine. A menu
// shown over the level keeps it until the level is activated again.
void BrimelModule::ClaimSoundState() {
  Level* owner = SoundGetOwningLevel();
  if (owner == this) return;
  // The state is taken when nobody holds it or when the loading overlay does; another owner keeps
  // it. The cast brings both sides to ILevel for the comparison.
  if (owner && static_cast<ILevel*>(owner) != g_GameMenuModules.backgroundLoadingModule) return;
  SoundOnLevelActivated(this);
}

namespace {

// The engine keeps a camera it has not placed yet at the origin: a position
// inside its default box tells nothing of where the listener is.
constexpr float kDefaultBoxHalfSize = 1.0f;

// The bounds are inclusive and all three axes must lie within them: (0.5, 0, -1) is inside, (0,
// 1.2, 0) is not.
bool IsInsideDefaultBox(const vec3& point) {
  return std::fabs(point.x) <= kDefaultBoxHalfSize && std::fabs(point.y) <= kDefaultBoxHalfSize &&
         std::fabs(point.z) <= kDefaultBoxHalfSize;
}

}  // namespace

// While a movie plays the listener stands at the movie's camera; the last
// place it had stays when a frame of the movie shows none.
void BrimelModule::UpdateListenerPosition() {
  // Starting from the origin makes the box test below pass when no movie plays, and that leads to
  // the main camera.
  m_ListenerPosition = vec3();
  if (MovieIsPlaying()) {
    const int movieView = FindView("MovieView");
    // A missing movie view leaves m_MovieCameraPosition untouched, which keeps the listener at its
    // last movie position.
    if (IBaseCamera* camera = movieView >= 0 ? GetViewCamera(movieView) : nullptr) {
      m_MovieCameraPosition = camera->GetPosition();
    }
    m_ListenerPosition = m_MovieCameraPosition;
  }
  // A movie camera still at the origin falls back to the main camera too. Without a main camera
  // the position found so far stands.
  if (!IsInsideDefaultBox(m_ListenerPosition)) return;
  if (IBaseCamera* camera = GetMainCamera()) m_ListenerPosition = camera->GetPosition();
}

void BrimelModule::UpdateFrame() {
  // Registered on the first frame only; -1 marks a counter not registered yet.
  if (m_ProfilerCounter < 0) m_ProfilerCounter = engine::Profiler().RegisterCounter("BeingPerformance/BeingsFrame");
  if (m_CamerasManager) m_CamerasManager->OnFrame();
  engine::Profiler().OpenSection(m_ProfilerCounter);
  // The flow is the same game mode object seen through another interface, so its game update runs
  // before its own frame step. Both are inside the profiled section, while the cameras and
  // objectives are outside it.
  if (m_GameModeFlow) m_GameModeFlow->UpdateGame(GetTime(), GetTimeDelta());
  if (m_GameMode) m_GameMode->OnFrame();
  engine::Profiler().CloseSection(m_ProfilerCounter);
  if (m_ObjectivesManager) m_ObjectivesManager->OnFrame();
}

void BrimelModule::OnPostUpdate() {
  Level::OnPostUpdate();
  if (m_CamerasManager) m_CamerasManager->OnPostUpdate();
  if (m_HUDManager) m_HUDManager->OnPostUpdate();
  if (m_MissilesManager) m_MissilesManager->OnPostUpdate();
  if (IGSObject* nature = GetNature()) nature->OnPostUpdate();
}

// ---- activation -------------------------------------------------------------------

void BrimelModule::OnActivate() {
  // A second activation changes nothing, so the steps below run once for each change from inactive
  // to active.
  if (m_Active) return;
  m_Break = false;
  ReapplyEngineState();
  Level::OnActivate();
  m_Active = true;
  PublishRunningLevel();
  RefreshControllerState();
  engine::Refresh();
  if (auto* screens = dynamic_cast<IModuleHudScreens*>(m_HUDManager)) screens->NotifyLevelActivated();
}

void BrimelModule::OnDeactivate() {
  if (!m_Active) return;
  Level::OnDeactivate();
  m_Active = false;
  WithdrawRunningLevel();
  // Hands control back to the main menu that created this level; with no such menu the cast gives
  // null and nothing is activated.
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
}

void BrimelModule::ReapplyEngineState() { ApplyScreenEffects(); }

// The input controller, the settings and the rumble ask the running level
// whether input may reach the game and which rumble to drive.
void BrimelModule::PublishRunningLevel() {
  g_RunningLevel.level = this;
  g_RunningLevel.acceptsPlayerInput = true;
  // Null when the manager was not made or has another type. The pointer is borrowed, so
  // WithdrawRunningLevel must drop it before OnDestroy deletes the manager.
  g_RunningLevel.forceFeedback = dynamic_cast<ForceFeedbackManagerBase*>(m_ForceFeedbackManager);
}

void BrimelModule::WithdrawRunningLevel() {
  // The entry is cleared only while it names this level, so a late withdrawal cannot wipe out
  // another level that has published itself since.
  if (g_RunningLevel.level == this) g_RunningLevel = RunningLevelState{};
}

void BrimelModule::NetLevelLoaded() { engine::NetLevelLoaded(); }

void BrimelModule::CallRegisterKeyRequest() { RegisterKeyRequest(0); }

// ---- destruction ------------------------------------------------------------------

void BrimelModule::OnDestroy() {
  // Done first, so that the input controller and the rumble no longer find this level or its force
  // feedback manager while its parts are being deleted.
  WithdrawRunningLevel();
  m_AutoAimingBinders.clear();
  if (g_pGameInputController) g_pGameInputController->RemoveListener(this);
  DestroyGameModeObject();
  // The server's objects never go into a level that is gone.
  if (engine::Network().GetReplicationLevel() == this) engine::Network().SetReplicationLevel(nullptr);
  DeleteObjectivesManager();
  DeleteChild(m_LightningLight);
  if (g_pGame) g_pGame->OnReleaseGui();
  DeleteChild(m_HUDManager);
  engine::UnloadPrecachedSounds(kPrecachedSoundsList);
  // DeleteChild clears only this local pointer, so the id is reset separately on the next line.
  if (IGSObject* camera = GetFreeCamera()) DeleteChild(camera);
  m_FreeCameraId = 0;
  if (IModuleMusic* music = GetCurrentMusic()) music->StopMusic();
  PrecacheReleaseParticleFx();
  PrecacheReleaseEmitterFx();
  PrecacheDeleteMeshes();
  PrecacheDeleteMeshSkinModels();
  DeleteFXDefsManager();
  DeleteChild(m_CamerasManager);
  DeleteChild(m_LogsManager);
  // The level may have deleted its objects before the module.
  if (auto* alarm = IsLiveObject(m_AlarmMusic) ? dynamic_cast<IModuleMusic*>(m_AlarmMusic) : nullptr) alarm->StopMusic();
  DeleteChild(m_AlarmMusic);
  // This link and the one after it are dropped without deleting the objects they name.
  m_ReplacedMusic = nullptr;
  g_BrimelGameState.currentMusic = nullptr;
  DeleteChild(m_ForceFeedbackManager);
  DeleteChild(m_MissilesManager);
  ResetSoundState();
  ClearWeaponParams();
  if (g_BrimelGameState.activeGameModule == this) g_BrimelGameState.activeGameModule = nullptr;
  DeleteAISearchCache();
  Level::OnDestroy();
  // Looked up after the base class has torn the level down, since the nature may have gone with
  // it. GetNature then returns null or the live one, and m_Nature is cleared by hand because
  // DeleteChild clears only the local copy.
  IGSObject* nature = GetNature();
  m_Nature = nullptr;
  DeleteChild(nature);
  DeleteChild(m_SecondOwned);
  DeleteChild(m_AmbientSoundManager);
}

// ---- the module as the game sees it ---------------------------------------------------

void BrimelModule::StartModule() { Activate(true); }

void BrimelModule::ResumeModule() { Activate(true); }

// Both arguments are ignored: shutting down and leaving the module are the same deactivation, and
// the managers are released in OnDestroy instead.
void BrimelModule::ShutdownModule(int how, int flags) {
  (void)how, (void)flags;
  Activate(false);
}

void BrimelModule::LeaveModule() { Activate(false); }
