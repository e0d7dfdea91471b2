#pragma once
// The race server of the bundled quarry track, booted through the engine,
// for the action framework's network pieces: how to find what a machine's
// level holds.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/level.h"
#include "platform/engine/media/fx_manager.h"
#include "tests/race/GameModes/Multiplayer/NetRaceFixture.h"

namespace kelvo_test {

class NetFrameworkGameFixture : public NetRaceFixture {
 protected:
  template <typename T>
  static std::vector<T*> ObjectsOn(IGSObject* level) {
    std::vector<T*> found;
    for (IGSObject* object : engine::ObjectManager().GetObjects()) {
      if (auto* typed = dynamic_cast<T*>(object); typed && object->GetLevel() == level) found.push_back(typed);
    }
    return found;
  }
  ILevel* ServerLevel() { return CurrentRaceMode() ? dynamic_cast<ILevel*>(CurrentRaceMode()->GetLevel()) : nullptr; }
  static int CountRequests(const char* path) {
    const std::vector<std::string>& asked = engine::FXManager().GetTemplateRequests();
    return static_cast<int>(std::count(asked.begin(), asked.end(), std::string(path)));
  }
};

}  // namespace kelvo_test
