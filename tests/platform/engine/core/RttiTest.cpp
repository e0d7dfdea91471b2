#include "platform/engine/core/rtti.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/platform/engine/TestClasses.h"
#include "platform/engine/core/gs_object.h"
#include "platform/filesystem/crash_log.h"

namespace engine_test {
namespace {

int g_rttiExitCode = -1;
void RecordRttiExit(int code) { g_rttiExitCode = code; }

TEST(RttiRegistry, FindsRecordsByNameAndId) {
  EXPECT_EQ(engine::rtti::FindClassByName("TestBase"), &TestBase::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassByName("TestDerived"), &TestDerived::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(kTestDerivedId), &TestDerived::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassByName("IGSObject"), IGSObject::GetNativeClass());
  EXPECT_EQ(engine::rtti::ClassLookup().FindClass(kTestGameId), &TestGame::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassByName("testbase"), nullptr);
  EXPECT_EQ(engine::rtti::FindClassByName(nullptr), nullptr);
  // Interfaces share one id, so the id finds none of them.
  EXPECT_EQ(engine::rtti::FindClassById(kInterfaceClassId), nullptr);
  EXPECT_EQ(engine::rtti::FindClassByName("TestWatchable"), &TestWatchable::s_RTTI);
}

TEST(RttiRegistry, EveryClassHasItsOwnIdAndName) {
  std::set<int> ids;
  std::set<std::string> names;
  for (const CRTTI* record : engine::rtti::AllClasses()) {
    EXPECT_TRUE(names.insert(record->GetClassNameA()).second) << record->GetClassNameA();
    if (record->IsInterface()) {
      EXPECT_EQ(record->GetClassId(), kInterfaceClassId);
      continue;
    }
    EXPECT_TRUE(ids.insert(record->GetClassId()).second) << record->GetClassNameA();
  }
  EXPECT_TRUE(engine::rtti::ValidateRegistry());
}

TEST(RttiRegistry, ASharedIdOrNameEndsTheProcessAndLeavingRecordsAreForgotten) {
  fs::crashlog::Capture capture;
  fs::crashlog::set_exit_handler(&RecordRttiExit);
  g_rttiExitCode = -1;
  {
    CRTTI clash("TestClash", kTestBaseId, nullptr, nullptr, nullptr, nullptr, false, true, 8);
    EXPECT_FALSE(engine::rtti::ValidateRegistry());
    EXPECT_EQ(g_rttiExitCode, fs::crashlog::kCrashExitCode);
    EXPECT_NE(capture.text().find("RTTI FATAL ERROR class id 0x2F001 shared by TestBase and TestClash"),
              std::string::npos);
    // The first record keeps the id.
    EXPECT_EQ(engine::rtti::FindClassById(kTestBaseId), &TestBase::s_RTTI);
    EXPECT_EQ(engine::rtti::FindClassByName("TestClash"), &clash);
  }
  EXPECT_EQ(engine::rtti::FindClassByName("TestClash"), nullptr);
  {
    g_rttiExitCode = -1;
    CRTTI twin("TestBase", 0x2F0FF, nullptr, nullptr, nullptr, nullptr, false, true, 8);
    EXPECT_FALSE(engine::rtti::ValidateRegistry());
    EXPECT_EQ(g_rttiExitCode, fs::crashlog::kCrashExitCode);
  }
  fs::crashlog::set_exit_handler(nullptr);
  EXPECT_TRUE(engine::rtti::ValidateRegistry());
}

TEST(RttiRecord, DerivationFollowsParentsAndNativeRecords) {
  const CRTTI& derived = TestDerived::s_RTTI;
  EXPECT_EQ(derived.GetBaseClass(), &TestBase::s_RTTI);
  EXPECT_TRUE(derived.FromClass(&TestBase::s_RTTI));
  EXPECT_TRUE(derived.FromClass("IGSObject"));
  EXPECT_TRUE(derived.FromClass(0x10006));
  EXPECT_FALSE(derived.FromClass(IGame::GetNativeClass()));
  EXPECT_FALSE(TestBase::s_RTTI.FromClass(&TestDerived::s_RTTI));
  EXPECT_TRUE(TestGame::s_RTTI.FromClass(IGSObject::GetNativeClass()));
  EXPECT_TRUE(derived.IsExactClass(&TestDerived::s_RTTI));
  EXPECT_FALSE(derived.IsExactClass(&TestBase::s_RTTI));
}

TEST(RttiRecord, InterfacesAreDeclaredByTheFieldsCallback) {
  EXPECT_TRUE(TestDerived::s_RTTI.IsImplementingInterface(&TestWatchable::s_RTTI));
  EXPECT_TRUE(TestDerived::s_RTTI.FromClassOrInterface("TestWatchable"));
  EXPECT_FALSE(TestDerived::s_RTTI.FromClass(&TestWatchable::s_RTTI));
  EXPECT_FALSE(TestBase::s_RTTI.FromClassOrInterface(&TestWatchable::s_RTTI));
  EXPECT_TRUE(TestBase::s_RTTI.FromClassOrInterface(&TestBase::s_RTTI));
}

TEST(RttiRecord, RecordsWithoutFactoryCreateNothing) {
  EXPECT_EQ(g_TestAbstractRecord.CreateInstance(), nullptr);
  EXPECT_EQ(TestWatchable::s_RTTI.CreateInstance(), nullptr);
  EXPECT_EQ(IGSObject::GetNativeClass()->CreateNativeInstance(), nullptr);
  CRTTIObject* created = TestBase::s_RTTI.CreateInstance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetRTTI(), &TestBase::s_RTTI);
  EXPECT_EQ(created->GetClassId(), kTestBaseId);
  delete created;
}

TEST(RttiRecord, HiddenFieldsStayFoundButLeaveTheFieldList) {
  std::vector<std::string> names;
  for (const CRTTIField* field : TestDerived::s_RTTI.GetFields()) names.emplace_back(field->GetName());
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "fSpeed");  // base class first
  EXPECT_EQ(std::count(names.begin(), names.end(), "nCount"), 0);
  EXPECT_NE(TestDerived::s_RTTI.FindField("nCount"), nullptr);
  EXPECT_TRUE(TestDerived::s_RTTI.IsFieldHidden("nCount"));
  EXPECT_FALSE(TestBase::s_RTTI.IsFieldHidden("nCount"));
  EXPECT_EQ(TestDerived::s_RTTI.FindField("target"), TestDerived::s_RTTI.FindField("cTarget"));
}

TEST(RttiMethod, FindsMethodsOnBasesAndRunsTheOverride) {
  TestBase base;
  TestDerived derived;
  const CRTTIVoidMethod* onBase = base.FindMethod("Ping");
  const CRTTIVoidMethod* onDerived = derived.FindMethod("Ping");
  ASSERT_EQ(onBase, &g_PingMethod);
  ASSERT_EQ(onDerived, &g_PingMethod);
  EXPECT_EQ(onDerived->GetOwner(), &TestBase::s_RTTI);
  onBase->Invoke(&base);
  onDerived->Invoke(&derived);
  EXPECT_EQ(base.basePings, 1);
  EXPECT_EQ(derived.derivedPings, 1);
  EXPECT_EQ(derived.basePings, 0);
  EXPECT_EQ(derived.FindMethod("Pong"), nullptr);

  // A subclass registering the name again answers its own method.
  const CRTTIVoidMethod again(&TestDerived::s_RTTI, "Ping", [](CRTTIObject*) {});
  EXPECT_EQ(derived.FindMethod("Ping"), &again);
  EXPECT_EQ(base.FindMethod("Ping"), &g_PingMethod);
}

}  // namespace
}  // namespace engine_test
