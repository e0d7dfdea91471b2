// The quad's sound set on a booted race level: the race names its local
// racer only after making the quads, so the player's quad is set up again
// as the player's once it is named, and the others keep the AI set.

#include <gtest/gtest.h>

#include <string>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/scheduler.h"
#include "tests/race/Quad/QuadHarness.h"

namespace kelvo_test {
namespace {

// The level's music, a later part of the game: only its presence counts.
class TestLevelMusic : public GameObject {
 public:
  static CRTTIGameScript<TestLevelMusic> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
CRTTIGameScript<TestLevelMusic> TestLevelMusic::s_RTTI("TestLevelMusic", 0x2FE91, &NoRTTIFields, &GameObject::s_RTTI);

class RaceCarQuadSoundsTest : public QuadHarness {
 protected:
  static int FlyByChecks(RaceCar* car) {
    int n = 0;
    for (const SScheduledCall& call : engine::Scheduler().GetCalls(car)) {
      n += std::string(call.method->GetName()) == "UpdateSoundFX" && call.repeating ? 1 : 0;
    }
    return n;
  }
};

TEST_F(RaceCarQuadSoundsTest, ThePlayersQuadGetsThePlayersSetOnceNamedAndOthersTheAISet) {
  ASSERT_NE(BootQuad(), nullptr);
  auto* player = dynamic_cast<RaceCarQuad*>(Player(mode));
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->m_SoundsSetUpForPlayer);
  EXPECT_NE(std::string(player->m_sEngineSoundSet.c_str()), "AI");
  EXPECT_TRUE(player->IsPlayerSoundSet());
  EXPECT_EQ(FlyByChecks(player), 1) << "one fly-by check, every 0.1 s";

  EXPECT_TRUE(harness->m_SoundsSetUp);
  EXPECT_FALSE(harness->m_SoundsSetUpForPlayer);
  EXPECT_EQ(std::string(harness->m_sEngineSoundSet.c_str()), "AI");
  EXPECT_FALSE(harness->IsPlayerSoundSet());
  EXPECT_EQ(FlyByChecks(harness), 0);

  // Named again, the player's quad is not set up twice.
  player->OnLocalPlayerSetUp();
  EXPECT_EQ(FlyByChecks(player), 1);
}

TEST_F(RaceCarQuadSoundsTest, TheMusicDucksUnderTheQuadDownToItsBaseLevel) {
  ASSERT_NE(BootQuad(), nullptr);
  // Served only now: the level module would make its own music by name.
  names.names[RaceCarQuad::kMusicManagerClass] = &TestLevelMusic::s_RTTI;
  constexpr int kMusic = SoundGroups::kInGameMusic;
  SoundSetGroupVolume(kMusic, 1.0f, false);
  harness->m_MusicBaseLevel = 0.5f;
  harness->SetMusicDucking(1.0f);
  EXPECT_EQ(SoundGetGroupVolume(kMusic), 1.0f) << "no music in the level: nothing to duck";

  ASSERT_NE(Module()->CreateObject(&TestLevelMusic::s_RTTI, true, nullptr), nullptr);
  struct Case {
    float base, x, level;
  } cases[] = {
      {0.5f, 1.0f, 0.85f},  // 0.5 + 0.7 x 0.5
      {0.5f, 0.0f, 1.0f},
      {0.0f, 1.0f, 0.7f},
      {0.5f, 5.0f, 0.5f},   // never below the base level
  };
  for (const Case& c : cases) {
    harness->m_MusicBaseLevel = c.base;
    harness->SetMusicDucking(c.x);
    EXPECT_NEAR(SoundGetGroupVolume(kMusic), c.level, 1e-5f) << c.base << " " << c.x;
  }
  // A level set over the car holds the music where it is.
  harness->m_MusicOverride = 1.0f;
  harness->SetMusicDucking(0.0f);
  EXPECT_NEAR(SoundGetGroupVolume(kMusic), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace kelvo_test
