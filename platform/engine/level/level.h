#pragma once
// Levels: a level object (of a game class derived from ILevel) and the
// objects its level file creates. The level file uses the configuration-
// script syntax; it declares its keywords and lists objects in order:
//
//   !object(s, s)     class name, object name
//   !float(s, f)      field name, value          (float fields)
//   !int(s, i)        (int, char, unsigned char, unsigned int, uint64 and
//                      enumeration fields by number; checked against the range)
//   !bool(s, i)       0 or 1
//   !text(s, s)       (text fields)
//   !vec3(s, v3)
//   !vec4(s, v4)
//   !enum(s, s)       enumeration fields by value name ("EMode::_FAST" or "_FAST")
//   !ref(s, s)        object fields by the name of another object of the file;
//                     on a container field each ref appends one
//   !position(v3)     local position of a placed object (IControlObject)
//   !scale(v3)        its local scale
//   !forward(v3)      its forward direction, the object kept upright (put it
//                     after the position)
//   !module(s)        the class of the level module (a class derived from
//                     ILevel); only files loaded as modules need it. Its
//                     block sets the module's own fields, as an object's does
//   !parent(s)        attaches a placed object under another placed object
//                     of the file; its position is then relative to it
//   object("Crate", "Crate01") {
//     float("fSpeed", 2.5)
//     ref("cTarget", "Crate02")
//   }
//
// Objects get their ids in file order. Fields are set through the classes'
// typed field accessors; once every object stands with its fields, each gets
// OnCreate and then OnPostCreate, in file order, and carries kGSOFlagLevelLoad.
// Objects stand active from their creation; those still active after the
// last OnPostCreate then get OnActivateOnModule, in file order.
// A file that does not parse, an unknown class or field, a value of the wrong
// kind or range, or an unresolved ref fails the whole load: nothing of the
// level remains.

#include <cstddef>
#include <map>
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level_media.h"
#include "platform/engine/level/level_world.h"

#pragma GCC visibility push(default)

class IFXManager;
class IControlObject;
class IModelObject;

// A value per cell over the ground plane, loaded from a level's map file:
//
//   !valuemap(f, f, i, i)   size x, size z, cells x, cells z; cells cover
//   !row(s)                 (0, 0) .. (size x, size z), one row per z cell,
//                           each a text of cells-x values 0..255
//   valuemap(4000.0, 2000.0, 2, 1) {
//     row("1 5")
//   }
struct STerrainValueMap {
  float sizeX = 0.0f;
  float sizeZ = 0.0f;
  int cellsX = 0;
  int cellsZ = 0;
  std::vector<uint8_t> values;
};

class ILevel : public virtual IGSObject, public CLevelWorld, public CLevelMedia {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  // True while the engine unloads the level: its objects are going with it.
  bool IsShuttingDown() const { return shuttingDown_; }
  void MarkShuttingDown() { shuttingDown_ = true; }
  // A level that starts a run restarts the physics world as it loads (its
  // gravity, step phase and solver seed) and is the run's level file. A level
  // shown beside the running one, set so from its constructor, leaves both
  // as they were.
  void SetStartsRun(bool starts) { startsRun_ = starts; }
  bool StartsRun() const { return startsRun_; }

  // Live objects of this level, in id order.
  std::vector<IGSObject*> GetObjects() const;
  // Objects of the class or derived from it (interfaces count).
  std::vector<IGSObject*> GetObjectsOfClass(const CRTTI* record) const;
  // The placed objects of the class whose world position lies within the
  // radius of the centre (inclusive), in level order. Both queries look only
  // at what the spatial index filed near them (placed_index.h).
  std::vector<IGSObject*> FindObjectsInRadius(const CRTTI* record, const vec3& center, float radius) const;
  // Objects of the class (or interface) whose world position lies in the
  // axis-aligned box, borders included, in id order.
  std::vector<IGSObject*> FindObjectsInExtents(const CRTTI* record, const vec3& minimum, const vec3& maximum) const;
  IGSObject* GetObjectByID(int id) const;
  // A push out from a point for `lifetime` seconds of physics time: every
  // live body of the level within the radius (but one at the point itself)
  // is told, through IControlObject::TakeGeneratedForce, of a force away
  // from the point of `strength` m/s^2 per unit of its mass, falling off
  // linearly to nothing at the radius. `flags` is kept for the generator's
  // kinds; 0 is the plain radial push. Answers the bodies it reached.
  int CreatePointForceGenerator(const vec3& position, float radius, float strength, float lifetime, int flags);
  IGSObject* GetObjectByName(const char* name) const;
  // The live objects the level file says the movie animates, in file order.
  std::vector<IGSObject*> GetMovieModelObjects(const char* movie) const;

