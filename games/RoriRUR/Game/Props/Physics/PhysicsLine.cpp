/*
 * Hangs an engine line between elements of two parent objects and lets damage cut it in two. The
 * registered fields and the looked-up element indices feed Rebuild, which hands appearance, length
 * and ends to the engine and fits the node records to its chain; creation, loading and cloth
 * set-up all end there. A hit passes from OnTakeDamage to the nearest node, and when that node's
 * health runs out Cut either lets go of one end or makes a second PhysicsLine for the far side.
 * LookupElements has to run before Rebuild after a parent or element name changes. Rail, a plain
 * model that sets its own physics type and flags, is defined here too.
 */
#include "games/RoriRUR/Game/Props/Physics/PhysicsLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/save/save_chunks.h"

CRTTIGameScript<Rail> Rail::s_RTTI("Rail", Rail::kClassId, &Rail::RegisterFields, &ModelObject::s_RTTI);
CRTTIGameScript<PhysicsLine> PhysicsLine::s_RTTI("PhysicsLine", PhysicsLine::kClassId, &PhysicsLine::RegisterFields,
                                                 &Actor::s_RTTI);

void Rail::OnCreate() {
  ModelObject::OnCreate();
  // The physics type and flags are set after the base creation, so they override what it chose.
  SetPhysicsType(0, "", true);
  SetFlag(kRailControlFlag);
  ClearFlag(kRailClearedFlags);
}

namespace {

// Without a game object the line behaves as it does in play.
bool LineInEditor() { return g_pGame && g_pGame->IsGameInEditor(); }

// The parent must not be null. An index outside its elements, such as the -1 of a failed lookup,
// gives the parent's own position.
vec3 AttachPoint(ModelObject* parent, int element) {
  if (element >= 0 && element < parent->GetElementsNumber()) return parent->GetElementWorldPos(element);
  return parent->GetWorldPosition();
}

}  // namespace

void PhysicsLine::RegisterFields() {
  RTTIFields<PhysicsLine> fields(s_RTTI);
  fields.Pointer<ModelObject>(&PhysicsLine::p1AttachedToObject, ModelObject::s_RTTI, "p1AttachedToObject",
                              "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:LINE;d:Parent 1 (can be NULL) - at least one parent "
                              "must be defined;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &PhysicsLine::s1AttachedToElem>("s1AttachedToElem",
                                                             "f:EDIT;e:ELEMENT_BROWSER;c:LINE;d:Parent 1 element name;");
  fields.Pointer<ModelObject>(&PhysicsLine::p2AttachedToObject, ModelObject::s_RTTI, "p2AttachedToObject",
                              "f:EDIT;e:BROWSE_OBJECT|CONTEXT;c:LINE;d:Parent 1 (can be NULL) - at least one parent "
                              "must be defined;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &PhysicsLine::s2AttachedToElem>("s2AttachedToElem",
                                                             "f:EDIT;e:ELEMENT_BROWSER;c:LINE;d:Parent 2 element name;");
  fields.String<qrv::string, &PhysicsLine::sMaterial>("sMaterial",
                                                      "f:EDIT;e:FILE_BROWSER;c:LINE;d:Material used to render;");
  fields.Value<CRTTIFieldFloat>(&PhysicsLine::fTileLength, "fTileLength",
                                "f:EDIT;e:SPINNER;c:LINE;d:Length of texture tile;");
  fields.Value<CRTTIFieldFloat>(&PhysicsLine::fWidth, "fWidth", "f:EDIT;e:SPINNER;c:LINE;d:Radius of intersection;");
  fields.Value<CRTTIFieldFloat>(&PhysicsLine::fLength, "fLength",
                                "f:EDIT;e:SPINNER;c:LINE;d:Length of line.If -1 then fStretchMul will be used (define "
                                "both of parents);");
  fields.Value<CRTTIFieldFloat>(&PhysicsLine::fStretchMul, "fStretchMul",
                                "f:EDIT;e:SPINNER;c:LINE;d:If length<0 this stretching coeff will be used (define both "
                                "of parents);");
  // The enum values are vertex counts, which Rebuild passes straight to the engine: NORMAL gives a
  // cross-section of 5 vertices.
  fields.EnumValue<EPhysicsLineQuality>(&PhysicsLine::eQuality, "eQuality",
                                        "f:EDIT;e:COMBO;c:LINE;d:Quality of intersection shape (higher values - use "
                                        "more triangles to render);",
                                        {{3, "LOW", ""}, {5, "NORMAL", ""}, {12, "HIGH", ""}, {24, "VERYHIGH", ""}});
}

