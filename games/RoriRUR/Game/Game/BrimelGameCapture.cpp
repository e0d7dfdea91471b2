// Developer tools of the game object: a level played from a recorded input
// file or recorded into one, the camera position written beside a screenshot,
// the free camera (only inside a level), the cheat menu's choices applied when
// a level starts, and pausing the running level for the menu.
//
// Recording and playback must stay in step: every recorded input frame draws
// one value of the shared random generator and stores it, and playback draws
// and reads exactly as much, so a level that uses the generator replays alike.

#include <cfloat>
#include <string>

#include "foundation/Random.h"
#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Debug/CaptureInterfaces.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Game/PlatformDialogHosts.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/level/level.h"
#include "platform/engine/core/object_manager.h"
#include "platform/filesystem/fs_file.h"

// Feeds capture, cheat and pause requests into the running level. Most methods here act only when
// g_BrimelGameState.activeGameModule is set, and reach the player, camera, view or menu by
// dynamic_cast, so an object without the interface is passed over. StartInputCapture opens the
// input file and moves two control presets through it; OnInputRecord and OnInputPlay then move one
// frame at a time, with the values in the same order on both sides. WriteCameraPosition picks a
// camera and writes it out as script lines, and ApplyCheatMenuParams spreads one settings block
// over AI, player and level view.
std::array<bool, 2> g_WeaponCheatFlags = {false, false};

namespace {

constexpr const char* kCaptureSingleModuleClass = "BrimelModuleSingle";
constexpr const char* kCaptureAIClass = "NewAI";
constexpr int kCaptureRandomRange = 100;

// The result can be null for an unknown class, so callers test it before FromClass.
CRTTI* FindCaptureClass(const char* className) {
  return g_pClassLookup ? g_pClassLookup->FindClass(className) : engine::rtti::FindClassByName(className);
}

IModuleCaptureView* CaptureModuleView() {
  return dynamic_cast<IModuleCaptureView*>(g_BrimelGameState.activeGameModule);
}

// Null stands for three cases alike: no running module, a module without the capture interface, or
// no pawn yet.
IGSObject* CapturePlayerPawn() {
  IModuleCaptureView* view = CaptureModuleView();
  return view ? view->GetPlayerPawn() : nullptr;
}

InputSettings* CaptureInputSettings() { return g_pSettings ? g_pSettings->GetInputSettings() : nullptr; }

std::string CaptureVectorLine(const char* label, const vec3& v) {
  return std::string(label) + "(" + FloatToString(v.x).c_str() + "," + FloatToString(v.y).c_str() + "," +
         FloatToString(v.z).c_str() + ")\r\n";
}

std::string CaptureQuotedLine(const char* label, const std::string& text) {
  return std::string(label) + "(\"" + text + "\")\r\n";
}

struct CaptureCameraFrame {
  vec3 position{0.0f, 0.0f, 0.0f};
  vec3 forward{0.0f, 0.0f, 0.0f};
  vec3 up{0.0f, 0.0f, 0.0f};
};

CaptureCameraFrame CaptureFrameOfCamera(const IBaseCamera* camera) {
  CaptureCameraFrame frame;
  // A missing camera gives three zero vectors, so the caller still writes complete lines.
  if (!camera) return frame;
  frame.position = camera->GetPosition();
  frame.forward = camera->GetForwardVector();
  frame.up = camera->GetUpVector();
  return frame;
}

// Position and direction come from two separate interfaces; a pawn with only one of them still
// fills its part of the frame.
CaptureCameraFrame CaptureFrameOfPawn(IGSObject* pawn) {
  CaptureCameraFrame frame;
  if (const auto* control = dynamic_cast<const IControlObject*>(pawn)) frame.position = control->GetWorldPosition();
  if (const auto* look = dynamic_cast<const IPlayerLook*>(pawn)) {
    const vec3 direction = look->GetLookDirection();
    // The written forward is the reverse of the look direction: a look of (1, 2, 3) becomes (-1,
    // -2, -3).
    frame.forward = vec3{-direction.x, -direction.y, -direction.z};
    frame.up = look->GetLookUpVector();
    return frame;
  }
  // A pawn without a look interface gets a fixed frame, forward along +X and up along +Y.
  frame.forward = vec3{1.0f, 0.0f, 0.0f};
  frame.up = vec3{0.0f, 1.0f, 0.0f};
  return frame;
}

// The free camera when it is switched in, else the player's eyes, else the
// module's own view.
CaptureCameraFrame CaptureCurrentCamera(const Game& game) {
  // The active flag alone is not enough: if the camera object is no IBaseCamera, the choice falls
  // through to the pawn.
  if (game.IsFreeCameraActive()) {
    if (const auto* free = dynamic_cast<const IBaseCamera*>(game.GetFreeCamera())) return CaptureFrameOfCamera(free);
  }
  if (IGSObject* pawn = CapturePlayerPawn()) return CaptureFrameOfPawn(pawn);
  if (IModuleCaptureView* view = CaptureModuleView()) return CaptureFrameOfCamera(view->GetModuleViewCamera());
  // Reached when the module has no capture interface. The module pointer is used unchecked, so a
  // caller must make sure a level is running, as WriteCameraPosition does.
  return CaptureFrameOfCamera(g_BrimelGameState.activeGameModule->GetViewCamera(0));
}

bool CaptureIsSingleModule(ILevel* module) {
  CRTTI* single = FindCaptureClass(kCaptureSingleModuleClass);
  return module && single && module->GetRTTI()->FromClass(single);
}

void ApplyCheatToAI(bool on) {
  CRTTI* aiClass = FindCaptureClass(kCaptureAIClass);
  if (!aiClass) return;
  for (IGSObject* object : engine::ObjectManager().GetObjects()) {
    if (!object->GetRTTI()->FromClass(aiClass)) continue;
    if (auto* ai = dynamic_cast<IAICheat*>(object)) ai->SetAICheat(on);
  }
}

void ApplyCheatToPawn(IGSObject* pawn, const CheatMenuParams& block) {
  // The off state is written as well, as 0, so applying the block again with the choice cleared
  // takes back an earlier FLT_MAX.
  if (auto* value = dynamic_cast<IPawnSurveyValue*>(pawn)) value->SetSurveyValue(block.pawnSurveyValue ? FLT_MAX : 0.0f);
  if (auto* cheat = dynamic_cast<IPlayerCheat*>(pawn)) cheat->SetCheatMode(block.pawnCheat);
  // One menu choice drives both flags. They change only when a pawn exists, because this function
  // is not called without one.
  g_WeaponCheatFlags = {block.weaponCheat, block.weaponCheat};
}

void ApplyCheatToView(ILevel& level, const CheatMenuParams& block) {
  level.ViewRenderTrees(block.renderTrees);
  level.ViewRenderGrass(block.renderGrass);
  // A module with its own water switch gets the choice instead of the level's general call, not in
  // addition to it.
  if (IModuleCaptureView* view = CaptureModuleView()) {
    view->SetRenderWater(block.renderWater);
  } else {
    level.ViewRenderWater(block.renderWater);
  }
  level.ViewRenderSky(block.renderSky);
  level.FXEnable(block.fxEnabled);
  level.EnableODERender(block.odeRender);
  level.ViewRenderTerrain(block.renderTerrain);
  level.ViewRenderTinyObjects(block.renderTinyObjects);
  level.ViewRenderObjects(block.renderObjects);
  level.EnableSimpleObjectsRendering(block.simpleObjectsRendering);
}

}  // namespace

