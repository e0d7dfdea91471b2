#pragma once
// Type checks the race makes for every contact point of every car and, once
// a frame, for every rider, engine, label and camera. The answer for an
// object cannot change while it lives as the same class, so it is kept and
// asked for again only when the object set changes (an object made, deleted
// or moved to another id or level) or the address now holds an object of
// another dynamic type (one still being built or torn down counts as its
// partial type). Each answer carries the object set's generation it was
// worked out in, so a change costs nothing until an answer is asked for. The
// checks run on the game thread only.

#include <cstdint>
#include <typeinfo>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"

namespace race_casts {

namespace detail {

inline constexpr int kSlotBits = 10;
inline constexpr int kSlots = 1 << kSlotBits;

inline int SlotOf(uintptr_t key) {
  return static_cast<int>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

// How many answers were worked out rather than remembered (a test seam).
inline uint64_t& AnswersWorkedOut() {
  static uint64_t count = 0;
  return count;
}

// The slots go in pairs and a key may sit in either slot of its pair, so two
// live objects that hash alike (two racers, say) do not keep evicting each
// other.
template <typename Entry, typename Matches>
const Entry* Remembered(const Entry* entries, int slot, Matches matches) {
  const int first = slot & ~1;
  if (matches(entries[first])) return &entries[first];
  if (matches(entries[first + 1])) return &entries[first + 1];
  return nullptr;
}

// The newest answer takes the pair's first slot; the one it displaces moves
// to the second.
template <typename Entry>
void Remember(Entry* entries, int slot, const Entry& entry) {
  ++AnswersWorkedOut();
  const int first = slot & ~1;
  entries[first + 1] = entries[first];
  entries[first] = entry;
}

}  // namespace detail

// The object manager's generation, read without a call into the engine.
inline uint64_t ObjectGeneration() {
  static const uint64_t* const counter = engine::ObjectManager().GetGenerationCounter();
  return *counter;
}

namespace detail {

// The remembered answers of one kind of check.
template <typename Entry>
Entry* Entries() {
  static Entry entries[kSlots];
  return entries;
}

}  // namespace detail

// dynamic_cast<To*>(from), remembered per object.
template <typename To, typename From>
To* LiveCast(From* from) {
  if (!from) return nullptr;
  struct SEntry {
    const void* from = nullptr;
    const std::type_info* type = nullptr;
    uint64_t generation = 0;
    To* to = nullptr;
  };
  SEntry* entries = detail::Entries<SEntry>();
  const std::type_info* type = &typeid(*from);
  const uint64_t now = ObjectGeneration();
  const int slot = detail::SlotOf(reinterpret_cast<uintptr_t>(static_cast<const void*>(from)));
  const void* key = from;
  if (const SEntry* known = detail::Remembered(entries, slot, [&](const SEntry& e) {
        return e.from == key && e.type == type && e.generation == now;
      })) {
    return known->to;
  }
  To* to = dynamic_cast<To*>(from);
  detail::Remember(entries, slot, SEntry{from, type, now, to});
  return to;
}

// Whether the object's class is the named class or derives from it,
// remembered per object and name; the name must be a literal.
template <typename From>
bool IsOfClassLive(From* from, const char* className) {
  if (!from || !className) return false;
  struct SEntry {
    const void* from = nullptr;
    const std::type_info* type = nullptr;
    const char* className = nullptr;
    uint64_t generation = 0;
    bool is = false;
  };
  SEntry* entries = detail::Entries<SEntry>();
  const std::type_info* type = &typeid(*from);
  const uint64_t now = ObjectGeneration();
  const uintptr_t mixed = reinterpret_cast<uintptr_t>(static_cast<const void*>(from)) ^
                          (reinterpret_cast<uintptr_t>(className) * 0x100000001B3ull);
  const int slot = detail::SlotOf(mixed);
  const void* key = from;
  if (const SEntry* known = detail::Remembered(entries, slot, [&](const SEntry& e) {
        return e.from == key && e.type == type && e.className == className && e.generation == now;
      })) {
    return known->is;
  }
  const auto* object = LiveCast<const IGSObject>(from);
  const bool is = object && object->GetRTTI() && object->GetRTTI()->FromClass(className);
  detail::Remember(entries, slot, SEntry{from, type, className, now, is});
  return is;
}

}  // namespace race_casts
