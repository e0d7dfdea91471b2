// The debug-information table built from the library's class records, when
// a record's fields callback registers further records while the list is
// being walked (an interface kept in a function's static does).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestClasses.h"
#include "games/GameEngine/DebugInfoTable.h"
#include "platform/engine/core/rtti.h"

namespace game_engine_test {
namespace {

std::vector<CRTTI*>* g_walked = nullptr;
std::vector<std::unique_ptr<CRTTI>>* g_late = nullptr;

// Enough records that the walked list must grow its storage.
void RegisterLateRecords() {
  for (int i = 0; i < 64; ++i) {
    const std::string name = "LateWalkedRecord" + std::to_string(i);
    g_late->push_back(std::make_unique<CRTTI>(name.c_str(), kTestIdFirst + 0xC0 + i, nullptr, nullptr, nullptr,
                                              nullptr, false, false, 8));
    g_walked->push_back(g_late->back().get());
  }
}

TEST(DebugInfoFromRecordsTest, RecordsRegisteredByAFieldsCallbackDuringTheWalkAreTakenToo) {
  std::vector<std::unique_ptr<CRTTI>> late;
  std::vector<CRTTI*> walked;
  walked.shrink_to_fit();
  g_walked = &walked;
  g_late = &late;
  CRTTI first("WalkFirstRecord", kTestIdFirst + 0xBE, &RegisterLateRecords, nullptr, nullptr, nullptr, false, false, 8);
  CRTTI second("WalkSecondRecord", kTestIdFirst + 0xBF, nullptr, nullptr, nullptr, nullptr, false, false, 8);
  walked = {&first, &second};

  DebugInfoTable table;
  FillDebugInfoFromRecords(table, walked);
  g_walked = nullptr;
  g_late = nullptr;

  ASSERT_EQ(walked.size(), 66u) << "the callback ran once";
  for (const CRTTI* record : walked) EXPECT_TRUE(table.HasClass(record->GetClassNameA())) << record->GetClassNameA();
}

}  // namespace
}  // namespace game_engine_test