  // The level's views and their cameras are the world's (level_world.h).
  // Frames drawn so far: the stand-in draws every frame it runs, so this is
  // the engine's frame count. An object drawn in the current frame has it as
  // its last visible frame (IControlObject::GetLastVisibleFrame).
  uint64_t GetRenderCounter() const;
  void ShowUIManager(bool show);
  // Forgets the buttons and hover the UI tree last saw of the mouse (input
  // was blocked, so their release will never arrive). Headless, it is logged.
  void ClearUIMouseState();
  // Ends at once every sound that an object of this level plays.
  void DeleteAllSounds();
  bool IsUIManagerShown() const { return uiShown_; }
  void TimerSetSpeedUp(float speedUp);
  float GetTimerSpeedUp() const { return timerSpeedUp_; }
  // A force along a segment (a shot's wake): bodies within its radius are
  // pushed away from it for its lifetime. Kept until it expires.
  struct SSegmentForce {
    vec3 from;
    vec3 to;
    float radius = 0.0f;
    float strength = 0.0f;
    float lifetime = 0.0f;
    double endTime = 0.0;
    int flags = 0;
  };
  void CreateSegmentForceGenerator(const vec3& from, const vec3& to, float radius, float strength, float lifetime,
                                   int flags);
  // The generators still alive at the level's time.
  const std::vector<SSegmentForce>& GetSegmentForces() const { return segmentForces_; }
  // The game's name for the same: 1 unless slow motion is on.
  float TimerGetSpeedUp() const { return timerSpeedUp_; }
  // The level takes the object as one of its own: it goes with the level.
  void AcquireObjectModule(IGSObject* object);
  const char* GetLevelFileName() const { return fileName_.c_str(); }

  // The id the next new object gets (ids are the engine's, shared by levels).
  int GetNextIDValue() const;
  // Never below an id some live object holds.
  void SetNextIDValue(int value);
  // The version saves of this level carry; a save of another version is refused.
  static constexpr int64_t kDefaultSaveVersion = 50084;
  virtual int64_t GetSaveVersion() const { return kDefaultSaveVersion; }
  // Brings the level back to its loaded state before a save image is read
  // into it; the stand-in keeps only the count.
  virtual void ResetForLoad() { ++resetCount_; }
  int GetResetCount() const { return resetCount_; }
  // The level's precache, once per load when its objects stand: the level
  // names the resources it will use, then precaches.
  virtual void GetResourcesUsed(std::vector<std::string>& list) { (void)list; }
  virtual void OnPrecache() {}
  // A noise made in the level (IControlObject::MakeNoise): who made it, where
  // and how loud. The engine tells the maker's level after recording it.
  virtual void OnHearNoise(IGSObject* maker, const vec3& position, float value) {
    (void)maker, (void)position, (void)value;
  }
  // Whether the precache ran: what is made later brings its own resources.
  bool IsPrecached() const { return precached_; }
  void MarkPrecached() { precached_ = true; }
  // The effect manager the level's effects live in (the engine has one).
  IFXManager* GetFXManager() const;
  void SetLevelFileName(const char* name) { fileName_ = name ? name : ""; }
  // A frozen level timer stands still while the engine clock runs on (the
  // engine freezes it while it blocks the level, e.g. behind a load).
  bool IsTimerFreezed() const { return timerFreezed_; }
  void SetTimerFreezed(bool freezed);
  // A level whose timer is stopped or frozen stands still as a whole: the
  // engine's frame steps none of its bodies, updates none of its objects
  // (the level among them) and runs none of the calls on its clock, not even
  // those due at once, until the timer runs again. So a level loaded behind
  // a screen that stops it waits there as it was loaded.
  bool StandsStill() const { return IsTimerStopped() || timerFreezed_; }

