// Shadow fields: which points a sphere and an upright box hold and the value
// they answer there, the base field that holds nothing, and the shadow
// barrier's switch through a save.
#include "games/RoriRUR/Game/Props/ShadowFields.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/core/rtti.h"
#include "platform/engine/save/save_chunks.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Each test begins with SaveTest's fresh engine and with a level already made, because Place
// creates its objects through that level.
class ShadowFieldsTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // The base has to run first: it resets the engine and binds the services, and MakeLevel
    // creates the level through the object manager of that fresh engine.
    MakeLevel();
  }
  // Placed and scaled as a level file places it, then created.
  template <typename T, typename Setup>
  T* Place(const char* name, const vec3& at, const vec3& scale, Setup&& setup) {
    // The object exists here but is not yet created, so its position, scale and the fields set by
    // setup are in place when CompleteCreation runs. That order matters: a sphere keeps the place
    // and size it has at that moment, and a barrier takes its starting state from bEnabledOnStart.
    // If the object is not a T, the result is null and setup does not run.
    auto* object = dynamic_cast<T*>(level->CreateObjectUncreated(&T::s_RTTI, name));
    if (!object) return nullptr;
    object->SetLocalPosition(at);
    object->SetLocalScale(scale);
    setup(*object);
    object->CompleteCreation(true);
    object->InitObject(nullptr);
    return object;
  }
};

TEST_F(ShadowFieldsTest, RegistersTheFamilyWithItsIdsAndTheBarriersInterface) {
  EXPECT_EQ(engine::rtti::FindClassById(0x22151), &ShadowFieldObject::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x22152), &ShadowFieldSphere::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(0x22150), &ShadowFieldBox::s_RTTI);
  EXPECT_EQ(engine::rtti::FindClassById(140482), &ShadowBarrier::s_RTTI);
  EXPECT_EQ(ShadowFieldBox::s_RTTI.GetBaseClass(), &ShadowFieldObject::s_RTTI);
  EXPECT_TRUE(ShadowBarrier::s_RTTI.IsImplementingInterface(&iact_EnableDisable::s_RTTI));
  // The box answers one flat value at any distance, so it has no second value to fade towards as
  // the sphere does.
  EXPECT_EQ(ShadowFieldBox::s_RTTI.FindField("fShadowInfluenceMin"), nullptr);
}

TEST_F(ShadowFieldsTest, TheBaseFieldHoldsNoPointYetAnswersItsValueAndIsNeverDrawn) {
  auto* field = Place<ShadowFieldObject>("F", vec3(), vec3(100.0f, 100.0f, 100.0f), [](ShadowFieldObject& f) {
    f.fShadowInfluence = -0.7f;
  });
  ASSERT_NE(field, nullptr);
  EXPECT_FALSE(field->IsInside(vec3()));
  // GetShadowValue does not depend on IsInside: this point lies 5000 away from a field that holds
  // nothing, and the answer is still -0.7.
  EXPECT_FLOAT_EQ(field->GetShadowValue(vec3(5000.0f, 0.0f, 0.0f)), -0.7f);
  EXPECT_FALSE(field->IsRenderingEnabled());
  EXPECT_FALSE(field->IsFlagSet(kControlFlagCollision)) << "nothing collides with shade";
  EXPECT_TRUE(field->IsFlagSet(0x40));
}

TEST_F(ShadowFieldsTest, ASphereHoldsPointsStrictlyInsideItsCreationRadiusAndFadesInTheSquaredDistance) {
  // Scale x alone gives the radius, here 200. The scales of 5 on y and z do not flatten the
  // sphere, since a point 199 out along z is still inside. The value runs from -0.3 at the centre
  // to 0.1 at the rim as -0.3 + 0.4 * d * d / 40000. At d = 100 that is -0.3 + 0.1 = -0.2, and at
  // d = 400 it is -0.3 + 1.6 = 1.3.
  auto* sphere = Place<ShadowFieldSphere>("S", vec3(1000.0f, 0.0f, 0.0f), vec3(200.0f, 5.0f, 5.0f),
                                          [](ShadowFieldSphere& s) {
                                            s.fShadowInfluence = -0.3f;
                                            s.fShadowInfluenceMin = 0.1f;
                                          });
  ASSERT_NE(sphere, nullptr);
  const struct Case {
    vec3 point;
    bool inside;
    float value;
  } cases[] = {
      {{1000.0f, 0.0f, 0.0f}, true, -0.3f},
      {{1100.0f, 0.0f, 0.0f}, true, -0.2f},         // half way out: a quarter of the squared radius
      {{1000.0f, 200.0f, 0.0f}, false, 0.1f},       // on the rim: out, and the rim's value
      {{1000.0f, 0.0f, 199.0f}, true, -0.3f + 0.4f * (199.0f * 199.0f) / 40000.0f},
      {{1400.0f, 0.0f, 0.0f}, false, 1.3f},         // past the rim the fall goes on
  };
  for (const Case& c : cases) {
    // The sums are 1000, 1100, 1200, 1199 and 1400, all different, so the trace tells which point
    // failed.
    SCOPED_TRACE(c.point.x + c.point.y + c.point.z);
    EXPECT_EQ(sphere->IsInside(c.point), c.inside);
    EXPECT_NEAR(sphere->GetShadowValue(c.point), c.value, 1e-5f);
  }
  // Moved afterwards, it keeps the place and size it was created with.
  sphere->SetLocalPosition(vec3());
  // The sphere now stands at the origin, 1000 from this point with a radius of 200, so only the
  // centre stored at creation can make this true.
  EXPECT_TRUE(sphere->IsInside(vec3(1000.0f, 0.0f, 0.0f)));

  // With a radius of 0 even the centre fails the strict test, because its distance of 0 is not
  // less than 0.
  auto* empty = Place<ShadowFieldSphere>("Empty", vec3(), vec3(0.0f, 1.0f, 1.0f), [](ShadowFieldSphere&) {});
  ASSERT_NE(empty, nullptr);
  EXPECT_FALSE(empty->IsInside(vec3())) << "a sphere of scale x 0 holds nothing, its centre neither";
}

