/*
 * Builds an index of the level's navipoints and vehicles, then answers ride, route and skip
 * questions from it. IndexLevel fills the lists and maps that the other methods read, and it runs
 * at creation and again on the first frame. They hold plain pointers to level objects that this
 * class does not own. The ride itself is described by CurrentTransport and TransportInProgress,
 * which callers set through the header's setters; the skip and rider checks read the vehicle
 * through ITransportRide. Leaving a mission is a fade followed by a timed call that runs the
 * module's action chain.
 */
#include "games/RoriRUR/Game/AI/TransportSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "platform/engine/level/level.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Dialogs/Navipoint.h"

CRTTIGameScript<TransportSystem> TransportSystem::s_RTTI("TransportSystem", TransportSystem::kClassId, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
// These method records are the handles that CallMethodIn and DisableCallMethod take, so a method
// that is to be run later by timer needs one.
const CRTTIVoidMethod g_TransportSystemFadeInMethod(&TransportSystem::s_RTTI, "FadeIn",
                                                    &ScriptMethod<TransportSystem, &TransportSystem::FadeIn>);
const CRTTIVoidMethod g_TransportSystemFadeOutMethod(&TransportSystem::s_RTTI, "FadeOut",
                                                     &ScriptMethod<TransportSystem, &TransportSystem::FadeOut>);
const CRTTIVoidMethod g_TransportSystemFadeOutAndInvokeActionsMethod(
    &TransportSystem::s_RTTI, "FadeOutAndInvokeActions",
    &ScriptMethod<TransportSystem, &TransportSystem::FadeOutAndInvokeActions>);
const CRTTIVoidMethod g_TransportSystemInvokeOnPlayerTransportedOutOfMissionMethod(
    &TransportSystem::s_RTTI, "InvokeOnPlayerTransportedOutOfMission",
    &ScriptMethod<TransportSystem, &TransportSystem::InvokeOnPlayerTransportedOutOfMission>);

namespace {

// The fade window of the running level.
constexpr int kLevelFadeWindow = 1;

float NavipointDistance(const Navipoint* a, const Navipoint* b) { return a->GetDistanceTo(b); }

// An object that is null or has an empty name shows as "?", so the state text keeps a word in that
// place.
const char* NameOf(const IGSObject* object) { return object && *object->GetName() ? object->GetName() : "?"; }

}  // namespace

void TransportSystem::OnPostCreate() {
  GameObject::OnPostCreate();
  ClearGSOFlags(1);
  TransportState = 0;
  TransportPosition = vec3();
  CurrentTransport = nullptr;
  FadeOutTime = 3.0f;
  FadeInTime = 5.0f;
  TransportValue = 1.0f;
  IndexLevel();
}

// The pass made in OnPostCreate does not set m_Indexed, so the first frame indexes a second time
// and replaces the earlier result. Later frames return at once.
void TransportSystem::OnFrame() {
  GameObject::OnFrame();
  if (m_Indexed) return;
  m_Indexed = true;
  IndexLevel();
}

// Everything is cleared first, so the method can be run again without leaving duplicates or
// pointers from the last pass. Without a level the index stays empty.
void TransportSystem::IndexLevel() {
  AllNavipoints.clear();
  FirstNavipoints.clear();
  LastNavipoints.clear();
  RouteMap.clear();
  TransportMap.clear();
  const ILevel* level = GetLevel();
  if (!level) return;
  // The whole terrain, as far up and down as it may be flown or sailed.
  const vec3 origin = level->GetTerrainOrigin();
  const vec3 size = level->GetTerrainSize();
  // The box spans the terrain in x and z: an origin of -500 with a size of 2000 reaches from -500
  // to 1500. The height limits are simply far beyond any terrain.
  const vec3 minimum(origin.x, -1.0e9f, origin.z);
  const vec3 maximum(origin.x + size.x, 1.0e9f, origin.z + size.z);
  for (IGSObject* object : level->FindObjectsInExtents(&Navipoint::s_RTTI, minimum, maximum)) {
    auto* navipoint = dynamic_cast<Navipoint*>(object);
    if (!navipoint) continue;
    AllNavipoints.push_back(navipoint);
    // The two flags are tested apart, so a navipoint marked as both first and last goes into both
    // lists.
    if (navipoint->bIsLast) LastNavipoints.push_back(navipoint);
    if (navipoint->bIsFirst) FirstNavipoints.push_back(navipoint);
  }
  // This needs the complete list of first navipoints. Each route is the set of navipoints that can
  // be reached from its first one, which is itself included.
  for (Navipoint* first : FirstNavipoints) {
    std::set<Navipoint*> route;
    WalkRoute(first, first, route);
    RouteMap[first] = route;
  }
  // A kind gets the first object the level returns for its class, and further ones are ignored. If
  // the class is unknown or no object is found, the kind has no entry and GetTransport gives null.
  for (const auto& [kind, className] : {std::pair<int, const char*>{kHelicopter, "TransportHelicopter"},
                                        std::pair<int, const char*>{kBoat, "TransportBoat"}}) {
    CRTTI* record = FindGameClass(className);
    if (!record) continue;
    const std::vector<IGSObject*> found = level->FindObjectsInExtents(record, minimum, maximum);
    if (!found.empty()) TransportMap[kind] = found.front();
  }
  // Indexing also ends the in-progress state, while CurrentTransport is left as it was.
  TransportInProgress = false;
  FirstNavipoints.shrink_to_fit();
}

// Depth-first walk that spreads the first navipoint's lead and transport kind over everything
// linked to it. The kind is written to a neighbour before the walk enters it, so the boat test
// below sees the inherited kind. A navipoint reachable from two first ones keeps the values of the
// route walked last.
void TransportSystem::WalkRoute(Navipoint* first, Navipoint* at, std::set<Navipoint*>& route) {
  route.insert(at);
  if (at->eTransport == ETransport::_BOAT) {
    vec3 position = at->GetWorldPosition();
    // Boat navipoints are lifted or lowered to the water surface; x and z stay, and in a level
    // without water the height stays too.
    if (const ILevel* level = GetLevel(); level && level->HasWater()) position.y = level->GetWaterLevel();
    at->SetWorldPosition(position);
  }
  for (Navipoint* neighbour : at->aNeighbours) {
    if (!neighbour) continue;
    neighbour->eLead = first->eLead;
    neighbour->eTransport = first->eTransport;
    // Neighbours may link back to each other, and this test is what ends the recursion on such
    // loops.
    if (!route.count(neighbour)) WalkRoute(first, neighbour, route);
  }
}

void TransportSystem::OnDestroy() {
  AllNavipoints.clear();
  RouteMap.clear();
  TransportMap.clear();
  FirstNavipoints.clear();
  LastNavipoints.clear();
  CurrentTransport = nullptr;
  GameObject::OnDestroy();
}

// The window is looked up on each call and may be null, so callers test the result before they
// fade.
IFadeWindowLink* TransportSystem::Fader() const {
  auto* windows = dynamic_cast<IFadeWindowsLink*>(g_GameMenuModules.fadeOutModule);
  return windows ? windows->GetFadeWindowLink(kLevelFadeWindow) : nullptr;
}

void TransportSystem::FadeIn() {
  if (IFadeWindowLink* fader = Fader()) fader->FadeIn(CRTTIVoidFunctor(), FadeInTime, false);
}

void TransportSystem::FadeOut() {
  if (IFadeWindowLink* fader = Fader()) fader->FadeOut(CRTTIVoidFunctor(), "", FadeOutTime, false);
}

// The delay equals the length of the fade, so with the default 3.0 the actions start as the fade
// ends. The old timed call is dropped before the new one is made; in the other order the new one
// would be dropped. The call is timed even when there is no fade window.
void TransportSystem::FadeOutAndInvokeActions() {
  FadeOut();
  DisableCallMethod(&g_TransportSystemInvokeOnPlayerTransportedOutOfMissionMethod);
  CallMethodIn(&g_TransportSystemInvokeOnPlayerTransportedOutOfMissionMethod, FadeOutTime);
}

// Does nothing unless the running level is a single-player module, since the action chain belongs
// to that module.
void TransportSystem::InvokeOnPlayerTransportedOutOfMission() {
  if (const auto* module = dynamic_cast<const BrimelModuleSingle*>(GetLevel()))
    RunActionChain(module->aOnPlayerTransportedOutOfMission);
}

// A null CurrentTransport fails the cast and gives false. Any rider will do here;
// IsPlayerInTransport is the method that compares the rider with the player.
bool TransportSystem::IsSkipPossible() const {
  const auto* ride = dynamic_cast<const ITransportRide*>(CurrentTransport);
  return TransportInProgress && ride && ride->GetRider() && !ride->HasArrived();
}

// The lead of the navipoint the vehicle is at decides what a skip means. Without a vehicle or a
// current navipoint nothing happens.
void TransportSystem::SkipTransport() {
  auto* ride = dynamic_cast<ITransportRide*>(CurrentTransport);
  const Navipoint* at = ride ? ride->GetCurrentNavipoint() : nullptr;
  if (!at) return;
  switch (at->eLead) {
    case ENavipointLead::_LEAD_IN:
    case ENavipointLead::_LEAD_IN_OUT:
      // On the way in, the picture is brought back first, then the vehicle jumps to the route's
      // end and arrives there.
      if (IFadeWindowLink* fader = Fader()) fader->ForceFadeIn();
      ride->SkipToRouteEnd(true);
      ride->Arrive();
      break;
    case ENavipointLead::_LEAD_OUT:
      // On the way out the mission is left at once. A fade that is still waiting on its timer is
      // dropped first, or it would start the fade and the action timer over again.
      DisableCallMethod(&g_TransportSystemFadeOutAndInvokeActionsMethod);
      FadeOut();
      DisableCallMethod(&g_TransportSystemInvokeOnPlayerTransportedOutOfMissionMethod);
      CallMethodIn(&g_TransportSystemInvokeOnPlayerTransportedOutOfMissionMethod, FadeOutTime);
      break;
    default: break;
  }
}

bool TransportSystem::IsPlayerInTransport(int transport) const {
  const auto* module = dynamic_cast<const BrimelModuleSingle*>(GetLevel());
  const IGSObject* player = module ? module->GetPlayer() : nullptr;
  const auto* ride = dynamic_cast<const ITransportRide*>(CurrentTransport);
  if (!player || !ride) return false;
  // kAnyTransport skips the comparison of kinds. Asking for 2 while the player rides a vehicle of
  // kind 1 gives false.
  if (transport != kAnyTransport && transport != ride->GetTransportKind()) return false;
  return ride->GetRider() == player;
}

ITransportVehicle* TransportSystem::GetTransport(int kind) const {
  auto it = TransportMap.find(kind);
  return it == TransportMap.end() ? nullptr : dynamic_cast<ITransportVehicle*>(it->second);
}

// A* search over the neighbour links, where g is the distance travelled and h the distance left to
// the goal. When from and to are the same the route holds that one navipoint. When the goal cannot
// be reached the result is false and route is left untouched.
bool TransportSystem::FindRoute(Navipoint* from, Navipoint* to, std::vector<Navipoint*>& route) const {
  if (!from || !to) return false;
  struct Node {
    Navipoint* navipoint;
    int parent;
    float g, h;
  };
  // Nodes are only ever appended, so the indices kept in open, closed and parent stay valid while
  // the vector grows. A parent of -1 marks the start and ends the walk back.
  std::vector<Node> nodes{{from, -1, 0.0f, NavipointDistance(from, to)}};
  std::vector<int> open{0}, closed;
  auto find = [&nodes](const std::vector<int>& list, const Navipoint* navipoint) {
    return std::find_if(list.begin(), list.end(), [&](int i) { return nodes[static_cast<size_t>(i)].navipoint == navipoint; });
  };
  while (!open.empty()) {
    std::stable_sort(open.begin(), open.end(), [&nodes](int a, int b) {
      return nodes[static_cast<size_t>(a)].g + nodes[static_cast<size_t>(a)].h <
             nodes[static_cast<size_t>(b)].g + nodes[static_cast<size_t>(b)].h;
    });
    const int current = open.front();
    open.erase(open.begin());
    closed.push_back(current);
    if (nodes[static_cast<size_t>(current)].navipoint == to) {
      std::vector<Navipoint*> path;
      for (int i = current; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
        path.push_back(nodes[static_cast<size_t>(i)].navipoint);
      std::reverse(path.begin(), path.end());
      route = path;
      return true;
    }
    // The pointer is copied out because the push_back below may move the nodes.
    Navipoint* at = nodes[static_cast<size_t>(current)].navipoint;
    for (Navipoint* neighbour : at->aNeighbours) {
      if (!neighbour) continue;
      const float g = nodes[static_cast<size_t>(current)].g + NavipointDistance(at, neighbour);
      auto inOpen = find(open, neighbour);
      // A neighbour known at g 8 and now reached at 5 + 2 = 7 is replaced by a new node, while one
      // reached at 9 is passed over. Removing the old index from its list keeps each navipoint in
      // one list at most, once.
      if (inOpen != open.end() && nodes[static_cast<size_t>(*inOpen)].g <= g) continue;
      auto inClosed = find(closed, neighbour);
      if (inClosed != closed.end() && nodes[static_cast<size_t>(*inClosed)].g <= g) continue;
      if (inOpen != open.end()) open.erase(inOpen);
      if (inClosed != closed.end()) closed.erase(inClosed);
      nodes.push_back(Node{neighbour, current, g, NavipointDistance(neighbour, to)});
      open.push_back(static_cast<int>(nodes.size()) - 1);
    }
  }
  return false;
}

// The routes and vehicle maps are not written, since IndexLevel builds them from the level.
void TransportSystem::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  GameObject::Save(&chunk);
  SgSaveObjectRef(&chunk, dynamic_cast<ISaveGame*>(CurrentTransport));
}

void TransportSystem::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  // A chunk with another id leaves the object as it was.
  if (chunk.GetID() != kSaveChunkId) return;
  GameObject::Load(&chunk);
  CurrentTransport = dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk));
}

