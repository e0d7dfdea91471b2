/*
 * Gives the doubles their run-time type entries and the behaviour that needs the level modules or
 * the scheduler. A pawn or a mode created in a level registers itself with that level's module, so
 * a test gets a working player or mode just by having the object created. What the doubles do goes
 * as text into one shared log, whose order the tests can read. A HUD fade also schedules its
 * completion call.
 */
#include "SingleModuleTestClasses.h"

#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"

#include <cstdio>

#include "platform/engine/core/scheduler.h"

namespace kelvo_test {

// One log for the whole process, made on first use; the fixture's SetUp empties it so that no test
// sees another's events.
std::vector<std::string>& SingleTestLog() {
  static std::vector<std::string> log;
  return log;
}

void TestPlayerPawn::OnPostCreate() {
  ControlObject::OnPostCreate();
  // In a level with another kind of module, or with no level, the cast gives null and the pawn
  // stays unannounced.
  if (auto* module = dynamic_cast<BrimelModuleSingle*>(GetLevel())) module->TellGameModeObject(this);
}

// A mode binds itself to the module that created it.
void TestKelvoMode::OnCreate() {
  SingleTestLog().push_back("mode: created");
  // The mode is bound before its vehicle is created, so the module already knows it when the
  // vehicle appears.
  if (auto* module = dynamic_cast<BrimelModule*>(GetLevel())) module->SetCurrentGameMode(this);
  if (ILevel* level = GetLevel()) playerVehicle = level->CreateObject(&TestSandboxVehicle::s_RTTI, true, "PlayerVehicle");
}

// The car description is ignored: each racer gets the same kind of vehicle, without a name.
IGSObject* TestKelvoMode::CreateRacerVehicle(CarInfo*) {
  ILevel* level = GetLevel();
  return level ? level->CreateObject(&TestSandboxVehicle::s_RTTI, true, nullptr) : nullptr;
}

CRTTIGameScript<TestMainMenu> TestMainMenu::s_RTTI("TestMainMenu", 0x2F8C1, &NoRTTIFields, nullptr,
                                                   ILevel::GetNativeClass());
CRTTIGameScript<TestPlayerPawn> TestPlayerPawn::s_RTTI("TestPlayerPawn", 0x2F8C2, &NoRTTIFields,
                                                       &ControlObject::s_RTTI);
CRTTIGameScript<TestKelvoMode> TestKelvoMode::s_RTTI("TestKelvoMode", 0x2F8C3, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestSandboxVehicle> TestSandboxVehicle::s_RTTI("TestSandboxVehicle", 0x2F8C4, &NoRTTIFields,
                                                               &ControlObject::s_RTTI);
CRTTIGameScript<TestDestroyable> TestDestroyable::s_RTTI("TestDestroyable", 0x2F8C5, &NoRTTIFields,
                                                         &GameObject::s_RTTI);
CRTTIGameScript<TestSkipMovie> TestSkipMovie::s_RTTI("TestSkipMovie", 0x2F8C8, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestHudLayers> TestHudLayers::s_RTTI("TestHudLayers", 0x2F8C9, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestFadeModule> TestFadeModule::s_RTTI("TestFadeModule", 0x2F8CA, &NoRTTIFields, nullptr,
                                                       ILevel::GetNativeClass());

// Read when a HUD object is constructed, so it must be set before that; being static, it keeps its
// value until changed back.
bool TestHudLayers::s_StartHidden = false;

void TestHudLayers::FadeLayer(int layer, float seconds, const std::string& text, IGSObject* target,
                              const CRTTIVoidMethod* done) {
  char line[96];
  // Longer texts are cut to fit the 96 bytes, closing quote included.
  std::snprintf(line, sizeof(line), "hud: fade %d %.2f \"%s\"", layer, seconds, text.c_str());
  SingleTestLog().push_back(line);
  // Without both a target and a method the fade is just logged. The layer's shown flag does not
  // change.
  if (target && done) engine::Scheduler().CallIn(target, done, CScheduler::ClockTime(0, GetTime()) + seconds, 0);
}

void TestHudLayers::Note(const char* what, int layer, bool nowShown) {
  SingleTestLog().push_back(std::string("hud: ") + what + " " + std::to_string(layer));
  // A layer outside 0 and 1 is logged but not stored.
  if (layer >= 0 && layer < 2) shown[layer] = nowShown;
}

CRTTIGameScript<TestAimable> TestAimable::s_RTTI("TestAimable", 0x2F8C7, &NoRTTIFields, &ControlObject::s_RTTI);
CRTTIGameScript<TestHumanAI> TestHumanAI::s_RTTI("TestHumanAI", 0x2F8C6, &NoRTTIFields, &GameObject::s_RTTI);

}  // namespace kelvo_test
