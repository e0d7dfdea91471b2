// The saloon's front windows in the booted Frontier: the sheriff's rifle
// fired at one shatters it into the twelve pieces its mesh is cut into, the
// pieces by the bullet hole dropping out at once and some of the others a
// moment later; panes breaking in one physics step leave glass for one only;
// the glass sounds of panes breaking together are thinned out; the bartender's
// blow breaks the real windows, and sent towards a point far ahead he goes
// for the whole panes in his way only; and a save taken while pieces wait to
// fall loads into a fresh Frontier with them still waiting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/AI/Characters/Human/NewAIHuman.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskBreakPanes.h"
#include "games/RoriRUR/Game/AI/Tasks/TaskTurning.h"
#include "games/RoriRUR/Game/Weapons/Classes/WeaponBullet.h"
#include "games/RoriRUR/Game/Weapons/WeaponController.h"
#include "games/RoriRUR/Game/World/Glass/BreakableGlass.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/sound_layer.h"
#include "tests/race/Game/FrontierAimedHolder.h"
#include "tests/race/Game/FrontierGameFixture.h"

namespace frontier_test {
namespace {

constexpr int kPanePieces = 12;
constexpr float kBulletDamage = 2.0f;  // EDamageType::BULLET

// Whoever holds the rifle stands in the street and aims along +x.
class WindowShooter : public AimedHolder {
 public:
  void PlayWeaponSound(InvObject*, const char* name, float, float, bool) override { sounds.emplace_back(name); }
  std::vector<std::string> sounds;
};

class FrontierSaloonWindowsGameTest : public FrontierGameFixture {
 protected:
  // The chance of breaking without pieces is the glass's own stream: moved on
  // until its next draw keeps the pieces, as other panes breaking would.
  static void NextBreakKeepsItsPieces() {
    for (;;) {
      RandomStream probe = BreakableGlass::BreakChanceRandom();
      if (probe.Int(10) >= 2) return;
      BreakableGlass::BreakChanceRandom().Int(10);
    }
  }
  static void NextBreakLosesItsPieces() {
    for (;;) {
      RandomStream probe = BreakableGlass::BreakChanceRandom();
      if (probe.Int(10) < 2) return;
      BreakableGlass::BreakChanceRandom().Int(10);
    }
  }
  // A window like the saloon's placed in the street, well clear of the town.
  BreakableGlass* MakePane(const std::string& name, const vec3& at) {
    auto* pane = dynamic_cast<BreakableGlass*>(Module()->CreateObjectUncreated(&BreakableGlass::s_RTTI, name.c_str()));
    if (!pane) return nullptr;
    pane->SetMeshName("frontier_saloon_pane.msh");
    pane->LoadMesh();
    pane->FromUpForwardPos(vec3(0, 1, 0), vec3(-1, 0, 0), at);
    pane->CompleteCreation(true);
    pane->fHealth = 10.0f;
    return pane;
  }
  // A bullet's worth of damage at a point of the pane, along +x.
  static void Shoot(BreakableGlass& pane, const vec3& local) {
    const vec3 at = pane.GetWorldMatrix().TransformPoint(local);
    pane.TakeDamage(100.0f, static_cast<int>(kBulletDamage), nullptr, at, vec3(1, 0, 0), -1);
  }
  static std::vector<std::string> PieceLines(const char* pane) {
    const std::map<std::string, std::string> lines = Lines("BreakableGlass");
    std::vector<std::string> pieces;
    for (int i = 1; i <= kPanePieces; ++i) {
      char name[96];
      std::snprintf(name, sizeof name, "%s#%02d", pane, i);
      const auto it = lines.find(name);
      pieces.push_back(it == lines.end() ? std::string("missing ") + name : it->second);
    }
    return pieces;
  }
  static int CountIn(const std::vector<std::string>& lines, const char* text) {
    int count = 0;
    for (const std::string& line : lines) count += Has(line, text) ? 1 : 0;
    return count;
  }
  static int SoundsNamed(const char* name) {
    int count = 0;
    for (const std::string& line : engine::Sound().GetLog()) count += Has(line, name) ? 1 : 0;
    return count;
  }
};

TEST_F(FrontierSaloonWindowsGameTest, TheSheriffsRifleShattersASaloonWindowIntoItsPiecesSomeFallingAtOnce) {
  BootFrontier(600);
  auto* rifle = Find<WeaponBullet>("OfficeRifle");
  auto* pane = Find<BreakableGlass>("SaloonPaneSouth");
  ASSERT_TRUE(rifle && pane);
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("SaloonPaneSouth"), "whole chunks=12 falling=0"))
      << Lines("BreakableGlass").at("SaloonPaneSouth");
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("SaloonPaneNorth"), "whole chunks=12"));

  // Three metres out in the street, level with the window's middle.
  WindowShooter shooter;
  shooter.from = pane->GetWorldPosition() + vec3(-300.0f, 60.0f, 0.0f);
  NextBreakKeepsItsPieces();
  rifle->SetController(&shooter);
  rifle->StartFire(WeaponOld::kModeSingle);
  Frames(1);
  ASSERT_EQ(rifle->GetShotsFired(), 1);
  EXPECT_TRUE(rifle->GetShotLight()->IsOn());
  // The shot is heard through whoever holds the rifle.
  ASSERT_EQ(shooter.sounds.size(), 1u);
  EXPECT_EQ(shooter.sounds[0].rfind(rifle->m_sShotSound, 0), 0u) << shooter.sounds[0];
  EXPECT_TRUE(pane->IsDead());
  Frames(3);
  const std::string line = Lines("BreakableGlass").at("SaloonPaneSouth");
  // The bullet holed the middle row between its two inner pieces: those two
  // are within their own size of it and drop out; the rest wait or stay.
  EXPECT_TRUE(Has(line, "broken chunks=12 falling=2")) << line;
  const std::vector<std::string> pieces = PieceLines("SaloonPaneSouth");
  EXPECT_EQ(CountIn(pieces, "missing"), 0) << pieces[0];
  for (int inner : {5, 6}) EXPECT_TRUE(Has(pieces[inner], "chunk falling")) << inner << ": " << pieces[inner];
  const int later = CountIn(pieces, "chunk later");
  EXPECT_EQ(CountIn(pieces, "chunk falling") + later + CountIn(pieces, "chunk framed"), kPanePieces);
  EXPECT_EQ(SoundsNamed("GlassShatter"), 1);
  EXPECT_FALSE(Has(Lines("BreakableGlass").at("SaloonPaneNorth"), "broken"));
  Frames(30);
  EXPECT_FALSE(rifle->GetShotLight()->IsOn());
  rifle->SetController(nullptr);

  // Those that wait drop out within three seconds; the framed ones stay.
  Seconds(3.2);
  const std::vector<std::string> after = PieceLines("SaloonPaneSouth");
  EXPECT_EQ(CountIn(after, "chunk later"), 0);
  EXPECT_EQ(CountIn(after, "chunk falling"), 2 + later);
  const BreakableGlass* inner = Find<BreakableGlass>("SaloonPaneSouth#06");
  ASSERT_NE(inner, nullptr);
  EXPECT_LT(inner->GetWorldPosition().y, pane->GetWorldPosition().y) << "a falling piece has dropped";
}

