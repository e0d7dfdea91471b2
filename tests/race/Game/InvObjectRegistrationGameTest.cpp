// The inventory object's registration as the running game's reflection
// holds it: each field's descriptor and the compression it replicates with.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace inv_registration_test {
namespace {

class InvObjectRegistrationGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    names.names.clear();
  }
  template <typename T>
  static void ExpectCompression(const CRTTIField* field, int type, T minimum, T maximum, int count) {
    const auto* compressed = dynamic_cast<const CRTTIFieldCompressed<T>*>(field);
    ASSERT_NE(compressed, nullptr);
    EXPECT_EQ(compressed->GetCompressionType(), type);
    EXPECT_EQ(compressed->GetCompressionMin(), minimum);
    EXPECT_EQ(compressed->GetCompressionMax(), maximum);
    EXPECT_EQ(compressed->GetCompressionCount(), count);
  }
};

TEST_F(InvObjectRegistrationGameTest, TheFieldsCarryTheirDescriptorsAndCompressions) {
  CopyBundledData();
  BootAsTheProgram();
  Frames(1);
  CRTTI* record = engine::rtti::FindClassByName("InvObject");
  ASSERT_NE(record, nullptr);
  const std::string droppable = "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:Can object be dropped out of inventory;";
  const struct {
    const char* name;
    std::string descriptor;
    int compression;  // 4 the flags', 1 the owner's, 2 the slot's, 0 none
  } fields[] = {
      {"bLocked", droppable, 4},
      {"bInborn", droppable, 4},
      {"bDisableAutoUse",
       "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:Can object be autmatically used(taken) when player collides with "
       "object;",
       4},
      {"bPhysicsDisableUntilTake",
       "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:If set physics will be disabled until first add to inventory;", 4},
      {"nRespawnOnUseCnt",
       "f:EDIT;e:EDIT;d: number of objects (copies) to respawn after use, 0 -> no respawn objects, -1 -> no "
       "limit;c:NET;",
       0},
      {"fRespawnOnUseDelay", "f:EDIT;e:EDIT;d: time to respawn object after use;c:NET;", 0},
      {"repl_cOwner", "f:S_REPLICATE;", 1},
      {"repl_nSlot", "f:S_REPLICATE;", 2},
      {"m_ForSale", "f:EDIT;e:CHECKBOX;c:INVENTORY_OBJECT;d:True if this object can be purchased;", 4},
  };
  for (const auto& f : fields) {
    SCOPED_TRACE(f.name);
    const CRTTIField* field = record->FindField(f.name);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetDescriptor(), f.descriptor);
    switch (f.compression) {
      case 4: ExpectCompression<bool>(field, 4, false, true, 2); break;
      case 1: ExpectCompression<int>(field, 1, -1, 1000, 0); break;
      case 2: ExpectCompression<char>(field, 2, static_cast<char>(255), static_cast<char>(25), 0); break;
      default: {
        const auto* compressed = dynamic_cast<const CRTTIFieldCompressed<int>*>(field);
        EXPECT_TRUE(!compressed || compressed->GetCompressionType() == 0) << "no compression";
      }
    }
  }
}

}  // namespace
}  // namespace inv_registration_test