PhysicsLine::PhysicsLine() {
  m_sMeshName = kHelperMesh;
  sMeshPartClothScript = kClothScript;
  // This is the health of a single node, as ResetNodes gives it to each of them. Hits under the
  // damage threshold are ignored and never add up.
  fMaxHealth = 1500.0f;
  fDamageThreshold = 1.0f;
  bEnableMPCOnStart = false;
}

void PhysicsLine::ResetNodes() {
  // A negative count is raised to zero, since converting it to size_t would ask for an enormous
  // array. All earlier damage is forgotten here, unlike in Rebuild.
  const int count = std::max(0, PhysicsLine_GetDesiredNodesNum());
  m_aNodes.assign(static_cast<size_t>(count), SNode{fMaxHealth, vec3()});
}

void PhysicsLine::LookupElements() {
  // A missing parent gives -1. ApplyLength and Rebuild use these stored indices and do not look
  // the names up again.
  m_nElem1 = p1AttachedToObject ? p1AttachedToObject->GetElementID(s1AttachedToElem.c_str()) : -1;
  m_nElem2 = p2AttachedToObject ? p2AttachedToObject->GetElementID(s2AttachedToElem.c_str()) : -1;
}

// A positive fLength is used as it is. Otherwise the length comes from the distance between the
// two attachment points, which needs both parents and both elements: 400 apart with a stretch of
// 1.25 gives 500. When neither way applies, the engine keeps the length it has.
void PhysicsLine::ApplyLength() {
  if (fLength > 0.0f) return PhysicsLine_SetLength(fLength);
  if (!p1AttachedToObject || !p2AttachedToObject || m_nElem1 < 0 || m_nElem2 < 0) return;
  const float distance =
      (AttachPoint(p2AttachedToObject, m_nElem2) - AttachPoint(p1AttachedToObject, m_nElem1)).Length();
  if (distance > 0.0f) PhysicsLine_SetLength(distance * fStretchMul);
}

void PhysicsLine::Rebuild() {
  PhysicsLine_SetTileLength(fTileLength);
  PhysicsLine_SetMaterial(sMaterial.c_str());
  PhysicsLine_SetWidth(fWidth);
  PhysicsLine_SetIntersectionVerticesNum(static_cast<int>(eQuality));
  ApplyLength();
  PhysicsLine_Attach(p1AttachedToObject, m_nElem1, p2AttachedToObject, m_nElem2);
  // The node records follow the engine's chain: nodes it adds start whole.
  const size_t count = static_cast<size_t>(std::max(0, PhysicsLine_GetDesiredNodesNum()));
  // Records that remain keep their damage, and a shorter chain loses those at its far end.
  if (m_aNodes.size() != count) m_aNodes.resize(count, SNode{fMaxHealth, vec3()});
}

void PhysicsLine::OnCreate() {
  ResetNodes();
  SetFlag(kLineControlFlag);
  // The helper mesh is set before the base creation, so that it replaces any other mesh name in
  // time.
  m_sMeshName = kHelperMesh;
  SetSpecialRepresentation(true);
  Actor::OnCreate();
  LookupElements();
  // Hung at once: the cloth set-up comes a moment later and hangs it again,
  // but the line never shows the engine's bare default meanwhile.
  Rebuild();
}

void PhysicsLine::OnCreateEditor() {
  ResetNodes();
  SetFlag(kLineControlFlag);
  m_sMeshName = kHelperMesh;
  // Actor::OnCreate is not called on this path, so the helper mesh is applied directly.
  SetMeshName(kHelperMesh);
  SetSpecialRepresentation(true);
  EnableHierarchySerialization(false);
  LookupElements();
  Rebuild();
}

