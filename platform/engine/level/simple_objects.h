#pragma once
// The level's static mesh instances (placed trees and props), as the game
// queries them. An instance is named two ways: its index, which the queries
// take (1 upwards, 0 = none), and its persistent id, which saved games keep
// (-1 = none). Meshes are indexed by name and skin in the order the level
// first names them.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Math/MathTypes.h"

class ISimpleObjects {
 public:
  virtual ~ISimpleObjects() = default;
  virtual int GetInstanceCount() const = 0;
  // -1 for a mesh the level does not place.
  virtual int GetMeshIndex(const char* mesh, const char* skin) const = 0;
  virtual const char* GetMeshName(int meshIndex) const = 0;
  // -1 for an index the level does not know.
  virtual int GetInstanceMeshIndex(int instance) const = 0;
  virtual int GetInstancePersistentId(int instance) const = 0;
  // 0 for an id no instance carries.
  virtual int GetInstanceByPersistentId(int persistentId) const = 0;
  virtual int GetInstanceKind(int instance) const = 0;
  // False for an index the level does not know.
  virtual bool GetInstanceTransform(int instance, vec3& position, vec3& forward) const = 0;
};

class CSimpleObjects final : public ISimpleObjects {
 public:
  // Mesh and skin names are bounded like every name the level file holds.
  static constexpr size_t kMaxNameLength = 63;

  struct SInstance {
    int mesh = -1;
    int persistentId = -1;
    int kind = 0;
    vec3 position;
    vec3 forward;
  };

  // False, adding nothing, for an over-long name or a persistent id taken.
  bool Add(const std::string& mesh, const std::string& skin, int persistentId, int kind, const vec3& position,
           const vec3& forward);

  int GetInstanceCount() const override { return static_cast<int>(instances_.size()); }
  int GetMeshIndex(const char* mesh, const char* skin) const override;
  const char* GetMeshName(int meshIndex) const override;
  int GetInstanceMeshIndex(int instance) const override;
  int GetInstancePersistentId(int instance) const override;
  int GetInstanceByPersistentId(int persistentId) const override;
  int GetInstanceKind(int instance) const override;
  bool GetInstanceTransform(int instance, vec3& position, vec3& forward) const override;

 private:
  const SInstance* Find(int instance) const;
  static std::string MeshKey(const char* mesh, const char* skin);

  std::vector<std::string> meshNames_;
  std::unordered_map<std::string, int> meshIndex_;
  std::vector<SInstance> instances_;
  std::unordered_map<int, int> byPersistentId_;
};
