#pragma once
// The horizontal (X, Z) index over the accelerator zones: each query looks
// only at the zones on one root-to-leaf path instead of every zone.

#include "foundation/qrv_vector.h"

class CarAccelerator;

class AcceleratorQuadTree {
 public:
  struct Node {
    float x = 0.0f, z = 0.0f, half = 0.0f;
    Node* children[4] = {nullptr, nullptr, nullptr, nullptr};
    qrv::vector<CarAccelerator*> objects;
    qrv::vector<float> positions;  // x, z pairs as inserted
    qrv::vector<float> radii;
  };

  ~AcceleratorQuadTree() { Free(m_Root), m_Root = nullptr; }

  void Build(float half, float centreX, float centreZ);
  void Insert(CarAccelerator* object, float radius, bool keepAtRoot, float x, float z);
  // Refills the shared candidate list: the root's zones first, then each
  // deeper node's on the way to the point.
  const qrv::vector<CarAccelerator*>& Query(float x, float z);
  void Clear();

  bool IsBuilt() const { return m_Built; }
  int GetCount() const { return m_Count; }

 private:
  static Node* CreateNode(int levels, float half, float x, float z);
  static void Free(Node* node);
  bool ContainsCircle(const Node* node, float radius, float x, float z) const;

  Node* m_Root = nullptr;
  float m_MinX = 0.0f, m_MinZ = 0.0f, m_MaxX = 0.0f, m_MaxZ = 0.0f;
  bool m_Built = false;
  int m_Count = 0;
  qrv::vector<CarAccelerator*> m_Candidates;
};
