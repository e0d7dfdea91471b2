#pragma once
// The way activities register their fields: booleans as checkboxes the
// editor packs in two bits, object references packed as the editor's
// indexes, floats as they are.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/rtti_field.h"

template <typename T>
void MtBool(RTTIFields<T>& f, bool T::*member, const char* name, const char* descriptor) {
  f.template Value<CRTTIFieldBool>(member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

template <typename T, typename R>
void MtRef(RTTIFields<T>& f, R* T::*member, CRTTI& target, const char* name, const char* descriptor) {
  f.Pointer(member, target, name, descriptor).template Compress<int>(1, -1, 1000, 0, "int");
}

template <typename T>
void MtFloat(RTTIFields<T>& f, float T::*member, const char* name, const char* descriptor) {
  f.template Value<CRTTIFieldFloat>(member, name, descriptor);
}
