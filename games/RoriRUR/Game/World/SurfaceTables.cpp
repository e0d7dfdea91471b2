/*
 * Turns a surface index into effect and sound names through parallel tables with one entry per
 * surface. The three sound getters share SurfaceSoundName, which adds the folder and extension
 * and, for an entry with "_XX", lets a picker function choose the number that MakeNumberedName
 * fills in. PickSoundVariant does the same for a pattern from the caller, with the number of
 * variants taken from the pattern or counted on disk. An empty text means that there is no name to
 * use.
 */
#include "games/RoriRUR/Game/World/SurfaceTables.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/Random.h"
#include "platform/filesystem/fs.h"

// The position in each table is the SurfaceType value, so a new surface needs an entry at the same
// place in all of them.
const SurfaceStringTable SurfaceNames = {"UNKNOWN",    "TARMAC",   "SAND",       "GRAVEL",     "SNOW",
                                         "ICE",        "WATER",    "WET_TARMAC", "WET_SAND",   "WET_GRAVEL",
                                         "ICY_TARMAC", "ICY_SAND", "ICY_GRAVEL"};

const SurfaceStringTable SurfaceSlideFX = {"", "", "CarSlideSmoke", "FallingStonesDust", "CarSlideSmoke", "", "",
                                           "CarSlideSmoke", "CarSlideSmoke", "CarSlideSmoke", "", "", ""};
// This is a copy of the table above, so an edit there shows up here as well.
const SurfaceStringTable SurfaceSlideFX2 = SurfaceSlideFX;
const SurfaceStringTable SurfaceAccelFX = {"", "", "CarAccel", "CarAccel", "CarAccel", "", "",
                                           "CarAccel", "CarAccel", "CarAccel", "", "", ""};
const SurfaceStringTable SurfaceAccelFX2 = SurfaceAccelFX;
const SurfaceStringTable SurfaceQuadAccelFX = {"",
                                               "CarAccel",
                                               "CarAccel",
                                               "RaceCarQuad_CFX_CarAccel_Gravel",
                                               "CarAccel",
                                               "",
                                               "RaceCarQuad_CFX_CarAccel_water",
                                               "CarAccel",
                                               "RaceCarQuad_CFX_CarAccel_Mud",
                                               "RaceCarQuad_CFX_CarAccel_Mud",
                                               "CarAccel",
                                               "",
                                               ""};
// The "_XX" in an entry is what makes SurfaceSoundName ask for a variant number. The unknown
// surface has no entry and so no sliding sound.
const SurfaceStringTable SurfaceSlideSounds = {"",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX",
                                               "slide_gravel_XX"};
const SurfaceStringTable SurfaceRoadSounds = {"",
                                              "road_tarmac",
                                              "road_gravel",
                                              "road_gravel",
                                              "road_snow.wav",
                                              "road_ice.wav",
                                              "",
                                              "road_tarmac_wet",
                                              "road_gravel_wet",
                                              "road_gravel_wet",
                                              "road_tarmac",
                                              "road_gravel",
                                              "road_gravel"};
const SurfaceStringTable SurfaceAccelSounds = {"", "", "", "", "", "", "", "", "", "", "", "", ""};

