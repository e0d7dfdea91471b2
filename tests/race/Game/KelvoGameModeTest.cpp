// The generic game modes inside the race game: booted through the engine,
// created from a level file, driven by the game's frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "KelvoGameFixture.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"

extern "C" IScriptManager* InitializeGameScriptDLL();
extern "C" void ShutdownGameScriptDLL();

namespace kelvo_test {
namespace {

class KelvoGameModeTest : public KelvoGameFixture {
 protected:
  // Starts the script module from the entry points linked into this test, then binds the services
  // and creates the game. It uses EXPECT because gtest's ASSERT macros need a function returning
  // void; the caller therefore has to check the result for null.
  IGame* Boot() {
    EXPECT_TRUE(InitializeGameScriptFn(&InitializeGameScriptDLL, &ShutdownGameScriptDLL));
    BindServices();
    IGame* created = CreateGame("KelvoGame", nullptr, 1, "");
    if (created) {
      EXPECT_EQ(created->Initialize("--wd -frames 100", 1, nullptr, 0, 0), 0);
    }
    return created;
  }
  // Called by the test itself once its levels are unloaded; the game pointer from Boot must not be
  // used afterwards.
  void ShutDown() {
    UninitializeGameScript();
    engine::ResetEngine();
    ResetProcessState();
  }
};

TEST_F(KelvoGameModeTest, TheGameRegistersTheModesAndASinglePlayerModeRunsInALoadedLevel) {
  // Hides the fixture's own game member: this one comes from CreateGame, not from MakeGame.
  IGame* game = Boot();
  ASSERT_NE(game, nullptr);
  const std::pair<const char*, int> classes[] = {{"GameMode", 0x2242D}, {"Session", 0x22172}, {"GameModeSingle", 0x224DB}};
  for (const auto& [name, id] : classes) {
    CRTTI* record = engine::rtti::FindClassByName(name);
    ASSERT_NE(record, nullptr) << name;
    EXPECT_EQ(record->GetClassId(), id) << name;
  }
  CRTTI* mode = engine::rtti::FindClassByName("GameMode");
  for (const char* face : {"IGameMode", "INetMessageManagerCallback", "IConsoleCommandCallback",
                           "IConnectionStatusManagerCallback", "INetTimeCompensatorCallback"}) {
    CRTTI* record = engine::rtti::FindClassByName(face);
    ASSERT_NE(record, nullptr) << face;
    EXPECT_TRUE(record->IsInterface()) << face;
  }
  EXPECT_TRUE(mode->IsImplementingInterface("IConsoleCommandCallback"));
  EXPECT_NE(mode->FindField("m_State"), nullptr);
  EXPECT_TRUE(mode->FindField("m_State")->HasFlag("S_REPLICATE"));
  EXPECT_NE(mode->GetFlags() & 0x10u, 0u) << "set with the fields";

  // A mode placed in a level: the module starts it, the game's frames drive it.
  const std::wstring text =
      L"!object(s, s)\n!float(s, f)\nobject(\"GameMode\", \"Mode\") {\n  float(\"m_GamePreInterval\", 0.5)\n}\n";
  // The length is counted in wide characters, not bytes.
  ILevel* level = engine::LoadLevelFromText("Level", text.c_str(), text.size(), "mode.lvl");
  ASSERT_NE(level, nullptr);
  auto* placed = dynamic_cast<GameMode*>(level->GetObjectByName("Mode"));
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->m_GamePreInterval, 0.5f);
  placed->InitGameMode();
  EXPECT_EQ(CurrentGameMode(), placed);
  // Three frames are run so that a message repeated in each frame would show up as a count of 3.
  for (int i = 0; i < 3; ++i) game->OnPaint();
  const auto& calls = engine::Network().Host().GetCalls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LevelLoaded"), 1) << "told once, at the end of a frame";
  // The loop carries the mode past its pre-interval of 0.5. The state is looked at after all sixty
  // rounds, so the test does not depend on the frame in which it changes.
  for (int i = 0; i < 60; ++i) {
    game->OnPaint();
    placed->UpdateGame(placed->GetTime(), placed->GetTimeDelta());
  }
  EXPECT_EQ(placed->m_State, game_mode::kInProgress);
  engine::UnloadLevel(level);
  // Unloading the level must also clear the current mode, or the global would keep pointing at a
  // destroyed object and the next level's mode would not start from a clean slot.
  EXPECT_EQ(CurrentGameMode(), nullptr);

  // A single-player level ends through the script method levels call.
  const std::wstring single = L"!object(s, s)\nobject(\"GameModeSingle\", \"Mode\") {\n}\n";
  level = engine::LoadLevelFromText("Level", single.c_str(), single.size(), "single.lvl");
  ASSERT_NE(level, nullptr);
  auto* singleMode = dynamic_cast<GameModeSingle*>(level->GetObjectByName("Mode"));
  ASSERT_NE(singleMode, nullptr);
  singleMode->InitGameMode();
  EXPECT_EQ(CurrentGameMode(), singleMode);
  // The method is looked up by name in the class record and invoked on the object, the way a
  // script reaches it, instead of through a direct C++ call.
  singleMode->FindMethod("PlayerDied")->Invoke(singleMode);
  EXPECT_TRUE(singleMode->IsLevelOver());
  engine::UnloadLevel(level);
  ShutDown();
}

}  // namespace
}  // namespace kelvo_test
