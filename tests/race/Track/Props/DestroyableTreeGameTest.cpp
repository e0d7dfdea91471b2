// Trees on a booted race level with the real quad and physics: a quad rides
// through a standing tree, which falls as a free body; the fall's two clips
// are weighted by the hit's speed; the tree meets riders again half a second
// after the fall and its animated copy goes 2.5 s after it.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"
#include "race/Quad/QuadCrashRecord.h"
#include "race/Track/Props/DestroyableTree.h"
#include "tests/race/Quad/QuadHarness.h"
#include "tests/race/Track/TrackTestClasses.h"

namespace kelvo_test {
namespace {

// Fells trees on a booted race level and reads the result from the tree, its animated copy, its
// physics body and the test replay. Trees come either from level text handed to the boot or from a
// live creation in front of a riding quad. A fall starts by real contact, by the developer key, or
// by a direct hit for which the quad's body is first given a velocity. Every test boots before it
// looks up or creates a tree, and a tree falls just once, so each speed under test needs a
// standing tree of its own.
class DestroyableTreeGameTest : public QuadHarness {
 protected:
  // The controller is a singleton and outlives the test, so a save manager left in it would carry
  // over into the next one. It is cleared before the harness takes the level down.
  void TearDown() override {
    SgController::GetInstance().SetSaveManager(nullptr);
    QuadHarness::TearDown();
  }
  // A tree the given distance ahead of the harness quad.
  static std::string Tree(const char* name, const char* mesh, float ahead) {
    // Only x and z come from the harness spot; the height is written as a plain 0, so the tree
    // stands at ground level whatever height the spot has.
    const vec3 at = kHarnessSpot + vec3(0.0f, 0.0f, ahead);
    return std::string("object(\"DestroyableTree\", \"") + name + "\") {\n  text(\"m_sMeshName\", \"" + mesh +
           "\")\n  float(\"m_fMass\", 300)\n  position([" + std::to_string(at.x) + ", 0, " + std::to_string(at.z) +
           "])\n}\n";
  }
  // Null means either that no object has the name or that the first one with it is no
  // DestroyableTree.
  DestroyableTree* Find(const char* name) const {
    for (IGSObject* object : Module()->GetObjects()) {
      if (std::string(object->GetName()) == name) return dynamic_cast<DestroyableTree*>(object);
    }
    return nullptr;
  }
  // The harness quad made to move at the speed, then its hit on the tree.
  void HitAt(DestroyableTree* tree, float kmh) {
    // The velocity has to be set before the hit. KnockDown gets the same zero vector at every
    // speed, so the body's velocity is what makes the cases differ.
    Bind()->SetBodyVelocity(0, vec3(0.0f, 0.0f, kmh * kKmhToCms));
    tree->KnockDown(harness, vec3());
  }
  // A slot's weight is read at the tree's root element. In these tests the weights run from 0 to
  // 255, and a pine's two always add up to 255.
  static int Weight(const DestroyableTree* tree, int slot) {
    return tree->GetAnimatedModel()->GetAnimSlotWeight(slot, tree->GetRootElement());
  }
};

TEST_F(DestroyableTreeGameTest, AQuadRidesThroughAStandingTreeWhichFallsAsABodyAndNoCrashIsCounted) {
  ASSERT_NE(BootAIQuad(), nullptr);
  harness->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), kHarnessSpot);
  Drive(120, 1.0f);
  ASSERT_FALSE(harness->IsDead());
  const float speed = SpeedKmh();
  // Half of this speed is the bar after the collision, so a quad that barely moves would make that
  // later check worthless.
  ASSERT_GT(speed, 20.0f) << "under way";
  // The tree goes up a little way ahead, where the quad is headed.
  const vec3 ahead = harness->GetWorldPosition() + vec3(0.0f, 0.0f, 600.0f);
  // Creation is split in two so that mesh name, mass and place are set before CompleteCreation
  // builds the tree from them.
  auto* tree = dynamic_cast<DestroyableTree*>(Module()->CreateObjectUncreated(&DestroyableTree::s_RTTI, "Pine"));
  ASSERT_NE(tree, nullptr);
  tree->m_sMeshName = "pine.msh";
  tree->m_fMass = 300.0f;
  tree->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), vec3(ahead.x, 0.0f, ahead.z));
  tree->CompleteCreation(true);
  ASSERT_FALSE(tree->IsFallen());
  // The position is compared exactly, not within a tolerance: a standing tree must not sag or
  // drift by even a little while physics runs.
  Frames(10);
  EXPECT_EQ(tree->GetWorldPosition(), vec3(ahead.x, 0.0f, ahead.z)) << "a standing tree does not move";
  // The loop stops on the frame the tree falls. The limit of 120 turns a quad that misses into a
  // failed assertion instead of an endless loop.
  for (int i = 0; i < 120 && !tree->IsFallen(); ++i) Drive(1, 1.0f);
  ASSERT_TRUE(tree->IsFallen()) << "the quad's contact knocked it down";
  EXPECT_GT(tree->GetImpactSpeed(), 0.0f);
  Drive(30, 1.0f);
  // 300 past the tree is 900 from where the quad was when the tree went up, so it cannot merely
  // have stopped against the trunk.
  EXPECT_GT(harness->GetWorldPosition().z, ahead.z + 300.0f) << "the quad went on through";
  EXPECT_GT(SpeedKmh(), speed * 0.5f) << "unhindered";
  EXPECT_FALSE(harness->IsDead());
  EXPECT_EQ(GetQuadCrashRecord().lastCrashTime, 0.0f) << "no crash";
  EXPECT_NE(tree->GetWorldMatrix().GetRow(3), vec3(ahead.x, 0.0f, ahead.z)) << "the body moves on its own";
  EXPECT_TRUE(tree->IsRenderingEnabled()) << "its own mesh shows";
}

