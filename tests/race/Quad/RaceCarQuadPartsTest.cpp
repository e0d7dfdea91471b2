// A quad of a booted race level dressed from the shipped garage data: one
// part mesh per garage slot hung on the body's slot dummy, its chosen part
// shown and painted, its twin and wheel boxes ready to fall, and everything
// going again when the quad is dressed anew or deleted.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "race/Parts/CarPartMesh.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/race/Quad/QuadMeshFolder.h"

namespace kelvo_test {
namespace {

// A body with the five slot dummies of the shipped garage.
constexpr const char* kSlottedQuadMesh =
    "!extents(v3, v3)\n!element(s, v3, v3, v3)\nextents([-60, 0, -100], [60, 120, 100])\n"
    "element(\"Dslot_frame\", [-1, 49, -1], [1, 51, 1], [0, 50, 0])\n"
    "element(\"Dslot_suspension\", [-1, 19, 59], [1, 21, 61], [0, 20, 60])\n"
    "element(\"Dslot_swingarm\", [-1, 19, -61], [1, 21, -59], [0, 20, -60])\n"
    "element(\"Dslot_handlebar\", [-1, 79, 49], [1, 81, 51], [0, 80, 50])\n"
    "element(\"Dslot_wheels\", [-1, -1, -1], [1, 1, 1], [0, 0, 0])\n";

class RaceCarQuadPartsTest : public QuadHarness {
 protected:
  RaceCarQuad* BootDressed() {
    UseQuadMeshFolder(dir_ / "meshes", {{"slotted_quad.mdesc", kSlottedQuadMesh}});
    const std::string dressed =
        "object(\"RaceCarQuad\", \"Dressed\") {\n  text(\"m_sMeshName\", \"slotted_quad.msh\")\n"
        "  position([40000, 0, 5000])\n}\n";
    if (!BootQuad(dressed)) return nullptr;
    RaceCarQuad* found = nullptr;
    for (IGSObject* object : Module()->GetObjects()) {
      auto* quad = dynamic_cast<RaceCarQuad*>(object);
      if (quad && std::string(quad->GetMeshName()) == "slotted_quad.msh") found = quad;
    }
    // The harness is the other quad of the level file, the one without slots.
    for (IGSObject* object : Module()->GetObjects()) {
      auto* quad = dynamic_cast<RaceCarQuad*>(object);
      if (quad && quad != found && quad != Player(mode)) harness = quad;
    }
    return found;
  }
  static IGSObject* Live(int id) { return engine::ObjectManager().FindObjectByID(id); }
  // The garage's live part meshes that belong to the quad (the race's own
  // player quad wears its parts too).
  static size_t OwnedBy(const GarageDataManager& garage, const RaceCarQuad* quad) {
    const auto& live = garage.GetPartMeshes();
    return static_cast<size_t>(std::count_if(live.begin(), live.end(), [quad](IGSObject* object) {
      auto* part = dynamic_cast<CarPartMesh*>(object);
      return part && part->GetOwner() == quad;
    }));
  }
  // The ids of every part, twin and wheel box the quad has.
  static std::vector<int> PieceIds(RaceCarQuad* quad) {
    std::vector<int> ids;
    for (IGSObject* object : quad->m_PartSlots) {
      auto* part = dynamic_cast<CarPartMesh*>(object);
      if (!part) continue;
      ids.push_back(part->GetID());
      if (part->GetDetachedPart()) ids.push_back(part->GetDetachedPart()->GetID());
      for (IGSObject* box : part->GetWheelBoxes()) ids.push_back(box->GetID());
    }
    return ids;
  }
  // Each garage slot's part mesh is there, hung on the quad and showing the
  // set-up's part.
  static void ExpectDressedAs(RaceCarQuad* quad, const GarageDataManager& garage, const VehicleSetup& setup) {
    ASSERT_EQ(setup.parts.size(), garage.m_Slots.size());
    EXPECT_EQ(quad->m_Parts.size(), garage.m_Slots.size());
    for (size_t i = 0; i < garage.m_Slots.size(); ++i) {
      const SlotDefinition& slot = garage.m_Slots[i];
      auto* part = dynamic_cast<CarPartMesh*>(quad->m_PartSlots[slot.inGameType]);
      ASSERT_NE(part, nullptr) << slot.name;
      EXPECT_EQ(part->GetOwner(), quad);
      EXPECT_EQ(part->GetPartSlot(), slot.inGameType);
      EXPECT_EQ(part->GetParent(), static_cast<IControlObject*>(quad)) << slot.name;
      EXPECT_EQ(part->GetAttachElementVehicle(), quad->GetElementID(slot.installDummy.c_str()));
      EXPECT_EQ(std::string(part->GetMeshName()), slot.inGameMeshes[0]);
      const std::string& shown = slot.parts[static_cast<size_t>(setup.parts[i].partIndex)].shortName;
      EXPECT_EQ(part->VisibleElements(), std::vector<std::string>{shown}) << slot.name;
      EXPECT_FALSE(part->IsMeshElementHidden(shown.c_str()));
      for (const PartDefinition& other : slot.parts) {
        if (other.shortName == shown) continue;
        EXPECT_TRUE(part->IsMeshElementHidden(other.shortName.c_str())) << other.shortName;
      }
      ASSERT_NE(part->GetDetachedPart(), nullptr) << slot.name;
      EXPECT_FALSE(part->GetDetachedPart()->IsRenderingEnabled());
      EXPECT_EQ(part->GetWheelBoxes().size(), slot.inGameType == CarPartMesh::kWheelSetSlot ? 4u : 0u);
      const auto& live = garage.GetPartMeshes();
      EXPECT_NE(std::find(live.begin(), live.end(), part), live.end());
    }
  }
};

TEST_F(RaceCarQuadPartsTest, AQuadIsMadeWearingTheGaragePartsOnItsSlotDummies) {
  RaceCarQuad* quad = BootDressed();
  ASSERT_NE(quad, nullptr);
  const GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_FALSE(garage->m_Slots.empty());
  ASSERT_TRUE(quad->m_HasInstalledSetup);
  ExpectDressedAs(quad, *garage, quad->m_InstalledSetup);
  EXPECT_EQ(quad->m_PartSlots[13], nullptr);
  EXPECT_EQ(quad->m_SkinName, "default");

  // With the "default" skin every part takes its own colour.
  for (const RaceCar::PartRecord& record : quad->m_Parts) {
    auto* part = dynamic_cast<CarPartMesh*>(record.part);
    ASSERT_NE(part, nullptr);
    const auto it = std::find_if(garage->m_Slots.begin(), garage->m_Slots.end(),
                                 [part](const SlotDefinition& s) { return s.inGameType == part->GetPartSlot(); });
    ASSERT_NE(it, garage->m_Slots.end());
    const size_t index = static_cast<size_t>(it - garage->m_Slots.begin());
    const std::array<float, 3> rgb = quad->m_InstalledSetup.GetPartColour(index);
    EXPECT_NEAR(record.colour.x, rgb[0], 1e-5f) << it->name;
    EXPECT_NEAR(record.colour.y, rgb[1], 1e-5f) << it->name;
    EXPECT_NEAR(record.colour.z, rgb[2], 1e-5f) << it->name;
  }

  // A quad without the dummies wears nothing.
  for (IGSObject* part : harness->m_PartSlots) EXPECT_EQ(part, nullptr);
}

TEST_F(RaceCarQuadPartsTest, AnEntryOfOtherPartsDressesTheQuadAnewAndTheOldPiecesGo) {
  RaceCarQuad* quad = BootDressed();
  ASSERT_NE(quad, nullptr);
  const GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  const VehicleSetup* raptor = garage->FindVehicle("Raptor");
  ASSERT_NE(raptor, nullptr);
  ASSERT_FALSE(*raptor == quad->m_InstalledSetup);
  const std::vector<int> old = PieceIds(quad);
  ASSERT_FALSE(old.empty());

  auto* entry = dynamic_cast<CarInfo*>(quad->CreateObject(&CarInfo::s_RTTI, true, nullptr));
  ASSERT_NE(entry, nullptr);
  entry->m_Setup = *raptor;
  quad->SetUpRacer(entry, -1, 0, 0);
  for (int id : old) EXPECT_EQ(Live(id), nullptr);
  ExpectDressedAs(quad, *garage, *raptor);
  EXPECT_TRUE(quad->m_InstalledSetup == *raptor);
  EXPECT_EQ(OwnedBy(*garage, quad), garage->m_Slots.size()) << "only the new parts are listed";
  // An AI rider's parts carry none of the player's part flags.
  for (const RaceCar::PartRecord& record : quad->m_Parts) {
    EXPECT_EQ(dynamic_cast<IControlObject*>(record.part)->GetFlags() & 0xB8000u, 0u);
  }
  // The same entry again changes nothing.
  const std::vector<int> now = PieceIds(quad);
  quad->SetUpRacer(entry, -1, 0, 0);
  EXPECT_EQ(PieceIds(quad), now);

  // The wheel set's boxes become bodies of the rigid-body world, and fall,
  // only when the part breaks off.
  auto* wheels = dynamic_cast<CarPartMesh*>(quad->m_PartSlots[CarPartMesh::kWheelSetSlot]);
  ASSERT_NE(wheels, nullptr);
  const std::vector<IGSObject*> boxes = wheels->GetWheelBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  auto* box = dynamic_cast<DetachedPartWheel*>(boxes[0]);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetPhysicsType(), 4);
  EXPECT_EQ(box->OdePhysicsBind()->GetBodyCount(), 0);
  wheels->BreakOff(vec3());
  box->SetWorldPosition(box->GetWorldPosition() + vec3(0.0f, 300.0f, 0.0f));
  const float start = box->GetWorldPosition().y;
  Frames(30);
  EXPECT_LT(box->GetWorldPosition().y, start - 50.0f);

  // The quad goes through the object manager and takes every piece along.
  engine::ObjectManager().DeleteObject(quad);
  for (int id : now) EXPECT_EQ(Live(id), nullptr);
  EXPECT_EQ(OwnedBy(*garage, quad), 0u);
  Frames(2);
}

}  // namespace
}  // namespace kelvo_test
