/*
 * Gives an AI a place to fight from: who may use it, where to stand behind its cover, and where to
 * step out to shoot. The designer's list of hideouts is mirrored in live references, from which
 * the active hideouts, their centre and their radius are built; the standing spot and the firing
 * position follow from those. Any change to the list therefore has to go through RememberHideouts
 * and then UpdateHideouts. Answers about nearby fire and the destination are kept for a few
 * seconds of game time and shared by all who ask. Occupant and reservation decide who may come,
 * while the firing position and the chosen lean live in the pawn's FightData.
 */
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/BehaviorPreset.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Routines/AILineTests.h"
#include "games/RoriRUR/Game/Weapons/Weapon.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Controllers/FightData.h"
#include "games/RoriRUR/Game/AI/Placed/PlacedMarker.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutines.h"
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"
#include "games/RoriRUR/Game/Game/Game.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Actors/BrimelASP.h"
#include "games/RoriRUR/Game/Weapons/Cannons/StationaryCannon.h"
#include "foundation/Random.h"
#include "games/RoriRUR/Game/Object/WorldQueries.h"
#include "foundation/Math/WorldGeometry.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/core/rtti_field.h"

CRTTIGameScript<FightNode> FightNode::s_RTTI("FightNode", FightNode::kClassId, &FightNode::RegisterFields,
                                             &EditorRenderableObject::s_RTTI);
CRTTIGameScript<CoopFightNode> CoopFightNode::s_RTTI("CoopFightNode", CoopFightNode::kClassId, &NoRTTIFields,
                                                     &FightNode::s_RTTI);

namespace {

// The designer's untouched stay times, which a node without cover shortens.
constexpr float kDefaultStayMin = 5.0f, kDefaultStayMax = 10.0f;
constexpr float kBareStayMin = 2.0f, kBareStayMax = 3.0f;
// Seconds for which an answer about nearby fire is reused, both for availability and for the
// cached fire check.
constexpr float kAvailabilityPeriod = 1.0f;
// Seconds for which GetDestination hands out the same spot before working it out again.
constexpr float kDestinationPeriod = 4.0f;
constexpr float kFireNearRadius = 250.0f, kFireNearCachedRadius = 350.0f;
// An enemy this close sees through any step behind cover: keep the spot.
constexpr float kKeepDestinationDistanceSq = 400.0f * 400.0f;
// Squared, so the hideouts' centre may drift 10 units before it is measured again.
constexpr float kCentreDriftSq = 100.0f;
const vec4 kHideoutRadiusColour(0.0f, 0.0f, 1.0f, 1.0f);
const vec4 kKeepRadiusColour(0.0f, 1.0f, 0.0f, 1.0f);

const std::vector<RTTIEnumValue> kFightworthiness = {{-3, "EFightworthiness::LOW", ""},
                                                      {0, "EFightworthiness::MEDIUM", ""},
                                                      {3, "EFightworthiness::GOOD", ""},
                                                      {8, "EFightworthiness::EXCELLENT", ""}};
const std::vector<RTTIEnumValue> kJumpOverTypes = {
    {0, "EJumpOver::RANDOM", ""},   {5, "EJumpOver::ROLL", ""},    {6, "EJumpOver::RUN_OVER", ""},
    {4, "EJumpOver::HORSE", ""},    {3, "EJumpOver::STARLIKE", ""}, {7, "EJumpOver::STUMBLE", ""},
    {1, "EJumpOver::VAULT_1", ""}, {2, "EJumpOver::VAULT_2", ""}};

void Flag(RTTIFields<FightNode>& f, bool FightNode::*member, const char* name, const char* descriptor) {
  f.Value<CRTTIFieldBool>(member, name, descriptor).Compress<bool>(4, false, true, 2);
}

float Now(const IGSObject& object) { return static_cast<float>(object.GetTime()); }

// Null when the pawn is null or its controller is no AIController, so callers need just one check.
FightData* FightDataOf(const NewAI* pawn) {
  auto* controller = pawn ? dynamic_cast<AIController*>(pawn->GetAIControllerObject()) : nullptr;
  return controller ? controller->GetFightData() : nullptr;
}

const BehaviorPreset* PresetOf(const AIController* controller) {
  const NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  return pawn ? pawn->GetBehaviorPreset() : nullptr;
}

float HorizontalLengthSq(const vec3& v) { return v.x * v.x + v.z * v.z; }
float LengthSq(const vec3& v) { return Dot(v, v); }

// Leaves low and high untouched when the list has no object in it, so callers must rule that out
// first.
void ObjectsBox(const std::vector<ControlObject*>& objects, vec3& low, vec3& high) {
  bool first = true;
  for (ControlObject* object : objects) {
    if (!object) continue;
    vec3 a, b;
    object->GetMeshExtentsInWorld(a, b);
    if (first) {
      low = a, high = b, first = false;
      continue;
    }
    low = vec3(std::min(low.x, a.x), std::min(low.y, a.y), std::min(low.z, a.z));
    high = vec3(std::max(high.x, b.x), std::max(high.y, b.y), std::max(high.z, b.z));
  }
}

}  // namespace

