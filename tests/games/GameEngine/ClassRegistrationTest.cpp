/*
 * Checks the registry and the sample classes of the test header from several sides: class ids, the
 * ways a record can create objects, field descriptions, script methods and failed registration.
 * Most tests only read records that were registered before the first test ran. The two failure
 * tests instead fill a scratch record with a bad field, with the process exit replaced by a
 * counter, so the outcome can be examined after the call has returned.
 */
#include "games/GameEngine/ClassRegistration.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "GameTestClasses.h"
#include "platform/engine/core/rtti.h"
#include "platform/filesystem/crash_log.h"

namespace game_engine_test {
namespace {

TEST(ClassRegistrationTest, ClassIdsAreUniqueAcrossTheRegistry) {
  std::map<int, std::string> owners;
  for (const CRTTI* record : engine::rtti::AllClasses()) {
    // Interface records all carry the one id kInterface, so putting them in the map would report
    // every second interface as a clash.
    if (record->IsInterface()) {
      EXPECT_EQ(record->GetClassId(), ClassIds::kInterface) << record->GetClassNameA();
      continue;
    }
    // When the id is already taken, emplace leaves the map alone and returns the earlier entry,
    // which lets the message name both classes.
    auto [owner, fresh] = owners.emplace(record->GetClassId(), record->GetClassNameA());
    EXPECT_TRUE(fresh) << record->GetClassNameA() << " shares its id with " << owner->second;
  }
  for (const CRTTI* record : LibraryClassRecords()) {
    const int id = record->GetClassId();
    // The sample classes are linked into this program and appear in the list too. Their ids lie
    // outside the game's ranges, so they would fail the check below.
    if (record->IsInterface() || (id >= kTestIdFirst && id <= kTestIdLast)) continue;
    EXPECT_TRUE(ClassIds::IsGameClassId(id)) << record->GetClassNameA();
  }
  EXPECT_TRUE(engine::rtti::ValidateRegistry());
}

TEST(ClassRegistrationTest, GameClassIdRanges) {
  // The cases sit on both sides of the range ends: 0x200AA is a game id and 0x200AB is not, and
  // the same step is made at 0x225C2 and 0x2819A.
  const struct {
    int id;
    bool game;
  } cases[] = {{0x20000, false}, {0x20001, true},  {0x200AA, true},  {0x200AB, false}, {0x22001, false},
               {0x22002, true},  {0x225C2, true},  {0x225C3, false}, {0x28001, true},  {0x2819A, true},
               {0x2819B, false}, {0x10019, false}};
  for (const auto& c : cases) EXPECT_EQ(ClassIds::IsGameClassId(c.id), c.game) << std::hex << c.id;
}

TEST(ClassRegistrationTest, EachKindCreatesAsItShould) {
  EXPECT_EQ(Turret::s_RTTI.GetScriptManager(), GetScriptManager());
  EXPECT_EQ(Turret::s_RTTI.GetSizeofClass(), static_cast<int>(sizeof(Turret)));
  EXPECT_EQ(Turret::s_RTTI.GetBaseClass(), &WatchedObject::s_RTTI);
  // A script class can be created by both routes. Each call returns a new object that the caller
  // owns, hence the unique_ptr.
  std::unique_ptr<CRTTIObject> script(Turret::s_RTTI.CreateInstance());
  std::unique_ptr<CRTTIObject> scriptNative(Turret::s_RTTI.CreateNativeInstance());
  ASSERT_NE(script, nullptr);
  ASSERT_NE(scriptNative, nullptr);
  EXPECT_EQ(script->GetClassId(), kTurretId);
  EXPECT_EQ(scriptNative->GetRTTI(), &Turret::s_RTTI);

  EXPECT_EQ(TurretTask::s_RTTI.GetScriptManager(), nullptr);
  // A native record has no script manager to create through, so only the native route yields an
  // object.
  EXPECT_EQ(TurretTask::s_RTTI.CreateInstance(), nullptr);
  std::unique_ptr<CRTTIObject> task(TurretTask::s_RTTI.CreateNativeInstance());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetRTTI(), &TurretTask::s_RTTI);

  // The casts give the list one element type, as the two records are of different template
  // classes. Neither kind creates anything by either route.
  for (CRTTI* record : {static_cast<CRTTI*>(&g_AbstractBaseRTTI), static_cast<CRTTI*>(&g_TargetableRTTI)}) {
    EXPECT_EQ(record->CreateInstance(), nullptr) << record->GetClassNameA();
    EXPECT_EQ(record->CreateNativeInstance(), nullptr) << record->GetClassNameA();
  }
  // An abstract class still belongs to the script manager; an interface does not.
  EXPECT_TRUE(g_AbstractBaseRTTI.IsAbstract());
  EXPECT_EQ(g_AbstractBaseRTTI.GetScriptManager(), GetScriptManager());
  EXPECT_TRUE(g_TargetableRTTI.IsInterface());
  EXPECT_EQ(g_TargetableRTTI.GetScriptManager(), nullptr);
}

TEST(ClassRegistrationTest, FieldsCarryTheirBlock) {
  // HeavyTurret registers no interface itself. The answer comes from the record of its base,
  // Turret.
  EXPECT_TRUE(HeavyTurret::s_RTTI.IsImplementingInterface(&g_TargetableRTTI));
  EXPECT_TRUE(HeavyTurret::s_RTTI.FromClass(IGSObject::GetNativeClass()));

  // The cast checks the concrete field type as well as the name, and gives access to the
  // compression settings.
  auto* range = dynamic_cast<CRTTIFieldFloat*>(Turret::s_RTTI.FindField("fRange"));
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->GetCompressionType(), 5);
  EXPECT_FLOAT_EQ(range->GetCompressionMax(), 500.0f);
  auto* armed = dynamic_cast<CRTTIFieldBool*>(Turret::s_RTTI.FindField("bArmed"));
  ASSERT_NE(armed, nullptr);
  EXPECT_EQ(armed->GetCompressionCount(), 2);