void BrimelGame::EnableCaptureTiming() {
  // Depends on the play and record flags being final, which is why ParseCommandLine calls it last.
  if (m_PlayInput || m_RecordInput) EnableConstantGrain(g_GameDeveloperState.RecordingFrameRate);
}

void BrimelGame::StartMenuInputPlayback() {
  if (!m_MenuPlayback || m_MenuPlaybackStarted) return;
  StartInputCapture();
  // Set after the call, because StartInputCapture returns at once when this flag is true and the
  // playback would never open its file.
  m_MenuPlaybackStarted = true;
}

void BrimelGame::StartInputCapture() {
  // Once a menu playback runs, a later start must not open the file again and lose the place in
  // it.
  if (m_MenuPlaybackStarted) return;
  const float rate = g_GameDeveloperState.RecordingFrameRate;
  const bool forced = g_DeveloperOptions.ForceGamepadInput;
  InputSettings* input = CaptureInputSettings();
  if (m_PlayInput) {
    EnableInputPlaying(m_InputFile.c_str(), rate);
    if (m_PlayToAvi) IGame::StartAVIRecording();
    if (m_PlayToScreenshots) PauseContinuousScreenshotRecording(false);
    // Both values are read even without input settings or with forced gamepad input. Skipping them
    // would leave two values in the stream, and the first frame would be read out of step.
    const int32_t first = ReadInputValue();
    const int32_t second = ReadInputValue();
    if (input) {
      input->SetKeyboardPreset(forced ? 1 : first);
      input->SetPadPreset(forced ? 1 : second);
      // The level's actions were made from the bindings before: the
      // recording's presets are what it was played with.
      if (g_pGameInputController) g_pGameInputController->RefreshBindings();
    }
  }
  if (!m_RecordInput) return;
  EnableInputRecording(m_InputFile.c_str(), rate, g_BrimelGameState.levelName.c_str());
  // Zeros are written when there are no input settings, so the recording still holds the two
  // values that playback reads first.
  int32_t first = 0;
  int32_t second = 0;
  if (input) {
    first = forced ? 1 : input->GetKeyboardPreset();
    second = forced ? 1 : input->GetPadPreset();
  }
  WriteInputValue(first);
  WriteInputValue(second);
}

