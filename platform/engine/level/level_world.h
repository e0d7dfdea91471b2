#pragma once
// The world queries of a level: terrain, water, simple objects, traces,
// views with their cameras, lights and cameras of the level, and the level
// file's world keywords. ILevel takes these from this base, so a level is
// asked directly (level->TerrainHeight(x, z)).
//
// World keywords of a level file (beside the objects of level.h):
//
//   !water(f)                   water level; below 0 means the level has none
//   !simple(i, i, v3, v3)       simple object: id (not 0), flags, box min, max
//   !terrain(v3, f, f, i, i)    origin (min x, base height, min z), size x,
//   !row(s)                     size z, samples x, samples z; then one row per
//                               z step, each a text of samples-x heights
//   !surface(i, i)              surface materials over the terrain (after it):
//                               cells x, cells z; then one row per z cell,
//                               each a text of cells-x material numbers
//   !gravity(f)                 the physics world's gravity (cm/s^2, pulling
//                               down) while the level runs; 2280 without it
//   !grass(v3, v3, f)           a patch of grass: box min, max (x and z
//                               count), density 0 to 1; the densest patch
//                               wins where patches overlap, bare ground 0
//   water(12.5)
//   simple(7, 4, [-5, 0, -5], [5, 2, 5])
//   terrain([-50, 0, -50], 100.0, 100.0, 3, 2) {
//     row("0 1 0")
//     row("0 2 0")
//   }
//   surface(2, 1) {
//     row("6 8")
//   }
//
// A bad value, a wrong count of rows or heights, or a second terrain fails the
// whole level load.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/level/simple_objects.h"
#include "platform/engine/physics/collision_world.h"

#pragma GCC visibility push(default)

class CWVPARSE_KEYWORD;
class IBaseCamera;
class IControlObject;
class IGSObject;
class ILevel;
class ILightObject;

class CLevelWorld {
 public:
  CLevelWorld();
  CLevelWorld(const CLevelWorld&) = delete;
  CLevelWorld& operator=(const CLevelWorld&) = delete;
  virtual ~CLevelWorld();

  CCollisionWorld& GetCollisionWorld() { return *collision_; }

  // Terrain.
  bool SetTerrain(const STerrain& terrain) { return collision_->SetTerrain(terrain); }
  float TerrainHeight(float x, float z) const { return collision_->TerrainHeight(x, z); }
  // Height and unit normal of the terrain at (x, z); false outside it.
  bool TerrainHeightNormal(float x, float z, float& height, vec3& normal) const {
    return collision_->TerrainHeightNormal(x, z, height, normal);
  }
  int TerrainSurface(float x, float z) const { return collision_->TerrainSurface(x, z); }
  // Whether a terrain face passes through the axis-aligned box.
  bool AreTerrainFacesInExtents(const vec3& minimum, const vec3& maximum) const {
    return collision_->TerrainFacesInBox(minimum, maximum);
  }
  // The terrain type at (x, z) that ground classification asks for: the
  // type grid of the level's terrain is its surface grid.
  int GetTerrainType(float x, float z) const { return TerrainSurface(x, z); }
  // The physics world's gravity while the level runs (cm/s^2).
  float GetGravity() const { return gravity_; }

  // Water: one flat level per level; below 0 there is none.
  float GetWaterLevel() const { return waterLevel_; }
  void SetWaterLevel(float level) { waterLevel_ = level; }
  bool HasWater() const { return waterLevel_ >= 0.0f; }
  // Strictly below the water level of a level that has water.
  bool IsUnderWater(const vec3& point) const { return HasWater() && point.y < waterLevel_; }
  // Rain over the level, 0 (none) to 1; the weather sets it.
  // Roads the level file names (`road("name")`): drawn, colliding and hit
  // by traces until switched off. Headless the switches are only kept.
  struct SRoad {
    std::string name;
    bool visible = true;
    bool collisions = true;
    bool traceCollisions = true;
    // The road's centre line, in the order it runs (`point([x, y, z])`
    // inside its block); a road drawn only by its mesh has none.
    std::vector<vec3> points;
  };
  // Null for a name the level does not know.
  SRoad* GetRoadByName(const char* name);
  const std::vector<SRoad>& GetRoads() const { return roads_; }
  float GetRainStrength() const { return rainStrength_; }
  void SetRainStrength(float strength) { rainStrength_ = strength; }
  // Grass over the ground round a point: the mean density of a grid of
  // samples over the square of the radius (first component), and the
  // density right at the point (second); 0 for a level without grass.
  vec3 GetGrassDensity(const vec3& at, float radius) const;
  struct SGrassPatch {
    float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;
    float density = 0.0f;
  };
  void AddGrassPatch(const SGrassPatch& patch) { grass_.push_back(patch); }
  const std::vector<SGrassPatch>& GetGrassPatches() const { return grass_; }

