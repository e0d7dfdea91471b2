#pragma once
// Groups and models. A plain group drags its children along when a level
// script makes it appear or disappear; a model is any placed object with a
// mesh, and carries the surface settings the riders read.

#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "platform/engine/model/model_object.h"

// Objects the developer's free camera can hold: it grabs them at a point,
// drags the held point along and lets go.
class IClutchable {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IClutchable() = default;
  virtual void Grab(const vec3& point) = 0;
  virtual void Release() = 0;
  virtual void MoveGrabTo(const vec3& point) = 0;
  virtual qrv::string GetGrabInfo() const = 0;
};

class ModelObject;

// A level's animation observer hears of every clip the model helpers start,
// before it plays (a movie recorder keeps them).
class IAnimObserver {
 public:
  virtual ~IAnimObserver() = default;
  virtual void OnModelPlayAnim(ModelObject* model, int animation, const char* element, bool loop, float start,
                               float end) = 0;
};

class GroupObject : public IGroupObject, public ControlObject {
 public:
  static constexpr int kClassId = 0x20009;

  static CRTTIGameScript<GroupObject> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

 private:
  void ForwardToChildren(IGSObject* reference, bool appear);
};

class ModelObject : public IModelObject, public GroupObject, public IClutchable {
 public:
  static constexpr int kClassId = 0x20008;
  static constexpr int kSaveChunkId = 120;
  // Engine control flag every model carries.
  static constexpr uint32_t kModelControlFlag = 64;
  // Meshes above this many faces need a collision hull.
  static constexpr int kMaxFacesWithoutHull = 1000;

  static CRTTIGameScript<ModelObject> s_RTTI;
  static void RegisterFields();

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Script method "MovieStopUpdate": the level's movie no longer moves the model.
  virtual void MovieStopUpdate();
  virtual qrv::string GetDebugText() const { return qrv::string(); }

  // Editor check: a big mesh without a collision hull is reported.
  virtual void Validate();

  void OnCreate() override;
  void OnDestroy() override {}
  // The editor keeps the model's hierarchy out of the level file.
  void OnCreateEditor() override;
  void CalcMemoryUsage(size_t& bytes) const override;
  bool IsModelObject() const override { return true; }

  // IClutchable over the object's rigid-body binding.
  void Grab(const vec3& point) override;
  void Release() override;
  void MoveGrabTo(const vec3& point) override;
  qrv::string GetGrabInfo() const override;
  // The centre of the mesh extents in the world.
  vec3 GetReferencePosition(bool zero) const override;

  void Appear(IGSObject* reference) override;
  void Disappear(IGSObject* reference) override;

  // Chunk 120 holds only ControlObject's chunk.
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;

  bool m_ForcedFallSurface = true;
  float m_ForcedFallAngleThreshold = 75.0f;
  qrv::string m_sMeshName;
  qrv::string m_sSkinName;
};

extern const CRTTIVoidMethod g_ModelObjectMovieStopUpdateMethod;

// Indices of the model's elements whose stored names begin with the prefix
// (lower-cased first); the list is emptied first.
void FindElementsByPrefix(const char* prefix, std::vector<int>& indices, ModelObject* model);
// Takes the mesh as the model's mesh name and loads it.
void ChangeMesh(const char* name, ModelObject* model);
// A model whose mesh has clips or a skeleton gets its mesh's animation-id
// table from the properties cache; other meshes never ask for one.
void ApplyAnimatedMeshProperties(ModelObject* model);

// Clip starts that tell the model's level's animation observer first.
void ModelPlayAnimLooped(ModelObject* model, const char* element, int animation);
// With a cycle count: -1 loops until replaced.
void ModelPlayAnimLooped(ModelObject* model, int cycles, int animation);
void ModelPlayAnimDefaultRange(ModelObject* model, int animation, const char* element, bool loop);
bool ModelPlayAnim(ModelObject* model, int animation, const char* element, bool loop, float start, float end);
// By name on the whole model, looping from the first frame (no observer).
bool ModelPlayAnimByName(ModelObject* model, const char* animation, const char* element);
void SetMorphTimeOfRootElement(ModelObject* model, float seconds);
// The child turns about its own pivot element and hangs from the parent's element.
void AttachAtElementWithPivot(int pivotElement, ModelObject* child, ModelObject* parent, int parentElement);
// The animation files of a model, or, without one, of every live model of
// the class; appended to `files`.
void CollectAnimationFiles(ModelObject* model, CRTTI* record, const char* filter, qrv::vector<qrv::string>& files);
// Frames between the clip's first and last frame (0 for an unknown clip).
float GetAnimFrameCountByName(const char* animation, ModelObject* model);
float GetAnimFrameCount(int animation, ModelObject* model);
