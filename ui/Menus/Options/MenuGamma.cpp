/*
 * Lets the player set the gamma with a slider and keeps two steps: the current one, and the one in
 * force when the screen opened. Slider moves apply at once, so leaving without accepting has to
 * compare the two and, on a confirmed discard, put the old step back. Accepting writes the step
 * for the current display device, stores the video configuration and saves the settings. A first
 * run then goes through a fade to the menu module, while later visits return to the previous
 * screen.
 */
#include "ui/Menus/Options/MenuGamma.h"

#include <cstring>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/media/video_settings.h"
#include "platform/engine/services/tools.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"

CRTTIGameScript<MenuGamma> MenuGamma::s_RTTI("MenuGamma", MenuGamma::kClassId, &NoRTTIFields,
                                             &MenuOptionsBase::s_RTTI);
const CRTTIVoidMethod g_MenuGammaShowScreenAfterFadeMethod(
    &MenuGamma::s_RTTI, "ShowScreenAfterFade", &ScriptMethod<MenuGamma, &MenuGamma::ShowScreenAfterFade>);

namespace {

int GammaScreenDevice() { return g_pTools ? g_pTools->GetDisplayDeviceType() : 0; }

}  // namespace

void MenuGamma::OnInit() {
  m_pSlider = dynamic_cast<UIOptionSlider*>(FindElement("C_Slider", true));
  if (m_pSlider) {
    m_pSlider->SetMaxPosition(kGammaSteps);
    m_pSlider->ApplyPosition(true);
    // Enter belongs to the screen here; the pad's accept still presses.
    m_pSlider->ClearPressKey();
    m_pSlider->SetAPressDefault(true);
    m_pSlider->SetControlFlag(IUIElementControl::kControlFlagState, true);
  }
  m_pOk = dynamic_cast<UIButton*>(FindElement("B_Ok", true));
  m_pBack = dynamic_cast<UIButton*>(FindElement("B_Back", true));
  m_pDefault = dynamic_cast<UIButton*>(FindElement("B_Default", true));
  std::vector<std::string> names;
  FillDisplayDevices(m_DefaultDisplayDevice, nullptr, m_Devices, names);
  MenuOptionsBase::OnInit();
}

void MenuGamma::Show(void* data) {
  MenuOptionsBase::Show(data);
  // Only the presence of data counts; its value is not looked at.
  m_bFirstRun = data != nullptr;
  if (m_pSlider && g_pSettings) {
    const int device = GammaScreenDevice();
    const bool stored = device >= 0 && device < kGammaDevices;
    // The stored gamma is used only when the device has a place in the settings and this is not a
    // first run; otherwise the slider starts at the default.
    const float gamma =
        m_bFirstRun || !stored ? Settings::DefaultGamma() : g_pSettings->m_Gamma[static_cast<size_t>(device)];
    const int step = StepFromGamma(gamma);
    m_pSlider->SetPosition(step, true);
    // The slider tells only of a new position; the shown step applies in any case.
    SetGammaStep(step);
    m_Step = step;
  }
  if (m_pSlider) FocusControl(m_pSlider, true);
  // The mark Close measures against: as long as the step equals it, there is nothing to discard.
  m_ShownStep = m_Step;
  m_bClosing = false;
  if (m_pBack) {
    SetControlVisible(m_pBack, !m_bFirstRun);
    SetControlEnabled(m_pBack, !m_bFirstRun);
  }
}

void MenuGamma::OnSliderChanged(UIOptionSlider* slider) {
  if (!slider || slider != m_pSlider) return;
  SetGammaStep(slider->GetPosition());
  m_Step = slider->GetPosition();
}

// Only the slider is moved; the gamma and m_Step follow through OnSliderChanged. Nothing is saved
// until Accept.
void MenuGamma::RestoreDefaults() {
  if (m_pSlider) m_pSlider->SetPosition(StepFromGamma(Settings::DefaultGamma()), true);
}

// Callers must have checked g_pSettings. A device without a place in the settings stores nothing,
// but the settings' gamma is still applied.
void MenuGamma::StoreStepGamma(int step) {
  const int device = GammaScreenDevice();
  if (device >= 0 && device < kGammaDevices) g_pSettings->m_Gamma[static_cast<size_t>(device)] = GammaFromStep(step);
  g_pSettings->ApplyGamma();
}

void MenuGamma::ApplyGamma() {
  if (g_pSettings) StoreStepGamma(m_Step);
}

void MenuGamma::Accept() {
  // The first start's fade is under way: one accept leaves.
  if (m_bClosing) return;
  m_bAccepted = true;
  if (g_pSettings) {
    if (m_bFirstRun) g_pSettings->m_GammaConfirmed = 0;
    // The step goes into the settings before SaveSettings below, or the file would keep the old
    // gamma.
    StoreStepGamma(m_Step);
    const int device = GammaScreenDevice();
    if (device >= 0 && device < static_cast<int>(m_Devices.size())) {
      const DisplayModeEntry& entry = m_Devices[static_cast<size_t>(device)];
      engine::video::SetDisplayDevice(device, entry.values[0], entry.values[1], entry.values[2], entry.values[3]);
      engine::video::SetDisplayDeviceName(entry.name);
    }
    engine::video::StoreConfiguration("");
    g_pSettings->SaveSettings("");
  }
  if (!m_bFirstRun) {
    BackToPreviousUI(-1, nullptr, true);
    return;
  }
  // Set before the fade begins, so a second accept during it returns at once; Show clears it
  // again.
  m_bClosing = true;
  FadeOutWindow* fade = GetFadeWindow(0);
  // Without a fade window the end of the fade is called directly, so the first run still goes on.
  if (!fade) {
    ShowScreenAfterFade();
    return;
  }
  fade->FadeOut(CRTTIVoidFunctor(this, &g_MenuGammaShowScreenAfterFadeMethod), "", FadeOutWindow::kDefaultDuration,
                false);
}

void MenuGamma::ShowScreenAfterFade() {
  if (!m_bFirstRun) {
    BackToPreviousUI(-1, nullptr, true);
    return;
  }
  if (auto* module = dynamic_cast<MainMenuModule*>(GetLevel())) module->ContinueFirstRun(true);
}

void MenuGamma::Close() {
  // On a first run closing does nothing, which leaves accepting as the way out.
  if (m_bFirstRun) return;
  if (m_Step == m_ShownStep) {
    BackToPreviousUI(-1, nullptr, true);
  } else {
    AskDiscardChanges(kDiscardChangesDialog);
  }
}

void MenuGamma::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuOptionsBase::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode != kDiscardChangesDialog || m_bFirstRun) return;
  // The step goes back first, since the gamma stored and the slider position are both taken from
  // it.
  m_Step = m_ShownStep;
  if (g_pSettings) StoreStepGamma(m_Step);
  if (m_pSlider) m_pSlider->SetPosition(m_Step, true);
  BackToPreviousUI(-1, nullptr, true);
}

void MenuGamma::OnSelect() {
  if (m_bFirstRun) Accept();
}

void MenuGamma::OnFocusSetChild(IUIElementControl* child) {
  // The name is tested for null before strcmp, which must not be given a null pointer.
  m_bDefaultFocused = child && child->GetName() && std::strcmp(child->GetName(), "B_Default") == 0;
  MenuOptionsBase::OnFocusSetChild(child);
}
