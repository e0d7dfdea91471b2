#pragma once
// Registered fields of reflected classes. A field never holds a raw offset:
// each kind declares typed accessors, and the member templates at the end
// bind them to a pointer-to-member of the owning class, so a level loader or
// the editor reads and writes values only through the class's own types.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "platform/engine/core/rtti.h"


#pragma GCC visibility push(default)

enum class ERTTIFieldKind { Float, Bool, Int, Vec3, Vec4, Char, UChar, UInt, UInt64, String, Ptr, PtrContainer, Enum };

// Container kind of a vector of object pointers.
inline constexpr int kRTTIContainerVector = 22;

// Compression types of replicated fields.
namespace ECompressedFieldType {
enum TYPE { INT_RANGE = 1, BYTE_RANGE = 2, FLAG = 4, FLOAT_RANGE = 5, VECTOR_RANGE = 6, QUATERNION_RANGE = 7 };
}

class CRTTIField {
 public:
  struct Entry {
    std::string key;  // lower case
    std::string value;
  };

  explicit CRTTIField(ERTTIFieldKind kind) : kind_(kind) {}
  CRTTIField(const CRTTIField&) = delete;
  CRTTIField& operator=(const CRTTIField&) = delete;
  virtual ~CRTTIField();

  // Takes the member's script name and its editor descriptor: entries of a key
  // (letters), a colon, a value and a semicolon, blanks allowed between
  // entries. Answers false, changing nothing, when either is malformed or a
  // flag word is unknown.
  bool Initialize(const char* memberName, const char* descriptor);

  ERTTIFieldKind GetKind() const { return kind_; }
  const char* GetName() const { return name_.c_str(); }
  const char* GetDescriptor() const { return descriptor_.c_str(); }
  const std::vector<Entry>& GetEntries() const { return entries_; }
  // Matches the script name or the other name given with "n:".
  bool IsNamed(const char* name) const;
  // The value of the first entry with the key (any case), or null.
  const char* FindEntry(std::string_view key) const;
  // A word of the "f:" (flags) or "e:" (editor) entries, any case, any entry.
  bool HasFlag(std::string_view word) const { return HasWord("f", word); }
  bool HasEditorWord(std::string_view word) const { return HasWord("e", word); }

 private:
  bool HasWord(std::string_view key, std::string_view word) const;

  ERTTIFieldKind kind_;
  std::string name_;
  std::string descriptor_;
  std::vector<Entry> entries_;
};

// Value access shared by the plain value kinds.
template <typename T>
class CRTTIFieldTyped : public CRTTIField {
 public:
  using value_type = T;
  using CRTTIField::CRTTIField;
  virtual T GetValue(const CRTTIObject* object) const = 0;
  virtual void SetValue(CRTTIObject* object, const T& value) const = 0;
};

// How a replicated field is packed; only fields whose value type can be
// packed carry this part, so a failed cast tells the registration it erred.
template <typename T>
class CRTTIFieldCompressed {
 public:
  virtual ~CRTTIFieldCompressed() = default;

  void SetCompression(int type, T minimum, T maximum) { SetCompression(type, minimum, maximum, 0); }
  void SetCompression(int type, T minimum, T maximum, int count) {
    type_ = type;
    minimum_ = minimum;
    maximum_ = maximum;
    count_ = count;
  }
  bool IsCompressed() const { return type_ != 0; }
  int GetCompressionType() const { return type_; }
  T GetCompressionMin() const { return minimum_; }
  T GetCompressionMax() const { return maximum_; }
  int GetCompressionCount() const { return count_; }

 private:
  int type_ = 0;
  T minimum_{};
  T maximum_{};
  int count_ = 0;
};

template <typename T, ERTTIFieldKind K>
class CRTTIFieldPacked : public CRTTIFieldTyped<T>, public CRTTIFieldCompressed<T> {
 public:
  CRTTIFieldPacked() : CRTTIFieldTyped<T>(K) {}
};

template <typename T, ERTTIFieldKind K>
class CRTTIFieldPlain : public CRTTIFieldTyped<T> {
 public:
  CRTTIFieldPlain() : CRTTIFieldTyped<T>(K) {}
};

