// Tutorial hints on a single-player level of ours, in the game started as a
// player starts it with the bundled hints file: the level's mode makes the
// manager, level scripts show and wait for hints, the HUD carries a timed
// hint for its time, and a pause-game hint holds the level in its menu until
// its key is pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Hints/Hint.h"
#include "games/RoriRUR/Game/Hints/HintManager.h"
#include "games/RoriRUR/Game/Hints/HintReleaseConditions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/InGame/MenuHint.h"
#include "games/RoriRUR/Game/Network/GameModes/GameModeSingle.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/level.h"
#include "platform/engine/save/save_manager.h"
#include "platform/engine/services/devices.h"
#include "platform/filesystem/fs.h"
#include "race/HUD/HUDManager.h"
#include "scripting/LevelScript/Action.h"
#include "scripting/LevelScript/Trigger.h"
#include "tests/games/RoriRUR/Game/Menu/MenuGameFixture.h"
#include "ui/Widgets/UIData.h"

namespace hint_game_test {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// The next step of a level script: it notes that its chain went on.
class HintTestStep : public Action {
 public:
  static CRTTIGameScript<HintTestStep> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void InvokeAction() override {
    Log().push_back(GetName());
    InvokeNext();
  }
};
CRTTIGameScript<HintTestStep> HintTestStep::s_RTTI("HintTestStep", 0x7E7A01, &NoRTTIFields, &Action::s_RTTI);

// Hears the game's actions once the hint has let the keys go.
class BoostListener : public IInputTarget {
 public:
  int GetInputGroup() const override { return group; }
  void OnInputAction(int action, float value) override {
    if (action == kBoost && value > 0.0f) ++presses;
  }
  static constexpr int kBoost = 7;
  int group = 0;
  int presses = 0;
};

constexpr const char* kTutorialScript = R"(
!ref(s, s)
!enum(s, s)
object("act_HintWait", "ShowBoost") {
  text("sHintId", "tut_boost")
}
object("HintTestStep", "AfterBoost")
object("Trigger", "BoostLesson") {
  ref("aActions", "ShowBoost")
  ref("aActions", "AfterBoost")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_Hint", "ShowStop") {
  text("sHintId", "tut_boost_stop")
}
object("Trigger", "StopLesson") {
  ref("aActions", "ShowStop")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("act_Hint", "ShowCheckpoint") {
  text("sHintId", "tut_checkpoint")
}
object("Trigger", "CheckpointLesson") {
  ref("aActions", "ShowCheckpoint")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("InstantHintControl", "LockAll") {
  enum("eAction", "EHintControl::LOCK_HINT_MENAGER")
  text("sHintId", "tut_checkpoint")
}
object("InstantHintControl", "UnlockAll") {
  enum("eAction", "EHintControl::UNLOCK_HINT_MENAGER")
  text("sHintId", "tut_checkpoint")
}
object("act_InstantActions", "Lock") {
  ref("aInstantActions", "LockAll")
}
object("act_InstantActions", "Unlock") {
  ref("aInstantActions", "UnlockAll")
}
object("Trigger", "LockHints") {
  ref("aActions", "Lock")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
object("Trigger", "UnlockHints") {
  ref("aActions", "Unlock")
  int("nTimes", 1)
  bool("bEnabled", 0)
}
)";

class HintGameTest : public menu_test::MenuGameFixture {
 protected:
  void SetUp() override {
    MenuGameFixture::SetUp();
    Log().clear();
  }
  void TearDown() override {
    if (g_pGameInputController) g_pGameInputController->RemoveListener(&listener);
    MenuGameFixture::TearDown();
  }
  // The tutorial level in the game started on the bundled data.
  void Boot() {
    // The race game has no level of the single-player framework of its own:
    // the module's mode choice makes the framework's mode in the race's place.
    names.names["GameModeKelvoSimpleRace"] = &GameModeSingle::s_RTTI;
    CopyBundledData();
    WriteSingleLevel("Tutorial", "BrimelModuleSingle", "", kTutorialScript);
    ASSERT_TRUE(StartGame("-nologos -level Tutorial"));
    SgController::GetInstance().SetSaveManager(&engine::SaveManager());
    for (int i = 0; i < 600 && !(Single() && Single()->IsActive() && Manager()); ++i) Frames(1);
    ASSERT_NE(Single(), nullptr);
    ASSERT_NE(Manager(), nullptr);
    listener.group = g_pSettings->GetInputSettings()->GetActionGroup(BoostListener::kBoost);
    if (g_pGameInputController) g_pGameInputController->AddListener(&listener);
  }
  static GameModeSingle* Mode() { return dynamic_cast<GameModeSingle*>(Single()->GetCurrentGameMode()); }
  static HintManager* Manager() {
    GameModeSingle* mode = Single() ? Mode() : nullptr;
    return mode ? dynamic_cast<HintManager*>(mode->GetHintManager()) : nullptr;
  }
  static Hint* HintNamed(const char* name) { return Manager()->FindActiveHint(name); }
  static HUDManager* Hud() { return dynamic_cast<HUDManager*>(Single()->GetHUDManager()); }
  static void Enable(const char* trigger) {
    auto* found = dynamic_cast<Trigger*>(Single()->GetObjectByName(trigger));
    ASSERT_NE(found, nullptr) << trigger;
    found->Enable();
  }
  template <typename Done>
  void StepUntil(Done done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) Frames(1);
  }
  double Now() const { return Single()->GetTime(); }
  // The key the game binds to boosting.
  static int BoostKey() {
    auto* digital = dynamic_cast<InputDigital*>(g_pGameInputController->GetAction(BoostListener::kBoost));
    return digital ? digital->GetCode() : -1;
  }
  void PressBoost() {
    engine::Devices().InjectKey(BoostKey(), true);
    Frames(1);
    engine::Devices().InjectKey(BoostKey(), false);
  }
  MenuHint* HintScreen() const {
    auto* screen = dynamic_cast<MenuHint*>(Menu()->GetMenuScreen(Menu()->GetCurrentScreenId(), false));
    return screen && screen->IsVisible() ? screen : nullptr;
  }

