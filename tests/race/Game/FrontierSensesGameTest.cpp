// A human AI's senses in the booted Frontier: a townsman with the human
// brain stands by the sheriff; the sheriff's noise, made through the
// engine's noise delivery, waits in the townsman's hearing for its reaction
// time and is then passed on; his sight queues its searches at the level's
// queues, which serve them in the race's own frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Characters/NewAIData.h"
#include "games/RoriRUR/Game/AI/Controllers/AIControllerHuman.h"
#include "games/RoriRUR/Game/AI/Senses/AIWorkQueues.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_senses_test {
namespace {

// A townsman whose kind names the human brain, as the human body's does.
class FrontierListener : public NewAI {
 public:
  static CRTTIGameScript<FrontierListener> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnInitAI() override {
    static constexpr NewAIKindTable kHuman{"AIControllerHuman"};
    NewAI::OnInitAI();
    if (GetAIData()) GetAIData()->KindTable = &kHuman;
  }
};
CRTTIGameScript<FrontierListener> FrontierListener::s_RTTI("FrontierListener", 0x30E42, &NoRTTIFields,
                                                           &NewAI::s_RTTI);

class FrontierSensesGameTest : public frontier_test::FrontierGameFixture {
 protected:
  FrontierListener* PlaceListener(const vec3& at) {
    auto* ai = dynamic_cast<FrontierListener*>(Module()->CreateObjectUncreated(&FrontierListener::s_RTTI, "Listener"));
    if (!ai) return nullptr;
    ai->m_sMeshName = "frontier_townsman.msh";
    ai->m_sSkinName = "sheriff";
    ai->bDisappearOnStart = false;
    ai->FromUpForwardPos(vec3(0, 1, 0), vec3(0, 0, 1), at);
    ai->CompleteCreation(true);
    ai->Appear(nullptr);
    return ai;
  }
};

TEST_F(FrontierSensesGameTest, TheSheriffsNoiseWaitsInATownsmansHearingForItsReactionTimeAndHisSightIsServed) {
  BootFrontier(600);
  auto* sheriff = Find<NewAI>("Sheriff");
  ASSERT_NE(sheriff, nullptr);
  FrontierListener* listener = PlaceListener(sheriff->GetWorldPosition() + vec3(0, 0, 600));
  ASSERT_NE(listener, nullptr);
  Frames(15);
  auto* brain = dynamic_cast<AIControllerHuman*>(listener->GetAIControllerObject());
  ASSERT_NE(brain, nullptr) << "the human brain, found by its class name";
  const std::string quiet = Lines("HearingSense")["Hearing_of_Listener"];
  EXPECT_TRUE(Has(quiet, "pending=0") && !Has(quiet, "next=")) << quiet;
  sheriff->MakeNoise(3000.0f, 12, nullptr);
  const std::string waiting = Lines("HearingSense")["Hearing_of_Listener"];
  EXPECT_TRUE(Has(waiting, "pending=1 next=type12 from=Sheriff")) << waiting;
  Frames(61);
  EXPECT_TRUE(Has(Lines("HearingSense")["Hearing_of_Listener"], "pending=0"))
      << "passed on within its kind's second: " << Lines("HearingSense")["Hearing_of_Listener"];
  // The town's people with the plain brain hear nothing: only the human,
  // animal and aircraft brains' hearings listen, the listener's, the human
  // bodies', the animals' and the gunship's.
  std::vector<std::string> hearings;
  for (const auto& [name, line] : Lines("HearingSense")) hearings.push_back(name);
  EXPECT_EQ(hearings, (std::vector<std::string>{"Hearing_of_Banker", "Hearing_of_Bartender", "Hearing_of_CoachDriver", "Hearing_of_CorralDrifter",
                                                "Hearing_of_Courier", "Hearing_of_Deputy", "Hearing_of_Drover", "Hearing_of_Guard", "Hearing_of_Gunman", "Hearing_of_Gunship", "Hearing_of_HillDeputy", "Hearing_of_HillGunship", "Hearing_of_HillThrower", "Hearing_of_HillTrapper", "Hearing_of_HillWolfLead",
                                                "Hearing_of_HillWolfLeft", "Hearing_of_HillWolfRight", "Hearing_of_JailWatchman", "Hearing_of_JeepCarter", "Hearing_of_JeepRider",
                                                "Hearing_of_Listener", "Hearing_of_Lookout", "Hearing_of_PosseDeputy", "Hearing_of_RidgeGunner", "Hearing_of_RiverChaser", "Hearing_of_RiverElephant", "Hearing_of_Sheriff",
                                                "Hearing_of_Showman", "Hearing_of_StableHand", "Hearing_of_StableRider", "Hearing_of_Storekeeper", "Hearing_of_StreetDynamiter", "Hearing_of_TrailHare"}))
      << "the human bodies' brains hear (the deputy's once he is out at the corral)";
  Frames(240);
  const std::string sight = Lines("ObjectsSense")["Sight_of_Listener"];
  EXPECT_TRUE(Has(sight, "range=7000")) << sight;
  EXPECT_FALSE(Has(sight, "reach=0 ")) << "a search was served: " << sight;
  GridManager* grid = GetLevelGridManager();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetLevel(), Module());
  EXPECT_EQ(Module()->GetObjectsOfClass(&GridManager::s_RTTI).size(), 1u);
  EXPECT_EQ(Module()->GetObjectsOfClass(&CalcManager::s_RTTI).size(), 1u);
  EXPECT_EQ(Module()->GetObjectsOfClass(&NoiseManager::s_RTTI).size(), 1u) << "one for every brain of the level";
}

}  // namespace
}  // namespace frontier_senses_test
