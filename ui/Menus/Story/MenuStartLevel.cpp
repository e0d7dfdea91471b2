/*
 * Collects the startable levels from the start descriptions on disk, mirrors them row for row in a
 * list box, and turns the chosen row into a GameInitInfoSingle that starts the game. The row index
 * is the shared key: the list box, m_Levels and m_CurrentLevel have to agree on it. A confirmed
 * row goes through OnOk to the difficulty screen, while StartLevelFade fades out and then runs
 * LoadLevelFade, which starts the level directly. MenuLoadEpisode keeps this flow but fills
 * m_Levels from the campaign's levels file on Show and picks the level inside that file at the
 * start.
 */
#include "ui/Menus/Story/MenuStartLevel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwctype>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuStartLevel> MenuStartLevel::s_RTTI("MenuStartLevel", MenuStartLevel::kClassId, &NoRTTIFields,
                                                       &MenuSelectDiffLevel::s_RTTI);
CRTTIGameScript<MenuLoadEpisode> MenuLoadEpisode::s_RTTI("MenuLoadEpisode", MenuLoadEpisode::kClassId, &NoRTTIFields,
                                                         &MenuStartLevel::s_RTTI);
const CRTTIVoidMethod g_MenuStartLevelOnOkMethod(&MenuStartLevel::s_RTTI, "OnOk",
                                                 &ScriptMethod<MenuStartLevel, &MenuStartLevel::OnOk>);
// Virtual: the episode choice's own start runs for it.
const CRTTIVoidMethod g_MenuStartLevelLoadLevelFadeMethod(&MenuStartLevel::s_RTTI, "LoadLevelFade",
                                                          &ScriptMethod<MenuStartLevel, &MenuStartLevel::LoadLevelFade>);

