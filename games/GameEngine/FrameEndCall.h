#pragma once
// A script method of an object, called once the frame ends: through the
// game's end-of-frame queue, or the engine's own when no game runs (tools,
// tests).

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/scheduler.h"

inline void CallAtFrameEnd(CRTTIObject* object, const CRTTIVoidMethod* method) {
  const CRTTIVoidFunctor call(object, method);
  if (g_pGame) {
    g_pGame->CallOnFrameEnd(call);
  } else {
    engine::FrameEndQueue().Post(call);
  }
}
