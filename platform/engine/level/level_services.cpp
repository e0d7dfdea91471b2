// Engine answers the level base asks for: the display's size, resource packs,
// named values of the host services and the finishing of created objects.

#include "platform/engine/media/game_requests.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/services/tools.h"

int IGame::GetScreenWidth() const { return engine::GameRequests().screenWidth; }
int IGame::GetScreenHeight() const { return engine::GameRequests().screenHeight; }
// Layouts are authored for 1280 x 720.
float IGame::GetScreenResolutionScale(int axis) const {
  return axis == 2 ? static_cast<float>(GetScreenHeight()) / 720.0f : static_cast<float>(GetScreenWidth()) / 1280.0f;
}
bool IGame::IsAnyRPackLoaded() const { return engine::GameRequests().loadedRPacks > 0; }

void IGSObject::InitObject(IGSObject* parent) {
  (void)parent;
  OnPostCreate();
}

float CTools::GetNamedValue(const char* name) {
  const EngineVariable value = engine::GetEngineVariable(name);
  if (value.kind == EngineVariable::Kind::Float) return value.floatValue;
  if (value.kind == EngineVariable::Kind::Int) return static_cast<float>(value.intValue);
  return 0.0f;
}