void PhysicsLine::OnUpdateEditorAttributes() {
  // The names may have been edited, and the set-up below ends in Rebuild, which needs fresh
  // indices.
  LookupElements();
  SetupMeshPartClothes(false, true);
}

void PhysicsLine::PostLoad() {
  Actor::PostLoad();
  ClearProgressUser();
  ForgetLastUseRequest();
  // The indices are not saved, so they are found again from the loaded parents and names before
  // the line is hung.
  m_nElem1 = m_nElem2 = -1;
  LookupElements();
  Rebuild();
}

void PhysicsLine::SetupMeshPartClothes(bool recreate, bool enable) {
  const bool editor = LineInEditor();
  const bool parented = p1AttachedToObject || p2AttachedToObject;
  // In the editor this asks for at least one parent; in the game it asks only for
  // m_MpcWakeUpEnabled. Rebuild below runs either way.
  if ((parented || !editor) && (editor || m_MpcWakeUpEnabled)) {
    if (editor) {
      // The editor's script is swapped in for this one call and the object's own name put back, so
      // the registered value does not change.
      const qrv::string script = sMeshPartClothScript;
      sMeshPartClothScript = kEditorClothScript;
      Actor::SetupMeshPartClothes(recreate, enable);
      sMeshPartClothScript = script;
    } else {
      Actor::SetupMeshPartClothes(recreate, enable);
    }
  }
  Rebuild();
}

int PhysicsLine::NearestNode(const vec3& point) const {
  int nearest = -1;
  float best = 0.0f;
  const int count = static_cast<int>(m_aNodes.size());
  for (int i = 0; i < count; ++i) {
    const vec3 d = PhysicsLine_GetNodePos(i) - point;
    // Squared distances are enough for comparing and save the root. On a tie the lower index wins,
    // and a line without nodes gives -1.
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (nearest < 0 || distance < best) nearest = i, best = distance;
  }
  return nearest;
}

void PhysicsLine::OnTakeDamage(float amount, int damageType, IGSObject* attacker, const vec3& point,
                               const vec3& direction, int element) {
  (void)damageType, (void)attacker, (void)direction, (void)element;
  // The base class is not called: damage is kept per node. Hits of 1000 and 600 on one node use up
  // its 1500, while the same hits on two different nodes leave both standing.
  if (IsDead() || !m_MpcWakeUpEnabled || amount < fDamageThreshold) return;
  const int node = NearestNode(point);
  if (node < 0) return;
  SNode& hit = m_aNodes[static_cast<size_t>(node)];
  hit.health -= amount;
  hit.position = PhysicsLine_GetNodePos(node);
  if (hit.health > 0.0f) return;
  hit.health = 0.0f;
  Die();
  // A line that is too short, or that hangs from one parent only, dies without being divided.
  if (PhysicsLine_GetLength() > kMinCutLength && p1AttachedToObject && p2AttachedToObject) Cut(node, point);
}

// How far along the line, in nodes, the hit lies: the node's index moved by
// the hit's distance towards its next (or back towards its previous) node.
float PhysicsLine::CutParameter(int node, const vec3& point) const {
  const int n = static_cast<int>(m_aNodes.size());
  const vec3 p = PhysicsLine_GetNodePos(node);
  auto along = [&](int other) {
    const vec3 d = PhysicsLine_GetNodePos(other) - p;
    // Neighbours this close give no reliable direction, and normalizing could divide by zero, so
    // half a node is assumed.
    if (std::fabs(d.x) < 0.1f && std::fabs(d.y) < 0.1f && std::fabs(d.z) < 0.1f) return 0.5f;
    const vec3 unit = d * (1.0f / d.Length());
    const vec3 h = point - p;
    return h.x * unit.x + h.y * unit.y + h.z * unit.z;
  };
  float s = 0.0f;
  if (node < n - 1) {
    s = along(node + 1);
    // A hit that does not lie towards the next node is measured back towards the previous one,
    // with the sign turned. The first node has no previous one, and the clamp below holds it at 0.
    if (!(s > 0.0f) && node > 0) s = -along(node - 1);
  } else if (node > 0) {
    s = -along(node - 1);
  }
  // The result stays between the first and last node, so that SampleAt finds a position and
  // neither half gets a negative length.
  return std::clamp(static_cast<float>(node) + s, 0.0f, static_cast<float>(n - 1));
}

