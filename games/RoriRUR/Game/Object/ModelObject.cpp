/*
 * Implements groups and mesh models, plus free functions for changing meshes, finding elements and
 * playing animations. A model's mesh name lives both in a script field and in the engine; OnCreate
 * and ChangeMesh bring the two together, load the mesh and then apply its animation properties.
 * The grab methods pass straight to the physics binding and keep no state here. Most animation
 * starts go through ModelPlayAnim, which tells the level's observer before the engine plays the
 * clip.
 */
#include "games/RoriRUR/Game/Object/ModelObject.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/physics_bind.h"
#include "platform/engine/core/validator.h"
#include "platform/engine/model/mesh_description.h"

CRTTIInterface IClutchable::s_RTTI("IClutchable");

CRTTIGameScript<GroupObject> GroupObject::s_RTTI("GroupObject", GroupObject::kClassId, &NoRTTIFields,
                                                 &ControlObject::s_RTTI, IGroupObject::GetNativeClass());

CRTTIGameScript<ModelObject> ModelObject::s_RTTI("ModelObject", ModelObject::kClassId, &ModelObject::RegisterFields,
                                                 &GroupObject::s_RTTI, IModelObject::GetNativeClass());
void ModelObject::RegisterFields() {
  RTTIFields<ModelObject> fields(s_RTTI);
  fields.Interface(IClutchable::s_RTTI);
  fields.String<qrv::string, &ModelObject::m_sMeshName>("m_sMeshName", "");
  fields.String<qrv::string, &ModelObject::m_sSkinName>("m_sSkinName", "");
  fields.Value<CRTTIFieldBool>(&ModelObject::m_ForcedFallSurface, "m_ForcedFallSurface",
                               "f:EDIT;e:CHECKBOX;d:Forces the driver to fall if car's angle is too high;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&ModelObject::m_ForcedFallAngleThreshold, "m_ForcedFallAngleThreshold",
                                "f:EDIT;d:Threshold angle (in degrees) for fall - 0 is UP;");
}
const CRTTIVoidMethod g_ModelObjectMovieStopUpdateMethod(&ModelObject::s_RTTI, "MovieStopUpdate",
                                                         &ScriptMethod<ModelObject, &ModelObject::MovieStopUpdate>);

// Passes an appearance or disappearance on to the direct children that offer iact_Appear and skips
// the others. Because of the exact class test, a ModelObject that calls GroupObject::Appear
// changes only itself.
void GroupObject::ForwardToChildren(IGSObject* reference, bool appear) {
  // Only a plain group leads its children; models and other subclasses do not.
  if (!IsExactClass(&s_RTTI)) return;
  // A child may leave the hierarchy when it appears: walk a copy.
  const std::vector<IControlObject*> children = GetChildren();
  for (IControlObject* child : children) {
    auto* target = dynamic_cast<iact_Appear*>(child);
    if (!target) continue;
    if (appear) {
      target->Appear(reference);
    } else {
      target->Disappear(reference);
    }
  }
}

// The group changes its own state first, so children are told when their parent has already
// appeared.
void GroupObject::Appear(IGSObject* reference) {
  ControlObject::Appear(reference);
  ForwardToChildren(reference, true);
}

void GroupObject::Disappear(IGSObject* reference) {
  ControlObject::Disappear(reference);
  ForwardToChildren(reference, false);
}

void ModelObject::MovieStopUpdate() { MovieEnableUpdate(false); }

// Reports only meshes above the face limit that lack a collision hull; a mesh with exactly the
// limit passes. The model is left unchanged.
void ModelObject::Validate() {
  if (IsCollisionHullDefined() || GetNumMeshFaces() <= kMaxFacesWithoutHull) return;
  const std::string message = "Collision hull is not defined for a " + std::to_string(GetNumMeshFaces()) + "-face mesh";
  engine::GetValidator().Report(1, this, "!IsCollisionHullDefined() && GetNumMeshFaces() > 1000", message.c_str());
}

