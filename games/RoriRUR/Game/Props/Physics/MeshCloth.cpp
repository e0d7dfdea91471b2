/*
 * Builds a single cloth from the object's own script, tunes it and hooks its named elements.
 * LoadClothDescription gives the base actor a list with one entry, and UpdateMeshPartCloth lets
 * the base make the cloth before applying stretch, wind and joints. The hooks are separate
 * registered members, reached by index through three parallel tables of member pointers. In the
 * editor, callbacks reset the pose or set the cloth up again for a clone, while Save and Load
 * carry the settings and hooks.
 */
#include "games/RoriRUR/Game/Props/Physics/MeshCloth.h"

#include <cstdio>
#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<MeshCloth> MeshCloth::s_RTTI("MeshCloth", MeshCloth::kClassId, &MeshCloth::RegisterFields,
                                             &Actor::s_RTTI);

namespace {

using ClothText = qrv::string MeshCloth::*;
using ClothParent = ModelObject* MeshCloth::*;
// The three tables run in parallel: entry k of each belongs to the same hook. Another hook needs
// an entry in all of them, a larger kJointCount and its own RegisterJoint call.
constexpr ClothText kJointElems[] = {&MeshCloth::m_JointElem1, &MeshCloth::m_JointElem2, &MeshCloth::m_JointElem3,
                                     &MeshCloth::m_JointElem4};
constexpr ClothParent kParents[] = {&MeshCloth::m_Parent1, &MeshCloth::m_Parent2, &MeshCloth::m_Parent3,
                                    &MeshCloth::m_Parent4};
constexpr ClothText kParentElems[] = {&MeshCloth::m_Parent1Elem, &MeshCloth::m_Parent2Elem, &MeshCloth::m_Parent3Elem,
                                      &MeshCloth::m_Parent4Elem};

// K is a template parameter because the string fields take their member pointer as a template
// argument, which must be a constant. Names count from one, so K = 0 registers m_JointElem1,
// m_Parent1 and m_Parent1Elem.
template <int K>
void RegisterJoint(RTTIFields<MeshCloth>& fields) {
  const std::string k = std::to_string(K + 1);
  fields.String<qrv::string, kJointElems[K]>(
      ("m_JointElem" + k).c_str(), ("f:EDIT;e:ELEMENT_BROWSER;c:PHYSICS;d:mesh element " + k + " to joint;").c_str());
  fields.Pointer<ModelObject>(kParents[K], ModelObject::s_RTTI, ("m_Parent" + k).c_str(),
                              ("f:EDIT;e:BROWSE_OBJECT;c:PHYSICS;d:mesh parrent to which this cloth is attached by "
                               "JointElem" + k + ";").c_str())
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, kParentElems[K]>(
      ("m_Parent" + k + "Elem").c_str(),
      ("f:EDIT;e:ELEMENT_BROWSER;c:PHYSICS;d:mesh element of Parent" + k + " to hook joint" + k + ";").c_str());
}

}  // namespace

void MeshCloth::RegisterFields() {
  RTTIFields<MeshCloth> fields(s_RTTI);
  fields.String<qrv::string, &MeshCloth::m_MpcScript>(
      "m_MpcScript", "f:EDIT;e:FILE_BROWSER;c:PHYSICS;d:MPC definition script (phx) - it is not *.mpcloth script!;");
  fields.Value<CRTTIFieldBool>(&MeshCloth::m_ResetMeshElementsPos, "m_ResetMeshElementsPos",
                               "f:EDIT;e:CHECKBOX;c:PHYSICS;d:set to reset all mesh elmements to its initial "
                               "positions;")
      .Compress<bool>(4, false, true, 2, "bool");
  fields.Value<CRTTIFieldFloat>(&MeshCloth::m_StretchMul, "m_StretchMul",
                                "f:EDIT;e:EDIT;c:PHYSICS;d:scale of physical model (default = 1);");
  fields.Value<CRTTIFieldFloat>(&MeshCloth::m_WindInfluence, "m_WindInfluence",
                                "f:EDIT;e:EDIT;c:PHYSICS;d:how strong wind affects this physics (default = 1);");
  // The calls are written out because a loop variable cannot be a template argument.
  RegisterJoint<0>(fields);
  RegisterJoint<1>(fields);
  RegisterJoint<2>(fields);
  RegisterJoint<3>(fields);
}

