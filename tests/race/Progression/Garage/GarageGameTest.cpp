// The garage data in the game as the program plays it: the Oval booted
// through the game on the shipped data, every vehicle entry starting as a
// random quad of the garage and every quad taking its entry's parts.

#include <gtest/gtest.h>

#include "foundation/Random.h"
#include "games/GameEngine/GameClassLookup.h"
#include "platform/engine/core/object_manager.h"
#include "race/AI/TarskAI.h"
#include "race/AI/TarskAIManager.h"
#include "race/Game/KelvoGame.h"
#include "race/Progression/Garage/CarInfo.h"
#include "race/Progression/Garage/GarageDataManager.h"
#include "tests/race/AI/OvalRaceFixture.h"

namespace ai_test {
namespace {

// Boots with the game's own race rather than a bare test track, so the setups checked are those
// the start-up code made.
class GarageGameTest : public OvalRaceFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, since UseGameRace works on what it prepares.
    OvalRaceFixture::SetUp();
    UseGameRace();
  }
  GameModeKelvo* BootGameOval() { return OvalRaceFixture::BootGameOval(3); }
  // Only parts the garage lets a random quad have: unlocked and not hidden.
  static void ExpectUsableRandomSetup(const GarageDataManager& garage, const VehicleSetup& setup) {
    // The loop below indexes m_Slots with the position in setup.parts, so both lists need the same
    // length. A failed ASSERT leaves just this helper; the calling test goes on.
    ASSERT_EQ(setup.parts.size(), garage.m_Slots.size());
    for (size_t i = 0; i < setup.parts.size(); ++i) {
      const auto& parts = garage.m_Slots[i].parts;
      const int index = setup.parts[i].partIndex;
      // A negative index has to be caught before the cast, because -1 as size_t would become a
      // huge number.
      ASSERT_TRUE(index >= 0 && static_cast<size_t>(index) < parts.size()) << i;
      const PartDefinition& part = parts[static_cast<size_t>(index)];
      EXPECT_TRUE(part.unlocked && !part.hidden) << part.name;
      // A random quad wears each part in the colour the part itself gives for installing, not in a
      // random one.
      EXPECT_EQ(setup.parts[i].color, part.InstallColor()) << part.name;
    }
  }
};

TEST_F(GarageGameTest, EveryEntryIsARandomQuadOfTheGarageAndEveryQuadTakesItsEntrysParts) {
  GameModeKelvo* mode = BootGameOval();
  ASSERT_NE(mode, nullptr);
  const GarageDataManager* garage = GetGarageDataManager();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage, FindLiveObjectOfClass("GarageDataManager")) << "one garage for the process";
  ASSERT_FALSE(garage->m_Slots.empty());

  // dynamic_cast gives null both for a missing racer and for one of another class, so the one
  // check below covers both.
  auto* player = dynamic_cast<RaceCarQuad*>(mode->GetLocalRacer());
  ASSERT_NE(player, nullptr);
  // The player holds its entry by object ID, so the entry is looked up through the object manager.
  auto* playerEntry = dynamic_cast<CarInfo*>(engine::ObjectManager().FindObjectByID(player->m_SelectedCarInfoId));
  ASSERT_NE(playerEntry, nullptr);
  ExpectUsableRandomSetup(*garage, playerEntry->m_Setup);
  ASSERT_TRUE(player->m_HasInstalledSetup);
  // Compares the whole setup by value: what the quad has installed has to equal what its entry
  // chose.
  EXPECT_TRUE(player->m_InstalledSetup == playerEntry->m_Setup);

  auto* ai = dynamic_cast<TarskAIManager*>(mode->GetAIManager());
  ASSERT_NE(ai, nullptr);
  ASSERT_FALSE(ai->m_AICarInfos.empty());
  for (const auto& [entry, id] : ai->m_AICarInfos) {
    ASSERT_NE(entry, nullptr);
    ExpectUsableRandomSetup(*garage, entry->m_Setup);
  }
  int dressed = 0;
  for (IRaceModeRacer* racer : mode->GetRacers()) {
    auto* quad = dynamic_cast<TarskAI*>(racer);
    // The racer list can hold other kinds than TarskAI, which have no place in the count below.
    if (!quad) continue;
    ASSERT_TRUE(quad->m_HasInstalledSetup);
    // The match is by the setup's value, so it shows that the parts come from some entry, without
    // tying a quad to a particular one.
    const bool fromAnEntry = std::any_of(ai->m_AICarInfos.begin(), ai->m_AICarInfos.end(), [quad](const auto& e) {
      return e.first->m_Setup == quad->m_InstalledSetup;
    });
    EXPECT_TRUE(fromAnEntry);
    ++dressed;
  }
  // Keeps the loop from passing without having checked a quad: m_AICarInfos is known not to be
  // empty, so at least one has to be counted.
  EXPECT_EQ(dressed, static_cast<int>(ai->m_AICarInfos.size()));
}

}  // namespace
}  // namespace ai_test
