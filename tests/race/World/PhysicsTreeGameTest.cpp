// Trees that come alive, booted as the program boots them: the Frontier's
// hill blast and gust through its level script, a save with a felled tree,
// and a grove of our own for the rules of which instances may wake, how a
// physics tree takes hits and falls, and how it turns back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/World/Nature/Nature.h"
#include "games/RoriRUR/Game/World/Nature/NatureCreatures.h"
#include "games/RoriRUR/Game/World/Nature/PhysicsTree.h"
#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/core/rtti.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/level.h"
#include "platform/engine/level/world_dump.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/save/save_manager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace physics_tree_test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The search resumes one character past each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The tests use it to count trees in a dump, which works as long as each tree
// prints the searched name once.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A bird in flight, as the activation rules see one.
class BirdDouble : public GameObject, public ITreeBird {
 public:
  // CreateObject builds the bird from this record in the cap test, so the double comes into the
  // level the same way as the game's own objects.
  static CRTTIGameScript<BirdDouble> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  // The bird reports itself active for its whole life, so the bird checks vary only the number of
  // trees awake and the distance to the view.
  bool IsActive() const override { return true; }
  void Fly(const vec3&, const vec3&, int, int) override {}
  void Arrive() override {}
};
CRTTIGameScript<BirdDouble> BirdDouble::s_RTTI("TreeBirdDouble", 0x2FF96, &NoRTTIFields, &GameObject::s_RTTI);

// Base for the tree tests. Its helpers look up the running level at each call, so they stay right
// when a test destroys one level and loads another. Object pointers taken from them do not, and
// have to be fetched again.
class PhysicsTreeGameTest : public ai_test::OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseTheProgramsGame();
  }
  void TearDown() override {
    // The controller is a singleton that outlives the test, so its pointer to the save manager is
    // cleared before the base fixture takes the rest down.
    SgController::GetInstance().SetSaveManager(nullptr);
    OvalRaceFixture::TearDown();
  }
  // For levels from the bundled data. The data has to be copied before the level starts, and the
  // save manager is handed over here, so a test that saves needs this call rather than BootGrove.
  void Boot(const char* level) {
    CopyBundledData();
    BootWithLevel(level);
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
  }
  static Nature* TheNature() { return Module() ? dynamic_cast<Nature*>(Module()->GetNature()) : nullptr; }
  static ISimpleObjects* Instances() {
    const ILevel* level = engine::world::RunningLevel();
    return level ? level->GetSimpleObjects() : nullptr;
  }
  // Without a running level this gives an empty string, in which a count of zero trees would pass.
  // Tests therefore assert that the nature exists before they read a dump.
  static std::string Dump(const CRTTI& record) {
    const ILevel* level = engine::world::RunningLevel();
    return level ? engine::world::DumpObjects(*level, {&record}) : "";
  }
  static std::vector<PhysicsTree*> Trees() {
    std::vector<PhysicsTree*> trees;
    const ILevel* level = engine::world::RunningLevel();
    if (!level) return trees;
    for (IGSObject* object : level->GetObjectsOfClass(&PhysicsTree::s_RTTI)) {
      if (auto* tree = dynamic_cast<PhysicsTree*>(object)) trees.push_back(tree);
    }
    return trees;
  }
  // Matches on the initial source id because the current one becomes -1 when a tree is felled.
  // With the current id, pine 104 could not be found again after the blast.
  static PhysicsTree* TreeOf(int persistentId) {
    for (PhysicsTree* tree : Trees()) {
      if (tree->GetInitialSourceId() == persistentId) return tree;
    }
    return nullptr;
  }
  // Instance handle 0 means none. The check here is an EXPECT, since a function that returns a
  // value cannot use ASSERT; a failed lookup is reported with its id and the test carries on with
  // 0.
  static int Instance(int persistentId) {
    const int instance = Instances() ? Instances()->GetInstanceByPersistentId(persistentId) : 0;
    EXPECT_NE(instance, 0) << persistentId;
    return instance;
  }
  // Steps frames until the level's clock reads the time (at most a minute).
  void RunUntil(double time) {
    // Running out of frames is not reported here, so the checks that follow are what fail. The
    // nature is fetched again for each step, which also ends the loop if the level goes away.
    for (int i = 0; i < 3600 && TheNature() && TheNature()->GetTime() < time; ++i) Frames(1);
  }
  // Counts log lines, not occurrences, and covers all that is in the log. A test that cares about
  // one action takes the count beforehand and compares with it.
  static int SoundsNamed(const std::string& part) {
    int count = 0;
    for (const std::string& line : engine::Sound().GetLog()) count += Has(line, part) ? 1 : 0;
    return count;
  }
};

