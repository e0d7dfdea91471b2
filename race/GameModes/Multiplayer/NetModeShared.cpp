/*
 * Looks up the simple race's result screen and sends lists of ints to every client as one message.
 */
#include "race/GameModes/Multiplayer/NetModeShared.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"

namespace net_modes {

int SimpleRaceResultScreenId() {
  const auto* host = dynamic_cast<const IModuleMenuHost*>(g_GameMenuModules.mainMenuModule);
  return host ? host->GetMenuScreenId("MenuInGameResultSimpleRace.xui") : -1;
}

// No count is written, so the receiver must know how many ints to read and in which order.
bool SendIntsToAll(bool opened, std::initializer_list<int32_t> values) {
  if (!opened) return false;
  CNetMessageWriter& out = engine::Network().GetMessageWriter();
  for (int32_t value : values) out.WriteInt32(value);
  engine::Network().SendToAll();
  return true;
}

}  // namespace net_modes