  BoostListener listener;
};

TEST_F(HintGameTest, TheLevelsModeMakesAStartedManagerFromTheHintsFile) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  HintManager* manager = Manager();
  EXPECT_TRUE(manager->IsStarted());
  std::vector<std::string> names;
  for (const Hint* hint : manager->GetActiveHints()) names.push_back(hint->GetHintName());
  EXPECT_EQ(names,
            (std::vector<std::string>{"tut_boost", "tut_checkpoint", "tut_boost_stop", "hint_posse_down"}));
  EXPECT_FLOAT_EQ(manager->GetDurationPerChar(), 0.065f);
  const Hint* stop = HintNamed("tut_boost_stop");
  EXPECT_TRUE(stop->IsPauseGame());
  EXPECT_EQ(stop->GetPriority(), 2);
  ASSERT_EQ(stop->GetReleaseConditions()->GetCount(), 1);
  EXPECT_EQ(stop->GetReleaseConditions()->GetCondition(0)->GetAction(0)->GetActionId(), BoostListener::kBoost);
  EXPECT_EQ(HintNamed("tut_checkpoint")->GetPriority(), 1);
  // Enabled only when a script or an event asks.
  EXPECT_EQ(manager->GetCurrentHint(), nullptr);
}

TEST_F(HintGameTest, AWaitingScriptShowsTheTimedHintOnTheHudForItsClampedTimeThenGoesOn) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_GE(BoostKey(), 0);
  Enable("BoostLesson");
  StepUntil([&] { return Manager()->GetCurrentHint() != nullptr; }, 120);
  Hint* boost = HintNamed("tut_boost");
  ASSERT_EQ(Manager()->GetCurrentHint(), boost);
  const double shown = Now();
  EXPECT_EQ(Hud()->GetHudHintKey(), "&Tutorial_Boost&");
  const std::wstring text = Hud()->GetHudHintText();
  // The marker became the boost key, quoted and in capitals.
  EXPECT_EQ(text.find(L"%KEY("), std::wstring::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(L"'"), std::wstring::npos);
  // 46 characters at 0.065 s are under 3 s: the hint stands the least time.
  EXPECT_LT(text.size() * 0.065, 3.0);
  EXPECT_TRUE(Log().empty());
  StepUntil([&] { return !Log().empty(); }, 600);
  EXPECT_EQ(Log(), (std::vector<std::string>{"AfterBoost"}));
  EXPECT_NEAR(Now() - shown, 3.0, 0.05);
  EXPECT_EQ(Manager()->GetCurrentHint(), nullptr);
  EXPECT_EQ(Hud()->GetHudHintState(), IHudHintDisplay::kStateNone);
  // Shown once: used, and out of the active list at the next look.
  EXPECT_TRUE(boost->IsUsed());
  Frames(70);
  EXPECT_EQ(Manager()->FindActiveHint("tut_boost"), nullptr);
  ASSERT_EQ(Manager()->GetRetiredHints().size(), 1u);
}