  // Terrain value maps: the id of the map read from the file (0 when the
  // file is missing or not a valid map); the value at (x, z), 0 outside the
  // map or for an unknown id; releasing drops the map.
  int InitTerrainMap(const char* path);
  int GetTerrainMapValue(int id, float x, float z) const;
  void ReleaseTerrainMap(int id);
  // The terrain's extent along x and z from its origin (its corner of
  // least x and z); 0 without terrain.
  float GetTerrainSizeX() const;
  float GetTerrainSizeZ() const;
  // Width, height range and depth of the terrain; 0 without terrain.
  vec3 GetTerrainSize() const;
  vec3 GetTerrainOrigin() const;
  bool HasTerrain() const;

  // Services a level module asks of the engine when it comes to life (the
  // stand-in logs each and keeps what a later question reads back).
  void InitFXSystem();
  void EnableIndoorLighting(bool enable);
  bool IsIndoorLightingEnabled() const { return indoorLighting_; }
  void SetReplicationFreq(float low, float high);
  float GetReplicationFreqLow() const { return replicationLow_; }
  float GetReplicationFreqHigh() const { return replicationHigh_; }
  // The list of files the level used so far, into the log folder.
  void DumpUsedFiles();
  int GetUsedFilesDumpCount() const { return usedFilesDumps_; }
  // Fog type of the level's sky (0 none).
  int GetFogType() const { return fogType_; }
  void SetFogType(int type) { fogType_ = type; }
  // The camera level movies take their reference from (null for none).
  void MovieSetRefCamera(class IBaseCamera* camera) { movieRefCamera_ = camera; }
  class IBaseCamera* GetMovieRefCamera() const { return movieRefCamera_; }
  // Renderer variables a running movie holds; the game leaves them alone.
  bool IsVarlistVariableModifiedByMovie(const char* name) const;
  void SetVarlistVariableModifiedByMovie(const char* name, bool held);
  // Varlist interpolations (level_varlist.cpp): from the variable's value
  // now to the one given, linearly over `time` seconds of the level clock,
  // written through the services' setters each frame. A time that is not
  // positive and finite writes at once. A new start on a name replaces the
  // one running on it. What `mode` selects is the renderer's; headless it
  // is kept with the interpolation only. Answers 1 when one started.
  int VI_StartInterpolationI(const char* name, int value, float time, float mode);
  int VI_StartInterpolationF(const char* name, float value, float time, float mode);
  int VI_StartInterpolationVec3(const char* name, const vec3& value, float time, float mode);
  int VI_StartInterpolationVec4(const char* name, const vec4& value, float time, float mode);
  int GetVarlistInterpolationCount() const { return static_cast<int>(interpolations_.size()); }
  // Named interpolation sets (level_sets.cpp): a set script of our own
  // lists the set's inputs ("Input(name)", at most kMaxSetInputs); the set
  // moves all of them at once, linearly on the level clock, from the values
  // given to the targets. Creating answers the set's handle, 0 when the
  // script is missing, cannot be parsed or lists no input. A time that is
  // not positive and finite sets the targets at once. Starting a set that
  // interpolates replaces its run. `mode` is the renderer's; kept only.
  static constexpr int kMaxSetInputs = 8;
  int VI_CreateSet(const char* script);
  void VI_DeleteSet(int set);
  bool VI_StartInterpolationSet(int set, int count, const float* from, const float* to, float time, float mode);
  bool VI_IsInterpolating(int set) const;
  // Holds the set's inputs where the run has brought them.
  void VI_StopInterpolation(int set);
  // The set's inputs now, in the script's order; empty for an unknown set.
  std::vector<float> VI_GetSetValues(int set) const;
  std::vector<std::string> VI_GetSetInputs(int set) const;
  // Occluders hide what stands behind them; headless the switch is recorded
  // in the host call log.
  void EnableOccluder(int id, bool enable);
  // Where the fog starts and where it is full, in world units.
  int FogGetType() const { return fogType_; }
  float FogGetNear() const { return fogNear_; }
  float FogGetFar() const { return fogFar_; }
  void SetFogRange(float nearDistance, float farDistance) { fogNear_ = nearDistance, fogFar_ = farDistance; }
  void FogSetNear(float distance) { fogNear_ = distance; }
  void FogSetFar(float distance) { fogFar_ = distance; }
  void FogSetDensity(float density) { fogDensity_ = density; }
  float FogGetDensity() const { return fogDensity_; }
  // Draw ranges and the water switch a level script sets; headless they are
  // only kept (0 until set).
  void SetObjectsVisibilityRange(float range) { objectsVisibilityRange_ = range; }
  float GetObjectsVisibilityRange() const { return objectsVisibilityRange_; }
  // Gives a model the level's draw range for objects as the level stands now.
  void SetVisibiltyParams(IModelObject* model) const;
  void SetDynamicLightsRange(float range) { dynamicLightsRange_ = range; }
  float GetDynamicLightsRange() const { return dynamicLightsRange_; }
  void EnableWater(bool enable) { waterEnabled_ = enable; }
  // The post-process script the level's views are drawn with ("" the
  // engine's own); headless only kept.
  void SetSceneRenderScript(const char* script);
  const std::string& GetSceneRenderScript() const;
  bool IsWaterEnabled() const { return waterEnabled_; }
  // The counts of faces inside the box, one per face kind: terrain, static
  // objects, simple objects, control objects. Headless there are no meshes,
  // so each placed object of the kind inside the box counts one face.
  void ExtractFaces(const vec3& min, const vec3& max, int counts[4]) const;
  // The engine's map of which control objects interact, in a save (a chunk
  // of its own).
  static constexpr int kInteractionMapChunkId = 0x494D;
  void NativeSGSaveInteractionMap(ISGChunk* chunk) const;
  bool NativeSGLoadInteractionMap(ISGChunk* chunk);

