// The level clock, sound categories, level-track movies and the other
// services of level modules; see level_module_services.h.

#include "platform/engine/level/level_module_services.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "platform/engine/level/control_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/movie_player.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/fs_file.h"

namespace {

// Computes the level clock from the engine clock, writes and reads the interaction map, and
// answers engine services by recording what was asked. The engine functions share one
// LevelServiceRecord for the whole process, which LevelServices exposes and ResetLevelServices
// clears together with the movie lengths and the performance-test counter. Clock and
// sound-category state belongs to the single level instead. Stopping, starting and scaling the
// clock go through RebaseLevelClock before the change, so the level time does not jump.
LevelServiceRecord& LevelServiceState() {
  static LevelServiceRecord record;
  return record;
}

// Lengths set by SetMovieLengthDirect, shared by all levels. As a static inside a function the map
// is built on first use, whatever the order of static initialisation.
std::map<std::string, float>& MovieLengths() {
  static std::map<std::string, float> lengths;
  return lengths;
}

void LogLevelService(const std::string& entry) { engine::HostCallLog().Add(entry); }

// The bounds are inclusive, so a point on a face counts as inside. Each min must not exceed its
// max, or nothing is inside.
bool InsideBox(const vec3& p, const vec3& min, const vec3& max) {
  return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
}

}  // namespace

// ---- level clock -------------------------------------------------------------

double CLevelMedia::GetLevelTime() const {
  // While stopped, the base is the time itself, whatever the scale. Running with base 10 taken at
  // engine time 100 and scale 2, engine time 104 reads 10 + 4 * 2 = 18.
  if (timerStopped_) return levelTimeBase_;
  return levelTimeBase_ + (engine::Tools().GetTime() - engineTimeBase_) * clockScale_;
}

void CLevelMedia::RebaseLevelClock() {
  // The level base must come first, because GetLevelTime still needs the old engine base. In the
  // example above it becomes 18 and the engine base 104; in the other order the elapsed 4 seconds
  // would vanish and the level would fall back to 10.
  levelTimeBase_ = GetLevelTime();
  engineTimeBase_ = engine::Tools().GetTime();
}

void CLevelMedia::TimerStop() {
  // Brings the base up to the present before the flag makes GetLevelTime answer the base alone.
  // Stopping a stopped clock leaves its time unchanged.
  RebaseLevelClock();
  timerStopped_ = true;
  LogLevelService("ILevel::TimerStop");
}

// Replaces all four parts of the clock, so the old time needs no rebase. The engine base is the
// engine's time now, not a saved one: restored to 50 at scale 1, the clock reads 52 two engine
// seconds later, or still 50 if stopped.
void CLevelMedia::RestoreLevelClock(double levelTime, double scale, bool stopped) {
  levelTimeBase_ = levelTime;
  engineTimeBase_ = engine::Tools().GetTime();
  clockScale_ = scale;
  timerStopped_ = stopped;
}

void CLevelMedia::SetLevelClockScale(double scale) {
  // Time gone by must be counted at the old rate before the new one applies. A clock at 18 that
  // changes to scale 0.5 reads 20 after 4 more engine seconds. On a stopped clock the new scale
  // takes effect once it starts.
  RebaseLevelClock();
  clockScale_ = scale;
}

void ILevel::SetTimerFreezed(bool freezed) {
  timerFreezed_ = freezed;
  // Freezing is a scale of 0 and leaves timerStopped_ alone, so a stopped timer stays stopped
  // after unfreezing. The speed-up is kept in timerSpeedUp_ and comes back from there.
  SetLevelClockScale(timerFreezed_ ? 0.0 : static_cast<double>(timerSpeedUp_));
}

// ---- sound categories ---------------------------------------------------------

void CLevelMedia::PauseSoundCategory(const char* name) {
  const std::string category = name ? name : "";
  // Pauses are not counted: a category is listed once, so one UnPauseSoundCategory ends any number
  // of pauses.
  if (!IsSoundCategoryPaused(category.c_str())) pausedCategories_.push_back(category);
  LogLevelService("ILevel::PauseSoundCategory " + category);
}

void CLevelMedia::UnPauseSoundCategory(const char* name) {
  const std::string category = name ? name : "";
  std::erase(pausedCategories_, category);
  LogLevelService("ILevel::UnPauseSoundCategory " + category);
}

