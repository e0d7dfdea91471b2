#include "games/RoriRUR/Game/Hints/Hint.h"

#include <algorithm>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Hints/HintManager.h"
#include "games/RoriRUR/Game/Hints/HintReleaseConditions.h"
#include "games/RoriRUR/Game/Input/GameActionNames.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeWindowLinks.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Save/SaveHelpers.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/services/tools.h"
#include "scripting/LevelScript/Dialogs/MissionActions.h"

CRTTIGameScript<HintBase> HintBase::s_RTTI("HintBase", HintBase::kClassId, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<Hint> Hint::s_RTTI("Hint", Hint::kClassId, &NoRTTIFields, &HintBase::s_RTTI);

namespace {

const CRTTIVoidMethod g_HintDeactivateMethod(&Hint::s_RTTI, "Deactivate",
                                             &ScriptMethod<Hint, &Hint::DeactivateMethod>);
const CRTTIVoidMethod g_HintShowHintMenuMethod(&Hint::s_RTTI, "ShowHintMenu",
                                               &ScriptMethod<Hint, &Hint::ShowHintMenu>);
const CRTTIVoidMethod g_HintHideHintMenuMethod(&Hint::s_RTTI, "HideHintMenu",
                                               &ScriptMethod<Hint, &Hint::HideHintMenuMethod>);
const CRTTIVoidMethod g_HintRefreshControllerStateMethod(&Hint::s_RTTI, "RefreshControllerState",
                                                         &ScriptMethod<Hint, &Hint::RefreshControllerState>);

// The hint texts name actions by the framework's ids; above this they are the
// composite texts the controller builds for special actions.
constexpr int kLastPlainAction = 41;
constexpr const wchar_t* kKeyMarkerOpen = L"%KEY(";
constexpr const char* kPressAnyKey = "&MenuHint_PressAnyKey_$&";
// The fade window that covers a running level.
constexpr int kLevelFadeWindow = 1;

// Level descriptions of this game name their episode but carry no number, so
// every level stands outside the numbered episodes.
int CurrentEpisodeNumber() { return -1; }

IFadeWindowLink* LevelFadeWindow() {
  auto* windows = dynamic_cast<IFadeWindowsLink*>(g_GameMenuModules.fadeOutModule);
  return windows ? windows->GetFadeWindowLink(kLevelFadeWindow) : nullptr;
}

// The text that stands for "%KEY(name)": empty when the name has no id or the
// action no binding, so the marker stays.
std::wstring KeyMarkerText(const std::string& name) {
  GameInputController* controller = g_pGameInputController;
  const int id = FindInputActionId(name.c_str());
  if (!controller || id < 0) return std::wstring();
  if (id > kLastPlainAction) return GetInputActionText(id, controller);
  const InputAction* action = controller->GetAction(id);
  if (!action) return std::wstring();
  qrv::wstring text = action->GetDisplayText();
  if (text.empty()) {
    if (g_pSettings) g_pSettings->AssignFreeKey(id);
    text = action->GetBindingText();
  }
  return std::wstring(text.c_str(), text.length());
}

// Each position is looked at once: a key text holding "%KEY(" is never read
// as a marker again, so the walk always ends.
std::wstring ReplaceKeyMarkers(std::wstring text) {
  const size_t openLength = std::wcslen(kKeyMarkerOpen);
  size_t from = 0;
  for (;;) {
    const size_t open = text.find(kKeyMarkerOpen, from);
    if (open == std::wstring::npos) break;
    const size_t close = text.find(L')', open + openLength);
    if (close == std::wstring::npos) break;
    const std::wstring wideName = text.substr(open + openLength, close - open - openLength);
    const std::wstring replacement = KeyMarkerText(std::string(wideName.begin(), wideName.end()));
    if (replacement.empty()) {
      from = open + 1;
      continue;
    }
    text.replace(open, close + 1 - open, replacement);
    from = open + replacement.size();
  }
  return text;
}

}  // namespace

// ---- HintBase ---------------------------------------------------------------------------------

HintBase::HintBase() { SetMarks(SaveMarks::kSaveable); }
HintBase::~HintBase() = default;

int HintBase::GetPriority() const {
  if (IsPauseGame()) return 2;
  return IsHighPriority() ? 1 : 0;
}

void HintBase::ReadFromScript(ScriptRef keyword) {
  m_sName = keyword.GetString(0).c_str();
  m_pConditions = std::make_unique<HintReleaseConditions>(true);
  for (ScriptRef child = keyword.Child(); child; child = child.Next()) {
    if (child.IsKeyword("Text")) m_sTextKey = child.GetString(0).c_str();
    else if (child.IsKeyword("EnableOnGameEvent")) m_iEnableEvent = child.GetInt(0);
    else if (child.IsKeyword("DisableOnGameEvent")) m_iDisableEvent = child.GetInt(0);
    else if (child.IsKeyword("CancelOnGameEvent")) m_iCancelEvent = child.GetInt(0);
    else if (child.IsKeyword("EpisodeExclusive")) m_iEpisodeExclusive = child.GetInt(0);
    else if (child.IsKeyword("EpisodeExcluded")) m_iEpisodeExcluded = child.GetInt(0);
    else if (child.IsKeyword("PauseGame")) m_bPauseGame = true;
    else if (child.IsKeyword("HighPriority")) m_bHighPriority = true;
    else if (child.IsKeyword("AutoDurationTime")) m_bAutoDuration = true;
    else if (child.IsKeyword("ShowBlackBackground")) m_bBlackBackground = true;
    else if (child.IsKeyword("ShowFrameOnHud")) m_bFrameOnHud = true;
    else if (child.IsKeyword("ShowTipOnHud")) m_bTipOnHud = true;
    else if (child.IsKeyword("ForceFadeInOnActivate")) m_bFadeInOnActivate = true;
    else if (child.IsKeyword("ForceFadeOutOnDeactivate")) m_bFadeOutOnDeactivate = true;
    else if (child.IsKeyword("DontShowTitle")) m_bShowTitle = false;
    else if (child.IsKeyword("OneUse")) m_bRepeatable = false;
    else if (child.IsKeyword("MultipleUseLimit")) {
      m_bRepeatable = true;
      m_iUseLimit = child.GetInt(0);
    } else if (child.IsKeyword("DurationTime")) m_fDuration = child.GetFloat(0);
    else if (child.IsKeyword("DurationTimePerChar")) m_fDurationPerChar = child.GetFloat(0);
    else if (child.IsKeyword("MinTimeBetweenUse")) m_fMinTimeBetweenUse = child.GetFloat(0);
    else if (child.IsKeyword("HandleInputs")) m_iHandleInputs = child.GetInt(0);
    else if (child.IsKeyword("ReleaseCondition")) {
      HintReleaseCondition* condition = nullptr;
      for (ScriptRef action = child.Child(); action; action = action.Next()) {
        if (!action.IsKeyword("Action")) continue;
        if (!condition) {
          condition = new HintReleaseCondition();
          m_pConditions->AddCondition(condition);
        }
        condition->AddAction(new HintReleaseAction(action.GetInt(0)));
      }
    }
  }
}

void HintBase::SetManager(IGSObject* manager) {
  m_pManager = dynamic_cast<HintManager*>(manager);
  m_pModule = m_pManager ? dynamic_cast<BrimelModule*>(m_pManager->GetLevel()) : nullptr;
}

void HintBase::AttachWaitAction(act_HintWait* action) {
  m_pWaitAction = action;
  SetEnabled(true);
}

void HintBase::ResumeWaitAction() {
  act_HintWait* action = m_pWaitAction;
  m_pWaitAction = nullptr;
  if (action) action->OnHintFinished();
}

void HintBase::Deactivate() { ResumeWaitAction(); }

void HintBase::GetPromptText(qrv::wstring& out) const {
  out = qrv::wstring();
  if (m_pConditions) {
    m_pConditions->EnsureBindings();
    m_pConditions->GetPromptText(out);
  }
  if (out.empty() && g_pTools) out = g_pTools->TranslateText(kPressAnyKey);
}

void HintBase::GetText(qrv::wstring& out) const {
  const qrv::wstring translated = g_pTools ? g_pTools->TranslateText(m_sTextKey.c_str()) : qrv::wstring();
  const std::wstring text = ReplaceKeyMarkers(std::wstring(translated.c_str(), translated.length()));
  out = qrv::wstring(text.c_str());
}

void HintBase::OnGameEvent(int eventId) {
  if (eventId == m_iEnableEvent) SetEnabled(true);
  if (eventId == m_iDisableEvent) SetEnabled(false);
  if (eventId == m_iCancelEvent && !m_bShown) SetEnabled(false);
}

bool HintBase::IsReady() const {
  if (m_bUsed || m_bBlocked || !IsEnabled()) return false;
  const int episode = CurrentEpisodeNumber();
  if (m_iEpisodeExclusive != -1 && m_iEpisodeExclusive != episode) return false;
  return m_iEpisodeExcluded == -1 || m_iEpisodeExcluded != episode;
}

bool HintBase::IsReadyNow(float gameTime) const { return IsReady() && m_fNextAllowedTime <= gameTime; }

void HintBase::OnDestroy() {
  m_pWaitAction = nullptr;
  m_pConditions.reset();
  m_pManager = nullptr;
  m_pModule = nullptr;
  GameObject::OnDestroy();
}

void HintBase::Save(ISaveFile* file) {
  GameObject::Save(file);
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  ISGChunk* out = chunk.GetChunk();
  if (!out) return;
  out->WriteString(m_sName.c_str());
  out->WriteString(m_sTextKey.c_str());
  for (int value : {m_iEnableEvent, m_iDisableEvent, m_iCancelEvent, m_iEpisodeExclusive, m_iEpisodeExcluded}) {
    out->WriteInt(value);
  }
  out->WriteBool(m_bPauseGame);
  out->WriteBool(m_bHighPriority);
  out->WriteBool(m_bAutoDuration);
  out->WriteFloat(m_fDuration);
  out->WriteFloat(m_fDurationPerChar);
  out->WriteBool(m_pConditions != nullptr);
  if (m_pConditions) m_pConditions->Save(*out);
  for (bool flag : {m_bShowTitle, m_bBlackBackground, m_bFrameOnHud, m_bTipOnHud, m_bFadeInOnActivate,
                    m_bFadeOutOnDeactivate, m_bRepeatable}) {
    out->WriteBool(flag);
  }
  out->WriteInt(m_iUseLimit);
  out->WriteFloat(m_fMinTimeBetweenUse);
  out->WriteBool(m_bEnabled);
  out->WriteBool(m_bShown);
  out->WriteInt(m_iUseCount);
  out->WriteFloat(m_fNextAllowedTime);
  out->WriteBool(m_bBlocked);
  out->WriteBool(m_bUsed);
  SgSaveObjectRef(&chunk, m_pWaitAction);
  SgSaveObjectRef(&chunk, m_pManager);
}

void HintBase::Load(ISaveFile* file) {
  GameObject::Load(file);
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  m_sName = in->ReadString();
  m_sTextKey = in->ReadString();
  for (int* value : {&m_iEnableEvent, &m_iDisableEvent, &m_iCancelEvent, &m_iEpisodeExclusive, &m_iEpisodeExcluded}) {
    *value = in->ReadInt();
  }
  m_bPauseGame = in->ReadBool();
  m_bHighPriority = in->ReadBool();
  m_bAutoDuration = in->ReadBool();
  m_fDuration = in->ReadFloat();
  m_fDurationPerChar = in->ReadFloat();
  m_pConditions.reset();
  if (in->ReadBool()) {
    m_pConditions = std::make_unique<HintReleaseConditions>();
    m_pConditions->Load(*in);
  }
  for (bool* flag : {&m_bShowTitle, &m_bBlackBackground, &m_bFrameOnHud, &m_bTipOnHud, &m_bFadeInOnActivate,
                     &m_bFadeOutOnDeactivate, &m_bRepeatable}) {
    *flag = in->ReadBool();
  }
  m_iUseLimit = in->ReadInt();
  m_fMinTimeBetweenUse = in->ReadFloat();
  m_bEnabled = in->ReadBool();
  m_bShown = in->ReadBool();
  m_iUseCount = in->ReadInt();
  m_fNextAllowedTime = in->ReadFloat();
  m_bBlocked = in->ReadBool();
  m_bUsed = in->ReadBool();
  m_pWaitAction = dynamic_cast<act_HintWait*>(SgLoadObjectRef(&chunk));
  SetManager(dynamic_cast<IGSObject*>(SgLoadObjectRef(&chunk)));
}

// ---- Hint -------------------------------------------------------------------------------------

float Hint::RealTimeNow() const { return g_pGame ? static_cast<float>(g_pGame->GetTickCount()) / 1000.0f : 0.0f; }

void Hint::Activate() {
  if (IsPauseGame()) {
    ShowHintMenu();
    if (ForcesFadeIn()) {
      if (IFadeWindowLink* fade = LevelFadeWindow()) fade->FadeIn(CRTTIVoidFunctor(), 0.2f, false);
    }
  } else {
    DisableCallMethod(&g_HintDeactivateMethod);
    float duration = GetDuration();
    if (IsAutoDuration()) {
      float perChar = GetDurationPerChar();
      if (perChar < 0.0f) perChar = m_pManager ? m_pManager->GetDurationPerChar() : 0.0f;
      qrv::wstring text;
      GetText(text);
      const float raw = perChar * static_cast<float>(text.length());
      duration = m_pManager ? m_pManager->ClampDuration(raw) : raw;
    }
    if (duration >= 0.0f) CallMethodIn(&g_HintDeactivateMethod, duration);
  }
  m_bShown = true;
  OnActivated();
}

void Hint::Deactivate() {
  DisableCallMethod(&g_HintDeactivateMethod);
  m_bDeactivateQueued = false;
  if (IsPauseGame()) HideHintMenu(true);
  m_bShown = false;
  OnDeactivated();
  if (IsRepeatable()) {
    bool limitReached = false;
    if (GetUseLimit() >= 0) {
      CountUse();
      limitReached = GetUseCount() >= GetUseLimit();
    }
    if (GetMinTimeBetweenUse() > -1.0f) SetNextAllowedTime(static_cast<float>(GetTime()) + GetMinTimeBetweenUse());
    if (limitReached) MarkUsed();
    else SetEnabled(false);
  } else {
    MarkUsed();
  }
  if (ForcesFadeOut()) {
    if (IFadeWindowLink* fade = LevelFadeWindow()) fade->FadeOut(CRTTIVoidFunctor(), "", 0.2f, false);
  }
  if (m_pManager) m_pManager->OnHintFinished();
  ResumeWaitAction();
}

// A hint deleted with its level lets go of the keys and of its queued end.
void Hint::OnDestroy() {
  EndInputCapture();
  if (m_bDeactivateQueued && g_pGame) g_pGame->RemoveFromFrameEnd(CRTTIVoidFunctor(this, &g_HintDeactivateMethod));
  m_bDeactivateQueued = false;
  HintBase::OnDestroy();
}

void Hint::ShowHintMenu() {
  DisableCallMethod(&g_HintShowHintMenuMethod);
  if (m_pConditions) m_pConditions->Reset();
  if (m_pModule) m_pModule->ShowHintScreen(this);
  if (m_pModule && m_pModule->IsHintScreenShown()) {
    BeginInputCapture();
    m_fMenuShownTime = RealTimeNow();
    return;
  }
  CallMethodIn(&g_HintShowHintMenuMethod, kShowMenuRetrySeconds);
}

void Hint::HideHintMenu(bool restoreInputs) {
  DisableCallMethod(&g_HintShowHintMenuMethod);
  if (m_pModule && m_pModule->IsHintScreenShown()) m_pModule->HideHintScreen();
  EndInputCapture();
  if (restoreInputs) RestoreInputs();
}

void Hint::RestoreInputs() {
  GameInputController* controller = g_pGameInputController;
  if (!controller) return;
  const int handling = GetInputHandling();
  const bool replay = handling == 0 || handling == 2;
  const bool resend = handling == 0 || handling == 3;
  if (replay && m_pConditions) {
    std::unique_ptr<HintSavedInputList> inputs(m_pConditions->TakeSavedInputs());
    if (inputs) inputs->ReplayAll(*controller);
  }
  if (!resend) return;
  std::vector<InputAction*> released;
  if (m_pConditions) m_pConditions->CollectReleaseActions(released);
  if (released.empty()) {
    if (!m_pModule) return;
    if (const CRTTIVoidMethod* refresh = m_pModule->GetRTTI()->FindMethod("RefreshControllerState")) {
      m_pModule->CallMethodIn(refresh, GetInputRefreshDelay());
    }
    return;
  }
  GameInputController::ActionList except;
  for (const InputAction* action : released) {
    if (action) except.push_back(action->GetIndex());
  }
  controller->ResetActions(except, controller->GetListeners());
}

bool Hint::IsInputGuarded() const { return RealTimeNow() - m_fMenuShownTime < GetInputGuardTime(); }

void Hint::RefreshControllerState() {
  if (g_pGameInputController) g_pGameInputController->ResetActions({}, g_pGameInputController->GetListeners());
}

void Hint::BeginInputCapture() {
  if (g_pGameInputController) g_pGameInputController->UnregisterInputRequests();
  RegisterKeyRequest();
  RegisterMouseButtonRequest();
  RegisterJoyAxisRequest();
  RegisterJoyButtonRequest();
  m_bCapturing = true;
}

void Hint::EndInputCapture() {
  if (!m_bCapturing) return;
  m_bCapturing = false;
  UnregisterKeyRequest();
  UnregisterMouseButtonRequest();
  UnregisterJoyAxisRequest();
  UnregisterJoyButtonRequest();
  if (g_pGameInputController) g_pGameInputController->RegisterInputRequests();
}

void Hint::CheckRelease(bool press) {
  if (!press || IsInputGuarded() || m_bDeactivateQueued || !m_pConditions) return;
  if (!m_pConditions->IsSatisfied()) return;
  m_bDeactivateQueued = true;
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_HintDeactivateMethod));
}

bool Hint::OnInputKey(int key, bool pressed, int source) {
  if (m_pConditions) m_pConditions->OnKey(key, pressed, source);
  CheckRelease(pressed);
  return true;
}

bool Hint::OnInputMouseButton(int button, bool pressed) {
  if (m_pConditions) m_pConditions->OnMouseButton(button, pressed);
  CheckRelease(pressed);
  return true;
}

bool Hint::OnInputJoyAxis(int pad, int axis, float value) {
  if (value == 0.0f) return true;
  if (m_pConditions) m_pConditions->OnJoyAxis(pad, axis, value);
  CheckRelease(true);
  return true;
}

bool Hint::OnInputJoyButton(int pad, int code, bool pressed) {
  if (m_pConditions) m_pConditions->OnJoyButton(pad, code, pressed);
  CheckRelease(pressed);
  return true;
}

bool Hint::OnInputJoyPOV(int pad, int hat, int value) {
  if (m_pConditions) m_pConditions->OnJoyPOV(pad, hat, value);
  CheckRelease(value != -1);
  return true;
}
