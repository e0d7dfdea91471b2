#include "ModuleTestClasses.h"

namespace kelvo_test {

std::vector<std::string>& ModuleTestLog() {
  static std::vector<std::string> log;
  return log;
}

CRTTIGameScript<TestRaceMode> TestRaceMode::s_RTTI("TestRaceMode", 0x2F8A1, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestModuleChild> TestModuleChild::s_RTTI("TestModuleChild", 0x2F8A2, &NoRTTIFields,
                                                         &GameObject::s_RTTI);

}  // namespace kelvo_test
