/*
 * Edits the display and quality values in a working array and hands them to the engine on
 * acceptance. Show fills m_Current and its baseline m_Shown from the engine; OnOptionChanged
 * copies the rows into m_Current and keeps the preset row in step; OnBack, Accept and
 * ApplyToEngine compare the two arrays to find what changed. Accept applies at once or first asks
 * for a restart. OnInit must have made the rows, and a value whose row is missing passes through
 * as the engine gave it.
 */
#include "ui/Menus/Options/MenuOptionsVideo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/core/main_loop.h"
#include "platform/engine/media/display_mode.h"
#include "platform/engine/media/video_settings.h"
#include "platform/filesystem/fs.h"
#include "platform/os/program_restart.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<MenuOptionsVideo> MenuOptionsVideo::s_RTTI("MenuOptionsVideo", MenuOptionsVideo::kClassId,
                                                           &NoRTTIFields, &MenuOptionsBase::s_RTTI);
// Lets Apply put off Quit to the end of the frame by naming it in a functor.
const CRTTIVoidMethod g_MenuOptionsVideoQuitMethod(&MenuOptionsVideo::s_RTTI, "Quit",
                                                   &ScriptMethod<MenuOptionsVideo, &MenuOptionsVideo::Quit>);

namespace {

using V = MenuOptionsVideo;

struct KeyedOption {
  const char* key;
  int value;
};

// The rows in list order: value index, element id, label key, options.
struct Row {
  int value;
  const char* id;
  const char* label;
  std::vector<KeyedOption> options;
};

// The scales run in different directions: for material and foliage 0 is high, while for texture
// and effects the larger number is better. Don't compare values across rows. The shadow map has no
// options here because OnInit makes them from kShadowMapSizes.
const std::vector<Row>& QualityRows() {
  static const std::vector<Row> rows = {
      {V::kMaterial, "ID_MATERIAL_QUALITY", "&MenuOptionsVideo_LabelMaterialQuality&",
       {{"&QualityLow&", 2}, {"&QualityMedium&", 1}, {"&QualityHigh&", 0}}},
      {V::kTexture, "ID_TEXTURE_QUALITY", "&MenuOptionsVideo_LabelTextureQuality&",
       {{"&QualityLow&", 2}, {"&QualityMedium&", 3}, {"&QualityHigh&", 4}}},
      {V::kShadows, "ID_SHADOWS", "&MenuOptionsVideo_LabelShadows&", {{"&QualityNormal&", 1}, {"&QualityHigh&", 2}}},
      {V::kShadowMap, "ID_SHADOW_MAP_SIZE", "&MenuOptionsVideo_LabelShadowMapSize&", {}},
      {V::kFiltering, "ID_TEXTURE_FILTERING", "&MenuOptionsVideo_LabelFiltering&",
       {{"&MenuOptionsVideo_FilteringBilinear&", 128},
        {"&MenuOptionsVideo_FilteringTrilinear&", 129},
        {"&MenuOptionsVideo_FilteringAnisotropic&", 130}}},
      {V::kFoliage, "ID_FOLIAGE_QUALITY", "&MenuOptionsVideo_FoliageQuality&",
       {{"&QualityLow&", 2}, {"&QualityMedium&", 1}, {"&QualityHigh&", 0}}},
      {V::kEffects, "ID_FXQUALITY", "&MenuOptionsVideo_FXQuality&",
       {{"&QualityVeryLow&", 0}, {"&QualityLow&", 1}, {"&QualityMedium&", 2}, {"&QualityHigh&", 3}}},
  };
  return rows;
}

constexpr int kShadowMapSizes[] = {512, 1024, 2048};
// The values the preset rows set; the rest are the player's alone.
constexpr int kPresetValues[] = {V::kMaterial, V::kTexture, V::kShadows,  V::kShadowMap,
                                 V::kFiltering, V::kGeometry, V::kFoliage, V::kEffects};
// Held while a level runs.
constexpr int kLockedValues[] = {V::kMode,    V::kDevice,  V::kMaterial, V::kTexture,
                                 V::kShadows, V::kShadowMap, V::kFiltering};
constexpr int kTrueColourBits = 24, kHighColourBits = 16;

// Each option gets its own new data object, which is handed to the control along with the text
// key.
void AddKeyed(UIOptionTextSelect* control, const std::vector<KeyedOption>& options) {
  for (const KeyedOption& option : options) control->AddOptionByKey(option.key, new UIDataInt(option.value));
}

void SetEnabled(IUIElementControl* control, bool enabled) {
  // Rows may never have been made, so LockInGame can pass every pointer without testing it.
  if (!control) return;
  if (enabled) {
    control->SetEnable(true);
  } else {
    control->SetEnable(false);
    control->SetDisabled(true);
  }
}

}  // namespace

