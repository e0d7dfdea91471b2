#pragma once
// Classes the engine tests register with the reflection, shaped the way the
// game library registers its own: a record per class, fields added by the
// fields callback through member bindings, script methods bound to virtual
// operations, and a script manager that creates and destroys them.

#include <cstdint>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/core/script_manager.h"

namespace engine_test {

namespace EMode {
enum TYPE { _OFF = 0, _SLOW = 1, _FAST = 3 };
}

class TestWatchable {
 public:
  virtual ~TestWatchable() = default;
  static CRTTI s_RTTI;
};

class TestBase : public IGSObject {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Ping() { ++basePings; }
  void OnCreate() override { ++created; }
  void OnDestroy() override { ++destroyed; }
  void OnGuardedObjectDestroy(IGSObject* object) override { notifiedOf.push_back(object); }

  int basePings = 0;
  int created = 0;
  int destroyed = 0;
  std::vector<IGSObject*> notifiedOf;
  float fSpeed = 0.0f;
  bool bOn = false;
  int nCount = 0;
};

// Declared after its parent but registered first (see TestClasses.cpp).
class TestDerived : public TestBase, public TestWatchable {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void Ping() override { ++derivedPings; }

  int derivedPings = 0;
  char cSmall = 0;
  unsigned char ucByte = 0;
  unsigned int uMask = 0;
  uint64_t uBig = 0;
  vec3 vPos;
  vec4 vColor;
  qrv::string sMusic;
  EMode::TYPE cMode = EMode::_OFF;
  TestBase* cTarget = nullptr;
  TestWatchable* cWatch = nullptr;
  std::vector<TestBase*> aTargets;
};

class TestGame : public IGame {
 public:
  static CRTTI s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

inline constexpr int kTestBaseId = 0x2F001;
inline constexpr int kTestDerivedId = 0x2F002;
inline constexpr int kTestGameId = 0x2F003;
inline constexpr int kTestAbstractId = 0x2F004;

extern CRTTI g_TestAbstractRecord;
extern const CRTTIVoidMethod g_PingMethod;

// Creates and deletes the test classes, keeping what the engine asked.
class TestScriptManager final : public IScriptManager {
 public:
  void Initialize(ITools* tools, IObjectManager* objects, IClassLookup* lookup, bool skip, bool now) override;
  void Shutdown() override { ++shutdowns; }
  void SetGlobalPointer(IGame* game_) override { game = game_; }
  CRTTIObject* CreateClassInstance(CRTTI* record) override;
  // Notifies the watchers of a guarded object, then deletes it.
  void OnObjectDestroyed(CRTTIObject* object) override;
  void AddGuardedPair(IGSObject* object, IGSObject* watcher) override;
  void RemoveGuardedPair(IGSObject*, IGSObject*) override {}
  bool ConstructObjectLoadedByClassWriter(void*, uint32_t, int, ClassReaderResolve*) override { return false; }
  void ListClassMembers(const char*, qrv::vector<qrv::string>&, const char*, bool, bool) override {}
  qrv::string GetMemberValue(CRTTIObject*, const char*) override { return qrv::string(); }
  void SetMemberValue(CRTTIObject*, const char*, const char*) override {}
  const char* CallStaticFunction(CRTTI*, const char*, const qrv::vector<qrv::string>&) override { return nullptr; }
  const char* CallObjectFunction(CRTTIObject*) override { return ""; }

  void Clear();

  ITools* tools = nullptr;
  IObjectManager* objectManager = nullptr;
  IClassLookup* classLookup = nullptr;
  bool skipSymbols = false;
  bool loadSymbolsNow = false;
  int initializations = 0;
  int shutdowns = 0;
  IGame* game = nullptr;
  std::vector<CRTTI*> createdClasses;
  std::vector<CRTTIObject*> destroyed;
  std::vector<std::pair<IGSObject*, IGSObject*>> pairs;
};

TestScriptManager& ScriptManager();
IScriptManager* InitializeTestScript();
void ShutdownTestScript();

}  // namespace engine_test
