#pragma once
// The debug information of the game library as a table that the library fills
// for the classes it opens to the developer tools. A class registers its
// bases, members and functions next to its definition:
//
//   GameDebugInfoTable().AddClass<Car>("Car")
//       .Base<Vehicle>("Vehicle")
//       .Member("m_fSpeed", &Car::m_fSpeed)
//       .Function("SetGear", &Car::SetGear, {.isVirtual = true});
//
// Type texts are derived from the C++ types in the debug printer's style
// ("class vec3", "const class qrv::string_base<char> &", "__int64").

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "games/GameEngine/DebugInfoSource.h"

namespace native_type {

template <typename T>
constexpr std::string_view PrettyName() {
  constexpr std::string_view text = __PRETTY_FUNCTION__;
  constexpr size_t start = text.find("T = ") + 4;
  constexpr size_t end = text.find_first_of(";]", start);
  return text.substr(start, end - start);
}

template <typename T>
std::string IntegerText() {
  const char* sized = sizeof(T) == 1 ? "char" : sizeof(T) == 2 ? "short" : sizeof(T) == 4 ? "int" : "__int64";
  if constexpr (std::is_signed_v<T>) return sizeof(T) == 1 ? std::string("signed char") : std::string(sized);
  return std::string("unsigned ") + sized;
}

template <typename T>
std::string TypeText() {
  if constexpr (std::is_reference_v<T>) {
    return TypeText<std::remove_reference_t<T>>() + " &";
  } else if constexpr (std::is_array_v<T>) {
    char count[24];
    std::snprintf(count, sizeof(count), " [0x%zx]", std::extent_v<T>);
    return TypeText<std::remove_extent_t<T>>() + count;
  } else if constexpr (std::is_pointer_v<T>) {
    std::string text = TypeText<std::remove_pointer_t<std::remove_cv_t<T>>>() + " *";
    if constexpr (std::is_const_v<T>) text += " const ";
    if constexpr (std::is_volatile_v<T>) text += " volatile ";
    return text;
  } else if constexpr (std::is_const_v<T>) {
    return "const " + TypeText<std::remove_const_t<T>>();
  } else if constexpr (std::is_volatile_v<T>) {
    return "volatile " + TypeText<std::remove_volatile_t<T>>();
  } else if constexpr (std::is_same_v<T, void> || std::is_same_v<T, bool> || std::is_same_v<T, char> ||
                       std::is_same_v<T, wchar_t>) {
    return std::string(PrettyName<T>());
  } else if constexpr (std::is_integral_v<T>) {
    return IntegerText<T>();
  } else if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == 4 ? "float" : "double";
  } else if constexpr (std::is_enum_v<T>) {
    return "enum " + std::string(PrettyName<T>());
  } else if constexpr (std::is_union_v<T>) {
    return "union " + std::string(PrettyName<T>());
  } else if constexpr (std::is_class_v<T>) {
    return "class " + std::string(PrettyName<T>());
  } else {
    return std::string(PrettyName<T>());
  }
}

// The value form of a C++ type: the variant alternative it travels as, or
// monostate when the bridge has no kind for it.
template <typename T>
NativeValue ToValue(const T& value) {
  if constexpr (std::is_enum_v<T>) {
    return static_cast<int32_t>(value);
  } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char> || std::is_same_v<T, signed char> ||
                       std::is_same_v<T, unsigned char> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
                       std::is_same_v<T, qrv::string> || std::is_same_v<T, vec2> || std::is_same_v<T, vec3> ||
                       std::is_same_v<T, vec4>) {
    return value;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
    if constexpr (std::is_signed_v<T>) return static_cast<int32_t>(value);
    return static_cast<uint32_t>(value);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 8) {
    return static_cast<int64_t>(value);
  } else {
    return std::monostate{};
  }
}

// Reads a value back as T. Numbers convert between their forms; texts and
// vectors must match exactly; anything else gives T's zero value, so a
// mismatch never reaches the game's code as garbage.
template <typename T>
T FromValue(const NativeValue& value) {
  return std::visit(
      [](const auto& held) -> T {
        using Held = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, T>) {
          return held;
        } else if constexpr (std::is_arithmetic_v<Held> && (std::is_arithmetic_v<T> || std::is_enum_v<T>)) {
          return static_cast<T>(held);
        } else {
          return T{};
        }
      },
      value);
}

