#pragma once
// The growable array shared with the engine (objects found in a radius and the
// like come back in one). It grows by a quarter plus 32 elements and never
// shrinks on its own, so frequent appends stay cheap.

#include "foundation/qrv_fwd.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace qrv {

// The one growth rule of every growable array in the game.
constexpr uint32_t grow_capacity(uint32_t capacity, uint32_t needed) {
  uint64_t grown = static_cast<uint64_t>(capacity) * 10 / 8 + 32;
  if (grown > 0xFFFFFFFFu) grown = 0xFFFFFFFFu;
  return grown < needed ? needed : static_cast<uint32_t>(grown);
}

template <typename T>
class vector {
 public:
  vector() = default;
  vector(const vector& other) { copy_from(other); }
  vector(vector&& other) noexcept { take(other); }
  ~vector() { destroy(); }

  vector& operator=(const vector& other) {
    if (&other == this) return *this;
    destroy();
    copy_from(other);
    return *this;
  }
  vector& operator=(vector&& other) noexcept {
    if (&other == this) return *this;
    destroy();
    take(other);
    return *this;
  }

  void push_back(const T& value) { append(value); }
  void push_back(T&& value) { append(std::move(value)); }

  // Everything moves up one place; the array grows by the usual rule.
  void push_front(const T& value) {
    T copy(value);  // the value may be one of our own elements
    append(std::move(copy));
    for (uint32_t i = count_ - 1; i > 0; --i) std::swap(items_[i], items_[i - 1]);
  }

  // New elements are copies of the fill value; shrinking only lowers the count.
  void resize(uint32_t n, const T& fill) {
    while (count_ > n) items_[--count_].~T();
    if (n <= count_) return;
    T copy(fill);
    if (n > capacity_) reallocate(n);
    for (; count_ < n; ++count_) ::new (static_cast<void*>(items_ + count_)) T(copy);
  }

  // Replaces the array by one of exactly n elements; n = 0 frees it. Elements
  // past n are destroyed first.
  void reallocate(uint32_t n) {
    while (count_ > n) items_[--count_].~T();
    if (n == 0) {
      release(items_);
      items_ = nullptr;
      capacity_ = 0;
      return;
    }
    T* fresh = allocate(n);
    relocate(items_, fresh, count_);
    release(items_);
    items_ = fresh;
    capacity_ = n;
  }

  // Closes the gap at i; the capacity stays. An index past the end does nothing.
  void remove_at(uint32_t i) {
    if (i >= count_) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memmove(static_cast<void*>(items_ + i), items_ + i + 1, (count_ - i - 1) * sizeof(T));
    } else {
      items_[i].~T();
      relocate(items_ + i + 1, items_ + i, count_ - i - 1);
    }
    --count_;
  }

  // For arrays of record pointers whose records open with a pointer (the
  // owner they belong to): takes out the first record whose first member is
  // `value` and returns it, the others keeping their order; null when none.
  template <typename V>
    requires std::is_pointer_v<T> && std::is_pointer_v<V>
  T remove_by_first_member(V value) {
    for (uint32_t i = 0; i < count_; ++i) {
      T record = items_[i];
      if (!record || *reinterpret_cast<V const*>(record) != value) continue;
      remove_at(i);
      return record;
    }
    return nullptr;
  }

  // Destroys the elements from the last to the first; the array stays.
  void clear() {
    while (count_ > 0) items_[--count_].~T();
  }
  void destroy() { reallocate(0); }

  uint32_t size() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  bool empty() const { return count_ == 0; }
  T* data() { return items_; }
  const T* data() const { return items_; }
  T& operator[](uint32_t i) { return items_[i]; }
  const T& operator[](uint32_t i) const { return items_[i]; }
  T* begin() { return items_; }
  T* end() { return items_ + count_; }
  const T* begin() const { return items_; }
  const T* end() const { return items_ + count_; }

 private:
  static T* allocate(uint32_t n) {
    size_t bytes = sizeof(T) * n;
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    } else {
      return static_cast<T*>(::operator new(bytes));
    }
  }
  static void release(T* items) {
    if (items == nullptr) return;
    if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
      ::operator delete(items, std::align_val_t(alignof(T)));
    } else {
      ::operator delete(items);
    }
  }
  // Byte copies where the language allows them, moves otherwise.
  static void relocate(T* from, T* to, uint32_t n) {
    if (n == 0) return;
    if constexpr (std::is_trivially_copyable_v<T>) {
      std::memcpy(static_cast<void*>(to), from, sizeof(T) * n);
    } else {
      for (uint32_t i = 0; i < n; ++i) {
        ::new (static_cast<void*>(to + i)) T(std::move(from[i]));
        from[i].~T();
      }
    }
  }

  template <typename U>
  void append(U&& value) {
    if (count_ + 1 <= capacity_) {
      ::new (static_cast<void*>(items_ + count_)) T(std::forward<U>(value));
      ++count_;
      return;
    }
    uint32_t grown = grow_capacity(capacity_, count_ + 1);
    T* fresh = allocate(grown);
    // Built before the old array goes, since the value may be one of its elements.
    ::new (static_cast<void*>(fresh + count_)) T(std::forward<U>(value));
    relocate(items_, fresh, count_);
    release(items_);
    items_ = fresh;
    capacity_ = grown;
    ++count_;
  }

  void copy_from(const vector& other) {
    if (other.count_ == 0) return;
    items_ = allocate(other.count_);
    capacity_ = other.count_;
    for (; count_ < other.count_; ++count_) ::new (static_cast<void*>(items_ + count_)) T(other.items_[count_]);
  }
  void take(vector& other) {
    items_ = other.items_;
    count_ = other.count_;
    capacity_ = other.capacity_;
    other.items_ = nullptr;
    other.count_ = other.capacity_ = 0;
  }

  T* items_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace qrv
