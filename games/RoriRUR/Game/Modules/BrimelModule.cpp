#include "games/RoriRUR/Game/Modules/BrimelModule.h"

#include <algorithm>
#include <cmath>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/profiler.h"

CRTTIGameScript<BrimelModule> BrimelModule::s_RTTI("BrimelModule", BrimelModule::kClassId,
                                                   &BrimelModule::RegisterFields, &Level::s_RTTI);

namespace {

constexpr const char* kThunderGroup = "Rain_LightningAndThunder";

CRTTI& ModuleTargetClass(const char* className) {
  CRTTI* record = FindGameClass(className);
  return record ? *record : GameObject::s_RTTI;
}

}  // namespace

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
#define BRIMEL_MODULE_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
BRIMEL_MODULE_METHOD(g_BrimelModuleNetLevelLoadedMethod, NetLevelLoaded);
BRIMEL_MODULE_METHOD(g_BrimelModuleDelayedRainSoundInitMethod, DelayedRainSoundInit);
BRIMEL_MODULE_METHOD(g_BrimelModuleCallRegisterKeyRequestMethod, CallRegisterKeyRequest);
BRIMEL_MODULE_METHOD(g_BrimelModuleAutoDumpUsedFilesMethod, AutoDumpUsedFiles);
BRIMEL_MODULE_METHOD(g_BrimelModuleAutotestProcMethod, AutotestProc);
BRIMEL_MODULE_METHOD(g_BrimelModuleStopInstrumentationMethod, StopInstrumentation);
#undef BRIMEL_MODULE_METHOD

BrimelModule::BrimelModule() { m_HudSlots.fill(1); }

BrimelModule::~BrimelModule() {
  aClutchableObjects.clear();
  cStartAction.clear();
  m_ProximityListeners.clear();
}

IGSObject* BrimelModule::CreateChild(const char* className, bool activate) {
  CRTTI* record = FindGameClass(className);
  return record ? CreateObject(record, activate, nullptr) : nullptr;
}

void BrimelModule::DeleteChild(IGSObject*& object) {
  IGSObject* doomed = object;
  object = nullptr;
  if (doomed && g_pObjectManager) g_pObjectManager->DeleteObject(doomed);
}

IGSObject* BrimelModule::GetFreeCamera() const {
  return m_FreeCameraId ? engine::ObjectManager().FindObjectByID(m_FreeCameraId) : nullptr;
}

// ---- creation ------------------------------------------------------------------

namespace {

// Time of day and weather from a level description's start daytime.
void ApplyStartDaytime(BrimelModule& module, float daytime) {
  if (daytime < 0.0f) return;
  const float hours = 69.0f * daytime;
  float timeOfDay = hours / 24.0f + 0.75f;
  timeOfDay -= std::floor(timeOfDay);
  const float weather = std::clamp((hours - 42.0f) / 6.0f, 0.0f, 1.0f);
  module.m_InitialTime = timeOfDay;
  module.m_InitialWeather = weather;
  engine::HostCallLog().Add("BrimelModule::StartDaytime " + std::to_string(timeOfDay) + " " +
                            std::to_string(weather));
}

}  // namespace

void BrimelModule::OnCreate() {
  IGSObject* creator = engine::GetLoadingModuleOwner();
  Level::OnCreate();
  RegisterFrameHandler(1);
  if (auto* daytime = dynamic_cast<IInitInfoStartDaytime*>(g_BrimelGameState.currentInitInfo)) {
    ApplyStartDaytime(*this, daytime->GetStartDaytime());
  }
  InitUI();
  InitODE();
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
  if (IGSObject* camera = CreateChild("Camera", true)) {
    m_FreeCameraId = camera->GetID();
    if (auto* view = dynamic_cast<IBaseCamera*>(camera)) {
      SetViewCamera(view);
      view->FromForwardUpPos(vec3(-0.70710677f, 0.0f, -0.70710677f), vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 500.0f, 0.0f));
    }
  }
  EnableIndoorLighting(false);
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (CRTTI* barrier = FindGameClass("Barrier"); barrier && object->GetRTTI()->FromClass(barrier)) {
      m_Barriers.push_back(object);
    }
  }
  CreateFXDefsManager();
  if (g_BrimelGameState.activeGameModule != this) {
    if (auto* game = dynamic_cast<BrimelGame*>(g_pGame)) {
      game->SetActiveGameModule(this);
    } else {
      g_BrimelGameState.activeGameModule = this;
    }
  }
  CreateGameModeObject();
  CallMethodIn(&g_BrimelModuleCallRegisterKeyRequestMethod, 0.0f);
  if (g_pGameInputController) g_pGameInputController->AddListener(this);
  CreateAlarmMusic();
  SetSimulationExtents(vSimulationExtents);
  CreateNature();
  CreateForceFeedbackManager();
  if (g_BrimelGameState.debug.AutoDumpUsedFilesInterval > 0.0f) {
    CallMethodEvery(&g_BrimelModuleAutoDumpUsedFilesMethod, g_BrimelGameState.debug.AutoDumpUsedFilesInterval, 0.0f);
  }
  CRTTI* water = FindGameClass("WaterCurrent");
  CRTTI* room = FindGameClass("AcusticRoom");
  if (water) m_WaterCurrents = GetObjectsOfClass(water);
  if (room) m_AcousticRooms = GetObjectsOfClass(room);
}

