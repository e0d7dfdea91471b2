// The single-player race module: the race game's managers, the strong-wind
// area published to the renderer, the ground classes, and the resources a
// race level lists (with the random skins of its vehicles).

#include "race/Network/DetonatorBombs.h"
#include "race/Modules/KelvoModuleSingle.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/Framework/NetWeaponInfo.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/World/Sounds/SoundEmittersInBuilding.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/scheduler.h"
#include "platform/filesystem/crash_log.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/Track/Script/TrackRaceFaces.h"

// Runs a single-player race level by adding race behaviour around the base module's life cycle.
// OnCreate sets up the managers and a repeating wind check, OnPostCreate tells the race mode that
// the level is ready, and OnDestroy drops the pointers into the level. The race mode is reached
// through RaceGameMode, which can be null, and its vehicle stands in for the pawn in the player
// and save queries. The surface and race-state helpers are free functions, which the network
// module calls too. Resource listing ends with the random skins, which rewrite entries already in
// the list.
CRTTIGameScript<KelvoModuleSingle> KelvoModuleSingle::s_RTTI("KelvoModuleSingle", KelvoModuleSingle::kClassId,
                                                             &NoRTTIFields, &BrimelModuleSingle::s_RTTI);

// A namespace-scope const has internal linkage by default; this extern declaration ahead of the
// definition lets other source files link to the method record.
extern const CRTTIVoidMethod g_KelvoModuleSingleStopCutsceneMovieMethod;
const CRTTIVoidMethod g_KelvoModuleSingleStopCutsceneMovieMethod(
    &KelvoModuleSingle::s_RTTI, "StopCutsceneMovie", &ScriptMethod<KelvoModuleSingle, &KelvoModuleSingle::StopCutsceneMovie>);
extern const CRTTIVoidMethod g_KelvoModuleSingleUpdateStrongWindAreasMethod;
const CRTTIVoidMethod g_KelvoModuleSingleUpdateStrongWindAreasMethod(
    &KelvoModuleSingle::s_RTTI, "UpdateStrongWindAreas",
    &ScriptMethod<KelvoModuleSingle, &KelvoModuleSingle::UpdateStrongWindAreas>);

