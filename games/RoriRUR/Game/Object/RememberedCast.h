#pragma once
// A cast asked again and again of the same few objects, frame after frame
// (the water volumes each probe of a boat or a hoof looks at, the level a
// probe stands in): the answer of a dynamic_cast depends only on the
// object's address and its dynamic type, so the last answers are kept by
// both. An object gone and another of the same type at its address gets the
// same answer, which is still the right one.

#include <cstdint>
#include <typeinfo>

namespace remembered_cast {
template <class To, class From>
const To* Cast(const From* from) {
  if (!from) return nullptr;
  struct SAnswer {
    const From* from = nullptr;
    const std::type_info* type = nullptr;
    const To* to = nullptr;
  };
  static constexpr uintptr_t kSlots = 16;
  // Per thread: the flocks' workers may ask too.
  static thread_local SAnswer answers[kSlots];
  const std::type_info* type = &typeid(*from);
  SAnswer& answer = answers[(reinterpret_cast<uintptr_t>(from) >> 4) % kSlots];
  if (answer.from == from && answer.type == type) return answer.to;
  answer = SAnswer{from, type, dynamic_cast<const To*>(from)};
  return answer.to;
}
}  // namespace remembered_cast