void TransportSystem::DescribeState(std::string& out) {
  char text[160];
  std::snprintf(text, sizeof text, "navipoints=%zu routes=%zu", AllNavipoints.size(), RouteMap.size());
  out += text;
  // In the level's order of the first navipoints, the same in every run.
  for (Navipoint* first : AllNavipoints) {
    // RouteMap is keyed by address, so its own order could differ between runs; walking
    // AllNavipoints and looking each one up avoids that. The inner loop does the same for the set.
    auto found = RouteMap.find(first);
    if (found == RouteMap.end()) continue;
    const std::set<Navipoint*>& route = found->second;
    out += std::string(" route ") + NameOf(first) + "[";
    bool comma = false;
    for (const Navipoint* navipoint : AllNavipoints) {
      if (!route.count(const_cast<Navipoint*>(navipoint))) continue;
      if (comma) out += ",";
      out += NameOf(navipoint);
      comma = true;
    }
    std::snprintf(text, sizeof text, "] kind=%d lead=%d", static_cast<int>(first->eTransport),
                  static_cast<int>(first->eLead));
    out += text;
  }
  out += " helicopter ";
  // The count test comes first because operator[] would add a null entry for a missing kind.
  out += TransportMap.count(kHelicopter) ? NameOf(TransportMap[kHelicopter]) : "none";
  out += " boat ";
  out += TransportMap.count(kBoat) ? NameOf(TransportMap[kBoat]) : "none";
  out += " current ";
  out += CurrentTransport ? NameOf(CurrentTransport) : "none";
  out += TransportInProgress ? " riding" : " idle";
}
