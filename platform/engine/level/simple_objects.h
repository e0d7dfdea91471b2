#pragma once
// The level's static mesh instances (placed trees and props), as the game
// queries them. An instance is named two ways: its index, which the queries
// take (1 upwards, 0 = none), and its persistent id, which saved games keep
// (-1 = none). Meshes are indexed by name and skin in the order the level
// first names them.

#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Math/Aabb.h"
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
  // Axis rows (side, up, forward, each as long as the instance is scaled
  // along it) and the translation row; false for an unknown index.
  virtual bool GetInstanceMatrix(int instance, mtx43& out) const = 0;
  // The world box around the instance's mesh (a point at its position when
  // the mesh has no description).
  virtual bool GetInstanceBox(int instance, aabb& out) const = 0;
  // Instances whose position lies within the radius, in index order, at
  // most `limit` of them; with a mesh filter only those meshes. The list is
  // replaced; its size is returned.
  virtual int FindInstancesInRadius(const vec3& centre, float radius, int limit, std::vector<int>& out,
                                    const std::vector<int>* meshes = nullptr) const = 0;
  // Instances whose box meets the given one, as above.
  virtual int FindInstancesInBox(const aabb& box, int limit, std::vector<int>& out) const = 0;
  // The meshes the level names: the kinds its instances are counted by.
  virtual int GetMeshCount() const = 0;
  // The instances standing in the box (their position inside it), counted
  // per mesh: `counts` gets one entry for each of the level's meshes.
  virtual void CountInstancesInBox(const aabb& box, std::vector<int>& counts) const = 0;
  // A hidden instance is neither drawn nor met by traces: something else
  // stands in its place.
  virtual void ShowInstance(int instance, bool show) = 0;
  virtual bool IsInstanceShown(int instance) const = 0;
  // The segment from `from` to `to` against the instance's box: where it
  // enters and the normal of the face it enters by.
  virtual bool LineTest(int instance, const vec3& from, const vec3& to, vec3& hit, vec3& normal) const = 0;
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
    vec3 scale{1.0f, 1.0f, 1.0f};
    mtx43 matrix;
    bool shown = true;
    // Made from the mesh description at the first ask: descriptions load
    // after the level's instances are read.
    mutable bool boxKnown = false;
    mutable aabb box;
  };

  // False, adding nothing, for an over-long name or a persistent id taken.
  bool Add(const std::string& mesh, const std::string& skin, int persistentId, int kind, const vec3& position,
           const vec3& forward, const vec3& scale = vec3(1.0f, 1.0f, 1.0f));

  int GetInstanceCount() const override { return static_cast<int>(instances_.size()); }
  int GetMeshIndex(const char* mesh, const char* skin) const override;
  const char* GetMeshName(int meshIndex) const override;
  int GetInstanceMeshIndex(int instance) const override;
  int GetInstancePersistentId(int instance) const override;
  int GetInstanceByPersistentId(int persistentId) const override;
  int GetInstanceKind(int instance) const override;
  bool GetInstanceTransform(int instance, vec3& position, vec3& forward) const override;
  bool GetInstanceMatrix(int instance, mtx43& out) const override;
  bool GetInstanceBox(int instance, aabb& out) const override;
  int FindInstancesInRadius(const vec3& centre, float radius, int limit, std::vector<int>& out,
                            const std::vector<int>* meshes = nullptr) const override;
  int FindInstancesInBox(const aabb& box, int limit, std::vector<int>& out) const override;
  int GetMeshCount() const override { return static_cast<int>(meshNames_.size()); }
  void CountInstancesInBox(const aabb& box, std::vector<int>& counts) const override;
  void ShowInstance(int instance, bool show) override;
  bool IsInstanceShown(int instance) const override;
  bool LineTest(int instance, const vec3& from, const vec3& to, vec3& hit, vec3& normal) const override;

 private:
  const SInstance* Find(int instance) const;
  const aabb& BoxOf(const SInstance& instance) const;
  static std::string MeshKey(const char* mesh, const char* skin);

  std::vector<std::string> meshNames_;
  std::unordered_map<std::string, int> meshIndex_;
  std::vector<SInstance> instances_;
  std::unordered_map<int, int> byPersistentId_;
};
