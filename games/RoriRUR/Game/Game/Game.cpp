/*
 * Turns the command line and the developer file into settings, then applies them when the game
 * initialises: the free camera, the fonts, the render switches and a recording that was asked for.
 * The options must be read before OnInitialize, which looks at them only once. Levels later borrow
 * the free camera and give it back through g_GameDeveloperState, and the flags kept there decide
 * who deletes it at the end.
 */
#include "games/RoriRUR/Game/Game/Game.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameFonts.h"
#include "platform/engine/media/game_requests.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

CRTTIGameScript<Game> Game::s_RTTI("Game", Game::kClassId, &NoRTTIFields, &GameObject::s_RTTI,
                                   IGame::GetNativeClass());

GameDeveloperState g_GameDeveloperState;
bool g_bNetTimerToggleBlocked = false;
Game* g_pCurrentGame = nullptr;

namespace {

// A live object of the class is reused before a new one is made, so calling this again adds no
// second level. The result is null when the class is not registered.
IGSObject* FindOrCreateDeveloperLevel(Game& game) {
  CRTTI* record = FindGameClass("DeveloperLevel");
  if (!record) return nullptr;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (object->GetRTTI()->FromClass(record)) return object;
  }
  return game.CreateObject(record, true, nullptr);
}

}  // namespace

namespace game_paths {

// Leading slashes and drives are tested on the raw text, climbing on the normalized one. A
// normalized "../b" fails, while "..b" passes, because only a whole ".." step counts.
bool IsContainedPath(const char* path) {
  if (!path || !*path) return false;
  if (path[0] == '/' || path[0] == '\\') return false;
  if (std::strlen(path) >= 2 && path[1] == ':') return false;
  const std::string normalized = fs::path_normalize(path);
  if (normalized.empty()) return false;
  return normalized != ".." && normalized.rfind("../", 0) != 0;
}

}  // namespace game_paths

Game::Game() {
  g_pCurrentGame = this;
  AddUIClassIdRange(kFirstUIClassId, kLastUIClassId);
}

Game::~Game() {
  // Another Game may have taken the pointer since; only its present holder clears it.
  if (g_pCurrentGame == this) g_pCurrentGame = nullptr;
}

// Both ends are excluded: 131150 to 131191 answer true, 131149 and 131192 answer false.
bool Game::IsReservedUIClassId(int classId) { return classId > kFirstUIClassId && classId < kLastUIClassId; }

void Game::LoadConfiguration(char** arguments, int count) {
  SetGameName("Generic Orvenhal game");
  debugConfigPath = "debugconf.scr";
  if (arguments && count > 0) {
    ParseCommandLine(arguments, count);
    // The last accepted argument wins, and a refused one leaves the path found so far in place.
    for (int i = 0; i < count; ++i) {
      const char* argument = arguments[i];
      if (!argument) continue;
      if (std::strncmp(argument, "-debugconf=", 11) != 0 && std::strncmp(argument, "-debugconf =", 12) != 0) continue;
      // Both accepted prefixes contain '=', so strchr finds one. "-debugconf= dev.scr" gives
      // "dev.scr" once the blanks are skipped, and an empty rest is refused by IsContainedPath.
      const char* path = std::strchr(argument, '=') + 1;
      while (*path == ' ' || *path == '\t') ++path;
      if (!game_paths::IsContainedPath(path)) {
        CrashLogWarning("Game: developer file '%s' lies outside the game's files; ignored\n", path);
        continue;
      }
      debugConfigPath = path;
    }
  }
  SetEngineVariable("DeveloperConfig", 5);
  ReadDebugConfigFile(debugConfigPath.c_str());
}

void Game::OnInitialize() {
  GameDeveloperState& state = g_GameDeveloperState;
  // Developer keys (Ctrl included) reach the game through the engine's input stage.
  RegisterKeyRequest(0);
  if (CRTTI* record = FindGameClass("FreeCamera")) {
    state.freeCamera = CreateObject(record, true, nullptr);
    if (state.freeCamera) state.freeCamera->SetName("FreeCamera");
  }
  FindOrCreateDeveloperLevel(*this);
  RandomSetSeed(0);
  LoadFonts();
  if (renderComments) SetEngineVariable("RenderComments", 1);
  if (debugVisualisation) SetRenderDebugVis(true);
  // The flag is already set here when recording was requested before start-up. The constant grain
  // and the frame setting are put in place before the engine starts to record.
  if (state.recordingRunning) {
    EnableConstantGrain(state.RecordingFrameRate);
    SetEngineVariable("FrameSetting", kFrameSettingRecording);
    IGame::StartAVIRecording();
  }
}

void Game::OnDestroy() {
  RemoveFonts();
  GameDeveloperState& state = g_GameDeveloperState;
  // A camera that a level has taken is left to that level; the pointer is dropped in either case.
  if (state.freeCamera && !state.freeCameraTaken && g_pObjectManager) g_pObjectManager->DeleteObject(state.freeCamera);
  state.freeCamera = nullptr;
}

void Game::ForgetCurrentLevel(IGSObject* object) {
  if (object && object == g_GameDeveloperState.currentLevel) g_GameDeveloperState.currentLevel = nullptr;
}

