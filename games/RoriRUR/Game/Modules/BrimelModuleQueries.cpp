// The level module's resource list for precaching, its HUD slot bytes, its
// small queries and the debugging and telemetry hooks (used-file dumps, the
// automated-test report, mission events, save pictures, the break render and
// the collision dump).

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Object/RememberedCast.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleHudElements.h"
#include "games/RoriRUR/Game/Game/VardexSpy.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level_module_services.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs_file.h"

namespace {

// Gathers the file names a level will need into one list, and holds the module's small setters,
// queries and debugging hooks. The list is built from the race source, the managers that can list
// resources, the counted step sounds, the level descriptions and the level's start script, and
// sounds from the last two carry a suffix that tells speech from music. The setters mostly store a
// value and pass it on to the HUD, the camera, the clock or the water. The telemetry hooks first
// ask for a collector and do nothing without one.
constexpr int kScreenshotWidth = 640;
constexpr float kCollisionCell = 100.0f;
constexpr const char* kSkyResources[] = {"sky_b.mat", "sky_b.dds", "sky_c.mat", "sky_c.dds", "sky_d.mat",
                                         "sky_d.dds", "sky_e.mat", "sky_e.dds", "sky_f.mat", "sky_f.dds"};

// Speech and music a start script names, in the blocks "LevelMap" and
// "GameCharacter" at any depth.
void CollectStartScriptSounds(ScriptRef keyword, std::vector<std::string>& list) {
  for (; keyword; keyword = keyword.Next()) {
    // A null pointer must not reach the std::string constructor, so it becomes an empty text,
    // which the branches below skip.
    const std::string value = keyword.GetString(0).c_str() ? keyword.GetString(0).c_str() : "";
    if (keyword.IsKeyword("LevelMap") || keyword.IsKeyword("GameCharacter")) {
      CollectStartScriptSounds(keyword.Child(), list);
    } else if (keyword.IsKeyword("DescriptionWave") || keyword.IsKeyword("AdditionalWave")) {
      if (!value.empty()) list.push_back(value + ";type=speech");
    } else if (keyword.IsKeyword("DescriptionMusic") || keyword.IsKeyword("StatisticsMusic")) {
      if (!value.empty()) list.push_back(value + ";type=music");
    }
  }
}

// A null manager, or one that lists no resources, adds nothing, since the cast then gives null.
void ListManagerResources(const IGSObject* manager, std::vector<std::string>& list) {
  if (const auto* lister = dynamic_cast<const IModuleResourceLister*>(manager)) lister->GetResourcesUsed(list);
}

bool SameTextNoCase(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has. The
  // cast to unsigned char is needed since std::tower has no defined result for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void AppendVariants(std::vector<std::string>& list, const char* folder, const char* name, int count) {
  if (!name || !*name) return;
  // Variants are numbered from 0: a name "grass" with a count of 3 gives grass0.wav, grass1.wav
  // and grass2.wav.
  for (int i = 0; i < count; ++i) list.push_back(std::string(folder) + name + std::to_string(i) + ".wav");
}

}  // namespace

// ---- resources ----------------------------------------------------------------------