// The names registered for the two lists are also the ones the editor hooks further down mark for
// saving and compare against. A rename has to be made in both places.
void FightNode::RegisterFields() {
  using N = FightNode;
  RTTIFields<N> f(s_RTTI);
  f.Interface(IFightNode::s_RTTI);
  Flag(f, &N::bIntermediate, "bIntermediate", "f:EDIT;e:CHECKBOX;c:FIGHTNODE;");
  f.Pointers<qrv::vector<FightNode*>, FightNode>(&N::aNeighbours, s_RTTI, "aNeighbours",
                                                 "f:EDIT;e:EXPANDABLE|CONTEXT;c:FIGHTNODE;d:Direct neighbours of this "
                                                 "point;");
  f.Pointers<qrv::vector<ModelObject*>, ModelObject>(&N::aHideouts, ModelObject::s_RTTI, "aHideouts",
                                                     "f:EDIT;e:EXPANDABLE|CONTEXT;c:FIGHTNODE;d:Hideouts for this "
                                                     "fightnode;");
  f.Value<CRTTIFieldFloat>(&N::fRadius, "fRadius",
                           "f:EDIT;e:EDIT|SPINNER;c:FIGHTNODE;d:Hideouts radius (distance which AI will keep from "
                           "hideouts) modificator;");
  f.EnumValue(&N::eFightworthiness, "eFightworthiness", "f:EDIT;e:COMBO;c:FIGHTNODE;", kFightworthiness);
  f.Value<CRTTIFieldFloat>(&N::fOverallTimeMin, "fOverallTimeMin",
                           "f:EDIT;e:EDIT|SPINNER;c:FIGHTNODE;d:Minimal time to stay in fightnode;m:0;s:1;");
  f.Value<CRTTIFieldFloat>(&N::fOverallTimeMax, "fOverallTimeMax",
                           "f:EDIT;e:EDIT|SPINNER;c:FIGHTNODE;d:Maximal time to stay in fightnode;x:1000;s:1;");
  Flag(f, &N::bForceStayForOverallTime, "bForceStayForOverallTime",
       "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHTNODE;d:AI will stay in fightnode for given time (unless it became "
       "unavailable);");
  f.Value<CRTTIFieldFloat>(&N::fForceTimeBTWDynamiteThrows, "fForceTimeBTWDynamiteThrows",
                           "f:EDIT;e:EDIT|ADVANCED;c:FIGHTNODE;d:Force time btw throws of dynamite sticks, if -1 it "
                           "doesn't affect AI preset;");
  Flag(f, &N::bForceStrafe, "bForceStrafe",
       "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHTNODE;d:AI will strafe (track enemy) while moving to this fightnode;");
  Flag(f, &N::bForceNOTStrafe, "bForceNOTStrafe",
       "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHTNODE;d:AI will never strafe while moving to this fightnode;");
  Flag(f, &N::bCanLean, "bCanLean", "f:EDIT;e:CHECKBOX;c:FIGHTNODE;d:Can AI lean in this node;");
  Flag(f, &N::bForceLean, "bForceLean", "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHTNODE;d:Forcing AI to lean in this node;");
  f.Value<CRTTIFieldInt>(&N::nOverthrowHideoutProb, "nOverthrowHideoutProb",
                         "f:EDIT;e:EDIT|SPINNER|ADVANCED;c:FIGHTNODE;d:Probability of overthrowing the hideout in "
                         "percents;m:0;s:100;");
  Flag(f, &N::bUseFNAsAIDestPos, "bUseFNAsAIDestPos",
       "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHTNODE;d:Don't calculate destination position from hideout;");
  Flag(f, &N::bForceTurnover, "bForceTurnover", "f:EDIT;e:CHECKBOX|ADVANCED;c:FIGHTNODE;d:Force turnover;");
  Flag(f, &N::bAvoidObstacles, "bAvoidObstacles",
       "f:EDIT;e:CHECKBOX;c:FIGHTNODE;d:Avoid obstacles when moving to this node?;");
  Flag(f, &N::bJumpOver, "bJumpOver", "f:EDIT;e:CHECKBOX;c:FIGHTNODE;d:Only jump over;");
  f.EnumValue(&N::eJumpOverType, "eJumpOverType",
              "f:EDIT;e:COMBO;c:MT_MOVE;d:RAND(2,8m)V_1(2,1m)STAR(2,7m)HORSE(2,9m)ROLL(3,3m)RUN_OVER(3,5m)STUM(2,2m)"
              "V_2(2,8m);",
              kJumpOverTypes);
  Flag(f, &N::bClimb, "bClimb", "f:EDIT;e:CHECKBOX;c:FIGHTNODE;d:Only climb;");
  Flag(f, &N::bJumpDown, "bJumpDown", "f:EDIT;e:CHECKBOX;c:FIGHTNODE;d:Only jump;");
}

FightNode::FightNode() {
  editorMeshName = qrv::string("waypoint.msh");
  editorMeshColor = vec3(0.5f, 0.0f, 0.0f);
}

FightNode::~FightNode() = default;

CoopFightNode::CoopFightNode() { editorMeshColor = vec3(0.5f, 0.0f, 0.5f); }

// A plain FightNode or a null fails the cast, so a co-op node links to co-op nodes only.
bool CoopFightNode::AcceptsNeighbour(const FightNode* node) const { return dynamic_cast<const CoopFightNode*>(node); }

// ---- creation -------------------------------------------------------------------------