// The Frontier's hill, through its own level script: no tree before the
// blast, the trees round it woken and one felled after it, fewer once the
// rest stood still again, and the felled one through a save.
TEST_F(PhysicsTreeGameTest, TheHillBlastWakesTheFrontiersPinesFellsOneAndTheRestTurnBack) {
  Boot("Frontier");
  ASSERT_NE(TheNature(), nullptr);
  // The two readings, at 11.5 and 13.5 seconds, stand on either side of the blast: no tree before
  // it, at least four after it.
  RunUntil(11.5);
  EXPECT_EQ(Count(Dump(PhysicsTree::s_RTTI), "PhysicsTree"), 0) << "no tree wakes before the blast";
  EXPECT_TRUE(Has(Dump(Nature::s_RTTI), "physics-trees=0 leaves-effects=0")) << Dump(Nature::s_RTTI);
  RunUntil(13.5);
  const std::string after = Dump(PhysicsTree::s_RTTI);
  const int woken = Count(after, "PhysicsTree");
  EXPECT_GE(woken, 4) << after;
  EXPECT_EQ(Count(after, "dead=1"), 1) << "the blast fells the pine beside it\n" << after;
  ASSERT_NE(TreeOf(104), nullptr);
  EXPECT_TRUE(TreeOf(104)->IsDead());
  EXPECT_EQ(TreeOf(104)->GetSourceId(), -1) << "a felled tree no longer stands in for its instance";
  EXPECT_FALSE(Instances()->IsInstanceShown(Instance(104)));
  EXPECT_TRUE(Instances()->IsInstanceShown(Instance(103))) << "the north of the hill is out of the blast's reach";
  // The felled pine still appears in the dump but has left the nature's count, hence one less: if
  // five trees woke, the nature reports four.
  EXPECT_TRUE(Has(Dump(Nature::s_RTTI), "physics-trees=" + std::to_string(woken - 1))) << Dump(Nature::s_RTTI);
  EXPECT_EQ(SoundsNamed("tree_breaking_"), 1);

  RunUntil(45.0);
  // Compares with the number woken earlier instead of a fixed one, so the test does not depend on
  // how many pines the blast reaches beyond the four asked for above.
  EXPECT_LT(Count(Dump(PhysicsTree::s_RTTI), "PhysicsTree"), woken) << Dump(PhysicsTree::s_RTTI);
  EXPECT_TRUE(Instances()->IsInstanceShown(Instance(101))) << "a woken tree that stood still is scenery again";
  PhysicsTree* felled = TreeOf(104);
  ASSERT_NE(felled, nullptr) << "a felled tree stays where it fell";
  vec3 low, high;
  felled->GetMeshExtentsInWorld(low, high);
  // This is the lowest corner of the mesh, not the tree's origin, so a trunk that sinks into the
  // hill fails even when its origin stays above the ground.
  EXPECT_GT(low.y, 2000.0f) << "it lies on the hill, not through it";
  EXPECT_TRUE(felled->IsTilted());
  EXPECT_TRUE(Has(Dump(PhysicsTree::s_RTTI), "state=cloth dead=1")) << Dump(PhysicsTree::s_RTTI);

  auto* description = dynamic_cast<ISgPreObject*>(g_BrimelGameState.currentInitInfo);
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "felled", nullptr, description, L"", nullptr),
            SgResult::kOk);
  // The position is copied out before the module is destroyed, because the felled pointer belongs
  // to the old level and must not be read after the next line.
  const vec3 fellAt = felled->GetWorldPosition();
  g_pBrimelGame->DestroyActiveGameModule(false);
  Frames(1);
  // The save is loaded by the name given to SaveGame, through the same call that loads a level.
  // The frames and the loading screen have to run before the new level's trees can be looked up.
  BrimelGame::LoadLevel("felled", nullptr);
  Frames(1);
  RunThroughLoadingScreen();
  ASSERT_NE(Instances(), nullptr);
  // The persistent id is what links the two levels: the loaded pine is a new object, found by the
  // same 104.
  PhysicsTree* loaded = TreeOf(104);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsDead());
  EXPECT_LT((loaded->GetWorldPosition() - fellAt).Length(), 1.0f);
  EXPECT_FALSE(Instances()->IsInstanceShown(Instance(104))) << "the loaded level hides the felled tree's instance";
  EXPECT_TRUE(Instances()->IsInstanceShown(Instance(101)));
  // Exactly one tree means the load neither doubles the felled pine nor brings back one that had
  // already turned into scenery.
  EXPECT_EQ(Count(Dump(PhysicsTree::s_RTTI), "PhysicsTree"), 1) << Dump(PhysicsTree::s_RTTI);
}

