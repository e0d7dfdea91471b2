// Marking of the class records the engine initialises with the library, and
// the forwarding of the developer tools' calls to the native-call bridge.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/DebugInfoTable.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/KelvoScriptManager.h"
#include "games/GameEngine/NativeCallBridge.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti.h"

namespace {

// Must equal the number of InitializeXboxRTTI steps that call MarkLibraryRecordGroup, or some
// records would stay unmarked.
constexpr int kLibraryRecordGroups = 6;

// The engine's UI interfaces; the engine initialises their records last.
constexpr std::array<const char*, 18> kEngineUIInterfaces = {
    "IUICanvas", "IUICursor",  "IUIElement",        "IUIElementControl", "IUIElementTimeLine", "IUIElementView",
    "IUIGroup",  "IUIImage",   "IUIImagePresenter", "IUIScene",          "IUIScreen",          "IUIText",
    "IUITextPresenter", "IUIHtml", "IUIHtmlPresenter", "IUIHtmlControl", "IUIHtmlBackground",  "IUIVisual"};

// Includes the terminator, so at most 259 characters of a result get through.
constexpr size_t kToolsResultSize = 260;
constexpr const char* kGameLibraryPDBName = "Kelvo_x86.pdb";
constexpr size_t kMaxPDBPath = 260;

std::string ExecutableFolder() {
  std::array<char, 4096> buffer{};
  // readlink does not terminate its result; the returned length marks the end. A failure gives an
  // empty folder.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return std::string();
  return std::filesystem::path(std::string(buffer.data(), static_cast<size_t>(length))).parent_path().string();
}

// The program's own folder when it holds the debug information, else the
// development tree's release folder beside the program's parent folder.
std::string FindGameLibraryPDB() {
  const std::string folder = ExecutableFolder();
  std::string candidate = folder + "/" + kGameLibraryPDBName;
  std::error_code error;
  // The error_code form reports a missing or unreadable path as false and does not throw.
  if (!std::filesystem::is_regular_file(candidate, error)) {
    const std::string parent = std::filesystem::path(folder).parent_path().string();
    // For a program in /opt/game/bin this gives
    // /opt/game/bin/lib/x86/vs2008/Release/Kelvo_x86.pdb. The fallback is returned without
    // checking that it exists.
    candidate = parent + "/bin/lib/x86/vs2008/Release/" + kGameLibraryPDBName;
  }
  // Cuts the path to 259 characters, which leaves room for a terminator within the limit.
  if (candidate.size() >= kMaxPDBPath) candidate.resize(kMaxPDBPath - 1);
  return candidate;
}

// The bridge reads members from an object's game-object part, whose engine
// object part comes first.
void* GameObjectPart(CRTTIObject* object) { return dynamic_cast<IGSObject*>(object); }

}  // namespace

// Flags the record and adds the low 32 bits of its address to the checksum. The sum does not
// depend on the order of marking, but it does depend on where the records lie in memory, and
// marking a record twice adds it twice.
void CKelvoScriptManager::MarkRecord(CRTTI* record) {
  if (!record) return;
  rttiChecksum += static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record));
  record->SetFlags(kRTTIFlagMarked);
}

void CKelvoScriptManager::MarkEngineRecord(const char* className) {
  MarkRecord(engine::rtti::FindClassByName(className));
}

// Takes every sixth record, starting at group - 1. With 14 records group 1 marks 0, 6 and 12,
// group 2 marks 1, 7 and 13, and group 6 marks 5 and 11, so the six groups together cover each
// record once. group counts from 1; a 0 would wrap to a huge index and mark nothing.
void CKelvoScriptManager::MarkLibraryRecordGroup(int group) {
  const std::vector<CRTTI*>& records = LibraryClassRecords();
  for (size_t i = static_cast<size_t>(group - 1); i < records.size(); i += kLibraryRecordGroups) {
    MarkRecord(records[i]);
  }
}

void CKelvoScriptManager::InitializeXboxRTTI1() { MarkLibraryRecordGroup(1); }

// Besides its share of the library's records, this step marks two engine records that no group or
// name list here names.
void CKelvoScriptManager::InitializeXboxRTTI2() {
  MarkLibraryRecordGroup(2);
  MarkRecord(IGSObject::GetNativeClass());
  MarkEngineRecord("IUIImageAdvancedTexture");
}