void FightNode::OnCreate() {
  EditorRenderableObject::OnCreate();
  ClearFlag(0x100000 | 0x10000000);
  // The live references come first, since UpdateHideouts builds the active list from them, and
  // HasHideouts and BuildCoverEdges then read that list.
  RememberHideouts();
  if (!aHideouts.empty()) UpdateHideouts();
  // A node without cover is a poor place to linger.
  if (!HasHideouts()) {
    // Each time is replaced only while it still equals its default, and each on its own: 5 and 20
    // become 2 and 20, while 6 and 20 stay as they are.
    if (fOverallTimeMin == kDefaultStayMin) fOverallTimeMin = kBareStayMin;
    if (fOverallTimeMax == kDefaultStayMax) fOverallTimeMax = kBareStayMax;
  }
  BuildCoverEdges();
  // A thrower stands up to throw; it cannot lean out as well.
  if (fForceTimeBTWDynamiteThrows > 0.0f) bCanLean = false;
  // In the editor the node stays active so that it can be worked on; in the game it is only data
  // for the AI.
  if (!(g_pGame && g_pGame->IsGameInEditor())) DeactivateOnModule();
  const auto* game = dynamic_cast<const Game*>(g_pGame);
  if (game && game->IsDebugVisualisation()) SetVisibleInGame(true);
}

void FightNode::OnCreateEditor() {
  EditorRenderableObject::OnCreateEditor();
  RememberHideouts();
  if (!aHideouts.empty()) UpdateHideouts();
}

void FightNode::OnUpdateEditorAttributes() {
  EditorRenderableObject::OnUpdateEditorAttributes();
  RememberHideouts();
  // Runs for an empty list too, unlike at creation: removing the last hideout in the editor has to
  // bring the radius back to 0.
  UpdateHideouts();
}

void FightNode::PostLoad() {
  EditorRenderableObject::PostLoad();
  // Load brings back the centre and the radius but not the active list, so the list is rebuilt
  // here and both values are measured afresh.
  RememberHideouts();
  if (!aHideouts.empty()) UpdateHideouts();
}

void FightNode::UpdateEditorScale() {
  // An intermediate node is drawn at half size even if it is also a jump-over node; the flat shape
  // is for jump-over nodes that are not intermediate.
  const vec3 scale = bIntermediate ? vec3(0.5f, 0.5f, 0.5f) : bJumpOver ? vec3(1.0f, 0.25f, 1.0f) : vec3(1, 1, 1);
  SetLocalScale(scale);
}

void FightNode::SetVisibleInGame(bool visible) { SetMarkerVisibleInGame(*this, visible); }

// ---- neighbours and stay --------------------------------------------------------------

void FightNode::AddNeighbour(FightNode* node) {
  if (!AcceptsNeighbour(node) || node == this) return;
  // Keeps each neighbour in the list once. The link goes one way; whoever wants it both ways adds
  // this node to the other as well.
  if (std::find(aNeighbours.begin(), aNeighbours.end(), node) != aNeighbours.end()) return;
  aNeighbours.push_back(node);
}

float FightNode::GetStayTimeMin(const AIController* controller) const {
  const BehaviorPreset* preset = PresetOf(controller);
  // The preset's factor stretches or shortens the designer's time: 5 s with a factor of 0.5 gives
  // 2.5 s. Without a controller, pawn or preset the plain time holds.
  return preset ? fOverallTimeMin * preset->m_FightNodeStayTimeMod : fOverallTimeMin;
}

float FightNode::GetStayTimeMax(const AIController* controller) const {
  const BehaviorPreset* preset = PresetOf(controller);
  return preset ? fOverallTimeMax * preset->m_FightNodeStayTimeMod : fOverallTimeMax;
}

// ---- holding --------------------------------------------------------------------------

void FightNode::SetOccupant(NewAI* pawn) {
  if (FightData* data = FightDataOf(pawn)) {
    auto* held = dynamic_cast<FightNode*>(data->GetFightNode());
    // Frees the node the pawn held before, but only if that node still names this pawn, so a
    // successor is not thrown out. The old node is found through the pawn's FightData, so this
    // must run before the FightData is pointed at the new node.
    if (held && held != this && held->GetOccupantPawn() == pawn) held->m_Occupant = nullptr;
  }
  m_Occupant = pawn;
}

void FightNode::Release(NewAI* pawn) {
  // Occupancy and reservation are checked apart, so a pawn that leaves does not wipe a reservation
  // made for another.
  if (GetOccupantPawn() == pawn) m_Occupant = nullptr;
  if (GetReservedFor() == pawn) m_ReservedFor = nullptr;
}

IAIScripted* FightNode::GetOccupant() const { return dynamic_cast<IAIScripted*>(GetOccupantPawn()); }

bool FightNode::IsAvailableFor(NewAI* pawn, bool checkExposure) {
  (void)checkExposure;
  if (m_Disabled) return false;
  NewAI* reserved = GetReservedFor();
  NewAI* occupant = GetOccupantPawn();
  // A pawn's own reservation or occupancy does not stand in its way, so the holder can keep asking
  // about its node.
  if ((reserved && reserved != pawn) || (occupant && occupant != pawn)) return false;
  const BehaviorPreset* preset = pawn ? pawn->GetBehaviorPreset() : nullptr;
  // The leash counts only when the preset allows it and the pawn's distance is not negative. With
  // 500 set, a node 499 away passes and one exactly 500 away does not.
  if (preset && preset->m_AllowDistanceFromInitialFightNode && pawn->fDistanceToKeepFromInitialFN >= 0.0f) {
    const FightData* data = FightDataOf(pawn);
    const auto* initial = data ? dynamic_cast<const FightNode*>(data->m_InitialNode) : nullptr;
    // A pawn on a leash with no initial node to measure from is refused every node.
    if (!initial) return false;
    const vec3 apart = initial->GetWorldPosition() - GetWorldPosition();
    if (!(apart.Length() < pawn->fDistanceToKeepFromInitialFN)) return false;
  }
  // One answer a second for every asking pawn.
  if (Now(*this) - m_AvailabilityTime > kAvailabilityPeriod) {
    // The pawn that asks first after the second has run out decides this for all the others until
    // it runs out again. The checks above are made anew for each pawn.
    m_Available = !IsFireNear(pawn);
    m_AvailabilityTime = Now(*this);
  }
  return m_Available;
}

