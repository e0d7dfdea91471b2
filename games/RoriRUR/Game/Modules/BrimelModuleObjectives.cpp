// Objectives, tips, logs and the level hint of the level module. Timers are
// the module's scheduled script methods, so they run on level time.

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "ui/Widgets/UIData.h"

// Keeps the objective, the tips, the log entry and the hint in plain fields, and lets the timed
// ones expire through the module's scheduled methods. A setter stores its value, drops the pending
// clearing call and books a new one, so a second message gets its full time. An objective with
// text locks the tutorial hints and ends a tip of kind 1, and a log tip waits while an objective
// tip is up. The hint screen stops the level clock and pauses sound categories; hiding it undoes
// both.
#define BRIMEL_OBJECTIVES_METHOD(var, name) \
  const CRTTIVoidMethod var(&BrimelModule::s_RTTI, #name, &ScriptMethod<BrimelModule, &BrimelModule::name>)
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleSetActiveObjectiveNullMethod, SetActiveObjectiveNull);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleSetTipObjectivesPressKeyMethod, SetTipObjectivesPressKey);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleClearTipObjectivesMethod, ClearTipObjectives);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleTryToSetTipLogsMethod, TryToSetTipLogs);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleClearTipLogsMethod, ClearTipLogs);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleHideObjectivesMethod, HideObjectives);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleShowObjectivesMenuMethod, ShowObjectivesMenu);
BRIMEL_OBJECTIVES_METHOD(g_BrimelModuleRemoveHudHintNowMethod, RemoveHudHintNow);
#undef BRIMEL_OBJECTIVES_METHOD

namespace {

constexpr float kObjectiveSeconds = 5.0f;
constexpr float kTipSeconds = 5.0f;
constexpr const char* kObjectiveSound = "Mission_Objective";
constexpr const char* kHintScreen = "MenuHint.xui";
constexpr float kHudHintRemovalDelay = 5.0f;

IModuleMenuHost* ObjectivesMenuHost() { return dynamic_cast<IModuleMenuHost*>(g_GameMenuModules.mainMenuModule); }

// An objective on screen holds the tutorial hints back until it has gone.
constexpr float kHintUnlockDelay = 4.0f;
IHintManager* GameModeHints(IGSObject* mode) {
  auto* gameMode = dynamic_cast<GameMode*>(mode);
  return gameMode ? gameMode->GetHintManager() : nullptr;
}

}  // namespace

void BrimelModule::CreateObjectivesManager() {
  // An existing manager is kept, so QueryObjectives can call this each time before it asks.
  if (m_ObjectivesManager) return;
  m_ObjectivesManager = CreateChild(ObjectivesManagerClass(), true);
  if (auto* manager = dynamic_cast<IModuleObjectivesManager*>(m_ObjectivesManager)) manager->SetOwner(this);
}

void BrimelModule::DeleteObjectivesManager() { DeleteChild(m_ObjectivesManager); }

void BrimelModule::SetActiveObjective(const std::string& text, bool pressKey) {
  m_ActiveObjective = text;
  m_PressKey = pressKey;
  DisableCallMethod(&g_BrimelModuleSetActiveObjectiveNullMethod);
  CallMethodIn(&g_BrimelModuleSetActiveObjectiveNullMethod, kObjectiveSeconds);
  // An empty text still stores the flag and books the clearing call, but it neither ends a tip nor
  // locks the hints.
  if (text.empty()) return;
  if (m_TipObjectives == 1) ClearTipObjectives();
  if (IHintManager* hints = GameModeHints(GetCurrentGameMode())) hints->LockHintsNow();
}

// Runs five seconds after SetActiveObjective, or earlier through ClearActiveObjectiveIfSet. For an
// objective set at 0 s the text goes at 5 s, and the press-key tip, if asked for, is booked for 6
// s.
void BrimelModule::SetActiveObjectiveNull() {
  // When the objective is ended early, the booked call must go too, or it would clear a second
  // time.
  DisableCallMethod(&g_BrimelModuleSetActiveObjectiveNullMethod);
  m_ActiveObjective.clear();
  if (IHintManager* hints = GameModeHints(GetCurrentGameMode())) hints->UnlockHintsIn(kHintUnlockDelay);
  if (m_PressKey) {
    CallMethodIn(&g_BrimelModuleSetTipObjectivesPressKeyMethod, 1.0f);
    // One request gives one tip; left set, the flag would bring the tip back at the next clearing.
    m_PressKey = false;
  }
  m_ObjectiveSeen = true;
}

// Reads the old value before setting the flag, so the first call after a reset answers false and
// the next one true.
bool BrimelModule::TestAndMarkObjectiveSeen() {
  const bool seen = m_ObjectiveSeen;
  m_ObjectiveSeen = true;
  return seen;
}

void BrimelModule::ClearActiveObjectiveIfSet() {
  if (!m_ActiveObjective.empty()) SetActiveObjectiveNull();
  // Must come after the call above, which sets the flag to true.
  m_ObjectiveSeen = false;
}

void BrimelModule::PlayObjectiveTip() {
  // A tip of kind 2 stays up when a new objective arrives, because SetActiveObjective ends kind 1
  // alone.
  SetTipObjectives(2);
  SoundPlaySound2D(this, kObjectiveSound, false, 1.0f, 0, 0);
}

