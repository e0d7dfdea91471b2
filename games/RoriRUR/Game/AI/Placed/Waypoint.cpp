/*
 * Links waypoints into a path through cNext and mends that chain while the editor adds, clones and
 * deletes objects. A waypoint also holds a condition, a motion, behaviors and actions for the
 * object that follows the path. Some of their classes are looked up by name at run time, so the
 * code here has to cope with a class being absent. A link changed by an editor hook is marked with
 * EditorMarkAttributeToSave, and Save and Load must keep the same order of references.
 */
#include "games/RoriRUR/Game/AI/Placed/Waypoint.h"

#include <cstdio>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/AI/Placed/PlacedMarker.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti_field.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Condition.h"

CRTTIGameScript<Waypoint> Waypoint::s_RTTI("Waypoint", Waypoint::kClassId, &Waypoint::RegisterFields,
                                           &EditorRenderableObject::s_RTTI);

namespace {

constexpr const char* kEditorAttackClass = "bhv_EditorAttack";
constexpr const char* kEditorAttackName = "bhv_EditorAttack01";
constexpr const char* kMotionTypeClass = "MotionType";
constexpr const char* kBehaviorClass = "Behavior";
constexpr uint32_t kFrameHandlerPostUpdate = 0x2000000;
const vec4 kRadiusColour(0.0f, 0.0f, 1.0f, 1.0f);
const vec4 kNextColour(0.6f, 0.6f, 1.0f, 1.0f);

template <typename T>
void Reference(RTTIFields<Waypoint>& fields, T* Waypoint::*member, CRTTI& target, const char* name,
               const char* descriptor) {
  fields.Pointer(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

// A reference field of an object whose class the waypoint knows only by name.
void SetReferenceField(IGSObject* owner, const char* field, IGSObject* value) {
  auto* reference = owner ? dynamic_cast<CRTTIFieldPtr*>(owner->GetRTTI()->FindField(field)) : nullptr;
  if (reference) reference->SetObject(owner, value);
  if (owner) owner->EditorMarkAttributeToSave(field);
}

// An object of a class named by a later part of the game, or null while
// that class is not in the game (or the object is of another class).
GameObject* OfNamedClass(IGSObject* object, const char* className) {
  CRTTI* record = FindGameClass(className);
  if (!object || !record || !object->GetRTTI()->FromClass(record)) return nullptr;
  return dynamic_cast<GameObject*>(object);
}

void AppendClassNames(qrv::string& tip, const char* title, const auto& list) {
  // An empty list adds no title. Null entries can come from Load, which keeps a slot for an object
  // it cannot resolve.
  if (list.empty()) return;
  std::string names;
  for (IGSObject* entry : list) {
    if (!entry) continue;
    if (!names.empty()) names += ", ";
    names += entry->GetRTTI()->GetClassNameA();
  }
  tip += title;
  tip += names.c_str();
}

}  // namespace

// The names registered here are used again as plain strings: the editor hooks mark "cNext" and
// "aBehaviors" for saving, and OnEditorObjectDel compares against "cNext". A field renamed here
// has to be renamed there too.
void Waypoint::RegisterFields() {
  using W = Waypoint;
  RTTIFields<W> f(s_RTTI);
  f.Interface(IWaypoint::s_RTTI);
  Reference(f, &W::cEnterCondition, Condition::s_RTTI, "cEnterCondition",
            "f:EDIT;e:ADVANCED;c:WAYPOINT;d:When this condition is true object starts motion to this waypoint;");
  Reference(f, &W::cMotion, GameObject::s_RTTI, "cMotion", "f:EDIT;c:WAYPOINT;d:Type of motion used to achive waypoint;");
  f.Pointers<qrv::vector<GameObject*>, GameObject>(&W::aBehaviors, GameObject::s_RTTI, "aBehaviors",
                                                   "f:EDIT;e:EXPANDABLE;c:WAYPOINT;d:Behaviors of object when it "
                                                   "enters waypoint;");
  f.Pointers<ActionList, Action>(&W::aActions, Action::s_RTTI, "aActions",
                                 "f:EDIT;e:EXPANDABLE;c:WAYPOINT;d:Actions performed when objects enters waypoint;");
  Reference(f, &W::cNext, s_RTTI, "cNext", "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:WAYPOINT;d:Next waypoint on path;");
  f.Value<CRTTIFieldBool>(&W::m_CanBeSkipped, "m_CanBeSkipped",
                          "f:EDIT;e:CHECKBOX;c:WAYPOINT;d:Can waypoint be skipped when there is default motion "
                          "type, no behaviors and no actions;")
      .Compress<bool>(4, false, true, 2, "bool");
}

Waypoint::Waypoint() {
  editorMeshName = qrv::string("waypoint.msh");
  editorMeshColor = vec3(0.0f, 1.0f, 1.0f);
}

void Waypoint::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(kCreateClearedFlags);
  if (!(g_pGame && g_pGame->IsGameInEditor())) DeactivateOnModule();
  const auto* game = dynamic_cast<const Game*>(g_pGame);
  // Has to follow the deactivation, which would otherwise put a marker woken for the debug display
  // back to sleep.
  if (game && game->IsDebugVisualisation()) SetVisibleInGame(true);
}

void Waypoint::SetVisibleInGame(bool visible) { SetMarkerVisibleInGame(*this, visible); }

void Waypoint::SetShowPath(bool show) {
  // Repeated calls with the same value stop here, so the frame handler is registered once and
  // removed only after it was registered.
  if (show == m_ShowPath) return;
  m_ShowPath = show;
  if (show) {
    RegisterFrameHandler(kFrameHandlerPostUpdate);
  } else {
    UnregisterFrameHandler();
  }
}

// ---- the fight node ---------------------------------------------------------------------

void Waypoint::AttachFightNode(IGSObject* node) {
  // Only the first behavior counts. If it is an editor attack, its first fight node is replaced;
  // if it is of another class, the waypoint stays as it is. An attack is created only when there
  // is no first behavior.
  GameObject* first = aBehaviors.empty() ? nullptr : aBehaviors[0];
  if (first) {
    if (!OfNamedClass(first, kEditorAttackClass)) return;
    SetReferenceField(first, "cFirstFightNode", node);
    EditorMarkAttributeToSave("aBehaviors");
    return;
  }
  CRTTI* attackClass = FindGameClass(kEditorAttackClass);
  auto* attack = attackClass ? dynamic_cast<GameObject*>(CreateObject(attackClass, false, kEditorAttackName)) : nullptr;
  if (!attack) return;
  attack->MakePrivate(this);
  attack->ActivateOnModule();
  aBehaviors.push_back(attack);
  // The attack never ends by a condition of its own.
  if (IGSObject* never = attack->CreateObject(&cnd_FALSE::s_RTTI, false, nullptr)) {
    never->MakePrivate(attack);
    never->ActivateOnModule();
    SetReferenceField(attack, "cEndCondition", never);
  }
  SetReferenceField(attack, "cFirstFightNode", node);
  EditorMarkAttributeToSave("aBehaviors");
}

// ---- the editor's links -----------------------------------------------------------------

void Waypoint::OnEditorObjectAdd(IGSObject* added, bool flag) {
  (void)flag;
  // The added waypoint replaces the present next one and keeps its own cNext: with A to B, adding
  // C to A gives A to C, and B is no longer reached from A unless C leads there.
  if (auto* next = dynamic_cast<Waypoint*>(added)) {
    cNext = next;
    EditorMarkAttributeToSave("cNext");
    return;
  }
  CRTTI* fightNode = FindGameClass("FightNode");
  if (added && fightNode && added->GetRTTI()->FromClass(fightNode)) AttachFightNode(added);
}

// The copy goes in right after this waypoint, or, in the engine's
// link-keeping clone mode, starts a path of its own.
void Waypoint::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  (void)source;
  auto* clone = dynamic_cast<Waypoint*>(copy);
  if (!clone) return;
  if (flag) {
    clone->cNext = nullptr;
  } else {
    // The clone takes the old link before cNext is overwritten, so cloning A in A to B gives A to
    // clone to B. In the other order the clone would point at itself.
    clone->cNext = cNext;
    cNext = clone;
    EditorMarkAttributeToSave("cNext");
  }
  clone->EditorMarkAttributeToSave("cNext");
}