void BrimelModule::GetResourcesUsed(std::vector<std::string>& list) {
  if (IModuleRaceSource* race = GetModuleRaceSource()) {
    race->AddLevelResources(list);
    race->AddLevelObjectResources(*this, list);
  }
  // The ambient sound manager has to exist before it can be asked for its resources.
  CreateAmbientSoundManager();
  ListManagerResources(m_AmbientSoundManager, list);
  ListManagerResources(GetNature(), list);
  list.emplace_back("Mission_Objective.wav");
  list.emplace_back("Data/Sounds/AI/AI_alarmed_sfx.wav");
  list.emplace_back("Hint.wav");
  ListManagerResources(m_FXDefsManager, list);
  // The counting comes before the loops below, which take their limits from the spur, step and
  // horse step counts.
  CountStepSounds();
  CountHorseStepSounds();
  for (int i = 0; i < m_SpurCount; ++i) list.push_back("Data/Sounds/Pawn/Spurs/spur_0" + std::to_string(i) + ".wav");
  for (int i = 0; i < kStepEntries; ++i) {
    AppendVariants(list, "Data/Sounds/Pawn/Steps/", GetStepTableName(i, false), m_StepCounts[i]);
  }
  for (int i = 0; i < kStepEntries; ++i) {
    AppendVariants(list, "Data/Sounds/Pawn/Horse/", GetStepTableName(i, true), m_HorseStepCounts[i]);
  }
  // Splits the level's path into folder and bare name, with either kind of slash.
  // "Levels/town.map" gives the folder "Levels/" and the base "town", so the start script is
  // "Levels/town_StartProp.scr". The dot is searched for after the folder is cut off, so a dot in
  // a folder name does no harm.
  std::string path = GetLevelFileName();
  const size_t slash = path.find_last_of("/\\");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos) base.erase(dot);
  AddLevelDescriptionSounds(base, list);
  if (!base.empty()) {
    if (CWVPARSE_KEYWORD* tree = ParseScriptFile((folder + base + "_StartProp.scr").c_str())) {
      CollectStartScriptSounds(ScriptRef(tree), list);
      // The parsed tree belongs to this method. The collected names are copies, so they outlive
      // it.
      delete tree;
    }
  }
  for (const char* sky : kSkyResources) list.emplace_back(sky);
}

void BrimelModule::AddLevelDescriptionSounds(const std::string& levelBase, std::vector<std::string>& list) const {
  const auto* info = dynamic_cast<const GameInitInfo*>(m_InitInfo);
  const LevelsManager* levels = info ? info->GetLevelsManager() : nullptr;
  if (!levels || levelBase.empty()) return;
  for (int i = 0; i < levels->GetCount(); ++i) {
    const LevelContent* level = levels->GetAt(i);
    // The search goes on after a match, so several level entries that share one map each add their
    // sounds. Letter case is ignored in the map name.
    if (!level || !SameTextNoCase(level->GetMapBaseName(), levelBase)) continue;
    if (!level->GetDescriptionWave().empty()) list.push_back(level->GetDescriptionWave() + ";type=speech");
    if (!level->GetDescriptionMusic().empty()) list.push_back(level->GetDescriptionMusic() + ";type=music");
    for (const std::string& wave : level->GetAdditionalWaves()) list.push_back(wave + ";type=speech");
  }
}

// ---- HUD bytes and queries --------------------------------------------------------------

void BrimelModule::SetHudSlotByte(int slot, uint8_t value) {
  // A slot outside the array is ignored, which keeps a bad number from writing past its end.
  if (slot < 0 || slot >= kHudSlotCount) return;
  m_HudSlots[slot] = value;
}

bool BrimelModule::IsHudComponentEnabled(int slot) const {
  return slot >= 0 && slot < kHudSlotCount && m_HudSlots[slot] != 0;
}

void BrimelModule::SetHudComponentEnabled(int element, bool enable) {
  if (element < 0 || element >= kHudSlotCount) return;
  // The byte is set even when there is no HUD manager, so IsHudComponentEnabled answers by the
  // last request.
  SetHudSlotByte(element, enable ? 1 : 0);
  if (auto* hud = dynamic_cast<IModuleHudElements*>(m_HUDManager)) hud->EnableComponent(element, enable);
}

void BrimelModule::ShowSubtitles(const std::string& text, bool background) {
  m_ScriptSubtitles = text;
  m_ScriptSubtitlesBackground = background;
}

void BrimelModule::ShowMovieBelts(bool show, float time) {
  m_MovieBeltsTime = time;
  if (show) {
    ShowMovieBackground(time);
  } else {
    // The time plays no part in hiding; it is just kept in m_MovieBeltsTime.
    HideMovieBackground();
  }
}

vec3 BrimelModule::GetPlayerPosition() {
  const auto* pawn = dynamic_cast<const IControlObject*>(GetPlayer());
  // Without a player that is a control object the answer is a default vec3, which a caller cannot
  // tell from a real position.
  return pawn ? pawn->GetWorldPosition() : vec3();
}

bool BrimelModule::SetTimeSpeedUp(float factor) {
  m_SpeedUp = factor;
  // The clock gets the product of both factors, so neither setter wipes out the other. A speed-up
  // of 2 during a slow motion of 0.25 runs the level at 0.5.
  TimerSetSpeedUp(factor * m_TimeFactor);
  return true;
}

