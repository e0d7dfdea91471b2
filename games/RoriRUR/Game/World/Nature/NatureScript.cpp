// Reading "Nature.scr": tree records, physics-tree records and per-map
// overrides. The script is data a modder edits, so every entry is read as
// far as it is sound and each refused one gets a line of its own.

#include <algorithm>
#include <cctype>
#include <cstring>

#include "foundation/ScriptCache.h"
#include "games/RoriRUR/Game/Game/GamePrecache.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "platform/engine/level/level.h"
#include "platform/filesystem/crash_log.h"

namespace {

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127. Map names pass through here both when stored and when
// looked up, so the two agree whatever case either was written in.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Parameters each keyword reads; an optional last one is not counted.
struct Arity {
  const char* name;
  int count;
};
// A keyword that needs no parameter, such as NoBirdSpawnOnPlayerTouch, has no row. BirdPosCoeff
// counts 2 although ParseTreeMesh reads a third, optional value. A new keyword with parameters
// needs a row here as well as a branch in its parser, or its short entries pass without a line in
// the log.
constexpr Arity kArities[] = {
    {"TreeMesh", 1},          {"BirdPosCoeff", 2},          {"ButterflyArea", 3},
    {"FallingLeavesFX", 4},   {"BeetleSpawnPoint", 3},      {"BeetlePosCoeff", 2},
    {"UseAmbientSoundSet", 2}, {"UseAmbientLoopSoundSet", 2}, {"TreeSkinName", 1},
    {"TreeLeafType", 1},      {"LeavesFallPos", 3},         {"PhysicsTree", 2},
    {"ODEScript", 1},         {"MPCScript", 1},             {"HitLeafSound", 1},
    {"FallingLeafsFXPrefix", 2}, {"ExtractNearWalkingPawn", 1}, {"HealthAndThreshold", 2},
    {"AddSolidBone", 1},      {"MapSpecific", 1},           {"MaxGrassDensityForGroundDust", 1},
    {"FXNameGroundDust", 1},  {"UseTerrain", 1},            {"GroundDustFXAllowed", 1},
    {"BirdFlocksAllowed", 5}, {"AmbientSoundSystemEnabled", 1},
};

// Probes parameters from 0 upwards until one is missing, so the result is also the index of the
// first gap. An empty reference counts as 0.
int ParamCount(const ScriptRef& keyword) {
  int count = 0;
  while (keyword.Get() && keyword.Get()->Param(count)) ++count;
  return count;
}

// Missing parameters read as 0 or empty, as the reader gives them; the line
// tells the modder which entry lost them.
void WarnShortEntry(const ScriptRef& keyword) {
  for (const Arity& arity : kArities) {
    if (!keyword.IsKeyword(arity.name)) continue;
    const int given = ParamCount(keyword);
    if (given < arity.count) {
      CrashLogWarning("[Nature] %s: %s has %d of its %d parameters; the rest read as 0\n", Nature::kScriptPath,
                      arity.name, given, arity.count);
    }
    return;
  }
}

// Reads the name straight from the entry, so the reference must not be empty; the parse loops
// ensure that by testing it before each pass.
void WarnUnknown(const ScriptRef& keyword, const char* where) {
  CrashLogWarning("[Nature] %s: unknown keyword %s in %s ignored\n", Nature::kScriptPath, keyword.Get()->name, where);
}

// A name of exactly kMaxMeshNameLength characters still fits. The caller decides what a refusal
// costs: for a TreeMesh it is the whole record.
bool NameFits(const std::string& name, const char* what) {
  if (name.size() <= Nature::kMaxMeshNameLength) return true;
  CrashLogWarning("[Nature] %s: %s name of %zu characters refused (at most %zu)\n", Nature::kScriptPath, what,
                  name.size(), Nature::kMaxMeshNameLength);
  return false;
}

// Makes an own copy of the text, so the records stay valid after LoadNatureScript has released the
// script.
std::string Text(const ScriptRef& keyword, int n) { return std::string(keyword.GetString(n).c_str()); }

vec3 Point(const ScriptRef& keyword) { return vec3(keyword.GetFloat(0), keyword.GetFloat(1), keyword.GetFloat(2)); }

}  // namespace

// The three containers are emptied before the load, so a second call replaces the old records
// instead of adding to them, and a script that can't be loaded leaves them empty.
void Nature::LoadNatureScript() {
  m_TreeRecords.clear();
  m_PhysicsTrees.clear();
  m_MapSpecific.clear();
  ScriptRef root = LoadScript(kScriptPath);
  if (!root) return;
  for (ScriptRef keyword = root; keyword; keyword = keyword.Next()) ParseNatureKeyword(keyword);
  // Released only after the walk, since every keyword was reached from this root.
  root.Release();
}