// A waypoint taken out of the path closes the gap it leaves.
void Waypoint::OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) {
  if (flag || !field || std::strcmp(field, "cNext") != 0) return;
  auto* gone = dynamic_cast<Waypoint*>(deleted);
  if (!gone || gone != cNext) return;
  // The deleted waypoint must still be readable here. Taking B out of A to B to C gives A to C;
  // taking out the last one leaves null, the end of the path.
  cNext = gone->cNext;
  EditorMarkAttributeToSave("cNext");
}

// Each part brings its own leading line break, so parts can be absent in any mix; a waypoint with
// nothing set gives an empty text.
qrv::string Waypoint::GetTipText() const {
  qrv::string tip;
  if (cEnterCondition) {
    tip += "\nCondition: ";
    tip += cEnterCondition->GetRTTI()->GetClassNameA();
  }
  if (cMotion) {
    tip += "\nMotion type: ";
    tip += cMotion->GetRTTI()->GetClassNameA();
  }
  AppendClassNames(tip, "\nBehaviors: ", aBehaviors);
  AppendClassNames(tip, "\nActions: ", aActions);
  if (cNext) {
    tip += "\nNext: ";
    tip += cNext->GetName();
  }
  return tip;
}

// ---- drawing ----------------------------------------------------------------------------

