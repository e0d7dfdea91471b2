/*
 * Joins the engine's placed objects with the game's own: debug labels, appearing and disappearing
 * at a reference object, and saving. Appear and Disappear share PlaceAtReference, which moves the
 * object before its activation changes. Save and Load must agree on the order of parent, mesh
 * element, local matrix and flags, because Load hangs the object on its parent before it applies
 * the matrix. The label made by CreateDebugText is refreshed by passing it to UpdateDebugText.
 */
#include "games/RoriRUR/Game/Object/ControlObject.h"

#include <cstdio>
#include <string>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameFonts.h"
#include "games/RoriRUR/Game/Levels/Level.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_element.h"

CRTTIInterface iact_Appear::s_RTTI("iact_Appear");

CRTTIGameScript<ControlObject> ControlObject::s_RTTI("ControlObject", ControlObject::kClassId,
                                                     &ControlObject::RegisterFields, &GameObject::s_RTTI,
                                                     IControlObject::GetNativeClass());
void ControlObject::RegisterFields() {
  RTTIFields<ControlObject> fields(s_RTTI);
  fields.Interface(iact_Appear::s_RTTI);
}

CRTTIGameScript<EditorRenderableObject> EditorRenderableObject::s_RTTI("EditorRenderableObject",
                                                                       EditorRenderableObject::kClassId,
                                                                       &EditorRenderableObject::RegisterFields,
                                                                       &ControlObject::s_RTTI);
void EditorRenderableObject::RegisterFields() {
  RTTIFields<EditorRenderableObject> fields(s_RTTI);
  fields.String<qrv::string, &EditorRenderableObject::editorMeshName>("EditorMeshName", "");
  fields.Value<CRTTIFieldInt>(&EditorRenderableObject::cRenderType, "cRenderType", "");
  fields.Value<CRTTIFieldVec3>(&EditorRenderableObject::editorMeshColor, "EditorMeshColor",
                               "f:EDIT;e:BROWSE_COLOR;c:Editor;");
}

void ControlObject::ChangePhysicsType(int type) { SetPhysicsType(type, "", true); }

// Returns null without an object manager or when the label cannot be created; UpdateDebugText
// accepts that null. The label is attached to a screen package only if one is found.
IUIText* ControlObject::CreateDebugText() {
  if (!g_pObjectManager) return nullptr;
  auto* label = dynamic_cast<IUIText*>(g_pObjectManager->CreateObject(IUIText::GetNativeClass(), ""));
  if (!label) return nullptr;
  label->MakePrivate(this);
  if (IUIScreen* package = GetUIScreenPackage(dynamic_cast<Level*>(GetLevel()))) label->AttachToElement(package);
  label->SetFont(GameFontStyles::kDefaultFont);
  label->SetTextColor(vec4(1.0f, 1.0f, 0.8f, 1.0f));
  label->SetOutline(true);
  label->SetText(GetDisplayName().c_str());
  float width = 0.0f;
  float height = 0.0f;
  label->GetTextExtent(width, height);
  label->SetSize(width, height);
  return label;
}

void ControlObject::UpdateDebugText(IUIText* label, bool show, bool withPosition, const IBaseCamera* camera) {
  if (!label) return;
  if (!show) {
    label->Hide();
    return;
  }
  // Without a level or a camera there is nothing to project, and the label stays as it last was.
  if (!GetLevel() || !camera) return;
  vec3 minimum;
  vec3 maximum;
  GetMeshExtentsInWorld(minimum, maximum);
  // The label follows the centre of the world bounding box: extents from (0, 0, 0) to (2, 4, 2)
  // give the point (1, 2, 1).
  const vec3 point = camera->PointToScreenClampToFrustum((minimum + maximum) * 0.5f);
  // The game's screen is the one the camera projects to.
  const float screenWidth = camera->GetScreenWidth();
  const float screenHeight = camera->GetScreenHeight();
  // The projection clamps points outside the view to the screen's border, so a coordinate exactly
  // on an edge is taken as out of view and the label is hidden.
  if (point.x == 0.0f || point.y == 0.0f || point.x == screenWidth || point.y == screenHeight) {
    label->Hide();
    return;
  }
  // GetDisplayName returns a temporary, so its characters are copied into a string that outlives
  // this statement.
  std::string text = GetDisplayName().c_str();
  if (withPosition) {
    const vec3 position = GetWorldPosition();
    char where[96];
    std::snprintf(where, sizeof(where), " [%.1f %.1f %.1f]", position.x, position.y, position.z);
    text += where;
  } else {
    const auto* model = dynamic_cast<const IModelObject*>(this);
    text += std::string("(") + GetClassNameA() + " " + (model ? model->GetMeshName() : "") + ")";
  }
  label->SetText(text.c_str());
  float width = 0.0f;
  float height = 0.0f;
  // Measured again because the text may have changed, then used to centre the label: a text 80
  // wide and 20 high at point (400, 300) is placed at (360, 290).
  label->GetTextExtent(width, height);
  label->SetSize(width, height);
  const float top = point.y - height * 0.5f;
  label->SetRelativePos(point.x - width * 0.5f, top);
  if (top < screenHeight) {
    label->Show();
  } else {
    label->Hide();
  }
}

