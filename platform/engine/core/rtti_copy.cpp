// Copying registered values from one object into another of its class.
#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"

namespace {

// Matches every field kind whose value type is exactly T; false means another type, so the caller
// can try the next one.
template <typename T>
bool CopyTyped(const CRTTIField* field, const CRTTIObject* from, CRTTIObject* to) {
  const auto* typed = dynamic_cast<const CRTTIFieldTyped<T>*>(field);
  if (!typed) return false;
  typed->SetValue(to, typed->GetValue(from));
  return true;
}

bool CopyValue(const CRTTIField* field, const CRTTIObject* from, CRTTIObject* to) {
  if (const auto* text = dynamic_cast<const CRTTIFieldStringNativeScript*>(field)) {
    // Copied into a string first, so the setter never works from a pointer into storage it may be
    // changing.
    const std::string value = text->GetText(from);
    text->SetText(to, value.c_str());
    return true;
  }
  // At most one cast succeeds, so the order is free. Enumeration fields are copied by the int
  // case.
  return CopyTyped<float>(field, from, to) || CopyTyped<bool>(field, from, to) || CopyTyped<int>(field, from, to) ||
         CopyTyped<char>(field, from, to) || CopyTyped<unsigned char>(field, from, to) ||
         CopyTyped<unsigned int>(field, from, to) || CopyTyped<uint64_t>(field, from, to) ||
         CopyTyped<vec3>(field, from, to) || CopyTyped<vec4>(field, from, to);
}

void CopyReference(const CRTTIField* field, const CRTTIObject* from, CRTTIObject* to) {
  if (const auto* one = dynamic_cast<const CRTTIFieldPtr*>(field)) {
    one->SetObject(to, one->GetObject(from));
    return;
  }
  const auto* many = dynamic_cast<const CRTTIFieldPtrContainer*>(field);
  if (!many) return;
  // Emptying the target first makes it mirror the source, with null holding the place of a refused
  // object. Source and target must differ, or the source would be emptied; CopyFields rules that
  // out.
  many->Clear(to);
  for (int i = 0; i < many->GetCount(from); ++i) many->Append(to, many->GetAt(from, i));
}

}  // namespace

void CRTTIObject::CopyFields(const CRTTIObject* from, bool references) {
  if (!from || from == this || from->GetRTTI() != GetRTTI() || !GetRTTI()) return;
  for (const CRTTIField* field : GetRTTI()->GetFields()) {
    // False here means a reference kind, which stays untouched unless references were requested.
    if (CopyValue(field, from, this)) continue;
    if (references) CopyReference(field, from, this);
  }
}