TEST_F(DestroyableTreeGameTest, TheHitSpeedWeighsTheSlowAndFastFallsAndASecondHitDoesNothing) {
  struct Case {
    float kmh;
    int slow;
    int fast;
  };
  // The blend is even between 20 and 100 km/h and clamped outside. At 60 the fast share is (60 -
  // 20) / 80 = 0.5, and half of 255 is 127.5: the fast fall has 127 and the slow one the remaining
  // 128.
  const Case cases[] = {{0.0f, 255, 0}, {20.0f, 255, 0}, {60.0f, 128, 127}, {100.0f, 0, 255}, {150.0f, 0, 255}};
  std::string trees;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The trees stand 500 apart, from 3000 to 5000 ahead, one for each speed.
    trees += Tree(("Pine" + std::to_string(i)).c_str(), "pine.msh", 3000.0f + 500.0f * static_cast<float>(i));
  }
  ASSERT_NE(BootQuad(trees), nullptr);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].kmh);
    DestroyableTree* tree = Find(("Pine" + std::to_string(i)).c_str());
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->GetAnimatedModel(), nullptr);
    ASSERT_GE(tree->GetSecondSlot(), 0) << "the fast fall has its own slot";
    HitAt(tree, cases[i].kmh);
    ASSERT_TRUE(tree->IsFallen());
    EXPECT_EQ(Weight(tree, tree->GetFirstSlot()), cases[i].slow);
    EXPECT_EQ(Weight(tree, tree->GetSecondSlot()), cases[i].fast);
    // The slot is kept for the second hit as well. A fall started anew would raise its play count
    // to 2, which shows even at 100 and 150 km/h, where a harder hit would leave the weights at 0
    // and 255 anyway.
    const IModelObject::SAnimSlot* slow = tree->GetAnimatedModel()->GetAnimSlot(tree->GetFirstSlot());
    EXPECT_EQ(slow->animation, tree->GetSlowAnimation());
    EXPECT_EQ(slow->plays, 1);
    // Hit again, harder: the fall stays as it was.
    HitAt(tree, 200.0f);
    EXPECT_EQ(Weight(tree, tree->GetFirstSlot()), cases[i].slow);
    EXPECT_EQ(slow->plays, 1);
  }
}