bool CLevelMedia::IsSoundCategoryPaused(const char* name) const {
  return std::find(pausedCategories_.begin(), pausedCategories_.end(), std::string(name ? name : "")) !=
         pausedCategories_.end();
}

void CLevelMedia::MuteAllSounds() {
  allSoundsMuted_ = true;
  LogLevelService("ILevel::MuteAllSounds");
}

void CLevelMedia::UnMuteAllSounds() {
  allSoundsMuted_ = false;
  LogLevelService("ILevel::UnMuteAllSounds");
}

// ---- level-track movies ---------------------------------------------------------

float CLevelMedia::MovieGetLength(const char* name) const {
  // The level file's description wins over a length set by SetMovieLengthDirect, and the player's
  // default comes last.
  if (const SMovieDescription* description = FindMovieDescription(name)) return description->length;
  const auto found = MovieLengths().find(name ? name : "");
  return found != MovieLengths().end() ? found->second : static_cast<float>(CMoviePlayer::kDefaultMovieSeconds);
}

void CLevelMedia::SetMovieLengthDirect(const char* name, float seconds) { MovieLengths()[name ? name : ""] = seconds; }

void CLevelMedia::MovieEnableLevelLogic(bool enable) {
  movieLevelLogic_ = enable;
  LogLevelService(std::string("ILevel::MovieEnableLevelLogic ") + (enable ? "1" : "0"));
}

void CLevelMedia::MovieRestoreViews(bool restore) {
  movieRestoreViews_ = restore;
  LogLevelService(std::string("ILevel::MovieRestoreViews ") + (restore ? "1" : "0"));
}

// ---- level set-up services ------------------------------------------------------

void ILevel::InitFXSystem() { LogLevelService("ILevel::InitFXSystem"); }

void ILevel::EnableIndoorLighting(bool enable) {
  indoorLighting_ = enable;
  LogLevelService(std::string("ILevel::EnableIndoorLighting ") + (enable ? "1" : "0"));
}

void ILevel::SetReplicationFreq(float low, float high) {
  replicationLow_ = low;
  replicationHigh_ = high;
  LogLevelService("ILevel::SetReplicationFreq " + std::to_string(low) + " " + std::to_string(high));
}

void ILevel::DumpUsedFiles() {
  ++usedFilesDumps_;
  LogLevelService("ILevel::DumpUsedFiles");
}

void ILevel::ExtractFaces(const vec3& min, const vec3& max, int counts[4]) const {
  // Only the last of the four counts is ever raised, by control objects whose world position lies
  // in the box; the other three stay 0.
  std::array<int, 4> found{};
  for (IGSObject* object : GetObjects()) {
    const auto* control = dynamic_cast<const IControlObject*>(object);
    if (control && InsideBox(control->GetWorldPosition(), min, max)) ++found[3];
  }
  // The caller's array must have room for four ints; the size in the parameter is not enforced by
  // the language.
  std::copy(found.begin(), found.end(), counts);
  engine::RecordFaceExtraction(min, max, found);
}

// Per object that holds entries: its ref, the count, then (other ref, flag).
void ILevel::NativeSGSaveInteractionMap(ISGChunk* chunk) const {
  if (!chunk) return;
  // Gathered in a first pass because the number of holders is written ahead of their entries.
  std::vector<const IControlObject*> holders;
  for (IGSObject* object : GetObjects()) {
    const auto* control = dynamic_cast<const IControlObject*>(object);
    if (control && control->GetInteractionCount() > 0) holders.push_back(control);
  }
  ISGChunk* map = chunk->CreateChunk(kInteractionMapChunkId);
  map->WriteInt(static_cast<int32_t>(holders.size()));
  for (const IControlObject* holder : holders) {
    map->WriteObjectRef(holder->GetGSObject());
    map->WriteInt(static_cast<int32_t>(holder->GetInteractionMap().size()));
    for (const auto& [other, flag] : holder->GetInteractionMap()) {
      // An entry without an object is written as a null reference, so the number of pairs still
      // matches the count before them.
      map->WriteObjectRef(other ? other->GetGSObject() : nullptr);
      map->WriteInt(flag);
    }
  }
  delete map;
}

