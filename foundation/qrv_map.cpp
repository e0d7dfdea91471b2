/*
 * Balances the map's red-black tree on bare links, so no key or value type is needed here.
 * Insertion and erasure both repair from the changed spot towards the root, and take the root by
 * reference because a rotation can replace it. Null children count as black. Parent links must
 * stay exact, since the successor walk and both repairs climb by them.
 */
#include "foundation/qrv_map.h"

namespace qrv::detail {
namespace {

bool RbIsRed(const rb_link* n) { return n != nullptr && n->red; }

// Leaves old_child's own links as they were; the caller re-hangs or drops it.
void RbReplaceChild(rb_link* old_child, rb_link* new_child, rb_link*& root) {
  rb_link* parent = old_child->parent;
  if (parent == nullptr) {
    root = new_child;
  } else if (parent->left == old_child) {
    parent->left = new_child;
  } else {
    parent->right = new_child;
  }
  if (new_child != nullptr) new_child->parent = parent;
}

// x must have a right child y. The keys of y's left subtree lie between x and y, so it can move
// under x without breaking the order.
void RbRotateLeft(rb_link* x, rb_link*& root) {
  rb_link* y = x->right;
  x->right = y->left;
  if (y->left != nullptr) y->left->parent = x;
  RbReplaceChild(x, y, root);
  y->left = x;
  x->parent = y;
}

void RbRotateRight(rb_link* x, rb_link*& root) {
  rb_link* y = x->left;
  x->left = y->right;
  if (y->right != nullptr) y->right->parent = x;
  RbReplaceChild(x, y, root);
  y->right = x;
  x->parent = y;
}

// One side of the erase repair; mirrored by swapping the roles of the children.
// Returns true when the tree is whole again.
template <bool kLeft>
bool RbEraseStep(rb_link*& x, rb_link*& parent, rb_link*& root) {
  auto near = [](rb_link* n) -> rb_link*& { return kLeft ? n->left : n->right; };
  auto far = [](rb_link* n) -> rb_link*& { return kLeft ? n->right : n->left; };
  auto rotate_toward = [&root](rb_link* n) { kLeft ? RbRotateLeft(n, root) : RbRotateRight(n, root); };
  auto rotate_away = [&root](rb_link* n) { kLeft ? RbRotateRight(n, root) : RbRotateLeft(n, root); };

  rb_link* sibling = far(parent);  // never null: x's side lost a black node
  // A red sibling has black children, so this rotation gives x a black sibling, which the cases
  // below need.
  if (sibling->red) {
    sibling->red = false;
    parent->red = true;
    rotate_toward(parent);
    sibling = far(parent);
  }
  // Reddening the sibling makes both sides equally short of one black, so the shortage moves up to
  // the parent.
  if (!RbIsRed(sibling->left) && !RbIsRed(sibling->right)) {
    sibling->red = true;
    x = parent;
    parent = x->parent;
    return false;
  }
  // The last rotation needs a red far child, so a red near child is first turned outwards.
  if (!RbIsRed(far(sibling))) {
    near(sibling)->red = false;
    sibling->red = true;
    rotate_away(sibling);
    sibling = far(parent);
  }
  sibling->red = parent->red;
  parent->red = false;
  far(sibling)->red = false;
  rotate_toward(parent);
  x = root;
  return true;
}

}  // namespace

rb_link* rb_leftmost(rb_link* n) {
  if (n == nullptr) return nullptr;
  while (n->left != nullptr) n = n->left;
  return n;
}

rb_link* rb_successor(rb_link* n) {
  // Without a right subtree the successor is the first ancestor reached from its left side; past
  // the largest key this gives null.
  if (n->right != nullptr) return rb_leftmost(n->right);
  while (n->parent != nullptr && n == n->parent->right) n = n->parent;
  return n->parent;
}

void rb_insert_rebalance(rb_link* n, rb_link*& root) {
  n->red = true;
  while (n != root && n->parent->red) {
    rb_link* parent = n->parent;
    rb_link* grand = parent->parent;  // a red parent is never the root
    bool parent_is_left = parent == grand->left;
    rb_link* uncle = parent_is_left ? grand->right : grand->left;
    if (RbIsRed(uncle)) {
      parent->red = false;
      uncle->red = false;
      grand->red = true;
      n = grand;
      continue;
    }
    if (parent_is_left) {
      // An inner grandchild is first turned to the outside, as rotating grand alone would leave
      // the two reds adjacent.
      if (n == parent->right) {
        RbRotateLeft(parent, root);
        parent = n;
      }
      RbRotateRight(grand, root);
    } else {
      if (n == parent->left) {
        RbRotateRight(parent, root);
        parent = n;
      }
      RbRotateLeft(grand, root);
    }
    parent->red = false;
    grand->red = true;
    break;
  }
  root->red = false;
}

void rb_erase(rb_link* z, rb_link*& root) {
  rb_link* x = nullptr;
  // Kept apart from x, because x may be null and then has no parent link.
  rb_link* x_parent = nullptr;
  bool removed_red = z->red;
  if (z->left == nullptr || z->right == nullptr) {
    x = z->left != nullptr ? z->left : z->right;
    x_parent = z->parent;
    RbReplaceChild(z, x, root);
  } else {
    // For z = 10 with right child 15, whose left child is 12, y is 12 and its right child takes
    // its old place.
    rb_link* y = rb_leftmost(z->right);  // takes z's place and colour
    removed_red = y->red;
    x = y->right;
    if (y->parent == z) {
      x_parent = y;
    } else {
      x_parent = y->parent;
      RbReplaceChild(y, x, root);
      y->right = z->right;
      y->right->parent = y;
    }
    RbReplaceChild(z, y, root);
    y->left = z->left;
    y->left->parent = y;
    y->red = z->red;
  }
  // Taking out a red node changes no path's count of black nodes.
  if (removed_red) return;
  while (x != root && !RbIsRed(x)) {
    bool done = x == x_parent->left ? RbEraseStep<true>(x, x_parent, root) : RbEraseStep<false>(x, x_parent, root);
    if (done) break;
  }
  if (x != nullptr) x->red = false;
}

}  // namespace qrv::detail