void PhysicsLine::DropEnd(int end) {
  if (end == 1) {
    s1AttachedToElem = "";
    p1AttachedToObject = nullptr;
  } else {
    s2AttachedToElem = "";
    p2AttachedToObject = nullptr;
  }
  // The lookup turns the dropped end's index into -1, and Rebuild then passes the loss on to the
  // engine.
  LookupElements();
  Rebuild();
}

vec3 PhysicsLine::SampleAt(const std::vector<vec3>& nodes, float parameter) const {
  const float n = static_cast<float>(nodes.size());
  // The negated comparisons also turn away NaN, and with an empty list nothing passes, so size() -
  // 1 below cannot wrap around.
  if (!(parameter >= 0.0f) || !(parameter < n)) return vec3();
  const size_t i = static_cast<size_t>(parameter);
  const size_t j = std::min(i + 1, nodes.size() - 1);
  // The position is a blend of two neighbours: 2.25 takes three quarters of node 2 and one quarter
  // of node 3. At the last node both indices are the same.
  const float f = parameter - static_cast<float>(i);
  return nodes[i] * (1.0f - f) + nodes[j] * f;
}

PhysicsLine* PhysicsLine::CreateOtherHalf() {
  const std::string name = std::string(GetName()) + "_half";
  auto* half = dynamic_cast<PhysicsLine*>(CreateObjectUncreated(&s_RTTI, name.c_str()));
  if (!half) return nullptr;
  // The ends are swapped, so the half's first end is this line's second. That lets Cut drop end 2
  // on both lines to free the two sides of the cut.
  half->p1AttachedToObject = p2AttachedToObject, half->s1AttachedToElem = s2AttachedToElem;
  half->p2AttachedToObject = p1AttachedToObject, half->s2AttachedToElem = s1AttachedToElem;
  half->fLength = fLength, half->fWidth = fWidth, half->fStretchMul = fStretchMul;
  half->fTileLength = fTileLength, half->sMaterial = sMaterial, half->eQuality = eQuality;
  // Without this flag the half would skip the base cloth set-up in the game and ignore damage.
  half->m_MpcWakeUpEnabled = m_MpcWakeUpEnabled;
  half->fMaxHealth = fMaxHealth, half->fDamageThreshold = fDamageThreshold;
  half->sMeshPartClothScript = sMeshPartClothScript;
  half->m_fLastEditorRebuild = m_fLastEditorRebuild;
  half->SetFlag(GetFlags());
  half->FromUpForwardPos(GetUpVector(), GetForwardVector(), GetWorldPosition());
  // The fields are copied before creation is completed, because OnCreate looks up the elements and
  // hangs the line from them.
  half->CompleteCreation(true);
  return half;
}

void PhysicsLine::Cut(int node, const vec3& point) {
  if (!m_MpcWakeUpEnabled) return;
  const int n = static_cast<int>(m_aNodes.size());
  // A single node would make the divisor `last` zero.
  if (n < 2) return;
  const float t = CutParameter(node, point);
  const float last = static_cast<float>(n - 1);
  m_Cut = true;
  // A cut close to an end makes no second line: this one lets go of that parent and goes on
  // hanging from the other.
  if (t < kEndCutMargin) {
    DropEnd(1);
    return SetupMeshPartClothes(false, true);
  }
  if (t > last - kEndCutMargin) {
    DropEnd(2);
    return SetupMeshPartClothes(false, true);
  }
  // The positions are copied first, because the set-up, the new lengths and the dropped ends can
  // all move the nodes.
  std::vector<vec3> before(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) before[static_cast<size_t>(i)] = PhysicsLine_GetNodePos(i);
  const float length = PhysicsLine_GetLength();
  PhysicsLine* half = CreateOtherHalf();
  if (!half) return;
  half->m_Cut = true;
  SetupMeshPartClothes(false, true);
  half->SetupMeshPartClothes(false, true);
  // The length is shared in proportion to the cut: 1000 over 11 nodes, cut at 4, gives 400 and
  // 600. It must be stored in fLength before DropEnd, whose Rebuild applies that field again.
  fLength = length * t / last;
  half->fLength = length * (1.0f - t / last);
  PhysicsLine_SetLength(fLength);
  half->PhysicsLine_SetLength(half->fLength);
  DropEnd(2);
  half->DropEnd(2);
  // Each half takes the rope as it hung on its side of the cut; a half with
  // another node count spreads its nodes over the same stretch.
  const int mine = PhysicsLine_GetDesiredNodesNum();
  const int theirs = half->PhysicsLine_GetDesiredNodesNum();
  // The samples run from the first end to the cut: for a cut at 4, three nodes take positions 0, 2
  // and 4. The lower bound of 1 keeps a single node from dividing by zero.
  for (int k = 0; k < mine; ++k) {
    PhysicsLine_SetNodePos(k, SampleAt(before, t * static_cast<float>(k) / static_cast<float>(std::max(1, mine - 1))));
  }
  // The half is filled from the far end back to the cut, because its first end hangs on the second
  // parent. With the last node at 10 and a cut at 4, four nodes take 10, 8, 6 and 4.
  for (int k = 0; k < theirs; ++k) {
    const float u = static_cast<float>(k) / static_cast<float>(std::max(1, theirs - 1));
    half->PhysicsLine_SetNodePos(k, SampleAt(before, last - u * (last - t)));
  }
  // The half starts with whole nodes, while this line keeps its damage.
  half->ResetNodes();
}