TEST_F(DestroyableTreeGameTest, ARecordingReplayTakesTheCopysDriftAndTheBlendAndOneThatPlaysBackTakesNothing) {
  // The test's replay class is entered under this name before the boot, because the level text
  // below holds an object of that class.
  names.names["Replay"] = &track_test::TrackTestReplay::s_RTTI;
  ASSERT_NE(BootQuad(Tree("Recorded", "pine.msh", 3000.0f) + Tree("PlayedBack", "pine.msh", 4000.0f) +
                     "object(\"TrackTestReplay\", \"Replay\")\n"),
            nullptr);
  auto* replay = dynamic_cast<track_test::TrackTestReplay*>(Module()->GetObjectByName("Replay"));
  ASSERT_NE(replay, nullptr);
  replay->recording = true;
  // The same 12.5 must turn up as the blend's time, whereas the drift is recorded with a start of
  // -1.
  replay->time = 12.5f;
  DestroyableTree* tree = Find("Recorded");
  ASSERT_NE(tree, nullptr);
  // Read before the hit, as the drift has to start from where the copy stood.
  const vec3 copyAt = tree->GetAnimatedModel()->GetWorldPosition();
  HitAt(tree, 60.0f);
  ASSERT_EQ(replay->movements.size(), 1u);
  const auto& drift = replay->movements[0];
  EXPECT_EQ(drift.object, tree->GetAnimatedModel());
  EXPECT_EQ(drift.position, copyAt);
  EXPECT_NEAR((drift.velocity - vec3(0.0f, 0.0f, 60.0f * kKmhToCms)).Length(), 0.0f, 0.5f);
  EXPECT_EQ(drift.start, -1.0f);
  // 0.98 multiplied by itself 150 times leaves just under 5 % of the starting value.
  EXPECT_NEAR(drift.factor, 0.048296f, 1e-5f) << "0.98 to the 150th";
  ASSERT_EQ(replay->blends.size(), 1u);
  const STrackAnimationBlend& blend = replay->blends[0];
  EXPECT_EQ(blend.model, tree->GetAnimatedModel());
  EXPECT_EQ(blend.animations[0], tree->GetSlowAnimation());
  EXPECT_EQ(blend.animations[1], tree->GetFastAnimation());
  EXPECT_EQ(blend.slots[0], tree->GetFirstSlot());
  EXPECT_EQ(blend.slots[1], tree->GetSecondSlot());
  EXPECT_EQ(blend.rootElement, tree->GetRootElement());
  EXPECT_EQ(blend.weights[0], 128);
  EXPECT_EQ(blend.weights[1], 127);
  EXPECT_EQ(blend.time, 12.5f);
  // A replay playing back records nothing.
  replay->recording = false;
  replay->playing = true;
  // This has to be a second tree: the first is already down and would record nothing whatever the
  // replay's state.
  HitAt(Find("PlayedBack"), 60.0f);
  EXPECT_TRUE(Find("PlayedBack")->IsFallen());
  EXPECT_EQ(replay->movements.size(), 1u);
  EXPECT_EQ(replay->blends.size(), 1u);
}

TEST_F(DestroyableTreeGameTest, ATreeWithOnlyThePlainFallAndAHiddenOwnMeshShowsOnlyItsCopy) {
  ASSERT_NE(BootQuad(Tree("Birch", "birch.msh", 3000.0f)), nullptr);
  DestroyableTree* tree = Find("Birch");
  ASSERT_NE(tree, nullptr);
  ASSERT_NE(tree->GetAnimatedModel(), nullptr);
  EXPECT_FALSE(tree->ShowsOwnMeshOnFall());
  // A mesh without the fast clip is marked by -1 for both the animation and its slot; the plain
  // fall then takes the slow one's place.
  EXPECT_EQ(tree->GetFastAnimation(), -1);
  EXPECT_EQ(tree->GetSecondSlot(), -1);
  EXPECT_EQ(tree->GetSlowAnimation(), tree->GetAnimatedModel()->GetAnimID("destroy_anim"));
  HitAt(tree, 60.0f);
  EXPECT_FALSE(tree->IsRenderingEnabled());
  EXPECT_TRUE(tree->GetAnimatedModel()->IsRenderingEnabled());
  // The slow weight is not raised to 255 when there is no fast clip: at 60 km/h it stays at the
  // 128 a pine's slow fall gets.
  EXPECT_EQ(Weight(tree, tree->GetFirstSlot()), 128);
}

