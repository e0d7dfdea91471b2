// Developer services of the race game object: the recorded driving route,
// the developer keys, the files preloaded with the game object, and a few
// small helpers the result screens and the dialogs share.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/fs_file.h"
#include "race/Game/KelvoGame.h"

#include "foundation/ScriptCache.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/Game/SettingsKelvo.h"
#include "race/Track/Script/TrackRaceFaces.h"

namespace {

// Developer keys by scan code.
constexpr int kDebugKeyVehicleDraw = 2;
constexpr int kDebugKeyCableUnplugged = 9;
constexpr int kDebugKeyGarageOpacity = 10;
constexpr int kDebugKeyLeaderboard = 83;
constexpr int kDebugKeyInstrumentation = 197;
constexpr int kDebugCableUnpluggedError = 22;
// Three packed floats, 12 bytes with 4-byte floats: the space one point takes in the route file.
// ReadRoute divides by it to check the stored count.
constexpr size_t kRoutePointBytes = 3 * sizeof(float);
// The same file as KelvoGame::kRoutePath: writes take no leading separator.
constexpr const char* kRouteWritePath = "Data/Route.rt";
const vec4 kRouteColour(0.0f, 1.0f, 0.0f, 1.0f);

constexpr const char* kPreloadAlways[] = {
    "off_water_leftright_particle.fx", "off_mud_leftright_particle.fx", "GrassSlide_particle.fx",
    "Smoke_Dirt_particle.fx", "Smoke_LooseGravel_particle.fx", "hitmetal_particle.fx", "fireball_particle.fx",
    "off_pipefire_trial_particle.fx", "off_exhaust_emiter.fx", "off_exhaust_particle.fx",
    "Slide_Gravel_particle.fx", "Smoke_Gravel_particle.fx", "off_water_leftright_emiter.fx",
    "off_mud_leftright_emiter.fx", "GrassSlide_emiter.fx", "Smoke_Dirt_emiter.fx", "Smoke_LooseGravel_emiter.fx",
    "hitmetal_emiter.fx", "fireball_emiter.fx", "off_pipefire_trial_emiter.fx", "Slide_Gravel_emiter.fx",
    "Smoke_Gravel_emiter.fx", "INTDynamiteExplosion_sequence.fx", "t_trace_gravel.dds", "Slide_DirtA.dds",
    "enigineblowam_sequence.fx", "carcrasham_sequence.fx", "am_friction_sparks_emiter.fx",
    "am_debris_gravel_emiter.fx", "am_debris_wood_emiter.fx", "am_debris_stand_emiter.fx",
    "am_debris_mud_emiter.fx", "am_friction_sparks_particle.fx", "am_debris_gravel_particle.fx",
    "am_debris_wood_particle.fx", "am_debris_stand_particle.fx", "am_debris_mud_particle.fx",
    "MuscleTireBurnOut_emiter.fx", "MuscleTireBurnOut_particle.fx", "burnoutsmokeam_emiter.fx",
    "burnoutsmokeam_particle.fx"};
// A comma lost between two names would join them into one string without a compile error; the
// fixed count turns that into a failed build. Change it together with the list.
static_assert(std::size(kPreloadAlways) == 41);

struct LevelPreload {
  // Searched for inside the lower-cased level name, so a capital letter here would keep the entry
  // from matching.
  const char* levelKey;  // lower case
  // GetResourcesUsed turns all five slots into strings without a null check, so an entry has to
  // fill each of them.
  const char* files[5];
};
constexpr LevelPreload kPreloadByLevel[] = {
    {"y_1_test",
     {"Y_1_Test_msk.dds", "Y_1_Test_nrm.dds", "Y_1_Test_rfl.dds", "Y_1_Test_lmp.dds", "Y_1_Test_clr.dds"}},
    {"a_1_deadend",
     {"A_1_DeadEnd_msk.dds", "A_1_DeadEnd_nrm.dds", "A_1_DeadEnd_rfl.dds", "A_1_DeadEnd_lmp.dds",
      "A_1_DeadEnd_clr.dds"}},
};

constexpr const char* kPreloadLast[] = {"fx_long_trace.mat", "sky_a.msh",          "dimudgrass_side.mat",
                                        "p_roadside.mat",    "water_uw.mat",       "racecountdownstart_01.wav",
                                        "racecountdown.wav", "racecountdownend.wav"};
static_assert(std::size(kPreloadLast) == 8);

// Prefers the game's class lookup and falls back to the engine's registry while that lookup is not
// set. The result can be null, which the callers here test for.
CRTTI* DebugFindClass(const char* className) {
  return g_pClassLookup ? g_pClassLookup->FindClass(className) : engine::rtti::FindClassByName(className);
}

bool DebugIsOfClass(const IGSObject* object, const char* className) {
  CRTTI* record = DebugFindClass(className);
  return object && record && object->GetRTTI()->FromClass(record);
}

IKelvoRaceMode* DebugRaceMode() {
  CRTTI* record = DebugFindClass(kelvo_hooks::kRaceModeClassName);
  if (!record) return nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    // The first object of the class settles the search: if it lacks the interface the result is
    // null and later objects are not tried.
    if (object->GetRTTI()->FromClass(record)) return dynamic_cast<IKelvoRaceMode*>(object);
  }
  return nullptr;
}