  auto* force = dynamic_cast<CRTTIFieldEnum*>(Turret::s_RTTI.FindField("eForce"));
  ASSERT_NE(force, nullptr);
  std::vector<int> order;
  for (const CEnumInfo::Value& value : force->GetValues()) order.push_back(value.value);
  // The values keep the order in which they were registered, not numeric order. FindName goes by
  // value, so 1 finds LOW although it is third in the list.
  EXPECT_EQ(order, (std::vector<int>{0, 3, 1, 2, 4}));
  EXPECT_STREQ(force->FindName(1), "EForceStrength::LOW");

  // Fields registered for Turret and WatchedObject are written through a derived object, so member
  // access has to hold for subclasses as well.
  HeavyTurret turret;
  force->SetValue(&turret, EForceStrength::HIGH);
  EXPECT_EQ(turret.eForce, EForceStrength::HIGH);
  auto* sound = dynamic_cast<CRTTIFieldStringNativeScript*>(Turret::s_RTTI.FindField("sSound"));
  ASSERT_NE(sound, nullptr);
  sound->SetText(&turret, "turret_fire.wav");
  EXPECT_STREQ(turret.sSound.c_str(), "turret_fire.wav");
  auto* rank = dynamic_cast<CRTTIFieldInt*>(HeavyTurret::s_RTTI.FindField("rank"));  // inherited
  ASSERT_NE(rank, nullptr);
  rank->SetValue(&turret, 7);
  EXPECT_EQ(turret.rank, 7);
}

TEST(ClassRegistrationTest, ScriptMethodRunsTheOverride) {
  HeavyTurret heavy;
  Turret plain;
  const CRTTIVoidMethod* fire = heavy.FindMethod("Fire");
  ASSERT_EQ(fire, &g_FireMethod);
  // The wrapper calls Turret::Fire as a virtual function, so the heavy turret runs its own
  // version: heavyShots becomes 1 and fired stays 0.
  fire->Invoke(&heavy);
  fire->Invoke(&plain);
  // Invoking on null has to do nothing; the counts below stay at one shot per turret.
  fire->Invoke(nullptr);
  EXPECT_EQ(heavy.heavyShots, 1);
  EXPECT_EQ(heavy.fired, 0);
  EXPECT_EQ(plain.fired, 1);
}

// Records CrashExit instead of ending the test program.
int g_crashExits = 0;
void RecordCrashExit(int) { ++g_crashExits; }

// The exit handler is global, so it is installed before each test and put back afterwards;
// otherwise a later crash exit in another test would only be counted.
class RegistrationFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_crashExits = 0;
    fs::crashlog::set_exit_handler(&RecordCrashExit);
  }
  void TearDown() override { fs::crashlog::set_exit_handler(nullptr); }

  // Each test gets its own record, so the bad fields never reach the record of the real Turret.
  CRTTI scratch{"TestScratch", 0x2F1F0, nullptr, nullptr, nullptr, nullptr, false, false, 0};
  fs::crashlog::Capture capture;
};

TEST_F(RegistrationFailureTest, RejectedDescriptorEndsTheProcess) {
  RTTIFields<Turret> fields(scratch);
  // With the exit stubbed, the call returns. The handle it gives back is empty and the record
  // gains no field.
  RTTIRegisteredField field = fields.Value<CRTTIFieldFloat>(&Turret::fRange, "fRange", "f:EDIT;broken");
  EXPECT_EQ(g_crashExits, 1);
  EXPECT_EQ(field.Get(), nullptr);
  EXPECT_NE(capture.text().find("RTTI FATAL ERROR TestScratch.fRange: f:EDIT;broken"), std::string::npos);
  EXPECT_EQ(scratch.FindField("fRange"), nullptr);
}

TEST_F(RegistrationFailureTest, UncompressibleFieldEndsTheProcess) {
  RTTIFields<Turret> fields(scratch);
  // The descriptor passes here; the failure comes from Compress, because an unsigned field is not
  // a CRTTIFieldCompressed<int>. The last argument supplies the type name for the message.
  fields.Value<CRTTIFieldUInt>(&Turret::fired, "fired", "f:EDIT|S_REPLICATE;").Compress<int>(1, -1, 1000, 0, "int");
  EXPECT_EQ(g_crashExits, 1);
  EXPECT_NE(capture.text().find("RTTI SET_COMPRESSOR FATAL ERROR TestScratch.fired can't cast to "
                                "CRTTIFieldCompressed<int>"),
            std::string::npos);
}

}  // namespace
}  // namespace game_engine_test