TEST_F(FrontierSaloonWindowsGameTest, PiecesAwayFromAnEdgeHitFallLaterAboutThreeInTenAndWithinThreeSeconds) {
  BootFrontier(600);
  int near = 0, nearFalling = 0, others = 0, waiting = 0, chunkless = 0;
  std::vector<std::string> names;
  for (int i = 0; i < 24; ++i) {
    const std::string name = "StreetPane" + std::to_string(i);
    BreakableGlass* pane = MakePane(name, vec3(26000.0f, 0.0f, 3000.0f + 200.0f * static_cast<float>(i)));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(pane->chunkInfo.size(), static_cast<size_t>(kPanePieces));
    // The left edge, level with the middle row: only that row's outer piece is near.
    Shoot(*pane, vec3(-50.0f, 60.0f, 0.0f));
    Frames(3);
    const std::vector<std::string> pieces = PieceLines(name.c_str());
    if (pane->CountChunks() == 0) {
      ++chunkless;
      EXPECT_FALSE(pane->IsRenderingEnabled());
      continue;
    }
    names.push_back(name);
    EXPECT_EQ(CountIn(pieces, "missing"), 0);
    ++near;
    nearFalling += Has(pieces[4], "chunk falling") ? 1 : 0;
    for (int k = 0; k < kPanePieces; ++k) {
      if (k == 4) continue;
      ++others;
      EXPECT_FALSE(Has(pieces[k], "chunk falling")) << pieces[k];
      waiting += Has(pieces[k], "chunk later") ? 1 : 0;
    }
  }
  EXPECT_EQ(nearFalling, near);
  EXPECT_LT(chunkless, 12) << "two in ten break without pieces";
  ASSERT_GT(others, 100);
  EXPECT_GT(waiting, others * 15 / 100) << waiting << " of " << others;
  EXPECT_LT(waiting, others * 45 / 100) << waiting << " of " << others;
  // Nothing drops before half a second after its break, everything by three.
  Seconds(3.1);
  int stillWaiting = 0, fallen = 0;
  for (const std::string& name : names) {
    const std::vector<std::string> pieces = PieceLines(name.c_str());
    stillWaiting += CountIn(pieces, "chunk later");
    fallen += CountIn(pieces, "chunk falling");
  }
  EXPECT_EQ(stillWaiting, 0);
  EXPECT_EQ(fallen, near + waiting);
}

