// The inventory object's registration as the running game's reflection
// holds it: each field's descriptor and the compression it replicates with.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Inventory/InvObjectItems.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/core/rtti_field.h"
#include "platform/engine/level/base_camera.h"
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

// The throw-away check as the game runs it (a scheduled script method) in
// the race, watched by the race camera: an item in the camera's sight stays
// however far, one behind it goes only from 5000 units on.
TEST_F(InvObjectRegistrationGameTest, AThrownAwayItemGoesWhenTheRaceCameraNeitherSeesItNorIsNear) {
  CopyBundledData();
  BootAsTheProgram();
  BrimelModule* module = Module();
  ASSERT_NE(module, nullptr);
  // The opening film shows through no view of the level.
  Frames(2);
  EXPECT_EQ(module->GetCurrentViewer(), nullptr);
  RunThroughIntroFilm();
  const IBaseCamera* camera = module->GetCurrentViewer();
  ASSERT_NE(camera, nullptr) << "after the film the race camera's view is the viewer";
  EXPECT_EQ(camera, module->GetMainCamera());
  const CRTTIVoidMethod* check = InvObjectInst::s_RTTI.FindMethod("AnihilateAfterThrowAwayCheck");
  ASSERT_NE(check, nullptr);
  const struct {
    const char* what;
    float along;  // along the camera's sight, from the camera
    bool removed;
  } cases[] = {
      {"in sight, far", 9000.0f, false},
      {"behind, near", -1500.0f, false},
      {"behind, far", -9000.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto* item = dynamic_cast<InvObjectInst*>(module->CreateObject(&InvObjectInst::s_RTTI, true, nullptr));
    ASSERT_NE(item, nullptr);
    const int id = item->GetID();
    // The camera looks along the negation of its forward.
    item->SetWorldPosition(camera->GetPosition() - camera->GetForwardVector() * c.along);
    item->CallMethodIn(check, 0.05f);
    Frames(6);
    IGSObject* left = engine::ObjectManager().FindObjectByID(id);
    const bool gone = !left || !dynamic_cast<InvObjectInst*>(left)->IsActiveOnModule();
    EXPECT_EQ(gone, c.removed);
  }
}

}  // namespace
}  // namespace inv_registration_test