TEST_F(HintGameTest, APauseGameHintHoldsTheLevelInItsMenuUntilItsKeyAndTheKeyThenReachesTheGame) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  ASSERT_GE(BoostKey(), 0);
  Enable("StopLesson");
  StepUntil([&] { return HintScreen() != nullptr; }, 120);
  MenuHint* screen = HintScreen();
  ASSERT_NE(screen, nullptr);
  Hint* stop = HintNamed("tut_boost_stop");
  qrv::wstring stopText;
  stop->GetText(stopText);
  ASSERT_NE(screen->GetHintText(), nullptr);
  EXPECT_EQ(std::wstring(screen->GetHintText()->GetShownText()), std::wstring(stopText.c_str()));
  // It asks for the black backdrop: the backdrop's own frame, not the plain one.
  ASSERT_NE(screen->GetBackground(), nullptr);
  ASSERT_NE(screen->GetFrameBackground(), nullptr);
  ASSERT_NE(screen->GetFrameNormal(), nullptr);
  EXPECT_TRUE(screen->GetBackground()->IsVisible());
  EXPECT_TRUE(screen->GetFrameBackground()->IsVisible());
  EXPECT_FALSE(screen->GetFrameNormal()->IsVisible());
  ASSERT_NE(screen->GetFrameTitle(), nullptr);
  EXPECT_TRUE(screen->GetFrameTitle()->IsVisible());
  const IUIText* prompt = screen->GetKeyText();
  const qrv::wstring boostName = g_pGameInputController->GetAction(BoostListener::kBoost)->GetBindingText();
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->IsVisible()) << "the prompt shows at once";
  const std::wstring promptText = prompt->GetShownText();
  EXPECT_NE(promptText.find(std::wstring(L"'") + boostName.c_str() + L"'"), std::wstring::npos)
      << std::string(promptText.begin(), promptText.end());
  EXPECT_TRUE(Single()->IsTimerStopped());
  EXPECT_TRUE(stop->IsCapturingInput());
  // Within its first half second the press only counts.
  PressBoost();
  Frames(2);
  EXPECT_TRUE(stop->IsShown());
  EXPECT_EQ(listener.presses, 0);
  Frames(40);
  // A prompt held back comes up at its time while the level stands.
  screen->ShowKeyAfter(1.0f);
  EXPECT_FALSE(prompt->IsVisible()) << "held back";
  Seconds(0.8);
  EXPECT_FALSE(prompt->IsVisible());
  Seconds(0.4);
  EXPECT_TRUE(prompt->IsVisible()) << "shown at its time";
  // Handed a hint without the backdrop, the screen takes the plain frame.
  Hint* plain = HintNamed("tut_checkpoint");
  ASSERT_FALSE(plain->ShowsBlackBackground());
  screen->Show(static_cast<IUIData*>(plain));
  EXPECT_FALSE(screen->GetBackground()->IsVisible());
  EXPECT_FALSE(screen->GetFrameBackground()->IsVisible());
  EXPECT_TRUE(screen->GetFrameNormal()->IsVisible());
  EXPECT_EQ(std::wstring(prompt->GetShownText()), L"Press any key to go on") << "no release condition: any key";
  // Data that is no hint leaves the default look.
  UIDataInt notAHint(1);
  screen->Show(static_cast<IUIData*>(&notAHint));
  EXPECT_TRUE(screen->GetFrameTitle()->IsVisible());
  EXPECT_TRUE(screen->GetFrameNormal()->IsVisible());
  EXPECT_FALSE(screen->GetBackground()->IsVisible());
  screen->Show(static_cast<IUIData*>(stop));
  EXPECT_TRUE(screen->GetBackground()->IsVisible());
  listener.presses = 0;
  engine::Devices().InjectKey(BoostKey(), true);
  Frames(1);
  EXPECT_FALSE(stop->IsShown());
  EXPECT_TRUE(stop->IsUsed());
  EXPECT_FALSE(stop->IsCapturingInput());
  // The press that ended the hint is the game's too.
  EXPECT_GE(listener.presses, 1);
  engine::Devices().InjectKey(BoostKey(), false);
  StepUntil([&] { return HintScreen() == nullptr; }, 120);
  EXPECT_EQ(HintScreen(), nullptr);
  EXPECT_FALSE(Single()->IsTimerStopped());
}