// The slow motion's factor slows the level's clock on top of its speed-up.
void BrimelModule::SetTimeFactor(float factor) {
  // Zero, negative and non-finite factors are refused and leave the old one in force; an unchanged
  // factor does not touch the clock.
  if (!std::isfinite(factor) || factor <= 0.0f || factor == m_TimeFactor) return;
  m_TimeFactor = factor;
  TimerSetSpeedUp(m_SpeedUp * m_TimeFactor);
}

void BrimelModule::TranslateKey(qrv::wstring& out, const char* key) const {
  if (!g_pTools) return;
  // The key goes to the translator between '& and &', so "Yes" is sent as '&Yes&'. A null key
  // counts as empty, and without the tools service the caller's text stays as it was.
  out = g_pTools->TranslateText(("'&" + std::string(key ? key : "") + "&'").c_str());
}

void BrimelModule::DeleteObject(IGSObject* object) {
  if (object && g_pObjectManager) g_pObjectManager->DeleteObject(object);
}

void BrimelModule::SetWaterRendering(bool on) {
  m_WaterRendering = on;
  ViewRenderWater(on);
}

void BrimelModule::SetClipFar(float distance) {
  m_ClipFar = distance;
  // The distance is stored even when the main view has no camera to take it.
  if (IBaseCamera* camera = GetViewCamera(m_MainView)) camera->SetClipFar(distance);
}

void BrimelModule::SetWaterLevel(float level) {
  m_WaterLevel = level;
  // The qualified name reaches the CLevelWorld method; without it this method would call itself
  // without end.
  CLevelWorld::SetWaterLevel(level);
}

// ---- debugging and telemetry ----------------------------------------------------------------

void BrimelModule::AutoDumpUsedFiles() { DumpUsedFiles(); }

// A const at namespace scope is private to its source file unless it is declared extern.
extern const CRTTIVoidMethod g_BrimelModuleAutotestProcMethod;

// Books one report a second ahead; AutotestProc does not book another.
void BrimelModule::AutotestSchedule() { CallMethodIn(&g_BrimelModuleAutotestProcMethod, 1.0f); }

void BrimelModule::AutotestProc() {
  VardexSpy::IDataCollector* collector = VardexSpy::GetDataCollector();
  if (!collector) return;
  VardexSpy::SEventAutomation report;
  report.Stamp(this);
  report.value = 1;
  VardexSpy::SendNow(*collector, report);
}

void BrimelModule::StopInstrumentation() {
  if (IModuleInstrumentation* instrumentation = GetModuleInstrumentation()) instrumentation->Destroy();
}

bool BrimelModule::IsInstrumentationActive() const {
  const IModuleInstrumentation* instrumentation = GetModuleInstrumentation();
  return instrumentation && instrumentation->IsActive();
}

bool BrimelModule::IsInstrumentationRecording() const {
  const IModuleInstrumentation* instrumentation = GetModuleInstrumentation();
  return instrumentation && instrumentation->IsRecording();
}

void BrimelModule::InstrumentationTick() {
  IModuleInstrumentation* instrumentation = GetModuleInstrumentation();
  IBaseCamera* camera = GetMainCamera();
  // Having the instrumentation object is not enough: it must also report that it exists, and a
  // main camera must be there.
  if (instrumentation && instrumentation->Exists() && camera) instrumentation->Tick(this, camera);
}

void BrimelModule::RunInstrumentationStep(bool automatic) {
  IModuleInstrumentation* instrumentation = GetModuleInstrumentation();
  if (!instrumentation) return;
  // Instrumentation is created on demand, and just when a collector takes performance events. The
  // tick below runs in either case and checks again, so a newly created one gets its first tick in
  // the same step.
  if (!instrumentation->Exists() && VardexSpy::GetCollectorFor(VardexSpy::kEventPerformance)) {
    CreateInstrumentation(automatic);
  }
  InstrumentationTick();
}

void BrimelModule::SendMissionEvent(int which) {
  VardexSpy::IDataCollector* collector = VardexSpy::GetCollectorFor(VardexSpy::kEventMission);
  if (!collector) return;
  VardexSpy::SEventMission event;
  event.Stamp(this);
  event.value = which;
  VardexSpy::SendNow(*collector, event);
}