// The values stand in the order of the value indices, the same as in ReadEngineValues. The first
// four, for resolution, sync, full screen and device, are 0 as placeholders, since a preset
// doesn't decide them. The first entry serves as the default.
const std::vector<MenuOptionsVideo::Preset>& MenuOptionsVideo::PresetTable() {
  //                                 material texture shadows map  filtering geometry foliage effects
  static const std::vector<Preset> table = {
      {0, {0, 0, 0, 0, 1, 4, 2, 1024, 130, 2, 0, 2}},
      {1, {0, 0, 0, 0, 2, 2, 1, 512, 128, 2, 2, 0}},
      {2, {0, 0, 0, 0, 1, 3, 1, 1024, 129, 2, 1, 2}},
      {3, {0, 0, 0, 0, 0, 4, 2, 2048, 130, 2, 0, 3}},
  };
  return table;
}

// Builds the table with the page instead of at its first use.
MenuOptionsVideo::MenuOptionsVideo() { (void)PresetTable(); }

MainMenuModule* MenuOptionsVideo::Module() const { return dynamic_cast<MainMenuModule*>(GetLevel()); }

int MenuOptionsVideo::ColourDepth() { return engine::display::IsTrueColour() ? kTrueColourBits : kHighColourBits; }

// Null when there is no list or the template doesn't give an option control, so callers test the
// result before filling it.
UIOptionTextSelect* MenuOptionsVideo::AddRow(const char* id, const char* labelKey) {
  auto* control = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList ? m_pOptionsList->AddPlainItem(kRowTemplate) : nullptr);
  if (!control) return nullptr;
  control->SetId(id);
  control->SetText(labelKey, 0);
  return control;
}

void MenuOptionsVideo::OnInit() {
  MenuOptionsBase::OnInit();
  m_pOptionsList = dynamic_cast<UIListBox*>(FindElement("OptionsList", true));
  m_pSelect = FindElement("ID_SELECT", true);
  m_pBack = FindElement("ID_BACK", true);
  // Cleared before the early return, so the other methods find null instead of stale rows when the
  // list is missing.
  m_Controls.fill(nullptr);
  if (!m_pOptionsList) return;
  if ((m_Controls[kMode] = AddRow("ID_RESOLUTION", "&MenuOptionsVideo_LabelResolution&"))) FillResolutions();
  if ((m_Controls[kFullScreen] = AddRow("ID_FULLSCREEN", "&MenuOptionsVideo_LabelFullScreen&"))) {
    m_Controls[kFullScreen]->FillOffOn();
  }
  if ((m_Controls[kVSync] = AddRow("ID_VSYNC", "&MenuOptionsVideo_VSync&"))) {
    AddKeyed(m_Controls[kVSync], {{"&OptionDisabled&", 0}, {"&OptionEnabled&", 1}});
  }
  // The device row depends on this file. Without it the pointer stays null and the device value
  // remains the engine's.
  if (fs::exists(kDisplayDeviceTypesFile)) {
    m_Controls[kDevice] = AddRow("ID_DISPLAY_DEVICE", "&MenuOptionsVideo_DisplayDevice&");
    FillDisplayDevices(m_DefaultDisplayDevice, m_Controls[kDevice], m_Devices, m_DeviceNames);
  }
  if (UIButton* spacer = m_pOptionsList->AddPlainItem(kSpacerTemplate)) {
    spacer->SetId(kSpacerTemplate);
    // Disabled so that it can't be chosen like the rows around it.
    SetEnabled(spacer, false);
    m_pSpacer = spacer;
  }
  if ((m_pPreset = AddRow("ID_PRESET", "&MenuOptionsVideo_VideoPresents&"))) {
    // Listed from low to high with the default last; the numbers are preset ids from PresetTable,
    // not positions.
    AddKeyed(m_pPreset, {{"&MenuOptionsVideo_BtnDefaultLow&", 1},
                         {"&MenuOptionsVideo_BtnDefaultMedium&", 2},
                         {"&MenuOptionsVideo_BtnDefaultHigh&", 3},
                         {"&MenuButton_Default&", 0}});
  }
  for (const Row& row : QualityRows()) {
    UIOptionTextSelect* control = AddRow(row.id, row.label);
    m_Controls[row.value] = control;
    if (!control) continue;
    if (row.value == kShadowMap) {
      // The size is both the text shown and the value stored, 1024 for "1024".
      for (int size : kShadowMapSizes) control->AddOption(std::to_wstring(size).c_str(), new UIDataInt(size));
    } else {
      AddKeyed(control, row.options);
    }
  }
  for (int i = 0; i < m_pOptionsList->GetCount(); ++i) {
    if (auto* control = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->GetItem(i))) {
      control->SetFrameWidth(kFrameWidthShare * control->GetSizeX());
    }
  }
}

