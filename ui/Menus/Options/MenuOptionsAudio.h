#pragma once
// The audio options: three sliders over the twelve sound-group volumes of
// the settings (music, vehicle and environment) and the commentator switch.
// Every slider step is written and applied at once, and the vehicle and
// environment sliders play a short example; leaving with changes asks first,
// and discarding puts back the volumes of the moment the screen showed.

#include <array>
#include <vector>

#include "ui/Menus/Options/MenuOptionsBase.h"

class UIListBox;
class UIOptionSlider;
class UIOptionTextSelect;

class MenuOptionsAudio : public MenuOptionsBase {
 public:
  static constexpr int kClassId = 0x2206E;
  static CRTTIGameScript<MenuOptionsAudio> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kGroupCount = 12;
  static constexpr int kSliderSteps = 20;
  static constexpr int kMaxVolume = 40;
  // The group each slider is found by: music, vehicle, environment.
  static constexpr int kMusicSliderGroup = 1;
  static constexpr int kVehicleSliderGroup = 5;
  static constexpr int kEnvironmentSliderGroup = 6;
  // Examples closer together than this play once.
  static constexpr double kExampleSpacing = 0.25;
  static constexpr float kFrameWidthShare = 0.375f;
  static constexpr const char* kVehicleExample = "menu_audio_examplefx_vehicle.wav";
  static constexpr const char* kEnvironmentExample = "menu_audio_examplefx_environment.wav";
  using Volumes = std::array<int, kGroupCount>;

  // The volume a slider position stands for, and the position of a volume.
  static int VolumeOfPosition(int position) { return 2 * position; }
  static int PositionOfVolume(int volume) { return volume * kSliderSteps / kMaxVolume; }

  using MenuOptionsBase::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnPostUpdate() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnSliderChanged(UIOptionSlider* slider) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnBack() override;
  void OnKeyEscape() override { OnBack(); }
  void Cancel() override { OnBack(); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnKeyCombination() override;
  void Accept() override;
  void RestoreDefaults() override;

  // The sliders' values into the settings, applied (not saved).
  virtual void StoreVolumes();
  // Script method "UpdateButtons".
  virtual void UpdateButtons();
  // The look of the screen's own buttons; the race game's screen has them.
  virtual void UpdateButtonStates() {}
  virtual void RevertVolumes() { m_Volumes = m_ShownVolumes; }
  virtual bool HasChanges() const;

  const Volumes& GetVolumes() const { return m_Volumes; }
  const Volumes& GetShownVolumes() const { return m_ShownVolumes; }
  UIOptionSlider* GetSlider(int group) const {
    return group >= 0 && group < kGroupCount ? m_Sliders[static_cast<size_t>(group)] : nullptr;
  }
  UIOptionTextSelect* GetCommentatorControl() const { return m_pCommentator; }
  const std::vector<int>& GetPlayingExamples() const { return m_PlayingExamples; }

 protected:
  void PlayExample(const UIOptionSlider* slider);
  void ScheduleUpdateButtons();
  bool IsOwnControl(const UIButton* button) const;
  bool CommentatorChosen() const;

  Volumes m_Volumes{};
  Volumes m_ShownVolumes{};
  double m_LastExampleTime = -1.0;
  UIListBox* m_pSoundsList = nullptr;
  std::array<UIOptionSlider*, kGroupCount> m_Sliders{};
  std::vector<int> m_PlayingExamples;
  UIOptionTextSelect* m_pCommentator = nullptr;
};

extern const CRTTIVoidMethod g_MenuOptionsAudioUpdateButtonsMethod;