qrv::string ControlObject::GetDisplayName() const {
  const char* name = GetName();
  return qrv::string(name[0] != '\0' ? name : "NONAME ");
}

// A parent named "crate" with id 17 gives "<crate:17>". A parent without a game object behind it
// counts as no parent.
qrv::string ControlObject::GetParentInfoText() const {
  IControlObject* parent = GetParent();
  IGSObject* object = parent ? parent->GetGSObject() : nullptr;
  if (!object) return qrv::string();
  const std::string text = std::string("<") + object->GetName() + ":" + std::to_string(object->GetID()) + ">";
  return qrv::string(text.c_str());
}

vec3 ControlObject::GetReferencePosition(bool zero) const { return zero ? vec3() : GetWorldPosition(); }

void ControlObject::PlaceAtReference(IGSObject* reference) {
  auto* place = dynamic_cast<IControlObject*>(reference);
  // A null reference fails the cast, so the second test never dereferences it. An inactive
  // reference is ignored as well, and the object then keeps its place.
  if (!place || !reference->IsActiveOnModule()) return;
  // Placing rebuilds the transform; the object keeps its own size.
  const vec3 scale = GetLocalScale();
  // Up comes before forward here, the reverse of the camera's FromForwardUpPos.
  FromUpForwardPos(place->GetUpVector(), place->GetForwardVector(), place->GetWorldPosition());
  SetLocalScale(scale);
}

// Placed before it is activated, so it does not become active at its old position. With no usable
// reference it appears where it already is.
void ControlObject::Appear(IGSObject* reference) {
  PlaceAtReference(reference);
  ActivateOnModule();
}

// The move is kept while the object is inactive, so a later Appear without a reference starts from
// this place.
void ControlObject::Disappear(IGSObject* reference) {
  PlaceAtReference(reference);
  DeactivateOnModule();
}

void ControlObject::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  IControlObject* parent = GetParent();
  // A parent that is not a ControlObject fails the cast and is written as null.
  SgSaveObjectRef(&chunk, dynamic_cast<ControlObject*>(parent));
  chunk.GetChunk()->WriteString(GetParentMeshElementName());
  SaveLocalMatrix(chunk.GetChunk());
  chunk.GetChunk()->WriteInt(static_cast<int32_t>(GetFlags()));
  // Children are saved as objects of their own, not inside this chunk.
  for (IControlObject* child : GetChildren()) {
    if (auto* object = dynamic_cast<GameObject*>(child)) object->SetMarks(SaveMarks::kSaveable);
  }
}

void ControlObject::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind is refused before anything on the object changes.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  auto* parent = dynamic_cast<IControlObject*>(SgLoadObjectRef(&chunk));
  // Read even when there is no parent, since the matrix and the flags follow it in the chunk.
  const std::string element = chunk.GetChunk()->ReadString();
  // An attachment made before the load is dropped first, so an object saved without a parent ends
  // up without one.
  if (GetParent()) DetachFromParent();
  // Hung on its parent before its matrix is read: hanging it counts as a move
  // by the game, which would pull a body in motion back to the object at the
  // next step, while the matrix carries the saved word on whether the bodies
  // still have to come to it.
  if (parent && element.empty()) {
    parent->AttachChildAt(this, nullptr, false);
  } else if (auto* model = dynamic_cast<IModelObject*>(parent)) {
    // An element the mesh no longer has leaves the object where it is, detached.
    model->AttachChildToMeshElement(this, model->GetElementID(element.c_str()), false);
  }
  // The matrix is local, so it has its saved meaning only once the saved parent is in place.
  LoadLocalMatrix(chunk.GetChunk());
  const auto flags = static_cast<uint32_t>(chunk.GetChunk()->ReadInt());
  SetFlags(flags);
}

// The colour goes to the parent model, not to this object, with the fourth component fixed at 1.
void EditorRenderableObject::OnUpdateEditorAttributes() {
  auto* model = dynamic_cast<IModelObject*>(GetParent());
  if (!model) return;
  model->SetMeshAttribute(0, vec4(editorMeshColor.x, editorMeshColor.y, editorMeshColor.z, 1.0f));
}