TEST_F(HintGameTest, TheHintControlInstantHoldsTimedHintsBackUntilItUnlocks) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Enable("LockHints");
  Frames(2);
  EXPECT_TRUE(Manager()->IsLocked());
  Enable("CheckpointLesson");
  Frames(180);
  EXPECT_EQ(Manager()->GetCurrentHint(), nullptr);
  EXPECT_TRUE(HintNamed("tut_checkpoint")->IsEnabled());
  Enable("UnlockHints");
  StepUntil([&] { return Manager()->GetCurrentHint() != nullptr; }, 10);
  EXPECT_FALSE(Manager()->IsLocked());
  EXPECT_EQ(Manager()->GetCurrentHint(), HintNamed("tut_checkpoint"));
}

// An objective on screen holds the hints back; four seconds after it has
// gone they come again.
TEST_F(HintGameTest, AnObjectiveOnScreenLocksTheHintsUntilFourSecondsAfterItGoes) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Single()->SetActiveObjective("&Tutorial_Checkpoint&", false);
  EXPECT_TRUE(Manager()->IsLocked());
  Manager()->EnableHint("tut_checkpoint");
  EXPECT_EQ(Manager()->GetCurrentHint(), nullptr);
  Single()->SetActiveObjectiveNull();
  Seconds(3.9);
  EXPECT_TRUE(Manager()->IsLocked());
  Seconds(0.2);
  EXPECT_FALSE(Manager()->IsLocked());
  EXPECT_EQ(Manager()->GetCurrentHint(), HintNamed("tut_checkpoint"));
}

