/*
 * Drives the arena pointer from the race: shown at the start, aimed at the target on each Update,
 * and switched to its success look on request. Missing widgets are skipped, so the HUD may be
 * null.
 */
#include "race/GameModes/Multiplayer/ArenaPointerHud.h"

#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Modes/HUDArenaPointer.h"
#include "race/HUD/Widgets/Popups/HUDIntroCutScene.h"

namespace arena_pointer_hud {
namespace {
constexpr float kMetresPerUnit = 0.01f;

HUDArenaPointer* PointerOf(HUDManagerKelvo* hud) { return hud ? hud->GetArenaPointer() : nullptr; }
}  // namespace

void ShowAtRaceStart(HUDManagerKelvo* hud) {
  if (HUDArenaPointer* pointer = PointerOf(hud)) pointer->ShowPointer();
  if (HUDIntroCutScene* intro = hud ? hud->GetIntroCutScene() : nullptr) intro->Hide();
}

void PlaySuccess(HUDManagerKelvo* hud) {
  if (HUDArenaPointer* pointer = PointerOf(hud)) pointer->ShowSuccess();
}

// If the pointer, level, camera, target or racer's body is missing, the widget keeps its last
// state.
void Update(HUDManagerKelvo* hud, ILevel* level, IRaceModeRacer* racer, IControlObject* target, bool racing) {
  HUDArenaPointer* pointer = PointerOf(hud);
  IControlObject* body = racer ? racer->GetRacerBody() : nullptr;
  if (!pointer || !level || !level->GetViewCamera(0) || !target || !body) return;
  const vec3 at = target->GetWorldPosition();
  // A gap of 2500 units is passed on as 25 metres.
  pointer->UpdatePointer(at, (at - body->GetWorldPosition()).Length() * kMetresPerUnit);
  if (racing && !racer->IsDead()) {
    pointer->ShowPointer();
  } else {
    pointer->Hide();
  }
}

}  // namespace arena_pointer_hud
