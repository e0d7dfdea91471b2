/*
 * Builds the static reflection records of the test classes and the script manager that creates and
 * destroys their objects. Each record takes a callback that adds its fields and, unless it is an
 * interface or abstract, a function that makes an instance. The manager's CreateClassInstance goes
 * back through the record to that function, while OnObjectDestroyed unlinks guarded pairs, tells
 * the watchers and deletes. One manager is shared by the records and the tests, so what it logs
 * stays until Clear.
 */
#include "TestClasses.h"

#include <algorithm>

#include "platform/engine/core/rtti.h"

namespace engine_test {

namespace {

// Owner is deduced from the member pointer, so callers name just the value type and the field
// class. The record gets the field only if Initialize accepts it; otherwise it is deleted here.
template <typename Member, typename Base, typename Owner>
void AddTestField(CRTTI& record, Member Owner::*member, const char* name, const char* descriptor) {
  auto* field = new CRTTIFieldMember<Owner, Member, Base>(member);
  if (field->Initialize(name, descriptor)) {
    record.AddField(field);
  } else {
    delete field;
  }
}

void RegisterTestBaseFields() {
  AddTestField<float, CRTTIFieldFloat>(TestBase::s_RTTI, &TestBase::fSpeed, "fSpeed", "f:EDIT;d:Speed;");
  AddTestField<bool, CRTTIFieldBool>(TestBase::s_RTTI, &TestBase::bOn, "bOn", "f:EDIT;e:CHECKBOX;");
  AddTestField<int, CRTTIFieldInt>(TestBase::s_RTTI, &TestBase::nCount, "nCount", "f:EDIT;");
}

void RegisterTestDerivedFields() {
  CRTTI& record = TestDerived::s_RTTI;
  record.AddInterface(&TestWatchable::s_RTTI);
  // nCount is declared by TestBase, so this hides an inherited field on the derived record.
  record.HideField("nCount");
  AddTestField<char, CRTTIFieldChar>(record, &TestDerived::cSmall, "cSmall", "f:EDIT;");
  AddTestField<unsigned char, CRTTIFieldUChar>(record, &TestDerived::ucByte, "ucByte", "f:EDIT;");
  AddTestField<unsigned int, CRTTIFieldUInt>(record, &TestDerived::uMask, "uMask", "f:EDIT;");
  AddTestField<uint64_t, CRTTIFieldUInt64>(record, &TestDerived::uBig, "uBig", "f:EDIT;");
  AddTestField<vec3, CRTTIFieldVec3>(record, &TestDerived::vPos, "vPos", "f:EDIT;");
  AddTestField<vec4, CRTTIFieldVec4>(record, &TestDerived::vColor, "vColor", "f:EDIT;e:BROWSE_COLOR;");
  auto* music = CRTTIStringMember<TestDerived, qrv::string, &TestDerived::sMusic>::MakeField();
  if (music->Initialize("sMusic", "f:EDIT;e:BROWSE_FILE;p:sound;")) record.AddField(music);
  auto* mode = new CRTTIFieldMember<TestDerived, EMode::TYPE, CRTTIFieldEnum>(&TestDerived::cMode);
  if (mode->Initialize("cMode", "f:EDIT;e:COMBO;")) record.AddField(mode);
  // The values go in as 0, 3, 1, out of numeric order, and with three forms of description: plain
  // text, a d: entry and an empty string.
  mode->Add(EMode::_OFF, "EMode::_OFF", "Off");
  mode->Add(EMode::_FAST, "EMode::_FAST", "d:Fast;");
  mode->Add(EMode::_SLOW, "EMode::_SLOW", "");
  auto* target = new CRTTIFieldPtrMember<TestDerived, TestBase>(&TestDerived::cTarget, &TestBase::s_RTTI);
  if (target->Initialize("cTarget", "f:EDIT;e:BROWSE_OBJECT;n:target;")) record.AddField(target);
  auto* watch = new CRTTIFieldPtrMember<TestDerived, TestWatchable>(&TestDerived::cWatch, &TestWatchable::s_RTTI);
  if (watch->Initialize("cWatch", "f:EDIT;")) record.AddField(watch);
  auto* targets = new CRTTIFieldPtrContainerMember<TestDerived, std::vector<TestBase*>, TestBase>(
      &TestDerived::aTargets, &TestBase::s_RTTI);
  if (targets->Initialize("aTargets", "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;")) record.AddField(targets);
}

CRTTIObject* CreateTestBase() { return new TestBase; }
CRTTIObject* CreateTestDerived() { return new TestDerived; }
CRTTIObject* CreateTestGame() { return new TestGame; }

// The cast filters out null and objects that are no TestBase. Ping is virtual, so a TestDerived
// counts in derivedPings and leaves basePings alone.
void PingEntry(CRTTIObject* object) {
  if (auto* base = dynamic_cast<TestBase*>(object)) base->Ping();
}

}  // namespace

// The derived record comes first: registering must not read its parent.
CRTTI TestDerived::s_RTTI("TestDerived", kTestDerivedId, &RegisterTestDerivedFields, &TestBase::s_RTTI, nullptr,
                          &ScriptManager(), false, false, static_cast<int>(sizeof(TestDerived)), &CreateTestDerived);
CRTTI TestBase::s_RTTI("TestBase", kTestBaseId, &RegisterTestBaseFields, nullptr, IGSObject::GetNativeClass(),
                       &ScriptManager(), false, false, static_cast<int>(sizeof(TestBase)), &CreateTestBase);
CRTTI TestWatchable::s_RTTI("TestWatchable", kInterfaceClassId, nullptr, nullptr, nullptr, nullptr, true, false, 8);
CRTTI TestGame::s_RTTI("TestGame", kTestGameId, nullptr, nullptr, IGame::GetNativeClass(), &ScriptManager(), false,
                       false, static_cast<int>(sizeof(TestGame)), &CreateTestGame);
// There is no C++ class behind this record: it borrows TestBase's size and has no create function.
CRTTI g_TestAbstractRecord("TestAbstract", kTestAbstractId, nullptr, &TestBase::s_RTTI, nullptr, &ScriptManager(),
                           false, true, static_cast<int>(sizeof(TestBase)));
const CRTTIVoidMethod g_PingMethod(&TestBase::s_RTTI, "Ping", &PingEntry);

// A function-local static is built on first use, so the records above can take its address while
// they are being constructed themselves.
TestScriptManager& ScriptManager() {
  static TestScriptManager manager;
  return manager;
}

IScriptManager* InitializeTestScript() { return &ScriptManager(); }

void ShutdownTestScript() { ScriptManager().Shutdown(); }

void TestScriptManager::Initialize(ITools* tools_, IObjectManager* objects, IClassLookup* lookup, bool skip,
                                   bool now) {
  tools = tools_;
  objectManager = objects;
  classLookup = lookup;
  skipSymbols = skip;
  loadSymbolsNow = now;
  ++initializations;
}

// The request is logged before the instance is made, so it shows even if creation yields null.
CRTTIObject* TestScriptManager::CreateClassInstance(CRTTI* record) {
  createdClasses.push_back(record);
  return record->CreateInstance();
}

void TestScriptManager::AddGuardedPair(IGSObject* object, IGSObject* watcher) {
  pairs.emplace_back(object, watcher);
  object->MarkPointerGuarded(true);
  watcher->MarkPointerGuarded(true);
}

// With pairs (A, W), (A, V) and (B, A), destroying A drops all three and clears the guard marks on
// both sides; W and V are notified, B is not.
void TestScriptManager::OnObjectDestroyed(CRTTIObject* object) {
  destroyed.push_back(object);
  auto* gone = dynamic_cast<IGSObject*>(object);
  std::vector<IGSObject*> watchers;
  std::erase_if(pairs, [gone, &watchers](const std::pair<IGSObject*, IGSObject*>& pair) {
    if (pair.first != gone && pair.second != gone) return false;
    pair.first->MarkPointerGuarded(false);
    pair.second->MarkPointerGuarded(false);
    if (pair.first == gone) watchers.push_back(pair.second);
    return true;
  });
  // The watchers are called after the erase, so a handler that changes pairs can't disturb that
  // loop, and before the delete, so the pointer they receive still refers to a live object.
  for (IGSObject* watcher : watchers) watcher->OnGuardedObjectDestroy(gone);
  delete object;
}

// Assigning over the manager keeps its address, so the pointers held by the records stay valid.
// Logged objects are forgotten, not deleted.
void TestScriptManager::Clear() { *this = TestScriptManager(); }

}  // namespace engine_test