  // What the level's current view draws; nothing is drawn headless, so the
  // switches are only kept (all on for a fresh level).
  struct SViewRenderSwitches {
    bool trees = true, grass = true, water = true, sky = true, fx = true, odeDebug = false;
    bool terrain = true, tinyObjects = true, objects = true, simpleObjects = true;
  };
  void ViewRenderTrees(bool on) { viewRender_.trees = on; }
  void ViewRenderGrass(bool on) { viewRender_.grass = on; }
  void ViewRenderWater(bool on) { viewRender_.water = on; }
  void ViewRenderSky(bool on) { viewRender_.sky = on; }
  void FXEnable(bool on) { viewRender_.fx = on; }
  void EnableODERender(bool on) { viewRender_.odeDebug = on; }
  void ViewRenderTerrain(bool on) { viewRender_.terrain = on; }
  void ViewRenderTinyObjects(bool on) { viewRender_.tinyObjects = on; }
  void ViewRenderObjects(bool on) { viewRender_.objects = on; }
  void EnableSimpleObjectsRendering(bool on) { viewRender_.simpleObjects = on; }
  const SViewRenderSwitches& GetViewRenderSwitches() const { return viewRender_; }
  // The post-processing of the level's view: 1 simple, 2 normal (a fresh
  // level's).
  static constexpr int kPostProcessSimple = 1;
  static constexpr int kPostProcessNormal = 2;
  void SetPostProcessMode(int mode) { postProcessMode_ = mode; }
  int GetPostProcessMode() const { return postProcessMode_; }
  // One line of what the view draws that a fresh level's would not; empty
  // while everything is as it was.
  std::string DescribeViewRender() const;

