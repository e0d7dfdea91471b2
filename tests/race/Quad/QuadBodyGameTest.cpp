// The game's quads on the shipped meshes: the race makes every racer on the
// garage's body for its vehicle entry, the entry's parts hang on the body's
// slot dummies, and a wreck's parts break off as falling bodies that go with
// the quad.

#include <gtest/gtest.h>
#include <ode/ode.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/physics/collision_geom.h"
#include "platform/engine/physics/collision_world.h"
#include "platform/engine/physics/ode_physics_bind.h"
#include "platform/engine/physics/physics_world.h"
#include "race/AI/TarskAI.h"
#include "race/Parts/CarPartMesh.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Quad/RaceCarQuad.h"
#include "race/Vehicle/Wheel.h"
#include "tests/race/AI/OvalRaceFixture.h"
#include "tests/race/Quad/QuadMeshFolder.h"
#include "tests/platform/engine/physics/TraceReference.h"

namespace ai_test {
namespace {

class QuadBodyGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    kelvo_test::UseQuadMeshFolder(dir_ / "meshes");
  }
  static std::vector<RaceCarQuad*> Quads(GameModeKelvo* mode) {
    std::vector<RaceCarQuad*> quads;
    for (IRaceModeRacer* racer : mode->GetRacers()) {
      if (auto* quad = dynamic_cast<RaceCarQuad*>(racer)) quads.push_back(quad);
    }
    return quads;
  }
  static const CarInfo* EntryOf(const RaceCarQuad* quad) {
    return dynamic_cast<CarInfo*>(engine::ObjectManager().FindObjectByID(quad->m_SelectedCarInfoId));
  }
  static IGSObject* Live(int id) { return engine::ObjectManager().FindObjectByID(id); }
  static CarPartMesh* PartIn(RaceCarQuad* quad, const SlotDefinition& slot) {
    return dynamic_cast<CarPartMesh*>(quad->m_PartSlots[slot.inGameType]);
  }
  // The quad carries the entry's part of every garage slot on the slot's
  // dummy, showing the part's variant in the entry's colour.
  static void ExpectWearsItsEntry(RaceCarQuad* quad, const GarageDataManager& garage) {
    const CarInfo* entry = EntryOf(quad);
    ASSERT_NE(entry, nullptr);
    const VehicleSetup& setup = entry->m_Setup;
    ASSERT_TRUE(quad->m_HasInstalledSetup);
    EXPECT_TRUE(quad->m_InstalledSetup == setup);
    ASSERT_EQ(setup.parts.size(), garage.m_Slots.size());
    EXPECT_EQ(quad->m_Parts.size(), garage.m_Slots.size());
    EXPECT_EQ(quad->m_SkinName, "default") << "every part then shows its own colour";
    for (size_t i = 0; i < garage.m_Slots.size(); ++i) {
      const SlotDefinition& slot = garage.m_Slots[i];
      CarPartMesh* part = PartIn(quad, slot);
      ASSERT_NE(part, nullptr) << slot.name;
      EXPECT_EQ(part->GetParent(), static_cast<IControlObject*>(quad)) << slot.name;
      const int dummy = quad->GetElementID(slot.installDummy.c_str());
      ASSERT_GE(dummy, 0) << slot.installDummy;
      EXPECT_EQ(part->GetAttachElementVehicle(), dummy);
      EXPECT_LT((part->GetWorldPosition() - quad->GetElementWorldMatrix(dummy).GetRow(3)).Length(), 1.0f)
          << slot.name << " hangs on its dummy";
      const std::string& shown = slot.parts[static_cast<size_t>(setup.parts[i].partIndex)].shortName;
      EXPECT_EQ(part->VisibleElements(), std::vector<std::string>{shown}) << slot.name;
      EXPECT_FALSE(part->IsMeshElementHidden(shown.c_str())) << shown;
      for (const PartDefinition& other : slot.parts) {
        if (other.shortName == shown) continue;
        EXPECT_TRUE(part->IsMeshElementHidden(other.shortName.c_str())) << other.shortName;
      }
      const std::array<float, 3> rgb = setup.GetPartColour(i);
      const vec4 colour = part->GetMeshAttribute(0);
      EXPECT_NEAR(colour.x, rgb[0], 1e-5f) << slot.name;
      EXPECT_NEAR(colour.y, rgb[1], 1e-5f) << slot.name;
      EXPECT_NEAR(colour.z, rgb[2], 1e-5f) << slot.name;
      ASSERT_NE(part->GetDetachedPart(), nullptr) << slot.name;
      EXPECT_FALSE(part->GetDetachedPart()->IsRenderingEnabled());
    }
  }
};

