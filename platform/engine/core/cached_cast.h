#pragma once
// A dynamic_cast for the per-frame paths. Our object classes sit on deep
// hierarchies with virtual bases, and a plain dynamic_cast walks the whole
// hierarchy comparing type names on every call; the frame casts the same few
// kinds of object to the same few classes thousands of times.
//
// The answer of dynamic_cast<T*>(p) depends only on the virtual table p's
// subobject points at (it fixes the complete type, which subobject p is and,
// while a constructor or destructor runs, which stage the object is in) and
// on the source and target types, which fix the template. Each instantiation
// keeps a small table from virtual table to the pointer adjustment (or to
// "no such base"), filled by the real dynamic_cast on first sight, so the
// answer is always the one dynamic_cast gives.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#pragma GCC visibility push(default)
namespace engine {

// Counts the game libraries let go: a virtual table's address may come back
// for another library's class, so every table is emptied when it moves.
std::atomic<uint64_t>& CodeUnloadCount();

namespace cached_cast_detail {

inline constexpr std::size_t kSlots = 128;

struct SSlot {
  const void* vtable = nullptr;
  std::ptrdiff_t delta = 0;
  bool found = false;
};

struct STable {
  uint64_t filledAfter = 0;  // CodeUnloadCount() when the slots were last emptied
  SSlot slots[kSlots];
};

// The virtual table pointer sits at the start of every polymorphic subobject
// (the platform's C++ ABI).
inline const void* VTableOf(const volatile void* object) {
  return *static_cast<const void* const*>(const_cast<const void*>(object));
}

inline std::size_t SlotOf(const void* vtable) {
  const auto bits = reinterpret_cast<std::uintptr_t>(vtable);
  return static_cast<std::size_t>((bits >> 3) ^ (bits >> 11)) % kSlots;
}

}  // namespace cached_cast_detail

template <class T, class S>
T* CachedCast(S* object) {
  static_assert(std::is_polymorphic_v<std::remove_cv_t<S>>, "CachedCast takes a pointer to a polymorphic class");
  if (!object) return nullptr;
  using namespace cached_cast_detail;
  // One table per thread: the frame is single-threaded, the network tests are not.
  thread_local STable table;
  const uint64_t unloads = CodeUnloadCount().load(std::memory_order_relaxed);
  if (table.filledAfter != unloads) table = STable{unloads, {}};
  const void* vtable = VTableOf(object);
  SSlot& slot = table.slots[SlotOf(vtable)];
  const auto from = reinterpret_cast<std::uintptr_t>(object);
  if (slot.vtable != vtable) {
    T* cast = dynamic_cast<T*>(object);
    slot.vtable = vtable;
    slot.found = cast != nullptr;
    slot.delta = cast ? static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(cast) - from) : 0;
    return cast;
  }
  return slot.found ? reinterpret_cast<T*>(from + static_cast<std::uintptr_t>(slot.delta)) : nullptr;
}

}  // namespace engine
#pragma GCC visibility pop
