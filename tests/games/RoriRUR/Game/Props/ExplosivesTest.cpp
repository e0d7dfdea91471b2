// Kegs and mines in a level of their own: what damage they take, when they
// blow up, which neighbours their blasts set off, the mine's click and its
// disarming, and a client that never makes a damage object.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Props/Explosives/Explosives.h"
#include "games/RoriRUR/Game/World/ExplosionDamager.h"
#include "platform/engine/core/frame_loop.h"
#include "platform/engine/media/sound_layer.h"
#include "platform/engine/model/mesh_description.h"
#include "platform/engine/net/net_inprocess.h"
#include "platform/engine/net/net_session.h"
#include "tests/games/RoriRUR/Game/Save/SaveTestFixture.h"

namespace rorirur_test {
namespace {

// Each test gets a fresh level from SetUp, puts kegs and mines at chosen positions and sets them
// off by damage, contact, use or a direct Die. Fuses and delays pass only when Run drives the
// frame loop, so what a test reads depends on how many seconds it has run so far. Run hands the
// fixture's own game object to the loop, and g_pGame points at that same object between SetUp and
// TearDown.
class ExplosivesTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    engine::MeshLibrary().SetMeshFolder(ZX_TEST_DATA_DIR "/meshes");
    MakeLevel();
    g_pGame = &game;
  }
  void TearDown() override {
    g_pGame = nullptr;
    SaveTest::TearDown();
  }
  // The object is made first and moved afterwards, so whatever Make triggers in it runs before it
  // stands at its final position.
  template <typename T>
  T* Place(const char* name, const vec3& at) {
    T* object = Make<T>(name);
    object->SetWorldPosition(at);
    return object;
  }
  size_t Blasts() const { return level->GetObjectsOfClass(&ExplosionDamagerBlast::s_RTTI).size(); }
  void Run(double seconds) { engine::FrameLoop().RunSeconds(seconds, &game); }
  // Counts log lines that contain the name anywhere, and a line holding it twice counts once. The
  // count covers the whole log as it stands, not just what was added since the last call.
  static int SoundsNamed(const char* name) {
    int count = 0;
    for (const std::string& line : engine::Sound().GetLog()) count += line.find(name) != std::string::npos ? 1 : 0;
    return count;
  }

  IGame game;
};

// Health is 50, so the first bullet of 30 leaves 20 and the second kills. Near stands 300 from
// Keg, inside its 700; Far stands 1500 from Keg and 1200 from Near, so neither blast reaches it.
TEST_F(ExplosivesTest, TheKegShrugsOffBladesBumpsWaterRopesAndFistsButBulletsBlowItUpAfterItsFuse) {
  auto* keg = Place<TNTBarrel>("Keg", vec3());
  auto* near = Place<TNTBarrel>("Near", vec3(300.0f, 0.0f, 0.0f));
  auto* far = Place<TNTBarrel>("Far", vec3(1500.0f, 0.0f, 0.0f));
  EXPECT_EQ(keg->fHealth, 50.0f);
  // Each hit is ten times the keg's health, so a type that slipped through the filter would show
  // at once.
  for (EDamageType type : {EDamageType::KNIFE, EDamageType::COLLISION_FROM_GAME_SCRIPT,
                           EDamageType::COLLISION_FROM_PHYSICS, EDamageType::DROWNING, EDamageType::ROPE,
                           EDamageType::PUNCH1, EDamageType::PUNCH3, EDamageType::ARROW}) {
    keg->TakeDamage(500.0f, static_cast<int>(type), nullptr, vec3(), vec3(), -1);
    EXPECT_EQ(keg->fHealth, 50.0f) << static_cast<int>(type);
  }
  keg->TakeDamage(30.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  EXPECT_FALSE(keg->IsDead());
  // Read just before the fatal hit with no frame run in between, so due minus shot is the fuse
  // alone: from 0.1 up to 0.2 seconds, with a small allowance for rounding.
  const double shot = keg->GetTime();
  keg->TakeDamage(30.0f, static_cast<int>(EDamageType::BULLET), nullptr, vec3(), vec3(), -1);
  ASSERT_TRUE(keg->IsDead());
  const double due = keg->GetBlastDueTime();
  EXPECT_GE(due - shot, 0.1 - 1e-6);
  EXPECT_LT(due - shot, 0.2);
  keg->Die();  // a second death changes nothing
  EXPECT_EQ(keg->GetBlastDueTime(), due);
  EXPECT_FALSE(keg->HasExploded());
  Run(0.25);
  EXPECT_TRUE(keg->HasExploded());
  // Long enough for Near to burn its own fuse of under 0.2 seconds and blow up too, so the check
  // on Far covers both blasts.
  Run(0.5);
  EXPECT_TRUE(near->IsDead()) << "within the keg's 700";
  EXPECT_FALSE(far->IsDead()) << "out of reach of both blasts";
}

// Second and Keg both stand 500 from First, so distance cannot explain a different outcome. They
// are about 707 from each other.
TEST_F(ExplosivesTest, AMineSetsOffAKegInRangeButAnotherMineOnlyWhereThatMineAllowsIt) {
  for (bool allowed : {false, true}) {
    SCOPED_TRACE(allowed ? "allowed" : "not allowed");
    // Each pass needs an untouched level. The framework has already called SetUp and will call
    // TearDown at the end, so this order keeps the calls paired.
    TearDown();
    SetUp();
    auto* first = Place<LandMine>("First", vec3(0.0f, 0.0f, 0.0f));
    auto* second = Place<LandMine>("Second", vec3(500.0f, 0.0f, 0.0f));
    auto* keg = Place<TNTBarrel>("Keg", vec3(0.0f, 0.0f, 500.0f));
    second->bCanExplodeWhenInBlastRange = allowed;
    first->Die();
    Run(1.5);
    EXPECT_TRUE(first->HasExploded());
    EXPECT_TRUE(keg->IsDead()) << "a keg takes every blast";
    EXPECT_EQ(second->IsDead(), allowed);
  }
}

TEST_F(ExplosivesTest, AMineTouchedTwiceClicksOnceAndGoesUpAQuarterSecondLater) {
  auto* mine = Place<LandMine>("Mine", vec3());
  EXPECT_FALSE(mine->IsRenderingEnabled()) << "a mine lies hidden";
  // No time passes between the two contacts, so the second arrives while the first one's delay is
  // still running.
  mine->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 100.0f, nullptr, 0, 0, 0, 0);
  mine->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 100.0f, nullptr, 0, 0, 0, 0);
  EXPECT_TRUE(mine->IsClicked());
  EXPECT_EQ(SoundsNamed("LandMineClick.wav"), 1);
  // The runs add up: at 0.2 seconds the mine still waits, at 0.3 the quarter second is over and it
  // is dead, and by 0.4 it has exploded.
  Run(0.2);
  EXPECT_FALSE(mine->IsDead());
  Run(0.1);
  EXPECT_TRUE(mine->IsDead());
  Run(0.1);
  EXPECT_TRUE(mine->HasExploded());
  EXPECT_EQ(SoundsNamed("LandMineClick.wav"), 1);
}

