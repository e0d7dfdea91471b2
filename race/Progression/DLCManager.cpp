/*
 * Compares the marker files on disk with the packs recorded as installed and keeps one bit mask
 * per feature and game mode in step with them. AddDLC drives this: its first call clears the state
 * and reads the base content, and every call then reads the script of a pack that appeared or
 * strips the bit of one that vanished. The state lives in g_KelvoLogic, so the queries just look
 * at masks and flags there. AddDLC has to run before their answers mean anything.
 */
#include "race/Progression/DLCManager.h"

#include <strings.h>

#include <string>

#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"

namespace DLCManager {
namespace {

// The position is the kind number used by IsContentPresent. ReadContentScript acts on the first
// two names only.
constexpr const char* kKindNames[] = {"GAMEMODE", "FEATURE", "MPGAMEMODE", "MUTATOR"};
// The position is also the index of the feature's mask, so the order here must not change on its
// own.
constexpr const char* kFeatureNames[] = {"CUSTOM_VEHICLE", "BOOST_MADNESS", "NO_COLLISION", "FORCE_FPP"};
// The game's masks: the features first, then the game modes.
constexpr int kFirstGameModeMask = kFeatureCount;

// Does no range check; callers test the feature or mode first.
uint32_t& MaskAt(int index) { return g_KelvoLogic.contentFeatures[index]; }

std::string MarkerPath(int pack) { return "DLC_" + std::to_string(pack) + ".scr"; }

std::string ContentScriptPath(int pack) {
  return pack == 0 ? std::string("GameContent.scr") : "GameContent_DLC_" + std::to_string(pack) + ".scr";
}

// Ignores case and returns the first match, or -1.
int FindName(const char* const* names, int count, const std::string& name) {
  for (int i = 0; i < count; ++i) {
    if (strcasecmp(names[i], name.c_str()) == 0) return i;
  }
  return -1;
}

std::string Text(const ScriptRef& keyword, int n) {
  const qrv::string text = keyword.GetString(n);
  return std::string(text.c_str(), text.length());
}

bool IsPack(int pack) { return pack >= kFirstPack && pack <= kLastPack; }

}  // namespace

const char* GetContentKindName(int kind) { return kind >= 0 && kind < 4 ? kKindNames[kind] : "UNKNOWN"; }

const char* GetContentFeatureName(int feature) {
  return feature >= 0 && feature < kFeatureCount ? kFeatureNames[feature] : "UNKNOWN";
}

// Leaves installedContentMask alone, so AddDLC does not read a pack again that is still recorded
// there.
void ResetMasks() {
  for (uint32_t& mask : g_KelvoLogic.contentFeatures) mask = 0;
}

void RemoveContent(int pack) {
  // Pack 0 is refused, so the base game's bits stay. Removing pack 3 clears the bit of value 8: a
  // mask of 9 becomes 1.
  if (!IsPack(pack)) return;
  for (uint32_t& mask : g_KelvoLogic.contentFeatures) mask &= ~(1u << pack);
}

// Only sets bits, so reading a script twice changes nothing. Names that match no mode or feature
// are skipped.
void ReadContentScript(int pack) {
  if (pack < 0 || pack > kLastPack) return;
  const std::string path = ContentScriptPath(pack);
  ScriptRef root = LoadScript(path.c_str());
  const uint32_t bit = 1u << pack;
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) {
    if (keyword.IsKeyword(kKindNames[0])) {
      const int mode = GameModeFromName(Text(keyword, 0));
      // The modes follow the four features: mode 5 has its mask at index 9.
      if (mode >= 0 && mode < kGameModeCount) MaskAt(kFirstGameModeMask + mode) |= bit;
    } else if (keyword.IsKeyword(kKindNames[1])) {
      const int feature = FindName(kFeatureNames, kFeatureCount, Text(keyword, 0));
      if (feature >= 0) MaskAt(feature) |= bit;
    }
  }
  root.Release();
}

void AddDLC() {
  KelvoLogicState& state = g_KelvoLogic;
  // Runs once. The masks are cleared before the base content is read, otherwise its bits would be
  // lost.
  if (!state.contentInitialised) {
    state.installedContentMask = 0;
    ClearChangeFlags();
    ResetMasks();
    ReadContentScript(0);
    state.contentInitialised = true;
  }
  for (int pack = kFirstPack; pack <= kLastPack; ++pack) {
    const uint32_t bit = 1u << pack;
    const bool present = fs::exists(MarkerPath(pack));
    const bool installed = (state.installedContentMask & bit) != 0;
    // Only a difference between marker and record leads to work; a pack in the same state as
    // before is not read again.
    if (present && !installed) {
      state.installedContentMask |= bit;
      // The flags are not reset on later calls, so changes add up until ClearChangeFlags is
      // called.
      state.contentChanged = state.contentAdded = true;
      ReadContentScript(pack);
      CrashLog("[DLCManager::AddDLC] DLC %d added!\n", pack);
    } else if (!present && installed) {
      state.installedContentMask &= ~bit;
      RemoveContent(pack);
      state.contentChanged = state.contentRemoved = true;
      CrashLog("[DLCManager::AddDLC] DLC %d removed!\n", pack);
    }
  }
}

bool IsContentPresent(int kind, int index) {
  switch (kind) {
    case 0:
      return GetGameModeMask(index) != 0;
    case 1:
      return GetFeatureMask(index) != 0;
    case 2: {
      // Entries 5 and 6 stand for a mode played in two forms: either will do.
      static constexpr int kFirstMode[] = {0, 2, 1, 4, 8, 6, 9};
      static constexpr int kSecondMode[] = {0, 2, 1, 4, 8, 7, 10};
      if (index < 0 || index >= 7) return false;
      // Index 5 is present if mode 6 or mode 7 has any pack's bit set. For the entries with the
      // same mode in both tables, the second test repeats the first.
      return GetGameModeMask(kFirstMode[index]) != 0 || GetGameModeMask(kSecondMode[index]) != 0;
    }
    default:
      return false;
  }
}

// An index out of range gives 0, which IsContentPresent reads as absent and so needs no check of
// its own.
int32_t GetFeatureMask(int feature) {
  return feature >= 0 && feature < kFeatureCount ? static_cast<int32_t>(MaskAt(feature)) : 0;
}

int32_t GetGameModeMask(int mode) {
  return mode >= 0 && mode < kGameModeCount ? static_cast<int32_t>(MaskAt(kFirstGameModeMask + mode)) : 0;
}

uint32_t GetInstalledMask() { return g_KelvoLogic.installedContentMask; }
bool IsContentChanged() { return g_KelvoLogic.contentChanged; }
bool IsContentAdded() { return g_KelvoLogic.contentAdded; }
bool IsContentRemoved() { return g_KelvoLogic.contentRemoved; }
bool IsInitialised() { return g_KelvoLogic.contentInitialised; }

void ClearChangeFlags() {
  KelvoLogicState& state = g_KelvoLogic;
  state.contentChanged = state.contentAdded = state.contentRemoved = false;
}

}  // namespace DLCManager