TEST_F(ShadowFieldsTest, ABoxReachesAHundredBelowItsFloorAndLeavesItsEdgesAndTopOut) {
  // 4 m wide along x, 2 m high, 6 m deep along z, standing on y = 0.
  auto* box = Place<ShadowFieldBox>("Box", vec3(0.0f, 100.0f, 0.0f), vec3(400.0f, 200.0f, 600.0f),
                                    [](ShadowFieldBox& b) { b.fShadowInfluence = -0.6f; });
  ASSERT_NE(box, nullptr);
  EXPECT_FLOAT_EQ(box->m_Height, 200.0f);
  EXPECT_FLOAT_EQ(box->m_Corners[0].y, 0.0f);
  const struct Case {
    const char* what;
    vec3 point;
    bool inside;
  } cases[] = {
      {"middle", {0.0f, 100.0f, 0.0f}, true},
      {"99 below the floor", {50.0f, -99.0f, 50.0f}, true},
      {"101 below the floor", {50.0f, -101.0f, 50.0f}, false},
      {"on the top", {0.0f, 200.0f, 0.0f}, true},
      {"just over the top", {0.0f, 200.5f, 0.0f}, false},
      {"on a side edge", {200.0f, 100.0f, 0.0f}, false},
      {"on a front edge", {0.0f, 100.0f, -300.0f}, false},
      {"just inside the side", {199.0f, 100.0f, 299.0f}, true},
      {"beside it", {201.0f, 100.0f, 0.0f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(box->IsInside(c.point), c.inside) << c.what;
  EXPECT_FLOAT_EQ(box->GetShadowValue(vec3(5000.0f, 0.0f, 0.0f)), -0.6f);

  // Turned a quarter about y and given a new size, it holds its new outline once its corners are worked out again.
  box->FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f), vec3(0.0f, 100.0f, 0.0f));
  // The corners are still those from creation, which end at x = 200, so x = 250 is outside
  // although the box has turned.
  EXPECT_FALSE(box->IsInside(vec3(250.0f, 100.0f, 0.0f))) << "before the corners are worked out again";
  box->UpdateCorners();
  // Forward now points along x, so the depth of 600 spans x from -300 to 300 and the width of 400
  // spans z from -200 to 200. That lets x = 250 in and puts z = 250 out.
  EXPECT_TRUE(box->IsInside(vec3(250.0f, 100.0f, 0.0f)));
  EXPECT_FALSE(box->IsInside(vec3(0.0f, 100.0f, 250.0f)));
}

TEST_F(ShadowFieldsTest, AShadowBarrierStartsAsItsFieldSaysAndASavedSwitchOutlivesTheField) {
  for (const bool onStart : {true, false}) {
    auto* barrier = Place<ShadowBarrier>("Barrier", vec3(), vec3(1.0f, 1.0f, 1.0f),
                                         [&](ShadowBarrier& b) { b.bEnabledOnStart = onStart; });
    ASSERT_NE(barrier, nullptr);
    EXPECT_EQ(barrier->IsEnabled(), onStart);
    EXPECT_EQ(barrier->IsActiveOnModule(), onStart);
    EXPECT_FALSE(barrier->IsRenderingEnabled());
    EXPECT_EQ(barrier->GetCollType(), 1);
    // Comparing the masked flags with the whole mask demands both bits; a plain truth test would
    // pass with only one of them set.
    EXPECT_EQ(barrier->GetCollFlags() & 0x10002000u, 0x10002000u);
    EXPECT_FALSE(barrier->IsFlagSet(0x1) || barrier->IsFlagSet(0x8));
    EXPECT_TRUE(barrier->IsFlagSet(0x40 | 0x4));
    barrier->DeleteThis();
  }

  auto* saved = Place<ShadowBarrier>("Saved", vec3(), vec3(1.0f, 1.0f, 1.0f), [](ShadowBarrier&) {});
  ASSERT_NE(saved, nullptr);
  // The barrier starts enabled by default, so switching it off makes its state differ from its
  // field, and the save has to carry the state itself.
  saved->Disable();
  FileChunk file(engine::savechunks::CreateGrowingRootChunk());
  saved->Save(&file);
  ISGChunk* written = file.GetChunk();
  FileChunk read(engine::savechunks::OpenRootChunk(written->GetSize(), engine::savechunks::GetRootBytes(written)));
  auto* loaded = Place<ShadowBarrier>("Loaded", vec3(), vec3(1.0f, 1.0f, 1.0f), [](ShadowBarrier&) {});
  // The second barrier must begin enabled, or the checks after the load would pass without the
  // load having done anything.
  ASSERT_TRUE(loaded->bEnabledOnStart && loaded->IsEnabled());
  loaded->Load(&read);
  loaded->PostLoad();
  EXPECT_FALSE(loaded->IsEnabled()) << "saved disabled, whatever bEnabledOnStart says";
  EXPECT_FALSE(loaded->IsActiveOnModule());
  std::string state;
  loaded->DescribeState(state);
  EXPECT_EQ(state, "disabled");
}

}  // namespace
}  // namespace rorirur_test
