/*
 * Breaks the running level's name into region, track and rest, and passes four calls from in-race
 * screens on to the race's menu background. The background is looked up afresh for each call, so
 * no pointer is kept that could outlive it. Where the menu module or its background is of another
 * class, the lookup gives null and the call does nothing.
 */
#include "race/Menus/MenuBackgroundOverlay.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "platform/engine/level/level.h"

namespace {

// The menu module's background when it is the race's own; it is looked up
// only as a menu shows or leaves, never per frame.
IKelvoMenuBackgroundOverlay* RaceBackground() {
  auto* menu = dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  return menu ? dynamic_cast<IKelvoMenuBackgroundOverlay*>(menu->GetMenuBackground()) : nullptr;
}

// "Data/Maps/Oval/Oval_StartProp.scr": the map is the folder the level lies in.
std::string MapOfLevelFile(const std::string& file) {
  // Either separator counts. In "Data/Maps/Oval/Oval_StartProp.scr" end is 14 and begin is 9, so
  // the four characters from 10, "Oval", are returned.
  const size_t end = file.find_last_of("/\\");
  if (end == std::string::npos) return std::string();
  const size_t begin = file.find_last_of("/\\", end == 0 ? 0 : end - 1);
  return file.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1));
}

}  // namespace

LevelNameParts SplitLevelName(const std::string& name) {
  LevelNameParts parts;
  const size_t first = name.find('_');
  if (first == std::string::npos) {
    parts.track = name;
    return parts;
  }
  parts.region = name.substr(0, first);
  const size_t second = name.find('_', first + 1);
  // The first two underscores split the name: "A_B_C_D" gives "A", "B" and "C_D", while "A_B"
  // leaves rest empty.
  parts.track = name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  if (second != std::string::npos) parts.rest = name.substr(second + 1);
  return parts;
}

LevelNameParts GetLevelNameParts() {
  // A network game without server info falls through to the level file; with no level either, all
  // three parts are empty.
  if (g_pGame && g_pGame->IsNetGame()) {
    if (INetServerRunningInfo* server = GetRunningServerInfo()) return SplitLevelName(server->GetMapName());
  }
  ILevel* level = g_BrimelGameState.activeGameModule;
  return level ? SplitLevelName(MapOfLevelFile(level->GetLevelFileName())) : LevelNameParts{};
}

void EnterMenuBackgroundOverlay() {
  if (IKelvoMenuBackgroundOverlay* background = RaceBackground()) background->RunOverlayPanelIn();
}

void LeaveMenuBackgroundOverlay() {
  if (IKelvoMenuBackgroundOverlay* background = RaceBackground()) background->RunOverlayPanelOut();
}

void ShowInGameMenuBackground() {
  if (IKelvoMenuBackgroundOverlay* background = RaceBackground()) background->ShowInGameFrames();
}

void StopInGameMenuBackgroundFilm() {
  if (IKelvoMenuBackgroundOverlay* background = RaceBackground()) background->StopInGameFilm();
}
