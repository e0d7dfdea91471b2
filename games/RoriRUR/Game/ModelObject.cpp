/*
 * Gives level objects their group and mesh behaviour: passing appear and disappear on to children,
 * loading the mesh named in the level data, and saving state in a chunk. A plain group leads its
 * children, while a model reuses the group's calls but switches only its own rendering.
 * m_sMeshName holds the wanted mesh, and both OnCreate and ChangeMesh push it into the engine. The
 * free functions at the end work on a model passed in and accept null.
 */
#include "games/RoriRUR/Game/ModelObject.h"

#include <cctype>
#include <cstring>
#include <string>

#include "platform/engine/validator.h"

CRTTIGameScript<GroupObject> GroupObject::s_RTTI("GroupObject", GroupObject::kClassId, &NoRTTIFields,
                                                 &ControlObject::s_RTTI, IGroupObject::GetNativeClass());

CRTTIGameScript<ModelObject> ModelObject::s_RTTI("ModelObject", ModelObject::kClassId, &ModelObject::RegisterFields,
                                                 &GroupObject::s_RTTI, IModelObject::GetNativeClass());
void ModelObject::RegisterFields() {
  RTTIFields<ModelObject> fields(s_RTTI);
  // Both names default to empty, and OnCreate then keeps the mesh the engine object already has.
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

void GroupObject::Appear(IGSObject* reference) {
  ControlObject::Appear(reference);
  // The group's own state changes before its children are told.
  ForwardToChildren(reference, true);
}

void GroupObject::Disappear(IGSObject* reference) {
  ControlObject::Disappear(reference);
  ForwardToChildren(reference, false);
}

void ModelObject::MovieStopUpdate() { MovieEnableUpdate(false); }

// Reports a mesh that has more faces than kMaxFacesWithoutHull and no collision hull. It changes
// nothing on the model.
void ModelObject::Validate() {
  if (IsCollisionHullDefined() || GetNumMeshFaces() <= kMaxFacesWithoutHull) return;
  const std::string message = "Collision hull is not defined for a " + std::to_string(GetNumMeshFaces()) + "-face mesh";
  engine::GetValidator().Report(1, this, "!IsCollisionHullDefined() && GetNumMeshFaces() > 1000", message.c_str());
}

void ModelObject::OnCreate() {
  // The mesh named by the level file becomes the engine's mesh.
  if (!m_sMeshName.empty() && std::strcmp(GetMeshName(), m_sMeshName.c_str()) != 0) {
    SetMeshName(m_sMeshName.c_str());
    LoadMesh();
  }
  // A movie may move the model; its place must survive a save even if nothing else marks it.
  if (!HasMarks(SaveMarks::kSaveable) && IsObjectOnSomeMovie()) SetMarks(SaveMarks::kSaveable);
  ChangePhysicsType(0);
  SetFlag(kModelControlFlag);
}

// Gives the centre of the mesh's world-space box, which need not be the object's origin. Corners
// (0, 0, 0) and (2, 4, 6) give (1, 2, 3).
vec3 ModelObject::GetReferencePosition(bool zero) const {
  if (zero) return vec3();
  vec3 minimum;
  vec3 maximum;
  GetMeshExtentsInWorld(minimum, maximum);
  return (minimum + maximum) * 0.5f;
}

void ModelObject::Appear(IGSObject* reference) {
  // The exact class check in ForwardToChildren stops this call from reaching the model's children.
  GroupObject::Appear(reference);
  EnableRendering(true);
}

void ModelObject::Disappear(IGSObject* reference) {
  GroupObject::Disappear(reference);
  EnableRendering(false);
}

void ModelObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base state goes into the model's own chunk, whose id Load checks before reading.
  ControlObject::Save(&chunk);
}

void ModelObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id is left unread, and the model keeps its current state.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
}

// Fills indices with the elements whose names begin with the prefix, in element order. Earlier
// contents are dropped, even for a null model. A null or empty prefix matches every element that
// has a name.
void FindElementsByPrefix(const char* prefix, std::vector<int>& indices, ModelObject* model) {
  indices.clear();
  if (!model) return;
  std::string lowered = prefix ? prefix : "";
  // Only the prefix is lowered, so element names are expected in lower case: "Arm_" finds
  // "arm_left". The cast matters because tolower is undefined for negative char values.
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const int count = model->GetElementsNumber();
  for (int element = 0; element < count; ++element) {
    const char* name = model->GetElementName(element);
    if (name && std::strncmp(name, lowered.c_str(), lowered.size()) == 0) indices.push_back(element);
  }
}

// Loads even if the name is unchanged, unlike OnCreate. The name is stored in the model too, so
// the field and the engine's mesh name agree. Null counts as an empty name.
void ChangeMesh(const char* name, ModelObject* model) {
  if (!model) return;
  model->m_sMeshName = name ? name : "";
  model->SetMeshName(model->m_sMeshName.c_str());
  model->LoadMesh();
}
