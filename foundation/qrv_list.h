#pragma once
// The doubly linked list shared with the engine (it answers the classes that
// implement a class in one). One heap block per node.

#include "foundation/qrv_fwd.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace qrv {

template <typename T>
class list {
  struct node {
    T value;
    node* next;
    node* prev;
  };

  template <typename Ref>
  class basic_iterator {
   public:
    basic_iterator() = default;
    explicit basic_iterator(node* n) : node_(n) {}
    Ref operator*() const { return node_->value; }
    std::remove_reference_t<Ref>* operator->() const { return &node_->value; }
    basic_iterator& operator++() {
      node_ = node_->next;
      return *this;
    }
    bool operator==(const basic_iterator& other) const { return node_ == other.node_; }

   private:
    friend class list;
    node* node_ = nullptr;
  };

 public:
  using iterator = basic_iterator<T&>;
  using const_iterator = basic_iterator<const T&>;

  list() = default;
  list(const list& other) {
    for (const T& v : other) push_back(v);
  }
  list(list&& other) noexcept { take(other); }
  ~list() { clear(); }
  list& operator=(const list& other) {
    if (&other == this) return *this;
    clear();
    for (const T& v : other) push_back(v);
    return *this;
  }
  list& operator=(list&& other) noexcept {
    if (&other == this) return *this;
    clear();
    take(other);
    return *this;
  }

  void push_back(const T& value) { link_last(new node{value, nullptr, last_}); }
  void push_back(T&& value) { link_last(new node{std::move(value), nullptr, last_}); }

  // Moves the run [first, last) of from before pos (end() appends). from may be
  // this list as long as pos lies outside the run.
  void splice(iterator pos, list& from, iterator first, iterator last) {
    if (first == last) return;
    node* head = first.node_;
    node* tail = last.node_ != nullptr ? last.node_->prev : from.last_;
    uint32_t moved = 1;
    for (node* n = head; n != tail; n = n->next) ++moved;
    (head->prev != nullptr ? head->prev->next : from.first_) = tail->next;
    (tail->next != nullptr ? tail->next->prev : from.last_) = head->prev;
    from.count_ -= moved;
    node* before = pos.node_;
    node* after_of = before != nullptr ? before->prev : last_;
    head->prev = after_of;
    tail->next = before;
    (after_of != nullptr ? after_of->next : first_) = head;
    (before != nullptr ? before->prev : last_) = tail;
    count_ += moved;
  }

  // The first element; the list must not be empty.
  T& front() { return first_->value; }
  void pop_front() {
    node* n = first_;
    first_ = n->next;
    (first_ != nullptr ? first_->prev : last_) = nullptr;
    --count_;
    delete n;
  }

  // Frees the nodes from the last one on.
  void clear() {
    while (last_ != nullptr) {
      node* n = last_;
      last_ = n->prev;
      delete n;
    }
    first_ = nullptr;
    count_ = 0;
  }

  uint32_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  iterator begin() { return iterator(first_); }
  iterator end() { return iterator(); }
  const_iterator begin() const { return const_iterator(first_); }
  const_iterator end() const { return const_iterator(); }

 private:
  void link_last(node* n) {
    (last_ != nullptr ? last_->next : first_) = n;
    last_ = n;
    ++count_;
  }
  void take(list& other) {
    first_ = std::exchange(other.first_, nullptr);
    last_ = std::exchange(other.last_, nullptr);
    count_ = std::exchange(other.count_, 0u);
  }

  node* first_ = nullptr;
  node* last_ = nullptr;
  uint32_t count_ = 0;
};

}  // namespace qrv
