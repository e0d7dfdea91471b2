#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"

#include <cstdio>

#include "foundation/ConfigScriptParser.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Input/ForceFeedbackManager.h"
#include "games/RoriRUR/Game/Input/GameInputController.h"
#include "games/RoriRUR/Game/Levels/RunningLevel.h"
#include "games/RoriRUR/Game/Menu/Modules/FadeOutModule.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<FadeOutWindow> FadeOutWindow::s_RTTI("FadeOutWindow", FadeOutWindow::kClassId, &NoRTTIFields,
                                                     &UIScreen::s_RTTI);
const CRTTIVoidMethod g_FadeOutWindowOnWindowShownMethod(
    &FadeOutWindow::s_RTTI, "OnWindowShown", &ScriptMethod<FadeOutWindow, &FadeOutWindow::ShowStoredInfoText>);
const CRTTIVoidMethod g_FadeOutWindowUpdateSoundsVolMethod(
    &FadeOutWindow::s_RTTI, "UpdateSoundsVol", &ScriptMethod<FadeOutWindow, &FadeOutWindow::UpdateSoundsVol>);

namespace {

constexpr uint32_t kWindowFadeSuppression = 4;

bool FadesLocked() {
  const auto* lock = dynamic_cast<const IModuleFadeLock*>(g_RunningLevel.level);
  return lock && lock->AreFadesLocked();
}

IMenuInputBlockTimeouts* InputBlockTimeouts() {
  return dynamic_cast<IMenuInputBlockTimeouts*>(g_GameMenuModules.mainMenuModule);
}

bool SkipFades() { return g_BrimelGameState.debug.SkipFadeOutIn; }

const char* StateName(int state) {
  switch (state) {
    case FadeOutWindow::kInvisible: return "Invisible";
    case FadeOutWindow::kFadingOut: return "FadingOut";
    case FadeOutWindow::kVisible: return "Visible";
    case FadeOutWindow::kFadingIn: return "FadingIn";
    default: return "_unknown";
  }
}

}  // namespace

// ---- screen operations --------------------------------------------------------------------

void FadeOutWindow::OnCreate() {
  UIScreen::OnCreate();
  m_eFadeState = kInvisible;
  SetOpacity(0.0f);
  ResetInfo();
  SetAllowScaleToSafeArea(false);
  SetFadeOutWindow(true);
}

void FadeOutWindow::OnInit() {
  UIScreen::OnInit();
  m_pInfoText = dynamic_cast<IUIText*>(FindElement("T_Info", true));
  m_pInfoHtml = dynamic_cast<IUIHtml*>(FindElement("H_Info", true));
  if (!m_pInfoText) m_pInfoText = dynamic_cast<IUIText*>(FindElement("Text", true));
}

void FadeOutWindow::Show(void* data) {
  UIScreen::Show(data);
  SetInputBlocked(true);
  m_eFadeState = kVisible;
  if (auto* module = dynamic_cast<FadeOutModule*>(GetLevel())) module->Activate();
}

void FadeOutWindow::HideScreen(bool immediate) {
  UIScreen::HideScreen(immediate);
  SetInputBlocked(false);
  m_eFadeState = kInvisible;
  SetOpacity(0.0f);
  if (g_RunningLevel.forceFeedback) g_RunningLevel.forceFeedback->Resume(kWindowFadeSuppression);
}

void FadeOutWindow::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  UIScreen::OnNamedFrame(frame, timeline);
  const bool endIn = frame == m_iEndInNF;
  const bool endOut = frame == m_iEndOutNF;
  if (!endIn && !endOut) return;
  if (endIn && g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_FadeOutWindowOnWindowShownMethod));
  if (m_OnFadeDone.IsValid() && g_pGame) g_pGame->CallOnFrameEnd(m_OnFadeDone);
  if (g_RunningLevel.level && g_pGame) {
    if (const CRTTIVoidMethod* hide = g_RunningLevel.level->GetRTTI()->FindMethod("HideFadeOutWindow")) {
      g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(g_RunningLevel.level, hide));
    }
  }
  ReleaseCaptures();
  if (endOut) {
    if (auto* module = dynamic_cast<FadeOutModule*>(GetLevel())) module->DeactivateIfIdle();
  }
}

