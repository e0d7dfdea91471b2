/*
 * Keeps twelve group volumes in step with three sliders. OnInit builds the rows and fills
 * m_Sliders, where groups that share a slider point to the same one; Show loads the settings into
 * m_Volumes and copies them to m_ShownVolumes. A slider step then runs through OnSliderChanged and
 * StoreVolumes before an example may sound. HasChanges compares the two arrays to decide whether
 * leaving needs a question and whether Accept saves. The commentator goes a separate way: its
 * selector is compared with g_bAnnouncerOn and written in Accept alone.
 */
#include "ui/Menus/Options/MenuOptionsAudio.h"

#include <algorithm>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Settings/DefaultSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/media/video_settings.h"
#include "ui/Menus/Options/OptionsShared.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionSlider.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuOptionsAudio> MenuOptionsAudio::s_RTTI("MenuOptionsAudio", MenuOptionsAudio::kClassId,
                                                           &NoRTTIFields, &MenuOptionsBase::s_RTTI);
// The frame-end call queued by ScheduleUpdateButtons and the DisableCallMethod in UpdateButtons
// must both refer to this one object.
const CRTTIVoidMethod g_MenuOptionsAudioUpdateButtonsMethod(
    &MenuOptionsAudio::s_RTTI, "UpdateButtons", &ScriptMethod<MenuOptionsAudio, &MenuOptionsAudio::UpdateButtons>);

namespace {

// One slider of the list: its template, its label and the groups it drives.
struct AudioSliderRow {
  const char* templ;
  const char* label;
  std::vector<int> groups;
};

// The group numbers index m_Volumes and m_Sliders, so they must stay below kGroupCount. A group
// listed in two rows would belong to the later one. Groups 0, 10 and 11 are in no row and so have
// no slider.
const std::vector<AudioSliderRow>& AudioSliderRows() {
  static const std::vector<AudioSliderRow> rows = {
      {"SliderDummy", "&KelvoOptionsMusic_MenuMusic&", {1, 2}},
      {"SliderDummy1", "&KelvoOptionsMusic_GameVehicleSfx&", {4, 5}},
      {"SliderDummy2", "&KelvoOptionsMusic_GameEnviromentSfx&", {3, 6, 7, 8, 9}},
  };
  return rows;
}

constexpr const char* kAudioCommentatorTemplate = "OptionTextDummy_Short";

bool AudioPressedFromKeys(int parameter) { return parameter != UIButton::kPressMouse && parameter != 0; }

// A shared slider shows its last group; these never set it.
bool AudioGroupSetsSlider(int group) { return group != 2 && group != 3 && group != 4; }

// The order is the group index: 0 master, 1 and 2 music, 3 and 6 to 9 environment, 4 and 5
// vehicle, 10 chat. Group 11 has no default, so the caller passes in the value to keep.
MenuOptionsAudio::Volumes AudioDefaultVolumes(int keep11) {
  const DefaultVolumes& d = g_DefaultVolumes;
  return {d.master, d.music, d.music, d.environment, d.vehicle, d.vehicle,
          d.environment, d.environment, d.environment, d.environment, d.chat, keep11};
}

}  // namespace

void MenuOptionsAudio::OnInit() {
  MenuOptionsBase::OnInit();
  // A group whose row can't be made stays null, and the other methods test for that.
  m_Sliders.fill(nullptr);
  m_pSoundsList = dynamic_cast<UIListBox*>(FindElement("L_SoundsOptionsList", true));
  if (!m_pSoundsList) return;
  std::vector<UIOptionSlider*> sliders;
  for (const AudioSliderRow& row : AudioSliderRows()) {
    auto* slider = dynamic_cast<UIOptionSlider*>(m_pSoundsList->AddItem(row.templ, row.label, nullptr));
    if (!slider) continue;
    // Collected once per row, because m_Sliders repeats shared sliders: the environment one fills
    // five entries and would be set up five times.
    sliders.push_back(slider);
    for (int group : row.groups) m_Sliders[static_cast<size_t>(group)] = slider;
  }
  m_pCommentator = dynamic_cast<UIOptionTextSelect*>(m_pSoundsList->AddPlainItem(kAudioCommentatorTemplate));
  if (m_pCommentator) {
    m_pCommentator->SetText("&MpFromSpMenu_Commentator&", 0);
    m_pCommentator->AddOptionByKey("&NetMsg_OptionOff&", new UIDataInt(0));
    m_pCommentator->AddOptionByKey("&NetMsg_OptionOn&", new UIDataInt(1));
    m_pCommentator->SelectOptionByValue(1);
  }
  if (UIOptionSlider* music = m_Sliders[kMusicSliderGroup]) {
    m_pSoundsList->FitCapacityToElement(music);
    m_pSoundsList->ShowScrollBar(true);
    m_pSoundsList->SetModeFlags(m_pSoundsList->GetModeFlags() | UIListBox::kFocusSelects);
  }
  for (UIOptionSlider* slider : sliders) {
    slider->SetMaxPosition(kSliderSteps);
    slider->ApplyPosition(true);
    slider->SetControlFlag(IUIElementControl::kControlFlagState, true);
    // The example is the sound of a step here.
    slider->SetPlaySoundOnChange(false);
  }
  for (int i = 0; i < m_pSoundsList->GetCount(); ++i) {
    if (auto* option = dynamic_cast<UIOptionTextSelect*>(m_pSoundsList->GetItem(i))) {
      option->SetFrameWidth(kFrameWidthShare * option->GetSizeX());
    }
  }
}