void CKelvoScriptManager::InitializeXboxRTTI3() { MarkLibraryRecordGroup(3); }
void CKelvoScriptManager::InitializeXboxRTTI4() { MarkLibraryRecordGroup(4); }
void CKelvoScriptManager::InitializeXboxRTTI5() { MarkLibraryRecordGroup(5); }
void CKelvoScriptManager::InitializeXboxRTTI6() { MarkLibraryRecordGroup(6); }

void CKelvoScriptManager::InitializeXboxRTTI7() {
  for (const char* name : kEngineUIInterfaces) MarkEngineRecord(name);
}

// Does nothing while a bridge exists, even with loadNow set. Without loadNow the loading waits,
// for instance until PrepareCall asks for it.
void CKelvoScriptManager::InitializePDB(bool loadNow) {
  if (bridge) return;
  // Kept in a member, so the pointer handed to the bridge stays valid after this method returns.
  pdbPath = FindGameLibraryPDB();
  // The table stands in for the debug-information file: every class the
  // engine can create from this library, from its reflection record.
  FillDebugInfoFromRecords(GameDebugInfoTable(), LibraryClassRecords());
  bridge = new NativeCallBridge(pdbPath.c_str(), GameDebugInfoTable());
  if (loadNow) bridge->Load();
}

void CKelvoScriptManager::Shutdown() {
  delete bridge;
  // The forwarding methods test this pointer, so after shutdown they do nothing or return an empty
  // result, and InitializePDB can build a new bridge.
  bridge = nullptr;
}

void CKelvoScriptManager::ListClassMembers(const char* className, qrv::vector<qrv::string>& out, const char* prefix,
                                           bool listFunctions, bool listMembers) {
  if (bridge) bridge->ListMembers(className, out, prefix, listFunctions, listMembers);
}

// The class name comes from the object, not from the caller, so members are looked up in the class
// it reports. Without a bridge or an object the value is empty.
qrv::string CKelvoScriptManager::GetMemberValue(CRTTIObject* object, const char* memberName) {
  qrv::string value;
  if (bridge && object) bridge->ReadMember(value, GameObjectPart(object), object->GetClassNameA(), memberName);
  return value;
}

void CKelvoScriptManager::SetMemberValue(CRTTIObject* object, const char* memberName, const char* value) {
  if (bridge && object) bridge->WriteMember(object->GetClassNameA(), GameObjectPart(object), memberName, value);
}

// With a record this only prepares the call, and CallObjectFunction runs it later for an object;
// the result is then null or a refusal text. Without a record the call goes to the tools object
// and runs at once, and the returned text is either the refusal or the function's result.
const char* CKelvoScriptManager::CallStaticFunction(CRTTI* record, const char* functionName,
                                                    const qrv::vector<qrv::string>& arguments) {
  if (!bridge) return nullptr;
  if (record) return bridge->PrepareCall(record->GetClassNameA(), functionName, arguments);
  if (const char* error = bridge->PrepareCall("ITools", functionName, arguments)) return error;
  qrv::string result;
  bridge->ExecuteCall("ITools", result, g_pTools);
  // One shared buffer, overwritten by every host call; a longer text is cut.
  static char s_toolsResult[kToolsResultSize];
  // The result is passed as data, not as the format, so a percent sign in it is copied as it
  // stands.
  std::snprintf(s_toolsResult, sizeof(s_toolsResult), "%s", result.c_str());
  return s_toolsResult;
}

// Runs the call prepared by CallStaticFunction on this object. The returned text lives in a member
// and holds until the next call on this manager replaces it.
const char* CKelvoScriptManager::CallObjectFunction(CRTTIObject* object) {
  if (!object) return "null call";
  if (!bridge) return "";
  // Emptied first, so that text from an earlier call cannot be returned again.
  callResult = qrv::string();
  // An object that is no IGSObject becomes null in the cast, and for a known class ExecuteCall
  // answers "null call".
  bridge->ExecuteCall(object->GetClassNameA(), callResult, dynamic_cast<IGSObject*>(object));
  return callResult.c_str();
}