TEST_F(FrontierSaloonWindowsGameTest, PanesBreakingInOneStepLeaveGlassForTheFirstAndTheSmallFallSoundIsThinnedOut) {
  BootFrontier(600);
  BreakableGlass* first = MakePane("PaneA", vec3(26000.0f, 0.0f, 3000.0f));
  BreakableGlass* second = MakePane("PaneB", vec3(26000.0f, 0.0f, 3200.0f));
  BreakableGlass* third = MakePane("PaneC", vec3(26000.0f, 0.0f, 3400.0f));
  BreakableGlass* fourth = MakePane("PaneD", vec3(26000.0f, 0.0f, 3600.0f));
  ASSERT_TRUE(first && second && third && fourth);
  engine::Sound().ClearLog();
  NextBreakKeepsItsPieces();
  Shoot(*first, vec3(0.0f, 60.0f, 0.0f));
  Shoot(*second, vec3(0.0f, 60.0f, 0.0f));
  Frames(3);
  EXPECT_EQ(first->CountChunks(), kPanePieces);
  EXPECT_EQ(second->CountChunks(), 0);
  EXPECT_TRUE(second->IsDead());
  EXPECT_FALSE(second->IsRenderingEnabled()) << "a pane without pieces is simply gone";
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("PaneB"), "broken chunks=0"));
  EXPECT_EQ(SoundsNamed("GlassShatter"), 1);
  EXPECT_EQ(SoundsNamed("GlassFall_Small"), 0) << "within 0.6 s of the shatter";

  // Within 0.6 s still, on later steps: a pane with pieces still shatters
  // aloud, one without stays silent.
  NextBreakKeepsItsPieces();
  Shoot(*third, vec3(0.0f, 60.0f, 0.0f));
  Frames(2);
  EXPECT_EQ(third->CountChunks(), kPanePieces);
  EXPECT_EQ(SoundsNamed("GlassShatter"), 2);
  NextBreakLosesItsPieces();
  Shoot(*fourth, vec3(0.0f, 60.0f, 0.0f));
  Frames(2);
  EXPECT_EQ(fourth->CountChunks(), 0);
  EXPECT_EQ(SoundsNamed("GlassFall_Small"), 0);
  // Past the 0.6 s a pane without pieces is heard falling.
  Seconds(0.7);
  BreakableGlass* fifth = MakePane("PaneE", vec3(26000.0f, 0.0f, 3800.0f));
  ASSERT_NE(fifth, nullptr);
  NextBreakLosesItsPieces();
  Shoot(*fifth, vec3(0.0f, 60.0f, 0.0f));
  Frames(2);
  EXPECT_EQ(SoundsNamed("GlassFall_Small"), 1);
}