// Each record is built in a local and moved into its list at the end, so a refused entry leaves
// nothing half-read behind.
void Nature::ParseNatureKeyword(ScriptRef keyword) {
  WarnShortEntry(keyword);
  if (keyword.IsKeyword("TreeMesh")) {
    TreeMesh record;
    record.mesh = Text(keyword, 0);
    // Checked before the sub-entries are read: a refused mesh name therefore hides any warnings
    // they would have given.
    if (!NameFits(record.mesh, "TreeMesh mesh")) return;
    ParseTreeMesh(keyword, record);
    // The skin is known only after the sub-entries are parsed. A name that is too long drops the
    // tree, not just its skin; an empty one passes.
    if (!NameFits(record.skin, "TreeSkinName skin")) return;
    m_TreeRecords.push_back(std::move(record));
  } else if (keyword.IsKeyword("PhysicsTree")) {
    PhysicsTree record;
    ParsePhysicsTree(keyword, record);
    m_PhysicsTrees.push_back(std::move(record));
  } else if (keyword.IsKeyword("MapSpecific")) {
    ParseMapSpecific(keyword);
  } else {
    WarnUnknown(keyword, "the script");
  }
}

// Sub-entries may come in any order. On a repeat, those kept in lists add up, while plain values
// are overwritten by the last one.
void Nature::ParseTreeMesh(ScriptRef keyword, TreeMesh& record) {
  for (ScriptRef sub = keyword.Child(); sub; sub = sub.Next()) {
    WarnShortEntry(sub);
    if (sub.IsKeyword("BirdPosCoeff")) {
      record.hasBirdPerches = true;
      record.perchLow = sub.GetFloat(0);
      record.perchHigh = sub.GetFloat(1);
      // A missing third parameter reads as 0 and makes the perch ordinary: "BirdPosCoeff 0.3 0.8"
      // gives true, "BirdPosCoeff 0.3 0.8 1" gives false.
      record.ordinaryPerch = sub.GetInt(2) == 0;
    } else if (sub.IsKeyword("NoBirdSpawnOnPlayerTouch")) {
      record.noBirdsOnPlayerTouch = true;
    } else if (sub.IsKeyword("ButterflyArea")) {
      record.hasButterflyArea = true;
      record.butterflyLow = sub.GetFloat(0);
      record.butterflyHigh = sub.GetFloat(1);
      record.butterflyRadius = sub.GetFloat(2);
    } else if (sub.IsKeyword("FallingLeavesFX")) {
      record.leavesEffects.push_back(Text(sub, 0));
      // The names collect but the range is shared: two FallingLeavesFX entries give two effects,
      // both with the low, high and width of the second.
      record.leavesLow = sub.GetFloat(1);
      record.leavesHigh = sub.GetFloat(2);
      record.leavesWidth = sub.GetFloat(3);
    } else if (sub.IsKeyword("BeetleSpawnPoint")) {
      record.hasBeetleSpawnPoints = true;
      record.beetleSpawnPoints.push_back(Point(sub));
    } else if (sub.IsKeyword("BeetlePosCoeff")) {
      record.beetleLow = sub.GetFloat(0);
      record.beetleHigh = sub.GetFloat(1);
    } else if (sub.IsKeyword("UseAmbientSoundSet")) {
      // The script puts the name first and the number second, the reverse of SoundSetUse's order.
      record.soundSets.push_back(SoundSetUse{sub.GetFloat(1), Lower(Text(sub, 0))});
    } else if (sub.IsKeyword("UseAmbientLoopSoundSet")) {
      record.loopSoundSets.push_back(SoundSetUse{sub.GetFloat(1), Lower(Text(sub, 0))});
    } else if (sub.IsKeyword("TreeSkinName")) {
      record.skin = Text(sub, 0);
    } else if (sub.IsKeyword("TreeLeafType")) {
      // Any text other than the two below, an empty one included, gives kLeafOrdinary without a
      // warning.
      const std::string type = Text(sub, 0);
      // Compared exactly: the shipped data writes these in lower case.
      record.leafType = type == "yellow_leafs" ? kLeafYellow : type == "needle" ? kLeafNeedle : kLeafOrdinary;
    } else if (sub.IsKeyword("LeavesFallPos")) {
      record.leavesFallPositions.push_back(Point(sub));
    } else {
      WarnUnknown(sub, "TreeMesh");
    }
  }
}

