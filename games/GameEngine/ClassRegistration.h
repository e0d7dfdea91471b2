#pragma once
// How a class of this library shows itself to the engine's reflection. Each
// class keeps its record, its fields callback and its script methods in one
// block beside its definition:
//
//   CRTTIGameScript<DebugText> DebugText::s_RTTI("DebugText", 0x2xxxx, &DebugText::RegisterFields,
//                                                &GameObject::s_RTTI);
//   void DebugText::RegisterFields() {
//     RTTIFields<DebugText> fields(s_RTTI);
//     fields.Value<CRTTIFieldFloat>(&DebugText::fSize, "fSize", "f:EDIT;d:Text size;");
//     fields.Value<CRTTIFieldBool>(&DebugText::bShow, "bShow", "f:EDIT|S_REPLICATE;").Compress<bool>(4, false, true, 2);
//   }
//   const CRTTIVoidMethod DebugText::s_Hide(&DebugText::s_RTTI, "Hide", &ScriptMethod<DebugText, &DebugText::Hide>);
//
// Every record made here also joins the library's own list, which the script
// manager walks when the engine initialises the library.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "games/GameEngine/KelvoScriptManager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/core/cached_cast.h"

// Class ids the game hands out; the engine keeps everything below 0x20000.
namespace ClassIds {
inline constexpr int kInterface = kInterfaceClassId;
struct Range {
  int first;
  int last;
};
// The object model and what the race game shares with the action framework.
inline constexpr Range kObjectModel{0x20001, 0x200AA};
// The action framework, its menus and UI classes.
inline constexpr Range kFramework{0x22002, 0x225C2};
// The race game's own classes.
inline constexpr Range kRace{0x28001, 0x2819A};
bool IsGameClassId(int classId);
}  // namespace ClassIds

// Every record this library registered, in registration order.
std::vector<CRTTI*>& LibraryClassRecords();

// A record of this library: joins the library's list for as long as it lives.
class CRTTILibrary : public CRTTI {
 public:
  CRTTILibrary(const char* className, int classId, FieldsCallback fields, CRTTI* parent, CRTTI* native,
               IScriptManager* scriptManager, bool isInterface, bool isAbstract, int classSize);
  ~CRTTILibrary() override;
};

// A class the engine creates by name from levels, layouts and scripts.
template <typename T>
class CRTTIGameScript final : public CRTTILibrary {
 public:
  CRTTIGameScript(const char* className, int classId, FieldsCallback fields, CRTTI* parent, CRTTI* native = nullptr,
                  IScriptManager* scriptManager = ::GetScriptManager())
      : CRTTILibrary(className, classId, fields, parent, native, scriptManager, false, false,
                     static_cast<int>(sizeof(T))) {}
  CRTTIObject* CreateNativeInstance() override { return Create(); }
  CRTTIObject* CreateInstance() override { return Create(); }

 private:
  static CRTTIObject* Create() { return static_cast<CRTTIObject*>(new T); }
};

// A reflected class that scripts do not create: tasks, info records, helpers.
template <typename T>
class CRTTINative final : public CRTTILibrary {
 public:
  CRTTINative(const char* className, int classId, FieldsCallback fields, CRTTI* parent)
      : CRTTILibrary(className, classId, fields, parent, nullptr, nullptr, false, false,
                     static_cast<int>(sizeof(T))) {}
  CRTTIObject* CreateNativeInstance() override { return static_cast<CRTTIObject*>(new T); }
};

// An interface the library declares; all interfaces share one id.
class CRTTIInterface final : public CRTTILibrary {
 public:
  explicit CRTTIInterface(const char* className)
      : CRTTILibrary(className, ClassIds::kInterface, nullptr, nullptr, nullptr, nullptr, true, false, 0) {}
};

// A base class that has no factory of its own.
template <typename T>
class CRTTIAbstract final : public CRTTILibrary {
 public:
  CRTTIAbstract(const char* className, int classId, FieldsCallback fields, CRTTI* parent, CRTTI* native = nullptr)
      : CRTTILibrary(className, classId, fields, parent, native, ::GetScriptManager(), false, true,
                     static_cast<int>(sizeof(T))) {}
};

// The fields callback of classes that register no fields.
void NoRTTIFields();

// Entry of a registered script method: the member pointer dispatches through
// the virtual table, so a subclass's override answers.
template <typename T, void (T::*Method)()>
void ScriptMethod(CRTTIObject* object) {
  if (T* self = engine::CachedCast<T>(object)) (self->*Method)();
}

namespace rtti_registration {
// Ends the process when the engine refuses the descriptor; false only when a
// test exit handler returned, the field then deleted.
bool AddField(CRTTI& record, CRTTIField* field, const char* memberName, const char* descriptor);
void ReportCompressionCastFailure(const char* className, const char* memberName, const char* valueTypeName);
}  // namespace rtti_registration

