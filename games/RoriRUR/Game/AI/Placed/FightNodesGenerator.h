#pragma once
// Fight nodes for open ground. A level may have no node where a fight ends
// up; the generator makes a stock of nodes (plain and coop) and of cover
// markers when the level starts and hands a node out, placed where it is
// asked, to a fight that finds none near its pawn. Pools stay ordered by
// last use, so the node handed out longest ago comes back first, and only
// grow. One per level, made by the single-player module.

#include <list>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "games/RoriRUR/Game/Object/LiveObjectRef.h"

class FightNode;
class HideoutDummy;
class NewAI;

class FightNodesGenerator : public GameObject {
 public:
  static constexpr int kClassId = 0x22205;
  static constexpr int kStartNodes = 50;
  static constexpr int kStartCoopNodes = 10;
  static constexpr int kStartDummies = 50;
  static CRTTIGameScript<FightNodesGenerator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The generator owns the cells; the nodes belong to the level, which may
  // delete them first.
  using NodePool = std::list<LiveObjectRef<FightNode>>;
  using DummyPool = std::list<LiveObjectRef<HideoutDummy>>;

  ~FightNodesGenerator() override;

  // A node at the pawn's feet.
  FightNode* TakeNodeFor(NewAI* pawn);
  // A coop partner is given a coop node, any other pawn a plain one.
  FightNode* TakeNodeAt(const vec3& point, NewAI* pawn);
  // The free node used longest ago, cut loose from the graph and moved to
  // the point; the pool grows by a quarter when every node is held.
  FightNode* TakeFromPool(const vec3& point, NodePool& pool);
  // Takes the node out of the neighbour lists of the nodes it names.
  static void DetachNode(FightNode* node);

  const NodePool& GetNodePool() const { return m_Nodes; }
  const NodePool& GetCoopPool() const { return m_CoopNodes; }
  const DummyPool& GetDummyPool() const { return m_Dummies; }

  void OnCreate() override;
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

 private:
  FightNode* MakeNode(CRTTI* record, const std::string& name, NodePool& pool);
  void MakeDummy(int number);
  void Forget();

  NodePool m_Nodes;
  NodePool m_CoopNodes;
  DummyPool m_Dummies;
};

// The level's generator; null between levels (the generator clears it when it goes).
extern FightNodesGenerator* g_pFightNodesGenerator;
