// The network race module: the race game's managers on the network module,
// the area manager told to the race mode, the side-change menu and the
// level break of a network race, and its resource list.

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Modules/ModuleSingleLinks.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/core/scheduler.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/Network/DetonatorBombs.h"
#include "race/Modules/KelvoModuleSingle.h"

CRTTIGameScript<KelvoModuleNet> KelvoModuleNet::s_RTTI("KelvoModuleNet", KelvoModuleNet::kClassId, &NoRTTIFields,
                                                       &BrimelModuleNet::s_RTTI);

extern const CRTTIVoidMethod g_BrimelModuleNetApplyNetChangeTeamMethod;
extern const CRTTIVoidMethod g_BrimelModuleNetApplyNetChangeTeamDoMethod;
const CRTTIVoidMethod g_KelvoModuleNetShowNetInGameMenuMethod(
    &KelvoModuleNet::s_RTTI, "ShowNetInGameMenu", &ScriptMethod<KelvoModuleNet, &KelvoModuleNet::ShowNetInGameMenu>);

namespace {

const char* const kKelvoNetResources[] = {"people_crowd_01.ogg",
                                          "menu_audio_examplefx_vehicle.wav",
                                          "menu_audio_examplefx_environment.wav",
                                          "Curvbluelight.dds",
                                          "Curvclear.dds",
                                          "Curveyellow.dds",
                                          "Curvgreen.dds",
                                          "Curvpurple.dds",
                                          "Curvred.dds"};

bool IsKelvoNetMode(IGSObject* object) {
  CRTTI* record = FindGameClass("GameModeKelvo");
  return object && record && object->GetRTTI()->FromClass(record);
}

}  // namespace

void KelvoModuleNet::OnCreate() {
  BrimelModuleNet::OnCreate();
  // The race's module keeps no weapons table of its own: the game's
  // process-wide one, which the network menus read, is read as the level
  // starts, so a race hosted or joined from the command line holds the
  // definitions too, on either side.
  NetWeaponParamsDatabase();
  m_HudSlots[0] = 0;
  CreateAreaManagerAndNotify();
}

void KelvoModuleNet::CreateAreaManagerAndNotify() {
  if (!m_AreaManager) m_AreaManager = CreateChild("AreaManager", true);
  m_RaceGameMode = IsKelvoNetMode(m_GameMode);
  if (IModuleRaceGameMode* mode = RaceGameMode(); mode && m_RaceGameMode) mode->OnLevelReady();
}

void KelvoModuleNet::OnPostCreate() {
  BrimelModuleNet::OnPostCreate();
  ActionList start;
  for (GameObject* action : cStartAction) start.push_back(dynamic_cast<Action*>(action));
  RunActionChain(start);
}

void KelvoModuleNet::OnFrame() {
  BrimelModuleNet::OnFrame();
  RunInstrumentationStep(true);
}

void KelvoModuleNet::OnDestroy() {
  // The process-wide table made its components on this level: both go now,
  // and the menus read the scripts again when they next ask.
  ResetNetWeaponParamsDatabase();
  BrimelModuleNet::OnDestroy();
  m_AreaManager = nullptr;
  m_Replay = nullptr;
}

IModuleRaceGameMode* KelvoModuleNet::RaceGameMode() const { return dynamic_cast<IModuleRaceGameMode*>(m_GameMode); }

void KelvoModuleNet::CreateCamerasManager() {
  if (!m_CamerasManager) m_CamerasManager = CreateChild("CamerasManagerKelvo", true);
}

void KelvoModuleNet::CreateHUDManager() {
  if (!m_HUDManager) m_HUDManager = CreateChild("HUDManagerKelvo", true);
}

void KelvoModuleNet::CreateForceFeedbackManager() {
  if (!m_ForceFeedbackManager) m_ForceFeedbackManager = CreateChild("KelvoForceFeedbackManager", true);
}

void KelvoModuleNet::CreateModuleScreens() {
  m_MovieBackgroundScreen = RegisterUIScreen("data\\menu\\scr\\MovieBackground.xui", 1, 0,
                                             "UIGameMovieBackgroundDI", -1);
  LoadUIScreen(m_MovieBackgroundScreen);
  m_FadeScreen = RegisterUIScreen("data\\menu\\scr\\Fade.xui", 2, 0, "UIScreen", -1);
  LoadUIScreen(m_FadeScreen);
  SetFadeVisible(true);
  SetFadeOpacity(0.0f);
}

