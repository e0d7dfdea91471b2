/*
 * Finds the map registry through the level an object stands in, and derives a marker's label, side
 * and texture from what a location answers, keeping no state of its own.
 */
#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"

#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

IObjectivesMapRegistry* LevelObjectivesMaps(const IGSObject* object) {
  const auto* level = object ? dynamic_cast<const IObjectivesManagerLevel*>(object->GetLevel()) : nullptr;
  return level ? dynamic_cast<IObjectivesMapRegistry*>(level->GetObjectivesManager()) : nullptr;
}

std::wstring LocationDisplayText(const IObjectiveLocation& location) {
  const std::string key = location.GetLocationTextKey();
  std::wstring text = g_pTools ? std::wstring(g_pTools->TranslateText(key.c_str()).c_str()) : std::wstring();
  const int number = location.GetNetObjectiveNumber();
  // Number 0 on the text "Alpha" gives "Alpha. 1"; without g_pTools the text is empty and the
  // label is just ". 1".
  if (location.ShowsLocationNumber() && number >= 0) text += L". " + std::to_wstring(number + 1);
  return text;
}

int LocationGroup(const IObjectiveLocation& location) {
  const int team = location.GetNetObjectiveTeam();
  // A team of 0 counts as an answer too, so the icon type decides only when the team is negative.
  if (team >= 0) return team;
  switch (location.GetLocationIconType()) {
    case 1:
    case 6:
    case 9:
    case 11:
      return 2;
    case 3:
    case 7:
    case 10:
    case 12:
      return 1;
    default:
      return 0;
  }
}

std::string LocationIconTexture(const IObjectiveLocation& location, const ILevel* level) {
  const std::string typeTexture = location.GetIconTypeTexture();
  const std::string own = typeTexture + "_" + location.GetIconTextureSuffix();
  return level && level->IsUITextureLoaded(own.c_str()) ? own : typeTexture;
}
