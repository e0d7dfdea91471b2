#include "games/GameEngine/NativeCallBridge.h"

#include <cstring>
#include <string_view>

#include "games/GameEngine/NativeValueText.h"

namespace {

// Bases nest a few levels deep in practice; the cap only stops a damaged
// class table from sending a search round in circles.
constexpr int kMaxBridgeBaseDepth = 64;

// Library and compiler classes that the tools have no use for.
constexpr const char* kBridgeSkippedPrefixes[] = {"_", "std::", "qrv::", "sstring", "stdext", "<vc_", "CRTTI"};

bool IsSkippedClassName(const std::string& name) {
  for (const char* prefix : kBridgeSkippedPrefixes) {
    if (name.compare(0, std::strlen(prefix), prefix) == 0) return true;
  }
  return false;
}

bool IsListedFunction(const std::string& name) {
  return name.find("RTTI") == std::string::npos && name.compare(0, 2, "__") != 0;
}

std::string BridgeSignature(const DebugFunctionInfo& function) {
  std::string text = function.name + "(";
  for (size_t i = 0; i < function.parameterTypes.size(); ++i) {
    if (i > 0) text += ", ";
    text += function.parameterTypes[i];
  }
  return text + ")";
}

// Two texts "Name(...)" and "Name(" are what a whole-name match left behind.
bool HoldsSignaturePair(const qrv::vector<qrv::string>& out) {
  if (out.size() != 2) return false;
  const std::string_view first(out[0].c_str(), out[0].length());
  const size_t paren = first.find('(');
  if (paren == std::string_view::npos || paren == 0) return false;
  return std::string_view(out[1].c_str(), out[1].length()) == first.substr(0, paren + 1);
}

template <typename T>
const T* HeldAs(const NativeValue& value) {
  return std::get_if<T>(&value);
}

std::string MemberValueText(const DebugMemberInfo& member, const NativeValue& value, const void* owner) {
  const std::string& type = member.typeText;
  if (type == "float" && HeldAs<float>(value)) return native_text::FloatText(*HeldAs<float>(value));
  if (type == "double" && HeldAs<double>(value)) {
    return native_text::FloatText(static_cast<float>(*HeldAs<double>(value)));
  }
  if ((type == "int" || type.compare(0, 4, "enum") == 0) && HeldAs<int32_t>(value)) {
    return std::to_string(*HeldAs<int32_t>(value));
  }
  if (type == "__int64" && HeldAs<int64_t>(value)) return std::to_string(*HeldAs<int64_t>(value));
  if (type == "class vec2" && HeldAs<vec2>(value)) return native_text::VecText(*HeldAs<vec2>(value));
  if ((type == "class vec3" || type == "class vec3 *") && HeldAs<vec3>(value)) {
    return native_text::VecText(*HeldAs<vec3>(value));
  }
  if (type == "class vec4" && HeldAs<vec4>(value)) return native_text::VecText(*HeldAs<vec4>(value));
  if (type == "bool" && HeldAs<bool>(value)) return *HeldAs<bool>(value) ? "true" : "false";
  if (type == "class qrv::string_base<char>" && HeldAs<qrv::string>(value)) {
    return "\"" + std::string(HeldAs<qrv::string>(value)->c_str()) + "\"";
  }
  if (type == "signed char" && HeldAs<signed char>(value)) return std::to_string(*HeldAs<signed char>(value));
  if (type == "unsigned char" && HeldAs<unsigned char>(value)) return std::to_string(*HeldAs<unsigned char>(value));
  const void* address = member.address ? member.address(owner) : nullptr;
  return type + " " + native_text::AddressText(address);
}

// The value a member write stores, or monostate when the text does not
// qualify (an unreadable number changes nothing).
NativeValue MemberWriteValue(const std::string& type, std::string_view text) {
  if (type == "float" || type == "double") {
    if (!native_text::IsNumberOrZero(text)) return std::monostate{};
    const double number = native_text::ReadNumber(text);
    return type == "float" ? NativeValue(static_cast<float>(number)) : NativeValue(number);
  }
  const bool integral = type == "int" || type.compare(0, 4, "enum") == 0 || type == "__int64" ||
                        type == "signed char" || type == "unsigned char";
  if (integral) {
    const int64_t number = native_text::ReadInteger(text);
    if (number == 0 && text != "0") return std::monostate{};
    if (type == "__int64") return number;
    if (type == "signed char") return static_cast<signed char>(number);
    if (type == "unsigned char") return static_cast<unsigned char>(number);
    return native_text::ReadInteger32(text);
  }
  float parts[4] = {};
  if (type == "class vec2" && native_text::ReadVectorText(text, 2, parts)) return vec2(parts[0], parts[1]);
  if (type == "class vec3" && native_text::ReadVectorText(text, 3, parts)) return vec3(parts[0], parts[1], parts[2]);
  if (type == "class vec4" && native_text::ReadVectorText(text, 4, parts)) {
    return vec4(parts[0], parts[1], parts[2], parts[3]);
  }
  if (type == "bool") {
    const std::string lower = native_text::LowerAscii(text);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return native_text::ReadNumber(text) != 0.0;
  }
  if (type == "class qrv::string_base<char>") return qrv::string(std::string(text).c_str());
  return std::monostate{};
}

}  // namespace