void Nature::ParsePhysicsTree(ScriptRef keyword, PhysicsTree& record) {
  // Without the simple-object service no level mesh can become a physics
  // tree: the record keeps its defaults.
  ISimpleObjects* objects = SimpleObjects();
  if (!objects) return;
  record.staticMesh = Text(keyword, 0);
  record.dynamicMesh = Text(keyword, 1);
  // ActivateSimpleObject matches level instances by this index rather than by name, so it is
  // looked up once here.
  record.staticMeshIndex = objects->GetMeshIndex(record.staticMesh.c_str(), "");
  // Only a tree the level holds will ever swap to its dynamic mesh.
  if (record.staticMeshIndex >= 0) PrecacheMesh(record.dynamicMesh.c_str());
  for (ScriptRef sub = keyword.Child(); sub; sub = sub.Next()) {
    WarnShortEntry(sub);
    if (sub.IsKeyword("ODEScript")) {
      record.odeScript = Text(sub, 0);
    } else if (sub.IsKeyword("MPCScript")) {
      record.mpcScript = Text(sub, 0);
    } else if (sub.IsKeyword("HitLeafSound")) {
      record.hitLeafSound = Text(sub, 0);
    } else if (sub.IsKeyword("FallingLeafsFXPrefix")) {
      record.smallLeavesFX = Text(sub, 0);
      record.bigLeavesFX = Text(sub, 1);
      // Each prefix stands for an emitter and a particle definition, hence two calls per name.
      for (const std::string* name : {&record.smallLeavesFX, &record.bigLeavesFX}) {
        PrecacheEmitter(name->c_str());
        PrecacheParticle(name->c_str());
      }
    } else if (sub.IsKeyword("ExtractNearWalkingPawn")) {
      record.extractNearWalkingPawn = sub.GetInt(0) != 0;
    } else if (sub.IsKeyword("HealthAndThreshold")) {
      record.health = static_cast<float>(sub.GetInt(0));
      record.damageThreshold = static_cast<float>(sub.GetInt(1));
    } else if (sub.IsKeyword("AddSolidBone")) {
      record.solidBones.push_back(Text(sub, 0));
    } else {
      WarnUnknown(sub, "PhysicsTree");
    }
  }
}

// The key is lower-cased to suit FindMapSpecific. An entry without a map name is dropped. A
// repeated map is still parsed, so its mistakes are logged, but its data is then discarded.
void Nature::ParseMapSpecific(ScriptRef keyword) {
  const std::string map = Lower(Text(keyword, 0));
  if (map.empty()) return;
  MapSpecificData data;
  data.Parse(keyword);
  // The first entry for a map wins.
  m_MapSpecific.emplace(map, std::move(data));
}

// Only the values an entry names are written. Apply takes -1 and empty text as "not given", so
// writing -1 in the script equals leaving the line out.
void Nature::MapSpecificData::Parse(ScriptRef entry) {
  for (ScriptRef sub = entry.Child(); sub; sub = sub.Next()) {
    WarnShortEntry(sub);
    if (sub.IsKeyword("MaxGrassDensityForGroundDust")) {
      maxGrassDensity = sub.GetFloat(0);
    } else if (sub.IsKeyword("FXNameGroundDust")) {
      groundDustFX = Text(sub, 0);
    } else if (sub.IsKeyword("UseTerrain")) {
      useTerrain = sub.GetInt(0);
    } else if (sub.IsKeyword("GroundDustFXAllowed")) {
      groundDustAllowed = sub.GetInt(0);
    } else if (sub.IsKeyword("BirdFlocksAllowed")) {
      flockClass = Text(sub, 0);
      flockDelayMin = sub.GetFloat(1);
      flockDelayMax = sub.GetFloat(2);
      flockLifetimeMin = sub.GetFloat(3);
      flockLifetimeMax = sub.GetFloat(4);
    } else if (sub.IsKeyword("AmbientSoundSystemEnabled")) {
      ambientSoundSystem = sub.GetInt(0);
    } else {
      WarnUnknown(sub, "MapSpecific");
    }
  }
}

// Overrides just what the map's entry gave and leaves the rest of the nature as it was. The two
// names go through accessors that don't take `nature`, unlike the other values.
void Nature::MapSpecificData::Apply(Nature& nature) const {
  if (maxGrassDensity != -1.0f) nature.m_MaxGrassDensityForGroundDust = maxGrassDensity;
  if (!groundDustFX.empty()) GroundDustFXName() = groundDustFX;
  if (useTerrain != -1) nature.m_UseTerrain = useTerrain != 0;
  if (groundDustAllowed != -1) nature.m_GroundDustFX = groundDustAllowed != 0;
  // The class name decides for the whole group: the delays and lifetimes are applied together with
  // it or not at all.
  if (!flockClass.empty()) {
    BirdFlockClassName() = flockClass;
    nature.m_FlockLifetimeMin = flockLifetimeMin;
    nature.m_FlockLifetimeMax = flockLifetimeMax;
    nature.m_BirdsFlockDelayMin = flockDelayMin;
    nature.m_BirdsFlockDelayMax = flockDelayMax;
  }
  // Tests for above zero where the other switches test for non-zero: -2 turns the sound system off
  // here, but would turn UseTerrain on.
  if (ambientSoundSystem != -1) nature.m_AmbientSoundSystemAllowed = ambientSoundSystem > 0;
}

// Returns null for a map without overrides. The pointer leads into m_MapSpecific, so it must not
// be kept across another LoadNatureScript, which clears the map.
const Nature::MapSpecificData* Nature::FindMapSpecific(const std::string& map) const {
  const auto found = m_MapSpecific.find(Lower(map));
  return found == m_MapSpecific.end() ? nullptr : &found->second;
}