TEST_F(QuadBodyGameTest, EveryRacerIsMadeOnItsGarageBodyAndWearsItsEntrysParts) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  const GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_FALSE(garage->m_BaseMeshes.empty());
  // Every base body the garage names ships.
  for (const BaseMeshDefinition& body : garage->m_BaseMeshes) {
    EXPECT_NE(engine::MeshLibrary().Find(body.name.c_str()), nullptr) << body.name;
  }
  const std::vector<RaceCarQuad*> quads = Quads(mode);
  ASSERT_GE(quads.size(), 2u);
  for (RaceCarQuad* quad : quads) {
    SCOPED_TRACE(quad->IsAI() ? "AI quad" : "player's quad");
    EXPECT_EQ(std::string(quad->GetMeshName()), garage->GetVehicleMeshName(EntryOf(quad)));
    EXPECT_EQ(std::string(quad->GetMeshName()), garage->m_BaseMeshes[0].name);
    ASSERT_NE(quad->GetMeshDescription(), nullptr);
    ExpectWearsItsEntry(quad, *garage);
    // The wheel set's twin finds the wheels its boxes carry.
    CarPartMesh* wheels = dynamic_cast<CarPartMesh*>(quad->m_PartSlots[CarPartMesh::kWheelSetSlot]);
    ASSERT_NE(wheels, nullptr);
    EXPECT_EQ(wheels->GetWheelBoxes().size(), 4u);
    for (int w = 0; w < 4; ++w) EXPECT_GE(wheels->GetDetachedPart()->GetWheelElement(w), 0) << w;
    // The wheel trails find the wheel set's wheels, however the name is spelt.
    for (int w = 0; w < 4; ++w) {
      EXPECT_EQ(quad->m_WheelTrailElements[w], wheels->GetDetachedPart()->GetWheelElement(w)) << w;
    }
    // Only the player's own parts stay detailed at any distance.
    for (const RaceCar::PartRecord& record : quad->m_Parts) {
      auto* part = dynamic_cast<CarPartMesh*>(record.part);
      ASSERT_NE(part, nullptr);
      EXPECT_FLOAT_EQ(part->GetLodDistance(0), quad->IsAI() ? 450.0f : 10000.0f) << part->GetMeshName();
      EXPECT_FLOAT_EQ(part->GetLodDistance(1), quad->IsAI() ? 700.0f : 10000.0f) << part->GetMeshName();
    }
    // The shadow hangs on the body, drawn only: nothing traced hits it.
    auto* shadow = dynamic_cast<ModelObject*>(quad->m_ShadowMesh);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->GetParent(), quad);
    EXPECT_STREQ(shadow->GetParentMeshElementName(), "DBody");
    EXPECT_EQ(shadow->GetPhysicsType(), 0);
    EXPECT_FALSE(shadow->IsFlagSet(kControlFlagCollision));
  }
  // The parts ride along with the racing quads.
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(150);
  for (RaceCarQuad* quad : quads) {
    for (const SlotDefinition& slot : garage->m_Slots) {
      CarPartMesh* part = PartIn(quad, slot);
      ASSERT_NE(part, nullptr);
      const int dummy = quad->GetElementID(slot.installDummy.c_str());
      EXPECT_LT((part->GetWorldPosition() - quad->GetElementWorldMatrix(dummy).GetRow(3)).Length(), 1.0f)
          << slot.name;
    }
    const ModelObject* shadow = dynamic_cast<ModelObject*>(quad->m_ShadowMesh);
    const mtx43 body = quad->GetElementWorldMatrix(quad->GetElementID("DBody"));
    EXPECT_LT((shadow->GetWorldPosition() - body.GetRow(3)).Length(), 0.01f);
    EXPECT_GT(Dot(shadow->GetWorldMatrix().GetRow(1), body.GetRow(1)), 0.999f) << "it leans with the body";
  }
}