// A grove of our own: the bundled pine as a physics tree, instances scaled
// and placed for the activation rules, and a birch without a physics record.
class GroveTreeGameTest : public PhysicsTreeGameTest {
 protected:
  // Lines that start with "!" declare a record's argument types, the others fill them in. The two
  // physics records differ in what the tests compare: the pine has scripts, leaf effects, the
  // walking pawn flag and a solid trunk, while the oak gives only its health. The last number of
  // BirdPosCoeff, 1 for the pine and 0 for the oak, is what separates a high perch from an
  // ordinary one.
  static constexpr const char* kScript =
      "!TreeMesh(s)\n!BirdPosCoeff(f, f, i)\n!PhysicsTree(s, s)\n!ODEScript(s)\n!MPCScript(s)\n"
      "!FallingLeafsFXPrefix(s, s)\n!ExtractNearWalkingPawn(i)\n!HealthAndThreshold(i, i)\n!AddSolidBone(s)\n"
      "TreeMesh(\"frontier_pine.msh\") {\n  BirdPosCoeff(0.6, 0.9, 1)\n}\n"
      "TreeMesh(\"frontier_oak.msh\") {\n  BirdPosCoeff(0.4, 0.8, 0)\n}\n"
      "PhysicsTree(\"frontier_pine.msh\", \"frontier_pine_dyn.msh\") {\n"
      "  ODEScript(\"grove_pine.ode\")\n  MPCScript(\"Data/Physics/frontier_pine_cloth.mpc\")\n"
      "  FallingLeafsFXPrefix(\"PineNeedlesSmall\", \"PineNeedlesBig\")\n  ExtractNearWalkingPawn(1)\n"
      "  HealthAndThreshold(100, 0)\n  AddSolidBone(\"trunk\")\n}\n"
      "PhysicsTree(\"frontier_oak.msh\", \"frontier_oak_dyn.msh\") {\n  HealthAndThreshold(100, 0)\n}\n";
  // Nature.scr is written after the bundled data is copied, so that the grove's records are the
  // ones in force, and before the boot that reads them.
  void BootGrove() {
    CopyBundledData();
    WriteDataFile("Nature.scr", kScript);
    std::string instances = "!instance(s, s, i, i, v3, v3, v3)\n";
    // Writes one instance line, always with y and z at 0, so distances between trees and from the
    // view are plain differences in x.
    const auto add = [&](int id, const char* mesh, float x, const char* scale) {
      instances += "instance(\"" + std::string(mesh) + "\", \"\", " + std::to_string(id) + ", 0, [" +
                   std::to_string(x) + ", 0, 0], [0, 0, 1], " + scale + ")\n";
    };
    // Ids 1 to 9 stand at x = id x 1000. A radius of 300 round one of them therefore never reaches
    // its neighbour.
    add(1, "frontier_pine.msh", 1000, "[1, 1, 1]");
    add(2, "frontier_pine.msh", 2000, "[1, 1, 1]");
    add(3, "frontier_pine.msh", 3000, "[2, 1, 1]");
    add(4, "frontier_pine.msh", 4000, "[1, 2, 1]");
    add(5, "frontier_pine.msh", 5000, "[0.6, 1, 1]");
    add(6, "frontier_pine.msh", 6000, "[1, 0.6, 1]");
    add(7, "frontier_pine.msh", 7000, "[1, 1, 0.6]");
    add(8, "frontier_pine.msh", 8000, "[1, 1, 2]");
    add(9, "frontier_oak.msh", 9000, "[1, 1, 1]");
    // Persistent id 0 is a real tree here, unlike instance handle 0, which stands for none.
    add(0, "frontier_pine.msh", 10000, "[1, 1, 1]");
    // Written as offsets from x 1000, where the activation test puts the view: one pine is a unit
    // inside 40000 and the other a unit outside.
    add(11, "frontier_pine.msh", 1000 + 39999, "[1, 1, 1]");
    add(12, "frontier_pine.msh", 1000 + 40001, "[1, 1, 1]");
    // Flat ground for what falls.
    const std::string ground =
        "!terrain(v3, f, f, i, i)\n!row(s)\nterrain([-5000, 0, -5000], 60000, 10000, 3, 3) {\n"
        "  row(\"0 0 0\")\n  row(\"0 0 0\")\n  row(\"0 0 0\")\n}\n";
    // The flat ground starts at x -5000 and is 60000 long, so it ends at 55000 and reaches under
    // the farthest pine at 41001.
    WriteLevel("Grove", "", ground + instances);
    BootWithLevel("Grove");
    // Set once the level runs. From here a second is 50 frames, which the waits in the grove tests
    // are made of.
    engine::FrameLoop().SetStep(0.02);
  }
  // The view stands where the test says: the activation rules measure from it.
  static void ViewAt(const vec3& position) {
    ILevel* level = engine::world::RunningLevel();
    IBaseCamera* camera = level ? level->GetViewCamera(0) : nullptr;
    ASSERT_NE(camera, nullptr);
    mtx43 matrix = camera->GetMatrix();
    // Only the position row changes and the camera keeps its orientation, so the tests vary
    // distance alone. A failed ASSERT above leaves just this helper, not the test that called it.
    matrix.SetRow(3, position);
    camera->SetMatrix(matrix);
  }
  // Asks the nature directly, without a blast or a walker in between. Null means the rules
  // refused; a null second argument stands for a waker that is not a bird.
  static PhysicsTree* Wake(int persistentId, IGSObject* by = nullptr) {
    return TheNature()->ActivateSimpleObject(Instances()->GetInstanceByPersistentId(persistentId), by);
  }
};