// Null both without a race mode and when the mode has no player vehicle. RecordRoute takes either
// as the end of the drive.
IControlObject* DebugPlayerVehicle() {
  IKelvoRaceMode* mode = DebugRaceMode();
  return mode ? mode->GetPlayerVehicle() : nullptr;
}

// The single-player level's name in lower case; empty in a network game.
std::string DebugSingleLevelName() {
  auto* info = dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  if (!info || info->IsNetGameInitInfo()) return {};
  std::string name = info->GetResourceName();
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char above 127 can be.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

void ToggleGarageOpacity() {
  auto* screens = dynamic_cast<IKelvoMenuScreens*>(g_GameMenuModules.mainMenuModule);
  if (!screens) return;
  IGSObject* current = screens->GetCurrentScreen();
  if (!DebugIsOfClass(current, kelvo_hooks::kGarageMenuClassName)) return;
  auto* garage = dynamic_cast<IKelvoMenuScreen*>(current);
  if (!garage) return;
  // Anything above zero counts as visible: 0.4 goes to 0, and 0 goes to 1.
  const float opacity = garage->GetOpacity() > 0.0f ? 0.0f : 1.0f;
  garage->SetOpacity(opacity);
  // The foreground gets the garage's new value instead of toggling its own, so the two cannot
  // drift into opposite states.
  IGSObject* foreground = screens->GetScreenByClass(kelvo_hooks::kForegroundScreenClassName);
  if (auto* screen = dynamic_cast<IKelvoMenuScreen*>(foreground)) screen->SetOpacity(opacity);
}

void ToggleInstrumentationMode() {
  ILevel* module = g_BrimelGameState.activeGameModule;
  if (!DebugIsOfClass(module, kelvo_hooks::kSingleModuleClassName)) return;
  auto* instrumented = dynamic_cast<IKelvoInstrumentedModule*>(module);
  // The switch goes one way from this key: it acts while a measurement runs with the mode on, and
  // does nothing once the mode reads false.
  if (instrumented && instrumented->IsInstrumentationRunning() && instrumented->GetInstrumentationMode()) {
    instrumented->ToggleInstrumentationMode();
  }
}

}  // namespace

// Drops the points held so far, including a route loaded by ReadRoute. A second call during a
// recording returns early, so it does not wipe the points already gathered.
void KelvoGame::StartRouteRecording() {
  if (!g_DeveloperOptions.RecordRoute || m_RouteRecording) return;
  m_Route.clear();
  m_RouteRecording = true;
}

// Meant to be called repeatedly: with a player vehicle present it samples the position, and the
// first call without one after a started recording ends it and writes the file.
void KelvoGame::RecordRoute() {
  if (!g_DeveloperOptions.RecordRoute) return;
  if (IControlObject* vehicle = DebugPlayerVehicle()) {
    const vec3 position = vehicle->GetWorldPosition();
    const vec3 last = m_Route.empty() ? vec3() : m_Route.back();
    // Measured from the last stored point, not from the previous call, so slow movement adds up
    // until it exceeds the spacing and a standing car adds nothing.
    if (Distance(position, last) > kRoutePointSpacing) m_Route.push_back(position);
    return;
  }
  if (!m_RouteRecording) return;
  // Cleared before writing, so one recording leads to one write attempt even if that attempt
  // fails.
  m_RouteRecording = false;
  WriteRoute();
}