void FadeOutWindow::OnDeactivateOnModule() {
  const auto* module = dynamic_cast<const FadeOutModule*>(GetLevel());
  if (!module || !module->IsReactivating()) SnapVolumeToTarget();
}

std::string FadeOutWindow::GetDebugStateText() const {
  std::string text;
  GetFadeDebugText(text);
  return text;
}

// ---- fades ------------------------------------------------------------------------------------

float FadeOutWindow::ClampDuration(float duration) {
  return duration < kShortestDuration || SkipFades() ? kShortestDuration : duration;
}

float FadeOutWindow::FadeOut(const CRTTIVoidFunctor& callback, const char* textKey, float duration,
                             bool fromCurrent) {
  if (FadesLocked()) return 0.0f;
  duration = ClampDuration(duration);
  m_OnFadeDone = callback;
  m_InfoTextKey = textKey ? textKey : "";
  ResetInfo();
  const double length = GetTimeBetweenNamedFrames(m_iStartInNF, m_iEndInNF);
  double start = -1.0;
  float toRun = duration;
  if (fromCurrent) {
    const float opacity = GetOpacity();
    if (opacity > 0.0f) {
      start = GetNamedFrameTime(m_iStartInNF) + opacity * length;
      toRun = duration * (1.0f - opacity);
    }
  } else {
    m_fVolume = 1.0f;
    JumpToNamedFrame(m_iStartInNF, 0.0);
    SetOpacity(0.0f);
  }
  CaptureAll();
  PrepareInputForFade();
  m_fFadeOutTime = toRun;
  Show(nullptr);
  m_eFadeState = kFadingOut;
  // A layout without an entry, or with one of no length, covers the picture
  // at once; the fade still ends, so whoever waits for it goes on.
  if (length <= 0.0 || (start >= 0.0 && start >= GetNamedFrameTime(m_iEndInNF))) {
    SetOpacity(1.0f);
    OnNamedFrame(m_iEndInNF, this);
    return length <= 0.0 ? 0.0f : toRun;
  }
  if (start >= 0.0) JumpToTime(start);
  SetAnimationSpeed(length / (duration * engine::ui::kTimelineUnitsPerSecond));
  UpdatePropertiesInHierarchy();
  return toRun;
}

void FadeOutWindow::ShowFaded(const char* textKey) {
  if (FadesLocked()) return;
  m_InfoTextKey = textKey ? textKey : "";
  ResetInfo();
  m_OnFadeDone = CRTTIVoidFunctor();
  CaptureAll();
  PrepareInputForFade();
  Show(nullptr);
  JumpToNamedFrame(m_iEndInNF, 0.0);
}

float FadeOutWindow::FadeIn(const CRTTIVoidFunctor& callback, float duration, bool fromCurrent) {
  m_OnFadeDone = callback;
  duration = ClampDuration(duration);
  m_InfoTextKey.clear();
  ResetInfo();
  if (m_pInfoText) m_pInfoText->ClearText();
  if (m_pInfoHtml) m_pInfoHtml->SetSourceString("");
  const double length = GetTimeBetweenNamedFrames(m_iStartOutNF, m_iEndOutNF);
  double start = -1.0;
  float toRun = duration;
  if (fromCurrent) {
    const float opacity = GetOpacity();
    if (opacity < 1.0f) {
      start = GetNamedFrameTime(m_iStartOutNF) + (1.0f - opacity) * length;
      toRun = duration * opacity;
    }
  } else {
    SetOpacity(1.0f);
    m_fVolume = 0.0f;
  }
  CaptureAll();
  PrepareInputForFade();
  m_fFadeInTime = toRun;
  m_fTargetVolume = 1.0f;
  if (m_fVolume == -1.0f) m_fVolume = 0.0f;
  StartVolumeFade(toRun);
  SetInputBlocked(false);
  Show(nullptr);
  m_eFadeState = kFadingIn;
  if (IMenuInputBlockTimeouts* timeouts = InputBlockTimeouts()) timeouts->StartInputBlockTimeout(m_nFadeKind, toRun);
  // Nothing left to uncover (no exit in the layout, or already clear): the
  // window goes at once, and its callback still follows.
  if (length <= 0.0 || (start >= 0.0 && start >= GetNamedFrameTime(m_iEndOutNF))) {
    JumpToNamedFrame(m_iEndOutNF, 0.0);
    OnNamedFrame(m_iEndOutNF, this);
    return length <= 0.0 ? 0.0f : toRun;
  }
  RunTransOut();
  if (start >= 0.0) JumpToTime(start);
  SetAnimationSpeed(length / (duration * engine::ui::kTimelineUnitsPerSecond));
  UpdatePropertiesInHierarchy();
  return toRun;
}