TEST_F(GroveTreeGameTest, OnlyUnscaledListedInstancesInViewWakeAndEachOnce) {
  BootGrove();
  ASSERT_NE(TheNature(), nullptr);
  ASSERT_NE(Instances(), nullptr);
  ViewAt(vec3(1000.0f, 0.0f, 0.0f));
  // The first axis is judged by its length and the other two by their squares. A factor of 2 fails
  // either way, as 2 or as 4, whereas 0.6 passes as a length and fails as 0.36. That is why cases
  // 5 and 6 differ for the same factor.
  struct Case {
    int id;
    bool wakes;
    const char* why;
  } const cases[] = {
      {1, true, "an unscaled listed pine"},
      {3, false, "scaled by 2 on its first axis"},
      {4, false, "scaled by 2 on its second axis"},
      {8, false, "scaled by 2 on its third axis"},
      {5, true, "0.6 on the first axis is a length within [0.5, 1.5]"},
      {6, false, "0.6 on the second axis squares to 0.36"},
      {7, false, "0.6 on the third axis squares to 0.36"},
      {11, true, "39999 from the view"},
      {12, false, "40001 from the view"},
      {9, true, "an oak has its own physics record"},
  };
  for (const Case& c : cases) {
    PhysicsTree* tree = Wake(c.id);
    EXPECT_EQ(tree != nullptr, c.wakes) << c.why;
    // Waking and hiding go together: the instance must vanish exactly when a tree took its place,
    // and a refusal must leave the scenery as it was.
    EXPECT_EQ(Instances()->IsInstanceShown(Instance(c.id)), !c.wakes) << c.why;
  }
  // Of the ten cases, ids 1, 5, 11 and 9 wake, which makes four.
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 4);
  EXPECT_EQ(Wake(1), nullptr) << "an instance already replaced stays replaced";
  EXPECT_EQ(TheNature()->ActivateSimpleObject(0, nullptr), nullptr) << "instance 0 is none";
  PhysicsTree* pine = TreeOf(1);
  ASSERT_NE(pine, nullptr);
  vec3 scale = pine->GetLocalScale();
  EXPECT_FLOAT_EQ(scale.x, 1.0f);
  // The woken tree carries the second mesh named in the physics record, not the mesh of the
  // scenery it replaces.
  EXPECT_EQ(std::string(pine->GetMeshName()), "frontier_pine_dyn.msh");
  EXPECT_EQ(std::string(pine->m_sODELeavesPhysicsScript.c_str()), "grove_pine.ode");
  EXPECT_EQ(pine->fHealth, 100.0f);
  EXPECT_TRUE(pine->HasAllLeafEffects());
  EXPECT_FLOAT_EQ(TreeOf(5)->GetLocalScale().x, 0.6f);
  EXPECT_EQ(std::string(TreeOf(9)->m_sHitLeafSoundName.c_str()), "leafs_XX.wav") << "\"???\" is no name";
}

