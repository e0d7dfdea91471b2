// The AI characters' debug labels over the booted Frontier: every body
// makes its own as it comes in, hidden until the developers' cheat menu's
// nick key (3) shows them; each then reads what its brain is doing and how
// it stands, a dead body's goes, and a quick save brings each back on its
// own body, none doubled.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "games/RoriRUR/Game/AI/Characters/FXNewAINick.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIBrainFaces.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuCheat.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "tests/race/Game/DeveloperMenuFixture.h"

namespace frontier_ai_nicks_test {
namespace {

constexpr int kKey3 = 4;

class FrontierAINicksGameTest : public frontier_test::DeveloperMenuFixture {
 protected:
  static MenuCheat* Screen() { return MenuScreen<MenuCheat>(g_MainMenuScreenIds.cheat); }
  void ToggleNicks() {
    ASSERT_NO_FATAL_FAILURE(PressShoulder(&Screen, false, "the right shoulder opens the cheat menu"));
    Press(kKey3);
    ASSERT_NO_FATAL_FAILURE(CloseByEscape(&Screen));
  }
  static std::map<std::string, NewAI*> Characters() {
    std::map<std::string, NewAI*> all;
    for (IGSObject* object : engine::world::RunningLevel()->GetObjectsOfClass(&NewAI::s_RTTI))
      if (auto* ai = dynamic_cast<NewAI*>(object)) all[ai->GetName()] = ai;
    return all;
  }
  static FXNewAINick* NickOf(const NewAI& ai) { return dynamic_cast<FXNewAINick*>(ai.GetNick()); }
  // Each body that has come in has one label of its own, named after it and
  // owned by it; every label has its body. Answers how many bodies have one.
  static int ExpectOneLabelEach() {
    int labelled = 0;
    for (const auto& [name, ai] : Characters()) {
      const FXNewAINick* nick = NickOf(*ai);
      if (!nick) continue;
      ++labelled;
      EXPECT_EQ(std::string(nick->GetName()), "Nick_of_" + name);
      EXPECT_EQ(nick->GetNickOwner(), ai) << name;
    }
    EXPECT_EQ(static_cast<int>(Lines("FXNewAINick").size()), labelled) << "no label lost, doubled or ownerless";
    return labelled;
  }
  static std::string TextOf(const char* name) {
    const std::string line = Lines("FXNewAINick")[std::string("Nick_of_") + name];
    const size_t at = line.find(" text=\"");
    return at == std::string::npos ? std::string() : line.substr(at + 7, line.size() - at - 8);
  }
};

TEST_F(FrontierAINicksGameTest, TheNickKeyShowsEveryLivingBodysLabelReadingItsBrainAndHidesThemAgain) {
  ASSERT_NO_FATAL_FAILURE(BootWithDeveloperKeys());
  EXPECT_GE(ExpectOneLabelEach(), 20);
  EXPECT_EQ(NickOf(*Characters()["Drifter"]), nullptr) << "the transport's template never comes in";
  for (const auto& [name, line] : Lines("FXNewAINick")) EXPECT_TRUE(Has(line, "shown=no")) << line;
  ASSERT_NO_FATAL_FAILURE(ToggleNicks());
  // The text is rebuilt every two seconds.
  Frames(130);
  int shown = 0, dead = 0;
  for (const auto& [name, ai] : Characters()) {
    if (!ai->GetNick()) continue;
    const std::string line = Lines("FXNewAINick")["Nick_of_" + name];
    if (ai->IsDead()) {
      ++dead;
      EXPECT_TRUE(Has(line, "shown=no")) << "a dead body's label goes: " << line;
    } else if (ai->IsActiveOnModule() && !ai->IsFrozen()) {
      ++shown;
      EXPECT_TRUE(Has(line, "shown=yes")) << line;
    }
  }
  EXPECT_GE(shown, 20);
  EXPECT_GE(dead, 1) << "the blast in the stable has killed the hostler by now";
  // The sheriff walks his patrol: the walk's short name and his health.
  const NewAI* sheriff = Characters()["Sheriff"];
  const auto* brain = dynamic_cast<const AIController*>(sheriff->GetAIController());
  ASSERT_NE(brain, nullptr);
  ASSERT_NE(brain->GetCurrScenario(), nullptr);
  EXPECT_EQ(TextOf("Sheriff"), std::string(brain->GetCurrScenario()->GetShortName()) + " " +
                                   std::to_string(static_cast<int>(sheriff->fHealth)));
  // A neutral body standing with no activity and no waypoint does only what
  // it is given; an animal that takes a side and has nothing to answer
  // waits for an enemy.
  EXPECT_EQ(TextOf("Banker"), "NONE! 100 !<NULL WAYPOINT>!");
  EXPECT_EQ(TextOf("TrailHare").rfind("WfEA ", 0), 0u) << TextOf("TrailHare");
  ASSERT_NO_FATAL_FAILURE(ToggleNicks());
  Frames(2);
  for (const auto& [name, line] : Lines("FXNewAINick")) EXPECT_TRUE(Has(line, "shown=no")) << line;
  EXPECT_EQ(FXPlayerNick::GetDefinitionUses(), 0) << "the hidden labels gave the shared definition back";
}

TEST_F(FrontierAINicksGameTest, AQuickSaveWithTheLabelsShownLoadsOneLabelOnEachBodyShowingAgain) {
  ASSERT_NO_FATAL_FAILURE(BootWithDeveloperKeys());
  ASSERT_NO_FATAL_FAILURE(ToggleNicks());
  Frames(130);
  const std::string banker = TextOf("Banker");
  ASSERT_FALSE(banker.empty());
  const int labelled = ExpectOneLabelEach();
  const std::vector<uint8_t> bytes = SaveToBytes("nicks");
  ASSERT_FALSE(bytes.empty());
  ASSERT_TRUE(LoadInFreshGame("nicks", bytes));
  EXPECT_EQ(ExpectOneLabelEach(), labelled);
  Frames(130);
  EXPECT_EQ(TextOf("Banker"), banker) << "the nick flag came back with the body";
  EXPECT_TRUE(Has(Lines("FXNewAINick")["Nick_of_Sheriff"], "shown=yes"));
}

}  // namespace
}  // namespace frontier_ai_nicks_test