// Stores a 32-bit count followed by x, y and z of each point, the layout ReadRoute expects: three
// points make 4 + 36 = 40 bytes. An empty route returns before the file is opened, leaving an
// earlier one in place.
void KelvoGame::WriteRoute() {
  if (!g_DeveloperOptions.RecordRoute || m_Route.empty()) return;
  if (m_Route.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return;
  // The file system writes beside the target and renames into place, inside
  // the write directory only: a failed write leaves the old route whole.
  fs::file file;
  if (!file.open(kRouteWritePath, fs::kModeWrite)) return;
  file.put_int(static_cast<int32_t>(m_Route.size()));
  for (const vec3& point : m_Route) {
    file.put_float(point.x);
    file.put_float(point.y);
    file.put_float(point.z);
  }
  // The puts above are not checked one by one; their outcome is asked for here, before close().
  if (file.failed()) {
    file.abandon();
    return;
  }
  file.close();
}

// Clears the route first and fills it last, so each early return leaves it empty, not stale or
// half read.
void KelvoGame::ReadRoute() {
  m_Route.clear();
  fs::file file;
  if (!file.open(kRoutePath, fs::kModeRead)) return;
  int32_t count = 0;
  if (!file.get_int(count) || count < 0) return;
  // The count must fit the bytes that follow it: a cut or lying file loads
  // nothing rather than reserving for points that are not there.
  const uint64_t available = file.length() - sizeof(int32_t);
  // Dividing the available bytes avoids an overflow that multiplying the count could bring. A
  // 40-byte file has 36 left after the count, room for 3 points: a count of 3 passes and 4 is
  // refused.
  if (static_cast<uint64_t>(count) > available / kRoutePointBytes) return;
  std::vector<vec3> points;
  points.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    vec3 point;
    if (!file.get_float(point.x) || !file.get_float(point.y) || !file.get_float(point.z)) return;
    points.push_back(point);
  }
  m_Route = std::move(points);
}

void KelvoGame::LoadDevTimes() {
  ClearDevTimes();
  // Read once with the game object: nothing to share through the cache.
  const std::unique_ptr<CWVPARSE_KEYWORD> keywords = ParseScriptFileToList(kDevTimesPath);
  for (ScriptRef key(keywords.get()); key; key = key.Next()) {
    if (!key.IsKeyword("AddTime")) continue;
    DevTime time;
    // Arguments 0 to 3 of an AddTime line are texts and argument 4 is the time; other keywords are
    // skipped.
    for (int i = 0; i < 4; ++i) time.texts[i] = key.GetString(i).c_str();
    time.time = key.GetFloat(4);
    AddDevTime(std::move(time));
  }
}

void KelvoGame::DrawRoute() {
  if (!g_DeveloperOptions.RecordRoute || m_Route.size() < 2) return;
  // Starts at 1 because each line joins a point to the one before it: 4 points give 3 lines.
  for (size_t i = 1; i < m_Route.size(); ++i) DebugRenderer::DrawLine(m_Route[i - 1], m_Route[i], kRouteColour);
}

bool KelvoGame::OnInputKey(int key, bool pressed) {
  // The base game sees each key first, releases included and with debug keys disabled, and its
  // answer is the default result.
  const bool handled = BrimelGame::OnInputKey(key, pressed);
  if (!g_DeveloperOptions.EnableDebugKeys || !pressed) return handled;
  switch (key) {
    case kDebugKeyVehicleDraw:
      // While a replay plays back the key pauses it: the race mode's.
      if (IsReplayPlayingBack()) return handled;
      if (IKelvoRaceMode* mode = DebugRaceMode()) mode->ToggleVehiclesDebugDraw();
      return true;
    case kDebugKeyCableUnplugged:
      OnNetworkError(kDebugCableUnpluggedError, "Debug Network cable unplugged");
      return true;
    case kDebugKeyGarageOpacity:
      ToggleGarageOpacity();
      return true;
    case kDebugKeyLeaderboard:
      if (auto* settings = dynamic_cast<SettingsKelvo*>(g_pSettings)) settings->ClearLeaderboardName();
      break;
    case kDebugKeyInstrumentation:
      ToggleInstrumentationMode();
      break;
    default:
      break;
  }
  // The leaderboard and instrumentation keys also end here: they act but report the base game's
  // answer, while the cases above that return true claim the key.
  return handled;
}