TEST_F(GroveTreeGameTest, TheCapStripsTheExtraTreesAndBusyBirdsWakeOnlyNearTheView) {
  BootGrove();
  ASSERT_NE(TheNature(), nullptr);
  ViewAt(vec3(1000.0f, 0.0f, 0.0f));
  // The count is set by hand, which spares the test waking 161 trees. At 161 a new tree loses its
  // scripts and is left out of the count; at 160 the next one is complete and brings the count to
  // 161.
  TheNature()->SetPhysicsTreesAlive(161);
  PhysicsTree* stripped = Wake(1);
  ASSERT_NE(stripped, nullptr) << "the cap strips a tree, it never refuses one";
  EXPECT_TRUE(stripped->m_sODELeavesPhysicsScript.empty());
  EXPECT_TRUE(stripped->sMeshPartClothScript.empty());
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 161);
  TheNature()->SetPhysicsTreesAlive(160);
  PhysicsTree* full = Wake(2);
  ASSERT_NE(full, nullptr);
  EXPECT_FALSE(full->m_sODELeavesPhysicsScript.empty()) << "the 161st still gets its physics";
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 161);
  // If a stripped tree were subtracted on its way out, the count would drop to 160 here. The frame
  // that follows is needed because the tree is deleted only at the post-update.
  TheNature()->RevertPhysicsTree(stripped);
  Frames(1);
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 161) << "a stripped tree never counted";

  // With 20 awake a bird wakes trees only within 3500 - 20 x 100 of the view.
  IGSObject* bird = TheNature()->CreateObject(&BirdDouble::s_RTTI, true, "Bird");
  ASSERT_NE(bird, nullptr);
  TheNature()->SetPhysicsTreesAlive(20);
  ViewAt(vec3(9000.0f - 1501.0f, 0.0f, 0.0f));
  // The reach is 3500 - 2000 = 1500, so 1501 is just too far for a bird.
  EXPECT_EQ(Wake(9, bird), nullptr) << "1501 away";
  EXPECT_NE(Wake(9), nullptr) << "anything else wakes it there";
  // The oak woken above raised the count to 21, which would shrink the reach to 3500 - 2100 = 1400
  // and refuse the pine at 1499. Setting it back to 20 restores the 1500.
  TheNature()->SetPhysicsTreesAlive(20);
  ViewAt(vec3(5000.0f - 1499.0f, 0.0f, 0.0f));
  EXPECT_NE(Wake(5, bird), nullptr) << "1499 away";
}

