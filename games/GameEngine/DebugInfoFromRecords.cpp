// The native-call bridge's classes taken from the library's reflection
// records: what the level files and scripts see is what the tools see.

#include <algorithm>
#include <string>
#include <vector>

#include "games/GameEngine/DebugInfoTable.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"

namespace {

// The bridge hands accessors the address of the object's engine part.
const CRTTIObject* RecordObject(const void* owner) { return static_cast<const IGSObject*>(owner); }
CRTTIObject* RecordObject(void* owner) { return static_cast<IGSObject*>(owner); }

template <typename T>
bool AddTypedMember(DebugMemberInfo& info, const CRTTIField* field) {
  const auto* typed = dynamic_cast<const CRTTIFieldTyped<T>*>(field);
  if (!typed) return false;
  info.typeText = native_type::TypeText<T>();
  info.get = [typed](const void* owner) { return native_type::ToValue(typed->GetValue(RecordObject(owner))); };
  info.set = [typed](void* owner, const NativeValue& value) {
    typed->SetValue(RecordObject(owner), native_type::FromValue<T>(value));
  };
  return true;
}

bool AddTextMember(DebugMemberInfo& info, const CRTTIField* field) {
  const auto* text = dynamic_cast<const CRTTIFieldStringNativeScript*>(field);
  if (!text) return false;
  info.typeText = native_type::TypeText<qrv::string>();
  info.get = [text](const void* owner) { return NativeValue(qrv::string(text->GetText(RecordObject(owner)))); };
  info.set = [text](void* owner, const NativeValue& value) {
    text->SetText(RecordObject(owner), native_type::FromValue<qrv::string>(value).c_str());
  };
  return true;
}

// Object references and lists have no text form; the tools skip them.
bool MakeMemberInfo(const CRTTIField* field, DebugMemberInfo& info) {
  info.name = field->GetName();
  switch (field->GetKind()) {
    case ERTTIFieldKind::Float:
      return AddTypedMember<float>(info, field);
    case ERTTIFieldKind::Bool:
      return AddTypedMember<bool>(info, field);
    case ERTTIFieldKind::Int:
    case ERTTIFieldKind::Enum:
      return AddTypedMember<int>(info, field);
    case ERTTIFieldKind::Char:
      return AddTypedMember<char>(info, field);
    case ERTTIFieldKind::UChar:
      return AddTypedMember<unsigned char>(info, field);
    case ERTTIFieldKind::UInt:
      return AddTypedMember<unsigned int>(info, field);
    case ERTTIFieldKind::Vec3:
      return AddTypedMember<vec3>(info, field);
    case ERTTIFieldKind::Vec4:
      return AddTypedMember<vec4>(info, field);
    case ERTTIFieldKind::String:
      return AddTextMember(info, field);
    default:
      return false;
  }
}

DebugFunctionInfo MakeFunctionInfo(const CRTTIVoidMethod* method) {
  DebugFunctionInfo info;
  info.name = method->GetName();
  info.access = "public";
  info.isVirtual = true;
  info.returnType = "void";
  info.invoke = [method](void* receiver, const std::vector<NativeValue>&) -> NativeValue {
    method->Invoke(RecordObject(receiver));
    return std::monostate{};
  };
  return info;
}

}  // namespace

void FillDebugInfoFromRecords(DebugInfoTable& table, const std::vector<CRTTI*>& records) {
  // A class's fields callback may register a record of its own (an interface
  // kept in a function's static) and so grow the very list walked here: it is
  // walked by index, which stays valid where an iterator would not.
  for (size_t i = 0; i < records.size(); ++i) {
    CRTTI* record = records[i];
    if (!record || record->IsInterface() || table.HasClass(record->GetClassNameA())) continue;
    const size_t index = table.AddClassByName(record->GetClassNameA());
    const CRTTI* parent = record->GetBaseClass();
    if (parent) table.AddBaseByName(index, parent->GetClassNameA(), 0);
    const std::vector<CRTTIField*> inherited = parent ? parent->GetFields() : std::vector<CRTTIField*>();
    for (const CRTTIField* field : record->GetFields()) {
      if (std::find(inherited.begin(), inherited.end(), field) != inherited.end()) continue;
      DebugMemberInfo info;
      if (MakeMemberInfo(field, info)) table.AddMemberInfo(index, std::move(info));
    }
    for (const CRTTIVoidMethod* method : record->GetOwnMethods()) table.AddFunctionInfo(index, MakeFunctionInfo(method));
  }
}