bool FightNode::IsFireNear(const NewAI* pawn) const {
  return pawn && pawn->IsFireNear(GetWorldPosition(), kFireNearRadius);
}

bool FightNode::IsFireNearCached(const NewAI* pawn) {
  // Has its own clock and a wider radius than the availability check, 350 against 250, so the two
  // answers can differ at the same moment.
  if (Now(*this) - m_FireCheckTime > kAvailabilityPeriod) {
    m_FireNear = pawn && pawn->IsFireNear(GetWorldPosition(), kFireNearCachedRadius);
    m_FireCheckTime = Now(*this);
  }
  return m_FireNear;
}

float FightNode::GetArrivalRadius(const AIController* controller) const {
  // A node with a free cannon counts as reached from farthest away, the node marked in the
  // FightData from 50, any other from 25. FindFiringPosition also adds this distance to its goal.
  if (GetUsableCannon()) return 100.0f;
  const FightData* data = controller ? controller->GetFightData() : nullptr;
  return data && data->m_MarkedNode == this ? 50.0f : 25.0f;
}

ControlObject* FightNode::GetUsableCannon() const {
  // Only the first hideout is looked at; a cannon further down the list does not make this a
  // cannon node.
  auto* cannon = dynamic_cast<StationaryCannon*>(GetFirstHideout());
  return cannon && cannon->IsEmpty() && cannon->IsActiveOnModule() ? cannon : nullptr;
}

// The engagement is the lean chosen at this node; its last shot starts the 8 s.
bool FightNode::IsEnemyFarTooLong(const AIController* controller) const {
  const FightData* data = controller ? controller->GetFightData() : nullptr;
  // Without a lean chosen at this very node there is no shot to count from, so the answer is no.
  if (!data || data->GetFightNode() != this || !data->GetChosenLean()) return false;
  const auto* enemy = dynamic_cast<const IControlObject*>(controller->GetActiveEnemy());
  const NewAI* pawn = controller->GetPawn();
  if (!enemy || !pawn || (enemy->GetWorldPosition() - pawn->GetWorldPosition()).Length() < 600.0f) return false;
  // With the last shot at 20 s, this turns true at 28 s, provided the enemy is 600 or more away at
  // that time.
  return Now(*this) - data->m_fLeanFireTime >= 8.0f;
}

bool FightNode::RollOverthrowHideout() const {
  // Only a BrimelASP in first place can be overthrown. A probability of 0 or less ends here,
  // before any roll.
  if (!HasHideouts() || nOverthrowHideoutProb <= 0 || !dynamic_cast<BrimelASP*>(GetFirstHideout())) return false;
  return RandomInt(100) < nOverthrowHideoutProb;
}

float FightNode::GetDistanceToNearest(const std::vector<EnemyInfo*>& ranked) const {
  const auto* nearest = dynamic_cast<const IControlObject*>(FindNearestEnemyOfList(GetWorldPosition(), ranked));
  // The result is a squared distance, so 300 units come back as 90000; FLT_MAX for no enemy loses
  // every comparison for the nearest.
  if (!nearest) return FLT_MAX;
  const vec3 apart = nearest->GetWorldPosition() - GetWorldPosition();
  return Dot(apart, apart);
}

// ---- hideouts -------------------------------------------------------------------------

void FightNode::AddHideout(ModelObject* hideout) {
  if (!hideout) return;
  aHideouts.push_back(hideout);
  RememberHideouts();
  UpdateHideouts();
}

void FightNode::RemoveHideout(ModelObject* hideout) {
  auto found = std::find(aHideouts.begin(), aHideouts.end(), hideout);
  // A hideout that is not listed changes nothing; one listed twice loses its first entry only.
  if (found == aHideouts.end()) return;
  aHideouts.remove_at(static_cast<uint32_t>(found - aHideouts.begin()));
  RememberHideouts();
  UpdateHideouts();
}

void FightNode::ClearHideouts() {
  aHideouts.clear();
  RememberHideouts();
  UpdateHideouts();
}

// Takes live references in the order of aHideouts while its pointers still hold. Later code goes
// through these, so a hideout deleted in play reads as null instead of being touched.
void FightNode::RememberHideouts() {
  m_Listed.clear();
  for (ModelObject* hideout : aHideouts) {
    m_Listed.emplace_back();
    m_Listed.back() = hideout;
  }
}

void FightNode::RebuildActiveHideouts() {
  // Only a difference in length is noticed here. Swapping one hideout for another keeps the
  // length, so code that does so must call RememberHideouts itself.
  if (m_Listed.size() != aHideouts.size()) RememberHideouts();
  m_ActiveHideouts.clear();
  m_ActiveRefs.clear();
  const bool editor = g_pGame && g_pGame->IsGameInEditor();
  for (const LiveObjectRef<ModelObject>& listed : m_Listed) {
    ModelObject* hideout = listed.Get();
    // The editor counts inactive hideouts as well, so the designer sees the full cover; in the
    // game only active ones give any.
    if (!hideout || !(editor || hideout->IsActiveOnModule())) continue;
    m_ActiveHideouts.push_back(hideout);
    m_ActiveRefs.emplace_back();
    // Pointer list and reference list grow together and must stay index for index alike, because
    // GetActiveHideouts prunes one by the other.
    m_ActiveRefs.back() = hideout;
  }
  m_HideoutsCentre = GetBoxCentre(m_ActiveHideouts);
}