// Racing moves every part with its quad, but makes no boxes anew for it: the
// collision boxes of the parts, twins and riders stay and move along, and a
// trace still meets each rider where it now sits.
TEST_F(QuadBodyGameTest, RacingPartsAndRidersMoveTheirBoxesAndMakeNoNewOnes) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  const std::vector<RaceCarQuad*> quads = Quads(mode);
  ASSERT_GE(quads.size(), 2u);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(20);
  ILevel* level = quads[0]->GetLevel();
  ASSERT_NE(level, nullptr);
  size_t partBoxes = 0;
  for (RaceCarQuad* quad : quads) {
    for (const RaceCar::PartRecord& record : quad->m_Parts) {
      if (auto* part = dynamic_cast<IModelObject*>(record.part)) partBoxes += static_cast<size_t>(part->GetElementsNumber());
    }
  }
  ASSERT_GT(partBoxes, 0u);
  const uint64_t made = level->GetCollisionWorld().GetBoxesMade();
  const vec3 start = quads[1]->GetWorldPosition();
  Frames(100);
  EXPECT_GT((quads[1]->GetWorldPosition() - start).Length(), 100.0f) << "the AI quad raced on";
  // Far fewer than one making of the parts' boxes (each racing step made
  // them all anew before).
  EXPECT_LT(level->GetCollisionWorld().GetBoxesMade() - made, partBoxes);
  for (RaceCarQuad* quad : quads) {
    auto* rider = dynamic_cast<IControlObject*>(quad->GetDriver());
    ASSERT_NE(rider, nullptr);
    vec3 lo, hi;
    rider->GetMeshExtentsInWorld(lo, hi);
    const vec3 centre = (lo + hi) * 0.5f;
    SCollision hit;
    vec3 to(centre.x, lo.y - 1.0f, centre.z);
    ASSERT_TRUE(level->Raytrace(255, &hit, vec3(centre.x, hi.y + 50.0f, centre.z), to, 3, nullptr, 0, 0));
    EXPECT_GE(hit.position.y, lo.y - 1e-2f) << "the trace meets the rider, not the ground below";
  }
}

// The geoms of the collision space that stand for an object.
int GeomsOf(ILevel& level, const IControlObject* object) {
  int count = 0;
  for (dxGeom* geom : level.GetCollisionWorld().GetGeoms()) {
    const auto* tag = static_cast<const SGeomTag*>(dGeomGetData(geom));
    if (tag && tag->object == object) ++count;
  }
  return count;
}

// Hidden twins and loose wheels waiting on a racing quad are in no one's
// way, so the space does not carry them; the twin of a part that breaks off
// joins it where it fell, and traces meet it there.
TEST_F(QuadBodyGameTest, WaitingTwinsAndLooseWheelsJoinTheSpaceOnlyWhenTheyBreakOff) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  const std::vector<RaceCarQuad*> quads = Quads(mode);
  ASSERT_GE(quads.size(), 2u);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(20);
  ILevel* level = quads[0]->GetLevel();
  ASSERT_NE(level, nullptr);
  size_t twins = 0;
  for (RaceCarQuad* quad : quads) {
    for (const RaceCar::PartRecord& record : quad->m_Parts) {
      auto* part = dynamic_cast<CarPartMesh*>(record.part);
      if (!part || !part->GetDetachedPart()) continue;
      ++twins;
      EXPECT_EQ(GeomsOf(*level, part->GetDetachedPart()), 0) << "a hidden twin";
      for (IGSObject* box : part->GetWheelBoxes()) {
        EXPECT_EQ(GeomsOf(*level, dynamic_cast<IControlObject*>(box)), 0) << "a loose wheel still on its quad";
      }
    }
  }
  ASSERT_GT(twins, 0u);
  auto* wheels = dynamic_cast<CarPartMesh*>(quads[1]->m_PartSlots[CarPartMesh::kWheelSetSlot]);
  ASSERT_NE(wheels, nullptr);
  DetachedPart* twin = wheels->GetDetachedPart();
  ASSERT_NE(twin, nullptr);
  const std::vector<IGSObject*> boxes = wheels->GetWheelBoxes();
  ASSERT_FALSE(boxes.empty());
  wheels->BreakOff(vec3());
  Frames(30);
  EXPECT_GT(GeomsOf(*level, twin), 0) << "the broken-off twin";
  for (IGSObject* box : boxes) EXPECT_GT(GeomsOf(*level, dynamic_cast<IControlObject*>(box)), 0) << "a loose wheel";
  vec3 lo, hi;
  twin->GetMeshExtentsInWorld(lo, hi);
  const vec3 centre = (lo + hi) * 0.5f;
  SCollision hit;
  vec3 to(centre.x, lo.y - 1.0f, centre.z);
  ASSERT_TRUE(level->Raytrace(255, &hit, vec3(centre.x, hi.y + 50.0f, centre.z), to, 3, quads[1], 0, 0));
  EXPECT_GE(hit.position.y, lo.y - 1e-2f) << "the trace meets the pieces where they fell, not the ground below";
}

