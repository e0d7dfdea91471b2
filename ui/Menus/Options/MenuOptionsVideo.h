#pragma once
// The video options: resolution, full screen, vertical sync, display device,
// a quality preset and eight quality values. The values come from the engine
// each time the screen shows; the preset control follows whatever preset the
// chosen values match (custom when none). Accepting applies them; a change of
// a value the renderer only takes at start-up asks first and then starts the
// program again.

#include <array>
#include <string>
#include <vector>

#include "ui/Menus/Options/MenuOptionsBase.h"
#include "ui/Menus/Options/OptionsShared.h"

class MainMenuModule;
class UIListBox;
class UIOptionTextSelect;

class MenuOptionsVideo : public MenuOptionsBase {
 public:
  static constexpr int kClassId = 0x22079;
  static CRTTIGameScript<MenuOptionsVideo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The twelve video values, always in this order.
  enum Value {
    kMode = 0, kVSync, kFullScreen, kDevice, kMaterial, kTexture, kShadows, kShadowMap, kFiltering,
    kGeometry, kFoliage, kEffects, kValueCount
  };
  using Values = std::array<int, kValueCount>;
  struct Preset {
    int id;
    Values values;
  };
  static constexpr int kCustomPreset = 4;
  static constexpr int kDiscardDialog = 1032;
  static constexpr int kRestartDialog = 68;
  static constexpr const char* kCustomPresetKey = "&KeyboardPreset_CUSTOM&";
  static constexpr const char* kRestartQuestion = "&VideoOptions_Changed_RestartNeeded&\n&DlgText_QuitGameQuestion&";
  static constexpr const char* kRowTemplate = "OptionTextDummy_Short";
  static constexpr const char* kSpacerTemplate = "dummy";
  static constexpr float kFrameWidthShare = 0.4f;

  MenuOptionsVideo();

  using MenuOptionsBase::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnBack() override;
  void OnKeyEscape() override { OnBack(); }
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void Accept() override;
  void RestoreDefaults() override;

  // Hands the values to the engine, saves them and leaves, or quits for the
  // restart that follows.
  virtual void Apply(bool restart);
  // Script method "Quit".
  virtual void Quit();
  virtual void FillResolutions();
  virtual bool IsResolutionAllowed(const std::string& modeText) const;
  // While a level runs, the values the renderer holds for it stay as they are.
  virtual void LockInGame();

  const Values& GetShownValues() const { return m_Shown; }
  const Values& GetCurrentValues() const { return m_Current; }
  static const std::vector<Preset>& PresetTable();
  UIOptionTextSelect* GetControl(int value) const { return value >= 0 && value < kValueCount ? m_Controls[value] : nullptr; }
  UIOptionTextSelect* GetPresetControl() const { return m_pPreset; }
  const std::vector<DisplayModeEntry>& GetDisplayDevices() const { return m_Devices; }

 protected:
  MainMenuModule* Module() const;
  static int ColourDepth();
  void ReadEngineValues(Values& out) const;
  void ReadControls();
  void SelectPresetRow(const Preset& preset);
  int MatchingPreset() const;
  void ApplyToEngine(bool& modeChanged);
  // Replaces the process by a new run of this program.
  void RestartProgram();
  UIOptionTextSelect* AddRow(const char* id, const char* labelKey);

  Values m_Shown{};
  Values m_Current{};
  std::array<UIOptionTextSelect*, kValueCount> m_Controls{};
  UIOptionTextSelect* m_pPreset = nullptr;
  IUIElement* m_pSpacer = nullptr;
  std::vector<DisplayModeEntry> m_Devices;
  std::vector<std::string> m_DeviceNames;
  UIListBox* m_pOptionsList = nullptr;
  IUIElement* m_pSelect = nullptr;
  IUIElement* m_pBack = nullptr;
};

extern const CRTTIVoidMethod g_MenuOptionsVideoQuitMethod;