bool ILevel::NativeSGLoadInteractionMap(ISGChunk* chunk) {
  if (!chunk) return false;
  ISGChunk* map = chunk->OpenChunk();
  if (!map) return false;
  // A chunk with another id is not read any further, but it still reaches the delete below, and
  // the answer is false.
  bool ok = map->GetID() == kInteractionMapChunkId;
  const int holders = ok ? map->ReadCount(ESGValue::ObjectRef) : 0;
  for (int i = 0; ok && i < holders; ++i) {
    auto* holder = dynamic_cast<IControlObject*>(map->ReadObjectRef());
    // The count and the pairs are read even when the holder did not resolve, so that the next
    // holder is read from the right place.
    const int entries = map->ReadCount(ESGValue::ObjectRef);
    // Clears the holder's entries first, so the loaded ones replace them instead of mixing with
    // them.
    if (holder) holder->ResetInInteractionMap();
    for (int e = 0; e < entries && !map->Failed(); ++e) {
      auto* other = dynamic_cast<IControlObject*>(map->ReadObjectRef());
      const int flag = map->ReadInt();
      if (holder && other) holder->NativeModifyInteraction(other, flag);
    }
    ok = !map->Failed();
  }
  ok = ok && !map->Failed();
  delete map;
  return ok;
}

// ---- the game's side ----------------------------------------------------------

namespace {
// One count for the process, not one per IGame.
int g_PerformanceTestResets = 0;
}  // namespace

void IGame::ResetPerformanceTest() {
  ++g_PerformanceTestResets;
  LogLevelService("IGame::ResetPerformanceTest");
}

int IGame::GetPerformanceTestResets() const { return g_PerformanceTestResets; }

// ---- engine services ------------------------------------------------------------

