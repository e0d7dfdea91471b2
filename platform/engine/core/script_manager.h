#pragma once
// The interface the game library's script manager implements for the engine.
// The engine obtains it from the library's InitializeGameScriptDLL and hands
// it its service objects; game classes are created and destroyed through it.

#include <cstdint>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

#pragma GCC visibility push(default)

class CRTTI;
class CRTTIObject;
class IClassLookup;
class IGame;
class IGSObject;
class IObjectManager;
class ITools;
// Resolves references inside object images written by the engine's class
// writer; declared by the save-image reader.
class ClassReaderResolve;

class IScriptManager {
 public:
  virtual ~IScriptManager() = default;

  virtual void Initialize(ITools* tools, IObjectManager* objectManager, IClassLookup* classLookup,
                          bool skipSymbols, bool loadSymbolsNow) = 0;
  virtual void Shutdown() = 0;
  virtual void SetGlobalPointer(IGame* game) = 0;
  virtual CRTTIObject* CreateClassInstance(CRTTI* record) = 0;
  // Notifies the object's watchers and deletes the object.
  virtual void OnObjectDestroyed(CRTTIObject* object) = 0;
  virtual void AddGuardedPair(IGSObject* object, IGSObject* watcher) = 0;
  virtual void RemoveGuardedPair(IGSObject* object, IGSObject* watcher) = 0;
  virtual bool ConstructObjectLoadedByClassWriter(void* memory, uint32_t classId, int count,
                                                  ClassReaderResolve* resolver) = 0;
  virtual void ListClassMembers(const char* className, qrv::vector<qrv::string>& out, const char* prefix,
                                bool listFunctions, bool listMembers) = 0;
  virtual qrv::string GetMemberValue(CRTTIObject* object, const char* memberName) = 0;
  virtual void SetMemberValue(CRTTIObject* object, const char* memberName, const char* value) = 0;
  // Null on success, else an error text.
  virtual const char* CallStaticFunction(CRTTI* record, const char* functionName,
                                         const qrv::vector<qrv::string>& arguments) = 0;
  virtual const char* CallObjectFunction(CRTTIObject* object) = 0;
};

// The two exports of a game library.
using InitializeGameScriptDLLFn = IScriptManager* (*)();
using ShutdownGameScriptDLLFn = void (*)();

#pragma GCC visibility pop