// While the field races, every contact the solver gets is real: a live body
// on the ground or on another live body. No quad touches its own drawn
// wheels, a seated rider, a part, a hidden twin or a loose wheel still waiting.
TEST_F(QuadBodyGameTest, RacingMakesNoContactsWithDrawnWheelsRidersOrWaitingPieces) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  size_t seen = 0;
  std::set<std::string> fake;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    for (const SContactRecord& contact : engine::PhysicsWorld().GetLastContacts()) {
      ++seen;
      for (int id : {contact.objectA, contact.objectB}) {
        auto* control = dynamic_cast<IControlObject*>(id ? Live(id) : nullptr);
        if (!control) continue;
        const bool piece = dynamic_cast<Wheel*>(control) || dynamic_cast<DetachedPart*>(control) ||
                           dynamic_cast<DetachedPartWheel*>(control);
        // Whatever hangs on another object meets the world only through a body of its own.
        const bool bodiless = control->GetParent() &&
                              !(control->HasPhysicsBind() && control->OdePhysicsBind()->GetBodyCount() > 0);
        if (piece || bodiless) fake.insert(Live(id)->GetName());
      }
    }
  }
  EXPECT_GT(seen, 0u) << "the quads stand on the ground";
  EXPECT_TRUE(fake.empty()) << *fake.begin() << " and " << fake.size() - 1 << " more";
}

// A vehicle index outside the garage's bodies builds on the first body.
TEST_F(QuadBodyGameTest, AnEntryOutsideTheBodiesGetsTheFirstBody) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  const GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  ASSERT_GE(garage->m_BaseMeshes.size(), 2u);
  auto* entry = dynamic_cast<CarInfo*>(mode->CreateObject(&CarInfo::s_RTTI, true, nullptr));
  ASSERT_NE(entry, nullptr);
  const struct {
    int32_t index;
    size_t body;
  } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {static_cast<int32_t>(garage->m_BaseMeshes.size()), 0}};
  for (const auto& c : cases) {
    entry->m_Setup.baseMeshId = c.index;
    EXPECT_EQ(garage->GetVehicleMeshName(entry), garage->m_BaseMeshes[c.body].name) << c.index;
  }
  entry->m_Setup.baseMeshId = 1;
  IRaceModeRacer* racer = mode->CreateRacer(entry, -1, true, nullptr, 7);
  auto* quad = dynamic_cast<RaceCarQuad*>(racer);
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(std::string(quad->GetMeshName()), garage->m_BaseMeshes[1].name);
  ExpectWearsItsEntry(quad, *garage);
  engine::ObjectManager().DeleteObject(quad);
}