// Saved while a timed hint shows and the hints are locked, the game loads
// into the level loaded afresh: the same hint shows, goes at its time, and
// the lock and the used hint come back.
TEST_F(HintGameTest, ASavedGameBringsBackTheShownHintTheLockAndTheUsedHints) {
  ASSERT_NO_FATAL_FAILURE(Boot());
  Enable("CheckpointLesson");
  StepUntil([&] { return Manager()->GetCurrentHint() != nullptr; }, 120);
  ASSERT_EQ(Manager()->GetCurrentHint(), HintNamed("tut_checkpoint"));
  HintNamed("tut_boost")->MarkUsed();
  Seconds(2.0);
  Manager()->Lock(-1.0f);
  Manager()->EnableHint("tut_checkpoint");
  ASSERT_EQ(Manager()->GetCurrentHint(), nullptr) << "locking took it down";
  HintNamed("tut_checkpoint")->SetEnabled(true);
  // A pause-game hint still shows through the lock.
  Manager()->EnableHint("tut_boost_stop");
  ASSERT_EQ(Manager()->GetCurrentHint(), HintNamed("tut_boost_stop"));
  SgMemory image;
  ASSERT_EQ(SgController::GetInstance().SaveGame(Module(), "", &image, nullptr, L"", nullptr), SgResult::kOk);
  engine::UnloadLevel(Module());
  auto* fresh = dynamic_cast<BrimelModule*>(engine::LoadModule("Data/Maps/Tutorial/Tutorial.exp"));
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(SgController::GetInstance().LoadGame("", &image, fresh, false, false), SgResult::kOk);
  auto* mode = dynamic_cast<GameModeSingle*>(fresh->GetCurrentGameMode());
  ASSERT_NE(mode, nullptr);
  auto* manager = dynamic_cast<HintManager*>(mode->GetHintManager());
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->IsStarted());
  EXPECT_TRUE(manager->IsLocked());
  // The used hint was retired before the save; no second set from the file.
  ASSERT_EQ(manager->GetActiveHints().size(), 3u);
  ASSERT_EQ(manager->GetRetiredHints().size(), 1u);
  EXPECT_EQ(manager->GetRetiredHints()[0]->GetHintName(), "tut_boost");
  EXPECT_TRUE(manager->GetRetiredHints()[0]->IsUsed());
  Hint* stop = manager->FindActiveHint("tut_boost_stop");
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(manager->GetCurrentHint(), stop);
  EXPECT_TRUE(stop->IsShown());
  EXPECT_EQ(stop->GetManager(), manager);
  ASSERT_EQ(stop->GetReleaseConditions()->GetCount(), 1);
  EXPECT_TRUE(manager->FindActiveHint("tut_checkpoint")->IsEnabled());
  // Unlocked, the checkpoint hint waits behind the pause-game hint, then
  // for the ten seconds it keeps between showings.
  Hint* checkpoint = manager->FindActiveHint("tut_checkpoint");
  EXPECT_EQ(checkpoint->GetUseCount(), 1);
  const float allowed = checkpoint->GetNextAllowedTime();
  EXPECT_GT(allowed, fresh->GetTime());
  manager->UnLockHints();
  EXPECT_EQ(manager->GetCurrentHint(), stop);
  stop->Deactivate();
  for (int i = 0; i < 900 && manager->GetCurrentHint() == nullptr; ++i) Frames(1);
  EXPECT_EQ(manager->GetCurrentHint(), checkpoint);
  EXPECT_GE(fresh->GetTime(), allowed);
  engine::UnloadLevel(fresh);
}

// A hints file of the test's own in place of the bundled one: two plain
// hints, a high-priority one, a pause-game one, one that game events switch,
// and one whose name carries a quote.
constexpr const char* kRulesHints = R"(!DurationTimePerChar(f)
!Hint(s)
!Text(s)
!EnableOnGameEvent(i)
!DisableOnGameEvent(i)
!CancelOnGameEvent(i)
!PauseGame()
!HighPriority()
!DurationTime(f)
!OneUse()
!AutoDurationTime()
!MultipleUseLimit(i)
Hint("first") {
  Text("&Tutorial_Checkpoint&")
  DurationTime(-1.0)
}
Hint("second") {
  Text("&Tutorial_Checkpoint&")
  DurationTime(-1.0)
}
Hint("urgent") {
  Text("&Tutorial_Checkpoint&")
  HighPriority()
  DurationTime(-1.0)
}
Hint("stop") {
  Text("&Tutorial_BoostStop&")
  PauseGame()
}
Hint("evented") {
  Text("&Tutorial_Checkpoint&")
  EnableOnGameEvent(5)
  DisableOnGameEvent(6)
  CancelOnGameEvent(7)
  DurationTime(-1.0)
}
Hint("say \"hi\") Lock(1") {
  Text("&Tutorial_Checkpoint&")
  OneUse()
}
Hint("long") {
  Text("&Tutorial_Long&")
  AutoDurationTime()
}
Hint("twice") {
  Text("&Tutorial_Checkpoint&")
  MultipleUseLimit(2)
  DurationTime(1.0)
}
Hint("markers") {
  Text("&Tutorial_Markers&")
}
)";