void MenuOptionsVideo::FillResolutions() {
  UIOptionTextSelect* control = m_Controls[kMode];
  if (!control) return;
  const int depth = ColourDepth();
  const int current = engine::video::GetModeIndex();
  OptionSelectOptionInfo* remembered = nullptr;
  // The number of modes isn't asked for: the first empty text ends the list.
  for (int i = 0;; ++i) {
    const std::string text = engine::video::GetModeText(i, depth);
    if (text.empty()) break;
    if (!IsResolutionAllowed(text)) continue;
    const qrv::wstring wide = ToWideString(text.c_str());
    // Stores the engine's mode index, not the position in the list. If modes 0 and 1 are refused,
    // the first option still carries 2.
    OptionSelectOptionInfo* option = control->AddOption(wide.c_str(), new UIDataInt(i));
    if (i == current) remembered = option;
  }
  // When the current mode was filtered out, no option is selected here.
  if (remembered) control->SelectOptionInfo(remembered);
}

bool MenuOptionsVideo::IsResolutionAllowed(const std::string& modeText) const {
  if (modeText.empty() || modeText.find('x') == std::string::npos) return false;
  // Reading stops at the x, so "1280x720" gives 1280 and passes, while "800x600" gives 800 and
  // needs the developer keys. Height plays no part.
  const int width = std::atoi(modeText.c_str());
  return width > 1023 || (width > 639 && g_DeveloperOptions.UseDeveloperKeys);
}

void MenuOptionsVideo::LockInGame() {
  const bool levelRuns = g_BrimelGameState.activeGameModule != nullptr;
  // The preset row is locked too, since picking a preset would change the locked rows. Sync, full
  // screen, foliage and effects stay open during a level.
  SetEnabled(m_pPreset, !levelRuns);
  for (int value : kLockedValues) SetEnabled(m_Controls[value], !levelRuns);
}

void MenuOptionsVideo::ReadEngineValues(Values& out) const {
  namespace video = engine::video;
  // The order must match the value indices and the preset table; a swapped entry would show one
  // setting in another's row.
  out = {video::GetModeIndex(),          video::GetVSync(),          video::GetFullScreen() ? 1 : 0,
         video::GetDisplayDevice(),      video::GetMaterialQuality(), video::GetTextureQuality(),
         video::GetShadowQuality(),      video::GetShadowMapSize(),   video::GetTextureFiltering(),
         video::GetGeometryDetail(),     video::GetFoliageQuality(),  video::GetEffectsQuality()};
}

void MenuOptionsVideo::Show(void* data) {
  LockInGame();
  ReadEngineValues(m_Current);
  // The baseline for the later comparisons. It is taken before the rows are touched, so it holds
  // exactly what the engine reported.
  m_Shown = m_Current;
  for (int i = 0; i < kValueCount; ++i) {
    if (m_Controls[i]) m_Controls[i]->SelectOptionByValue(m_Current[i]);
  }
  MenuOptionsBase::Show(data);
  if (m_pOptionsList) m_pOptionsList->SetModeFlags(m_pOptionsList->GetModeFlags() | UIListBox::kFocusSelects);
  const float scale = OptionLabelScale();
  if (m_pOptionsList) {
    for (int i = 0; i < m_pOptionsList->GetCount(); ++i) {
      if (auto* control = dynamic_cast<UIOptionTextSelect*>(m_pOptionsList->GetItem(i))) {
        control->SetOptionFontScale(scale);
      }
    }
  }
  // Stands in for a change by the player, so that the preset row shows the preset matching the
  // values just loaded. Without a material row it does nothing.
  OnOptionChanged(m_Controls[kMaterial]);
}

void MenuOptionsVideo::ReadControls() {
  for (int i = 0; i < kValueCount; ++i) {
    const OptionSelectOptionInfo* selected = m_Controls[i] ? m_Controls[i]->GetSelectedOptionInfo() : nullptr;
    // A missing row or one without a selection keeps the value it already had in m_Current.
    if (!selected) continue;
    const int value = selected->GetValueInt();
    // Full screen is brought down to 0 or 1, the same form ReadEngineValues gives, so the
    // comparison with m_Shown holds.
    m_Current[i] = i == kFullScreen ? (value == 1 ? 1 : 0) : value;
  }
}