namespace engine {

const LevelServiceRecord& LevelServices() { return LevelServiceState(); }

void ResetLevelServices() {
  // Assigns into the same object, so references obtained from LevelServices stay valid and show
  // the fresh values.
  LevelServiceState() = LevelServiceRecord();
  MovieLengths().clear();
  g_PerformanceTestResets = 0;
}

void SetDefaultLightDirection(const vec3& direction) {
  const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // A zero or non-finite direction leaves the former one in place, which also avoids a division by
  // zero. A valid one is stored at unit length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
  if (!std::isfinite(length) || length <= 0.0f) return;
  LevelServiceState().defaultLightDirection = vec3(direction.x / length, direction.y / length, direction.z / length);
}

void RenderFrame() {
  LevelServiceRecord& record = LevelServiceState();
  ++record.framesRendered;
  // The list describes the last frame only: the ids of the levels whose UI manager was shown, in
  // the object manager's order.
  record.lastRenderUiLevels.clear();
  for (IGSObject* object : ObjectManager().GetObjects()) {
    const auto* level = dynamic_cast<const ILevel*>(object);
    if (level && level->IsUIManagerShown()) record.lastRenderUiLevels.push_back(level->GetID());
  }
  LogLevelService("engine::RenderFrame");
}

bool TakeScreenshot(const char* path, int width, int height) {
  // The header stores each side in 16 bits, hence the limit of 0xFFFF. Bad arguments are refused
  // before the file is opened for writing.
  if (!path || !*path || width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF) return false;
  fs::file out(path, fs::kModeWrite);
  if (!out.is_open()) return false;
  // Uncompressed 24-bit true-colour TGA, bottom-up.
  uint8_t header[18] = {};
  header[2] = 2;
  // Sizes go low byte first: a width of 1280 (0x0500) is stored as 0x00, 0x05.
  header[12] = static_cast<uint8_t>(width & 0xFF);
  header[13] = static_cast<uint8_t>(width >> 8);
  header[14] = static_cast<uint8_t>(height & 0xFF);
  header[15] = static_cast<uint8_t>(height >> 8);
  header[16] = 24;
  out.write(header, sizeof(header));
  // One black row, three bytes a pixel without padding, written once per line. A 640x480 picture
  // makes 18 + 921600 bytes.
  const std::vector<uint8_t> row(static_cast<size_t>(width) * 3, 0);
  for (int y = 0; y < height; ++y) out.write(row.data(), row.size());
  // The screenshot is recorded and logged only once the file has closed successfully.
  if (!out.close()) return false;
  engine::AppendBounded(LevelServiceState().screenshots, LevelServiceRecord::Screenshot{path, width, height},
                        LevelServiceRecord::kCapacity);
  LogLevelService("engine::TakeScreenshot " + std::string(path) + " " + std::to_string(width) + "x" +
                  std::to_string(height));
  return true;
}

void NetLevelLoaded() {
  ++LevelServiceState().netLevelLoadedCount;
  LogLevelService("engine::NetLevelLoaded");
}

void LoadPrecachedSounds(const char* listFile) {
  LevelServiceState().precachedSoundLists.emplace_back(listFile ? listFile : "");
  LogLevelService(std::string("engine::LoadPrecachedSounds ") + (listFile ? listFile : ""));
}

void UnloadPrecachedSounds(const char* listFile) {
  auto& lists = LevelServiceState().precachedSoundLists;
  const auto found = std::find(lists.begin(), lists.end(), std::string(listFile ? listFile : ""));
  // Removes one entry only, so a list loaded twice needs two unloads. An unknown list changes
  // nothing but is still logged.
  if (found != lists.end()) lists.erase(found);
  LogLevelService(std::string("engine::UnloadPrecachedSounds ") + (listFile ? listFile : ""));
}

void Precache(float factor) {
  engine::AppendBounded(LevelServiceState().precacheFactors, factor, LevelServiceRecord::kCapacity);
  LogLevelService("engine::Precache " + std::to_string(factor));
}

void EnableRendering(bool on) {
  LevelServiceState().renderingEnabled = on;
  LogLevelService(std::string("engine::EnableRendering ") + (on ? "1" : "0"));
}

void PrecacheLevel(ILevel& level) {
  std::vector<std::string> resources;
  level.GetResourcesUsed(resources);
  LevelServiceRecord& record = LevelServiceState();
  ++record.levelPrecaches;
  // The local vector is moved from here, so the log line below takes its count from the record.
  record.lastPrecacheResources = std::move(resources);
  record.addedPrecacheResources.clear();
  LogLevelService("engine::PrecacheLevel " + std::to_string(record.lastPrecacheResources.size()));
  // Marked before the hook runs, after the added resources were emptied above. What OnPrecache
  // passes to PrecacheResources is therefore kept with this level's precache.
  level.MarkPrecached();
  level.OnPrecache();
}

void PrecacheResources(const std::vector<std::string>& resources) {
  LevelServiceRecord& record = LevelServiceState();
  // Appends without looking for duplicates; the list grows until the next PrecacheLevel or
  // ResetLevelServices.
  record.addedPrecacheResources.insert(record.addedPrecacheResources.end(), resources.begin(), resources.end());
  LogLevelService("engine::PrecacheResources " + std::to_string(resources.size()));
}

void SetIndexedEffect(int index, int id, float a, float b) {
  engine::AppendBounded(LevelServiceState().indexedEffects, LevelServiceRecord::IndexedEffect{index, id, a, b},
                        LevelServiceRecord::kCapacity);
  LogLevelService("engine::SetIndexedEffect " + std::to_string(index) + " " + std::to_string(id));
}

void Refresh() {
  ++LevelServiceState().refreshCount;
  LogLevelService("engine::Refresh");
}

void SelectSoundSet(const char* name) {
  LevelServiceState().soundSet = name ? name : "";
  LogLevelService("engine::SelectSoundSet " + LevelServiceState().soundSet);
}

void LoadAndSelectSoundSet(const char* name) {
  LevelServiceRecord& record = LevelServiceState();
  record.soundSet = name ? name : "";
  // Unlike SelectSoundSet, this also notes the set as loaded; both replace the current one.
  engine::AppendBounded(record.loadedSoundSets, record.soundSet, LevelServiceRecord::kCapacity);
  LogLevelService("engine::LoadAndSelectSoundSet " + record.soundSet);
}

void NotifyLevelStart() {
  ++LevelServiceState().levelStartNotices;
  LogLevelService("engine::NotifyLevelStart");
}

namespace {
// Held as a plain pointer and not deleted here; whoever sets it must replace or clear it before
// the object goes.
IGSObject* g_LoadingModuleOwner = nullptr;
}  // namespace

IGSObject* GetLoadingModuleOwner() { return g_LoadingModuleOwner; }
void SetLoadingModuleOwner(IGSObject* owner) { g_LoadingModuleOwner = owner; }

// Called by ILevel::ExtractFaces with the box and its result. It adds to the record but writes no
// line to the host-call log.
void RecordFaceExtraction(const vec3& min, const vec3& max, const std::array<int, 4>& counts) {
  engine::AppendBounded(LevelServiceState().faceExtractions, LevelServiceRecord::FaceExtraction{min, max, counts},
                        LevelServiceRecord::kCapacity);
}

}  // namespace engine