class HintRulesGameTest : public HintGameTest {
 protected:
  void BootWithRules() {
    WriteDataFile("data/hints.scr", kRulesHints);
    ASSERT_NO_FATAL_FAILURE(Boot());
  }
  static Hint* Current() { return dynamic_cast<Hint*>(Manager()->GetCurrentHint()); }
  void Settle() { Frames(2); }
};

TEST_F(HintRulesGameTest, PriorityDecidesWhichHintShowsAndThePauseGameHintIsNeverInterrupted) {
  ASSERT_NO_FATAL_FAILURE(BootWithRules());
  HintManager* manager = Manager();
  // Both ready when the manager looks: the one earlier in the file shows,
  // whichever was enabled first.
  HintNamed("second")->SetEnabled(true);
  HintNamed("first")->SetEnabled(true);
  manager->CheckHints();
  EXPECT_EQ(Current(), HintNamed("first"));
  manager->EnableHint("urgent");
  Settle();
  EXPECT_EQ(Current(), HintNamed("urgent")) << "a high-priority hint takes over a plain one";
  EXPECT_FALSE(HintNamed("first")->IsEnabled());
  manager->EnableHint("stop");
  Settle();
  EXPECT_EQ(Current(), HintNamed("stop")) << "the pause-game hint takes over";
  EXPECT_FALSE(HintNamed("urgent")->IsShown());
  manager->EnableHint("urgent");
  Settle();
  EXPECT_EQ(Current(), HintNamed("stop")) << "nothing takes over a pause-game hint";
  EXPECT_TRUE(HintNamed("stop")->IsShown());
}

TEST_F(HintRulesGameTest, TimesUsesAndKeyMarkersComeFromTheHintsDescription) {
  ASSERT_NO_FATAL_FAILURE(BootWithRules());
  engine::Tools().SetTextEntry("Tutorial_Long", std::wstring(400, L'a').c_str(), 0);
  engine::Tools().SetTextEntry("Tutorial_Markers", L"Go %KEY(_ACTION_BOOST), not %KEY(_ACTION_JUMP) or %KEY(_ACTION_BOOST", 0);
  HintManager* manager = Manager();
  // 400 characters would stand 26 s: the longest a hint stands is 15 s.
  ASSERT_NE(HintNamed("long"), nullptr);
  manager->EnableHint("long");
  ASSERT_EQ(Current(), HintNamed("long"));
  const double shown = Now();
  for (int i = 0; i < 1200 && Current(); ++i) Frames(1);
  EXPECT_NEAR(Now() - shown, 15.0, 0.05);
  // Shown twice at most: after the first it waits disabled, after the
  // second it is used.
  Hint* twice = HintNamed("twice");
  for (int showing = 1; showing <= 2; ++showing) {
    manager->EnableHint("twice");
    ASSERT_EQ(Current(), twice) << showing;
    for (int i = 0; i < 120 && Current(); ++i) Frames(1);
    EXPECT_EQ(twice->GetUseCount(), showing);
    EXPECT_EQ(twice->IsUsed(), showing == 2) << showing;
    EXPECT_FALSE(twice->IsEnabled() && showing == 1);
  }
  // The boost marker takes the key; an action without a plain key and a
  // marker left open stay as written.
  qrv::wstring text;
  HintNamed("markers")->GetText(text);
  const std::wstring key = g_pGameInputController->GetAction(BoostListener::kBoost)->GetDisplayText().c_str();
  ASSERT_FALSE(key.empty());
  EXPECT_EQ(std::wstring(text.c_str()), L"Go " + key + L", not %KEY(_ACTION_JUMP) or %KEY(_ACTION_BOOST");
}