void MenuOptionsVideo::SelectPresetRow(const Preset& preset) {
  // Only the rows move here; callers follow with ReadControls to bring m_Current up to date.
  for (int value : kPresetValues) {
    if (m_Controls[value]) m_Controls[value]->SelectOptionByValue(preset.values[value]);
  }
}

int MenuOptionsVideo::MatchingPreset() const {
  Values compared = m_Current;
  // Sets the four display values to 0 as in the table, so they can't spoil a match. Material 2,
  // texture 2, shadows 1, map 512, filtering 128, geometry 2, foliage 2 and effects 0 then give
  // preset 1; with effects at 1 no entry matches and the result is custom. A geometry value other
  // than 2 matches no entry.
  std::fill(compared.begin(), compared.begin() + kMaterial, 0);
  for (const Preset& preset : PresetTable()) {
    if (preset.values == compared) return preset.id;
  }
  return kCustomPreset;
}

// Works in both directions: a change of the preset row sets the quality rows, and a change of
// another row makes the preset row show what the values now amount to.
void MenuOptionsVideo::OnOptionChanged(UIOptionTextSelect* option) {
  if (!option) return;
  if (option == m_pPreset) {
    const OptionSelectOptionInfo* selected = m_pPreset->GetSelectedOptionInfo();
    const int id = selected ? selected->GetValueInt() : kCustomPreset;
    // Custom has no values of its own, so choosing it leaves the rows as they are.
    if (id == kCustomPreset) return;
    // Once a real preset is chosen the custom entry no longer applies; it comes back when a row is
    // changed to something no preset matches.
    m_pPreset->RemoveOptionByValue(kCustomPreset);
    for (const Preset& preset : PresetTable()) {
      if (preset.id == id) SelectPresetRow(preset);
    }
    ReadControls();
    return;
  }
  ReadControls();
  if (!m_pPreset) return;
  const int id = MatchingPreset();
  bool hasCustom = false;
  for (int i = 0; i < m_pPreset->GetOptionCount(); ++i) {
    if (m_pPreset->GetOptionInfo(i)->GetValueInt() == kCustomPreset) hasCustom = true;
  }
  // The search above keeps the custom entry from being added twice when several rows are changed
  // in turn.
  if (id == kCustomPreset && !hasCustom) m_pPreset->AddOptionByKey(kCustomPresetKey, new UIDataInt(kCustomPreset));
  m_pPreset->SelectOptionByValue(id);
}

void MenuOptionsVideo::RestoreDefaults() {
  // Sets the quality rows alone; resolution, sync, full screen and device keep their choice.
  // Nothing reaches the engine until Accept.
  SelectPresetRow(PresetTable().front());
  ReadControls();
}

void MenuOptionsVideo::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  // A button without a name becomes an empty string, as strcmp must not be given null.
  const char* id = button->GetName() ? button->GetName() : "";
  if (std::strcmp(id, "ID_SELECT") == 0) {
    Accept();
    return;
  }
  if (std::strcmp(id, "ID_BACK") == 0) {
    Cancel();
    return;
  }
  auto* option = dynamic_cast<UIOptionTextSelect*>(button);
  const bool ownOption = option && (option == m_pPreset || std::find(m_Controls.begin(), m_Controls.end(), option) !=
                                                                m_Controls.end());
  // Enter on a row from the keyboard or a pad accepts; a click only steps it.
  if (ownOption && parameter != 0 && parameter != 1) Accept();
  MenuOptionsBase::OnButtonPressed(button, parameter);
}

void MenuOptionsVideo::OnBack() {
  // Compares the values, not the steps taken, so a row changed and put back closes without a
  // question.
  if (m_Current != m_Shown) {
    AskDiscardChanges(kDiscardDialog);
  } else {
    Close();
  }
}

void MenuOptionsVideo::Accept() {
  // These four are the values that need a new run. A change of resolution or effects alone goes
  // straight to Apply(false), while a change from texture 4 to 3 brings up the restart question.
  const bool startUpValuesKept = m_Current[kMaterial] == m_Shown[kMaterial] &&
                                 m_Current[kTexture] == m_Shown[kTexture] &&
                                 m_Current[kShadows] == m_Shown[kShadows] && m_Current[kDevice] == m_Shown[kDevice];
  if (startUpValuesKept) {
    Apply(false);
    return;
  }
  ShowYesNoDialogExplicit(kRestartDialog, MenuYesNoDialogInfo::kTwoButtons, L"", TranslateKeyWide(kRestartQuestion),
                          TranslateKeyWide("&MenuOk&"), TranslateKeyWide("&MenuCancel&"), "ButtonYes", L"", false);
}