namespace {

// Sort key for CompareStartProps. The translation is copied into a std::wstring before the
// upper-casing, so titles such as "alpha" and "ALPHA" give the same key.
std::wstring StartLevelUpperTitle(const LevelContent& level) {
  const qrv::wstring translated = engine::Tools().TranslateText(level.GetTitle().c_str());
  std::wstring text(translated.c_str());
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

std::wstring StartLevelWide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A new single-player start over the levels file; null without the game.
GameInitInfoSingle* StartLevelNewInfo(const std::string& levelsFile) {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  // Creation needs both the game and the class record. If one is missing, or the object is of
  // another class, the result is null, which StartLevelStartGame takes as nothing to start.
  auto* info = game && record ? dynamic_cast<GameInitInfoSingle*>(game->CreateObject(record, false, nullptr)) : nullptr;
  if (info) info->SetLevel(levelsFile.c_str(), "");
  return info;
}

void StartLevelStartGame(GameInitInfoSingle* info) {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (!game || !info) return;
  // The difficulty is read at this late point, so a choice on the difficulty page has to be made
  // before the fade ends and LoadLevelFade runs.
  info->SetDifficulty(MenuSelectDiffLevel::GetCurrentDifficulty());
  game->StartGameWithInitInfo(info, nullptr);
}

}  // namespace

MenuStartLevel::MenuStartLevel() = default;
// Defined here because the header only forward-declares LevelContent, and destroying the vector of
// unique_ptr needs the complete type.
MenuStartLevel::~MenuStartLevel() = default;

void MenuStartLevel::OnInit() {
  MenuSelectDiffLevel::OnInit();
  m_pLevelList = dynamic_cast<UIListBox*>(FindElement("ListAvailableLevels", true));
  if (m_pLevelList) {
    m_pLevelList->FitCapacityToTemplate(kRowTemplate);
    m_pLevelList->SetFocusSetsSelection(false);
    m_pLevelList->SetSelectOnPress(false);
  }
  m_pStartButton = dynamic_cast<UIButton*>(FindElement("ButtonStart", true));
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  // The flag includes the check for the game, so both pause calls below may use the pointer
  // without another test.
  const bool pause = game && g_BrimelGameState.debug.NoPrecacheUI;
  if (pause) game->ShowPauseScreenOnAnyThread(_PAUSE_MENU);
  // Both calls are virtual. For MenuLoadEpisode the search is an empty override, so its list stays
  // empty until Show fills it.
  FindAvailableMaps();
  FillLevelList();
  if (pause) game->HidePauseScreenOnAnyThread();
}

void MenuStartLevel::Show(void* data) {
  // Calls the MenuQuickLoadShortcut version by name, which passes over any Show that
  // MenuSelectDiffLevel has itself.
  MenuQuickLoadShortcut::Show(data);
  SetMenuMainMode();
  m_CurrentLevel = g_pSettings ? g_pSettings->m_StartLevelChoice : -1;
  // OnOk stores the confirmed index in the settings, and a negative one means there is no choice
  // to restore. Level 0 is then made current, without a call to select a row in the list box.
  if (m_CurrentLevel < 0) {
    SelectLevel(0);
    return;
  }
  if (m_pLevelList) {
    m_pLevelList->SetSelected(m_CurrentLevel);
    m_pLevelList->ScrollToItem(m_CurrentLevel, false);
  }
  SelectLevel(m_CurrentLevel);
}

std::string MenuStartLevel::GetDebugStateText() const {
  return MenuSelectDiffLevel::GetDebugStateText() + " levels " + std::to_string(m_Levels.size()) + ", current " +
         std::to_string(m_CurrentLevel) + ", picture \"" + m_PictureName + "\"";
}

// ---- the list ---------------------------------------------------------------------------------

void MenuStartLevel::FindAvailableMaps() {
  m_Levels.clear();
  const std::vector<std::string> found = fs::search(kMapsFolder, kStartPropMask, true);
  for (const std::string& name : found) {
    if (name.find("xml") != std::string::npos) {
      CrashLog("%s xml in %s, skipping this start prop!\n", "MenuStartLevel::FindAvailableMaps", name.c_str());
      continue;
    }
    auto level = std::make_unique<LevelContent>();
    level->InitFromLevelName(name.c_str());
    if (level->m_MapPath.empty()) continue;
    // A level without a title counts as a sub-level and is listed only with the ShowSubLevels
    // debug option on.
    if (!g_BrimelGameState.debug.ShowSubLevels && level->m_Title.empty()) continue;
    m_Levels.push_back(std::move(level));
  }
  // Stable, so levels equal in both Index and title keep the order in which the search found them.
  std::stable_sort(m_Levels.begin(), m_Levels.end(), CompareStartProps);
}

bool MenuStartLevel::CompareStartProps(const std::unique_ptr<LevelContent>& a, const std::unique_ptr<LevelContent>& b) {
  // The Index is compared as a number, so 2 comes before 10. The titles, which cost a translation
  // for each comparison, are looked at only when the indices are equal.
  if (a->m_Index != b->m_Index) return a->m_Index < b->m_Index;
  return StartLevelUpperTitle(*a) < StartLevelUpperTitle(*b);
}

void MenuStartLevel::FillLevelList() {
  if (m_pLevelList) m_pLevelList->RemoveAllItems();
  for (int i = 0; i < static_cast<int>(m_Levels.size()); ++i) AddLevelRow(i);
}

void MenuStartLevel::AddLevelRow(int index) {
  // Rows have to be added in the order of m_Levels and without gaps, because the row number is
  // used later as the index into that vector.
  if (!ValidIndex(index) || !m_pLevelList) return;
  const std::wstring title = StartLevelWide(m_Levels[static_cast<size_t>(index)]->GetTitle());
  m_pLevelList->AddTextItem(title.c_str(), nullptr, kRowTemplate);
}

void MenuStartLevel::SetPicture(const std::string& name) {
  if (!m_PictureName.empty() && m_PictureName == name) return;
  m_PictureName = name;
}

std::string MenuStartLevel::GetLevelPicture(int index) const {
  // An index outside the list, such as 0 with no levels found, gives an empty name, so SelectLevel
  // can be called with an unchecked index.
  return ValidIndex(index) ? m_Levels[static_cast<size_t>(index)]->GetDescriptionPicture(0) : std::string();
}

void MenuStartLevel::SelectLevel(int index) {
  m_CurrentLevel = index;
  SetPicture(GetLevelPicture(index));
}

std::string MenuStartLevel::GetSelectedLevelFile() const {
  if (!m_pLevelList || m_Levels.empty()) return std::string();
  const int selected = m_pLevelList->GetSelected();
  // With no valid selection the first level is taken. The empty-list test above has to come first,
  // or element 0 would not exist.
  return m_Levels[static_cast<size_t>(ValidIndex(selected) ? selected : 0)]->m_DescriptionScriptPath;
}

int MenuStartLevel::ParseIdNumber(const char* id) {
  // "ID_12" gives 12. A null pointer, another prefix or a text without digits after it gives 0, so
  // the result does not tell "ID_0" from an unusable id.
  if (!id || std::strncmp(id, "ID_", 3) != 0) return 0;
  return std::atoi(id + 3);
}

// ---- presses ------------------------------------------------------------------------------------

void MenuStartLevel::FocusMainPage() {
  if (m_pStartButton && m_pStartButton->IsVisible()) FocusControl(m_pStartButton, true);
}

void MenuStartLevel::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_pStartButton) {
    OnOk();
    return;
  }
  const int row = m_pLevelList ? m_pLevelList->IndexOfItem(button) : -1;
  if (row >= 0) {
    // The old selection has to be read before SetSelected. Afterwards the pressed row is the
    // selected one, and the first press on a row would already count as a confirmation.
    const int previous = m_pLevelList->GetSelected();
    m_pLevelList->SetSelected(row);
    SelectLevel(m_pLevelList->GetSelected());
    // With row 3 selected, a press on row 5 only selects it, and a second press on row 5 confirms.
    // A press with parameter 1 does not confirm, even on the selected row.
    if (row == previous && parameter != 1) {
      OnOk();
      return;
    }
  }
  MenuSelectDiffLevel::OnElementPressed(button, parameter);
}