int KelvoModuleNet::ClassifySurface(const vec3& position, int materialIndex) const {
  return kelvo_surface::ClassifySurface(*this, position, materialIndex);
}

bool KelvoModuleNet::IsRaceCountdownOrRacing() const { return RaceCountdownOrRacing(); }
bool KelvoModuleNet::HasLocalRacerFinished() const { return LocalRacerFinished(); }

void KelvoModuleNet::OnMovieStarted(void* movie) {
  BrimelModuleNet::OnMovieStarted(movie);
  IGSObject* current = GetCurrentMovie();
  if (IModuleRaceGameMode* mode = RaceGameMode(); mode && current && current == movie) {
    mode->OnModuleMovieStarted(current);
  }
}

void KelvoModuleNet::OnMovieEnded(void* movie) {
  IGSObject* current = GetCurrentMovie();
  if (IModuleRaceGameMode* mode = RaceGameMode(); mode && current && current == movie) {
    mode->OnModuleMovieEnded(current);
  }
  BrimelModuleNet::OnMovieEnded(movie);
}

IGSObject* KelvoModuleNet::GetPlayerVehicleObject() {
  IModuleRaceGameMode* mode = RaceGameMode();
  return mode ? dynamic_cast<IGSObject*>(mode->GetPlayerVehicle()) : nullptr;
}

vec3 KelvoModuleNet::GetPlayerPosition() {
  IModuleRaceGameMode* mode = RaceGameMode();
  IControlObject* vehicle = mode ? mode->GetPlayerVehicle() : nullptr;
  return vehicle ? vehicle->GetWorldPosition() : vec3();
}

// The in-game menu of a network race is the change of sides, except for a
// racer on its quad once the start is under way: the race would hand the
// vehicle choice straight back, so that racer gets the pause menu instead.
bool KelvoModuleNet::ClearMenuRequest() {
  if (m_MenuRequest) return true;
  if (!CanProcessInput()) return false;
  if (GameMode* mode = ActiveMode()) {
    if (IsMenuScreenVisible(mode->GetSelectScreenId()) || IsMenuScreenVisible(mode->GetResultsScreenId())) {
      return false;
    }
  }
  engine::HostInterruptionNotice();
  const CRTTIVoidMethod& apply = LocalPlayerRides() ? g_KelvoModuleNetShowNetInGameMenuMethod
                                                    : g_BrimelModuleNetApplyNetChangeTeamMethod;
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &apply));
  return true;
}

bool KelvoModuleNet::LocalPlayerRides() const {
  if (!IsRaceCountdownOrRacing()) return false;
  INetPlayer* local = session::GetLocalPlayer();
  const auto* record = dynamic_cast<const IRaceNetPlayer*>(local);
  return record && record->GetRaceVehicle() && local->GetPlayerState() == race_net::kStateRacing;
}

void KelvoModuleNet::ShowNetInGameMenu() {
  if (!CanProcessInput()) return;
  const auto* host = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  const int screen = host ? host->GetMenuScreenId("MenuNetInGame.xui") : -1;
  if (screen >= 0) ShowInGameUi(screen, false, false);
}

void KelvoModuleNet::LevelBreak() {
  MuteLevelSoundsAndStreams();
  if (IsInGameMenuShown()) HideInGameUi(true, false);
  if (auto* menu = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) menu->SetMenuReason(1);
  m_Break = true;
  Activate(false);
}

void KelvoModuleNet::GetResourcesUsed(std::vector<std::string>& list) {
  BrimelModuleNet::GetResourcesUsed(list);
  // The race keeps no table of its own: the weapons are those of the game's.
  net_precache::AddNetWeaponResources(dynamic_cast<IModuleWeaponsParams*>(NetWeaponParamsDatabase()), list);
  list.insert(list.end(), std::begin(kKelvoNetResources), std::end(kKelvoNetResources));
  DetonatorBombs::AddDetonatorSoundToPrecache(list);
}
