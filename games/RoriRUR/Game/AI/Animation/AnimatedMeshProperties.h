#pragma once
// The animation-id table of one animated mesh. Human AI bodies and the
// player's being ask their model for animations by packed id; the model turns
// the id into one of its mesh's animations through this table. A table is
// built from the mesh's animation names once (a few hundred thousand name
// lookups), kept as a cache file in the write directory, and from then on
// only loaded; the properties cache keeps one per mesh and hands it to every
// model of that mesh.
//
// Everything here runs on the main thread: the lookup buffer, the generating
// mode and the naming-table checksum are process-wide and unguarded.

#include <cstdint>
#include <optional>

#include "foundation/qrv_map.h"
#include "foundation/qrv_string.h"

class IModelObject;
struct SAnimIdTableHandle;

class AnimatedMeshProperties {
 public:
  // Lower-case animation name to the value the engine gives it.
  using MeshAnimationList = qrv::map<qrv::string, int32_t>;
  // Packed id to the mesh animation list's value; the first value added for
  // an id stays.
  using GeneratedIdTable = qrv::map<int32_t, int32_t>;

  // How the table of the last construction came to be, for the log and tests.
  enum class Origin { kNone, kLoaded, kTakenOver, kBuilt };

  // Loads the cache file, else takes over the file of another mesh with the
  // same hash, else builds and writes the table. A hash of 0 means the mesh
  // has no animation list: no table (except while generating on request).
  AnimatedMeshProperties(const char* meshFileName, uint32_t animHash, int unused = 0);
  AnimatedMeshProperties(const AnimatedMeshProperties&) = delete;
  AnimatedMeshProperties& operator=(const AnimatedMeshProperties&) = delete;
  // Hands the table back to the engine.
  ~AnimatedMeshProperties();

  bool LoadTable(const qrv::string& cacheFileName, uint32_t animHash, int32_t checksum);
  // False, and no handle, when nothing could be written whole.
  bool WriteTable(const GeneratedIdTable& table, const qrv::string& cacheFileName, uint32_t animHash);
  // Sets the table on the model; nothing without a table or a model.
  void ApplyToModel(IModelObject* model) const;

  static void GenerateAnimationsAI(const MeshAnimationList& list, GeneratedIdTable& table);
  static void GenerateAnimations(const MeshAnimationList& list, GeneratedIdTable& table);

  SAnimIdTableHandle* GetHandle() const { return m_Handle; }
  Origin GetOrigin() const { return m_Origin; }
  // Ids of a table this construction built (0 for one it loaded).
  uint32_t GetIdCount() const { return m_IdCount; }

  // Names derived from a mesh file name, all lower case: the part after the
  // last separator; "animations/" + that without its extension + ".aid";
  // the same + ".scr". Empty for an empty base name.
  static qrv::string GetBaseName(const char* meshFileName);
  static qrv::string GetCacheFileName(const char* meshFileName);
  static qrv::string GetAnimListScriptName(const char* meshFileName);

  // Over the human AI names, the movement prefixes and the being-animation
  // tables, computed at the first construction of the process.
  static int32_t GetNamingChecksum();
  static int32_t ComputeNamingChecksum(const char* const* names, int32_t count);
  // Tests: a checksum in place of the computed one (none: compute again).
  static void SetNamingChecksumForTests(std::optional<int32_t> checksum);

  // On only while AnimIDCreator::Generate runs.
  static void SetGeneratingMode(bool on);

 private:
  bool TakeOverCachedTable(const qrv::string& fileName, uint32_t animHash, int32_t checksum);
  void BuildTable(const char* meshFileName, const qrv::string& cacheFileName, uint32_t animHash);
  void ReleaseHandle();

  SAnimIdTableHandle* m_Handle = nullptr;
  Origin m_Origin = Origin::kNone;
  uint32_t m_IdCount = 0;
};

// The mesh list's value of the name in any letter case, -1 when it lacks it.
int32_t FindMeshAnimation(const AnimatedMeshProperties::MeshAnimationList& list, const char* name);