 private:
  // Sensors, the AI and the force feedback ask for the level's objects of a
  // class many times a frame: each list is kept until an object comes,
  // goes, changes id or changes level (the object manager's generation).
  struct SObjectList {
    uint64_t generation = 0;  // the manager's generation + 1; 0 never taken
    std::vector<IGSObject*> objects;
  };
  const std::vector<IGSObject*>& ObjectsNow() const;
  const std::vector<IGSObject*>& ObjectsOfClassNow(const CRTTI* record) const;
  // The placed ones among them, cast once per generation, in the same order.
  const std::vector<IControlObject*>& ControlObjectsNow() const;
  mutable SObjectList objectsNow_;
  mutable uint64_t controlObjectsGeneration_ = 0;
  mutable std::vector<IControlObject*> controlObjectsNow_;
  mutable std::unordered_map<const CRTTI*, SObjectList> objectsOfClass_;
  std::vector<SSegmentForce> segmentForces_;
  bool shuttingDown_ = false;
  bool startsRun_ = true;
  bool precached_ = false;
  SViewRenderSwitches viewRender_;
  int postProcessMode_ = kPostProcessNormal;
  std::string fileName_;
  bool uiShown_ = true;
  float timerSpeedUp_ = 1.0f;
  int resetCount_ = 0;
  bool timerFreezed_ = false;
  bool indoorLighting_ = true;
  float replicationLow_ = 0.0f;
  float replicationHigh_ = 0.0f;
  int usedFilesDumps_ = 0;
  int fogType_ = 0;
  std::map<int, STerrainValueMap> terrainMaps_;
  int nextTerrainMap_ = 1;
  class IBaseCamera* movieRefCamera_ = nullptr;

  std::vector<std::string> movieHeldVariables_;
  enum class EVarKind { Int, Float, Vec3, Vec4 };
  struct SVarInterpolation {
    std::string name;
    EVarKind kind;
    vec4 from, to;
    double start, duration;
  };
  int StartInterpolation(const char* name, EVarKind kind, const vec4& value, float time);
  void UpdateInterpolations();
  std::vector<SVarInterpolation> interpolations_;
  // The frame hook goes with the level.
  struct SFrameHook {
    int handle = 0;
    SFrameHook() = default;
    SFrameHook(const SFrameHook&) = delete;
    SFrameHook& operator=(const SFrameHook&) = delete;
    ~SFrameHook();
  } interpolationHook_;
  struct SValueSet {
    std::vector<std::string> inputs;
    std::vector<float> from, to, values;
    double start = 0.0, duration = 0.0;
    bool running = false;
  };
  void UpdateValueSets();
  std::map<int, SValueSet> valueSets_;
  int nextValueSet_ = 1;
  SFrameHook valueSetHook_;
  float fogNear_ = 0.0f;
  float fogFar_ = 0.0f;
  float fogDensity_ = 0.0f;
  float objectsVisibilityRange_ = 0.0f;
  float dynamicLightsRange_ = 0.0f;
  bool waterEnabled_ = true;
};

namespace engine {

// Creates the level object of the class (which must derive from ILevel), then
// the file's objects in it. Null on any failure, leaving nothing behind.
ILevel* LoadLevel(const char* levelClassName, const char* path);
ILevel* LoadLevelFromText(const char* levelClassName, const wchar_t* text, size_t count, const char* sourceName);
// A level module: as LoadLevel, of the class the file's "module" keyword
// names. Null when the file names none.
ILevel* LoadModule(const char* path);
// Deletes the level's objects, newest first, then the level.
void UnloadLevel(ILevel* level);
// A level's scene render script goes with the level (UnloadLevel).
void ForgetSceneRenderScript(const ILevel* level);
// The file of the last level that loaded whole and started a run; empty
// before the first.
const std::string& GetLastLoadedLevelFile();

}  // namespace engine

#pragma GCC visibility pop