const std::vector<ControlObject*>& FightNode::GetActiveHideouts() const {
  // Drops hideouts that have died since the last rebuild. Going from the back keeps the indices
  // still to be visited right after an erase. The stored centre and radius are not touched here.
  for (size_t i = m_ActiveRefs.size(); i-- > 0;) {
    if (m_ActiveRefs[i].Get()) continue;
    m_ActiveRefs.erase(m_ActiveRefs.begin() + static_cast<std::ptrdiff_t>(i));
    m_ActiveHideouts.erase(m_ActiveHideouts.begin() + static_cast<std::ptrdiff_t>(i));
  }
  return m_ActiveHideouts;
}

bool FightNode::HasHideouts() const {
  const std::vector<ControlObject*>& active = GetActiveHideouts();
  // The call above has already pruned the list, so the front entry is a living object;
  // GetFirstHideout relies on that.
  return !active.empty() && active.front();
}

ControlObject* FightNode::GetFirstHideout() const { return HasHideouts() ? m_ActiveHideouts.front() : nullptr; }

void FightNode::UpdateHideouts() {
  RebuildActiveHideouts();
  // Reset before the early return, so a node that lost its last active hideout does not keep the
  // old radius.
  m_HideoutRadius = 0.0f;
  if (m_ActiveHideouts.empty()) return;
  vec3 low, high;
  ObjectsBox(m_ActiveHideouts, low, high);
  // Half the horizontal diagonal of the common box: 60 by 80 gives a diagonal of 100 and a radius
  // of 50. Height plays no part.
  m_HideoutRadius = 0.5f * std::sqrt(HorizontalLengthSq(high - low));
}

vec3 FightNode::GetBoxCentre(const std::vector<ControlObject*>& objects) {
  // A list without any object gives the zero vector, as ObjectsBox would leave the corners unset.
  if (std::none_of(objects.begin(), objects.end(), [](ControlObject* object) { return object != nullptr; }))
    return vec3();
  vec3 low, high;
  ObjectsBox(objects, low, high);
  return (low + high) * 0.5f;
}

vec3 FightNode::GetHideoutsCentre() {
  const vec3 centre = GetBoxCentre(GetActiveHideouts());
  // Cover can be pushed about or partly destroyed. A shift of 6 units keeps the stored centre, one
  // of 12 measures centre and radius again.
  if (LengthSq(centre - m_HideoutsCentre) > kCentreDriftSq) UpdateHideouts();
  return HasHideouts() ? m_HideoutsCentre : GetWorldPosition();
}

int FightNode::CountActiveHideouts() const {
  const std::vector<ControlObject*>& active = GetActiveHideouts();
  return static_cast<int>(std::count_if(active.begin(), active.end(),
                                        [](ControlObject* hideout) { return hideout != nullptr; }));
}

void FightNode::BuildCoverEdges() {
  // No edge list at all means that edges do not matter for this node, and IsBehindCoverEdge then
  // accepts every point.
  m_CoverEdges.reset();
  const std::vector<ControlObject*>& active = GetActiveHideouts();
  CRTTI* dummy = FindGameClass("HideoutDummy");
  // Edges are worked out only for a node whose single active hideout is a HideoutDummy.
  if (!dummy || active.size() != 1 || !active.front() ||
      !active.front()->GetRTTI()->FromClass(dummy))
    return;
  // The eight corners of the box are reduced to their outline seen from above, then laid flat at
  // the height of the lowest corner.
  const std::array<vec3, 8> corners = GetPawnBoxCornersWorld(active.front());
  float lowest = corners[0].y;
  for (const vec3& corner : corners) lowest = std::min(lowest, corner.y);
  std::vector<vec3> outline;
  WrapConvexHullXZ(std::vector<vec3>(corners.begin(), corners.end()), outline, 0.0f, 10.0f);
  // Fewer than three points enclose no area, so there are no sides to test.
  if (outline.size() < 3) return;
  vec3 middle;
  for (vec3& point : outline) {
    point.y = lowest;
    middle = middle + point;
  }
  middle = middle * (1.0f / static_cast<float>(outline.size()));
  std::vector<IControlObject*> ignored(active.begin(), active.end());
  const vec3 raise(0.0f, 120.0f, 0.0f);
  for (size_t i = 0; i < outline.size(); ++i) {
    // Each edge runs from the previous point to the current one; for the first point the previous
    // one is the last, which closes the outline.
    const vec3& previous = outline[i == 0 ? outline.size() - 1 : i - 1];
    const vec3& current = outline[i];
    vec3 direction = (previous + current) * 0.5f - middle;
    const float length = direction.Length();
    if (length > 0.000001f) direction = direction * (1.0f / length);
    // The ray starts 50 units outside the edge and 120 above the base and runs in to the middle.
    // With the edge's midpoint 40 from the middle, it starts 90 away. The dummy itself is ignored,
    // so a hit means some other object.
    const vec3 probe = middle + direction * (length + 50.0f) + raise;
    // Something else stands beside this edge at chest height: real cover.
    if (!RaytestIgnoringList(ignored, probe, middle + raise, 0, 0)) continue;
    if (!m_CoverEdges) m_CoverEdges = std::make_unique<std::vector<vec3>>();
    // Edges are stored as pairs, current point first. IsBehindCoverEdge takes its side from this
    // order, and swapping the two would turn the test round.
    m_CoverEdges->push_back(current);
    m_CoverEdges->push_back(previous);
  }
}