// A hard head-on impact wrecks a racing quad: its parts break off as
// bodies that fall, a repair shows the parts again with new twins, and the
// quad takes every piece along when it goes.
TEST_F(QuadBodyGameTest, AWrecksPartsBreakOffAndFallAndGoWithTheQuad) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  Frames(100);
  // An AI quad riding on its bodies: a parked one or one already on its way
  // back takes no wreck.
  RaceCarQuad* quad = nullptr;
  for (RaceCarQuad* candidate : Quads(mode)) {
    if (candidate->IsAI() && !candidate->IsParkedOffPhysics() && !candidate->IsInRespawnState()) quad = candidate;
  }
  ASSERT_NE(quad, nullptr);
  ASSERT_EQ(quad->m_Parts.size(), GetGarageDataManager()->m_Slots.size());

  std::vector<CarPartMesh*> parts;
  std::vector<DetachedPart*> twins;
  for (const RaceCar::PartRecord& record : quad->m_Parts) {
    auto* part = dynamic_cast<CarPartMesh*>(record.part);
    ASSERT_NE(part, nullptr);
    ASSERT_NE(part->GetDetachedPart(), nullptr);
    parts.push_back(part);
    twins.push_back(part->GetDetachedPart());
  }
  // Until the quad breaks apart its twins and loose wheels are nothing the
  // collision space holds: no body, no part in contacts or traces.
  auto* wheelSet = dynamic_cast<CarPartMesh*>(quad->m_PartSlots[CarPartMesh::kWheelSetSlot]);
  ASSERT_NE(wheelSet, nullptr);
  const std::vector<IGSObject*> waitingBoxes = wheelSet->GetWheelBoxes();
  ASSERT_EQ(waitingBoxes.size(), 4u);
  for (DetachedPart* twin : twins) EXPECT_FALSE(twin->IsFlagSet(kControlFlagCollision));
  for (IGSObject* object : waitingBoxes) {
    auto* box = dynamic_cast<IControlObject*>(object);
    EXPECT_FALSE(box->IsFlagSet(kControlFlagCollision));
    EXPECT_EQ(box->OdePhysicsBind()->GetBodyCount(), 0);
  }
  QuadCrashRecord& crash = GetQuadCrashRecord();
  const QuadCrashRecord before = crash;
  const float now = static_cast<float>(quad->GetTime());
  crash.hardImpactContact.velocity = quad->GetForwardVector() * 1500.0f;
  crash.lastHardImpactTime = now;
  quad->UpdateWreckMarkers(now, 0.0f);
  crash = before;
  ASSERT_TRUE(quad->m_BreakApart);
  EXPECT_EQ(quad->m_DetachedParts.size(), parts.size());
  std::vector<float> startHeights;
  for (IGSObject* object : waitingBoxes) {
    EXPECT_TRUE(dynamic_cast<IControlObject*>(object)->IsFlagSet(kControlFlagCollision));
    EXPECT_EQ(dynamic_cast<IControlObject*>(object)->OdePhysicsBind()->GetBodyCount(), 1);
  }
  for (size_t i = 0; i < parts.size(); ++i) {
    EXPECT_TRUE(twins[i]->IsFlagSet(kControlFlagCollision));
    EXPECT_FALSE(parts[i]->IsRenderingEnabled());
    EXPECT_TRUE(twins[i]->IsRenderingEnabled());
    EXPECT_EQ(twins[i]->GetPhysicsType(), 4);
    EXPECT_LT((twins[i]->GetWorldPosition() - parts[i]->GetWorldPosition()).Length(), 1.0f);
    startHeights.push_back(twins[i]->GetWorldPosition().y);
  }
  // Lifted clear of the ground, every loose piece falls.
  for (DetachedPart* twin : twins) twin->SetWorldPosition(twin->GetWorldPosition() + vec3(0.0f, 400.0f, 0.0f));
  const std::vector<IGSObject*> boxes =
      dynamic_cast<CarPartMesh*>(quad->m_PartSlots[CarPartMesh::kWheelSetSlot])->GetWheelBoxes();
  ASSERT_EQ(boxes.size(), 4u);
  // The wrecked AI quad vanishes to wait for its respawn; its pieces fly on
  // from where it broke up, no faster than it went.
  const vec3 brokeAt = quad->GetWorldPosition();
  const float reach = quad->GetVelocity().Length() * 0.4f + 400.0f;
  // The crash check asks for the respawn on that impact, whatever the quad
  // does next.
  quad->RequestRespawn(kRespawnReason_DAMAGE, true, false);
  Frames(20);
  EXPECT_TRUE(dynamic_cast<TarskAI*>(quad) && dynamic_cast<TarskAI*>(quad)->IsVanished());
  for (size_t i = 0; i < twins.size(); ++i) {
    EXPECT_LT(twins[i]->GetWorldPosition().y, startHeights[i] + 400.0f - 30.0f) << i;
  }
  // The loose wheels left from the wheel set and carry the twin's wheels.
  auto* wheelTwin = dynamic_cast<CarPartMesh*>(quad->m_PartSlots[CarPartMesh::kWheelSetSlot])->GetDetachedPart();
  ASSERT_NE(wheelTwin, nullptr);
  for (IGSObject* object : boxes) {
    auto* box = dynamic_cast<DetachedPartWheel*>(object);
    ASSERT_NE(box, nullptr);
    EXPECT_LT((box->GetWorldPosition() - brokeAt).Length(), reach);
    const mtx43 wheel = wheelTwin->GetElementWorldMatrix(wheelTwin->GetWheelElement(box->GetWheelIndex()));
    // Set at the last step's start, while the lifted twin fell past it.
    EXPECT_LT((wheel.GetRow(3) - box->GetWorldPosition()).Length(), 60.0f);
    // The twin's box takes in its wheels wherever they went.
    vec3 lo, hi;
    wheelTwin->GetMeshExtentsInWorld(lo, hi);
    const vec3 at = wheel.GetRow(3);
    EXPECT_TRUE(at.x >= lo.x - 0.5f && at.y >= lo.y - 0.5f && at.z >= lo.z - 0.5f && at.x <= hi.x + 0.5f &&
                at.y <= hi.y + 0.5f && at.z <= hi.z + 0.5f)
        << box->GetWheelIndex();
  }

  // Repaired: the pieces go, the parts show again with new twins.
  std::vector<int> twinIds, waitingIds;
  for (DetachedPart* twin : twins) twinIds.push_back(twin->GetID());
  for (IGSObject* object : waitingBoxes) waitingIds.push_back(object->GetID());
  quad->RepairWreck();
  EXPECT_FALSE(quad->m_BreakApart);
  EXPECT_TRUE(quad->m_DetachedParts.empty());
  for (int id : twinIds) EXPECT_EQ(Live(id), nullptr);
  // The new twin brings four new loose wheels, waiting again; the old go.
  for (int id : waitingIds) EXPECT_EQ(Live(id), nullptr);
  const std::vector<IGSObject*> newBoxes = wheelSet->GetWheelBoxes();
  ASSERT_EQ(newBoxes.size(), 4u);
  for (IGSObject* object : newBoxes) {
    EXPECT_EQ(dynamic_cast<DetachedPartWheel*>(object)->GetDetachedPart(), wheelSet->GetDetachedPart());
    EXPECT_EQ(dynamic_cast<IControlObject*>(object)->OdePhysicsBind()->GetBodyCount(), 0);
  }
  std::vector<int> pieces;
  for (CarPartMesh* part : parts) {
    EXPECT_TRUE(part->IsRenderingEnabled());
    ASSERT_NE(part->GetDetachedPart(), nullptr);
    EXPECT_FALSE(part->GetDetachedPart()->IsRenderingEnabled());
    pieces.push_back(part->GetID());
    pieces.push_back(part->GetDetachedPart()->GetID());
    for (IGSObject* box : part->GetWheelBoxes()) pieces.push_back(box->GetID());
  }

  // Broken apart again and then deleted, the quad takes every piece along.
  crash.hardImpactContact.velocity = quad->GetForwardVector() * 1500.0f;
  crash.lastHardImpactTime = static_cast<float>(quad->GetTime());
  quad->UpdateWreckMarkers(crash.lastHardImpactTime, 0.0f);
  crash = before;
  ASSERT_FALSE(quad->m_DetachedParts.empty());
  Frames(5);
  mode->RemoveRacer(quad);
  engine::ObjectManager().DeleteObject(quad);
  for (int id : pieces) EXPECT_EQ(Live(id), nullptr);
}