NativeCallBridge::NativeCallBridge(const char* pdbPath, IDebugInfoSource& source)
    : source_(&source), pdbPath_(pdbPath != nullptr ? pdbPath : "") {
  if (pdbPath_.size() > kMaxPathLength) pdbPath_.resize(kMaxPathLength);
}

NativeCallBridge::~NativeCallBridge() = default;

bool NativeCallBridge::Load() {
  if (shutDown_) return false;
  if (!opened_) {
    if (!source_->Open(pdbPath_)) return false;
    opened_ = true;
  }
  if (loaded_) return true;
  if (!ReadTypeCache()) {
    if (!BuildClassList()) return false;
    WriteTypeCache();
  }
  loaded_ = true;
  ResolveBases();
  return true;
}

void NativeCallBridge::Shutdown() {
  shutDown_ = true;
  ClearPendingCall();
  currentClass_ = nullptr;
  currentFunction_ = nullptr;
  byName_.clear();
  classes_.clear();
  source_ = nullptr;
  opened_ = false;
  loaded_ = false;
}

NativeCallBridge::ClassEntry* NativeCallBridge::AddClass(const std::string& name,
                                                         const std::vector<DebugBaseInfo>& bases) {
  auto entry = std::make_unique<ClassEntry>();
  entry->name = name;
  for (const DebugBaseInfo& base : bases) {
    entry->baseNames.push_back(base.name);
    entry->baseOffsets.push_back(base.offset);
  }
  ClassEntry* added = entry.get();
  classes_.push_back(std::move(entry));
  byName_.emplace(name, added);
  return added;
}

bool NativeCallBridge::IsListedClassName(const std::string& name) {
  return !name.empty() && name.size() <= kMaxNameLength && !IsSkippedClassName(name);
}

bool NativeCallBridge::BuildClassList() {
  std::vector<DebugClassInfo> found;
  if (!source_->EnumerateClasses(found)) return false;
  const std::string* previous = nullptr;
  for (const DebugClassInfo& info : found) {
    const bool repeated = previous != nullptr && *previous == info.name;
    previous = &info.name;
    if (repeated || !IsListedClassName(info.name) || byName_.count(info.name) != 0) continue;
    AddClass(info.name, info.bases);
  }
  return true;
}

void NativeCallBridge::ResolveBases() {
  for (const auto& entry : classes_) {
    entry->bases.clear();
    for (const std::string& baseName : entry->baseNames) {
      const auto found = byName_.find(baseName);
      entry->bases.push_back(found != byName_.end() ? found->second : nullptr);
    }
    entry->baseNames.clear();
    entry->baseNames.shrink_to_fit();
  }
}