void KelvoGame::GetResourcesUsed(qrv::vector<qrv::string>& out) const {
  for (const char* file : kPreloadAlways) out.push_back(qrv::string(file));
  const std::string level = DebugSingleLevelName();
  for (const LevelPreload& entry : kPreloadByLevel) {
    // A substring match: a level named "Y_1_Test_Night" becomes "y_1_test_night" and takes the
    // "y_1_test" files. The empty name of a network game matches no entry.
    if (level.find(entry.levelKey) == std::string::npos) continue;
    for (const char* file : entry.files) out.push_back(qrv::string(file));
    break;
  }
  for (const char* file : kPreloadLast) out.push_back(qrv::string(file));
}

// Works from the leaves up: a child's own subtree is deactivated before the child. The object
// passed in is not deactivated itself, only what hangs below it.
void KelvoGame::DeactivateTree(IControlObject* object) {
  if (!object) return;
  for (IControlObject* child : object->GetChildren()) {
    DeactivateTree(child);
    if (IGSObject* engineObject = child->GetGSObject()) engineObject->DeactivateOnModule();
  }
}

// Keeps what precedes the second underscore: "Y_1_Test" gives "Y_1". A name with fewer than two
// underscores comes back unchanged.
std::string KelvoGame::GetTrackBaseName(const std::string& contentName) {
  const size_t first = contentName.find('_');
  if (first == std::string::npos) return contentName;
  const size_t second = contentName.find('_', first + 1);
  return second == std::string::npos ? contentName : contentName.substr(0, second);
}

float KelvoGame::Distance(const vec3& a, const vec3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Merge sort, largest second value first. The caller supplies scratch with room for at least last
// - first pairs. Ties keep their order, since the right half wins only when strictly greater:
// (1,5), (2,9), (3,5) becomes (2,9), (1,5), (3,5).
void KelvoGame::SortPairsByValue(std::pair<int32_t, int32_t>* first, std::pair<int32_t, int32_t>* last,
                                 std::pair<int32_t, int32_t>* scratch) {
  if (!first || !last || last - first < 2) return;
  const ptrdiff_t count = last - first;
  std::pair<int32_t, int32_t>* middle = first + count / 2;
  SortPairsByValue(first, middle, scratch);
  SortPairsByValue(middle, last, scratch + count / 2);
  std::pair<int32_t, int32_t>* left = first;
  std::pair<int32_t, int32_t>* right = middle;
  std::pair<int32_t, int32_t>* out = scratch;
  while (left < middle && right < last) *out++ = (right->second > left->second) ? *right++ : *left++;
  while (left < middle) *out++ = *left++;
  while (right < last) *out++ = *right++;
  // The merged run has to go back in place because the calling level merges from the original
  // range, not from scratch.
  std::copy(scratch, scratch + count, first);
}

// Breaks lines by overwriting spaces with newlines, so the text keeps its length. With width 5,
// "ab cd ef" becomes "ab cd\nef".
void KelvoGame::WrapMessageText(std::wstring& text, int width) {
  // Raised to at least 1 before the cast, as a negative width would turn into a huge unsigned
  // limit and stop wrapping.
  const size_t limit = static_cast<size_t>(std::max(width, 1));
  size_t lineStart = 0;
  size_t lastSpace = std::wstring::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    // Noted before the length test so that a space exactly at the limit can be the break, allowing
    // a line of full width.
    if (text[i] == L' ') lastSpace = i;
    // A word longer than the limit is not split: the line runs on to the next space and breaks
    // there.
    if (i - lineStart < limit || lastSpace == std::wstring::npos) continue;
    text[lastSpace] = L'\n';
    lineStart = lastSpace + 1;
    // Forgotten because it now lies before the new line; breaking there again would move lineStart
    // nowhere.
    lastSpace = std::wstring::npos;
  }
}
