#pragma once
// The controls options: the controller type (keyboard or pad), the pad's
// button preset and vibration, and the keyboard keys of fourteen game
// actions. The keyboard view edits a private copy of the input settings,
// which reaches the settings only on accept; the pad view shows a pad
// picture labelled with the chosen preset's actions. Leaving with changes
// asks first; accepting with an action left without a key is refused.

#include <array>
#include <vector>

#include "ui/Menus/Options/MenuOptionsBase.h"
#include "ui/Widgets/Controls/UIOptionKeySelect.h"

class IUIGroup;
class IUIText;
class InputSettings;
class KelvoListBox;
class UIListBoxExcludable;
class UIOptionTextSelect;

class MenuOptionsControls : public MenuOptionsBase, public IKeyBindingOwner {
 public:
  static constexpr int kClassId = 0x22072;
  static CRTTIGameScript<MenuOptionsControls> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kPcController = 0;
  static constexpr int kPadController = 1;
  static constexpr int kUnassignedDialog = 2;
  static constexpr int kListedActionCount = 14;
  static constexpr std::array<int, kListedActionCount> kListedActions = {0, 1, 4, 5, 3, 2, 7, 22, 23, 21, 9, 6, 24, 19};
  static constexpr float kLoadFrameWidthShare = 0.425f;
  static constexpr float kViewFrameWidthShare = 0.375f;
  static constexpr float kKeyTextWidthShare = 0.4f;
  // The pad view has not shown yet.
  static constexpr int kPadViewUnknown = -2;

  struct PadLabel {
    int padKey = 0;
    IUIText* text = nullptr;
    IUIElement* arrow = nullptr;
  };

  ~MenuOptionsControls() override;

  using MenuOptionsBase::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnBack() override;
  void OnKeyEscape() override { OnBack(); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void Accept() override;
  void RestoreDefaults() override;

  virtual const PadLabel* FindPadLabel(int padKey) const;
  virtual void AddPadLabel(int padKey, IUIGroup* group, const char* textName, const char* arrowName);
  virtual void RegisterPadLabel(int padKey, IUIGroup* group, const char* name);
  virtual bool HasChanges() const;
  virtual bool HasUnassignedActions() const;
  void AssignBinding(int action, InputSetting* binding) override;
  virtual void LoadFromSettings();
  virtual void StoreToSettings();
  virtual void UpdatePadLabels();
  virtual void ShowPadView(int type, bool immediately);
  virtual void UpdateControllerView();

  int GetControllerType() const { return m_ControllerType; }
  int GetPadViewShown() const { return m_PadViewShown; }
  bool IsPadAnimationRunning() const { return m_bPadAnimationRunning; }
  const InputSettings* GetEditedSettings() const { return m_pEdited; }
  const std::vector<int>& GetShownKeys() const { return m_ShownKeys; }
  const std::vector<PadLabel>& GetPadLabels() const { return m_PadLabels; }
  UIOptionTextSelect* GetControllerTypeControl() const { return m_pControllerType; }
  UIOptionTextSelect* GetPadPresetControl() const { return m_pPadPreset; }
  UIOptionTextSelect* GetVibrationControl() const { return m_pVibration; }
  // While the screen flies in or out a preset step changes the selector
  // only and the pad labels stay.
  void SetInTransition(bool on) { m_bInTransition = on; }
  bool IsPresetTransitionBlocked() const { return m_bInTransition; }
  KelvoListBox* GetKeyList() const { return m_pKeyList; }
  // The key row showing the action, or null.
  UIOptionKeySelect* FindKeyRow(int action) const;

 protected:
  void BuildKeyList();
  void RestoreKeyboardDefaults();
  bool KeysChanged() const;
  void RegisterPadLabels();
  void SetOptionFrameWidths(float share);
  void FocusOptions();
  int SelectedValue(const UIOptionTextSelect* control, int fallback) const;
  const InputSetting* EditedBinding(int action) const;
  void DeleteEdited();

  UIOptionTextSelect* m_pControllerType = nullptr;
  UIOptionTextSelect* m_pPadPreset = nullptr;
  UIOptionTextSelect* m_pVibration = nullptr;
  int m_ControllerType = kPcController;
  std::array<std::vector<UIOptionTextSelect*>, 3> m_Groups;
  UIListBoxExcludable* m_pOptionsList = nullptr;
  int m_ShownControllerType = kPcController;
  int m_ShownPadPreset = 0;
  bool m_bShownVibration = false;
  bool m_bSuppressViewUpdate = false;

  InputSettings* m_pEdited = nullptr;
  std::vector<int> m_ShownKeys;
  KelvoListBox* m_pKeyList = nullptr;
  std::vector<PadLabel> m_PadLabels;
  IUIGroup* m_pPadsGroup = nullptr;
  IUIGroup* m_pXboxGroup = nullptr;
  IUIGroup* m_pPs3Group = nullptr;
  int m_PadViewShown = kPadViewUnknown;
  bool m_bPadAnimationRunning = false;
  bool m_bInTransition = false;
};