void ModelObject::OnCreate() {
  // The mesh named by the level file becomes the engine's mesh.
  if (!m_sMeshName.empty() && std::strcmp(GetMeshName(), m_sMeshName.c_str()) != 0) {
    // Reached only when the names differ, so a mesh the engine already has under this name is not
    // loaded a second time.
    SetMeshName(m_sMeshName.c_str());
    LoadMesh();
  }
  // Must follow the mesh loading above, because it decides by the animations and bones in the mesh
  // description.
  ApplyAnimatedMeshProperties(this);
  // A movie may move the model; its place must survive a save even if nothing else marks it.
  if (!HasMarks(SaveMarks::kSaveable) && IsObjectOnSomeMovie()) SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(kModelControlFlag);
}

void ModelObject::OnCreateEditor() { EnableHierarchySerialization(false); }

// Adds to `bytes` rather than setting it, so a caller can total several objects. A name of 7
// characters adds 7 + 17 = 24, and an empty one adds nothing.
void ModelObject::CalcMemoryUsage(size_t& bytes) const {
  // Each name's buffer and the allocator's header around it.
  constexpr size_t kStringOverhead = 17;
  for (const qrv::string* name : {&m_sMeshName, &m_sSkinName}) {
    if (!name->empty()) bytes += name->length() + kStringOverhead;
  }
}

void ModelObject::Grab(const vec3& point) { OdePhysicsBind()->Grab(point); }

void ModelObject::Release() { OdePhysicsBind()->Release(); }

void ModelObject::MoveGrabTo(const vec3& point) { OdePhysicsBind()->MoveGrabTo(point); }

qrv::string ModelObject::GetGrabInfo() const {
  // The physics binding is reached through a non-const method, so this const query has to cast the
  // constness away.
  return qrv::string(const_cast<ModelObject*>(this)->OdePhysicsBind()->GetGrabInfo().c_str());
}

// The centre of the mesh's box in world space, or the origin when `zero` is set. Extents from (0,
// 0, 0) to (2, 4, 6) give (1, 2, 3).
vec3 ModelObject::GetReferencePosition(bool zero) const {
  if (zero) return vec3();
  vec3 minimum;
  vec3 maximum;
  GetMeshExtentsInWorld(minimum, maximum);
  return (minimum + maximum) * 0.5f;
}

void ModelObject::Appear(IGSObject* reference) {
  GroupObject::Appear(reference);
  EnableRendering(true);
}

void ModelObject::Disappear(IGSObject* reference) {
  GroupObject::Disappear(reference);
  EnableRendering(false);
}

// The model adds no values of its own: its chunk only wraps the one ControlObject writes, which
// lets Load recognise the record by id.
void ModelObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ControlObject::Save(&chunk);
}

void ModelObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
}

// Fills `indices` with the matching elements in ascending order. The list is emptied first, so a
// null model yields an empty result and not the caller's old contents. A null or empty prefix
// matches every element that has a name.
void FindElementsByPrefix(const char* prefix, std::vector<int>& indices, ModelObject* model) {
  indices.clear();
  if (!model) return;
  std::string lowered = prefix ? prefix : "";
  // The cast to unsigned char is needed because std::tower is undefined for negative char values.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int count = model->GetElementsNumber();
  for (int element = 0; element < count; ++element) {
    // Only the prefix was lowered; element names are compared as the model returns them.
    const char* name = model->GetElementName(element);
    if (name && std::strncmp(name, lowered.c_str(), lowered.size()) == 0) indices.push_back(element);
  }
}

// Replaces the mesh of an existing model; a null name is treated as an empty one.
void ChangeMesh(const char* name, ModelObject* model) {
  if (!model) return;
  // The field is updated along with the engine's name, since OnCreate would otherwise see a
  // difference and load the old mesh again.
  model->m_sMeshName = name ? name : "";
  model->SetMeshName(model->m_sMeshName.c_str());
  model->LoadMesh();
  ApplyAnimatedMeshProperties(model);
}

void ApplyAnimatedMeshProperties(ModelObject* model) {
  const SMeshDescription* mesh = model ? model->GetMeshDescription() : nullptr;
  // Static meshes, with neither animations nor bones, never reach the properties store; neither
  // does a null model or one without a description.
  if (!mesh || (mesh->animations.empty() && mesh->bones.empty())) return;
  GetObjectPropertiesStore().GetAnimatedMeshProperties(model);
}