TEST_F(HintRulesGameTest, AStoppedManagerPicksNothingAndStartingAgainAloneStillPicksNothing) {
  ASSERT_NO_FATAL_FAILURE(BootWithRules());
  HintManager* manager = Manager();
  manager->Stop();
  HintNamed("first")->SetEnabled(true);
  EXPECT_TRUE(manager->TryShowNext());
  Frames(130);
  EXPECT_EQ(Current(), nullptr);
  manager->Start(0);
  EXPECT_EQ(Current(), nullptr);
  manager->CheckHints();
  EXPECT_EQ(Current(), HintNamed("first"));
  // The mode's end of the level stops the hints and takes the shown one down.
  Mode()->StopHints();
  EXPECT_FALSE(HintNamed("first")->IsShown());
}

TEST_F(HintRulesGameTest, GameEventsThroughTheModeEnableDisableAndCancelHints) {
  ASSERT_NO_FATAL_FAILURE(BootWithRules());
  Hint* evented = HintNamed("evented");
  Mode()->HandHintEvent(5);
  EXPECT_EQ(Current(), evented);
  // A cancel while shown leaves it enabled.
  Mode()->HandHintEvent(7);
  EXPECT_TRUE(evented->IsEnabled());
  EXPECT_EQ(Current(), evented);
  Mode()->HandHintEvent(6);
  EXPECT_EQ(Current(), nullptr) << "disabled while shown: taken down";
  // Repeatable without a limit, it waits disabled: a cancel now disables it
  // before it could show again.
  Mode()->HandHintEvent(5);
  EXPECT_EQ(Current(), evented);
  Mode()->DeactivateCurrentHint();
  evented->SetEnabled(true);
  Mode()->HandHintEvent(7);
  EXPECT_FALSE(evented->IsEnabled());
}

TEST_F(HintRulesGameTest, UsedHintsAreWrittenToTheWriteDirectoryEscapedAndReadBackIntoTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(BootWithRules());
  HintManager* manager = Manager();
  ASSERT_TRUE(manager->SaveUsedHints());
  // The test's folder is the game's write directory.
  const std::filesystem::path written = dir_ / "used_hints.scr";
  auto read = [&] {
    std::ifstream in(written, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(), "!Hint(s)\r\n\r\n");
  Hint* quoted = HintNamed("say \"hi\") Lock(1");
  ASSERT_NE(quoted, nullptr);
  manager->EnableHint(quoted->GetHintName());
  Settle();
  manager->DeactivateCurrent();
  HintNamed("stop")->MarkUsed();
  ASSERT_TRUE(manager->SaveUsedHints());
  EXPECT_EQ(read(), "!Hint(s)\r\n\r\nHint(\"say \\\"hi\\\") Lock(1\")\r\nHint(\"stop\")\r\n");
  EXPECT_FALSE(fs::exists("data/used_hints.scr")) << "the data folder is never written";
  // Enabling a used, retired hint changes nothing.
  manager->EnableHint("stop");
  EXPECT_EQ(Current(), nullptr);
  EXPECT_FALSE(HintNamed("stop"));

  // A level loaded afresh reads the list back: both are used and retired.
  const int before = manager->GetID();
  BrimelGame::LoadLevel("", nullptr);
  for (int i = 0; i < 600 && !(Single() && Single()->IsActive() && Manager() && Manager()->GetID() != before); ++i) {
    Frames(1);
  }
  ASSERT_NE(Manager(), nullptr);
  ASSERT_NE(Manager()->FindActiveHint("stop"), nullptr);
  Manager()->LoadUsedHints();
  EXPECT_EQ(Manager()->FindActiveHint("stop"), nullptr);
  EXPECT_EQ(Manager()->FindActiveHint("say \"hi\") Lock(1"), nullptr);
  EXPECT_EQ(Manager()->GetRetiredHints().size(), 2u);
  EXPECT_FALSE(Manager()->IsLocked()) << "a name never becomes a keyword";
}

}  // namespace
}  // namespace hint_game_test