// The pairs of a live and a fixed geom the step's own sweep finds, by geom.
using GeomPairs = std::vector<std::pair<dxGeom*, dxGeom*>>;
void NoteGeomPair(void* data, dxGeom* a, dxGeom* b) {
  auto& pairs = *static_cast<GeomPairs*>(data);
  pairs.emplace_back(std::min(a, b), std::max(a, b));
}

// The step sweeps live geoms against fixed ones itself rather than through
// ODE's pairing of two spaces, which walks all of one for each geom of the
// other: in a racing Oval, frame after frame, it finds exactly the pairs
// ODE would.
TEST_F(QuadBodyGameTest, TheStepsSweepOfLiveAgainstFixedGeomsFindsThePairsOdeWould) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  CCollisionWorld& world = Quads(mode)[0]->GetLevel()->GetCollisionWorld();
  size_t seen = 0;
  for (int round = 0; round < 6; ++round) {
    Frames(40);
    // As the step stands when it collides: the ground traces have stepped
    // the racers out since.
    ILevel& level = *Quads(mode)[0]->GetLevel();
    world.SyncControlObjects(level);
    world.ClassifyControlObjects();
    GeomPairs swept, ode;
    world.CollideLiveWithFixed(&swept, &NoteGeomPair);
    dSpaceCollide2(reinterpret_cast<dGeomID>(world.GetLiveSpace()), reinterpret_cast<dGeomID>(world.GetFixedSpace()),
                   &ode, &NoteGeomPair);
    // ODE pairs a space with another without asking whether the first
    // one's geoms are enabled; the step passes over those (their objects'
    // collision flag is clear) either way.
    std::erase_if(ode, [](const auto& pair) { return !dGeomIsEnabled(pair.first) || !dGeomIsEnabled(pair.second); });
    std::sort(swept.begin(), swept.end());
    std::sort(ode.begin(), ode.end());
    EXPECT_EQ(swept, ode) << "round " << round;
    EXPECT_TRUE(std::adjacent_find(swept.begin(), swept.end()) == swept.end()) << "each pair once";
    seen += swept.size();
  }
  EXPECT_GT(seen, 6u * 4u) << "the quads' wheels on the terrain at least";
}