void BrimelModule::TakeScreenshot() {
  if (!g_pGame) return;
  const int width = g_pGame->GetScreenWidth();
  const int height = g_pGame->GetScreenHeight();
  if (width <= 0 || height <= 0) return;
  // The picture is 640 wide and keeps the screen's proportions: 1920 by 1080 gives 1080 * 640 /
  // 1920 = 360. Multiplying first matters, as 1080 / 1920 is 0 in whole numbers. The test above
  // keeps the width from being zero here.
  engine::TakeScreenshot("Out/save.tga", kScreenshotWidth, height * kScreenshotWidth / width);
  engine::Refresh();
}

void BrimelModule::LevelBreak() {
  m_Break = true;
  m_ObjectivesRequest = false;
  m_ObjectivesRequestTime = -1.0;
  auto* menu = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule);
  // Both states are read before anything is hidden, so that one frame can be drawn without the
  // interface and each manager then gets back its own state, shown or hidden.
  const bool levelUi = IsUIManagerShown();
  const bool menuUi = menu && menu->IsUIManagerShown();
  ShowUIManager(false);
  if (menu) menu->ShowUIManager(false);
  engine::RenderFrame();
  ShowUIManager(levelUi);
  if (menu) menu->ShowUIManager(menuUi);
}

void BrimelModule::DumpCollision() {
  const vec3 extents = GetSimulationExtents();
  const vec3 min(-extents.x, -extents.y, -extents.z);
  fs::file raw("CollisionSpy_raw.log", fs::kModeWrite);
  fs::file matrix("CollisionSpy_mx.log", fs::kModeWrite);
  char line[256];
  // Walks a grid over x and z with cells as high as the whole world. The upper bound is included,
  // so an extent of 250 gives six steps, from -250 to 250, and the last cell reaches to 350.
  for (float x = min.x; x <= extents.x; x += kCollisionCell) {
    for (float z = min.z; z <= extents.z; z += kCollisionCell) {
      const vec3 cellMin(x, min.y, z);
      const vec3 cellMax(x + kCollisionCell, extents.y, z + kCollisionCell);
      int counts[4] = {};
      ExtractFaces(cellMin, cellMax, counts);
      const int written = std::snprintf(line, sizeof(line),
                                        "[CollisionSpy] (%3.3f %3.3f %3.3f) (%3.3f %3.3f %3.3f) %d %d %d %d\n",
                                        cellMin.x, cellMin.y, cellMin.z, cellMax.x, cellMax.y, cellMax.z, counts[0],
                                        counts[1], counts[2], counts[3]);
      if (raw.is_open() && written > 0) raw.write(line, static_cast<size_t>(written));
      // The matrix file gets one number per cell, one row per x and one column per z. The first of
      // the four counts is left out of the sum and appears in the raw file alone.
      const int sum = std::snprintf(line, sizeof(line), "%d ", counts[1] + counts[2] + counts[3]);
      if (matrix.is_open() && sum > 0) matrix.write(line, static_cast<size_t>(sum));
    }
    if (matrix.is_open()) matrix.write("\n", 1);
  }
  raw.close();
  matrix.close();
}

bool BrimelModule::GetWaterVolumes(const vec3& low, const vec3& high, std::vector<IGSObject*>& out) const {
  // Earlier contents of the caller's list are dropped; the result tells whether a volume was
  // found.
  out.clear();
  for (int id : m_WaterCurrents) {
    IGSObject* volume = engine::ObjectManager().FindObjectByID(id);
    const auto* control = remembered_cast::Cast<IControlObject>(static_cast<const IGSObject*>(volume));
    if (!control || !volume->IsActiveOnModule()) continue;
    vec3 min, max;
    control->GetMeshExtentsInWorld(min, max);
    // Two boxes overlap unless they are apart on some axis. Touching counts as overlap: a volume
    // ending at x = 10 is kept for a search box that starts at 10.
    if (max.x < low.x || min.x > high.x || max.y < low.y || min.y > high.y || max.z < low.z || min.z > high.z) continue;
    out.push_back(volume);
  }
  return !out.empty();
}
