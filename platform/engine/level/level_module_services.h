#pragma once
// Engine services a level module calls besides its level: rendering one
// frame on request, screenshots for save pictures, the network level's
// loaded notice, the precached-sound lists, precaching, indexed screen
// effects and the face extraction of the collision dump. Headless, each
// request is recorded here (and in the host-call log) for tests to read.

#include <array>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class IGSObject;
class ILevel;

struct LevelServiceRecord {
  // Each list keeps its newest entries only, like the host-call log: a long
  // session or a soak must not grow them without bound.
  static constexpr size_t kCapacity = 4096;
  // Frames rendered on request, and for the last one the ids of the levels
  // whose UI was shown in it.
  int framesRendered = 0;
  std::vector<int> lastRenderUiLevels;
  struct Screenshot {
    std::string path;
    int width = 0;
    int height = 0;
  };
  std::vector<Screenshot> screenshots;
  int netLevelLoadedCount = 0;
  std::vector<std::string> precachedSoundLists;  // loaded now, in load order
  std::vector<float> precacheFactors;
  // Level precaches run, and what the last one gathered from its level.
  int levelPrecaches = 0;
  std::vector<std::string> lastPrecacheResources;
  // What objects made after their level's precache handed in since.
  std::vector<std::string> addedPrecacheResources;
  struct IndexedEffect {
    int index = 0;
    int id = 0;
    float a = 0.0f;
    float b = 0.0f;
  };
  std::vector<IndexedEffect> indexedEffects;
  struct FaceExtraction {
    vec3 min;
    vec3 max;
    std::array<int, 4> counts{};
  };
  std::vector<FaceExtraction> faceExtractions;
  int refreshCount = 0;
  // The sound set the game last selected ("main_menu", a level's own).
  std::string soundSet;
  // Sound sets loaded from their audio script before being selected, in order.
  std::vector<std::string> loadedSoundSets;
  // Times the game told the host that a level starts (after its load).
  int levelStartNotices = 0;
  // The level renders; a break to the menu switches it off.
  bool renderingEnabled = true;
  // The light every model is lit from when its level names none.
  vec3 defaultLightDirection{0.0f, 0.0f, 1.0f};
};

namespace engine {

const LevelServiceRecord& LevelServices();
void ResetLevelServices();
// One frame now, with the UI of every level that shows its UI.
void RenderFrame();
// Writes a picture of the given size (an uncompressed TGA header and black
// pixels) through the file system, so it lands under the write directory.
bool TakeScreenshot(const char* path, int width, int height);
void NetLevelLoaded();
void LoadPrecachedSounds(const char* listFile);
void UnloadPrecachedSounds(const char* listFile);
void Precache(float factor);
void EnableRendering(bool on);
// Made unit length; a zero or non-finite vector is refused.
void SetDefaultLightDirection(const vec3& direction);
// The precache of a loaded level: its resource list, then its own precache.
void PrecacheLevel(ILevel& level);
// Resources of an object made after its level's precache, loaded now.
void PrecacheResources(const std::vector<std::string>& resources);
void SetIndexedEffect(int index, int id, float a, float b);
// The engine refreshes its input and device state.
void Refresh();
void SelectSoundSet(const char* name);
// Loads the audio script of that name, then selects it as SelectSoundSet does.
void LoadAndSelectSoundSet(const char* name);
// The game's notice that the level it loaded starts now.
void NotifyLevelStart();
// The object that asked for the module being loaded now (IGame::LoadModule's
// owner); null outside a module load.
IGSObject* GetLoadingModuleOwner();
void SetLoadingModuleOwner(IGSObject* owner);
void RecordFaceExtraction(const vec3& min, const vec3& max, const std::array<int, 4>& counts);

}  // namespace engine

#pragma GCC visibility pop