void PhysicsLine::DescribeState(std::string& out) {
  const auto* first = dynamic_cast<const IGSObject*>(p1AttachedToObject);
  const auto* second = dynamic_cast<const IGSObject*>(p2AttachedToObject);
  char text[200];
  std::snprintf(text, sizeof text, "length=%.0f nodes=%d %s parents=%s,%s", PhysicsLine_GetLength(),
                PhysicsLine_GetDesiredNodesNum(), m_Cut ? "cut" : "whole", first ? first->GetName() : "none",
                second ? second->GetName() : "none");
  out += text;
}

void PhysicsLine::Save(ISaveFile* file) {
  Actor::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  // The node count comes first so that Load knows how many pairs of health and position to read
  // before the parents.
  out->WriteInt(static_cast<int32_t>(m_aNodes.size()));
  for (const SNode& node : m_aNodes) {
    out->WriteFloat(node.health);
    out->WriteVec3(node.position);
  }
  SgSaveObjectRef(&chunk, p1AttachedToObject);
  SgSaveObjectRef(&chunk, p2AttachedToObject);
  out->WriteString(s1AttachedToElem.c_str());
  out->WriteString(s2AttachedToElem.c_str());
  out->WriteString(sMaterial.c_str());
  // The order is tile length, width, length, stretch, and Load reads the four back one by one in
  // that order.
  for (float value : {fTileLength, fWidth, fLength, fStretchMul}) out->WriteFloat(value);
  out->WriteInt(static_cast<int32_t>(eQuality));
}

void PhysicsLine::Load(ISaveFile* file) {
  Actor::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  // The records are sized and made whole first, so nodes beyond those in the save have full
  // health.
  ResetNodes();
  const int count = in->ReadCount(ESGValue::Float);
  for (int i = 0; i < count && !in->Failed(); ++i) {
    const float health = in->ReadFloat();
    const vec3 position = in->ReadVec3();
    // Nodes past what the engine's line has now are read and dropped.
    if (static_cast<size_t>(i) < m_aNodes.size()) m_aNodes[static_cast<size_t>(i)] = SNode{health, position};
  }
  // Only the values are restored here; PostLoad looks up the elements and hangs the line from
  // them.
  p1AttachedToObject = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  p2AttachedToObject = dynamic_cast<ModelObject*>(SgLoadObjectRef(&chunk));
  s1AttachedToElem = qrv::string(in->ReadString().c_str());
  s2AttachedToElem = qrv::string(in->ReadString().c_str());
  sMaterial = qrv::string(in->ReadString().c_str());
  fTileLength = in->ReadFloat();
  fWidth = in->ReadFloat();
  fLength = in->ReadFloat();
  fStretchMul = in->ReadFloat();
  eQuality = static_cast<EPhysicsLineQuality>(in->ReadInt());
}