void MenuStartLevel::OnButtonDoublePressed(UIButton* button, int parameter) {
  MenuSelectDiffLevel::OnElementPressed(button, parameter);
  // Only buttons that sit directly in the level list confirm by a double press; others stop after
  // the base handling.
  if (!button || !m_pLevelList || button->GetControlParent() != m_pLevelList) return;
  SelectLevel(m_pLevelList->GetSelected());
  OnOk();
}

void MenuStartLevel::OnListBoxSelectionChanged(IUIElement* listBox) {
  if (auto* list = dynamic_cast<UIListBox*>(listBox)) SelectLevel(list->GetSelected());
}

void MenuStartLevel::OnOk() {
  // Remembered before the checks below, so the index is kept even if the switch to the difficulty
  // screen does not happen.
  if (g_pSettings) g_pSettings->m_StartLevelChoice = m_CurrentLevel;
  const std::string file = GetSelectedLevelFile();
  if (file.empty()) return;
  GameInitInfoSingle* info = StartLevelNewInfo(file);
  auto* module = dynamic_cast<MainMenuModule*>(GetLevel());
  const int id = module ? module->GetMenuScreenId(kDifficultyLayout) : -1;
  if (!info || id < 0) return;
  // The pointer is converted to IUIData first because screen data travels as void pointers and is
  // read back as IUIData, as MenuStoryMode::OnScreenShown does.
  SwitchToUI(id, static_cast<IUIData*>(info), 0x11, false, false);
}

// The level start is tied to the end of the fade and reached through the virtual LoadLevelFade, so
// MenuLoadEpisode needs to override only that method.
void MenuStartLevel::StartLevelFade() { FadeOutThen(g_MenuStartLevelLoadLevelFadeMethod, kFadeSeconds); }

void MenuStartLevel::LoadLevelFade() {
  const std::string file = GetSelectedLevelFile();
  if (!file.empty()) StartLevelStartGame(StartLevelNewInfo(file));
}

// ---- the episodes ---------------------------------------------------------------------------

void MenuLoadEpisode::Show(void* data) {
  MenuStartLevel::Show(data);
  // Holding Shift while the screen opens lists the whole campaign, but only with developer keys
  // enabled. It is set before FillEpisodeList, which reads it.
  m_ShowAllEpisodes = g_DeveloperOptions.UseDeveloperKeys && IsShiftHeld();
  FillEpisodeList();
}

void MenuLoadEpisode::FillEpisodeList() {
  m_Levels.clear();
  // The campaign's own list, read afresh for the walk.
  LevelsManager levels;
  levels.Load(kLevelsFile, false, "", 0);
  levels.Rewind();
  const int progress = GetStoryProgress();
  for (const LevelContent* entry = levels.GetCurrent(); entry; entry = levels.GetCurrent()) {
    if (!entry->m_EpisodeName.empty()) {
      const int position = GetStoryLevelIndex(entry->m_MapPath.c_str());
      // The first episode beyond the player's progress ends the walk while another entry follows
      // it, unless all episodes are asked for. With progress 3, episodes at positions 0 and 3 are
      // kept and one at 5, not the last entry, stops the loop.
      if (progress < position && levels.GetNext() && !m_ShowAllEpisodes) break;
      // The entries are copied because the local LevelsManager is gone when this method returns.
      m_Levels.push_back(std::make_unique<LevelContent>(*entry));
    }
    // Runs for entries without an episode name as well; otherwise the loop would stay on the first
    // of them.
    levels.Advance();
  }
  if (m_pLevelList) m_pLevelList->RemoveAllItems();
  m_CurrentLevel = -1;
  for (int i = 0; i < static_cast<int>(m_Levels.size()); ++i) AddLevelRow(i);
  if (!m_Levels.empty()) {
    SelectLevel(static_cast<int>(m_Levels.size()) - 1);
  } else {
    SetPicture("");
  }
}

void MenuLoadEpisode::LoadLevelFade() {
  const int selected = m_pLevelList ? m_pLevelList->GetSelected() : -1;
  if (!ValidIndex(selected)) return;
  GameInitInfoSingle* info = StartLevelNewInfo(kLevelsFile);
  if (!info) return;
  // All episodes share one levels file, so the file alone does not identify the start; the map
  // path of the selected row picks the level in it.
  info->SelectLevelByName(m_Levels[static_cast<size_t>(selected)]->m_MapPath);
  StartLevelStartGame(info);
}