TEST_F(GroveTreeGameTest, AWalkingPawnWakesFlaggedTreesAndARevertDeletesAtTheNextPostUpdate) {
  BootGrove();
  ASSERT_NE(TheNature(), nullptr);
  ViewAt(vec3(9000.0f, 0.0f, 0.0f));
  // The second argument says whether a walking pawn is the cause. Only then does the record's
  // walker flag matter, so the same call with false wakes the oak below.
  TheNature()->ActivateSimpleObjectsInRadius(vec3(9000.0f, 0.0f, 0.0f), true, nullptr, 300.0f);
  EXPECT_EQ(TreeOf(9), nullptr) << "the oak's record is not for walkers";
  TheNature()->ActivateSimpleObjectsInRadius(vec3(9000.0f, 0.0f, 0.0f), false, nullptr, 300.0f);
  ASSERT_NE(TreeOf(9), nullptr) << "a blast wakes any listed tree";
  // The point lies 100 to the side and 50 up, about 112 from pine 2 and well inside the radius of
  // 300.
  TheNature()->ActivateSimpleObjectsInRadius(vec3(2000.0f, 50.0f, 100.0f), true, nullptr, 300.0f);
  PhysicsTree* pine = TreeOf(2);
  ASSERT_NE(pine, nullptr) << "the pine's record wakes for walkers";
  EXPECT_EQ(TreeOf(1), nullptr) << "1000 away is out of a walker's reach";
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 2);

  // A rest time is set by hand so that a reset shows. The second disturbance finds the pine
  // already awake and, rather than waking anything, puts its timer back to 0.
  pine->SetRestTime(5.0f);
  TheNature()->ActivateSimpleObjectsInRadius(vec3(2000.0f, 0.0f, 0.0f), false, nullptr, 300.0f);
  EXPECT_EQ(pine->GetRestTime(), 0.0f) << "trees near a disturbance stay awake";

  TheNature()->RevertPhysicsTree(pine);
  EXPECT_TRUE(Instances()->IsInstanceShown(Instance(2))) << "the instance shows at once";
  EXPECT_EQ(TreeOf(2), pine) << "the tree goes only at the post-update";
  // The pointer is good until this frame's post-update deletes the tree. Afterwards the test asks
  // by id and never reads it again.
  Frames(1);
  EXPECT_EQ(TreeOf(2), nullptr);
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 1);
}

TEST_F(GroveTreeGameTest, HitsOnTheCrownShedLeavesOnceASoundGapWhileTrunkAndRootHitsOnlyDamage) {
  BootGrove();
  ASSERT_NE(TheNature(), nullptr);
  ViewAt(vec3(1000.0f, 0.0f, 0.0f));
  PhysicsTree* first = Wake(1);
  PhysicsTree* second = Wake(2);
  ASSERT_TRUE(first && second);
  const int crown = first->GetElementID("crown");
  const int trunk = first->GetElementID("trunk");
  const int root = first->GetElementID("trunk_root");
  ASSERT_TRUE(crown >= 0 && trunk >= 0 && root >= 0);
  EXPECT_TRUE(first->IsLeafElement(crown));
  EXPECT_FALSE(first->IsLeafElement(trunk)) << "a solid bone";
  EXPECT_FALSE(first->IsLeafElement(root)) << "a name with \"root\"";
  EXPECT_FALSE(first->IsLeafElement(-1));
  // A root is left out of traces but can still be damaged when TakeDamage names it directly, as
  // the hits below do.
  EXPECT_FALSE(first->IsTraceCollisionElementEnabled(root));
  EXPECT_TRUE(first->IsTraceCollisionElementEnabled(trunk));

  const vec3 at = first->GetWorldPosition() + vec3(0.0f, 600.0f, 0.0f);
  const vec3 along(1.0f, 0.0f, 0.0f);
  const int sounds = SoundsNamed("leafs_");
  const size_t effects = TheNature()->GetLeavesEffectCount();
  // Two hits of 10, one on the trunk and one on the root, take the health from 100 to 80. Neither
  // may add a leaf sound or effect to the counts just taken.
  for (int element : {trunk, root}) first->TakeDamage(10.0f, 5, nullptr, at, along, element);
  EXPECT_EQ(first->fHealth, 80.0f);
  // A pawn brushing past shakes the tree but never hurts it; a collision
  // from anything else does.
  auto* walker = dynamic_cast<Pawn*>(TheNature()->CreateObject(&Pawn::s_RTTI, true, "Walker"));
  ASSERT_NE(walker, nullptr);
  // The same collision type 7 is ignored with the walker as its source and costs 10 without one,
  // so the source decides and not the type alone.
  for (int type : {7, 8}) first->TakeDamage(10.0f, type, walker, at, along, trunk);
  EXPECT_EQ(first->fHealth, 80.0f);
  first->TakeDamage(10.0f, 7, nullptr, at, along, trunk);
  EXPECT_EQ(first->fHealth, 70.0f);
  EXPECT_EQ(SoundsNamed("leafs_"), sounds);
  EXPECT_EQ(TheNature()->GetLeavesEffectCount(), effects);
  ASSERT_TRUE(first->HasAllLeafEffects());

  // Twenty crown hits in a row: leaves from most, one sound for the lot.
  for (int i = 0; i < 20; ++i) first->TakeDamage(1.0f, 5, nullptr, at, along, crown);
  // The number of leaf effects is not fixed, so the test asks only for more than before. The
  // twenty hits cost at most 20 of the 70 health left, so the tree cannot fall in the middle of
  // them.
  EXPECT_GT(TheNature()->GetLeavesEffectCount(), effects);
  // No frame runs between the hits, so they all share one clock time and the gap lets a single
  // sound through.
  EXPECT_EQ(SoundsNamed("leafs_"), sounds + 1);
  // The waits bracket the gap: 0.1 seconds after the first sound a hit on the other tree is still
  // silent, and at 0.25 seconds one is heard.
  Seconds(0.1);
  second->TakeDamage(1.0f, 5, nullptr, at, along, second->GetElementID("crown"));
  EXPECT_EQ(SoundsNamed("leafs_"), sounds + 1) << "the gap is shared by every tree";
  Seconds(0.15);
  second->TakeDamage(1.0f, 5, nullptr, at, along, second->GetElementID("crown"));
  EXPECT_EQ(SoundsNamed("leafs_"), sounds + 2);
  Seconds(PhysicsTree::kLeafSoundGap + Nature::kLeavesEffectLife);
  EXPECT_EQ(TheNature()->GetLeavesEffectCount(), 0u) << "spent leaves go";
}

