/*
 * Writes a level file that sets one float, boots that level and checks the resulting module's
 * name, float value and view id.
 */
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

#include <gtest/gtest.h>

#include "LevelModuleFixture.h"
#include "platform/engine/core/host_call_log.h"

namespace kelvo_test {
namespace {

class BrimelModuleTest : public LevelModuleFixture {};

TEST_F(BrimelModuleTest, ALevelNamingTheModuleLoadsAsTheRunningModule) {
  WriteLevel("Storm", "float(\"m_fRainMaxLightningDelay\", 20)\n");
  BrimelModule* module = BootWithLevel("Storm");
  // A null module ends the test here, because the checks below dereference it.
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(std::string(module->GetName()), "BrimelModule");
  EXPECT_FLOAT_EQ(module->m_fRainMaxLightningDelay, 20.0f);
  EXPECT_GE(module->GetMainViewId(), 0);
}

}  // namespace
}  // namespace kelvo_test
