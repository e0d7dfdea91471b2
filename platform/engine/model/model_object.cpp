/*
 * Builds the run-time type records of groups and models, and answers a model's basic questions
 * about its mesh. SetMeshName only stores a name; LoadMesh then looks it up in the mesh library
 * and keeps a pointer to the description, which the library owns and models of one mesh share. The
 * element, hull and face queries read through that pointer, so before a load or after a failed one
 * they answer as for an empty mesh. Mesh attributes belong to the model and outlast a reload.
 */
#include "platform/engine/model/model_object.h"

#include <strings.h>

#include <cstring>

#include "platform/engine/level/control_object.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/core/rtti.h"

namespace {

constexpr int kModelObjectClassId = 0x10042;
constexpr int kGroupObjectClassId = 0x10041;

// Initialising these constants calls GetNativeClass, so both records are built at load without
// waiting for a first caller.
[[maybe_unused]] const CRTTI* const kModelObjectRecordAtLoad = IModelObject::GetNativeClass();
[[maybe_unused]] const CRTTI* const kGroupObjectRecordAtLoad = IGroupObject::GetNativeClass();

}  // namespace

CRTTI* IGroupObject::GetNativeClass() {
  static CRTTI record("IGroupObject", kGroupObjectClassId, nullptr, IControlObject::GetNativeClass(), nullptr, nullptr,
                      false, true, static_cast<int>(sizeof(IGroupObject)));
  return &record;
}

CRTTI* IModelObject::GetNativeClass() {
  // The base's record is an argument here, so it is built first whatever order the files
  // initialise in.
  static CRTTI record("IModelObject", kModelObjectClassId, nullptr, IGroupObject::GetNativeClass(), nullptr, nullptr,
                      false, true, static_cast<int>(sizeof(IModelObject)));
  return &record;
}

IControlObject* IModelObject::GetControlObject() const {
  if (control_) return control_;
  // The two interfaces are unrelated, so only a run-time cast through the complete object can
  // cross between them. A null result is not kept: the next call tries again.
  control_ = dynamic_cast<IControlObject*>(const_cast<IModelObject*>(this));
  if (control_) control_->model_ = const_cast<IModelObject*>(this);
  return control_;
}

void IModelObject::SetMeshName(const char* name) { meshName_ = name ? name : ""; }

bool IModelObject::LoadMesh() {
  mesh_ = engine::MeshLibrary().Find(meshName_.c_str());
  extentsFitted_ = false;
  // A new mesh shows what its artist gave it.
  materials_ = mesh_ ? mesh_->materials : std::vector<std::string>();
  // Moved sides belong to the boxes of the mesh they were moved on.
  movedBoxes_.clear();
  if (IControlObject* control = GetControlObject()) {
    control->MarkShapeChanged();
    // Material 0 is valid, hence >= 0; at -1 the control object's material is left alone.
    if (mesh_ && mesh_->surface >= 0) control->SetSurfaceMaterial(mesh_->surface);
  }
  return mesh_ != nullptr;
}

int IModelObject::GetElementsNumber() const { return mesh_ ? static_cast<int>(mesh_->elements.size()) : 0; }

const char* IModelObject::GetElementName(int element) const {
  if (element < 0 || element >= GetElementsNumber()) return nullptr;
  return mesh_->elements[static_cast<size_t>(element)].name.c_str();
}

int IModelObject::GetElementID(const char* name) const {
  if (!name) return -1;
  for (int i = 0; i < GetElementsNumber(); ++i) {
    // Element names are matched as the artists' tools wrote them, ignoring
    // case: the game spells one element differently in different places.
    if (strcasecmp(mesh_->elements[static_cast<size_t>(i)].name.c_str(), name) == 0) return i;
  }
  return -1;
}

bool IModelObject::IsCollisionHullDefined() const { return mesh_ && mesh_->hasHull; }

int IModelObject::GetNumMeshFaces() const { return mesh_ ? mesh_->faces : 0; }

bool IModelObject::AttachChildToMeshElement(IControlObject* child, int element, bool keepWorld) {
  IControlObject* self = GetControlObject();
  const char* name = GetElementName(element);
  if (!self || !name) return false;
  // The child is attached by element name, not index; an index out of range gave a null name
  // above.
  return self->AttachChildAt(child, name, keepWorld);
}

bool IModelObject::SetMeshAttribute(int index, const vec4& value) {
  if (index < 0 || index >= kMeshAttributeCount) return false;
  attributes_[index] = value;
  return true;
}

vec4 IModelObject::GetMeshAttribute(int index) const {
  if (index < 0 || index >= kMeshAttributeCount) return vec4();
  return attributes_[index];
}