void BrimelGame::StartSoundCapture() {
  if (m_RecordSound) StartSoundRecording(m_WavFile.c_str());
}

void BrimelGame::OnInputRecord() {
  // Without a level nothing is drawn or written. OnInputPlay has the same guard, which keeps the
  // number of values equal.
  if (!g_BrimelGameState.activeGameModule) return;
  // The random value goes before the pawn's input; OnInputPlay takes them in this order.
  WriteInputValue(RandomInt(kCaptureRandomRange));
  if (auto* input = dynamic_cast<IPlayerInput*>(CapturePlayerPawn())) input->RecordInput();
}

void BrimelGame::OnInputPlay() {
  if (!g_BrimelGameState.activeGameModule) return;
  (void)RandomInt(kCaptureRandomRange);
  (void)ReadInputValue();
  // Must follow the read above, or the pawn would take the stored random value for its own input.
  if (auto* input = dynamic_cast<IPlayerInput*>(CapturePlayerPawn())) input->PlayInput();
}

// The file system writes only under its write directory, so a name from the
// engine cannot put the file anywhere else; a file that cannot be opened is
// simply not written.
void BrimelGame::WriteCameraPosition(const char* name) {
  fs::file out;
  // The name "shot1" gives "shot1.scr"; a null name gives ".scr".
  const bool opened = out.open(std::string(name ? name : "") + ".scr", fs::kModeWrite);
  ILevel* module = g_BrimelGameState.activeGameModule;
  if (!opened || !module) {
    if (opened) out.close();
    return;
  }
  const CaptureCameraFrame frame = CaptureCurrentCamera(*this);
  const auto* info = dynamic_cast<const IInitInfoLevelName*>(g_BrimelGameState.currentInitInfo);
  std::string text = CaptureVectorLine("CameraPos", frame.position) + CaptureVectorLine("CameraFwd", frame.forward) +
                     CaptureVectorLine("CameraUp", frame.up) +
                     CaptureQuotedLine("LevelName", info ? info->GetLevelName() : std::string()) +
                     CaptureQuotedLine("Bitmap", name ? name : "");
  // The save name line appears only for a single-player module class, so a reader of the file
  // cannot count on it.
  if (CaptureIsSingleModule(module)) {
    const IModuleCaptureView* view = CaptureModuleView();
    text += CaptureQuotedLine("LoadedSaveGame", view ? view->GetLoadedSaveName() : std::string());
  }
  text += "\r\n";
  out.write(text.data(), text.size());
  out.close();
}

void BrimelGame::ToggleFreeCamera() {
  if (!g_BrimelGameState.activeGameModule) return;
  Game::ToggleFreeCamera();
}

void BrimelGame::ApplyCheatMenuParams() {
  ILevel* level = g_BrimelGameState.activeGameModule;
  if (!g_pSettings || !level) return;
  const CheatMenuParams& block = g_pSettings->m_CheatMenu;
  ApplyCheatToAI(block.aiCheat);
  if (IGSObject* pawn = CapturePlayerPawn()) ApplyCheatToPawn(pawn, block);
  ApplyCheatToView(*level, block);
}

// The result tells what was found: 0 no running level, 1 the menu shows a loading screen, 2 no
// active menu, 3 an active menu that is not loading.
int BrimelGame::PauseActiveGame(bool fromMenu) {
  ILevel* active = g_BrimelGameState.activeGameModule;
  if (!active) return 0;
  auto* pausable = dynamic_cast<IDashboardPausable*>(active);
  ILevel* menuModule = g_GameMenuModules.mainMenuModule;
  if (!menuModule || !menuModule->IsActive()) {
    if (pausable) pausable->RequestPause(true);
    return 2;
  }
  auto* loadMenu = dynamic_cast<ILevelLoadMenu*>(menuModule);
  if (loadMenu && loadMenu->GetCurrentLoadingScreen()) {
    // While a level loads, a request from the menu itself does not pause; one from elsewhere does.
    // Both return 1.
    if (!fromMenu && pausable) pausable->RequestPause(true);
    return 1;
  }
  auto* dialogs = dynamic_cast<IMenuPlatformDialogs*>(menuModule);
  auto* screen = dialogs ? dynamic_cast<IMenuScreenPlatform*>(dialogs->GetCurrentMenuScreen()) : nullptr;
  // A screen that does not accept closing stays open, and the result is 3 either way.
  if (screen && screen->AcceptsClose()) screen->CloseSelf();
  return 3;
}