// A null vector pointer has no value; the bridge then shows its address.
template <typename Member>
NativeValue MemberValue(const Member& member) {
  if constexpr (std::is_same_v<Member, vec3*>) {
    if (member == nullptr) return std::monostate{};
    return *member;
  } else {
    return ToValue(member);
  }
}

template <typename Member>
void AssignMember(Member& member, const NativeValue& value) {
  if constexpr (std::is_same_v<Member, vec3*>) {
    return;  // the pointer itself is not the tools' to change
  } else if constexpr (std::is_default_constructible_v<Member> && std::is_copy_assignable_v<Member>) {
    if (ToValue(member).index() != value.index() || value.index() == 0) return;
    member = FromValue<Member>(value);
  }
}

template <typename R, typename... A, typename Call, size_t... I>
NativeValue InvokeWith(const Call& call, void* receiver, const std::vector<NativeValue>& arguments,
                       std::index_sequence<I...>) {
  std::tuple<std::decay_t<A>...> values{FromValue<std::decay_t<A>>(arguments[I])...};
  if constexpr (std::is_void_v<R>) {
    call(receiver, std::forward<A>(std::get<I>(values))...);
    return std::monostate{};
  } else {
    return ToValue<std::remove_cvref_t<R>>(call(receiver, std::forward<A>(std::get<I>(values))...));
  }
}

template <typename R, typename... A, typename Call>
NativeInvoker MakeInvoker(Call call) {
  static_assert((std::is_default_constructible_v<std::decay_t<A>> && ...),
                "every parameter needs a zero value for texts that do not convert");
  return [call](void* receiver, const std::vector<NativeValue>& arguments) -> NativeValue {
    if (arguments.size() != sizeof...(A)) return std::monostate{};
    return InvokeWith<R, A...>(call, receiver, arguments, std::index_sequence_for<A...>{});
  };
}

}  // namespace native_type

struct NativeFunctionOptions {
  const char* access = "public";
  bool isVirtual = false;
};

class DebugInfoTable;

template <typename T>
class DebugClassBuilder {
 public:
  DebugClassBuilder(DebugInfoTable& table, size_t index) : table_(table), index_(index) {}

  // Direct bases only; a virtual base has no fixed offset and is refused.
  template <typename B>
  DebugClassBuilder& Base(const char* name) {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    static_assert(requires(B* b) { static_cast<T*>(b); }, "virtual bases have no fixed offset");
    alignas(T) static unsigned char storage[sizeof(T)];
    const auto* derived = reinterpret_cast<T*>(storage);
    const auto* base = static_cast<const B*>(derived);
    const auto offset = reinterpret_cast<const unsigned char*>(base) - storage;
    AddBase(name, static_cast<int32_t>(offset));
    return *this;
  }

  template <typename M>
  DebugClassBuilder& Member(const char* name, M T::*member) {
    static_assert(!std::is_const_v<M>, "the tools write members; register only writable ones");
    DebugMemberInfo info{name, native_type::TypeText<M>(), nullptr, nullptr, nullptr};
    info.address = [member](const void* owner) -> const void* { return &(static_cast<const T*>(owner)->*member); };
    info.get = [member](const void* owner) { return native_type::MemberValue(static_cast<const T*>(owner)->*member); };
    info.set = [member](void* owner, const NativeValue& value) {
      native_type::AssignMember(static_cast<T*>(owner)->*member, value);
    };
    Details().members.push_back(std::move(info));
    return *this;
  }

  template <typename M>
  DebugClassBuilder& Static(const char* name, M* variable) {
    static_assert(!std::is_const_v<M>, "the tools write statics; register only writable ones");
    DebugMemberInfo info{name, native_type::TypeText<M>(), nullptr, nullptr, nullptr};
    info.address = [variable](const void*) -> const void* { return variable; };
    info.get = [variable](const void*) { return native_type::MemberValue(*variable); };
    info.set = [variable](void*, const NativeValue& value) { native_type::AssignMember(*variable, value); };
    Details().statics.push_back(std::move(info));
    return *this;
  }

  template <typename R, typename... A>
  DebugClassBuilder& Function(const char* name, R (T::*function)(A...), NativeFunctionOptions options = {}) {
    auto call = [function](void* receiver, auto&&... args) -> R {
      return (static_cast<T*>(receiver)->*function)(std::forward<decltype(args)>(args)...);
    };
    return AddFunction<R, A...>(name, options, native_type::MakeInvoker<R, A...>(call));
  }

