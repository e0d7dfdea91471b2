/*
 * Defines the doubles' type records and those of their methods that write to the shared test log.
 * The records are static objects that carry each double's class name, its base class and, for the
 * movie, music and room, a RegisterFields function tying field names to members. TestMusic also
 * works on the game's state: starting makes it the current music, stopping leaves it there, and
 * destruction takes it out again.
 */
#include "ModuleTestClasses.h"

#include <cstdio>

#include "games/RoriRUR/Game/Game/BrimelGame.h"

#include "platform/engine/core/host_call_log.h"

namespace kelvo_test {

// One list serves the whole process and nothing here empties it. LevelModuleFixture::SetUp clears
// it, so that entries of an earlier test do not show up in the next.
std::vector<std::string>& ModuleTestLog() {
  static std::vector<std::string> log;
  return log;
}

// Both note their creation in the host-call log too, so a test sees where
// it fell among the engine requests.
void TestRaceMode::OnCreate() {
  ModuleTestLog().push_back("mode created");
  engine::HostCallLog().Add("test: mode created");
}

void TestModuleChild::OnCreate() {
  ModuleTestLog().push_back("child created");
  engine::HostCallLog().Add("test: child created");
}

CRTTIGameScript<TestRaceMode> TestRaceMode::s_RTTI("TestRaceMode", 0x2F8A1, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestModuleChild> TestModuleChild::s_RTTI("TestModuleChild", 0x2F8A2, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

CRTTIGameScript<TestMenuLevel> TestMenuLevel::s_RTTI("TestMenuLevel", 0x2F8A4, &NoRTTIFields, nullptr,
                                                     ILevel::GetNativeClass());

CRTTIGameScript<TestProximityObject> TestProximityObject::s_RTTI("TestProximityObject", 0x2F8A5, &NoRTTIFields,
                                                                 &ControlObject::s_RTTI);

CRTTIGameScript<TestMovie> TestMovie::s_RTTI("TestMovie", 0x2F8A6, &TestMovie::RegisterFields, &GameObject::s_RTTI);
// The strings are the names a level file uses, so they must stay as they are even if a member is
// renamed.
void TestMovie::RegisterFields() {
  RTTIFields<TestMovie> fields(s_RTTI);
  fields.Value<CRTTIFieldBool>(&TestMovie::bUseLevelTrack, "bUseLevelTrack", "");
  fields.Value<CRTTIFieldBool>(&TestMovie::bNoSubtitles, "bNoSubtitles", "");
  fields.Value<CRTTIFieldBool>(&TestMovie::bNoBlackBelts, "bNoBlackBelts", "");
  fields.Value<CRTTIFieldBool>(&TestMovie::bBreakable, "bBreakable", "");
  fields.Value<CRTTIFieldBool>(&TestMovie::bFreezeGame, "bFreezeGame", "");
  fields.Value<CRTTIFieldBool>(&TestMovie::m_Loop, "m_Loop", "");
  fields.Value<CRTTIFieldFloat>(&TestMovie::fWorldFadeIn, "fWorldFadeIn", "");
  fields.Value<CRTTIFieldFloat>(&TestMovie::fWorldFadeOut, "fWorldFadeOut", "");
  fields.Value<CRTTIFieldFloat>(&TestMovie::fMovieFadeIn, "fMovieFadeIn", "");
  fields.Value<CRTTIFieldFloat>(&TestMovie::fMovieFadeOut, "fMovieFadeOut", "");
  fields.Pointers<std::vector<GameObject*>, GameObject>(&TestMovie::m_FreezedActors, GameObject::s_RTTI,
                                                        "m_FreezedActors", "");
}
CRTTIGameScript<TestMusic> TestMusic::s_RTTI("TestMusic", 0x2F8AE, &TestMusic::RegisterFields, &GameObject::s_RTTI);
void TestMusic::RegisterFields() {
  RTTIFields<TestMusic> fields(s_RTTI);
  fields.String<std::string, &TestMusic::sMusic>("sMusic", "");
  fields.Value<CRTTIFieldInt>(&TestMusic::nLoops, "nLoops", "");
  fields.Value<CRTTIFieldFloat>(&TestMusic::fFadeOutTime, "fFadeOutTime", "");
}
// Takes the current place without stopping the music that held it, whose playing flag stays true.
// The argument goes into the log and has no other effect.
void TestMusic::StartMusic(int how) {
  playing = true;
  stopping = false;
  g_BrimelGameState.currentMusic = this;
  ModuleTestLog().push_back(std::string("music start ") + GetName() + " " + std::to_string(how));
}
// Stops at once: no fade is played, stopping is left alone and the game's current music still
// points here.
void TestMusic::StopMusic() {
  playing = false;
  ModuleTestLog().push_back(std::string("music stop ") + GetName());
}
CRTTIGameScript<TestTimeAndWeather> TestTimeAndWeather::s_RTTI("TestTimeAndWeather", 0x2F8D1, &NoRTTIFields,
                                                               &GameObject::s_RTTI);
void TestTimeAndWeather::StartTransition(float timeOfDay, float weather, float duration) {
  char line[80];
  std::snprintf(line, sizeof(line), "weather to %.5f %.3f over %.1f", timeOfDay, weather, duration);
  ModuleTestLog().push_back(line);
}
// The check matters when another music has started since: that one keeps its place. Without the
// reset the game state would point at a destroyed object.
void TestMusic::OnDestroy() {
  if (g_BrimelGameState.currentMusic == this) g_BrimelGameState.currentMusic = nullptr;
  GameObject::OnDestroy();
}
// Leaves playing and the current music untouched; the log line is the whole effect.
void TestMusic::CancelPendingStart() { ModuleTestLog().push_back(std::string("music cancel ") + GetName()); }
CRTTIGameScript<TestMovieActor> TestMovieActor::s_RTTI("TestMovieActor", 0x2F8AF, &NoRTTIFields, &GameObject::s_RTTI);

CRTTIGameScript<TestWpnLogic> TestWpnLogic::s_RTTI("TestWpnLogic", 0x2F8A7, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<TestWpnAI> TestWpnAI::s_RTTI("TestWpnAI", 0x2F8A8, &NoRTTIFields, &WpnParam::s_RTTI);
CRTTIGameScript<TestRoom> TestRoom::s_RTTI("TestRoom", 0x2F8A9, &TestRoom::RegisterFields, &ControlObject::s_RTTI);
void TestRoom::RegisterFields() {
  RTTIFields<TestRoom> fields(s_RTTI);
  fields.Value<CRTTIFieldVec3>(&TestRoom::vMin, "vMin", "");
  fields.Value<CRTTIFieldVec3>(&TestRoom::vMax, "vMax", "");
}

}  // namespace kelvo_test
