#pragma once
// The hash map with 256 buckets. All nodes sit in one doubly linked list in
// which the nodes of a bucket form one contiguous run, and the bucket points
// at the first node of its run, so a lookup walks only its own run.

#include "foundation/qrv_string.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace qrv {

inline constexpr uint32_t kHashBuckets = 256;

// The full 32-bit hash of a text: from 0x100001, h = h * 33 XOR each byte
// taken as signed (bytes >= 0x80 carry their sign into the high bits).
uint32_t string_hash(const char* text);

inline uint32_t hash_bucket(const string& key) { return string_hash(key.c_str()) & 0xFF; }

template <typename I>
  requires std::is_integral_v<I> || std::is_enum_v<I>
constexpr uint32_t hash_bucket(I key) {
  static_assert(sizeof(I) <= 4, "hash_map integer keys are 32-bit");
  auto a = static_cast<uint32_t>(key);
  return (a + (a >> 8) + (a >> 16) + (a >> 24)) & 0xFF;
}

template <typename K, typename V>
class hash_map {
 public:
  struct node {
    K key;
    V value;
    uint32_t bucket;
    node* next;
    node* prev;
  };

  class iterator {
   public:
    iterator() = default;
    explicit iterator(node* n) : node_(n) {}
    node& operator*() const { return *node_; }
    node* operator->() const { return node_; }
    iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator==(const iterator& other) const { return node_ == other.node_; }

   private:
    node* node_ = nullptr;
  };

  hash_map() = default;
  hash_map(const hash_map&) = delete;
  hash_map& operator=(const hash_map&) = delete;
  hash_map(hash_map&& other) noexcept { take(other); }
  hash_map& operator=(hash_map&& other) noexcept {
    if (&other == this) return *this;
    clear();
    take(other);
    return *this;
  }
  ~hash_map() { clear(); }

  iterator find(const K& key) const {
    uint32_t b = hash_bucket(key);
    for (node* n = buckets_[b]; n != nullptr && n->bucket == b; n = n->next) {
      if (n->key == key) return iterator(n);
    }
    return end();
  }

  // Find-or-insert: a new key joins the end of its bucket's run with a zero value.
  V& operator[](const K& key) {
    uint32_t b = hash_bucket(key);
    node* after = buckets_[b];
    for (; after != nullptr && after->bucket == b; after = after->next) {
      if (after->key == key) return after->value;
    }
    node* before = after != nullptr ? after->prev : last_;
    node* fresh = new node{key, V{}, b, after, before};
    (before != nullptr ? before->next : first_) = fresh;
    (after != nullptr ? after->prev : last_) = fresh;
    if (buckets_[b] == nullptr) buckets_[b] = fresh;
    ++count_;
    return fresh->value;
  }

  // Removes every node of the key and answers how many went.
  uint32_t erase(const K& key) {
    const uint32_t b = hash_bucket(key);
    uint32_t removed = 0;
    node* n = buckets_[b];
    while (n != nullptr && n->bucket == b) {
      node* next = n->next;
      if (n->key == key) {
        unlink(n, b);
        ++removed;
      }
      n = next;
    }
    return removed;
  }

  // Frees the nodes from the last one on; values that own something are the
  // owner's to release first (a pointer value is not deleted here).
  void clear() {
    while (last_ != nullptr) {
      node* n = last_;
      last_ = n->prev;
      delete n;
    }
    first_ = nullptr;
    count_ = 0;
    for (node*& b : buckets_) b = nullptr;
  }

  uint32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }

 private:
  void unlink(node* n, uint32_t b) {
    if (buckets_[b] == n) buckets_[b] = (n->next != nullptr && n->next->bucket == b) ? n->next : nullptr;
    (n->prev != nullptr ? n->prev->next : first_) = n->next;
    (n->next != nullptr ? n->next->prev : last_) = n->prev;
    delete n;
    --count_;
  }

  void take(hash_map& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    count_ = std::exchange(other.count_, 0u);
    for (uint32_t i = 0; i < kHashBuckets; ++i) buckets_[i] = std::exchange(other.buckets_[i], nullptr);
  }

  node* first_ = nullptr;
  node* last_ = nullptr;
  uint32_t count_ = 0;
  node* buckets_[kHashBuckets] = {};
};

}  // namespace qrv