NativeCallBridge::ClassEntry* NativeCallBridge::FindClass(const char* className) {
  if (className == nullptr) return nullptr;
  if (currentClass_ != nullptr && currentClass_->name == className) return currentClass_;
  const auto found = byName_.find(className);
  if (found == byName_.end()) return nullptr;
  currentClass_ = found->second;
  currentFunction_ = nullptr;
  objectBaseOffset_ = 0;
  ownerOffset_ = 0;
  return currentClass_;
}

void NativeCallBridge::LoadDetails(ClassEntry& entry) {
  if (entry.detailsLoaded) return;
  DebugClassDetails details;
  if (source_ != nullptr) source_->LoadClassDetails(entry.name, details);
  for (DebugFunctionInfo& function : details.functions) {
    if (IsListedFunction(function.name)) entry.details.functions.push_back(std::move(function));
  }
  entry.details.members = std::move(details.members);
  entry.details.statics = std::move(details.statics);
  entry.detailsLoaded = true;
}

NativeCallBridge::Lookup NativeCallBridge::FindMember(ClassEntry& entry, const std::string& name, bool statics,
                                                      int depth) {
  if (depth > kMaxBridgeBaseDepth) return {};
  LoadDetails(entry);
  for (const DebugMemberInfo& member : statics ? entry.details.statics : entry.details.members) {
    if (member.name == name) return Lookup{&member, nullptr, &entry};
  }
  for (ClassEntry* base : entry.bases) {
    if (base == nullptr) continue;
    const Lookup found = FindMember(*base, name, statics, depth + 1);
    if (found.member != nullptr) return found;
  }
  return {};
}

// A class's own match hides the bases' functions of that name and count; a
// virtual one is the most derived override, so it wins over the bases too.
NativeCallBridge::Lookup NativeCallBridge::FindFunction(ClassEntry& entry, const std::string& name,
                                                        size_t parameterCount, int depth) {
  if (depth > kMaxBridgeBaseDepth) return {};
  LoadDetails(entry);
  for (const DebugFunctionInfo& function : entry.details.functions) {
    if (function.name == name && function.parameterTypes.size() == parameterCount) {
      return Lookup{nullptr, &function, &entry};
    }
  }
  for (ClassEntry* base : entry.bases) {
    if (base == nullptr) continue;
    const Lookup found = FindFunction(*base, name, parameterCount, depth + 1);
    if (found.function != nullptr) return found;
  }
  return {};
}

bool NativeCallBridge::FindBaseOffset(const ClassEntry& entry, const std::string& baseName, int depth,
                                      int32_t& offset) const {
  if (depth > kMaxBridgeBaseDepth) return false;
  for (size_t i = 0; i < entry.bases.size(); ++i) {
    const ClassEntry* base = entry.bases[i];
    if (base == nullptr) continue;
    if (base->name == baseName) {
      offset = entry.baseOffsets[i];
      return true;
    }
    int32_t inner = 0;
    if (FindBaseOffset(*base, baseName, depth + 1, inner)) {
      offset = entry.baseOffsets[i] + inner;
      return true;
    }
  }
  return false;
}

int32_t NativeCallBridge::BaseOffset(const ClassEntry& entry, const std::string& baseName, int depth) const {
  int32_t offset = 0;
  return FindBaseOffset(entry, baseName, depth, offset) ? offset : 0;
}

void* NativeCallBridge::OwnerAddress(ClassEntry& entry, const Lookup& found, void* object,
                                     const char* anchorBase) const {
  char* address = static_cast<char*>(object) - BaseOffset(entry, anchorBase, 0);
  if (found.owner != &entry) address += BaseOffset(entry, found.owner->name, 0);
  return address;
}