TEST_F(FrontierSaloonWindowsGameTest, TheBartendersBlowBreaksTheSaloonWindowsOnlyOneIntoPieces) {
  BootFrontier(600);
  NewAI* bartender = Find<NewAI>("Bartender");
  auto* south = Find<BreakableGlass>("SaloonPaneSouth");
  auto* north = Find<BreakableGlass>("SaloonPaneNorth");
  ASSERT_TRUE(bartender && south && north);
  auto* brain = dynamic_cast<AIController*>(bartender->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  NextBreakKeepsItsPieces();
  brain->AppendTask(new TaskBreakPanes({south, north}));
  ASSERT_TRUE(brain->PerformNextTask());
  Seconds(0.4);
  EXPECT_FALSE(south->IsDead());
  Seconds(0.3);
  EXPECT_TRUE(south->IsDead());
  EXPECT_TRUE(north->IsDead());
  // Both took the blow in the same step: the first pane of the list shatters.
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("SaloonPaneSouth"), "broken chunks=12"))
      << Lines("BreakableGlass").at("SaloonPaneSouth");
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("SaloonPaneNorth"), "broken chunks=0"));
}

TEST_F(FrontierSaloonWindowsGameTest, ASaveWhilePiecesWaitLoadsWithThemWaitingAndTheyFallAfterTheLoad) {
  BootFrontier(600);
  auto* pane = Find<BreakableGlass>("SaloonPaneNorth");
  ASSERT_NE(pane, nullptr);
  NextBreakKeepsItsPieces();
  // A shot at the top right corner: one piece near it, eleven in the frame.
  Shoot(*pane, vec3(50.0f, 120.0f, 0.0f));
  Frames(3);
  ASSERT_EQ(pane->CountChunks(), kPanePieces) << Lines("BreakableGlass").at("SaloonPaneNorth");
  const std::vector<std::string> saved = PieceLines("SaloonPaneNorth");
  const int waiting = CountIn(saved, "chunk later");
  const int falling = CountIn(saved, "chunk falling");
  ASSERT_GT(waiting, 0) << "some pieces wait in the frame";
  const std::string paneLine = Lines("BreakableGlass").at("SaloonPaneNorth");
  const std::string southLine = Lines("BreakableGlass").at("SaloonPaneSouth");
  const std::vector<uint8_t> bytes = SaveToBytes("glass_waiting");
  ASSERT_FALSE(bytes.empty());

  ASSERT_TRUE(LoadInFreshGame("glass_waiting", bytes));
  auto* loaded = Find<BreakableGlass>("SaloonPaneNorth");
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->IsDead());
  EXPECT_EQ(loaded->CountChunks(), kPanePieces);
  const std::vector<std::string> back = PieceLines("SaloonPaneNorth");
  EXPECT_EQ(CountIn(back, "chunk later"), waiting);
  EXPECT_EQ(CountIn(back, "chunk falling"), falling);
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("SaloonPaneNorth"), "broken chunks=12")) << paneLine;
  EXPECT_TRUE(Has(Lines("BreakableGlass").at("SaloonPaneSouth"), "whole chunks=12")) << southLine;
  EXPECT_EQ(BreakableGlass::GetNextSoundTime(), -1.0f);
  Seconds(3.2);
  const std::vector<std::string> after = PieceLines("SaloonPaneNorth");
  EXPECT_EQ(CountIn(after, "chunk later"), 0);
  EXPECT_EQ(CountIn(after, "chunk falling"), falling + waiting);
  EXPECT_EQ(loaded->CountChunks(), kPanePieces) << "a broken pane breaks no second time";
}

}  // namespace
}  // namespace frontier_test