// A trace walks the world by object rather than every geom of both spaces:
// in a racing Oval, frame after frame, the ground traces under each quad,
// rays from quad to quad and rays across the whole level meet exactly the
// geoms ODE's own walk would hand on, with the same answer.
TEST_F(QuadBodyGameTest, TracesMeetTheGeomsAndGiveTheAnswersOfAWalkOfEveryGeom) {
  GameModeKelvo* mode = BootGameOval(5);
  ASSERT_NE(mode, nullptr);
  RunToStart(mode);
  ASSERT_TRUE(mode->IsRacing());
  ILevel& level = *Quads(mode)[0]->GetLevel();
  CCollisionWorld& world = level.GetCollisionWorld();
  const STerrain& terrain = world.GetTerrain();
  ASSERT_GT(terrain.sizeX, 0.0f);
  uint32_t seed = 12345;
  const auto random = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  constexpr uint32_t kBoth = kTraceControlObjects | kTraceStatic;
  int traces = 0, hits = 0;
  std::set<const IControlObject*> objectsHit;
  const auto check = [&](const vec3& from, const vec3& to, uint32_t flags, const IControlObject* ignored,
                         uint32_t mask) {
    ++traces;
    SCollision hit;
    if (trace_reference::ExpectSameAsWalk(world, level, from, to, flags, ignored, mask, &hit)) {
      ++hits;
      if (hit.object) objectsHit.insert(hit.object);
    }
  };
  for (int round = 0; round < 8; ++round) {
    Frames(25);
    const std::vector<RaceCarQuad*> quads = Quads(mode);
    for (RaceCarQuad* quad : quads) {
      const vec3 at = quad->GetWorldPosition();
      const vec3 up = quad->GetUpVector();
      const vec3 side = quad->GetLeftVector();
      for (const float offset : {-0.6f, 0.0f, 0.6f}) {
        const vec3 from = at + side * offset + up * 1.5f;
        check(from, from - up * 6.0f, kBoth, quad, kAllCollisionMask);
        check(from, from - up * 6.0f, kBoth, nullptr, kAllCollisionMask);
      }
      for (RaceCarQuad* other : quads) {
        if (other == quad) continue;
        const vec3 lift(0, 0.5f, 0);
        for (const uint32_t flags : {kBoth, kTraceObjectBoxes, kTraceStatic}) {
          check(at + lift, other->GetWorldPosition() + lift, flags, quad, kAllCollisionMask);
        }
        check(at + lift, other->GetWorldPosition() + lift, kBoth, quad, kWorldCollisionCategory);
      }
    }
    for (int i = 0; i < 150; ++i) {
      const auto point = [&] {
        return vec3(random(terrain.origin.x, terrain.origin.x + terrain.sizeX), random(-5.0f, 40.0f),
                    random(terrain.origin.z, terrain.origin.z + terrain.sizeZ));
      };
      const vec3 from = point();
      check(from, point(), kBoth, nullptr, kAllCollisionMask);
    }
    ASSERT_FALSE(HasFailure()) << "round " << round;
  }
  EXPECT_GT(hits, 200) << "of " << traces;
  EXPECT_GE(objectsHit.size(), 4u) << "the rays met the quads too, not only the ground";
}

}  // namespace
}  // namespace ai_test