// Member reads and calls start alike: nothing after shut-down, the debug
// information loaded, the class known. Null (with `out` set) otherwise.
NativeCallBridge::ClassEntry* NativeCallBridge::BeginRequest(const char* className, qrv::string& out) {
  out = "";
  if (shutDown_) return nullptr;
  if (!Load()) {
    out = "PDB file not initialized or incorrect!";
    return nullptr;
  }
  ClassEntry* entry = FindClass(className);
  if (entry == nullptr) out = "No such class";
  return entry;
}

void NativeCallBridge::ReadMember(qrv::string& out, void* object, const char* className, const char* memberName) {
  ClassEntry* entry = BeginRequest(className, out);
  if (entry == nullptr) return;
  const std::string name(memberName != nullptr ? memberName : "");
  Lookup found = FindMember(*entry, name, false, 0);
  const bool isStatic = found.member == nullptr;
  if (isStatic) found = FindMember(*entry, name, true, 0);
  // An instance member of no object has nothing to show.
  if (found.member == nullptr || (!isStatic && object == nullptr)) {
    out = found.member == nullptr ? "No such member" : "";
    return;
  }
  const void* owner = isStatic ? nullptr : OwnerAddress(*entry, found, object, "GameObject");
  const NativeValue value = found.member->get ? found.member->get(owner) : NativeValue{};
  out = MemberValueText(*found.member, value, owner).c_str();
}

void NativeCallBridge::WriteMember(const char* className, void* object, const char* memberName, const char* value) {
  if (!Load()) return;
  ClassEntry* entry = FindClass(className);
  if (entry == nullptr) return;
  const std::string name(memberName != nullptr ? memberName : "");
  Lookup found = FindMember(*entry, name, false, 0);
  const bool isStatic = found.member == nullptr;
  if (isStatic) found = FindMember(*entry, name, true, 0);
  if (found.member == nullptr || !found.member->set || (!isStatic && object == nullptr)) return;
  const NativeValue stored = MemberWriteValue(found.member->typeText, value != nullptr ? value : "");
  if (stored.index() == 0) return;
  found.member->set(isStatic ? nullptr : OwnerAddress(*entry, found, object, "GameObject"), stored);
}

void NativeCallBridge::ListMembers(const char* className, qrv::vector<qrv::string>& out, const char* prefix,
                                   bool listFunctions, bool listMembers) {
  if (!Load()) return;
  ClassEntry* entry = FindClass(className);
  if (entry == nullptr || prefix == nullptr || prefix[0] == '\0') return;
  ListIn(*entry, out, qrv::string(prefix), listFunctions, listMembers, 0);
}

void NativeCallBridge::ListIn(ClassEntry& entry, qrv::vector<qrv::string>& out, const qrv::string& prefix,
                              bool listFunctions, bool listMembers, int depth) {
  if (depth > kMaxBridgeBaseDepth) return;
  LoadDetails(entry);
  const std::string_view wanted(prefix.c_str(), prefix.length());
  if (listFunctions) {
    for (const DebugFunctionInfo& function : entry.details.functions) {
      if (!native_text::StartsWithNoCase(function.name, wanted)) continue;
      if (HoldsSignaturePair(out)) out.clear();
      if (native_text::LowerAscii(function.name) != native_text::LowerAscii(wanted)) {
        out.push_back(qrv::string(function.name.c_str()));
        continue;
      }
      // The whole name was typed: show the signature, and offer the opening.
      const bool wasEmpty = out.empty();
      out.push_back(qrv::string(BridgeSignature(function).c_str()));
      if (wasEmpty) out.push_back(qrv::string((function.name + "(").c_str()));
    }
  }
  if (listMembers) {
    for (const auto* list : {&entry.details.statics, &entry.details.members}) {
      for (const DebugMemberInfo& member : *list) {
        if (native_text::StartsWithNoCase(member.name, wanted)) out.push_back(qrv::string(member.name.c_str()));
      }
    }
  }
  for (ClassEntry* base : entry.bases) {
    if (base != nullptr) ListIn(*base, out, prefix, listFunctions, listMembers, depth + 1);
  }
}