namespace frontier_test {
namespace {

// A pane whose cutting list cannot be read, or that has none, still breaks:
// into nothing, gone from the street, with no piece made.
TEST_F(FrontierSaloonWindowsGameTest, APaneWithADamagedOrNoCuttingListBreaksIntoNothing) {
  BootFrontier(600);
  {
    fs::file out;
    ASSERT_TRUE(out.open("Data/Meshes/frontier_cracked_pane.pci", fs::kModeWrite));
    const std::string text = "Chunk(\"frontier_saloon_pane_01.msh\") {\n  Shards(3\n";
    out.write(text.data(), text.size());
    ASSERT_TRUE(out.close());
  }
  for (const char* mesh : {"frontier_cracked_pane.msh", "frontier_glass_pane.msh"}) {
    const std::string name = std::string("Cracked_") + mesh;
    auto* pane = dynamic_cast<BreakableGlass*>(Module()->CreateObjectUncreated(&BreakableGlass::s_RTTI, name.c_str()));
    ASSERT_NE(pane, nullptr);
    pane->SetMeshName(mesh);
    pane->LoadMesh();
    pane->FromUpForwardPos(vec3(0, 1, 0), vec3(-1, 0, 0), vec3(26000.0f, 0.0f, 5000.0f));
    pane->CompleteCreation(true);
    pane->fHealth = 10.0f;
    EXPECT_TRUE(pane->chunkInfo.empty()) << mesh;
    NextBreakKeepsItsPieces();
    pane->TakeDamage(100.0f, 2, nullptr, pane->GetWorldPosition() + vec3(0, 60, 0), vec3(1, 0, 0), -1);
    Frames(3);
    EXPECT_TRUE(pane->IsDead()) << mesh;
    EXPECT_EQ(pane->CountChunks(), 0) << mesh;
    EXPECT_FALSE(pane->IsRenderingEnabled()) << mesh;
    EXPECT_EQ(Find<BreakableGlass>((name + "#01").c_str()), nullptr) << mesh;
  }
}

TEST_F(FrontierSaloonWindowsGameTest, TheBartenderGoesForTheWholePanesInHisWayAndLeavesThoseBehindHimFarOffOrBroken) {
  BootFrontier(600);
  NewAIHuman* body = Find<NewAIHuman>("Bartender");
  ASSERT_NE(body, nullptr);
  auto* brain = dynamic_cast<AIController*>(body->GetAIControllerObject());
  ASSERT_NE(brain, nullptr);
  const vec3 at = body->GetWorldPosition();
  vec3 ahead = body->GetForwardVector();
  ahead.y = 0.0f;
  ahead.Normalize();
  const vec3 side(ahead.z, 0.0f, -ahead.x);
  const vec3 chest(0.0f, 120.0f, 0.0f);
  // Chest high: two a pace ahead either side of his way, one behind him.
  BreakableGlass* left = MakePane("AheadLeft", at + chest + ahead * 60.0f + side * 40.0f);
  BreakableGlass* right = MakePane("AheadRight", at + chest + ahead * 60.0f - side * 40.0f);
  BreakableGlass* behind = MakePane("Behind", at + chest - ahead * 120.0f);
  // What he walks towards lies well beyond the panes.
  BreakableGlass* far = MakePane("FarAhead", at + chest + ahead * 2000.0f);
  ASSERT_TRUE(left && right && behind && far);
  auto breakNow = [body](BreakableGlass* pane) {
    pane->TakeDamage(100.0f, 2, body, pane->GetWorldPosition(), vec3(1, 0, 0), -1);
  };
  // The panes his blow is to take, -1 when he is given nothing to do.
  auto blowCount = [brain, far]() -> int {
    brain->ClearTasks(0);
    brain->BreakGlassAhead(far);
    if (brain->GetTasks().Size() == 0) return -1;
    EXPECT_EQ(brain->GetTasks().Size(), 2) << "a turn to the panes, then the blow";
    EXPECT_NE(dynamic_cast<TaskTurnAtPos*>(brain->GetTasks().At(0)), nullptr);
    auto* blow = dynamic_cast<TaskBreakPanes*>(brain->GetTasks().At(brain->GetTasks().Size() - 1));
    return blow ? static_cast<int>(blow->GetPaneCount()) : 0;
  };
  EXPECT_EQ(blowCount(), 2) << "the two ahead, not the one behind him nor the far one";
  breakNow(left);
  Frames(2);
  EXPECT_EQ(blowCount(), 1) << "a broken pane is left out";
  breakNow(right);
  Frames(2);
  EXPECT_EQ(blowCount(), -1) << "only broken panes in his way: nothing to do";
  EXPECT_FALSE(behind->IsBroken() || far->IsBroken());
  brain->ClearTasks(0);
}

}  // namespace
}  // namespace frontier_test

