// Every race car of the Oval reports to the level's area manager from its
// creation to its deletion; the manager comes from the level module, made
// by class name as the module makes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "race/RaceCar/RaceCar.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

class TestAreaManager : public GameObject, public IAreaClientRegistry {
 public:
  static CRTTIGameScript<TestAreaManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void RegisterAreaClient(IAreaClient* client) override { clients.push_back(client); }
  // Takes out every entry of the client, and counts the call even when the client was not listed.
  // The test therefore checks the count and the list together.
  void UnregisterAreaClient(IAreaClient* client) override {
    clients.erase(std::remove(clients.begin(), clients.end(), client), clients.end());
    ++leaves;
  }
  std::vector<IAreaClient*> clients;
  int leaves = 0;
};
CRTTIGameScript<TestAreaManager> TestAreaManager::s_RTTI("TestAreaManager", 0x7E1A47, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

class RaceCarAreaManagerGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    OvalRaceFixture::SetUp();
    UseGameRace();
    // Must be set before the test boots the Oval: the module looks its manager up by this name
    // while booting, and here finds the test's class.
    names.names[IAreaClientRegistry::kClassName] = &TestAreaManager::s_RTTI;
  }
  // Gives null for no manager and also for two or more, so a level that made a second one fails
  // the test's first check.
  static TestAreaManager* Manager() {
    const auto objects = Module()->GetObjectsOfClass(&TestAreaManager::s_RTTI);
    return objects.size() == 1 ? dynamic_cast<TestAreaManager*>(objects.front()) : nullptr;
  }
};

TEST_F(RaceCarAreaManagerGameTest, EveryRacerJoinsTheLevelsAreaManagerAndADeletedOneLeavesIt) {
  GameModeKelvo* mode = BootGameOval(1);
  ASSERT_NE(mode, nullptr);
  TestAreaManager* manager = Manager();
  ASSERT_NE(manager, nullptr) << "the level module made its area manager";
  // A copy of the list, so it still holds nine entries after the deletion below and the expected
  // client count is 9 - 1 = 8.
  const std::vector<IRaceModeRacer*> racers = mode->GetRacers();
  ASSERT_EQ(racers.size(), 9u);
  for (IRaceModeRacer* racer : racers) {
    auto* car = dynamic_cast<RaceCar*>(racer);
    ASSERT_NE(car, nullptr);
    // Exactly one entry: 0 would mean the car never joined, 2 that it joined twice.
    EXPECT_EQ(std::count(manager->clients.begin(), manager->clients.end(), static_cast<IAreaClient*>(car)), 1);
  }

  auto* leaving = dynamic_cast<RaceCar*>(racers.back());
  engine::ObjectManager().DeleteObject(leaving);
  // One frame runs before the checks, so a leave that comes only with the next step is counted as
  // well.
  Frames(1);
  EXPECT_EQ(manager->leaves, 1);
  EXPECT_EQ(manager->clients.size(), racers.size() - 1);
  EXPECT_EQ(std::count(manager->clients.begin(), manager->clients.end(), static_cast<IAreaClient*>(leaving)), 0);
}

}  // namespace
}  // namespace ai_test
