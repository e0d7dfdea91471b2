/*
 * Keeps the single pointer through which the engine reaches the game's title data, without owning
 * the object.
 */
#include "platform/engine/services/live_spa_data.h"

namespace engine {
namespace {
ILiveSpaGameData*& TitleDataSlot() {
  static ILiveSpaGameData* data = nullptr;
  return data;
}
}  // namespace

ILiveSpaGameData* TitleData() { return TitleDataSlot(); }
void SetTitleData(ILiveSpaGameData* data) { TitleDataSlot() = data; }
}  // namespace engine