namespace frontier_test {
namespace {

// Sent towards a point past a pane he first turns to face it, and the blow
// that follows the turn breaks it: whether the pane stands straight ahead
// (nothing to turn) or off to his left (a real turn first).
class FrontierBlowAfterTurnGameTest : public FrontierSaloonWindowsGameTest {
 protected:
  // The bartender after the opening, his brain, and his bearings at the bar.
  void BootBehindTheBar() {
    BootFrontier(600);
    body = Find<NewAIHuman>("Bartender");
    ASSERT_NE(body, nullptr);
    brain = dynamic_cast<AIController*>(body->GetAIControllerObject());
    ASSERT_NE(brain, nullptr);
    ahead = body->GetForwardVector();
    ahead.y = 0.0f;
    ahead.Normalize();
    left = vec3(ahead.z, 0.0f, -ahead.x);
    chest = body->GetWorldPosition() + vec3(0.0f, 120.0f, 0.0f);
  }
  // Performs the queued turn and lets the blow after it fall on the pane.
  void ExpectTheBlowAfterTheTurnBreaks(BreakableGlass* pane) {
    ASSERT_TRUE(brain->PerformNextTask());
    bool blowStarted = false;
    for (int frame = 0; frame < 120 && !pane->IsDead(); ++frame) {
      Frames(1);
      blowStarted = blowStarted || dynamic_cast<TaskBreakPanes*>(brain->GetCurrentTask()) != nullptr;
    }
    EXPECT_TRUE(blowStarted) << "the blow follows the turn";
    EXPECT_TRUE(pane->IsDead()) << Lines("NewAIHuman").at("Bartender");
  }
  void ExpectTheBlowAfterTheTurnBreaksThePane(float paceAhead, float paceLeft) {
    ASSERT_NO_FATAL_FAILURE(BootBehindTheBar());
    const vec3 toward = ahead * paceAhead + left * paceLeft;
    BreakableGlass* pane = MakePane("TurnPane", chest + toward);
    BreakableGlass* far = MakePane("TurnFar", chest + toward * 30.0f);
    ASSERT_TRUE(pane && far);
    NextBreakKeepsItsPieces();
    brain->ClearTasks(0);
    brain->BreakGlassAhead(far);
    ASSERT_EQ(brain->GetTasks().Size(), 2);
    ExpectTheBlowAfterTheTurnBreaks(pane);
    EXPECT_FALSE(far->IsBroken()) << "the far pane is out of his reach";
  }

