// The marks over network players on the booted quarry server: the voice
// mark follows the pawn's talking, every mark of a class shares one effect
// definition, and the chat mark stays down under a mode that does not
// follow typing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/FXPlayer.h"
#include "platform/engine/media/fx_manager.h"
#include "tests/race/Network/NetFrameworkGameFixture.h"

namespace kelvo_test {

namespace {

// A player's pawn as the marks see it: it may shout and says when it talks.
class TalkingPawn : public ModelObject, public INetShout {
 public:
  bool MayShout() const override { return true; }
  bool IsTalking() const override { return talking; }
  bool talking = false;
};

class PlayerMarkersGameTest : public NetFrameworkGameFixture {
 protected:
  template <typename Mark>
  Mark* MakeMark(IGSObject* owner) {
    auto* mark = dynamic_cast<Mark*>(ServerLevel()->CreateObject(&Mark::s_RTTI, true, nullptr));
    if (mark) mark->SetOwner(owner);
    return mark;
  }
  // The owner updates its marks every frame.
  void Run(const std::vector<FXPlayer*>& marks, int frames) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      for (FXPlayer* mark : marks) mark->Update(false);
    }
  }
  static const IFXManager::SEffect* EffectOf(const FXPlayer* mark) {
    return engine::FXManager().FindEffect(mark->GetEffect());
  }
};

TEST_F(PlayerMarkersGameTest, TheVoiceMarkShowsWhileThePawnTalksAndTheClassSharesOneDefinition) {
  WriteDataFile(FXPlayerNick::kEffectFile, "// the label effect\n");
  ASSERT_NE(BootQuarry(), nullptr);
  Join();
  ASSERT_NE(ServerLevel(), nullptr);
  TalkingPawn first;
  TalkingPawn second;
  first.FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(100.0f, 0.0f, 200.0f));
  auto* voiceA = MakeMark<FXPlayerVoice>(&first);
  auto* voiceB = MakeMark<FXPlayerVoice>(&second);
  auto* chat = MakeMark<FXPlayerChatting>(&first);
  ASSERT_TRUE(voiceA && voiceB && chat);
  const std::vector<FXPlayer*> marks{voiceA, voiceB, chat};

  Run(marks, 30);
  EXPECT_FALSE(voiceA->IsShown()) << "a silent player has no mark";
  EXPECT_EQ(FXPlayerVoice::GetDefinitionUses(), 0);

  first.talking = true;
  Run(marks, 30);
  ASSERT_TRUE(voiceA->IsShown());
  EXPECT_FALSE(voiceB->IsShown());
  ASSERT_NE(EffectOf(voiceA), nullptr);
  EXPECT_EQ(EffectOf(voiceA)->text, L"!");
  EXPECT_GT(EffectOf(voiceA)->position.y, 170.0f) << "the mark floats over the pawn";
  EXPECT_EQ(FXPlayerVoice::GetDefinitionUses(), 1);

  second.talking = true;
  Run(marks, 30);
  ASSERT_TRUE(voiceB->IsShown());
  EXPECT_EQ(FXPlayerVoice::GetDefinitionUses(), 2) << "both marks hold the one definition";
  EXPECT_EQ(voiceA->GetEffectDef(), voiceB->GetEffectDef());
  EXPECT_FALSE(chat->IsShown()) << "typing is not followed, so the chat mark stays down";
  EXPECT_EQ(FXPlayerChatting::GetDefinitionUses(), 0);

  first.talking = false;
  second.talking = false;
  Run(marks, 30);
  EXPECT_FALSE(voiceA->IsShown());
  EXPECT_FALSE(voiceB->IsShown());
  EXPECT_EQ(FXPlayerVoice::GetDefinitionUses(), 0) << "the last mark down hands the definition back";
  for (FXPlayer* mark : marks) engine::ObjectManager().DeleteObject(mark);
}

}  // namespace
}  // namespace kelvo_test