namespace {

// Does nothing when the model is in no level, the level is of another class, or no observer is
// set. The model itself must not be null; callers check that first.
void NotifyAnimObserver(ModelObject* model, int animation, const char* element, bool loop, float start, float end) {
  auto* level = dynamic_cast<Level*>(model->GetLevel());
  auto* observer = level ? dynamic_cast<IAnimObserver*>(level->GetAnimObserver()) : nullptr;
  if (observer) observer->OnModelPlayAnim(model, animation, element, loop, start, end);
}

// The distance between the first and last frame, not the number of frames: 10 to 40 gives 30. The
// absolute value gives the same for a clip stored from 40 to 10.
float ModelAnimFrameSpan(ModelObject* model, int animation) {
  if (!model || animation < 0) return 0.0f;
  return std::fabs(model->GetLastFrame(animation) - model->GetFirstFrame(animation));
}

}  // namespace

void ModelPlayAnimLooped(ModelObject* model, const char* element, int animation) {
  // Start 0 and end -1 are the pair that ModelPlayAnimDefaultRange also passes when the caller
  // names no range.
  ModelPlayAnim(model, animation, element, true, 0.0f, -1.0f);
}

// This overload takes a cycle count where the other takes an element name. It calls the engine
// directly, so it has to notify the observer itself; the count is not part of that notice.
void ModelPlayAnimLooped(ModelObject* model, int cycles, int animation) {
  if (!model) return;
  NotifyAnimObserver(model, animation, "", true, 0.0f, -1.0f);
  model->PlayAnim(animation, cycles, true, 0.0f, -1.0f);
}

void ModelPlayAnimDefaultRange(ModelObject* model, int animation, const char* element, bool loop) {
  ModelPlayAnim(model, animation, element, loop, 0.0f, -1.0f);
}

// The observer is told before the clip starts and whatever the result, so a notice does not prove
// that the engine accepted the animation. The return value does tell; it is false for a null
// model.
bool ModelPlayAnim(ModelObject* model, int animation, const char* element, bool loop, float start, float end) {
  if (!model) return false;
  NotifyAnimObserver(model, animation, element, loop, start, end);
  return model->PlayAnim(animation, element, loop, start, end);
}

// Goes straight to the engine, so the animation observer hears nothing of clips started by name.
bool ModelPlayAnimByName(ModelObject* model, const char* animation, const char* element) {
  (void)element;  // by name the clip always plays on the whole model
  return model && model->PlayAnim(animation, "", true, 0.0f);
}

void SetMorphTimeOfRootElement(ModelObject* model, float seconds) {
  if (model) model->SetAnimMorphTime("", seconds, true, 1);
}

void AttachAtElementWithPivot(int pivotElement, ModelObject* child, ModelObject* parent, int parentElement) {
  if (!child || !parent) return;
  // The pivot is chosen before the attachment, so the child already carries it when it joins the
  // parent's element.
  child->SetPivotPointFromElement(pivotElement);
  parent->AttachChildToMeshElement(child, parentElement, false);
}

// Appends to `files` without clearing it or removing duplicates, so two models that report the
// same file list it twice. A given model takes precedence and `record` is then ignored; with
// neither, nothing is added.
void CollectAnimationFiles(ModelObject* model, CRTTI* record, const char* filter, qrv::vector<qrv::string>& files) {
  if (model) {
    for (const std::string& file : model->GetAnimationFiles(filter)) files.push_back(qrv::string(file.c_str()));
    return;
  }
  if (!record) return;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    auto* found = dynamic_cast<ModelObject*>(object);
    // The recursive call passes a model, so it takes the first branch and returns; the recursion
    // is never deeper than one level.
    if (found && object->GetRTTI()->FromClass(record)) CollectAnimationFiles(found, nullptr, filter, files);
  }
}

float GetAnimFrameCountByName(const char* animation, ModelObject* model) {
  // A lookup that yields a negative id ends as 0 in ModelAnimFrameSpan, the same answer as for a
  // null model.
  return model ? ModelAnimFrameSpan(model, model->GetAnimID(animation)) : 0.0f;
}

float GetAnimFrameCount(int animation, ModelObject* model) { return ModelAnimFrameSpan(model, animation); }