  NewAIHuman* body = nullptr;
  AIController* brain = nullptr;
  vec3 ahead, left, chest;
};

TEST_F(FrontierBlowAfterTurnGameTest, APaneStraightAheadBreaksWithNothingToTurn) {
  ExpectTheBlowAfterTheTurnBreaksThePane(60.0f, 0.0f);
}

TEST_F(FrontierBlowAfterTurnGameTest, APaneOffToHisLeftBreaksAfterHisTurn) {
  ExpectTheBlowAfterTheTurnBreaksThePane(30.0f, 70.0f);
}

}  // namespace
}  // namespace frontier_test

namespace frontier_test {
namespace {

// A turn that finds nothing to turn ends at once, and the blow queued after
// it lands on the pane straight ahead: the turn's end must not fall on the
// blow a frame later and cut its clip. Each row is a turn the brain can be
// given that way.
class FrontierNothingToTurnGameTest : public FrontierBlowAfterTurnGameTest {
 protected:
  struct Turn {
    const char* name;
    std::function<Task*(const vec3& ahead, const vec3& left, IGSObject* pane)> make;
  };

  void ExpectTheBlowAfterTheTurnBreaksThePane(const Turn& turn) {
    SCOPED_TRACE(turn.name);
    ASSERT_NO_FATAL_FAILURE(BootBehindTheBar());
    BreakableGlass* pane = MakePane(std::string("Still") + turn.name, chest + ahead * 60.0f);
    ASSERT_NE(pane, nullptr);
    NextBreakKeepsItsPieces();
    brain->ClearTasks(0);
    brain->AddTask(turn.make(ahead, left, pane));
    brain->AddTask(new TaskBreakPanes({pane}));
    ExpectTheBlowAfterTheTurnBreaks(pane);
  }
};

TEST_F(FrontierNothingToTurnGameTest, TheBlowAfterATurnWithNothingToTurnLands) {
  const Turn turns[] = {
      {"DirAhead", [](const vec3& ahead, const vec3&, IGSObject*) { return new TaskTurnAtDir(ahead); }},
      {"DirAheadNoWait",
       [](const vec3& ahead, const vec3&, IGSObject*) { return new TaskTurnAtDir(ahead, true); }},
      // A body that cannot turn at all: its end and its early finish are
      // both due at once.
      {"DirAsideAtNoSpeed",
       [](const vec3& ahead, const vec3& left, IGSObject*) {
         vec3 aside = ahead + left * 0.5f;
         aside.Normalize();
         return new TaskTurnAtDir(aside, false, 0.0f, true);
       }},
      {"ObjectAhead", [](const vec3&, const vec3&, IGSObject* pane) { return new TaskTurnAtObject(pane, 0, false, 0.0f); }},
  };
  for (const Turn& turn : turns) {
    if (&turn != turns) {
      TearDown();
      SetUp();
    }
    ExpectTheBlowAfterTheTurnBreaksThePane(turn);
  }
}


// A body that cannot turn ends its turn and its early finish together, at
// once: neither reaches the real turn queued after it, which waits until
// the body faces its way.
TEST_F(FrontierNothingToTurnGameTest, AStillBodysEarlyFinishLeavesTheNextTurnToRun) {
  ASSERT_NO_FATAL_FAILURE(BootBehindTheBar());
  vec3 aside = ahead + left * 0.5f;
  aside.Normalize();
  brain->ClearTasks(0);
  brain->AddTask(new TaskTurnAtDir(aside, false, 0.0f, true));
  auto* toTheLeft = new TaskTurnAtDir(left);
  brain->AddTask(toTheLeft);
  ASSERT_TRUE(brain->PerformNextTask());
  bool turning = false;
  int frame = 0;
  for (; frame < 300; ++frame) {
    const bool current = brain->GetCurrentTask() == toTheLeft;
    if (turning && !current) break;
    turning = turning || current;
    Frames(1);
  }
  ASSERT_TRUE(turning) << "the real turn follows the still one";
  ASSERT_LT(frame, 300) << "the real turn ends";
  EXPECT_LT(std::fabs(body->AngleTo(left)), 5.0f) << "it ended before he faced his left";
}

}  // namespace
}  // namespace frontier_test