// A field just registered, for its compression setting.
class RTTIRegisteredField {
 public:
  RTTIRegisteredField(const char* className, CRTTIField* field) : className_(className), field_(field) {}
  CRTTIField* Get() const { return field_; }

  // `valueTypeName` names V in the failure report ("float", "int", ...).
  template <typename V>
  RTTIRegisteredField& Compress(int type, V minimum, V maximum, int count = 0, const char* valueTypeName = "") {
    if (!field_) return *this;
    auto* compressed = dynamic_cast<CRTTIFieldCompressed<V>*>(field_);
    if (!compressed) {
      rtti_registration::ReportCompressionCastFailure(className_, field_->GetName(), valueTypeName);
      return *this;
    }
    compressed->SetCompression(type, minimum, maximum, count);
    return *this;
  }
  // The step counts of a packed vector's components (0: sent as a float).
  RTTIRegisteredField& ComponentSteps(int x, int y, int z, int w = 0) {
    if (auto* vec3Field = dynamic_cast<CRTTIFieldVec3*>(field_)) vec3Field->SetComponentSteps({x, y, z, w});
    if (auto* vec4Field = dynamic_cast<CRTTIFieldVec4*>(field_)) vec4Field->SetComponentSteps({x, y, z, w});
    return *this;
  }

 private:
  const char* className_;
  CRTTIField* field_;
};

struct RTTIEnumValue {
  int value;
  const char* name;         // "EForceStrength::LOW"
  const char* descriptor;   // display text, descriptor text or ""
};

// Adds the fields of one class, in the order its block lists them.
template <typename Owner>
class RTTIFields {
 public:
  explicit RTTIFields(CRTTI& record) : record_(record) {}

  // Base: CRTTIFieldFloat, CRTTIFieldBool, CRTTIFieldInt, CRTTIFieldVec3, CRTTIFieldVec4, CRTTIFieldChar,
  // CRTTIFieldUChar, CRTTIFieldUInt or CRTTIFieldUInt64.
  template <typename Base, typename Member>
  RTTIRegisteredField Value(Member Owner::*member, const char* name, const char* descriptor) {
    return Add(new CRTTIFieldMember<Owner, Member, Base>(member), name, descriptor);
  }

  template <typename Enum>
  RTTIRegisteredField EnumValue(Enum Owner::*member, const char* name, const char* descriptor,
                                std::initializer_list<RTTIEnumValue> values) {
    return EnumValue(member, name, descriptor, values.begin(), values.end());
  }
  // A value table several classes share.
  template <typename Enum>
  RTTIRegisteredField EnumValue(Enum Owner::*member, const char* name, const char* descriptor,
                                const std::vector<RTTIEnumValue>& values) {
    return EnumValue(member, name, descriptor, values.data(), values.data() + values.size());
  }
  template <typename Enum>
  RTTIRegisteredField EnumValue(Enum Owner::*member, const char* name, const char* descriptor,
                                const RTTIEnumValue* first, const RTTIEnumValue* last) {
    auto* field = new CRTTIFieldMember<Owner, Enum, CRTTIFieldEnum>(member);
    RTTIRegisteredField added = Add(field, name, descriptor);
    if (!added.Get()) return added;
    // Kept in the listed order, which need not be ascending.
    for (const RTTIEnumValue* value = first; value != last; ++value) {
      field->Add(value->value, value->name, value->descriptor);
    }
    return added;
  }

  template <typename Text, Text Owner::*Member>
  RTTIRegisteredField String(const char* name, const char* descriptor) {
    return Add(CRTTIStringMember<Owner, Text, Member>::MakeField(), name, descriptor);
  }
  RTTIRegisteredField String(CRTTIFieldStringNativeScript::Getter getter, CRTTIFieldStringNativeScript::Setter setter,
                             const char* name, const char* descriptor) {
    return Add(new CRTTIFieldStringNativeScript(getter, setter), name, descriptor);
  }

  template <typename T>
  RTTIRegisteredField Pointer(T* Owner::*member, CRTTI& target, const char* name, const char* descriptor) {
    return Add(new CRTTIFieldPtrMember<Owner, T>(member, &target), name, descriptor);
  }

  template <typename Container, typename T>
  RTTIRegisteredField Pointers(Container Owner::*member, CRTTI& target, const char* name, const char* descriptor) {
    return Add(new CRTTIFieldPtrContainerMember<Owner, Container, T>(member, &target), name, descriptor);
  }

  // A field whose access the class writes itself; the record owns it.
  RTTIRegisteredField Custom(CRTTIField* field, const char* name, const char* descriptor) {
    return Add(field, name, descriptor);
  }

  void Interface(CRTTI& interfaceRecord) { record_.AddInterface(&interfaceRecord); }

 private:
  RTTIRegisteredField Add(CRTTIField* field, const char* name, const char* descriptor) {
    const bool added = rtti_registration::AddField(record_, field, name, descriptor);
    return RTTIRegisteredField(record_.GetClassNameA(), added ? field : nullptr);
  }

  CRTTI& record_;
};