class CRTTIFieldFloat : public CRTTIFieldPacked<float, ERTTIFieldKind::Float> {};
class CRTTIFieldBool : public CRTTIFieldPacked<bool, ERTTIFieldKind::Bool> {};
class CRTTIFieldInt : public CRTTIFieldPacked<int, ERTTIFieldKind::Int> {};
class CRTTIFieldChar : public CRTTIFieldPacked<char, ERTTIFieldKind::Char> {};
class CRTTIFieldUChar : public CRTTIFieldPlain<unsigned char, ERTTIFieldKind::UChar> {};
class CRTTIFieldUInt : public CRTTIFieldPlain<unsigned int, ERTTIFieldKind::UInt> {};
class CRTTIFieldUInt64 : public CRTTIFieldPlain<uint64_t, ERTTIFieldKind::UInt64> {};
// A packed vector travels component by component, each clamped to its own
// range of the compression's minimum and maximum and, with a step count,
// sent as its step number.
template <typename T, ERTTIFieldKind K>
class CRTTIFieldVector : public CRTTIFieldPacked<T, K> {
 public:
  static constexpr int kComponents = K == ERTTIFieldKind::Vec4 ? 4 : 3;
  void SetComponentSteps(const std::array<int, 4>& steps) { steps_ = steps; }
  int GetComponentSteps(int component) const { return component >= 0 && component < 4 ? steps_[component] : 0; }

 private:
  std::array<int, 4> steps_{};
};

class CRTTIFieldVec3 : public CRTTIFieldVector<vec3, ERTTIFieldKind::Vec3> {};
class CRTTIFieldVec4 : public CRTTIFieldVector<vec4, ERTTIFieldKind::Vec4> {};

// Names of the values of an enumeration field, kept in the order added.
class CEnumInfo {
 public:
  struct Value {
    int value;
    std::string name;         // "EOpenDirection::LEFT"
    std::string description;  // display text or descriptor, may be empty
  };

  virtual ~CEnumInfo() = default;
  void Add(int value, const char* name, const char* descriptor);
  const std::vector<Value>& GetValues() const { return values_; }
  // By the full name or the part after "::"; answers false when unknown.
  bool FindValue(const char* name, int& value) const;
  // The first name added for the value, or null.
  const char* FindName(int value) const;

 private:
  std::vector<Value> values_;
};

class CRTTIFieldEnum : public CRTTIFieldTyped<int>, public CRTTIFieldCompressed<int>, public CEnumInfo {
 public:
  CRTTIFieldEnum() : CRTTIFieldTyped<int>(ERTTIFieldKind::Enum) {}
};

// A text member reached through a getter and a setter.
class CRTTIFieldStringNativeScript : public CRTTIField {
 public:
  using Getter = const char* (*)(const CRTTIObject* object);
  using Setter = void (*)(CRTTIObject* object, const char* text);

  CRTTIFieldStringNativeScript(Getter getter, Setter setter)
      : CRTTIField(ERTTIFieldKind::String), getter_(getter), setter_(setter) {}
  // "" without a getter or an owner of another class.
  const char* GetText(const CRTTIObject* object) const;
  void SetText(CRTTIObject* object, const char* text) const;

 private:
  Getter getter_;
  Setter setter_;
};

// A reference to one object of a class or interface; sent as a network id.
class CRTTIFieldPtr : public CRTTIField, public CRTTIFieldCompressed<int> {
 public:
  explicit CRTTIFieldPtr(CRTTI* target) : CRTTIField(ERTTIFieldKind::Ptr), target_(target) {}
  CRTTI* GetTargetClass() const { return target_; }
  // Null and objects of the target class or interface only.
  bool Accepts(const CRTTIObject* value) const;
  virtual CRTTIObject* GetObject(const CRTTIObject* owner) const = 0;
  // Stores null in place of an object that the target does not accept.
  void SetObject(CRTTIObject* owner, CRTTIObject* value) const { Store(owner, Accepts(value) ? value : nullptr); }

 protected:
  virtual void Store(CRTTIObject* owner, CRTTIObject* value) const = 0;

 private:
  CRTTI* target_;
};

