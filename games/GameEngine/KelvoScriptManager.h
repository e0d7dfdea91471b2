#pragma once
// The game library's script manager: the one object through which the engine
// creates, deletes and constructs the library's objects, and through which
// game code keeps pairs of objects that watch each other.

#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/core/script_manager.h"

class NativeCallBridge;

class CEngineScriptManager : public IScriptManager {};

class CGameScriptManager : public CEngineScriptManager {};

class CKelvoScriptManager final : public CGameScriptManager {
 public:
  CKelvoScriptManager() = default;
  CKelvoScriptManager(const CKelvoScriptManager&) = delete;
  CKelvoScriptManager& operator=(const CKelvoScriptManager&) = delete;
  // The bridge is Shutdown's to delete, never the destructor's.
  ~CKelvoScriptManager() override = default;

  void Initialize(ITools* tools, IObjectManager* objectManager, IClassLookup* classLookup, bool skipSymbols,
                  bool loadSymbolsNow) override;
  void Shutdown() override;
  void SetGlobalPointer(IGame* game) override;
  CRTTIObject* CreateClassInstance(CRTTI* record) override;
  void OnObjectDestroyed(CRTTIObject* object) override;
  void AddGuardedPair(IGSObject* object, IGSObject* watcher) override;
  void RemoveGuardedPair(IGSObject* object, IGSObject* watcher) override;
  bool ConstructObjectLoadedByClassWriter(void* memory, uint32_t classId, int count,
                                          ClassReaderResolve* resolver) override;
  void ListClassMembers(const char* className, qrv::vector<qrv::string>& out, const char* prefix,
                        bool listFunctions, bool listMembers) override;
  qrv::string GetMemberValue(CRTTIObject* object, const char* memberName) override;
  void SetMemberValue(CRTTIObject* object, const char* memberName, const char* value) override;
  const char* CallStaticFunction(CRTTI* record, const char* functionName,
                                 const qrv::vector<qrv::string>& arguments) override;
  const char* CallObjectFunction(CRTTIObject* object) override;

  virtual void ClearGuardedPairs();
  virtual void InitializeXboxRTTI1();
  virtual void InitializeXboxRTTI2();
  virtual void InitializeXboxRTTI3();
  virtual void InitializeXboxRTTI4();
  virtual void InitializeXboxRTTI5();
  virtual void InitializeXboxRTTI6();
  virtual void InitializeXboxRTTI7();
  virtual void InitializePDB(bool loadNow);

  uint32_t GetRTTIChecksum() const { return rttiChecksum; }
  NativeCallBridge* GetBridge() const { return bridge; }
  // Where InitializePDB looks for the library's debug information (empty
  // before it ran).
  const std::string& GetPDBPath() const { return pdbPath; }
  size_t GetGuardedPairCount() const { return guardedPairs.size(); }
  // Pairs whose watched object is `object`, watcher `watcher`.
  size_t CountGuardedPairs(const IGSObject* object, const IGSObject* watcher) const;

 private:
  // Marks one library group of records (1 to 6) in the order they registered.
  void MarkLibraryRecordGroup(int group);
  void MarkRecord(CRTTI* record);
  void MarkEngineRecord(const char* className);

  uint32_t rttiChecksum = 0;
  // Watched object to watcher; std::multimap keeps equal keys in insertion
  // order, which the walks below rely on.
  std::multimap<IGSObject*, IGSObject*> guardedPairs;
  NativeCallBridge* bridge = nullptr;
  std::string pdbPath;
  // Keeps the text CallObjectFunction answers until the next call.
  qrv::string callResult;
};

CKelvoScriptManager* GetScriptManager();

// Base address of the loaded library, recorded when it loads; the native-call
// bridge adds it to the relative addresses in the debug information.
const void* GetGameLibraryBase();

// Builds a complete object of the class with id 0x20006 in place from an image
// of the engine's class writer; the class's own file installs it.
using ClassWriterConstructor = void (*)(void* slot, ClassReaderResolve* resolver);
void SetGameObjectClassWriterConstructor(ClassWriterConstructor constructor);