TEST_F(ExplosivesTest, UsingAHiddenMineDoesNothingWhileAShownOneIsDisarmedUntilItHidesAgain) {
  auto* mine = Place<LandMine>("Mine", vec3());
  // A hidden mine still reports its use type, so the refusal has to come from HandleUse itself.
  EXPECT_EQ(mine->GetUseType(nullptr), LandMine::kUseType);
  EXPECT_FALSE(mine->HandleUse(nullptr, LandMine::kUseType, false));
  EXPECT_TRUE(mine->IsActiveOnModule());
  mine->Show();
  EXPECT_TRUE(mine->IsShown());
  EXPECT_TRUE(mine->IsRenderingEnabled());
  Run(3.1);
  EXPECT_FALSE(mine->IsShown()) << "shown for three seconds";
  EXPECT_FALSE(mine->HandleDefaultUse(nullptr, false));
  mine->Show();
  EXPECT_TRUE(mine->HandleDefaultUse(nullptr, false));
  EXPECT_TRUE(mine->IsDisarmed());
  EXPECT_FALSE(mine->IsActiveOnModule());
  // The same contact that sets off an armed mine, followed by twice its quarter-second delay.
  mine->OnODECollision(vec3(), vec3(0.0f, 1.0f, 0.0f), 100.0f, nullptr, 0, 0, 0, 0);
  Run(0.5);
  EXPECT_FALSE(mine->IsDead()) << "a disarmed mine never goes off";
}

TEST_F(ExplosivesTest, OnAClientTheMineStillBlowsUpButMakesNoDamageObject) {
  // Locals are destroyed in reverse order, so the scope goes first, then the sessions, then the
  // links they were given, and the network last.
  CInProcessNetwork network;
  auto serverLink = network.Listen("server");
  auto clientLink = network.Connect("server");
  CNetSession server;
  CNetSession client;
  ASSERT_TRUE(server.StartServer(serverLink.get()));
  ASSERT_TRUE(client.StartClient(clientLink.get()));
  engine::CNetworkScope scope(client);
  auto* mine = Place<LandMine>("Mine", vec3());
  mine->Die();
  Run(0.2);
  EXPECT_TRUE(mine->HasExploded());
  EXPECT_EQ(Blasts(), 0u);
}

}  // namespace
}  // namespace rorirur_test