TEST_F(DestroyableTreeGameTest, ATreeAndItsCopyTakeTheDrawRangeTheLevelHasWhenTheTreeIsMade) {
  ASSERT_NE(BootQuad(), nullptr);
  // The range must be set before the tree is created, since the tree and its copy take it over at
  // that moment.
  Module()->SetObjectsVisibilityRange(42000.0f);
  auto* tree = dynamic_cast<DestroyableTree*>(Module()->CreateObjectUncreated(&DestroyableTree::s_RTTI, "Pine"));
  ASSERT_NE(tree, nullptr);
  tree->m_sMeshName = "pine.msh";
  tree->CompleteCreation(true);
  ASSERT_NE(tree->GetAnimatedModel(), nullptr);
  EXPECT_EQ(tree->GetVisibilityRange(), 42000.0f);
  EXPECT_EQ(tree->GetAnimatedModel()->GetVisibilityRange(), 42000.0f) << "the copy riders see draws as far";
}

TEST_F(DestroyableTreeGameTest, CollisionsComeBackAfterHalfASecondAndTheCopyGoesAfterTwoAndAHalf) {
  ASSERT_NE(BootQuad(Tree("Pine", "pine.msh", 3000.0f)), nullptr);
  DestroyableTree* tree = Find("Pine");
  ASSERT_NE(tree, nullptr);
  IOdePhysicsBind* body = tree->OdePhysicsBind();
  // While it stands, the tree answers no contact and its body is held in place. The fall releases
  // the body at once, but only fixed things are answered until the restore.
  EXPECT_EQ(body->GetContactResponse(), 0);
  EXPECT_TRUE(body->IsBodyHeld(0));
  tree->OnInputKey(DestroyableTree::kFallKey, true);
  ASSERT_TRUE(tree->IsFallen()) << "the developer key fells it without a hit";
  EXPECT_FALSE(body->IsBodyHeld(0));
  EXPECT_EQ(body->GetContactResponse(), IOdePhysicsBind::kRespondFixed);
  // The waits bracket both deadlines: 0.45 s and 0.55 s lie either side of half a second, and the
  // later ones, at 2.35 s and 2.55 s, either side of 2.5 s.
  Seconds(0.45);
  EXPECT_TRUE(tree->IsCollisionRestorePending());
  Seconds(0.1);
  EXPECT_FALSE(tree->IsCollisionRestorePending());
  EXPECT_EQ(body->GetContactResponse(), IOdePhysicsBind::kRespondAll);
  Seconds(1.8);
  EXPECT_TRUE(tree->GetAnimatedModel()->IsRenderingEnabled());
  Seconds(0.2);
  EXPECT_FALSE(tree->GetAnimatedModel()->IsRenderingEnabled());
  EXPECT_TRUE(tree->IsAnimatedModelHidden());

  // Saved and loaded into a fresh level, the tree is down and its copy hidden.
  SgMemory image;
  // The fresh level has not taken in the saved state yet, so its tree must still stand. Without
  // that check the fallen tree found after LoadGame would prove nothing.
  BrimelModule* fresh = SaveAndLoadFreshTrack(image);
  ASSERT_NE(fresh, nullptr);
  DestroyableTree* standing = Find("Pine");
  ASSERT_NE(standing, nullptr);
  ASSERT_FALSE(standing->IsFallen());
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  // Looked up again, so that the checks do not lean on a pointer from before the load.
  DestroyableTree* loaded = Find("Pine");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsFallen());
  EXPECT_TRUE(loaded->IsAnimatedModelHidden());
  ASSERT_NE(loaded->GetAnimatedModel(), nullptr);
  EXPECT_FALSE(loaded->GetAnimatedModel()->IsRenderingEnabled());
  EXPECT_FALSE(loaded->OdePhysicsBind()->IsBodyHeld(0));
  // A few updates must not bring the hidden copy back.
  Frames(5);
  EXPECT_FALSE(loaded->GetAnimatedModel()->IsRenderingEnabled());
  engine::UnloadLevel(fresh);
}

}  // namespace
}  // namespace kelvo_test