float Waypoint::GetRenderRadius() const {
  // cMotion may hold any game object, but only one that implements IWaypointMotion knows an
  // arrival distance; without it the default radius is used. A distance of -1 gives a radius of 0.
  const auto* motion = dynamic_cast<const IWaypointMotion*>(cMotion);
  if (!motion) return kDefaultRadius;
  const float distance = motion->GetArrivalDistance();
  return distance < 0.0f ? 0.0f : distance;
}

void Waypoint::OnRenderVis() {
  DebugRenderer::DrawCircle(kRadiusColour, vec3(0.0f, 1.0f, 0.0f), GetWorldPosition(), GetRenderRadius());
}

void Waypoint::OnPostUpdate() {
  if (!m_ShowPath) return;
  const vec3 at = GetWorldPosition();
  DebugRenderer::DrawLine(at, at + vec3(0.0f, kPathMarkHeight, 0.0f), kRadiusColour);
  // The last waypoint of a path shows just the upright mark.
  if (cNext) DebugRenderer::DrawArrowBetween(at, cNext->GetWorldPosition(), 20.0f, kNextColour);
}

// ---- saves and the dump -----------------------------------------------------------------

void Waypoint::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base class writes inside this waypoint's chunk, ahead of the references, and Load has to
  // read it at the same place.
  ControlObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(cEnterCondition));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(cMotion));
  out->WriteInt(static_cast<int>(aBehaviors.size()));
  for (GameObject* behavior : aBehaviors) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(behavior));
  out->WriteInt(static_cast<int>(aActions.size()));
  for (Action* action : aActions) SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(action));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(cNext));
}

void Waypoint::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  cEnterCondition = dynamic_cast<Condition*>(SgLoadObjectRef(&chunk));
  cMotion = OfNamedClass(dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)), kMotionTypeClass);
  // Loading replaces the lists rather than adding to what they held before.
  aBehaviors.clear();
  const int behaviors = in->ReadCount(ESGValue::Bool);
  // An object that is missing or not of the Behavior class becomes a null entry, so the others
  // keep their index.
  for (int i = 0; i < behaviors; ++i)
    aBehaviors.push_back(OfNamedClass(dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)), kBehaviorClass));
  aActions.clear();
  const int actions = in->ReadCount(ESGValue::Bool);
  for (int i = 0; i < actions; ++i) aActions.push_back(dynamic_cast<Action*>(SgLoadObjectRef(&chunk)));
  cNext = dynamic_cast<Waypoint*>(SgLoadObjectRef(&chunk));
}

void Waypoint::DescribeState(std::string& out) {
  char text[160];
  // The text is cut to fit the buffer, so a very long name of the next waypoint can push out the
  // values after it.
  std::snprintf(text, sizeof text, "next=%s actions=%u behaviors=%u skippable=%s", cNext ? cNext->GetName() : "none",
                aActions.size(), aBehaviors.size(), m_CanBeSkipped ? "yes" : "no");
  out += text;
}