  template <typename R, typename... A>
  DebugClassBuilder& Function(const char* name, R (T::*function)(A...) const, NativeFunctionOptions options = {}) {
    auto call = [function](void* receiver, auto&&... args) -> R {
      return (static_cast<const T*>(receiver)->*function)(std::forward<decltype(args)>(args)...);
    };
    return AddFunction<R, A...>(name, options, native_type::MakeInvoker<R, A...>(call));
  }

  // A static function of the class: the receiver is not used.
  template <typename R, typename... A>
  DebugClassBuilder& Function(const char* name, R (*function)(A...), NativeFunctionOptions options = {}) {
    auto call = [function](void*, auto&&... args) -> R { return function(std::forward<decltype(args)>(args)...); };
    return AddFunction<R, A...>(name, options, native_type::MakeInvoker<R, A...>(call));
  }

  // A function known by its signature only (inline, no code of its own): it
  // is listed, but calling it is refused.
  template <typename Signature>
  DebugClassBuilder& Declare(const char* name, NativeFunctionOptions options = {}) {
    return DeclareAs(name, options, static_cast<Signature*>(nullptr));
  }

 private:
  template <typename R, typename... A>
  DebugClassBuilder& DeclareAs(const char* name, NativeFunctionOptions options, R (*)(A...)) {
    return AddFunction<R, A...>(name, options, nullptr);
  }

  template <typename R, typename... A>
  DebugClassBuilder& AddFunction(const char* name, NativeFunctionOptions options, NativeInvoker invoker) {
    DebugFunctionInfo info{name, options.access, options.isVirtual, native_type::TypeText<R>(),
                           {native_type::TypeText<A>()...}, std::move(invoker)};
    Details().functions.push_back(std::move(info));
    return *this;
  }

  void AddBase(const char* name, int32_t offset);
  DebugClassDetails& Details();

  DebugInfoTable& table_;
  size_t index_;
};

class DebugInfoTable : public IDebugInfoSource {
 public:
  // A class registered twice under one name extends the first registration.
  template <typename T>
  DebugClassBuilder<T> AddClass(const char* name) {
    return DebugClassBuilder<T>(*this, Record(name));
  }

  // Classes known only at run time (the reflection records): by name, with
  // members and functions already wrapped in their accessors.
  size_t AddClassByName(const char* name) { return Record(name); }
  void AddBaseByName(size_t index, const char* name, int32_t offset) { AddBase(index, name, offset); }
  void AddMemberInfo(size_t index, DebugMemberInfo info) { Details(index).members.push_back(std::move(info)); }
  void AddFunctionInfo(size_t index, DebugFunctionInfo info) { Details(index).functions.push_back(std::move(info)); }
  bool HasClass(const std::string& name) const { return byName_.count(name) != 0; }

  // The table is compiled into the library: nothing to open, and the path
  // only names the source.
  bool Open(const std::string& path) override;
  // A fingerprint of the class list, so a cache written for another build of
  // the table is told apart.
  uint64_t GetStamp() const override;
  bool EnumerateClasses(std::vector<DebugClassInfo>& out) const override;
  bool GetClassBases(const std::string& name, std::vector<DebugBaseInfo>& out) const override;
  bool LoadClassDetails(const std::string& name, DebugClassDetails& out) const override;

 private:
  template <typename T>
  friend class DebugClassBuilder;

  struct ClassRecord {
    DebugClassInfo info;
    DebugClassDetails details;
  };

  size_t Record(const char* name);
  void AddBase(size_t index, const char* name, int32_t offset);
  DebugClassDetails& Details(size_t index) { return classes_[index].details; }

  std::vector<ClassRecord> classes_;
  std::unordered_map<std::string, size_t> byName_;
};

template <typename T>
void DebugClassBuilder<T>::AddBase(const char* name, int32_t offset) {
  table_.AddBase(index_, name, offset);
}

template <typename T>
DebugClassDetails& DebugClassBuilder<T>::Details() {
  return table_.Details(index_);
}

// The game library's own table, filled by the class registrations at start-up.
DebugInfoTable& GameDebugInfoTable();

class CRTTI;
// Enters each class record (interfaces aside) with its parent as base, its
// own registered fields as members and its script methods as functions, so
// the developer tools reach every class the engine can create. Members are
// read and written through the fields' typed accessors; the bridge hands
// them the object's engine part.
void FillDebugInfoFromRecords(DebugInfoTable& table, const std::vector<CRTTI*>& records);