void MenuOptionsAudio::GetResourcesUsed(std::vector<std::string>& list) const {
  MenuOptionsBase::GetResourcesUsed(list);
  list.emplace_back(kVehicleExample);
  list.emplace_back(kEnvironmentExample);
}

void MenuOptionsAudio::Show(void* data) {
  // Starts the example spacing at the opening, so a step within the first quarter second stays
  // silent.
  m_LastExampleTime = GetTime();
  m_Volumes = g_pSettings ? g_pSettings->m_Volumes : AudioDefaultVolumes(m_Volumes[11]);
  const float scale = OptionLabelScale();
  for (int group = 0; group < kGroupCount; ++group) {
    if (UIOptionSlider* slider = m_Sliders[static_cast<size_t>(group)]) {
      const int volume = m_Volumes[static_cast<size_t>(group)];
      // Groups run upwards, so the last one let through decides a shared slider: group 9 for
      // environment. A volume of 26 gives position 26 * 20 / 40 = 13.
      if (AudioGroupSetsSlider(group)) slider->SetPosition(PositionOfVolume(volume), false);
      slider->SetLabelFontScale(scale);
    }
  }
  // Discarding returns to this copy, so it has to be taken after m_Volumes is loaded and before
  // the user can step a slider.
  m_ShownVolumes = m_Volumes;
  if (m_pCommentator) {
    m_pCommentator->SelectOptionByValue(g_bAnnouncerOn ? 1 : 0);
    m_pCommentator->SetOptionFontScale(scale);
  }
  UpdateButtonStates();
  MenuOptionsBase::Show(data);
}

void MenuOptionsAudio::StoreVolumes() {
  if (!g_pSettings) return;
  // A shared slider writes the same volume to all its groups: the vehicle slider at 13 puts 26
  // into groups 4 and 5. Groups without a slider take over what the settings hold, so the whole
  // array can be written back.
  for (int group = 0; group < kGroupCount; ++group) {
    const UIOptionSlider* slider = m_Sliders[static_cast<size_t>(group)];
    m_Volumes[static_cast<size_t>(group)] =
        slider ? VolumeOfPosition(slider->GetPosition()) : g_pSettings->m_Volumes[static_cast<size_t>(group)];
  }
  g_pSettings->m_Volumes = m_Volumes;
  g_pSettings->ApplyAudioAndDisplay();
}

void MenuOptionsAudio::ScheduleUpdateButtons() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuOptionsAudioUpdateButtonsMethod));
}

void MenuOptionsAudio::UpdateButtons() {
  DisableCallMethod(&g_MenuOptionsAudioUpdateButtonsMethod);
  UpdateButtonStates();
}

void MenuOptionsAudio::OnSliderChanged(UIOptionSlider* slider) {
  // Stored and applied first, so the group has its new volume by the time the example starts.
  StoreVolumes();
  if (IsActuallyVisible()) PlayExample(slider);
  ScheduleUpdateButtons();
}

void MenuOptionsAudio::OnOptionChanged(UIOptionTextSelect* option) {
  (void)option;
  ScheduleUpdateButtons();
}

void MenuOptionsAudio::PlayExample(const UIOptionSlider* slider) {
  const double now = GetTime();
  // After an example at 10.0 a step at 10.2 is dropped and leaves the time alone, so one at 10.25
  // plays again.
  if (now < m_LastExampleTime + kExampleSpacing) return;
  // Set before a wave is chosen, so a music step, which has no example, restarts the wait too.
  m_LastExampleTime = now;
  int group = -1;
  const char* wave = nullptr;
  // The null test matters: a missing row leaves null in m_Sliders, which a null slider would
  // match.
  if (slider && slider == m_Sliders[kVehicleSliderGroup]) {
    group = kVehicleSliderGroup;
    wave = kVehicleExample;
  } else if (slider && slider == m_Sliders[kEnvironmentSliderGroup]) {
    group = kEnvironmentSliderGroup;
    wave = kEnvironmentExample;
  }
  if (!wave) return;
  const int handle = SoundPlayWave2D(wave, false, 0.0f, 1.0f, 1.0f, 0, group);
  // Scales the 20 steps to 0 to 1, so position 13 plays at 0.65.
  if (handle != 0) SoundSetVolume(group, handle, static_cast<float>(slider->GetPosition()) * 0.05f);
  // Kept even when nothing started: the next update prunes it.
  m_PlayingExamples.push_back(handle);
}

