// Conditions on what the player and the game are doing, on the bundled Oval
// with a rider pawn the module takes as its player.
#include <gtest/gtest.h>

#include "games/RoriRUR/Game/Actors/PlayerBeingKelvo.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "scripting/LevelScript/Control/GameStateConditions.h"
#include "tests/race/Track/Sensors/OvalZoneFixture.h"

namespace track_test {
namespace {

// Conditions are placed in the level as script text, the Oval boots with them, and the tests ask
// them by name while changing the state they look at. That state lives outside the conditions: the
// input settings and the developer options for the controller, the single-player module for the
// movie, the placed trigger object for its interaction. Boot has to succeed before a condition can
// be asked, since the names resolve to objects of the booted level.
constexpr const char* kStateScript = R"(
object("PlayerBeingKelvo", "Rider")
object("TriggerObject", "Gate")
object("cnd_IsActionExecuting", "NoObject") {
  enum("eAction", "ETriggerActionBase::_UNKNOWN")
}
object("cnd_IsActionExecuting", "GateIdle") {
  ref("cObject", "Gate")
  enum("eAction", "ETriggerActionBase::_UNKNOWN")
}
object("cnd_IsActionExecuting", "GateOpening") {
  ref("cObject", "Gate")
  enum("eAction", "ETriggerAction::_OPEN")
}
object("cnd_IsAlternateFireOn", "AltFire")
object("cnd_ActiveTriggerForPlayer", "AimsAtGate") {
  ref("m_Target", "Gate")
}
object("cnd_Controller", "OnPc")
object("cnd_Controller", "OnPad") {
  bool("m_IsPcController", 0)
}
object("cnd_IsSkippingMovie", "Skipping")
object("cnd_IsPlayerInTransport", "Riding")
)";

class GameStateConditionsGameTest : public OvalZoneFixture {
 protected:
  // Null stands both for a failed boot and for a missing rider, so one ASSERT_NE in the test
  // covers the two.
  PlayerBeingKelvo* Boot() {
    if (!BootOvalWith(kStateScript)) return nullptr;
    auto* rider = Named<PlayerBeingKelvo>("Rider");
    if (rider) Single()->SetPlayer(rider);
    return rider;
  }
  void TearDown() override {
    // The option is a global that outlives the test, so it is put back here, where an early end of
    // the test body cannot skip it.
    g_DeveloperOptions.ForceGamepadInput = false;
    OvalZoneFixture::TearDown();
  }
  // The name must be that of a condition in kStateScript, because the result of the lookup is used
  // at once.
  static bool Holds(const char* name) { return Named<Condition>(name)->Evaluate(nullptr); }
};

TEST_F(GameStateConditionsGameTest, TheControllerInUseIsThePcOneOnlyInTheMouseModesAndWhenNoPadIsForced) {
  ASSERT_NE(Boot(), nullptr);
  ASSERT_TRUE(g_pSettings && g_pSettings->GetInputSettings());
  InputSettings* input = g_pSettings->GetInputSettings();
  const int kept = input->m_PadPreset;
  const struct {
    int mode;
    bool forced;
    // Modes 0 and 5 count as the PC controller, 1 and 7 as a pad. The last case repeats mode 0
    // with the pad forced, so the force alone turns the answer from true to false.
    bool pc;
  } cases[] = {{0, false, true}, {5, false, true}, {1, false, false}, {7, false, false}, {0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    input->m_PadPreset = c.mode;
    g_DeveloperOptions.ForceGamepadInput = c.forced;
    EXPECT_EQ(Holds("OnPc"), c.pc);
    // OnPad differs from OnPc in m_IsPcController being 0, which asks the opposite question, so
    // the two must disagree in all the cases.
    EXPECT_EQ(Holds("OnPad"), !c.pc);
  }
  input->m_PadPreset = kept;
}

TEST_F(GameStateConditionsGameTest, SkippingAMovieHoldsFromTheRequestToTheMoviesEnd) {
  ASSERT_NE(Boot(), nullptr);
  BrimelModuleSingle* module = Single();
  EXPECT_FALSE(Holds("Skipping"));
  module->BeginSkippableMovie(Named<IGSObject>("Gate"));
  EXPECT_FALSE(Holds("Skipping")) << "a movie plays, nobody skips it";
  module->RequestMovieSkip();
  EXPECT_TRUE(Holds("Skipping"));
  module->EndSkippableMovie();
  EXPECT_FALSE(Holds("Skipping"));
}

// The race's rider is no player being and offers no weapon controller or
// player interface, and no transports run: those questions answer false.
TEST_F(GameStateConditionsGameTest, TheTriggerObjectsInteractionAndTheQuestionsNobodyInTheRaceAnswers) {
  ASSERT_NE(Boot(), nullptr);
  Seconds(0.2);
  // NoObject asks for the same _UNKNOWN action as GateIdle but refers to no object. The missing
  // reference alone makes it false.
  EXPECT_FALSE(Holds("NoObject"));
  EXPECT_TRUE(Holds("GateIdle")) << "an idle trigger object executes no interaction";
  EXPECT_FALSE(Holds("GateOpening"));
  EXPECT_FALSE(Holds("AltFire"));
  EXPECT_FALSE(Holds("AimsAtGate"));
  EXPECT_FALSE(Holds("Riding"));
}

}  // namespace
}  // namespace track_test
