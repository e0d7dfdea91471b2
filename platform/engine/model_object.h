#pragma once
// Groups and models. IGroupObject marks a placed object that stands for a
// group of placed objects (its children in the hierarchy). IModelObject is
// the engine part of an object with a mesh: the mesh comes from a mesh
// description (mesh_description.h), which gives the extents, the elements
// and their boxes (each element box is a geom of its own in traces), the
// face count and whether a collision hull exists. Like IControlObject these
// are interfaces a game class joins with its IControlObject and IGSObject
// parts; the engine reaches those through a cross cast.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "foundation/MathTypes.h"

#pragma GCC visibility push(default)

class CRTTI;
class IBaseCamera;
class IControlObject;
struct SMeshDescription;

class IGroupObject {
 public:
  static CRTTI* GetNativeClass();
  virtual ~IGroupObject() = default;
};

class IModelObject {
 public:
  // Mesh attributes a model keeps (colour slots the renderer would read).
  static constexpr int kMeshAttributeCount = 8;

  static CRTTI* GetNativeClass();
  IModelObject() = default;
  IModelObject(const IModelObject&) = delete;
  IModelObject& operator=(const IModelObject&) = delete;
  virtual ~IModelObject() = default;

  IControlObject* GetControlObject() const;

  void SetMeshName(const char* name);
  const char* GetMeshName() const { return meshName_.c_str(); }
  // Reads the description of the mesh name; false (the model then has no
  // mesh) when it has none or it does not load.
  bool LoadMesh();
  const SMeshDescription* GetMeshDescription() const { return mesh_; }

  int GetElementsNumber() const;
  // Null outside the element range.
  const char* GetElementName(int element) const;
  // The element of that name, -1 when none has it (or no name is given).
  int GetElementID(const char* name) const;
  bool IsCollisionHullDefined() const;
  int GetNumMeshFaces() const;
  // The screen box (x, y, depth) of the mesh, or of one element, on the
  // camera; false without a camera, a placed part or such an element.
  bool GetScreenExtents(const IBaseCamera* camera, int element, vec3& minimum, vec3& maximum) const;

  // Attaches the child at the element (its name is remembered as the child's
  // parent element); false for an unknown element or a child that may not be
  // attached. With keepWorld the child stays where it is in the world;
  // without, its local matrix is kept and now counts from the element's pivot.
  bool AttachChildToMeshElement(IControlObject* child, int element, bool keepWorld);

  // False for an index outside [0, kMeshAttributeCount).
  bool SetMeshAttribute(int index, const vec4& value);
  vec4 GetMeshAttribute(int index) const;

  void EnableRendering(bool enable) { rendering_ = enable; }
  bool IsRenderingEnabled() const { return rendering_; }
  void EnableHierarchySerialization(bool enable) { hierarchySerialization_ = enable; }
  bool IsHierarchySerializationEnabled() const { return hierarchySerialization_; }
  void SetTraceCollType(int type) { traceCollType_ = type; }
  int GetTraceCollType() const { return traceCollType_; }

  // The world frame of a mesh element: the model's world axes placed at the
  // element's pivot; the model's own world frame for an element outside the range.
  mtx43 GetElementWorldMatrix(int element) const;
  // Hidden elements are left out of drawing (the stand-in only remembers
  // them); false for a name the mesh does not have.
  bool HideMeshElement(const char* name, bool hide);
  bool IsMeshElementHidden(const char* name) const;
  // Level movies: whether one of them moves this model, and whether its
  // movie may still move it. The level's movie player sets the first.
  bool IsObjectOnSomeMovie() const { return onMovie_; }
  void SetOnSomeMovie(bool onMovie) { onMovie_ = onMovie; }
  void MovieEnableUpdate(bool enable) { movieUpdate_ = enable; }
  bool IsMovieUpdateEnabled() const { return movieUpdate_; }

 private:
  std::string meshName_;
  const SMeshDescription* mesh_ = nullptr;
  vec4 attributes_[kMeshAttributeCount] = {};
  bool rendering_ = true;
  bool hierarchySerialization_ = true;
  int traceCollType_ = 0;
  std::string skinName_;
  std::set<std::string> hiddenElements_;
  bool onMovie_ = false;
  bool movieUpdate_ = true;

 public:
  void SetSkinName(const char* name) { skinName_ = name ? name : ""; }
  const char* GetSkinName() const { return skinName_.c_str(); }
};

#pragma GCC visibility pop