TEST_F(GroveTreeGameTest, AFallPushesSidewaysOnlyAndAnUprightRestingTreeTurnsBack) {
  BootGrove();
  ASSERT_NE(TheNature(), nullptr);
  ViewAt(vec3(1000.0f, 0.0f, 0.0f));
  PhysicsTree* pushed = Wake(1);
  ASSERT_NE(pushed, nullptr);
  // 500 damage against 100 health fells the tree in one hit. The direction (0.6, 0.8, 0) loses its
  // height and becomes (0.6, 0, 0), which is brought back to unit length as (1, 0, 0).
  pushed->TakeDamage(500.0f, 5, nullptr, pushed->GetWorldPosition(), vec3(0.6f, 0.8f, 0.0f), -1);
  ASSERT_TRUE(pushed->IsDead());
  EXPECT_EQ(pushed->GetFallPushDirection().y, 0.0f) << "a hit from below pushes horizontally";
  EXPECT_NEAR(pushed->GetFallPushDirection().x, 1.0f, 1e-5f);
  EXPECT_GT(pushed->GetFallStartTime(), 0.0f);
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 0) << "a broken tree is no longer counted";
  Seconds(6.0);
  EXPECT_TRUE(pushed->IsTilted());
  EXPECT_FALSE(Instances()->IsInstanceShown(Instance(1))) << "a felled tree keeps its instance hidden";

  // Felled straight down, a tree comes to rest upright and turns back.
  PhysicsTree* upright = Wake(2);
  ASSERT_NE(upright, nullptr);
  // A zero direction gives no sideways push, so the tree is dead but not tilted. That difference
  // decides between lying where it fell and turning back to scenery.
  upright->TakeDamage(500.0f, 5, nullptr, upright->GetWorldPosition(), vec3(), -1);
  ASSERT_TRUE(upright->IsDead());
  Seconds(6.0);
  EXPECT_EQ(TreeOf(2), nullptr) << Dump(PhysicsTree::s_RTTI);
  EXPECT_TRUE(Instances()->IsInstanceShown(Instance(2)));
  // Waking made the count 1 and breaking made it 0, so a second subtraction at deletion would show
  // here as -1.
  EXPECT_EQ(TheNature()->GetPhysicsTreesAlive(), 0) << "a broken tree leaves the count once, not again when deleted";
}

