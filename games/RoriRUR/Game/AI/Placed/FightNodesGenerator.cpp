/*
 * Keeps separate stocks of plain and coop fight nodes and puts one at whatever point an AI needs
 * to fight from. Creation fills both stocks and also makes a set of hideout dummies. A request
 * picks the stock by the kind of pawn, reuses the first free node or makes more, then strips old
 * links and hideouts before moving the node. Nothing here reserves the result: until the caller
 * sets an occupant or reservation, the node still counts as free and a later request can return it
 * again.
 */
#include "games/RoriRUR/Game/AI/Placed/FightNodesGenerator.h"

#include <algorithm>
#include <cstdio>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Placed/FightNode.h"
#include "games/RoriRUR/Game/AI/Placed/HideoutDummy.h"
#include "games/RoriRUR/Game/AI/Routines/FightNodeRoutes.h"

CRTTIGameScript<FightNodesGenerator> FightNodesGenerator::s_RTTI("FightNodesGenerator", FightNodesGenerator::kClassId,
                                                                 &NoRTTIFields, &GameObject::s_RTTI);

FightNodesGenerator* g_pFightNodesGenerator = nullptr;

namespace {

constexpr const char* kDummyMesh = "ODECylinder.msh";

std::string Numbered(const char* stem, int number) { return std::string(stem) + std::to_string(number); }

}  // namespace

FightNodesGenerator::~FightNodesGenerator() { Forget(); }

// Runs from both OnDestroy and the destructor; the check keeps a dying generator from clearing a
// pointer that names another one.
void FightNodesGenerator::Forget() {
  if (g_pFightNodesGenerator == this) g_pFightNodesGenerator = nullptr;
}

void FightNodesGenerator::OnCreate() {
  GameObject::OnCreate();
  for (int i = 1; i <= kStartNodes; ++i) MakeNode(&FightNode::s_RTTI, Numbered("FightNode(FNGen)", i), m_Nodes);
  for (int i = 1; i <= kStartCoopNodes; ++i)
    MakeNode(&CoopFightNode::s_RTTI, Numbered("CoopFightNode(FNGen)", i), m_CoopNodes);
  for (int i = 1; i <= kStartDummies; ++i) MakeDummy(i);
}

void FightNodesGenerator::OnDestroy() {
  Forget();
  GameObject::OnDestroy();
}

FightNode* FightNodesGenerator::MakeNode(CRTTI* record, const std::string& name, NodePool& pool) {
  auto* node = dynamic_cast<FightNode*>(CreateObject(record, false, name.c_str()));
  if (!node) return nullptr;
  node->SetWorldPosition(vec3());
  // A placed node sleeps on the module once made; the generator's are
  // handed out at once, so they wake.
  node->ActivateOnModule();
  pool.emplace_back().Set(node);
  return node;
}

void FightNodesGenerator::MakeDummy(int number) {
  // Creation is split in two so that the mesh name is already set when CompleteCreation runs.
  auto* dummy = dynamic_cast<HideoutDummy*>(CreateObjectUncreated(&HideoutDummy::s_RTTI, nullptr));
  if (!dummy) return;
  dummy->m_sMeshName = qrv::string(kDummyMesh);
  dummy->CompleteCreation(false);
  dummy->SetName(Numbered("HideoutDummy(FNGen)", number).c_str());
  dummy->SetWorldPosition(vec3());
  dummy->ActivateOnModule();
  m_Dummies.emplace_back().Set(dummy);
}

FightNode* FightNodesGenerator::TakeNodeFor(NewAI* pawn) {
  return pawn ? TakeNodeAt(pawn->GetWorldPosition(), pawn) : nullptr;
}

// A null pawn draws from the plain nodes.
FightNode* FightNodesGenerator::TakeNodeAt(const vec3& point, NewAI* pawn) {
  return TakeFromPool(point, pawn && pawn->IsCoopAI() ? m_CoopNodes : m_Nodes);
}

FightNode* FightNodesGenerator::TakeFromPool(const vec3& point, NodePool& pool) {
  auto free = std::find_if(pool.begin(), pool.end(), [](const LiveObjectRef<FightNode>& cell) {
    FightNode* node = cell.Get();
    // A cell whose node was deleted reads as null and is passed over, but it stays in the pool and
    // still counts in its size.
    return node && node->IsFree();
  });
  FightNode* node = nullptr;
  if (free != pool.end()) {
    node = free->Get();
    // The pool stays ordered by last use.
    pool.splice(pool.end(), pool, free);
  } else {
    CRTTI* record = &pool == &m_CoopNodes ? static_cast<CRTTI*>(&CoopFightNode::s_RTTI) : &FightNode::s_RTTI;
    const int count = static_cast<int>(pool.size());
    // A pool cut below four by a level that deleted its nodes still grows.
    const int grow = std::max(1, count / 4);
    // With 10 cells this makes two nodes, numbered 11 and 12, and hands out the last; the other
    // stays free for later requests.
    for (int i = 0; i < grow; ++i) {
      if (FightNode* made = MakeNode(record, Numbered("Node(FNGen)", count + i + 1), pool)) node = made;
    }
  }
  if (!node) return nullptr;
  // Must come before the clear below, since the node's own neighbour list is what leads to the
  // links pointing back at it.
  DetachNode(node);
  node->aNeighbours.clear();
  node->ClearHideouts();
  node->SetWorldPosition(point);
  // The cached component may still count the node among its old links.
  ResetFightNodeSearches();
  return node;
}

void FightNodesGenerator::DetachNode(FightNode* node) {
  if (!node) return;
  for (FightNode* neighbour : node->aNeighbours) {
    // Skipping itself also avoids resizing the list this loop is walking.
    if (!neighbour || neighbour == node) continue;
    auto& links = neighbour->aNeighbours;
    // Drops repeated links too: A, node, B, node becomes A, B and the size falls from 4 to 2.
    FightNode** kept = std::remove(links.begin(), links.end(), node);
    links.resize(static_cast<uint32_t>(kept - links.begin()), nullptr);
  }
}

void FightNodesGenerator::DescribeState(std::string& out) {
  auto held = [](const NodePool& pool) {
    return std::count_if(pool.begin(), pool.end(), [](const LiveObjectRef<FightNode>& cell) {
      const FightNode* node = cell.Get();
      return node && !node->IsFree();
    });
  };
  char line[160];
  std::snprintf(line, sizeof line, "nodes %zu (held %ld) coop nodes %zu (held %ld) dummies %zu", m_Nodes.size(),
                static_cast<long>(held(m_Nodes)), m_CoopNodes.size(), static_cast<long>(held(m_CoopNodes)),
                m_Dummies.size());
  out += line;
}