// The alarm loops without end and fades out over two seconds once the AI
// calms down. The music class is reached by name: its settings are set
// through its registered fields.
void BrimelModule::CreateAlarmMusic() {
  CRTTI* record = FindGameClass("Music");
  if (!record) return;
  m_AlarmMusic = CreateObject(record, false, nullptr);
  if (!m_AlarmMusic) return;
  CRTTI* rtti = m_AlarmMusic->GetRTTI();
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
  CollectEventBoxes();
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
  if (!m_FXDefsManager) m_FXDefsManager = CreateChild("FXDefsManager", true);
}

void BrimelModule::DeleteFXDefsManager() { DeleteChild(m_FXDefsManager); }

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
  DeleteChild(m_Nature);
  m_Nature = CreateChild("Nature", true);
}

void BrimelModule::CreateAmbientSoundManager() {
  if (!m_AmbientSoundManager) m_AmbientSoundManager = CreateChild("AmbientSoundManager", true);
}

void BrimelModule::CreateMissilesManager() {
  if (!m_MissilesManager) m_MissilesManager = CreateChild("MissilesManager", true);
}

void BrimelModule::InitUI() {
  Level::InitUI();
  SetFadeVisible(false);
  m_FadeOpacity = 0.0f;
  CreateHUDManager();
  if (g_pGame) g_pGame->OnInitGui();
}

void BrimelModule::RegisterUiElements() {
  RegisterUIPack("GameModule");
  LoadUITextures("data\\menu\\TextureDefs\\BeltsTextureDef.def");
  m_MovieBackgroundScreen = RegisterUIScreen("data\\menu\\scr\\MovieBackground.xui", 1, 0,
                                             "UIGameMovieBackground", -1);
  m_FadeScreen = RegisterUIScreen("data\\menu\\scr\\Fade.xui", 2, 0, "UIScreen", -1);
  LoadUIScreen(m_MovieBackgroundScreen);
  LoadUIScreen(m_FadeScreen);
}

void BrimelModule::OnUIScreenPackageTaken() {
  if (IUIScreen* fade = GetUIScreen(m_FadeScreen)) fade->SetVisible(m_Fading || m_FadeOpacity > 0.0f);
}

// ---- frame ----------------------------------------------------------------------

void BrimelModule::OnFrame() {
  UpdateListenerPosition();
  if (m_HintTimeLeft > 0.0f) {
    m_HintTimeLeft -= GetTimeDelta();
    if (m_HintTimeLeft <= 0.0f) ClearHint();
  }
  if (IsFading()) UpdateFade();
  UpdateFrame();
  if (m_Nature) m_Nature->OnFrame();
}

void BrimelModule::UpdateListenerPosition() {
  m_ListenerPosition = vec3();
  if (IBaseCamera* camera = GetMainCamera()) m_ListenerPosition = camera->GetPosition();
}

void BrimelModule::UpdateFrame() {
  if (m_ProfilerCounter < 0) m_ProfilerCounter = engine::Profiler().RegisterCounter("BeingPerformance/BeingsFrame");
  if (m_CamerasManager) m_CamerasManager->OnFrame();
  engine::Profiler().OpenSection(m_ProfilerCounter);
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
}

// ---- activation -------------------------------------------------------------------

void BrimelModule::OnActivate() {
  if (m_Active) return;
  m_Break = false;
  ReapplyEngineState();
  Level::OnActivate();
  m_Active = true;
  RefreshControllerState();
  engine::Refresh();
}

void BrimelModule::OnDeactivate() {
  if (!m_Active) return;
  Level::OnDeactivate();
  m_Active = false;
  if (auto* menu = dynamic_cast<ILevel*>(m_MenuModule)) menu->Activate(true);
}

void BrimelModule::ReapplyEngineState() { ApplyScreenEffects(); }

void BrimelModule::NetLevelLoaded() { engine::NetLevelLoaded(); }

void BrimelModule::CallRegisterKeyRequest() { RegisterKeyRequest(0); }

// ---- destruction ------------------------------------------------------------------

void BrimelModule::OnDestroy() {
  m_AutoAimingBinders.clear();
  if (g_pGameInputController) g_pGameInputController->RemoveListener(this);
  DestroyGameModeObject();
  DeleteObjectivesManager();
  DeleteChild(m_LightningLight);
  if (g_pGame) g_pGame->OnReleaseGui();
  DeleteChild(m_HUDManager);
  engine::UnloadPrecachedSounds(kPrecachedSoundsList);
  if (IGSObject* camera = GetFreeCamera()) DeleteChild(camera);
  m_FreeCameraId = 0;
  DeleteFXDefsManager();
  DeleteChild(m_CamerasManager);
  DeleteChild(m_LogsManager);
  DeleteChild(m_AlarmMusic);
  m_ReplacedMusic = nullptr;
  DeleteChild(m_ForceFeedbackManager);
  DeleteChild(m_MissilesManager);
  ResetSoundState();
  ClearWeaponParams();
  if (g_BrimelGameState.activeGameModule == this) g_BrimelGameState.activeGameModule = nullptr;
  DeleteAISearchCache();
  Level::OnDestroy();
  DeleteChild(m_Nature);
  DeleteChild(m_SecondOwned);
  DeleteChild(m_AmbientSoundManager);
}

// ---- the module as the game sees it ---------------------------------------------------

void BrimelModule::StartModule() { Activate(true); }

void BrimelModule::ResumeModule() { Activate(true); }

void BrimelModule::ShutdownModule(int how, int flags) {
  (void)how, (void)flags;
  Activate(false);
}

void BrimelModule::LeaveModule() { Activate(false); }