void FadeOutWindow::ForceFadeIn() {
  m_InfoTextKey.clear();
  ResetInfo();
  if (m_pInfoText) m_pInfoText->ClearText();
  if (m_pInfoHtml) m_pInfoHtml->SetSourceString("");
  m_OnFadeDone = CRTTIVoidFunctor();
  CaptureAll();
  PrepareInputForFade();
  Show(nullptr);
  m_fTargetVolume = 1.0f;
  if (m_fVolume == -1.0f) m_fVolume = 0.0f;
  StartVolumeFade(0.0f);
  if (IMenuInputBlockTimeouts* timeouts = InputBlockTimeouts()) {
    timeouts->StartInputBlockTimeout(m_nFadeKind, kForceFadeInBlockTimeout);
  }
  RunTransOut();
  JumpToNamedFrame(m_iEndOutNF, 0.0);
  OnNamedFrame(m_iEndOutNF, this);
  SetInputBlocked(false);
}

bool FadeOutWindow::IsFading(bool includingFadeIn) const {
  return m_eFadeState == kFadingOut || m_eFadeState == kVisible || (includingFadeIn && m_eFadeState == kFadingIn);
}

void FadeOutWindow::FadeOutWithInfoSpeed(const char* textKey, float speed) {
  FadeOutDefault(CRTTIVoidFunctor(), textKey, true);
  m_fInfoSpeed = speed;
}

void FadeOutWindow::PrepareInputForFade() {
  // The four notices of a release of every action, in the listeners' order.
  if (g_pGameInputController) g_pGameInputController->NotifyListeners();
}

void FadeOutWindow::CaptureAll() {
  CaptureMouse();
  CaptureKeyboard();
  CaptureJoy();
}

void FadeOutWindow::ReleaseCaptures() {
  ClearCaptureMouse();
  ClearCaptureKeyboard();
  ClearCaptureJoy();
}

void FadeOutWindow::SetInputBlocked(bool on) {
  if (g_pTools) g_pTools->SetInputBlocked(on);
  IMenuInputBlockTimeouts* timeouts = InputBlockTimeouts();
  if (!timeouts) return;
  if (on) {
    timeouts->StartInputBlockTimeout(m_nFadeKind, kShowBlockTimeout);
  } else {
    timeouts->CancelInputBlockTimeout(m_nFadeKind);
  }
}

// ---- info text ------------------------------------------------------------------------------

void FadeOutWindow::PlayInfoFrames(IUIElement* element, const char* start, const char* end, float speed) {
  if (!element) return;
  if (speed > 0.0f) {
    element->JumpToNamedFrame(element->GetNFIdByName(start), 0.0);
    element->SetAnimationSpeed(2.0 * speed);
    return;
  }
  element->JumpToNamedFrame(element->GetNFIdByName(end), 0.0);
}

