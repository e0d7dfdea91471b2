#include "ModuleTestClasses.h"

#include "platform/engine/host_call_log.h"

namespace kelvo_test {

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

}  // namespace kelvo_test