bool FightNode::IsBehindCoverEdge(const vec3& point) const {
  if (!m_CoverEdges) return true;
  const std::vector<vec3>& edges = *m_CoverEdges;
  if (edges.size() < 2) return false;
  for (size_t i = 0; i + 1 < edges.size(); i += 2) {
    const vec3& p0 = edges[i];
    const vec3& p1 = edges[i + 1];
    // The sign of the cross product in the ground plane tells the side. For an edge from x 0, z 0
    // to x 0, z 10, a point at x 5 gives 50 and passes, one at x -5 gives -50 and does not. One
    // edge that passes is enough, and a point exactly on the line fails.
    if ((point.x - p0.x) * (p1.z - p0.z) - (point.z - p0.z) * (p1.x - p0.x) > 0.0f) return true;
  }
  return false;
}

// ---- destination ----------------------------------------------------------------------

void FightNode::ResetDestination() {
  m_Destination = GetWorldPosition();
  // Far enough back that the four-second reuse cannot apply, even at game time 0, so the next
  // GetDestination works the spot out anew.
  m_DestinationTime = -100.0f;
}

vec3 FightNode::GetCoverPoint(const AIController* controller, bool useLeanPoint) {
  if (bUseFNAsAIDestPos) return GetWorldPosition();
  const FightData* data = controller ? controller->GetFightData() : nullptr;
  // A chosen lean brings its own standing point, which goes before the spot behind the cover.
  if (useLeanPoint && data && data->GetChosenLean()) return data->GetChosenLean()->first;
  // Asks without the stored firing position, because that one lies out beside the cover.
  return GetDestination(controller, false);
}

float FightNode::GetNearestEnemyDistance2(const AIController* controller) const {
  // FLT_MAX, as for an empty enemy list; the value is a squared distance here too.
  if (!controller) return FLT_MAX;
  return GetDistanceToNearest(controller->GetRankedEnemies());
}

vec3 FightNode::GetDestination(const AIController* controller, bool useStored) {
  if (bUseFNAsAIDestPos) return GetWorldPosition();
  const FightData* data = controller ? controller->GetFightData() : nullptr;
  // A firing position already chosen wins over the cover spot. Code that needs the cover spot
  // itself passes false.
  if (useStored && data && data->GetFiringPosition()) return *data->GetFiringPosition();
  if (!HasHideouts()) return m_Destination = GetWorldPosition();
  const float now = Now(*this);
  // A zero vector counts as not worked out yet and is never reused.
  if (now - m_DestinationTime <= kDestinationPeriod && LengthSq(m_Destination) != 0.0f) return m_Destination;
  // Stamped before the enemy is looked up, so the node's own position, given when there is no
  // enemy, is also held for the four seconds.
  m_DestinationTime = now;
  const auto* enemy = controller ? dynamic_cast<const IControlObject*>(controller->GetActiveEnemy()) : nullptr;
  if (!enemy) return m_Destination = GetWorldPosition();
  const vec3 enemyAt = enemy->GetWorldPosition();
  if (LengthSq(GetWorldPosition() - enemyAt) <= kKeepDestinationDistanceSq) return m_Destination;
  // Behind the cover as the enemy sees it, at the designer's distance from it.
  const vec3 centre = GetHideoutsCentre();
  vec3 away = centre - enemyAt;
  // Only the direction on the ground counts; an enemy on a roof must not push the spot up or down.
  away.y = 0.0f;
  const float length = away.Length();
  if (length > 0.000001f) away = away * (1.0f / length);
  // With the cover's centre at the origin, the enemy at z -1000, a hideout radius of 50 and
  // fRadius 60, the spot lies at z 110 before it is put on the ground.
  const vec3 spot = SnapNodePointToGround(*this, centre + away * (GetHideoutRadius() + fRadius));
  m_Destination = CheckCoverDestination(controller, spot, centre);
  return m_Destination;
}

// The spot behind the cover must be one the AI can stand on and walk to from
// the cover's side; one against a wall is stepped off it, one it cannot
// stand on gives the node's own position.
vec3 FightNode::CheckCoverDestination(const AIController* controller, const vec3& spot, const vec3& centre) {
  // The cover and the pawn itself would otherwise count as obstacles at the very spot that is
  // tested.
  std::vector<IControlObject*> ignored(GetActiveHideouts().begin(), GetActiveHideouts().end());
  if (NewAI* pawn = controller ? controller->GetPawn() : nullptr) ignored.push_back(pawn);
  SetWayIgnoreList(ignored);
  vec3 pushed;
  const bool free = NewAI::CanStandAtFightNode(*this, spot, centre, &pushed);
  // The ignore list outlives the call that uses it, so it is emptied before any return; later
  // tests would otherwise look through this cover.
  SetWayIgnoreList({});
  if (free) return spot;
  // A zero push means that no place to step to was found. Otherwise the pushed point is used once
  // it is back on the ground.
  if (LengthSq(pushed) == 0.0f) return GetWorldPosition();
  return SnapNodePointToGround(*this, pushed);
}

// ---- firing positions ------------------------------------------------------------------