MeshCloth::MeshCloth() {
  // This name does not choose the cloth, as LoadClothDescription ignores the script it is given
  // and uses m_MpcScript.
  sMeshPartClothScript = "MeshCloth_configures_mpc_script";
  bEnableMPCOnStart = false;
}

// These accessors return references, so Load can assign through them. The index is not checked and
// must stay below kJointCount.
qrv::string& MeshCloth::JointElem(int k) { return this->*kJointElems[k]; }
ModelObject*& MeshCloth::Parent(int k) { return this->*kParents[k]; }
qrv::string& MeshCloth::ParentElem(int k) { return this->*kParentElems[k]; }

bool MeshCloth::HasJointElements() const {
  for (ClothText member : kJointElems) {
    // One named element is enough; a parent set without an element does not count.
    if (!(this->*member).empty()) return true;
  }
  return false;
}

const SActorClothDescription* MeshCloth::LoadClothDescription(const char* script) {
  (void)script;  // the cloth is this object's own definition, not a cloth list file
  // Clearing first keeps the list at one entry however often the description is asked for.
  m_Cloths.entries.clear();
  SActorClothEntry entry;
  entry.path = m_MpcScript.c_str();
  entry.mode = kClothKind;
  m_Cloths.entries.push_back(entry);
  // The base is pointed at a member of this object, so the list lives as long as the object does.
  clothDescription = &m_Cloths;
  clothDescriptionLoaded = true;
  return clothDescription;
}

// The cloth is woken by what hangs it, never by a touch of the physics.
// Asking must not give the cloth a binding it never had.
void MeshCloth::DisableWakeUp() {
  if (HasPhysicsBind()) OdePhysicsBind()->Enable(false);
}

void MeshCloth::ResetToReferencePose() {
  // The bones go back first, so that the extents are then fitted to the restored pose.
  ResetBonesToReferenceFrame();
  ResetBonesExtentsToReferenceFrame();
  AdjustExtentsToAllElements(true, true);
}

int MeshCloth::UpdateMeshPartCloth(int mode, const char* path, bool recreate, bool enable) {
  DisableWakeUp();
  // With nothing to hang from, no cloth is made: the mesh takes its reference pose and the caller
  // gets -1.
  if (!HasJointElements()) {
    ResetToReferencePose();
    return -1;
  }
  // The stand-in names its cloth settings by the cloth, so the cloth is
  // made first and then set up and hooked.
  const int index = Actor::UpdateMeshPartCloth(mode, path, recreate, enable);
  if (!MeshPartClothExists(index)) return index;
  MPC_SetRuntimeStretchMul(path, m_StretchMul);
  MPC_SetWindInfluence(path, m_WindInfluence);
  MPC_EnableStandaloneMode(path, true);
  for (int k = 0; k < kJointCount; ++k) {
    // A blank slot is skipped and does not end the loop, so hooks 0 and 2 work with hook 1 empty.
    // A named element without a parent is fixed to the static environment.
    if (JointElem(k).empty()) continue;
    if (Parent(k)) {
      MPC_AddJointToObject(path, JointElem(k).c_str(), Parent(k), ParentElem(k).c_str());
    } else {
      MPC_AddJointToStaticEnvironment(path, JointElem(k).c_str());
    }
  }
  return index;
}

void MeshCloth::OnCreate() {
  Actor::OnCreate();
  SetFlag(kClothControlFlag);
  SetTraceCollType(kTraceCollType);
  // A reset ticked in the editor is not carried into the game.
  m_ResetMeshElementsPos = false;
  m_AppliedReset = false;
}