void BrimelModule::SetTipObjectives(int kind) {
  m_TipObjectives = kind;
  DisableCallMethod(&g_BrimelModuleClearTipObjectivesMethod);
  CallMethodIn(&g_BrimelModuleClearTipObjectivesMethod, kTipSeconds);
}

void BrimelModule::ClearTipObjectives() { m_TipObjectives = 0; }

bool BrimelModule::TrySetTipLogs(int kind) {
  if (m_TipObjectives != 0) return false;
  SetTipLogs(kind);
  return true;
}

void BrimelModule::TryToSetTipLogs() {
  DisableCallMethod(&g_BrimelModuleTryToSetTipLogsMethod);
  // Tries again until the objective tip has gone. With that tip set at 0 s and the first try at 2
  // s, the try fails, the tip ends at 5 s and the retry at 7 s succeeds.
  if (!TrySetTipLogs(1)) CallMethodIn(&g_BrimelModuleTryToSetTipLogsMethod, kTipSeconds);
}

void BrimelModule::SetTipLogs(int kind) {
  m_TipLogs = kind;
  DisableCallMethod(&g_BrimelModuleClearTipLogsMethod);
  CallMethodIn(&g_BrimelModuleClearTipLogsMethod, kTipSeconds);
}

void BrimelModule::ClearTipLogs() {
  DisableCallMethod(&g_BrimelModuleClearTipLogsMethod);
  m_TipLogs = 0;
}

void BrimelModule::SetLogEntry(const std::string& text, bool flag) {
  m_LogEntry = text;
  m_LogEntryFlag = flag;
}

void BrimelModule::ShowObjectivesMenu() {
  if (m_TipObjectives == 1) ClearTipObjectives();
  ShowInGameMenu(-1);
}

void BrimelModule::HideObjectives() {
  IModuleMenuHost* menu = ObjectivesMenuHost();
  if (!menu) return;
  menu->CloseMenu(true);
  ResumeSoundCategories(3);
  // The scheduled methods run on level time, so the clearing calls booked earlier move on again
  // from here.
  TimerStart();
  SetTipObjectivesPressKey();
  RefreshControllerState();
}

void BrimelModule::ShowHintScreen(IGSObject* hint) {
  IModuleMenuHost* menu = ObjectivesMenuHost();
  // A hint does not replace a menu that is already open; the request is dropped, not queued.
  if (!menu || menu->IsMenuShown()) return;
  menu->ShowMenuScreenData(menu->GetMenuScreenId(kHintScreen), dynamic_cast<IUIData*>(hint));
  if (auto* link = dynamic_cast<IModuleMenuHost*>(m_MenuModule)) link->SetMenuReason(-1);
  if (auto* level = dynamic_cast<ILevel*>(g_GameMenuModules.mainMenuModule)) level->Activate(true);
  TimerStop();
  // The number must match the one given to ResumeSoundCategories when the screen closes.
  PauseSoundCategories(3);
  if (m_MenuModule) SoundPlaySound2D(m_MenuModule, "Hint", false, 1.0f, 0, 0);
}

void BrimelModule::HideHintScreen() {
  IModuleMenuHost* menu = ObjectivesMenuHost();
  if (!menu) return;
  menu->CloseMenu(false);
  ResumeSoundCategories(3);
  TimerStart();
}

bool BrimelModule::IsHintScreenShown() const {
  IModuleMenuHost* menu = ObjectivesMenuHost();
  return menu && IsMenuScreenVisible(menu->GetMenuScreenId(kHintScreen));
}

IHudHintDisplay* BrimelModule::GetHudHintDisplay() const { return dynamic_cast<IHudHintDisplay*>(m_HUDManager); }

void BrimelModule::RemoveHudHint() {
  IHudHintDisplay* hud = GetHudHintDisplay();
  if (!hud) return;
  // A removal booked by an earlier call is dropped first, so repeated requests leave one at most,
  // counted from the last.
  DisableCallMethod(&g_BrimelModuleRemoveHudHintNowMethod);
  if (hud->CanRemoveHudHintAtOnce()) {
    hud->RemoveHudHint();
  } else {
    CallMethodIn(&g_BrimelModuleRemoveHudHintNowMethod, kHudHintRemovalDelay);
  }
}

// The delayed end of RemoveHudHint: it does not ask again whether the hint may go.
void BrimelModule::RemoveHudHintNow() {
  if (IHudHintDisplay* hud = GetHudHintDisplay()) hud->RemoveHudHint();
}

void BrimelModule::ShowHint(const std::string& text, float seconds, int kind,
                            const std::vector<std::wstring>* parameters) {
  // An empty text is a request to clear, whatever the other arguments say.
  if (text.empty()) {
    ClearHint();
    return;
  }
  m_HintText = text;
  m_HintParameters = parameters ? *parameters : std::vector<std::wstring>{};
  // A negative time keeps the hint until it is cleared.
  m_HintTimeLeft = seconds < 0.0f ? 0.0f : seconds;
  m_HintKind = kind;
}

void BrimelModule::ClearMessageText() {
  if (m_HintText.empty()) return;
  ClearHint();
}

void BrimelModule::ClearHint() {
  m_HintText.clear();
  m_HintParameters.clear();
  // The kind keeps its last value; the empty text is what tells ClearMessageText that there is no
  // hint.
  m_HintTimeLeft = 0.0f;
}
