#pragma once
// The game's record of every save the engine's save manager writes: the level
// file the save was made in, so that the save menus can tell story, extra and
// developer saves apart without loading them. A save made with no level
// running (the profile's own data) is marked as not a level save.

#include "platform/engine/save/save_manager.h"

class SaveGameDescGenerator final : public ISaveDescriptionGenerator {
 public:
  bool DescribeSave(const char* name, SaveDescriptionRecord& record) override;
};