void MenuOptionsAudio::OnPostUpdate() {
  m_PlayingExamples.erase(std::remove_if(m_PlayingExamples.begin(), m_PlayingExamples.end(),
                                         [this](int handle) { return !IsWavePlaying(handle); }),
                          m_PlayingExamples.end());
  MenuOptionsBase::OnPostUpdate();
}

void MenuOptionsAudio::HideScreen(bool immediate) {
  MenuOptionsBase::HideScreen(immediate);
  // The examples play out; the screen only stops watching them.
  m_PlayingExamples.clear();
}

bool MenuOptionsAudio::CommentatorChosen() const {
  // A missing control or an empty selection reads as off. HasChanges therefore tests the control
  // first, or a missing row would look like a change while the announcer is on.
  const OptionSelectOptionInfo* selected = m_pCommentator ? m_pCommentator->GetSelectedOptionInfo() : nullptr;
  return selected && selected->GetValueInt() != 0;
}

bool MenuOptionsAudio::HasChanges() const {
  return m_Volumes != m_ShownVolumes || (m_pCommentator && CommentatorChosen() != g_bAnnouncerOn);
}

void MenuOptionsAudio::OnBack() {
  if (HasChanges()) {
    AskDiscardChanges(kDiscardChangesDialog);
  } else {
    Close();
  }
}

void MenuOptionsAudio::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuOptionsBase::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode != kDiscardChangesDialog) return;
  // Slider steps are already in the settings and applied, so discarding has to write the old
  // volumes back. The commentator needs no such step, as its choice is still in the selector.
  RevertVolumes();
  if (g_pSettings) {
    g_pSettings->m_Volumes = m_Volumes;
    g_pSettings->ApplyAudioAndDisplay();
  }
  engine::video::Commit();
  Close();
}

void MenuOptionsAudio::Accept() {
  StoreVolumes();
  // Taken before the commentator is written, because HasChanges compares with g_bAnnouncerOn and
  // could find no difference afterwards.
  const bool changed = HasChanges();
  if (m_pCommentator && CommentatorChosen() != g_bAnnouncerOn) Settings::SetCommentatorEnabled(CommentatorChosen());
  if (changed && g_pSettings) g_pSettings->SaveSettings("");
  engine::video::Commit();
  engine::video::StoreConfiguration("");
  Close();
}

void MenuOptionsAudio::RestoreDefaults() {
  const DefaultVolumes& d = g_DefaultVolumes;
  // One group per slider is enough, since StoreVolumes below spreads each position over the
  // slider's other groups. Master and chat have no slider and keep their current values.
  const std::pair<int, int> defaults[] = {
      {kMusicSliderGroup, d.music}, {kVehicleSliderGroup, d.vehicle}, {kEnvironmentSliderGroup, d.environment}};
  for (const auto& [group, volume] : defaults) {
    UIOptionSlider* slider = m_Sliders[static_cast<size_t>(group)];
    if (slider) slider->SetPosition(PositionOfVolume(volume), false);
  }
  // Changes the selector alone; the setting follows on Accept.
  if (m_pCommentator) m_pCommentator->SelectOptionByValue(1);
  StoreVolumes();
}

bool MenuOptionsAudio::IsOwnControl(const UIButton* button) const {
  // m_Sliders holds null for groups without a slider, so a null button would be found there.
  if (!button) return false;
  return button == m_pCommentator || std::find(m_Sliders.begin(), m_Sliders.end(), button) != m_Sliders.end();
}

void MenuOptionsAudio::OnButtonPressed(UIButton* button, int parameter) {
  // Enter on a row from the keyboard or a pad accepts; a click only steps it.
  if (IsOwnControl(button) && AudioPressedFromKeys(parameter)) Accept();
  MenuOptionsBase::OnButtonPressed(button, parameter);
}

void MenuOptionsAudio::OnKeyCombination() {
  // Leaves g_bDeveloperSwitchedOnInMenu alone when both options were already on, so the flag marks
  // a switch made here.
  if (g_DeveloperOptions.UseDeveloperCheats && g_DeveloperOptions.UseDeveloperKeys) return;
  g_DeveloperOptions.UseDeveloperCheats = true;
  g_DeveloperOptions.UseDeveloperKeys = true;
  g_bDeveloperSwitchedOnInMenu = true;
}
