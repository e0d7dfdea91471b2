// Floating player labels in a booted race: how often they ask whether to
// show, where they float over their owner, and the nick label the race's
// mode never shows.
#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "games/RoriRUR/Game/World/FXPlayer.h"
#include "platform/engine/media/fx_manager.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "tests/race/RaceCar/RaceCarFixture.h"

namespace fx_player_test {
namespace {

// A label that always wants to show and counts how often it is asked.
class ProbeLabel : public FXPlayer {
 public:
  int GetEffectDef() override { return definition; }
  // Counts every call, whoever makes it; the interval test reads this count to tell how often
  // Update really asked.
  bool ShouldBeShown() override {
    ++asks;
    return true;
  }
  int definition = 0;
  int asks = 0;
};

// A rider on horseback whose mesh has no head bone.
class HeadlessRider : public ModelObject, public IHorseRider {
 public:
  // No horse is handed out although IsOnHorse says yes, so code that takes the rider for mounted
  // must still cope with a null horse.
  IHorse* GetHorse() const override { return nullptr; }
  bool IsOnHorse() const override { return true; }
};

class FXPlayerGameTest : public kelvo_test::RaceCarFixture {
 protected:
  void SetUp() override {
    RaceCarFixture::SetUp();
    ASSERT_NE(Boot(0), nullptr);
    // Loaded only after the boot has succeeded; a definition of 0 means the file gave none, and no
    // label could show then.
    label.definition = g_pTools->LoadEffectFile("Data/Fx/PlayerName.fx");
    ASSERT_NE(label.definition, 0);
  }
  void TearDown() override {
    // The label is a member and outlives the test body, so its effect is given back while the
    // booted game still stands.
    label.Release();
    RaceCarFixture::TearDown();
  }
  const IFXManager::SEffect* Shown() const { return engine::FXManager().FindEffect(label.GetEffect()); }
  ProbeLabel label;
};

TEST_F(FXPlayerGameTest, TheVisibilityIntervalSetsHowOftenTheLabelAsks) {
  // Ninety frames at 60 a second make 1.5 s. An interval of 0 asks on all 90, 1.0 asks once, and
  // 0.5 asks twice, the third ask not falling within the run.
  const struct {
    float interval;
    int asks;
  } cases[] = {{0.0f, 90}, {1.0f, 1}, {0.5f, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.interval);
    ProbeLabel probe;
    probe.definition = label.definition;
    probe.SetVisibilityInterval(c.interval);
    Frames(1);
    probe.Update(false);
    // The first update may ask on its own account, so its asks are dropped and only the 90 frames
    // below count.
    probe.asks = 0;
    // A second and a half of frames: with no interval, every frame asks.
    for (int frame = 0; frame < 90; ++frame) {
      Frames(1);
      probe.Update(false);
    }
    EXPECT_EQ(probe.asks, c.asks);
    probe.Release();
  }
}

TEST_F(FXPlayerGameTest, ALabelWithoutOwnerNeverMoves) {
  label.SetVisibilityInterval(0.0f);
  for (int frame = 0; frame < 5; ++frame) {
    Frames(1);
    label.Update(frame == 0);
  }
  ASSERT_TRUE(label.IsShown());
  ASSERT_NE(Shown(), nullptr);
  // Counts writes rather than comparing positions, so a label set to the world's origin would fail
  // here too.
  EXPECT_EQ(Shown()->positionSets, 0);
  std::string state;
  label.DescribeState(state);
  EXPECT_EQ(state, "owner=- shown=yes");
}

TEST_F(FXPlayerGameTest, ALabelFloatsAtTheOriginHeightOverAnOwnerWithoutAHeadBone) {
  HeadlessRider rider;
  rider.FromUpForwardPos(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 1.0f), vec3(100.0f, 50.0f, -20.0f));
  // Guards the premise: an ID below 1 means no head bone. With one, the label would float by the
  // other rule and the height below would prove nothing.
  ASSERT_LT(rider.GetElementID(FXPlayer::kHeadElement), 1);
  label.SetOwner(&rider);
  Frames(1);
  label.Update(true);
  ASSERT_NE(Shown(), nullptr);
  EXPECT_EQ(Shown()->position, vec3(100.0f, 220.0f, -20.0f)) << "170 over its origin, not 10 over a head";
  label.SetOwner(Yard());
  Frames(1);
  label.Update(true);
  // Measured along the owner's own up vector, so a car standing on a slope carries its label
  // tilted with it.
  const vec3 over = Yard()->GetWorldPosition() + Yard()->GetUpVector() * 170.0f;
  EXPECT_NEAR((Shown()->position - over).Length(), 0.0f, 1e-3f) << "an owner that rides nothing";
  // The rider dies with this body while the label lives on until TearDown, so the label ends up
  // with no owner at all.
  label.SetOwner(nullptr);
}

TEST_F(FXPlayerGameTest, TheRacesModeNeverShowsANickLabel) {
  auto* nick = dynamic_cast<FXPlayerNick*>(Module()->CreateObject(&FXPlayerNick::s_RTTI, true, nullptr));
  ASSERT_NE(nick, nullptr);
  nick->SetOwner(Yard());
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    nick->Update(frame % 10 == 0);
  }
  EXPECT_FALSE(nick->IsShown());
  EXPECT_EQ(nick->GetEffect(), 0);
  // The count is static and shared by the nick labels, so zero also means that no car's own label
  // holds the definition.
  EXPECT_EQ(FXPlayerNick::GetDefinitionUses(), 0);
  std::string state;
  nick->DescribeState(state);
  EXPECT_EQ(state, std::string("owner=") + Yard()->GetName() + " shown=no uses=0");
}

}  // namespace
}  // namespace fx_player_test
