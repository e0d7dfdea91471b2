#pragma once
// The ordered map: a red-black tree whose leaves are null pointers (no
// sentinel node). Keys are ordered by operator< (strings compare as texts,
// integers numerically). The balancing itself is not a template and lives in
// qrv_map.cpp, so every key type shares one copy of it.

#include "foundation/qrv_fwd.h"

#include <cstdint>
#include <utility>

namespace qrv {

namespace detail {
struct rb_link {
  rb_link* left;
  rb_link* parent;
  rb_link* right;
  bool red;
};

rb_link* rb_leftmost(rb_link* n);
rb_link* rb_successor(rb_link* n);
// n is already hung under its parent; recolours and rotates up to the root.
void rb_insert_rebalance(rb_link* n, rb_link*& root);
// Unlinks n from the tree and restores the red-black rules.
void rb_erase(rb_link* n, rb_link*& root);
}  // namespace detail

template <typename K, typename V>
class map {
 public:
  struct node : detail::rb_link {
    K key;
    V value;
  };

  class iterator {
   public:
    iterator() = default;
    explicit iterator(node* n) : node_(n) {}
    node& operator*() const { return *node_; }
    node* operator->() const { return node_; }
    iterator& operator++() {
      node_ = static_cast<node*>(detail::rb_successor(node_));
      return *this;
    }
    bool operator==(const iterator& other) const { return node_ == other.node_; }

   private:
    friend class map;
    node* node_ = nullptr;
  };

  map() = default;
  // A copy keeps the tree's shape and colours, node by node.
  map(const map& other) : root_(copy_subtree(other.root_, nullptr)), count_(other.count_) {}
  map& operator=(const map& other) {
    if (&other == this) return *this;
    clear();
    root_ = copy_subtree(other.root_, nullptr);
    count_ = other.count_;
    return *this;
  }
  map(map&& other) noexcept { take(other); }
  map& operator=(map&& other) noexcept {
    if (&other == this) return *this;
    clear();
    take(other);
    return *this;
  }
  ~map() { clear(); }

  // The first node whose key is not less than key, or end().
  iterator lower_bound(const K& key) const {
    node* candidate = nullptr;
    for (detail::rb_link* l = root_; l != nullptr;) {
      node* n = static_cast<node*>(l);
      if (n->key < key) {
        l = l->right;
      } else {
        candidate = n;
        l = l->left;
      }
    }
    return iterator(candidate);
  }

  iterator find(const K& key) const {
    iterator it = lower_bound(key);
    if (it.node_ == nullptr || key < it.node_->key) return end();
    return it;
  }

  // Find-or-insert: an absent key gets a value-initialised value.
  V& operator[](const K& key) {
    detail::rb_link* parent = nullptr;
    detail::rb_link** slot = &root_;
    node* predecessor = nullptr;
    while (*slot != nullptr) {
      parent = *slot;
      node* n = static_cast<node*>(parent);
      if (key < n->key) {
        slot = &parent->left;
      } else {
        predecessor = n;
        slot = &parent->right;
      }
    }
    if (predecessor != nullptr && !(predecessor->key < key)) return predecessor->value;
    node* fresh = new node{{nullptr, parent, nullptr, true}, key, V{}};
    *slot = fresh;
    detail::rb_insert_rebalance(fresh, root_);
    ++count_;
    return fresh->value;
  }

  // Removes the node and answers its successor.
  iterator erase(iterator it) {
    node* n = it.node_;
    if (n == nullptr) return end();
    iterator next(static_cast<node*>(detail::rb_successor(n)));
    detail::rb_erase(n, root_);
    delete n;
    --count_;
    return next;
  }

  void clear() {
    free_subtree(root_);
    root_ = nullptr;
    count_ = 0;
  }

  uint32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  iterator begin() const { return iterator(static_cast<node*>(detail::rb_leftmost(root_))); }
  iterator end() const { return iterator(); }
  // The tree itself, for checks of its shape.
  const node* root() const { return static_cast<const node*>(root_); }

 private:
  static detail::rb_link* copy_subtree(const detail::rb_link* l, detail::rb_link* parent) {
    if (l == nullptr) return nullptr;
    const node* from = static_cast<const node*>(l);
    node* fresh = new node{{nullptr, parent, nullptr, from->red}, from->key, from->value};
    fresh->left = copy_subtree(from->left, fresh);
    fresh->right = copy_subtree(from->right, fresh);
    return fresh;
  }
  static void free_subtree(detail::rb_link* l) {
    while (l != nullptr) {
      free_subtree(l->right);
      detail::rb_link* left = l->left;
      delete static_cast<node*>(l);
      l = left;
    }
  }
  void take(map& other) {
    root_ = std::exchange(other.root_, nullptr);
    count_ = std::exchange(other.count_, 0u);
  }

  detail::rb_link* root_ = nullptr;
  uint32_t count_ = 0;
};

// The ordered set of integers (and other keys): a map whose values are unused.
template <typename K>
class set {
 public:
  using iterator = typename map<K, unsigned char>::iterator;

  // The key's position, and whether it was new.
  std::pair<iterator, bool> insert(const K& key) {
    const uint32_t before = keys_.size();
    keys_[key] = 1;
    return {keys_.find(key), keys_.size() != before};
  }
  iterator find(const K& key) const { return keys_.find(key); }
  bool contains(const K& key) const { return !(keys_.find(key) == keys_.end()); }
  iterator erase(iterator it) { return keys_.erase(it); }
  void clear() { keys_.clear(); }
  uint32_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }
  iterator begin() const { return keys_.begin(); }
  iterator end() const { return keys_.end(); }

 private:
  map<K, unsigned char> keys_;
};

}  // namespace qrv
