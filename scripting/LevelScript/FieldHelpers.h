#pragma once
// Registration helpers every part of the level script shares.

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/rtti.h"

namespace script_fields {

// A flag field with the replication compression every script flag carries.
template <typename Owner>
void Flag(RTTIFields<Owner>& fields, bool Owner::*member, const char* name, const char* descriptor) {
  fields.template Value<CRTTIFieldBool>(member, name, descriptor).template Compress<bool>(4, false, true, 2, "bool");
}

}  // namespace script_fields
