/*
 * Stores zones in a fixed four-level tree of squares and collects the candidates for a point.
 * Insert puts a zone into the deepest node that holds its whole circle, so Query finds it by
 * walking down the single path of nodes around the point. Build must come before Insert, which
 * ignores zones while there is no root.
 */
#include "race/RaceCar/AcceleratorQuadTree.h"

#include <algorithm>

void AcceleratorQuadTree::Build(float half, float centreX, float centreZ) {
  Free(m_Root);
  m_MinX = centreX - half;
  m_MaxX = centreX + half;
  m_MinZ = centreZ - half;
  m_MaxZ = centreZ + half;
  m_Root = CreateNode(4, half, centreX, centreZ);
  m_Count = 0;
  m_Built = true;
}

void AcceleratorQuadTree::Clear() {
  Free(m_Root);
  m_Root = nullptr;
  m_Count = 0;
  m_Built = false;
}

// Four levels make 1 + 4 + 16 + 64 = 85 nodes; a root half size of 800 gives leaves with a half
// size of 100. Leaves have four null children.
AcceleratorQuadTree::Node* AcceleratorQuadTree::CreateNode(int levels, float half, float x, float z) {
  if (levels < 1) return nullptr;
  Node* node = new Node;
  node->x = x;
  node->z = z;
  node->half = half;
  const float h = half * 0.5f;
  node->children[0] = CreateNode(levels - 1, h, x + h, z + h);
  node->children[1] = CreateNode(levels - 1, h, x - h, z + h);
  node->children[2] = CreateNode(levels - 1, h, x + h, z - h);
  node->children[3] = CreateNode(levels - 1, h, x - h, z - h);
  return node;
}

void AcceleratorQuadTree::Free(Node* node) {
  if (!node) return;
  for (Node* child : node->children) Free(child);
  delete node;
}

bool AcceleratorQuadTree::ContainsCircle(const Node* node, float radius, float x, float z) const {
  if (!node) return false;
  // The circle is cut to the root's bounds first. The upper edges are compared strictly, to match
  // the half-open squares in Query, so a circle reaching the root's upper edge fits no child and
  // stays at the root.
  const float lowX = std::max(x - radius, m_MinX), highX = std::min(x + radius, m_MaxX);
  const float lowZ = std::max(z - radius, m_MinZ), highZ = std::min(z + radius, m_MaxZ);
  return node->x - node->half <= lowX && node->z - node->half <= lowZ && node->x + node->half > highX &&
         node->z + node->half > highZ;
}

void AcceleratorQuadTree::Insert(CarAccelerator* object, float radius, bool keepAtRoot, float x, float z) {
  if (!m_Root) return;
  ++m_Count;
  Node* node = m_Root;
  while (!keepAtRoot) {
    Node* next = nullptr;
    for (Node* child : node->children) {
      if (ContainsCircle(child, radius, x, z)) {
        next = child;
        break;
      }
    }
    // A circle that crosses a border between children stays in the parent, where queries from
    // either side meet it.
    if (!next) break;
    node = next;
  }
  node->objects.push_back(object);
  node->positions.push_back(x);
  node->positions.push_back(z);
  node->radii.push_back(radius);
}

const qrv::vector<CarAccelerator*>& AcceleratorQuadTree::Query(float x, float z) {
  m_Candidates.clear();
  const Node* node = m_Root;
  while (node) {
    for (CarAccelerator* object : node->objects) m_Candidates.push_back(object);
    const Node* next = nullptr;
    for (const Node* child : node->children) {
      // A point on a shared border belongs to the child on the higher side, so one child at most
      // matches. A point outside the root still gets the root's own zones.
      if (child && child->x - child->half <= x && x < child->x + child->half && child->z - child->half <= z &&
          z < child->z + child->half) {
        next = child;
        break;
      }
    }
    node = next;
  }
  return m_Candidates;
}