void MeshCloth::OnCreateEditor() {
  EnableHierarchySerialization(false);
  SetFlag(kClothControlFlag);
  SetTraceCollType(kTraceCollType);
  m_ResetMeshElementsPos = false;
  EnableHierarchySerialization(true);
  DisableWakeUp();
  // The box's state is noted as already handled, so the next attribute update resets the mesh only
  // on a new tick.
  m_AppliedReset = m_ResetMeshElementsPos;
}

// Ticking the box resets the mesh once; it must be cleared and ticked again
// to reset again.
void MeshCloth::OnUpdateEditorAttributes() {
  EnableHierarchySerialization(true);
  DisableWakeUp();
  if (m_ResetMeshElementsPos && !m_AppliedReset) {
    // The clothes are deleted before the pose is reset, so none is left to move the elements away
    // from it.
    DeleteAllClothes();
    ResetToReferencePose();
  }
  m_AppliedReset = m_ResetMeshElementsPos;
}

void MeshCloth::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  (void)source, (void)copy;
  if (!flag) return;
  EnableHierarchySerialization(true);
  SetupMeshPartClothes(true, bEnableMPCOnStart);
  // This follows the set-up so that a physics binding made during it is disabled as well.
  DisableWakeUp();
}

void MeshCloth::DescribeState(std::string& out) {
  // The cloth is found by its script path, the same key UpdateMeshPartCloth is given for it
  // through the cloth list.
  const int index = FindMeshPartCloth(m_MpcScript.c_str());
  if (!MeshPartClothExists(index)) {
    out += "cloth=none";
    if (GetReferenceResetCount() > 0) out += " reference-pose";
    return;
  }
  char text[200];
  // The fixed part is cut off at 199 characters, while the joints are appended to the string and
  // have no such limit.
  std::snprintf(text, sizeof text, "cloth=%s %s %s wind=%.2f joints=", m_MpcScript.c_str(),
                MPC_IsFreezed(index) ? "frozen" : "moving", MPC_IsStandalone(index) ? "standalone" : "driven",
                MPC_GetWindInfluence(index));
  out += text;
  const std::vector<SClothJoint> joints = MPC_GetJoints(index);
  for (size_t i = 0; i < joints.size(); ++i) {
    // Two hooks read like "a>pole.top,b>static", the second one having no parent object.
    const IGSObject* parent = dynamic_cast<const IGSObject*>(joints[i].parent);
    out += (i ? "," : "") + joints[i].element + ">" +
           (parent ? std::string(parent->GetName()) + "." + joints[i].parentElement : std::string("static"));
  }
}

void MeshCloth::Save(ISaveFile* file) {
  Actor::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // Load reads these values back in exactly this order, so a change here needs the same change
  // there.
  out->WriteBool(m_AppliedReset);
  out->WriteBool(m_ResetMeshElementsPos);
  out->WriteFloat(m_StretchMul);
  out->WriteFloat(m_WindInfluence);
  out->WriteString(m_MpcScript.c_str());
  for (int k = 0; k < kJointCount; ++k) {
    out->WriteString(JointElem(k).c_str());
    SgSaveObjectRef(&chunk, Parent(k));
    out->WriteString(ParentElem(k).c_str());
  }
}

void MeshCloth::Load(ISaveFile* file) {
  Actor::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another ID leaves the settings and hooks as they were, though the actor's own
  // data are already loaded.
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  m_AppliedReset = in->ReadBool();
  m_ResetMeshElementsPos = in->ReadBool();
  m_StretchMul = in->ReadFloat();
  m_WindInfluence = in->ReadFloat();
  m_MpcScript = qrv::string(in->ReadString().c_str());
  for (int k = 0; k < kJointCount; ++k) {
    JointElem(k) = qrv::string(in->ReadString().c_str());
    // A reference that does not lead to a ModelObject becomes null, and the next cloth set-up then
    // hooks that element to the static environment.
    Parent(k) = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
    ParentElem(k) = qrv::string(in->ReadString().c_str());
  }
}