void FadeOutWindow::SetInfoText(const char* textKey, float speed) {
  m_InfoTextKey = textKey ? textKey : "";
  const qrv::wstring text = g_pTools ? g_pTools->TranslateText(m_InfoTextKey.c_str()) : qrv::wstring();
  const std::wstring shown(text.c_str());
  if (shown.find(L'<') != std::wstring::npos && m_pInfoHtml) {
    m_pInfoHtml->SetSourceString(ScriptWideToAnsi(shown).c_str(), true);
    PlayInfoFrames(m_pInfoHtml, "Show", "EndShow", speed);
    if (m_pInfoText) m_pInfoText->ClearText();
  } else if (m_pInfoText) {
    m_pInfoText->SetText(m_InfoTextKey.c_str());
  }
  PlayInfoFrames(m_pInfoText, "Show", "EndShow", speed);
}

void FadeOutWindow::HideInfoText(float speed) {
  PlayInfoFrames(m_pInfoText, "Hide", "EndHide", speed);
  PlayInfoFrames(m_pInfoHtml, "Hide", "EndHide", speed);
}

void FadeOutWindow::ClearInfoText(float fontScale) {
  if (m_pInfoText) {
    m_pInfoText->ClearText();
    m_pInfoText->SetFontScale(fontScale);
  }
  if (m_pInfoHtml) m_pInfoHtml->SetSourceString("");
}

void FadeOutWindow::ResetInfo() {
  m_fInfoSpeed = 0.0f;
  ClearInfoText(1.0f);
}

// ---- kind, name and debug text -------------------------------------------------------------

void FadeOutWindow::SetFadeKind(int kind, const char* fadeName) {
  m_nFadeKind = kind;
  m_FadeName = fadeName ? fadeName : "";
}

void FadeOutWindow::SetDebugLabel(const char* name) {
  if (auto* label = dynamic_cast<IUIText*>(FindElement("DebugLabel", true))) label->SetText(name);
  SetName(name);
}

void FadeOutWindow::GetFadeDebugText(std::string& out) const {
  char alpha[32];
  std::snprintf(alpha, sizeof alpha, "%.3f", GetOpacity());
  out += std::string(" state: ") + StateName(m_eFadeState) + "(" + std::to_string(m_eFadeState) + ")" + ", " +
         " visible: " + (IsVisible() ? "true" : "false") + " (act: " + (IsActuallyVisible() ? "true" : "false") +
         "),  alpha: " + alpha;
}

// ---- the volume ramp ------------------------------------------------------------------------

void FadeOutWindow::ApplyVolume(float volume) {
  if (auto* module = dynamic_cast<FadeOutModule*>(GetLevel())) module->SetSoundsVolume(volume);
  m_fVolume = volume;
}

void FadeOutWindow::StartVolumeFade(float duration) {
  DisableCallMethod(&g_FadeOutWindowUpdateSoundsVolMethod);
  if (m_fVolume == m_fTargetVolume) return;
  m_fVolumeFadeTime = duration;
  if (duration > 0.0f) {
    CallMethodEvery(&g_FadeOutWindowUpdateSoundsVolMethod, kVolumeStep, kVolumeStep);
    return;
  }
  ApplyVolume(m_fTargetVolume);
}

void FadeOutWindow::UpdateSoundsVol() {
  const float duration = m_fVolumeFadeTime < kShortestDuration ? kShortestDuration : m_fVolumeFadeTime;
  const float step = kVolumeStep / duration;
  float volume = m_fVolume;
  if (volume < m_fTargetVolume) {
    volume = volume + step > m_fTargetVolume ? m_fTargetVolume : volume + step;
  } else if (volume > m_fTargetVolume) {
    volume = volume - step < m_fTargetVolume ? m_fTargetVolume : volume - step;
  }
  ApplyVolume(volume);
  if (volume == m_fTargetVolume) DisableCallMethod(&g_FadeOutWindowUpdateSoundsVolMethod);
}

void FadeOutWindow::SnapVolumeToTarget() {
  // A window that never faded in has no target to snap to.
  if (m_fTargetVolume >= 0.0f && m_fVolume != m_fTargetVolume) ApplyVolume(m_fTargetVolume);
}