TEST_F(GroveTreeGameTest, ATreeOfSourceIdZeroNeverTurnsBackByItsRestTimer) {
  BootGrove();
  ASSERT_NE(TheNature(), nullptr);
  ViewAt(vec3(10000.0f, 0.0f, 0.0f));
  // The view has to move for each tree in turn only for the wake; both then stand through the same
  // five seconds, with tree 1 showing that the wait is long enough.
  PhysicsTree* zero = TheNature()->ActivateSimpleObject(Instances()->GetInstanceByPersistentId(0), nullptr);
  ViewAt(vec3(1000.0f, 0.0f, 0.0f));
  PhysicsTree* one = Wake(1);
  ASSERT_TRUE(zero && one);
  EXPECT_EQ(zero->GetSourceId(), 0);
  Seconds(5.0);
  EXPECT_EQ(TreeOf(1), nullptr) << "a still tree turns back once its rest delay is over";
  EXPECT_EQ(TreeOf(0), zero);
  // The timer of tree 0 has not even started. Its id 0 is a valid source, distinct from the -1 of
  // a felled tree, yet the rest timer leaves it out.
  EXPECT_EQ(zero->GetRestTime(), 0.0f);
}

TEST_F(GroveTreeGameTest, BirdsAndTouchesFollowTheTreeCountsAndTheRamp) {
  BootGrove();
  Nature* nature = TheNature();
  ASSERT_NE(nature, nullptr);
  EXPECT_EQ(Nature::BirdsForTrees(1), 0);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Nature::BirdsForTrees(2), 1);
    // From three trees on the answer is a range, so the loop asks fifty times. Here i alternates
    // between 3 and 4 trees, and below it runs from 5 to 54.
    const int few = Nature::BirdsForTrees(3 + i % 2);
    EXPECT_TRUE(few >= 1 && few <= 2) << few;
    const int many = Nature::BirdsForTrees(5 + i);
    EXPECT_TRUE(many >= 2 && many <= 5) << many;
  }
  // The grove's pines and its oak all have perches: all twelve qualify.
  std::vector<int> all;
  // Handles start at 1, since 0 is none, so the loop includes the count itself.
  for (int i = 1; i <= Instances()->GetInstanceCount(); ++i) all.push_back(i);
  Nature::TBTreeChecker checker;
  EXPECT_EQ(nature->CountQualifyingTrees(all, checker), 12);
  EXPECT_EQ(nature->CountQualifyingTrees({}, checker), 0);
  const int oak = Instance(9);
  EXPECT_EQ(nature->FindLandingTree({oak}, 0, checker, -1), -1) << "the oak is an ordinary perch";
  EXPECT_EQ(nature->FindLandingTree({oak, Instance(1)}, 0, checker, Instance(1)), -1) << "the only high perch is excluded";
  // The second argument is a share of the tree's height: 0.5 x 1200 = 600. It is not a point
  // between the record's 0.6 and 0.9, which would give 900.
  const vec3 perch = nature->GetPerchPoint(Instance(1), 0.5f);
  EXPECT_FLOAT_EQ(perch.y, 600.0f) << "half way up a 12 m pine";

  // Right after a touch that won, the chance is the actor's disturbance;
  // twenty seconds later it is above 1.
  auto* walker = dynamic_cast<Pawn*>(nature->CreateObject(&Pawn::s_RTTI, true, "Walker"));
  ASSERT_NE(walker, nullptr);
  nature->SetLastTakeOffTime(static_cast<float>(nature->GetTime()));
  // The chance is the actor's 0.1 plus the seconds since the last take-off divided by 20: 0.1 at
  // once, 0.1 + 0.5 = 0.6 after ten seconds and 1.1 after twenty. Without an actor only the ramp's
  // 1.0 remains.
  EXPECT_NEAR(nature->TouchChance(walker), 0.1f, 1e-5f);
  Seconds(10.0);
  EXPECT_NEAR(nature->TouchChance(walker), 0.6f, 1e-4f);
  Seconds(10.0);
  EXPECT_NEAR(nature->TouchChance(walker), 1.1f, 1e-5f);
  EXPECT_NEAR(nature->TouchChance(nullptr), 1.0f, 1e-5f) << "only actors disturb";
}

}  // namespace
}  // namespace physics_tree_test