void MenuOptionsVideo::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuOptionsBase::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kRestartDialog) {
    // Apply comes first because it stores the settings, and the restart doesn't normally return.
    Apply(true);
    RestartProgram();
  } else if (typeCode == kDiscardDialog) {
    Close();
  }
}

void MenuOptionsVideo::ApplyToEngine(bool& modeChanged) {
  namespace video = engine::video;
  MainMenuModule* module = Module();
  // Told before any setter below has changed the display.
  if (module) module->RecordDisplayState();
  modeChanged = false;
  if (m_Current[kMode] != m_Shown[kMode]) {
    if (module) {
      // Scheduled with no delay instead of being called here, so the rest of the values are set
      // first.
      module->CallMethodIn(&g_MainMenuModuleOnChangeResolutionMethod, 0.0f);
      module->HideAllScreens();
    }
    video::SetModeIndex(m_Current[kMode], ColourDepth());
    modeChanged = true;
  }
  if (m_Current[kFullScreen] != m_Shown[kFullScreen]) {
    // Just for a full screen change on its own. When the resolution changed too, its own follow-up
    // is already scheduled and a second one would overlap it.
    if (!modeChanged && module) module->CallMethodIn(&g_MainMenuModuleShowDialogOnChangeResolutionOrRefreshMethod, 0.0f);
    modeChanged = true;
    video::SetFullScreen(m_Current[kFullScreen] == 1);
  }
  const int device = m_Current[kDevice];
  // An index outside m_Devices is left alone, which also covers an empty device list.
  if (device != m_Shown[kDevice] && device >= 0 && device < static_cast<int>(m_Devices.size())) {
    const DisplayModeEntry& entry = m_Devices[device];
    video::SetDisplayDevice(device, entry.values[0], entry.values[1], entry.values[2], entry.values[3]);
    video::SetDisplayDeviceName(entry.name);
  }
  // From here on the values are set whether or not they changed; the comparisons above guard only
  // the steps that disturb the display.
  video::SetVSync(m_Current[kVSync]);
  video::SetMaterialQuality(m_Current[kMaterial]);
  // The material row drives two engine values, quality and detail.
  video::SetMaterialDetail(m_Current[kMaterial]);
  video::SetTextureQuality(m_Current[kTexture]);
  video::SetFoliageQuality(m_Current[kFoliage]);
  video::SetShadowQuality(m_Current[kShadows]);
  video::SetShadowMapSize(m_Current[kShadowMap]);
  video::SetTextureFiltering(m_Current[kFiltering]);
  video::SetGeometryDetail(m_Current[kGeometry]);
  video::SetEffectsQuality(m_Current[kEffects]);
}

void MenuOptionsVideo::Apply(bool restart) {
  bool modeChanged = false;
  ApplyToEngine(modeChanged);
  MainMenuModule* module = Module();
  // With a changed display mode the module is told whether to quit, because its own follow-up is
  // still to come.
  if (modeChanged && module) module->SetQuitRequested(restart);
  // Runs after all setters and before the saves, so the stored configuration matches what was
  // applied.
  engine::display::ApplyVideoSettings();
  engine::video::Commit();
  if (g_pSettings) g_pSettings->SaveSettings("");
  engine::video::StoreConfiguration("");
  // Only a restart without a display change quits from here. Material alone takes this path;
  // material with a new resolution sets the module's quit request and closes the page; resolution
  // alone just closes it.
  if (!modeChanged && restart) {
    if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuOptionsVideoQuitMethod));
  } else {
    Close();
  }
}

// Starts the new run with this one's own command line, split into arguments.
void MenuOptionsVideo::RestartProgram() {
  // Returns only when the new run could not start: the quit already asked
  // for then ends this one.
  os::RestartProgram(engine::SplitCommandLine(engine::GetCommandLineText().c_str()));
}

// Reached through the functor at the end of a frame. The module prepares before the game is told
// to exit, and either may be absent.
void MenuOptionsVideo::Quit() {
  if (MainMenuModule* module = Module()) module->PrepareQuit();
  if (g_pGame) g_pGame->ExitGame();
}