bool FightNode::FindFiringPosition(AIController* controller, const vec3& aimPoint, vec3& out) {
  NewAI* pawn = controller ? controller->GetPawn() : nullptr;
  auto* enemy = controller ? dynamic_cast<IControlObject*>(controller->GetActiveEnemy()) : nullptr;
  FightData* data = controller ? controller->GetFightData() : nullptr;
  if (!pawn || !enemy || !data) return false;
  const vec3 at = pawn->GetWorldPosition();
  // Measured from the cover spot, not from a firing position chosen earlier, or each new choice
  // would wander further out.
  const vec3 spot = GetDestination(controller, false);
  vec3 facing = enemy->GetWorldPosition() - spot;
  facing.y = 0.0f;
  if (facing.Length() > 0.000001f) facing.Normalize();
  // The level direction at right angles to the enemy: facing along z gives a side along x.
  // m_SideSign, 1 or -1, picks which of the two ways to step.
  const vec3 side = vec3(facing.z, 0.0f, -facing.x) * static_cast<float>(data->m_SideSign);
  float radius = GetHideoutRadius();
  // Without a measured hideout radius the step comes to 120 in all, whatever fRadius is.
  if (radius == 0.0f) radius = 120.0f - fRadius;
  const vec3 step = spot + side * (fRadius + radius);
  // The goal lies one arrival radius past the step, so a pawn that stops that much short of it has
  // still come out to the step.
  const vec3 goal = step + side * GetArrivalRadius(controller);
  // A way that is blocked between pawn and goal rules this side out before any shooting line is
  // tried.
  if (IsSegmentBlocked(goal, controller, at, 0.0f)) return false;
  auto* human = dynamic_cast<NewAIHuman*>(pawn);
  if (!human) return false;
  // Set before the shooting lines are tested, and left set when they fail; a try on the other side
  // overwrites it.
  human->SetSideStepPoint(step);
  const Weapon* weapon = pawn->GetHandWeapon(0);
  const int pose = weapon && weapon->GetWeaponType() == 5 ? 70 : 85;
  IGSObject* target = controller->GetActiveEnemy();
  if (!human->CheckShootingLine(0, pose, target, aimPoint, at, false) &&
      !human->CheckShootingLine(1, pose, target, aimPoint, at, false))
    return false;
  // Written on success only, so a failed try leaves the caller's point alone.
  out = goal;
  return true;
}

bool FightNode::ChooseFiringPosition(AIController* controller) {
  FightData* data = controller ? controller->GetFightData() : nullptr;
  if (!data || !controller->GetActiveEnemy() || !controller->GetPawn()) return false;
  if (data->GetFiringPosition()) {
    const vec3 spot = GetDestination(controller, false);
    // Within 150 of the cover spot, or when a new position is asked for, the old one is dropped
    // and the call reports none. The choice of a new one is left to a later call.
    if (data->m_bNeedNewFiringPosition || LengthSq(controller->GetPawn()->GetWorldPosition() - spot) < 150.0f * 150.0f) {
      data->ClearFiringPosition();
      return false;
    }
  } else {
    // Starting without a position switches sides, so that successive choices alternate between
    // left and right of the cover.
    data->m_SideSign = -data->m_SideSign;
  }
  vec3 aim;
  controller->GetAimPoint(aim);
  vec3 found;
  bool ok = FindFiringPosition(controller, aim, found);
  if (!ok) {
    // The other side gets one try. From 1, the switch above gives -1 and this gives 1 again, so
    // after two failures the sign is back where it began.
    data->m_SideSign = -data->m_SideSign;
    ok = FindFiringPosition(controller, aim, found);
  }
  if (!ok) {
    data->ClearFiringPosition();
    return false;
  }
  data->SetFiringPositionFresh(true);
  data->SetFiringPosition(found);
  return true;
}

// ---- editor ---------------------------------------------------------------------------

void FightNode::OnEditorObjectAdd(IGSObject* added, bool flag) {
  auto* node = dynamic_cast<FightNode*>(added);
  // Both nodes have to agree. A co-op node refuses a plain one, so the two are not linked from
  // either end.
  if (flag || !node || !AcceptsNeighbour(node) || !node->AcceptsNeighbour(this)) return;
  AddNeighbour(node);
  node->AddNeighbour(this);
  EditorMarkAttributeToSave("aNeighbours");
  // Both lists have changed, so both nodes must be marked for saving.
  node->EditorMarkAttributeToSave("aNeighbours");
}

void FightNode::OnEditorObjectClone(IGSObject* source, IGSObject* copy, bool flag) {
  auto* clone = dynamic_cast<FightNode*>(copy);
  if (!clone) return;
  // Without the flag the clone drops the neighbours it copied and starts with its source as the
  // only one, which lets a designer draw a chain by cloning.
  if (!flag) clone->aNeighbours.clear();
  clone->AddNeighbour(dynamic_cast<FightNode*>(source));
  // The clone is meant for another place, so it does not take over the source's cover.
  clone->ClearHideouts();
  clone->EditorMarkAttributeToSave("aNeighbours");
  clone->EditorMarkAttributeToSave("aHideouts");
}

