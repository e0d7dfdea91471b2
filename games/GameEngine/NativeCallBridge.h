#pragma once
// The developer tools' way into the game library's own code: list the
// members and functions of a class, read and write a member of a live object
// and call a function by name, text in and text out. The classes come from a
// debug-information source; their list and bases are kept in a type cache so
// later runs skip the enumeration. Reachable only from the local tools through
// the script manager, never from the network.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"
#include "games/GameEngine/DebugInfoSource.h"

enum class NativeKind {
  Void,
  Char,
  UnsignedChar,
  Int,
  UnsignedInt,
  Int64,
  Float,
  Double,
  Bool,
  String,
  Vec2,
  Vec3,
  Vec4,
  Enumeration,
  Unsupported
};

// The value kind of a type text, as the debug printer writes type texts.
NativeKind NativeKindOfType(std::string_view typeText);

class NativeCallBridge {
 public:
  static constexpr int kMaxParameters = 16;
  static constexpr size_t kMaxNameLength = 2047;
  static constexpr size_t kMaxPathLength = 260;
  static constexpr const char* kCachePath = "dia/GamePDBCache_r.dia";

  // The source outlives the bridge. pdbPath names the debug information (cut
  // to 260 characters); a source without files ignores it.
  NativeCallBridge(const char* pdbPath, IDebugInfoSource& source);
  ~NativeCallBridge();
  NativeCallBridge(const NativeCallBridge&) = delete;
  NativeCallBridge& operator=(const NativeCallBridge&) = delete;

  bool Load();
  // Frees the tables and lets go of the source; every later operation does
  // nothing, as if there were no bridge.
  void Shutdown();

  void ListMembers(const char* className, qrv::vector<qrv::string>& out, const char* prefix, bool listFunctions,
                   bool listMembers);
  // object: the address of the object's GameObject part.
  void ReadMember(qrv::string& out, void* object, const char* className, const char* memberName);
  void WriteMember(const char* className, void* object, const char* memberName, const char* value);
  // Null on success, else the error text.
  const char* PrepareCall(const char* className, const char* functionName, const qrv::vector<qrv::string>& arguments);
  // object: the address of the object's IGSObject part.
  void ExecuteCall(const char* className, qrv::string& out, void* object);

  const std::string& GetPdbPath() const { return pdbPath_; }
  bool IsLoaded() const { return loaded_; }

 private:
  struct ClassEntry {
    std::string name;
    std::vector<std::string> baseNames;  // dropped once bases are resolved
    std::vector<int32_t> baseOffsets;
    std::vector<ClassEntry*> bases;  // same order as baseOffsets; null: no entry
    DebugClassDetails details;
    bool detailsLoaded = false;
  };

  struct Lookup {
    const DebugMemberInfo* member = nullptr;
    const DebugFunctionInfo* function = nullptr;
    ClassEntry* owner = nullptr;
  };

  ClassEntry* AddClass(const std::string& name, const std::vector<DebugBaseInfo>& bases);
  ClassEntry* FindClass(const char* className);
  ClassEntry* BeginRequest(const char* className, qrv::string& out);
  void ResolveBases();
  void LoadDetails(ClassEntry& entry);
  bool BuildClassList();
  // Whether the class list holds a class of this name: the list built from
  // the debug information and the one read from the cache must agree.
  static bool IsListedClassName(const std::string& name);

  bool ReadTypeCache();
  void WriteTypeCache() const;

  Lookup FindMember(ClassEntry& entry, const std::string& name, bool statics, int depth);
  Lookup FindFunction(ClassEntry& entry, const std::string& name, size_t parameterCount, int depth);
  int32_t BaseOffset(const ClassEntry& entry, const std::string& baseName, int depth) const;
  bool FindBaseOffset(const ClassEntry& entry, const std::string& baseName, int depth, int32_t& offset) const;
  void* OwnerAddress(ClassEntry& entry, const Lookup& found, void* object, const char* anchorBase) const;
  void ListIn(ClassEntry& entry, qrv::vector<qrv::string>& out, const qrv::string& prefix, bool listFunctions,
              bool listMembers, int depth);
  void ClearPendingCall();
  const char* ConvertArguments(const qrv::vector<qrv::string>& arguments);

  IDebugInfoSource* source_;
  std::vector<std::unique_ptr<ClassEntry>> classes_;
  std::unordered_map<std::string, ClassEntry*> byName_;
  bool opened_ = false;
  bool loaded_ = false;
  bool shutDown_ = false;

  std::string functionName_;
  ClassEntry* currentClass_ = nullptr;
  const DebugFunctionInfo* currentFunction_ = nullptr;
  int32_t objectBaseOffset_ = 0;
  int32_t ownerOffset_ = 0;
  std::string pdbPath_;

  // The pending call: parameter kinds and arguments already converted.
  size_t parameterCount_ = 0;
  std::vector<NativeKind> kinds_;
  std::vector<NativeValue> arguments_;
};
