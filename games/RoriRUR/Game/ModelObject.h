#pragma once
// Groups and models. A plain group drags its children along when a level
// script makes it appear or disappear; a model is any placed object with a
// mesh, and carries the surface settings the riders read.

#include <vector>

#include "foundation/qrv_string.h"
#include "games/RoriRUR/Game/ControlObject.h"
#include "platform/engine/model_object.h"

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

class ModelObject : public IModelObject, public GroupObject {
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
  bool IsModelObject() const override { return true; }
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