// Taking a node out of a chain bridges the gap with its own neighbours.
void FightNode::OnEditorObjectDel(IGSObject* deleted, const char* field, bool flag) {
  if (!field) return;
  if (std::strcmp(field, "aHideouts") == 0) {
    auto found = std::find(aHideouts.begin(), aHideouts.end(), dynamic_cast<ModelObject*>(deleted));
    // The last hideout fills the gap, so the order changes: removing A from A, B, C leaves C, B. C
    // is then the first hideout, the one that the cannon and overthrow checks look at.
    if (found == aHideouts.end()) return;
    *found = aHideouts[aHideouts.size() - 1];
    aHideouts.remove_at(aHideouts.size() - 1);
    // Needed before UpdateHideouts, as the references still hold the old order and the deleted
    // hideout.
    RememberHideouts();
    EditorMarkAttributeToSave("aHideouts");
    UpdateHideouts();
    return;
  }
  if (flag || std::strcmp(field, "aNeighbours") != 0) return;
  auto* gone = dynamic_cast<FightNode*>(deleted);
  auto found = std::find(aNeighbours.begin(), aNeighbours.end(), gone);
  if (!gone || found == aNeighbours.end()) return;
  aNeighbours.remove_at(static_cast<uint32_t>(found - aNeighbours.begin()));
  // In a chain A, B, C the deletion of B gives A the neighbour C. AddNeighbour leaves out nodes
  // that are already linked and those this node does not accept.
  for (FightNode* next : gone->aNeighbours) {
    if (next && next != this && next != gone) AddNeighbour(next);
  }
  EditorMarkAttributeToSave("aNeighbours");
}

qrv::string FightNode::GetTipText() const {
  qrv::string tip;
  if (aHideouts.empty()) return tip;
  tip += "\nHideouts: ";
  bool first = true;
  for (ModelObject* hideout : aHideouts) {
    if (!hideout) continue;
    if (!first) tip += ", ";
    tip += hideout->GetName();
    first = false;
  }
  return tip;
}

void FightNode::OnRenderVis() {
  const vec3 centre = HasHideouts() ? m_HideoutsCentre : GetWorldPosition();
  const float radius = m_HideoutRadius < 0.000001f ? fRadius : m_HideoutRadius;
  DebugRenderer::DrawCircle(kHideoutRadiusColour, vec3(0.0f, 1.0f, 0.0f), centre, radius);
  // This outer circle has the radius at which GetDestination puts the AI, so the designer sees the
  // distance kept from the cover.
  DebugRenderer::DrawCircle(kKeepRadiusColour, vec3(0.0f, 1.0f, 0.0f), centre, fRadius + m_HideoutRadius);
}

// ---- saves and the dump ---------------------------------------------------------------

void FightNode::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  // The base chunk, the two references and the values after them have no names in the file. Load
  // reads them back purely by order, so both functions must change together.
  ControlObject::Save(&chunk);
  ISGChunk* out = chunk.GetChunk();
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetOccupantPawn()));
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(GetReservedFor()));
  out->WriteVec3(m_HideoutsCentre);
  out->WriteFloat(m_HideoutRadius);
  for (bool flag : {m_Disabled, bCanLean, bForceLean, bJumpOver}) out->WriteBool(flag);
  out->WriteVec3(m_Destination);
  out->WriteFloat(m_DestinationTime);
  out->WriteFloat(m_AvailabilityTime);
  out->WriteBool(m_Available);
  out->WriteBool(m_FireNear);
  out->WriteFloat(m_FireCheckTime);
  // The deaths at the node outlive a quick load, or the scoring forgets them.
  out->WriteInt(m_DeathCount);
}

void FightNode::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk of another kind is left alone, and the node keeps the values it has.
  if (chunk.GetID() != kSaveChunkId) return;
  ControlObject::Load(&chunk);
  ISGChunk* in = chunk.GetChunk();
  m_Occupant = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
  m_ReservedFor = dynamic_cast<NewAI*>(SgLoadObjectRef(&chunk));
  m_HideoutsCentre = in->ReadVec3();
  m_HideoutRadius = in->ReadFloat();
  // The same four flags in the same order as in Save; a different order would load one flag into
  // another without any error.
  for (bool* flag : {&m_Disabled, &bCanLean, &bForceLean, &bJumpOver}) *flag = in->ReadBool();
  m_Destination = in->ReadVec3();
  m_DestinationTime = in->ReadFloat();
  m_AvailabilityTime = in->ReadFloat();
  m_Available = in->ReadBool();
  m_FireNear = in->ReadBool();
  m_FireCheckTime = in->ReadFloat();
  // A chunk that ends before the death count keeps the node's present count instead of reading
  // past its end.
  if (in->DataRemaining() > 0) m_DeathCount = in->ReadInt();
}

void FightNode::DescribeState(std::string& out) {
  const NewAI* occupant = GetOccupantPawn();
  char text[160];
  // A long occupant name is cut to fit the buffer. The names after it go straight into the string
  // and have no such limit.
  std::snprintf(text, sizeof text, "occupant %s disabled %s deaths %d hideouts %d",
                occupant && occupant->GetName()[0] ? occupant->GetName() : "none", m_Disabled ? "yes" : "no",
                m_DeathCount, CountActiveHideouts());
  out += text;
  for (ControlObject* hideout : GetActiveHideouts()) {
    if (!hideout) continue;
    out += ' ';
    out += hideout->GetName()[0] ? hideout->GetName() : "(unnamed)";
  }
  out += " neighbours";
  for (FightNode* node : aNeighbours) {
    if (!node) continue;
    out += ' ';
    out += node->GetName();
  }
  const NewAI* reserved = GetReservedFor();
  if (reserved && reserved->GetName()[0]) out += std::string(" reserved ") + reserved->GetName();
}