namespace {

constexpr float kStrongWindPeriod = 0.5f;
// Turns an area's local x scale into the published radius: a scale of 2 gives 100.
constexpr float kStrongWindRadiusScale = 50.0f;
constexpr const char* kRandomSkinFile = "SelectionRandomSkin.scr";

// Surface classes by terrain type (0..15) and by material index (0..19).
constexpr int kTerrainTypeClasses[16] = {3, 4, 6, 2, 3, 3, 3, 3, 3, 3, 1, 5, 3, 4, 3, 1};
// The index is the material index, so 3 gives class 6 and 14 gives class 5. A change of length
// must be matched by the bound in ClassOfMaterial.
constexpr int kMaterialClasses[20] = {3, 3, 3, 6, 4, 3, 3, 3, 3, 3, 1, 1, 1, 1, 5, 5, 1, 1, 3, 3};

const char* const kKelvoSingleResources[] = {
    "atv_default_shadow.msh;skins=default", "menu_audio_examplefx_vehicle.wav", "menu_audio_examplefx_environment.wav",
    "Curvbluelight.dds", "Curvclear.dds", "Curveyellow.dds", "Curvgreen.dds", "Curvpurple.dds", "Curvred.dds",
    "Curve_vyrbluelight.dds", "Curve_vyrclear.dds", "Curve_vyrcold2.dds", "Curve_vyrgreen.dds",
    "Curve_vyrpurple.dds", "Curve_vyrred.dds", "Curve_vyryellow.dds"};

std::string LowerText(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can become.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The class is looked up by name at run time; a null object or a name that is not found gives
// false.
bool IsOfGameClass(IGSObject* object, const char* className) {
  CRTTI* record = FindGameClass(className);
  return object && record && object->GetRTTI()->FromClass(record);
}

struct RandomSkinEntry {
  std::string mesh;
  std::vector<std::string> skins;
};

// The level's own name: its file name without folder and extension.
std::string LevelBaseName(const std::string& path) {
  std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
  // Cuts at the first dot, not the last: "levels/meadow.v2.lvl" gives "meadow". A name without a
  // dot is kept whole.
  return name.substr(0, name.find('.'));
}

// The file lists, per level (by its lower-case base name), meshes with the
// skins their vehicles draw from:
//   Level("meadow") { Mesh("buggy.msh") { Skin("red") Skin("blue") } }
std::vector<RandomSkinEntry> ReadRandomSkins(const std::string& levelName) {
  std::vector<RandomSkinEntry> entries;
  ScriptRef script = LoadScript(kRandomSkinFile);
  for (ScriptRef level = script; level; level = level.Next()) {
    // Only the script's side is lowered here, so levelName must arrive in lower case. The loop
    // does not stop at a match, so several blocks for one level add up.
    if (!level.IsKeyword("Level") || LowerText(level.GetString(0).c_str()) != levelName) continue;
    for (ScriptRef mesh = level.Child(); mesh; mesh = mesh.Next()) {
      if (!mesh.IsKeyword("Mesh")) continue;
      RandomSkinEntry entry{mesh.GetString(0).c_str(), {}};
      for (ScriptRef skin = mesh.Child(); skin; skin = skin.Next()) {
        if (skin.IsKeyword("Skin")) entry.skins.emplace_back(skin.GetString(0).c_str());
      }
      // A mesh without any Skin is kept too; it later gets the default skin alone.
      entries.push_back(std::move(entry));
    }
  }
  // The entries hold their own std::string copies, so they outlast the script.
  script.Release();
  return entries;
}

}  // namespace

// ---- ground classes ------------------------------------------------------------------

namespace kelvo_surface {

// Types outside the table fall back to class 3, as would an entry of 0. Type 11 gives 5; type 16
// gives 3.
int ClassOfTerrainType(int terrainType) {
  if (terrainType < 0 || terrainType >= 16 || kTerrainTypeClasses[terrainType] == 0) return 3;
  return kTerrainTypeClasses[terrainType];
}

// Same fallback as for terrain. ClassifySurface never passes a negative index here, because it
// takes that as a request for the terrain type.
int ClassOfMaterial(int materialIndex) {
  if (materialIndex < 0 || materialIndex >= 20 || kMaterialClasses[materialIndex] == 0) return 3;
  return kMaterialClasses[materialIndex];
}

int ClassifySurface(const ILevel& level, const vec3& position, int materialIndex) {
  const bool byTerrain = materialIndex < 0;
  const int terrainType = byTerrain ? level.GetTerrainType(position.x, position.z) : -1;
  if (level.HasWater()) {
    const float water = level.GetWaterLevel();
    // Water wins over ground and material, but only where it covers the ground and lies above the
    // position. With water at 100 and ground at 80, a point at 90 is class 6, while one on a
    // bridge at 120 keeps the class of its material.
    if (water > level.TerrainHeight(position.x, position.z) && water > position.y) return 6;
  }
  return byTerrain ? ClassOfTerrainType(terrainType) : ClassOfMaterial(materialIndex);
}

}  // namespace kelvo_surface

int KelvoModuleSingle::ClassifySurface(const vec3& position, int materialIndex) const {
  return kelvo_surface::ClassifySurface(*this, position, materialIndex);
}

// ---- life cycle ----------------------------------------------------------------------

void KelvoModuleSingle::OnCreate() {
  // Runs ahead of the base's OnCreate, so the area manager and the replay exist before the base
  // starts its own work.
  CreateAreaManagerAndReplay();
  BrimelModuleSingle::OnCreate();
  // The module keeps no weapons table (its weapons take its default
  // components), but a network race, hosted or joined, reads the game's
  // process-wide one as its level starts: the table the network menus read.
  if (g_pGame && g_pGame->IsNetGame()) NetWeaponParamsDatabase();
  // Entry 0 changes quietly: the HUD reads it when it next draws.
  m_HudSlots[0] = 0;
  CallMethodEvery(&g_KelvoModuleSingleUpdateStrongWindAreasMethod, kStrongWindPeriod, kStrongWindPeriod);
}

void KelvoModuleSingle::CreateAreaManagerAndReplay() {
  // The null tests make a repeated call create nothing. They also rely on OnDestroy resetting both
  // pointers, or a later OnCreate would keep the old ones.
  if (!m_AreaManager) m_AreaManager = CreateChild("AreaManager", true);
  if (!m_Replay) m_Replay = CreateChild("Replay", true);
}

void KelvoModuleSingle::OnPostCreate() {
  BrimelModuleSingle::OnPostCreate();
  // A mode that offers the interface but is not a GameModeKelvo is not told.
  if (IModuleRaceGameMode* mode = RaceGameMode(); mode && IsOfGameClass(m_GameMode, "GameModeKelvo")) {
    mode->OnLevelReady();
  }
  CollectPushPoints();
  // Shortcuts and gates the player has not unlocked leave the track now,
  // before the first frame shows them.
  if (g_pBrimelGame) g_pBrimelGame->PrepareGatesAndShortcuts(GetObjects());
}

void KelvoModuleSingle::CollectPushPoints() {
  // Rebuilds the list from the objects present now; push points created later are missing until
  // this runs again. If the class is not found, the list is emptied.
  CRTTI* record = FindGameClass("PushPoint");
  m_PushPoints = record ? GetObjectsOfClass(record) : std::vector<IGSObject*>{};
}

void KelvoModuleSingle::OnDestroy() {
  // A network race's table made its components on this level: both go now.
  ResetNetWeaponParamsDatabase();
  // Points at an object of the level, so it is dropped before the base tears the level down.
  m_NearestStrongWindArea = nullptr;
  BrimelModuleSingle::OnDestroy();
  m_AreaManager = nullptr;
  m_Replay = nullptr;
}

void KelvoModuleSingle::OnFrame() {
  BrimelModuleSingle::OnFrame();
  // The race has no pawn to say where the listener stands: the player's quad
  // is inside a building while it is in one of the level's halls.
  ListenerInBuilding = RaceGameMode() && FindAcousticRoom(GetPlayerPosition()) ? 1 : 0;
  RunInstrumentationStep(false);
}

bool KelvoModuleSingle::ToggleInstrumentationMode() {
  IModuleInstrumentation* instrumentation = GetModuleInstrumentation();
  return instrumentation && instrumentation->ToggleRecording();
}

// Takes the base module type, so it is not tied to the single-player module. Without a main camera
// nothing is created and the result is false.
bool CreateRaceModuleInstrumentation(BrimelModule& module, bool automatic) {
  IModuleInstrumentation* instrumentation = GetModuleInstrumentation();
  IBaseCamera* camera = module.GetMainCamera();
  return instrumentation && camera && instrumentation->Create(&module, camera, automatic);
}

void KelvoModuleSingle::OnPostUpdate() {
  BrimelModuleSingle::OnPostUpdate();
  // The stop is put off until the base's update is done. The flag falls after the stop, so a
  // request raised while the movie is stopping is cleared with it.
  if (!m_CutsceneStopRequested) return;
  StopCutsceneMovie();
  m_CutsceneStopRequested = false;
}

// Null when there is no mode or it lacks the race interface, so callers must test the result.
IModuleRaceGameMode* KelvoModuleSingle::RaceGameMode() const { return dynamic_cast<IModuleRaceGameMode*>(m_GameMode); }

// ---- managers ---------------------------------------------------------------------------

void KelvoModuleSingle::CreateCamerasManager() {
  if (!m_CamerasManager) m_CamerasManager = CreateChild("CamerasManagerKelvo", true);
}

void KelvoModuleSingle::CreateHUDManager() {
  if (!m_HUDManager) m_HUDManager = CreateChild("HUDManagerKelvo", true);
}

void KelvoModuleSingle::CreateForceFeedbackManager() {
  if (!m_ForceFeedbackManager) m_ForceFeedbackManager = CreateChild("KelvoForceFeedbackManager", true);
  // Runs even if the manager already existed, so calling this again applies the current setting.
  auto* feedback = dynamic_cast<ForceFeedbackManagerBase*>(m_ForceFeedbackManager);
  if (!feedback || !g_pSettings) return;
  const InputSettings* input = g_pSettings->GetInputSettings();
  // Missing input settings count as vibration on.
  const bool vibration = !input || input->m_Vibration != 0;
  if (vibration) {
    feedback->Resume(InputPresets::kVibrationPauseReason);
  } else {
    feedback->Pause(InputPresets::kVibrationPauseReason);
  }
}

void KelvoModuleSingle::PrecacheCommonEffects() {
  BrimelModuleSingle::PrecacheCommonEffects();
  PrecacheAddMesh("buggy.msh");
}

void KelvoModuleSingle::OnLevelFinishedHandler() {
  if (IsInGameMenuShown()) HideInGameUi(true, true);
}

void KelvoModuleSingle::CreateModuleScreens() {
  m_MovieBackgroundScreen = RegisterUIScreen("data\\menu\\scr\\MovieBackground.xui", 1, 0,
                                             "UIGameMovieBackgroundDI", -1);
  LoadUIScreen(m_MovieBackgroundScreen);
  m_FadeScreen = RegisterUIScreen("data\\menu\\scr\\Fade.xui", 2, 0, "UIScreen", -1);
  LoadUIScreen(m_FadeScreen);
  // The fade screen is visible from the start but fully transparent, so raising the opacity is
  // enough to darken the picture.
  SetFadeVisible(true);
  SetFadeOpacity(0.0f);
}

// ---- movies and the player's vehicle ---------------------------------------------------------

bool RaceCountdownOrRacing() {
  // Asks CurrentRaceMode rather than a module's own mode, which lets both race modules share this
  // function.
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode && (mode->IsInFinalCountdown() || mode->IsRacing());
}

bool LocalRacerFinished() {
  const GameModeKelvo* mode = CurrentRaceMode();
  const IRaceModeRacer* racer = mode ? mode->GetLocalRacer() : nullptr;
  return racer && racer->HasFinished();
}

bool KelvoModuleSingle::IsRaceCountdownOrRacing() const { return RaceCountdownOrRacing(); }
bool KelvoModuleSingle::HasLocalRacerFinished() const { return LocalRacerFinished(); }

void KelvoModuleSingle::OnMovieStarted(void* movie) {
  BrimelModuleSingle::OnMovieStarted(movie);
  IGSObject* current = GetCurrentMovie();
  // Compares addresses through void*, so callers must pass the movie as an IGSObject pointer; a
  // pointer to another base of the same object may differ, and the mode would not be told.
  if (IModuleRaceGameMode* mode = RaceGameMode(); mode && current && current == movie) {
    mode->OnModuleMovieStarted(current);
  }
}

void KelvoModuleSingle::OnMovieEnded(void* movie) {
  // The reverse of OnMovieStarted: the current movie is read and the mode told before the base
  // handles the end, so the comparison does not depend on what the base does with the current
  // movie.
  IGSObject* current = GetCurrentMovie();
  if (IModuleRaceGameMode* mode = RaceGameMode(); mode && current && current == movie) {
    mode->OnModuleMovieEnded(current);
  }
  BrimelModuleSingle::OnMovieEnded(movie);
}

void KelvoModuleSingle::StopCutsceneMovie() {
  if (GetCurrentMovie()) StopMovie();
}

bool KelvoModuleSingle::IsReplayPlayingBack() const {
  // Liveness is tested before the cast, because dynamic_cast on a destroyed object is undefined
  // behaviour.
  const auto* replay = BrimelModule::IsLiveObject(m_Replay) ? dynamic_cast<const ITrackReplay*>(m_Replay) : nullptr;
  return replay && replay->IsPlayingBack();
}

IGSObject* KelvoModuleSingle::GetPlayerVehicleObject() {
  IModuleRaceGameMode* mode = RaceGameMode();
  return mode ? dynamic_cast<IGSObject*>(mode->GetPlayerVehicle()) : nullptr;
}

bool KelvoModuleSingle::HasPlayer() const {
  // The base's answer comes first; failing that, a vehicle in the race mode counts as the player.
  if (BrimelModuleSingle::HasPlayer()) return true;
  IModuleRaceGameMode* mode = RaceGameMode();
  return mode && mode->GetPlayerVehicle();
}

bool KelvoModuleSingle::IsPlayerControllerActive() const {
  if (PlayerPawn()) return BrimelModuleSingle::IsPlayerControllerActive();
  return HasPlayer();
}

bool KelvoModuleSingle::CanSave() const {
  // With a pawn the base's rules apply. Without one, blocked gameplay, a skippable movie, a busy
  // movie background or an open yes/no dialog each forbid saving, and a player vehicle is
  // required.
  if (PlayerPawn()) return BrimelModuleSingle::CanSave();
  if (IsGameplayBlocked() || IsSkippableMoviePlaying() || IsMovieBackgroundBusy() || IsYesNoDialogOpen()) return false;
  IModuleRaceGameMode* mode = RaceGameMode();
  return mode && mode->GetPlayerVehicle();
}

bool KelvoModuleSingle::CanQuickSave() const {
  return PlayerPawn() ? BrimelModuleSingle::CanQuickSave() : CanSave();
}

vec3 KelvoModuleSingle::GetPlayerPosition() {
  IModuleRaceGameMode* mode = RaceGameMode();
  IControlObject* vehicle = mode ? mode->GetPlayerVehicle() : nullptr;
  // Without a vehicle the result is a default vec3, which callers cannot tell from a real position
  // there.
  return vehicle ? vehicle->GetWorldPosition() : vec3();
}

// ---- strong wind ------------------------------------------------------------------------------

void KelvoModuleSingle::UpdateStrongWindAreas() {
  IBaseCamera* camera = GetMainCamera();
  // Without a camera the last published wind values stay as they are.
  if (!camera) return;
  const vec3 eye = camera->GetPosition();
  m_NearestStrongWindArea = nullptr;
  // Starting from the range limits the search: an area at exactly kStrongWindRange is not chosen.
  // The strict comparison also gives a tie to the area listed first, so in-range distances of 40,
  // 25 and 25 pick the second.
  float nearest = kStrongWindRange;
  for (const int id : m_StrongWindAreas) {
    // Areas are kept by id and looked up on each run; an id that yields no control object is
    // passed over.
    IGSObject* area = engine::ObjectManager().FindObjectByID(id);
    auto* control = dynamic_cast<IControlObject*>(area);
    if (!control) continue;
    const float distance = (control->GetWorldPosition() - eye).Length();
    if (distance < nearest) {
      nearest = distance;
      m_NearestStrongWindArea = area;
    }
  }
  auto* chosen = dynamic_cast<IControlObject*>(m_NearestStrongWindArea);
  if (!chosen) {
    // Only the switch is cleared; the position and radius keep their last values.
    engine::SetRenderVariable("strong_wind_enabled", 0.0f);
    return;
  }
  const vec3 position = chosen->GetWorldPosition();
  engine::SetRenderVariable("strong_wind_enabled", 1.0f);
  engine::SetRenderVector("strong_wind_pos_radius",
                          vec4(position.x, position.y, position.z, chosen->GetLocalScale().x * kStrongWindRadiusScale));
}

// ---- resources ------------------------------------------------------------------------------

void KelvoModuleSingle::GetResourcesUsed(std::vector<std::string>& list) {
  BrimelModuleSingle::GetResourcesUsed(list);
  const auto* named = dynamic_cast<const IInitInfoLevelName*>(g_BrimelGameState.currentInitInfo);
  const std::string levelName = named ? named->GetLevelName() : std::string();
  list.insert(list.end(), std::begin(kKelvoSingleResources), std::end(kKelvoSingleResources));
  DetonatorBombs::AddDetonatorSoundToPrecache(list);
  // A network race lists the weapons of the table it reads as it starts.
  if (g_pGame && g_pGame->IsNetGame()) {
    net_precache::AddNetWeaponResources(dynamic_cast<IModuleWeaponsParams*>(NetWeaponParamsDatabase()), list);
  }
  // Must come after all other additions, because it removes entries for the same mesh from the
  // list built so far.
  AddRandomSkinResources(list, levelName);
}

void KelvoModuleSingle::AddRandomSkinResources(std::vector<std::string>& list, const std::string& levelName) {
  const std::string lower = LowerText(levelName);
  const std::string line(77, '+');
  CrashLog("%s\n", line.c_str());
  CrashLog("KelvoModuleSingle::GetResourcesUsed() RandomSkinResources START\n\n");
  CrashLog("levelName: %s\n levelName: %s\n\n", lower.c_str(), levelName.c_str());
  for (const RandomSkinEntry& entry : ReadRandomSkins(LevelBaseName(lower))) {
    // An empty mesh name would be found in every string, and the loop below would erase the whole
    // list.
    if (entry.mesh.empty()) continue;
    // The default skin always leads: mesh buggy.msh with red and blue becomes
    // "buggy.msh;skins=default,red,blue".
    std::string skins = "default";
    for (const std::string& skin : entry.skins) skins += "," + skin;
    for (auto it = list.begin(); it != list.end();) {
      // Matches the mesh name anywhere in an entry and is case-sensitive, so
      // "buggy.msh;skins=default" goes. If the script names a mesh twice, the later entry replaces
      // the earlier one.
      if (it->find(entry.mesh) == std::string::npos) {
        ++it;
        continue;
      }
      CrashLog("Remove previous added mesh def (%s) !!!\n%s\n", entry.mesh.c_str(), it->c_str());
      // erase returns the next element, so the iterator advances by itself only when nothing was
      // removed.
      it = list.erase(it);
    }
    list.push_back(entry.mesh + ";skins=" + skins);
    CrashLog("NEW MESH-SKIN DEF: %s\n\n", list.back().c_str());
  }
  CrashLog("KelvoModuleSingle::GetResourcesUsed() RandomSkinResources END\n");
  CrashLog("%s\n", line.c_str());
}