class CRTTIFieldPtrContainer : public CRTTIField {
 public:
  CRTTIFieldPtrContainer(int containerKind, CRTTI* target)
      : CRTTIField(ERTTIFieldKind::PtrContainer), containerKind_(containerKind), target_(target) {}
  int GetContainerKind() const { return containerKind_; }
  CRTTI* GetTargetClass() const { return target_; }
  bool Accepts(const CRTTIObject* value) const;
  virtual int GetCount(const CRTTIObject* owner) const = 0;
  // Null when the index is outside the container.
  virtual CRTTIObject* GetAt(const CRTTIObject* owner, int index) const = 0;
  virtual void Clear(CRTTIObject* owner) const = 0;
  // Appends the object, or null when the target does not accept it.
  void Append(CRTTIObject* owner, CRTTIObject* value) const { Push(owner, Accepts(value) ? value : nullptr); }

 protected:
  virtual void Push(CRTTIObject* owner, CRTTIObject* value) const = 0;

 private:
  int containerKind_;
  CRTTI* target_;
};

// ------------------------------------------------------------------------
// Bindings to members. `Base` is one of the value kinds above; the member may
// be of another type that converts (an enumeration for CRTTIFieldEnum).

template <typename Owner, typename Member, typename Base>
class CRTTIFieldMember final : public Base {
 public:
  using Value = typename Base::value_type;
  explicit CRTTIFieldMember(Member Owner::*member) : member_(member) {}

  Value GetValue(const CRTTIObject* object) const override {
    const Owner* owner = dynamic_cast<const Owner*>(object);
    return owner ? static_cast<Value>(owner->*member_) : Value{};
  }
  void SetValue(CRTTIObject* object, const Value& value) const override {
    if (Owner* owner = dynamic_cast<Owner*>(object)) owner->*member_ = static_cast<Member>(value);
  }

 private:
  Member Owner::*member_;
};

// Getter and setter of a text member, for CRTTIFieldStringNativeScript.
template <typename Owner, typename Text, Text Owner::*Member>
struct CRTTIStringMember {
  static const char* Get(const CRTTIObject* object) {
    const Owner* owner = dynamic_cast<const Owner*>(object);
    return owner ? (owner->*Member).c_str() : "";
  }
  static void Set(CRTTIObject* object, const char* text) {
    if (Owner* owner = dynamic_cast<Owner*>(object)) owner->*Member = text ? text : "";
  }
  static CRTTIFieldStringNativeScript* MakeField() { return new CRTTIFieldStringNativeScript(&Get, &Set); }
};

template <typename Owner, typename T>
class CRTTIFieldPtrMember final : public CRTTIFieldPtr {
 public:
  CRTTIFieldPtrMember(T* Owner::*member, CRTTI* target) : CRTTIFieldPtr(target), member_(member) {}

  CRTTIObject* GetObject(const CRTTIObject* object) const override {
    const Owner* owner = dynamic_cast<const Owner*>(object);
    return owner ? dynamic_cast<CRTTIObject*>(owner->*member_) : nullptr;
  }

 protected:
  void Store(CRTTIObject* object, CRTTIObject* value) const override {
    if (Owner* owner = dynamic_cast<Owner*>(object)) owner->*member_ = dynamic_cast<T*>(value);
  }

 private:
  T* Owner::*member_;
};

// `Container` holds T* and offers size(), operator[], push_back() and clear().
template <typename Owner, typename Container, typename T>
class CRTTIFieldPtrContainerMember final : public CRTTIFieldPtrContainer {
 public:
  CRTTIFieldPtrContainerMember(Container Owner::*member, CRTTI* target)
      : CRTTIFieldPtrContainer(kRTTIContainerVector, target), member_(member) {}

  int GetCount(const CRTTIObject* object) const override {
    const Owner* owner = dynamic_cast<const Owner*>(object);
    return owner ? static_cast<int>((owner->*member_).size()) : 0;
  }
  CRTTIObject* GetAt(const CRTTIObject* object, int index) const override {
    if (index < 0 || index >= GetCount(object)) return nullptr;
    const Owner* owner = dynamic_cast<const Owner*>(object);
    return dynamic_cast<CRTTIObject*>((owner->*member_)[index]);
  }
  void Clear(CRTTIObject* object) const override {
    if (Owner* owner = dynamic_cast<Owner*>(object)) (owner->*member_).clear();
  }

 protected:
  void Push(CRTTIObject* object, CRTTIObject* value) const override {
    if (Owner* owner = dynamic_cast<Owner*>(object)) (owner->*member_).push_back(dynamic_cast<T*>(value));
  }

 private:
  Container Owner::*member_;
};

#pragma GCC visibility pop