namespace {

constexpr const char* kAccelSoundFolder = "Data/Sounds/Car/Accel/";
constexpr int kSlideVariants[kSurfaceCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
constexpr int kRoadVariants[kSurfaceCount] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
// Numbered files are probed up to this count; names carry two digits.
constexpr int kMaxProbedVariants = 100;

bool IsSurfaceIndex(int surface) { return surface >= 0 && surface < kSurfaceCount; }

// The extension is added before the number is filled in, because MakeNumberedName looks for "_XX."
// with the dot. Ice with variant 1 goes from "slide_gravel_XX" to "slide_gravel_XX.wav" and then
// to "slide_gravel_01.wav".
qrv::string SurfaceSoundName(const char* prefix, int surface, const SurfaceStringTable& table, int (*pickVariant)(int)) {
  const char* entry = GetSurfaceTableEntry(surface, table);
  // Leaving here keeps a surface without a sound from yielding a bare folder or ".wav" as its
  // name.
  if (!*entry) return qrv::string();
  const std::string name = std::string(prefix) + entry + ".wav";
  if (std::string(entry).find("_XX") == std::string::npos) return qrv::string(name.c_str());
  // The surface is in range at this point, as any other has an empty entry, so the pickers may
  // index their arrays without a test.
  const int variant = pickVariant(surface);
  if (variant < 0) return qrv::string(name.c_str());
  return MakeNumberedName(name.c_str(), variant);
}

// The array entry works as a switch and not as a count: 1 or more draws from the fixed range 0 to
// 2, and less gives -1, which leaves the name without a number.
int PickSlideVariant(int surface) { return kSlideVariants[surface] >= 1 ? RandomIntInRange(0, 2) : -1; }
int PickRoadVariant(int surface) {
  const int count = kRoadVariants[surface];
  // Fewer than two variants need no draw and give 0; a count of 3 would pass the bounds 0 and 2.
  return count < 2 ? 0 : RandomIntInRange(0, count - 1);
}
int PickAccelVariant(int surface) { return (void)surface, RandomInt(3); }

}  // namespace

bool IsTarmacSurface(int surface) {
  return surface == kSurfaceTarmac || surface == kSurfaceWetTarmac || surface == kSurfaceIcyTarmac;
}

// The result is never null, even for a null entry, so callers can read its first character
// straight away.
const char* GetSurfaceTableEntry(int surface, const SurfaceStringTable& table) {
  if (!IsSurfaceIndex(surface)) return "";
  const char* entry = table[static_cast<size_t>(surface)];
  return entry ? entry : "";
}

qrv::string GetSlideSoundName(int surface) { return SurfaceSoundName("", surface, SurfaceSlideSounds, &PickSlideVariant); }
qrv::string GetRoadSoundName(int surface) { return SurfaceSoundName("", surface, SurfaceRoadSounds, &PickRoadVariant); }
qrv::string GetAccelSoundName(int surface) {
  return SurfaceSoundName(kAccelSoundFolder, surface, SurfaceAccelSounds, &PickAccelVariant);
}

qrv::string MakeNumberedName(const char* pattern, int number) {
  if (!pattern) return qrv::string();
  std::string name = pattern;
  // The search runs from the end, so with several "_XX." in a name only the last one is replaced.
  const size_t at = name.rfind("_XX.");
  if (at == std::string::npos) return qrv::string();
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%02d", number);
  // All four characters of "_XX." are replaced, so the underscore and the dot are put back around
  // the digits. A number of 7 gives "_07." and 123 gives "_123.".
  name.replace(at, 4, std::string("_") + digits + ".");
  const size_t mark = name.find('?');
  // Drops the variant count from the file name: "hit_XX.wav?3" with number 1 becomes
  // "hit_01.wav?3" and then "hit_01.wav".
  if (mark != std::string::npos) name.resize(mark);
  return qrv::string(name.c_str());
}

// With a count in the pattern the disk is not touched: "hit_XX.wav?3" passes 3 to RandomInt.
// Without one, probing ends at the first missing number, so files 00, 01 and 03 count as two and
// 03 is not picked.
qrv::string PickSoundVariant(const char* pattern) {
  if (!pattern) return qrv::string();
  const std::string text = pattern;
  int count = 0;
  const size_t mark = text.rfind('?');
  if (mark != std::string::npos) {
    // A count that is negative or past an int picks variant 00.
    const long written = std::strtol(text.c_str() + mark + 1, nullptr, 10);
    count = written > 0 && written <= INT_MAX ? static_cast<int>(written) : 0;
  } else {
    while (count < kMaxProbedVariants && fs::exists(MakeNumberedName(pattern, count).c_str())) ++count;
  }
  return MakeNumberedName(pattern, RandomInt(count));
}
