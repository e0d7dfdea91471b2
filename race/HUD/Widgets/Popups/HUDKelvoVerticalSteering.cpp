/*
 * Drives two HUD widgets from outside state: a lean hint laid out for the input device in use, and
 * a hill sign that follows the viewed quad. Showing the hint reads the input settings, makes one
 * of three groups visible, jumps its children to the frame for the requested kind, then shows
 * either the stick parts or the key texts. The hill sign reacts only to differences between the
 * quad's present and former hill state, and starts or stops its sound together with the frames.
 */
#include "race/HUD/Widgets/Popups/HUDKelvoVerticalSteering.h"

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/ui/ui_element.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoHints.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoVerticalSteering> HUDKelvoVerticalSteering::s_RTTI("HUDKelvoVerticalSteering",
                                                                           HUDKelvoVerticalSteering::kClassId,
                                                                           &NoRTTIFields, &HUDComponent::s_RTTI);
CRTTIGameScript<HUDHillIndicator> HUDHillIndicator::s_RTTI("HUDHillIndicator", HUDHillIndicator::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

namespace lean_hint {
// The lean actions: down, up, left and right.
constexpr int kActionLeanDown = 2;
constexpr int kActionLeanUp = 3;
constexpr int kActionLeanLeft = 4;
constexpr int kActionLeanRight = 5;

// The binding of the action for the lean hint: the input mode's first, the
// control preset's when the mode names none.
bool LeanBindingText(const InputSettings& record, int action, std::wstring& text) {
  const bool forced = g_DeveloperOptions.ForceGamepadInput;
  const InputSetting* setting = record.GetSetting(forced ? 1 : record.m_PadPreset, action);
  // A setting with a blank name counts as missing too. The fallback replaces it even when the
  // fallback is null; the function then returns false and leaves text untouched.
  if (!setting || setting->GetDisplayText().length() == 0) {
    setting = record.GetPresetSetting(forced ? 1 : record.m_KeyboardPreset, action);
  }
  if (!setting) return false;
  const qrv::wstring shown = setting->GetDisplayText();
  if (shown.length() == 0) return false;
  text.assign(shown.c_str(), shown.length());
  return true;
}
}  // namespace lean_hint


// ---- the lean hint ----

void HUDKelvoVerticalSteering::OnInit() {
  HUDComponent::OnInit();
  m_TextAC = BindElement<IUIText>("Text_AC_txtF");
  m_Arrow1 = BindElement<IUIText>("Arrow_1_txtF");
  m_Arrow2 = BindElement<IUIText>("Arrow_2_txtF");
  m_Thumb = BindElement<IUIText>("Thumb_txt");
  m_Arrow3 = BindElement<IUIText>("Arrow_3_txt");
  m_Arrow4 = BindElement<IUIText>("Arrow_4_txt");
  m_Text1 = BindElement<IUIText>("Text_1_txt");
  m_Text2 = BindElement<IUIText>("Text_2_txt");
  m_Text34 = BindElement<IUIText>("Text_34_txt");
  m_ThumbF = BindElement<IUIText>("Thumb_txtF");
  m_TextPlusA = BindElement<IUIText>("Text_PlusA");
  m_SteeringGrp = FindElement("SteeringGrp", true);
  m_FlipGrp = FindElement("FlipGrp", true);
  m_JumpGrp = FindElement("JumpGrp", true);
}

void HUDKelvoVerticalSteering::GetResourcesUsed(std::vector<std::string>& list) const {
  HUDComponent::GetResourcesUsed(list);
  list.emplace_back("endrace.dds");
}

void HUDKelvoVerticalSteering::Hide() {
  HUDComponent::Hide();
  m_Shown = false;
}

// Kinds 2 and 3 get their own group only with a gamepad. On a keyboard, kind 2 uses the steering
// group at its "Show" frame and both flags become false.
void HUDKelvoVerticalSteering::ShowSteeringHint(int kind) {
  ShowComponent();
  const InputSettings* record = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  const char* frameName = kind == 0 ? "LeftRight" : kind == 1 ? "UpDown" : "Show";
  const int frame = GetNFIdByName(frameName);
  const bool forced = g_DeveloperOptions.ForceGamepadInput;
  // Without a settings record this is false even when the gamepad is forced, and the keyboard
  // texts are shown without being refilled.
  const bool gamepad = record && (forced || record->m_KeyboardPreset == 1 || record->m_KeyboardPreset == 2);
  IUIElement* chosen = m_SteeringGrp;
  m_FlipShown = kind == 2 && gamepad;
  m_JumpShown = kind == 3 && gamepad;
  if (m_FlipShown) chosen = m_FlipGrp;
  if (m_JumpShown) chosen = m_JumpGrp;
  for (IUIElement* group : {m_SteeringGrp, m_FlipGrp, m_JumpGrp}) {
    if (group) group->SetVisible(group == chosen);
  }
  if (chosen) {
    for (IUIElement* child : chosen->GetChildren()) {
      child->JumpToNamedFrame(frame, 0.0);
      // This turns on every direct child, so the hiding by input device has to come after it.
      child->SetVisible(true);
    }
  }
  const char* stick = forced || (record && record->m_KeyboardPreset == 1) ? "&[LThumb]&" : "&[RThumb]&";
  for (IUIText* thumb : {m_Thumb, m_ThumbF}) {
    if (!thumb) continue;
    thumb->SetVisible(gamepad);
    thumb->SetText(stick);
  }
  for (IUIText* arrow : {m_Arrow3, m_Arrow4}) {
    if (arrow) arrow->SetVisible(gamepad);
  }
  for (IUIText* text : {m_Text1, m_Text2, m_Text34}) {
    if (text) text->SetVisible(!gamepad);
  }
  if (m_Text34) m_Text34->JumpToNamedFrame(frame, 0.0);
  // FillKeyboardTexts dereferences the settings unchecked, so it may run only when record is
  // non-null.
  if (!gamepad && record) FillKeyboardTexts();
  if (m_TextPlusA) m_TextPlusA->SetFontScale(1.4f);
  m_Shown = true;
}

void HUDKelvoVerticalSteering::FillKeyboardTexts() {
  const InputSettings& record = *g_pSettings->GetInputSettings();
  std::wstring binding;
  // The lookups can share one buffer because it is read only after a lookup returned true and so
  // has overwritten it.
  if (m_Text1 && lean_hint::LeanBindingText(record, lean_hint::kActionLeanUp, binding)) m_Text1->SetTextExplicit(binding.c_str());
  if (m_Text2 && lean_hint::LeanBindingText(record, lean_hint::kActionLeanDown, binding)) m_Text2->SetTextExplicit(binding.c_str());
  if (!m_Text34) return;
  std::wstring both;
  if (lean_hint::LeanBindingText(record, lean_hint::kActionLeanLeft, binding)) both = hud_hint_texts::Translate("&[ArrowLeft]&") + binding;
  // Without a key to the right the element keeps what it shows.
  if (!lean_hint::LeanBindingText(record, lean_hint::kActionLeanRight, binding)) return;
  // With A for left and D for right this gives the left arrow, "A", three blanks, "D" and the
  // right arrow.
  both += L"   " + binding + hud_hint_texts::Translate("&[ArrowRight]&");
  m_Text34->SetTextExplicit(both.c_str());
}

// ---- the hill indicator ----

void HUDHillIndicator::OnInit() {
  m_Up = BindElement<IUIImage>("HILL_UP");
  m_Down = BindElement<IUIImage>("HILL_DOWN");
  m_Background = BindElement<IUIImage>("HILL_BKG");
  m_ShowUpFrame = GetNFIdByName("ShowUp");
  m_ShowDownFrame = GetNFIdByName("ShowDown");
  m_HideFrame = GetNFIdByName("Hide");
  HUDComponent::OnInit();
}

void HUDHillIndicator::PlayAll(int frame) {
  for (IUIImage* image : {m_Up, m_Down, m_Background}) {
    if (image) image->JumpToNamedFrame(frame, 0.0);
  }
}

// Coming from flat ground onto a rising slope, m_OnHill is true and m_WasOnHill false, so "ShowUp"
// plays. While both stay true and the direction holds, nothing happens; a change to downhill plays
// "ShowDown" and restarts the sound.
void HUDHillIndicator::UpdateHillIndicator() {
  // The cast gives null when there is no manager or one of another type, and the update then ends
  // with sign and sound unchanged.
  auto* manager = dynamic_cast<HUDManagerKelvo*>(GetHUDManager() ? GetHUDManager() : HUDManager::GetCurrent());
  const RaceCar* vehicle = manager ? manager->GetViewedVehicle() : nullptr;
  if (!vehicle) return;
  const bool cameOn = vehicle->m_OnHill && !vehicle->m_WasOnHill;
  const bool turned = vehicle->m_OnHill && vehicle->m_Uphill != vehicle->m_WasUphill;
  if (cameOn || turned) {
    PlayAll(vehicle->m_Uphill ? m_ShowUpFrame : m_ShowDownFrame);
    StartHillSound();
  } else if (!vehicle->m_OnHill && vehicle->m_WasOnHill) {
    PlayAll(m_HideFrame);
    StopHillSound();
  }
}

void HUDHillIndicator::StartHillSound() {
  // A change of direction arrives here with the earlier sound still running. It must be stopped
  // before its handle is overwritten, since the handle is what stops it.
  if (m_SoundHandle >= 0) StopSound(m_SoundHandle, 0.0f);
  m_SoundHandle = SoundPlaySound2D(this, kSound, true, 1.0f, kSoundGroup, 0);
}

bool HUDHillIndicator::StopHillSound() {
  StopSound(m_SoundHandle, 0.0f);
  return m_SoundHandle >= 0;
}
