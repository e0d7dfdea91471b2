#pragma once
// The ways of blocking the designer's activities against the few events
// that tell them apart: each check gives the answers its brain expects.

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

#include "games/RoriRUR/Game/AI/Scenarios/Editor/EditorScenarios.h"

namespace editor_blocking {

inline constexpr int kEvents[] = {_EV_EDITOR_ACTIVITY, _EV_SCENARIO_END, _EV_MICRO_BEHAVIOR_END, _EV_STOPPED_BURNING,
                                  _EV_NOISE_EXPLOSION};

struct Case {
  editor_scenarios::Blocking variant;
  bool blocks[std::size(kEvents)];
};

inline void ExpectBlocking(AIController* controller, std::initializer_list<Case> cases) {
  for (const Case& c : cases)
    for (size_t i = 0; i < std::size(kEvents); ++i)
      EXPECT_EQ(editor_scenarios::Blocks(c.variant, controller, kEvents[i]), c.blocks[i])
          << "variant " << static_cast<int>(c.variant) << " event " << kEvents[i];
}

}  // namespace editor_blocking
