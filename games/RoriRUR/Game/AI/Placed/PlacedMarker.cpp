/*
 * Switches the game's debug display, then wakes the marker without collision or puts it to sleep;
 * in the editor its activation stays untouched.
 */
#include "games/RoriRUR/Game/AI/Placed/PlacedMarker.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

void SetMarkerVisibleInGame(ControlObject& marker, bool visible) {
  if (g_pGame) g_pGame->SetRenderDebugVis(visible);
  if (g_pGame && g_pGame->IsGameInEditor()) return;
  if (!visible) {
    marker.DeactivateOnModule();
    return;
  }
  marker.ActivateOnModule();
  marker.ClearFlag(kControlFlagCollision);
}
