/*
 * Runs native member functions by name for the tools, in two steps that share the bridge's
 * pending-call state. PrepareCall finds the function, turns the argument texts into typed values
 * and stores name, count and values; ExecuteCall resolves the function again for the object's
 * class, invokes it with the stored values and writes the result as text. Both steps decide by
 * NativeKind, which NativeKindOfType derives from the spelling of a C++ type. The values stay
 * stored after a call, so one preparation can serve several objects. Refusals come back as plain
 * English texts, not as exceptions.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include "games/GameEngine/NativeCallBridge.h"
#include "games/GameEngine/NativeValueText.h"

namespace {

// Pairs one exact type spelling with the kind that selects the conversion in both directions.
struct CallKindName {
  const char* text;
  NativeKind kind;
};

// Matching is by whole text, so each spelling with "const" or "&" needs its own row. A type such
// as "const int" is not listed and comes out as Unsupported.
constexpr CallKindName kCallKindNames[] = {
    {"void", NativeKind::Void},
    {"char", NativeKind::Char},
    {"signed char", NativeKind::Char},
    {"unsigned char", NativeKind::UnsignedChar},
    {"int", NativeKind::Int},
    {"unsigned int", NativeKind::UnsignedInt},
    {"__int64", NativeKind::Int64},
    {"float", NativeKind::Float},
    {"double", NativeKind::Double},
    {"bool", NativeKind::Bool},
    {"class qrv::string_base<char>", NativeKind::String},
    {"const class qrv::string_base<char>", NativeKind::String},
    {"const class qrv::string_base<char> &", NativeKind::String},
    {"class vec2", NativeKind::Vec2},
    {"class vec2 &", NativeKind::Vec2},
    {"const class vec2 &", NativeKind::Vec2},
    {"class vec3", NativeKind::Vec3},
    {"class vec3 &", NativeKind::Vec3},
    {"const class vec3 &", NativeKind::Vec3},
    {"class vec4", NativeKind::Vec4},
    {"class vec4 &", NativeKind::Vec4},
    {"const class vec4 &", NativeKind::Vec4},
};

// "[]" is the zero vector; otherwise every component must be there.
bool ReadCallVector(const std::string& text, int count, float* parts) {
  // Returns without writing, so the caller must pass parts already zeroed.
  if (text == "[]") return true;
  // sscanf returns how many components it converted: for two components "[1 2]" gives 2 and
  // passes, "[1]" gives 1 and is refused.
  if (count == 2) return std::sscanf(text.c_str(), "[%f %f]", &parts[0], &parts[1]) == 2;
  if (count == 3) return std::sscanf(text.c_str(), "[%f %f %f]", &parts[0], &parts[1], &parts[2]) == 3;
  return std::sscanf(text.c_str(), "[%f %f %f %f]", &parts[0], &parts[1], &parts[2], &parts[3]) == 4;
}

// False only for a vector text that does not read.
bool ConvertCallArgument(NativeKind kind, const std::string& text, NativeValue& out) {
  float parts[4] = {};
  // The static type of each assigned expression picks the alternative that the variant holds,
  // which is why the casts matter even where the number would not change.
  switch (kind) {
    case NativeKind::Char:
      // Takes the first character itself, not a number: "65" becomes '6'. CallResultText goes the
      // other way and prints a char as its number.
      out = text.empty() ? '\0' : text[0];
      return true;
    case NativeKind::UnsignedChar:
      // Keeps the low eight bits: "300" becomes 44 and "-1" becomes 255.
      out = static_cast<unsigned char>(native_text::ReadInteger(text) & 0xff);
      return true;
    case NativeKind::Int:
    case NativeKind::Enumeration:
      out = native_text::ReadInteger32(text);
      return true;
    case NativeKind::UnsignedInt:
      // Reads in 64 bits and then wraps, so "4294967295" survives; ReadInteger32 would stop it at
      // 2147483647. "-1" becomes 4294967295.
      out = static_cast<uint32_t>(native_text::ReadInteger(text));
      return true;
    case NativeKind::Int64:
      out = native_text::ReadInteger(text);
      return true;
    case NativeKind::Float:
      out = static_cast<float>(native_text::ReadNumber(text));
      return true;
    case NativeKind::Double:
      out = native_text::ReadNumber(text);
      return true;
    case NativeKind::Bool:
      // Only the lower-case words are recognised; other text counts as a number, so "1" is true
      // and "True" reads as 0 and is false.
      out = text == "true" ? true : text == "false" ? false : native_text::ReadNumber(text) != 0.0;
      return true;
    case NativeKind::String:
      out = qrv::string(text.c_str());
      return true;
    case NativeKind::Vec2:
      if (!ReadCallVector(text, 2, parts)) return false;
      out = vec2(parts[0], parts[1]);
      return true;
    case NativeKind::Vec3:
      if (!ReadCallVector(text, 3, parts)) return false;
      out = vec3(parts[0], parts[1], parts[2]);
      return true;
    case NativeKind::Vec4:
      if (!ReadCallVector(text, 4, parts)) return false;
      out = vec4(parts[0], parts[1], parts[2], parts[3]);
      return true;
    default:
      // Void and unsupported parameter types hold no value, yet still report success, so they do
      // not stop PrepareCall.
      out = std::monostate{};
      return true;
  }
}

// Converts whichever arithmetic alternative is held to T; a string, a vector or an empty value
// gives T's zero.
template <typename T>
T CallNumber(const NativeValue& value) {
  return std::visit(
      [](const auto& held) -> T {
        // The test must be made at compile time, because the cast would not compile for the class
        // types in the variant.
        if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(held)>>) return static_cast<T>(held);
        return T{};
      },
      value);
}

// Formats by the declared return kind, not by what the value holds; a mismatch falls back to zero
// or an empty text. Void ends in the default branch and gives an empty text.
std::string CallResultText(NativeKind kind, const NativeValue& value) {
  char hex[16];
  switch (kind) {
    case NativeKind::Char:
      return std::to_string(CallNumber<signed char>(value));
    case NativeKind::Int:
    case NativeKind::UnsignedInt:
    case NativeKind::Enumeration: {
      // Goes through 32 unsigned bits so that the hex shows the raw pattern: -1 prints as "-1
      // (0xffffffff)". The decimal part is signed for unsigned types too. Eight hex digits and the
      // terminator fit the buffer.
      const auto bits = CallNumber<uint32_t>(value);
      std::snprintf(hex, sizeof(hex), "%x", bits);
      return std::to_string(static_cast<int32_t>(bits)) + " (0x" + hex + ")";
    }
    case NativeKind::Int64:
      return std::to_string(CallNumber<int64_t>(value));
    case NativeKind::Float:
    case NativeKind::Double:
      // A double is narrowed to float here, so it prints with float precision.
      return native_text::FloatText(CallNumber<float>(value));
    case NativeKind::Bool:
      return CallNumber<bool>(value) ? "true" : "false";
    case NativeKind::String: {
      const auto* text = std::get_if<qrv::string>(&value);
      return "\"" + std::string(text != nullptr ? text->c_str() : "") + "\"";
    }
    case NativeKind::Vec2:
      return native_text::VecText(std::holds_alternative<vec2>(value) ? std::get<vec2>(value) : vec2());
    case NativeKind::Vec3:
      return native_text::VecText(std::holds_alternative<vec3>(value) ? std::get<vec3>(value) : vec3());
    case NativeKind::Vec4:
      return native_text::VecText(std::holds_alternative<vec4>(value) ? std::get<vec4>(value) : vec4());
    default:
      return std::string();
  }
}

}  // namespace

NativeKind NativeKindOfType(std::string_view typeText) {
  for (const CallKindName& entry : kCallKindNames) {
    if (typeText == entry.text) return entry.kind;
  }
  // Enumerations carry their own name after the keyword, so only the prefix is tested; the table
  // is searched first.
  if (typeText.substr(0, 4) == "enum") return NativeKind::Enumeration;
  return NativeKind::Unsupported;
}

// Empties name, count, kinds and values together, since they describe one call and must agree.
void NativeCallBridge::ClearPendingCall() {
  functionName_.clear();
  parameterCount_ = 0;
  kinds_.clear();
  arguments_.clear();
}

// Returns null when the call is ready and a refusal text otherwise. The name and count are stored
// last, so after a refusal past the clearing step the stored name is empty.
const char* NativeCallBridge::PrepareCall(const char* className, const char* functionName,
                                          const qrv::vector<qrv::string>& arguments) {
  if (!Load()) return nullptr;
  ClassEntry* entry = FindClass(className);
  if (entry == nullptr) return "No such class";
  ClearPendingCall();
  if (arguments.size() > static_cast<uint32_t>(kMaxParameters)) return "Too many parameters";
  const std::string name(functionName != nullptr ? functionName : "");
  const Lookup found = FindFunction(*entry, name, arguments.size(), 0);
  if (found.function == nullptr) return "No such function";
  // kinds_ is indexed by argument below, so the function found must have at least as many
  // parameter types as there are arguments.
  for (const std::string& type : found.function->parameterTypes) kinds_.push_back(NativeKindOfType(type));
  for (uint32_t i = 0; i < arguments.size(); ++i) {
    NativeValue value;
    if (!ConvertCallArgument(kinds_[i], arguments[i].c_str(), value)) {
      // A refused call must not run later with half its arguments.
      ClearPendingCall();
      return "Invalid vector";
    }
    arguments_.push_back(std::move(value));
  }
  functionName_ = name;
  parameterCount_ = arguments.size();
  return nullptr;
}

void NativeCallBridge::ExecuteCall(const char* className, qrv::string& out, void* object) {
  ClassEntry* entry = BeginRequest(className, out);
  if (entry == nullptr) return;
  if (object == nullptr) {
    out = "null call";
    return;
  }
  const bool cached = currentFunction_ != nullptr && currentFunction_->name == functionName_ &&
                      currentFunction_->parameterTypes.size() == parameterCount_;
  if (!cached) {
    const Lookup found = FindFunction(*entry, functionName_, parameterCount_, 0);
    if (found.function == nullptr) {
      out = "No such function";
      return;
    }
    currentFunction_ = found.function;
    objectBaseOffset_ = BaseOffset(*entry, "IGSObject", 0);
    // Zero when the class itself declares the function; otherwise the place of the declaring base
    // within the class.
    ownerOffset_ = found.owner != entry ? BaseOffset(*entry, found.owner->name, 0) : 0;
  }
  if (!currentFunction_->invoke) {
    out = "Can't call engine function when vardexengine.pdb is not initialized";
    return;
  }
  // Works on a copy, since the prefix is cut for the lookup and the function's record must keep
  // its own text.
  std::string returnType = currentFunction_->returnType;
  if (returnType.compare(0, 6, "const ") == 0) returnType.erase(0, 6);
  const NativeKind kind = NativeKindOfType(returnType);
  // Return types are checked before the invocation, so a refused one means that the function has
  // not run.
  if (kind == NativeKind::Unsupported) {
    out = ("Unsupported return type " + returnType + " of function " + currentFunction_->name).c_str();
    return;
  }
  if (kind == NativeKind::UnsignedChar) {
    out = ("Unsupported return type " + returnType).c_str();
    return;
  }
  // object points at the IGSObject part, so this steps back to the start of the whole object and
  // then forward to the declaring base. With offsets 8 and 16, an object at 1008 gives 1000 and
  // then 1016.
  void* receiver = static_cast<char*>(object) - objectBaseOffset_ + ownerOffset_;
  const NativeValue result = currentFunction_->invoke(receiver, arguments_);
  out = CallResultText(kind, result).c_str();
}
