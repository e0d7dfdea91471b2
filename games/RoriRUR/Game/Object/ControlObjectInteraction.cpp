/*
 * Marks both objects for saving unless a network game is running, then passes the change to the
 * second one; a null on either side does nothing.
 */
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"

void ModifyInteraction(IControlObject* object, IControlObject* other, int flag) {
  if (!object || !other) return;
  if (!g_pGame || !g_pGame->IsNetGame()) {
    for (IControlObject* placed : {object, other}) {
      if (auto* gameObject = dynamic_cast<GameObject*>(placed)) gameObject->SetMarks(SaveMarks::kSaveable);
    }
  }
  other->NativeModifyInteraction(object, flag);
}