qrv::string Game::GetEngineVariableText(const char* name) {
  const EngineVariable variable = engine::GetEngineVariable(name);
  // The longest float text has a sign, 39 digits, the point and four decimals, 45 characters, so
  // it fits. 0.5 gives "0.5000"; a kind other than Float or Int gives an empty text.
  char text[64] = "";
  if (variable.kind == EngineVariable::Kind::Float) {
    std::snprintf(text, sizeof(text), "%.4f", static_cast<double>(variable.floatValue));
  } else if (variable.kind == EngineVariable::Kind::Int) {
    std::snprintf(text, sizeof(text), "%d", variable.intValue);
  }
  return qrv::string(text);
}

void Game::StartAVIRecording(const char* fileName, float frameRate) {
  EnableAVIRecording(fileName, frameRate, false);
  g_GameDeveloperState.aviEnabled = true;
}

void Game::StopAVIRecording() {
  DisableAVIRecording();
  g_GameDeveloperState.aviEnabled = false;
}

void Game::AttachFreeCamera(ILevel* level, int viewIndex) {
  GameDeveloperState& state = g_GameDeveloperState;
  state.freeCameraLevel = level;
  state.freeCameraViewIndex = viewIndex;
  // Handing the camera over does not switch the view. With the flag false, DetachFreeCamera skips
  // its toggle unless the camera was switched in meanwhile.
  state.freeCameraSwitchedIn = false;
  if (level && state.freeCamera) level->AcquireObjectModule(state.freeCamera);
  state.freeCameraTaken = true;
}

void Game::DetachFreeCamera(ILevel* level) {
  GameDeveloperState& state = g_GameDeveloperState;
  // Only the level recorded by AttachFreeCamera may give the camera back; for another level
  // nothing changes.
  if (!level || state.freeCameraLevel != level) return;
  // The switch-out runs while the level and view index are still recorded, as both are cleared
  // below.
  if (state.freeCameraSwitchedIn) ToggleFreeCamera();
  // Back with the game, so the camera outlives the level that took it.
  if (state.freeCamera) state.freeCamera->SetLevel(GetLevel());
  state.freeCameraLevel = nullptr;
  state.freeCameraViewIndex = -1;
  state.freeCameraTaken = false;
}

void Game::AttachFreeCameraToDeveloperLevel() {
  GameDeveloperState& state = g_GameDeveloperState;
  CRTTI* record = FindGameClass("DeveloperLevel");
  if (!record) return;
  // The first match takes the camera and ends the search. Unlike OnInitialize, this creates no
  // level when none is found.
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    auto* level = dynamic_cast<ILevel*>(object);
    if (!level || !object->GetRTTI()->FromClass(record)) continue;
    if (state.freeCamera) level->AcquireObjectModule(state.freeCamera);
    state.freeCameraTaken = true;
    return;
  }
}

void Game::SetTimersSpeedUp(float speedUp) {
  // This reaches the levels alive now; one created later is untouched until the next call.
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (auto* level = dynamic_cast<ILevel*>(object)) level->TimerSetSpeedUp(speedUp);
  }
}

void Game::LoadFonts() {
  // The built-in default is registered and selected before either script is read.
  SetupDefaultFont();
  LoadFontsStyleScript("FontStyles.scr");
  LoadFontsScript("BasicFonts.scr", false);
}

void Game::SetupDefaultFont() {
  RegisterFont(GameFonts::kDefaultFont8, GameFonts::kDefaultFontFace, 8, 0, "", 1.0f);
  RegisterFont(GameFonts::kDefaultFont10, GameFonts::kDefaultFontFace, 10, 0, "", 1.0f);
  SetDefaultFont(GameFonts::kDefaultFont8);
}

float Game::GetProperFontScale(const char* name, int size, bool allowScaling) {
  // The default fonts are bitmap faces; scaling would blur them.
  const size_t length = name ? std::strlen(name) : 0;
  if (length == 0) allowScaling = false;
  // This matches "MSSansSerif8" and "MSSansSerif10", which have at least 12 characters and an 'f'
  // at index 10. Renaming those fonts in GameFonts means changing this test as well.
  if (length >= 12 && std::strncmp(name, "MSS", 3) == 0 && name[10] == 'f') allowScaling = false;
  return IGame::GetProperFontScale(name, size, allowScaling);
}

void Game::ToggleEngineDebugSwitch() {
  const EngineVariable current = engine::GetEngineVariable("DebugSwitch");
  // Any non-zero value counts as on, so 5 goes to 0 and the next call gives 1.
  SetEngineVariable("DebugSwitch", current.intValue != 0 ? 0 : 1);
}

void Game::SetDefaultEngineConfiguration() {
  // Outside safe mode nothing is pushed. The list below is positional, so inserting or removing a
  // value shifts the meaning of those after it.
  if (!g_GameDeveloperState.safeMode) return;
  // Resolution first, then colour depth, detail levels, texture and sound
  // settings (44100 Hz), in the engine's setter order.
  PushDefaultConfiguration({1024, 768, 32, 0, 32, 3, 3, 3, 2, 2, 128, 1, 1, 512, 3, 1, 3, 4, 44100, 32, 2, 0, 1, 1,
                            40, 40, 40});
}
