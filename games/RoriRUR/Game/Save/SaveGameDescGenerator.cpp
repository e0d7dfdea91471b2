#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"

#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "platform/engine/level/level.h"

bool SaveGameDescGenerator::DescribeSave(const char* name, SaveDescriptionRecord& record) {
  (void)name;
  const ILevel* level = g_BrimelGameState.activeGameModule;
  record.levelPath = level ? level->GetLevelFileName() : "";
  record.notLevelSave = !level;
  return true;
}
