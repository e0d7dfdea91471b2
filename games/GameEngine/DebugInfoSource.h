#pragma once
// Where the native-call bridge learns the game library's classes: their
// bases with offsets, their members and their functions. Members and
// functions are reached only through typed accessors and invokers, so the
// bridge never pokes at raw addresses or hands over untyped argument words.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"

// One value crossing the bridge. Enumerations travel as int32_t; 32-bit and
// 64-bit integers keep their signedness; monostate is "no value" (void
// returns, unsupported kinds).
using NativeValue = std::variant<std::monostate, char, signed char, unsigned char, int32_t, uint32_t, int64_t, float,
                                 double, bool, qrv::string, vec2, vec3, vec4>;

// Accessors receive the address of the class that declares the member (null
// for statics); invokers receive the address of the class that declares the
// function and arguments already converted to the parameter kinds.
using NativeGetter = std::function<NativeValue(const void* owner)>;
using NativeSetter = std::function<void(void* owner, const NativeValue& value)>;
using NativeAddressOf = std::function<const void*(const void* owner)>;
using NativeInvoker = std::function<NativeValue(void* receiver, const std::vector<NativeValue>& arguments)>;

struct DebugBaseInfo {
  std::string name;
  int32_t offset = 0;  // byte offset of the base inside the class

  bool operator==(const DebugBaseInfo&) const = default;
};

struct DebugClassInfo {
  std::string name;
  std::vector<DebugBaseInfo> bases;  // direct bases, in declaration order
};

struct DebugMemberInfo {
  std::string name;
  std::string typeText;
  NativeGetter get;
  NativeSetter set;
  NativeAddressOf address;  // where the member lives, for kinds without a text form
};

struct DebugFunctionInfo {
  std::string name;
  std::string access;  // "private", "protected", "public" or empty
  bool isVirtual = false;
  std::string returnType;
  std::vector<std::string> parameterTypes;
  NativeInvoker invoke;  // empty: the function has no code of its own
};

struct DebugClassDetails {
  std::vector<DebugMemberInfo> members;
  std::vector<DebugMemberInfo> statics;
  std::vector<DebugFunctionInfo> functions;
};

class IDebugInfoSource {
 public:
  virtual ~IDebugInfoSource() = default;

  // Makes the source readable; path names the debug information.
  virtual bool Open(const std::string& path) = 0;
  // Changes whenever the class list may have changed; the type cache is keyed
  // by it. A file-backed source answers the file's last-write time (0 when
  // unavailable).
  virtual uint64_t GetStamp() const = 0;
  // Every class, in the source's order. False when the enumeration cannot start.
  virtual bool EnumerateClasses(std::vector<DebugClassInfo>& out) const = 0;
  // The direct bases of one class; false for an unknown class.
  virtual bool GetClassBases(const std::string& name, std::vector<DebugBaseInfo>& out) const = 0;
  // Members, statics and functions of one class; false for an unknown class.
  virtual bool LoadClassDetails(const std::string& name, DebugClassDetails& out) const = 0;
};
