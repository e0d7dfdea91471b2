// Engine answers the level base asks for: the display's size, resource packs,
// named values of the host services and the finishing of created objects.

#include <map>
#include <string>

#include "platform/engine/level/level.h"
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

namespace {

// By level, kept beside the level rather than in it: few levels ever set one.
std::map<const ILevel*, std::string>& SceneRenderScripts() {
  static std::map<const ILevel*, std::string> scripts;
  return scripts;
}

}  // namespace

void engine::ForgetSceneRenderScript(const ILevel* level) { SceneRenderScripts().erase(level); }

void ILevel::SetSceneRenderScript(const char* script) {
  if (!script || !*script) {
    SceneRenderScripts().erase(this);
    return;
  }
  SceneRenderScripts()[this] = script;
}

const std::string& ILevel::GetSceneRenderScript() const {
  static const std::string none;
  const auto found = SceneRenderScripts().find(this);
  return found == SceneRenderScripts().end() ? none : found->second;
}