  // Simple objects: the level's static boxes, each with an id and flags.
  bool AddSimpleObject(const SSimpleObject& object) { return collision_->AddSimpleObject(object); }
  const std::vector<SSimpleObject>& GetSimpleObjectBoxes() const { return collision_->GetSimpleObjects(); }
  uint32_t GetSimpleObjectFlags(int id) const { return collision_->GetSimpleObjectFlags(id); }
  // The static mesh instances the level file places (`instance(...)`); null
  // when it places none, as a level without the service.
  ISimpleObjects* GetSimpleObjects() const { return staticInstances_.get(); }
  // The debug highlight of a simple object, only kept headless.
  void HighlightSimpleObject(int id, bool on) { on ? void(highlightedSimple_.insert(id)) : void(highlightedSimple_.erase(id)); }
  bool IsSimpleObjectHighlighted(int id) const { return highlightedSimple_.count(id) != 0; }

  // Traces over the level's collision world (see collision_world.h for the
  // flags). `kind` and the two words ride along for the game; the stand-in
  // lets every kind see the same geometry. Raytrace moves `to` to the hit.
  bool Raytrace(uint8_t kind, SCollision* out, const vec3& from, vec3& to, uint32_t flags,
                const IControlObject* ignored, int word1, int word2);
  bool Raytest(uint8_t kind, const vec3& from, const vec3& to, uint32_t flags, const IControlObject* ignored,
               int word1, int word2);
  // Every trace and test asked of the level so far: what a trace budget is
  // measured against.
  long long GetTraceCount() const { return traceCount_; }
  // Traces that ask alike and lie near one another share walks of the
  // world until the end (collision_world.h).
  void BeginTraceRegion(const vec3& reach, uint32_t flags, const IControlObject* ignored);
  void EndTraceRegion();
  // The physics code's trace: only geoms whose collision category meets the
  // mask count (fixed level geometry has kWorldCollisionCategory).
  bool Raytrace(SCollision* out, const vec3& from, vec3& to, uint32_t collisionMask, const IControlObject* ignored,
                uint32_t flags);

  // Views: named screen rectangles (fractions of the screen) showing a
  // camera. The camera must be an engine object; a view keeps its id, so a
  // camera that is deleted simply leaves its view without one.
  int AddView(const char* name, IBaseCamera* camera, float x, float y, float width, float height);
  bool RemoveView(int view);
  int GetViewCount() const;
  // Null for an unknown view or one without a live camera.
  IBaseCamera* GetViewCamera(int view) const;
  bool SetViewCamera(int view, IBaseCamera* camera);
  // -1 when no view bears the name.
  int FindView(const char* name) const;
  // A view draws only while active; a new view starts active. False for an
  // unknown view.
  bool ActivateView(int view) { return SetViewActive(view, true); }
  bool DeactivateView(int view) { return SetViewActive(view, false); }
  bool IsViewActive(int view) const;
  // Whether the view draws the underwater effects (on for a new view).
  void EnableViewUnderwaterEffects(int view, bool enable);
  bool AreViewUnderwaterEffectsEnabled(int view) const;

  // Whom the level is drawn for: the camera of the first active view that
  // has one; null while no view shows a camera.
  IBaseCamera* GetCurrentViewer() const;
  // Whether a sphere lies in the sight of an active view's camera.
  bool IsInActiveView(const vec3& centre, float radius) const;
  // How far a point lies from whom the level is drawn for, squared, as the
  // level's detail choices measure it; FLT_MAX while no view shows a camera.
  float GetViewerDistance2(const vec3& point) const;

  // Objects of the level that are lights or cameras, in id order.
  std::vector<ILightObject*> GetLights() const;
  std::vector<IBaseCamera*> GetCameras() const;

  void SetSimulationExtents(const vec3& extents) { simulationExtents_ = extents; }
  vec3 GetSimulationExtents() const { return simulationExtents_; }

  // One world keyword of a level file. False for an unknown keyword or a bad
  // one (a crash-log line names it).
  bool ReadWorldKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);

 private:
  struct SView {
    std::string name;
    int cameraId = 0;
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
    bool used = false;
    bool underwater = true;
    bool active = true;
    // Sounds, effects and camera distances ask for the view's camera many
    // times a frame: the cast is kept for the object and class it was made on.
    mutable const IGSObject* castFrom = nullptr;
    mutable const std::type_info* castType = nullptr;
    mutable IBaseCamera* castCamera = nullptr;
  };
  bool SetViewActive(int view, bool active);

  const ILevel& Level() const;
  bool ReadTerrainKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);
  bool ReadInstanceKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);
  bool ReadSurfaceKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source);

  std::unique_ptr<CCollisionWorld> collision_;
  float waterLevel_ = -1.0f;
  std::set<int> highlightedSimple_;
  float rainStrength_ = 0.0f;
  long long traceCount_ = 0;
  std::unique_ptr<CSimpleObjects> staticInstances_;
  std::vector<SRoad> roads_;
  std::vector<SGrassPatch> grass_;
  float gravity_ = 2280.0f;
  vec3 simulationExtents_{40000.0f, 100000.0f, 40000.0f};
  std::vector<SView> views_;
};

#pragma GCC visibility pop
