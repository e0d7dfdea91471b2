/*
 * Lets the player continue from a save, pick a level, or go on to the difficulty choice. The build
 * step fills m_Levels, which owns the rows; RebuildAvailableLevels filters them into
 * m_AvailableLevels, whose plain pointers also give the selector its order. OnScreenShown runs the
 * steps in a fixed order: refresh, filter, find the save, load its thumbnail, then choose the
 * first page. m_Page decides what buttons and selection changes do, and m_SelectedIndex is a row
 * of the available list. An accepted difficulty fades out and ends in LoadLevel with the selected
 * row.
 */
#include "ui/Menus/Story/MenuSelectMap.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/ActionFrameworkNames.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/GameInitInfo.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuSelectMap> MenuSelectMap::s_RTTI("MenuSelectMap", MenuSelectMap::kClassId, &NoRTTIFields,
                                                     &MenuSelectDiffLevel::s_RTTI);

// The script name is given apart from the C++ method because the two can differ:
// "MenuSelectMap_OnBackFromMenuNewGameFade" runs OnBackFromMenuDiffLevel.
#define MENU_SELECT_MAP_METHOD(var, script, name) \
  const CRTTIVoidMethod var(&MenuSelectMap::s_RTTI, script, &ScriptMethod<MenuSelectMap, &MenuSelectMap::name>)
MENU_SELECT_MAP_METHOD(g_MenuSelectMapLoadSelectedLevelFadeMethod, "LoadSelectedLevelFade", LoadSelectedLevelFade);
MENU_SELECT_MAP_METHOD(g_MenuSelectMapSetMenuChooseMapModeMethod, "MenuSelectMap_SetMenuChooseMapMode",
                       SetMenuChooseMapMode);
MENU_SELECT_MAP_METHOD(g_MenuSelectMapSetMenuNewGameModeMethod, "MenuSelectMap_SetMenuNewGameMode", SetMenuNewGameMode);
MENU_SELECT_MAP_METHOD(g_MenuSelectMapBackFromChooseMapMethod, "MenuSelectMap_OnBackFromMenuChooseMapFade",
                       BackFromChooseMap);
MENU_SELECT_MAP_METHOD(g_MenuSelectMapBackFromNewGameMethod, "MenuSelectMap_OnBackFromMenuNewGameFade",
                       OnBackFromMenuDiffLevel);
MENU_SELECT_MAP_METHOD(g_MenuSelectMapShowChooseMapScreenMethod, "ShowChooseMapScreen", ShowChooseMapScreen);
#undef MENU_SELECT_MAP_METHOD

namespace {

// The selector's frame takes 92 percent of its width: a selector 500 wide gets a frame of 460.
constexpr float kSelectorFrameShare = 0.92f;
constexpr int kTextureSize = 512;
constexpr int kThumbnailHeight = 256;
constexpr size_t kPendingPicturesKept = 3;
// The six orders the three pictures of a level are dealt in.
constexpr int kPictureOrders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};

// Scales one random draw into the range: a draw of 0.5 between -20 and 10 gives -20 + 0.5 * 30 =
// -5.
float SelectMapUniform(float low, float high) { return low + RandomFloat(1.0f) * (high - low); }

// A missing button, or one without a name, matches nothing, so callers need no null check of their
// own.
bool SelectMapIsNamed(const UIButton* button, const char* name) {
  return button && button->GetName() && std::strcmp(button->GetName(), name) == 0;
}

MainMenuModule* SelectMapModule(const UIScreen* screen) {
  return screen ? dynamic_cast<MainMenuModule*>(screen->GetLevel()) : nullptr;
}

}  // namespace

// Takes its own copy of the level, so a row outlives the list it was read from. Caption and title
// both start as the episode name, and the title is later the key that links rows and saves.
MenuSelectMapElement::MenuSelectMapElement(const LevelContent& level) : m_Level(std::make_unique<LevelContent>(level)) {
  m_Caption = m_Title = m_Level->m_EpisodeName;
  for (int i = 0; i < 3; ++i) m_Pictures[i] = m_Level->GetScreenshot(i);
}

MenuSelectMapElement::~MenuSelectMapElement() = default;

MenuSelectMap::MenuSelectMap() = default;
MenuSelectMap::~MenuSelectMap() = default;

// ---- initialisation and show ------------------------------------------------------------------

void MenuSelectMap::OnInit() {
  MenuSelectDiffLevel::OnInit();
  m_pSelector = dynamic_cast<UIOptionTextSelect*>(FindElement("C_MapsSelect", true));
  m_pContinueGroup = FindElement("MAP_CONTINUE", true);
  // A missing group gives null instead of a crash, and a widget of the wrong type becomes null in
  // the cast. The code that uses these members tests them for that reason.
  auto find = [this](IUIElement* group, const char* name) { return group ? group->FindElement(name, true) : nullptr; };
  m_pMapImage = dynamic_cast<IUIImage*>(find(m_pContinueGroup, "MAP_IMAGE"));
  m_pLevelName = dynamic_cast<IUIText*>(find(m_pContinueGroup, "LEVEL_NAME"));
  m_pLevelDesc = dynamic_cast<IUIText*>(find(m_pContinueGroup, "LEVEL_DESC"));
  m_pLevelDifficulty = dynamic_cast<IUIText*>(find(m_pContinueGroup, "LEVEL_DIFFICULTY"));
  m_pMapChoice = FindElement("MENU_SELECT_MAP", true);
  m_pImageBig = dynamic_cast<IUIImage*>(find(m_pMapChoice, "ImageBig"));
  m_pImageLeft = dynamic_cast<IUIImage*>(find(m_pMapChoice, "ImageL"));
  m_pImageRight = dynamic_cast<IUIImage*>(find(m_pMapChoice, "ImageR"));
  m_pMapDesc = dynamic_cast<IUIText*>(find(m_pMapChoice, "MAP_DESC"));
  m_pContinueScene = FindElement("ID_MENU_CONTINUE", true);
  if (m_pSelector) m_pSelector->SetFrameWidth(m_pSelector->GetWidth() * kSelectorFrameShare);
  // Runs the derived screen's own list builder where there is one; the extra missions screen fills
  // the list with AddExtraMissions.
  BuildLevelList();
  LoadLevelImages();
}

void MenuSelectMap::OnScreenShown(void* data) {
  auto* game = dynamic_cast<BrimelGame*>(g_pGame);
  if (game) game->ShowPauseScreenOnAnyThread(kPauseMenu);
  // The refresh comes before the rows are filtered below, since it may replace the elements the
  // available list points to.
  RefreshIfChanged();
  MenuQuickLoadShortcut::Show(data);
  SetMenuMainMode();
  HidePictures(true);
  OnBeforeShowLevels();
  m_SelectedIndex = -1;
  // Must precede ReadContinueInfo, which may look for the saved level among the available rows.
  RebuildAvailableLevels();
  ReadContinueInfo();
  // Needs the save path that ReadContinueInfo has just settled.
  LoadContinueThumbnail();
  const int progress = GetStoryProgress();
  if (m_pContinueScene && (m_ContinueIndex >= 0 || m_ContinueEnabled)) {
    if (m_SelectedIndex < 0 && m_ContinueIndex < 0 && m_ContinueUnusable) {
      // Both choices end with the focus on ID_NEW_GAME: with progress below 0, ShowContinueScene
      // itself turns the unusable ID_CONTINUE into it.
      ShowContinueScene(progress < 0 ? "ID_CONTINUE" : "ID_NEW_GAME");
    } else if (m_SelectedIndex < 0 && m_ContinueIndex < 0 && progress <= 0) {
      // No save and no progress leaves nothing to continue or choose, so the player goes straight
      // to the difficulty page.
      SetMenuNewGameMode();
    } else {
      ShowContinueScene("ID_CONTINUE");
    }
  } else {
    // Reached without a continue scene, or with neither a continue level nor an enabled continue
    // page. The call is virtual, and the extra missions screen only sets a flag in it.
    SwitchToChooseMap();
  }
  if (game) game->HidePauseScreenOnAnyThread();
}

void MenuSelectMap::RefreshIfChanged() {
  if (!m_RefreshOnShow) return;
  // The selector's rows point into the lists: they go with them.
  m_SelectedIndex = -1;
  ClearMapLists();
  BuildLevelList();
  LoadLevelImages();
  m_RefreshOnShow = 0;
}

void MenuSelectMap::HideScreen(bool immediate) {
  // The thumbnail keeps a file open and a texture loaded, so both are given up whenever the screen
  // is hidden.
  ReleaseContinueThumbnail();
  MenuSelectDiffLevel::HideScreen(immediate);
}

// ---- level lists ----------------------------------------------------------------------------

void MenuSelectMap::AddStoryLevels() {
  GameInitInfoSingle info;
  info.SetLevel(kLevelsFile, "");
  const LevelsManager* levels = info.GetLevelsManager();
  // A missing level manager ends the loop before its first pass. Levels without an episode name
  // are left out, since the name is both the row's text and its key.
  for (int i = 0; levels && i < levels->GetCount(); ++i) {
    const LevelContent* level = levels->GetAt(i);
    if (level && !level->m_EpisodeName.empty()) m_Levels.push_back(std::make_unique<MenuSelectMapElement>(*level));
  }
}

void MenuSelectMap::AddExtraMissions() {
  std::vector<std::unique_ptr<LevelContent>> extras;
  CollectExtraLevels(extras, true);
  // A sort id of -1 means none is set, and the map id stands in: a mission with sort id -1 and map
  // id 7 comes after one with sort id 5.
  auto sortId = [](const LevelContent& level) { return level.m_MapSortId != -1 ? level.m_MapSortId : level.m_MapId; };
  std::stable_sort(extras.begin(), extras.end(), [&](const auto& a, const auto& b) {
    if (sortId(*a) != sortId(*b)) return sortId(*a) < sortId(*b);
    // Missions with equal ids are ordered by their translated titles in upper case, so the order
    // follows the current language and ignores letter case.
    std::wstring ta = TranslateKeyWide(a->m_EpisodeName.c_str()), tb = TranslateKeyWide(b->m_EpisodeName.c_str());
    for (std::wstring* text : {&ta, &tb}) {
      std::transform(text->begin(), text->end(), text->begin(), [](wchar_t c) { return static_cast<wchar_t>(towupper(c)); });
    }
    return ta < tb;
  });
  for (const auto& level : extras) m_Levels.push_back(std::make_unique<MenuSelectMapElement>(*level));
}

void MenuSelectMap::ClearLevelList() {
  // The available list holds plain pointers into m_Levels, so it is emptied before their owner.
  m_AvailableLevels.clear();
  m_Levels.clear();
}

void MenuSelectMap::LoadLevelImages() {
  ILevel* level = GetLevel();
  if (!level) return;
  for (const auto& element : m_Levels) {
    for (const std::string& picture : element->m_Pictures) {
      if (!picture.empty()) {
        // The path doubles as the texture's name, which is why the pages can pass the same string
        // to SetTexture.
        level->LoadUITexture(picture.c_str(), picture.c_str(), kTextureSize, kTextureSize, 0, 0, kTextureSize,
                             kTextureSize, 0, 0, false);
      }
    }
  }
}

void MenuSelectMap::RebuildAvailableLevels() {
  // The old pointers are dropped first and the rows then keep the order of m_Levels, so a row's
  // position here is also the value stored with its selector option.
  m_AvailableLevels.clear();
  for (const auto& element : m_Levels) {
    if (IsLevelAvailable(*element)) m_AvailableLevels.push_back(element.get());
  }
  if (!m_pSelector) return;
  // Refilling the selector is no choice of the player's.
  m_RefillingSelector = true;
  m_pSelector->ClearOptions();
  for (size_t i = 0; i < m_AvailableLevels.size(); ++i) {
    const std::wstring title = TranslateKeyWide(m_AvailableLevels[i]->m_Title.c_str());
    m_pSelector->AddOption(title.c_str(), new UIDataInt(static_cast<int32_t>(i)));
  }
  m_pSelector->OnOptionsChanged();
  m_RefillingSelector = false;
}

bool MenuSelectMap::IsStoryLevelUnlocked(const MenuSelectMapElement& element, bool includeIntroLevels) const {
  const LevelContent& level = *element.m_Level;
  // Tested before the debug switch, so showing all story maps still leaves the intro levels out
  // unless they were asked for.
  if ((level.m_LevelFlags1 & LevelContent::kHaveIntoLevel) && !includeIntroLevels) return false;
  if (g_BrimelGameState.debug.ShowAllStoryMaps) return true;
  const int position = GetStoryLevelIndex(level.m_MapPath.c_str());
  // A map outside the story list counts as unlocked. For the others the progress must have reached
  // the position: with progress 3, position 3 is open and position 4 is locked.
  return position < 0 || GetStoryProgress() >= position;
}

bool MenuSelectMap::IsExtraMissionAvailable(const MenuSelectMapElement& element) const {
  return g_BrimelGameState.debug.ShowAllExtraMaps || IsExtraMissionUnlocked(element.m_Level->m_MapPath, g_pSettings);
}

// ---- default selection ----------------------------------------------------------------------

int MenuSelectMap::GetDefaultLevelIndex() const {
  // Modes 1 and 2 stand for the story and the extra missions; another mode starts at the first
  // row.
  if (m_Mode == 1) return GetDefaultStoryIndex();
  if (m_Mode == 2) return GetDefaultExtraIndex();
  return 0;
}

int MenuSelectMap::GetDefaultStoryIndex() const {
  // The result can be -1 when the continue level is not among the available rows;
  // SetMenuChooseMapMode clamps it to row 0.
  return m_ContinueIndex >= 0 ? ContinueIndexInSelectionList() : GetLastUnlockedStoryIndex();
}

int MenuSelectMap::GetDefaultExtraIndex() const {
  return m_ContinueIndex >= 0 ? ContinueIndexInSelectionList() : GetLastUnlockedExtraIndex();
}

int MenuSelectMap::GetLastUnlockedIndex() const {
  if (m_Mode == 1) return GetLastUnlockedStoryIndex();
  if (m_Mode == 2) return GetLastUnlockedExtraIndex();
  return 0;
}

int MenuSelectMap::GetLastUnlockedStoryIndex() const {
  if (m_AvailableLevels.empty()) return 0;
  const int position =
      GetStoryLevelIndex(m_AvailableLevels.back()->m_Level->m_MapPath.c_str());
  // This is a position in the story list, not a row, and it can be larger than the row count when
  // levels are filtered out. SetMenuChooseMapMode clamps it: position 12 with 10 rows selects row
  // 9.
  return std::max(position, 0);
}

// Translates an index between the full and the available list by title. If level 6 of m_Levels is
// the fourth available row, 6 becomes 3. An index out of range, or a title absent from the other
// list, gives -1; with equal titles the first match wins.
int MenuSelectMap::ConvertIndex(int index, bool fromAvailable) const {
  const std::string* title = nullptr;
  if (fromAvailable && index >= 0 && index < static_cast<int>(m_AvailableLevels.size())) {
    title = &m_AvailableLevels[static_cast<size_t>(index)]->m_Title;
  } else if (!fromAvailable && index >= 0 && index < static_cast<int>(m_Levels.size())) {
    title = &m_Levels[static_cast<size_t>(index)]->m_Title;
  }
  if (!title) return -1;
  if (fromAvailable) {
    for (size_t i = 0; i < m_Levels.size(); ++i) {
      if (m_Levels[i]->m_Title == *title) return static_cast<int>(i);
    }
  } else {
    for (size_t i = 0; i < m_AvailableLevels.size(); ++i) {
      if (m_AvailableLevels[i]->m_Title == *title) return static_cast<int>(i);
    }
  }
  return -1;
}

int MenuSelectMap::ContinueIndexInSelectionList() const {
  // m_ContinueInAvailable tells which list m_ContinueIndex counts in; the conversion is needed
  // only when the selection uses the other one.
  if (m_ContinueInAvailable == m_SelectionInAvailable) return m_ContinueIndex;
  return ConvertIndex(m_ContinueIndex, m_ContinueInAvailable);
}

const MenuSelectMapElement* MenuSelectMap::AvailableAt(int index) const {
  return index >= 0 && index < static_cast<int>(m_AvailableLevels.size()) ? m_AvailableLevels[static_cast<size_t>(index)]
                                                                           : nullptr;
}

// ---- continue -------------------------------------------------------------------------------

void MenuSelectMap::InitContinuePath() {
  if (m_Mode == 1 || m_Mode == 2) m_AutosavePath = GetAutosavePath(m_Mode);
  // An empty path makes the next FindContinueLevel choose the save afresh; a path left in place
  // would be used again.
  m_ContinueSavePath.clear();
}

// Finds the save to go on from and the row it belongs to. False means no usable save, with index
// -1 and the current difficulty. True only says the save can be read: the index stays -1 if no row
// bears the saved episode's name, so callers must test it as well.
bool MenuSelectMap::FindContinueLevel(int& index, int& difficulty) {
  index = -1;
  difficulty = GetCurrentDifficulty();
  m_ContinueUnusable = m_ContinueStatus13 = false;
  if (m_ContinueSavePath.empty()) {
    // The mode's autosave is the fallback; a save found by FindContinueSave takes its place.
    m_ContinueSavePath = m_AutosavePath;
    ContinueModeInfo info;
    if (FindContinueSave(m_Mode, info)) m_ContinueSavePath = info.GetName();
  }
  ISaveManager* manager = SgController::GetInstance().GetSaveManager();
  if (!manager || m_ContinueSavePath.empty() || !SaveExists(m_ContinueSavePath)) return false;
  const auto* description = dynamic_cast<const SaveGameDesc*>(manager->GetSaveDesc(m_ContinueSavePath.c_str()));
  if (!description) return false;
  // A save written with a different save version is turned down like a failed one, even if its
  // status is 0.
  if (description->m_Failed || description->m_Status != 0 || description->m_SaveVersion != SaveGameDesc::kSaveVersion) {
    // A damaged save reads as unusable even when the manager gave no status.
    const int status = description->m_Status != 0 ? description->m_Status : 5;
    (status == 13 ? m_ContinueStatus13 : m_ContinueUnusable) = true;
    return false;
  }
  const size_t count = m_ContinueInAvailable ? m_AvailableLevels.size() : m_Levels.size();
  for (size_t i = 0; i < count; ++i) {
    const MenuSelectMapElement* element = m_ContinueInAvailable ? m_AvailableLevels[i] : m_Levels[i].get();
    if (element->m_Title == description->m_LastEpisodeName) {
      index = static_cast<int>(i);
      break;
    }
  }
  difficulty = description->m_Difficulty;
  return true;
}

void MenuSelectMap::ReadContinueInfo() {
  // The saved difficulty is taken over only from a readable save; otherwise the player's current
  // one stays.
  if (FindContinueLevel(m_ContinueIndex, m_ContinueDifficulty)) SetCurrentDifficulty(m_ContinueDifficulty);
}

void MenuSelectMap::LoadContinueThumbnail() {
  // Releasing first keeps a second show from leaking the file handle of the first.
  ReleaseContinueThumbnail();
  const std::string file = m_ContinueSavePath + ".tga";
  if (m_ContinueSavePath.empty() || !fs::exists(file)) return;
  m_ContinueThumbnail = fs::open(file, fs::kModeRead);
  if (m_ContinueThumbnail <= 0) {
    // A failed open may give a negative handle; it is reset to 0 because the other methods read
    // any non-zero value as a loaded thumbnail.
    m_ContinueThumbnail = 0;
    return;
  }
  if (ILevel* level = GetLevel()) {
    level->LoadUITexture(kContinueThumbnail, file.c_str(), kTextureSize, kThumbnailHeight, 0, 0, kTextureSize,
                         kThumbnailHeight, 0, 0, false);
  }
}

void MenuSelectMap::ReleaseContinueThumbnail() {
  if (!m_ContinueThumbnail) return;
  // The pictures let go of the texture before it is unloaded, and the file is closed after that.
  ClearPictureTextures();
  if (ILevel* level = GetLevel()) level->UnloadUITexture(kContinueThumbnail);
  fs::close(m_ContinueThumbnail);
  m_ContinueThumbnail = 0;
}

void MenuSelectMap::DeleteAutosave() {
  if (ISaveManager* manager = SgController::GetInstance().GetSaveManager()) {
    manager->DeleteSave(GetAutosavePath(m_Mode).c_str());
  }
}

// ---- pages ----------------------------------------------------------------------------------

void MenuSelectMap::ShowContinueScene(const char* focus) {
  FadeBackIn(kPageFadeSeconds);
  // Set before OnSelectionChanged below, which chooses its work by the page.
  m_Page = kPageContinue;
  std::string wanted = focus ? focus : "";
  const bool continueOff = m_ContinueIndex < 0 || m_ContinueUnusable;
  SetButtonEnabled("ID_CONTINUE", !continueOff);
  // The focus must not land on a disabled button. With continue off, progress 3 and some levels
  // available, ID_CONTINUE becomes ID_CHOOSE_MAP; with progress -1 it becomes ID_NEW_GAME.
  if (m_ContinueEnabled && continueOff && wanted == "ID_CONTINUE") {
    wanted = GetStoryProgress() < 0 ? "ID_NEW_GAME" : "ID_CHOOSE_MAP";
  }
  if (m_ContinueIndex >= 0) {
    m_SelectedIndex = ContinueIndexInSelectionList();
    OnSelectionChanged();
    ShowLevelInfo(m_SelectedIndex, true);
  }
  SetButtonEnabled("ID_CHOOSE_MAP", !m_AvailableLevels.empty());
  // Comes after the switch above, so that a focus moved to the map choice is moved on when there
  // is no map to choose.
  if (m_AvailableLevels.empty() && wanted == "ID_CHOOSE_MAP") wanted = "ID_NEW_GAME";
  HideAllPages();
  if (m_pContinueScene) m_pContinueScene->SetVisible(true);
  if (auto* button = dynamic_cast<UIButton*>(FindElement(wanted.c_str(), true))) FocusControl(button, true);
  ShowMapChoice(false);
}

void MenuSelectMap::FocusMainPage() {
  auto* button = dynamic_cast<UIButton*>(FindElement("ID_CONTINUE", true));
  if (button && !button->IsDisabled()) FocusControl(button, true);
}

void MenuSelectMap::TiltImage(IUIElement* image) {
  if (!image) return;
  // Gives a tilt of 1 to 3 degrees to either side, so an image is never quite straight.
  const int angle = RandomInt(3) + 1;
  const bool negative = RandomInt(100) < 50;
  image->SetRotation(static_cast<float>(negative ? -angle : angle));
}

void MenuSelectMap::ShowLevelInfo(int index, bool show) {
  if (m_pContinueGroup) m_pContinueGroup->SetVisible(show);
  const MenuSelectMapElement* element = AvailableAt(index);
  // Without a valid row only the group's visibility has changed; texts and pictures keep their
  // last state.
  if (!element) return;
  const std::string caption = element->m_Caption + " " + GetLevelCaptionSuffix();
  // One of six orders is drawn, so the same level looks different between visits. The order {1, 2,
  // 0} queues picture 1, then 2, then 0.
  const int* order = kPictureOrders[RandomInt(6)];
  if (show) {
    // The first coordinate falls between 0 and 30 here, between 130 and 160 for the second picture
    // and between 240 and 280 for the third, which spreads them out with some disorder.
    QueuePicture(element->m_Pictures[order[0]], "", 20.0f + SelectMapUniform(-20.0f, 10.0f),
                 SelectMapUniform(130.0f, 210.0f));
    QueuePicture(element->m_Pictures[order[1]], "", 140.0f + SelectMapUniform(-10.0f, 20.0f),
                 SelectMapUniform(130.0f, 210.0f));
    // The picture saved with the game, if one is loaded, takes the place of the level's third
    // picture.
    const std::string third = m_ContinueThumbnail ? kContinueThumbnail : element->m_Pictures[order[2]];
    QueuePicture(third, caption, 260.0f + SelectMapUniform(-20.0f, 20.0f), SelectMapUniform(90.0f, 170.0f));
  }
  if (m_pLevelDesc) m_pLevelDesc->SetVisible(false);
  if (m_pLevelDifficulty) m_pLevelDifficulty->SetVisible(false);
  if (m_pLevelName) {
    m_pLevelName->SetText(caption.c_str());
    m_pLevelName->SetVisible(!element->m_Title.empty());
  }
  if (m_pMapImage) {
    m_pMapImage->SetTexture(element->m_Pictures[0].c_str());
    TiltImage(m_pMapImage);
  }
  if (!show) HidePictures(false);
}

void MenuSelectMap::ShowMapChoice(bool show) {
  if (m_pMapChoice) m_pMapChoice->SetVisible(show);
  if (!show) return;
  // The neighbours come from the same bounds-checked lookup: on row 0 the left one is null, which
  // hides its image and disables its arrow.
  const MenuSelectMapElement* selected = AvailableAt(m_SelectedIndex);
  const MenuSelectMapElement* left = AvailableAt(m_SelectedIndex - 1);
  const MenuSelectMapElement* right = AvailableAt(m_SelectedIndex + 1);
  auto side = [this](IUIImage* image, const MenuSelectMapElement* element, const char* arrow) {
    SetButtonEnabled(arrow, element != nullptr);
    if (!image) return;
    image->SetVisible(element != nullptr);
    if (element) image->SetTexture(element->m_Pictures[0].c_str());
    TiltImage(image);
  };
  side(m_pImageLeft, left, "ID_ARROW_LEFT");
  side(m_pImageRight, right, "ID_ARROW_RIGHT");
  if (m_pImageBig) {
    m_pImageBig->SetTexture(selected ? selected->m_Pictures[0].c_str() : "");
    TiltImage(m_pImageBig);
  }
  if (m_pMapDesc) m_pMapDesc->SetText(selected ? selected->m_Title.c_str() : "");
  if (!selected) return;
  HidePictures(false);
  const int* order = kPictureOrders[RandomInt(6)];
  QueuePicture(selected->m_Pictures[order[0]], "", 100.0f + SelectMapUniform(-25.0f, 10.0f),
               150.0f + SelectMapUniform(0.0f, 60.0f));
  QueuePicture(selected->m_Pictures[order[1]], "", -100.0f + SelectMapUniform(-10.0f, 25.0f),
               150.0f + SelectMapUniform(0.0f, 60.0f));
  QueuePicture(selected->m_Pictures[order[2]], "", SelectMapUniform(-25.0f, 25.0f), 20.0f + SelectMapUniform(0.0f, 60.0f));
}

// Brings the visible page in line with m_SelectedIndex, which the caller must already have set. On
// the continue page, choosing a level other than the saved one disables ID_CONTINUE. On the map
// page everything is redrawn. Afterwards m_Pending is cut to three entries from its back, so quick
// scrolling does not pile up pictures.
void MenuSelectMap::OnSelectionChanged() {
  if (m_Page == kPageContinue) {
    const bool differs = m_SelectedIndex != ContinueIndexInSelectionList();
    auto* button = dynamic_cast<UIButton*>(FindElement("ID_CONTINUE", true));
    const bool hadFocus = button && button->IsFocus();
    if (differs) SetButtonEnabled("ID_CONTINUE", false);
    if (differs && hadFocus) FocusMainPage();
  } else if (m_Page == kPageMapChoice) {
    ShowMapChoice(true);
  }
  while (m_Pending.size() > kPendingPicturesKept) m_Pending.pop_back();
}

void MenuSelectMap::Scroll(int step) {
  const int last = static_cast<int>(m_AvailableLevels.size()) - 1;
  // Stops at both ends instead of wrapping: with 5 rows, a step of 1 from row 4 stays at 4 and
  // returns below. The inner max keeps the clamp's bounds in order when the list is empty.
  const int next = std::clamp(m_SelectedIndex + step, 0, std::max(last, 0));
  if (last < 0 || next == m_SelectedIndex) return;
  // Set before the selector is moved, so that a change reported back to OnOptionChanged finds the
  // index equal and does not redraw twice.
  m_SelectedIndex = next;
  if (m_pSelector) m_pSelector->SelectOption(next);
  OnSelectionChanged();
}

void MenuSelectMap::OnOptionChanged(UIOptionTextSelect* option) {
  if (!option || option != m_pSelector || m_RefillingSelector) return;
  const auto* data = dynamic_cast<const UIDataInt*>(option->GetSelectedData());
  // An option without data is read as row 0.
  const int index = data ? data->m_Value : 0;
  if (index == m_SelectedIndex) return;
  m_SelectedIndex = index;
  OnSelectionChanged();
}

void MenuSelectMap::SetMenuChooseMapMode() {
  FadeBackIn(kPageFadeSeconds);
  const int last = static_cast<int>(m_AvailableLevels.size()) - 1;
  // An empty list gives -1. Otherwise the default is forced into the list, so a default of -1
  // becomes row 0 and one past the end becomes the last row.
  m_SelectedIndex = last < 0 ? -1 : std::clamp(GetDefaultLevelIndex(), 0, last);
  if (m_pSelector && m_SelectedIndex >= 0) m_pSelector->SelectOption(m_SelectedIndex);
  if (m_pContinueScene) m_pContinueScene->SetVisible(false);
  ShowLevelInfo(m_SelectedIndex, false);
  SetMenuMainMode();
  m_Page = kPageMapChoice;
  // With no available level the map group stays hidden, and the focus on ID_BACK still offers a
  // way out.
  ShowMapChoice(last >= 0);
  if (auto* back = dynamic_cast<UIButton*>(FindElement("ID_BACK", true))) FocusControl(back, true);
}

void MenuSelectMap::SetMenuNewGameMode() {
  if (m_pContinueScene) m_pContinueScene->SetVisible(false);
  ShowLevelInfo(m_SelectedIndex, false);
  SetMenuDiffLevelMode();
  m_Page = kPageNewGame;
  FadeBackIn(kPageFadeSeconds);
}

// ---- choices --------------------------------------------------------------------------------

void MenuSelectMap::OnButtonPressed(UIButton* button, int parameter) {
  if (!button || IsLeaving()) return;
  // The page buttons count only while the difficulty page is hidden; a press that matches none of
  // them falls through to the inherited handler.
  if (!IsDifficultyPageVisible()) {
    if (m_Page == kPageContinue) {
      if (SelectMapIsNamed(button, "ID_CONTINUE")) return OnContinue();
      if (SelectMapIsNamed(button, "ID_NEW_GAME")) return OnNewGame();
      if (SelectMapIsNamed(button, "ID_RESTART")) return StartSelectedLevel();
    } else if (m_Page == kPageMapChoice) {
      if (SelectMapIsNamed(button, "ID_BACK")) return BackFromChooseMap();
      if (SelectMapIsNamed(button, "ID_SELECT")) return StartSelectedLevel();
      if (SelectMapIsNamed(button, "ID_ARROW_LEFT")) return Scroll(-1);
      if (SelectMapIsNamed(button, "ID_ARROW_RIGHT")) return Scroll(1);
    }
  }
  MenuSelectDiffLevel::OnElementPressed(button, parameter);
}

void MenuSelectMap::StartSelectedLevel() {
  ShowLevelInfo(m_SelectedIndex, false);
  ShowMapChoice(false);
  // The autosave goes when the difficulty page opens, not when a difficulty is accepted, so
  // backing out of that page does not bring it back.
  DeleteAutosave();
  SetMenuDiffLevelMode();
}

void MenuSelectMap::OnNewGame() {
  DeleteAutosave();
  SwitchToUI(-1, nullptr, kSwitchThroughFade, false, true);
}

void MenuSelectMap::BackFromChooseMap() {
  if (m_pContinueScene && m_ContinueEnabled) {
    ShowContinueScene("ID_CONTINUE");
  } else {
    // The base version is named on purpose to get past this class's own OnBack and its check for
    // an idle screen.
    UIMainMenuScreen::OnBack();
  }
}

void MenuSelectMap::OnBackFromMenuDiffLevel() {
  if (m_pContinueScene && (m_ContinueIndex >= 0 || m_ContinueEnabled)) {
    // With neither a selection nor a continue level the difficulty page was the first one shown,
    // so back leaves the screen instead of opening an empty continue scene.
    if (m_SelectedIndex < 0 && m_ContinueIndex < 0) {
      BackToPreviousUI(-1, nullptr, true);
    } else {
      ShowContinueScene("ID_CONTINUE");
    }
  } else if (m_ContinueEnabled) {
    ShowContinueScene("ID_CHOOSE_MAP");
  } else {
    SetMenuChooseMapMode();
  }
}

// Loading waits for the end of the fade, when LoadSelectedLevelFade reads the selection;
// m_SelectedIndex must therefore stay unchanged until then.
void MenuSelectMap::OnMenuDiffLevelAccept() { FadeOutThen(g_MenuSelectMapLoadSelectedLevelFadeMethod, kPageFadeSeconds); }

void MenuSelectMap::LoadSelectedLevelFade() {
  if (const MenuSelectMapElement* selected = AvailableAt(m_SelectedIndex)) {
    LoadLevel(selected->m_Level.get());
  } else if (m_ContinueEnabled) {
    // Null means that no particular level was chosen; this happens only where the continue page is
    // enabled.
    LoadLevel(nullptr);
  }
}

void MenuSelectMap::ShowChooseMapScreen() {
  const int target = GetPreviousUI();
  if (MainMenuModule* module = SelectMapModule(this); module && target >= 0) module->ShowMenuScreen(target, nullptr, false, -1);
  HideScreen(true);
}

void MenuSelectMap::OnBack() {
  // A screen that is hidden or still changing ignores the request, so a repeated key press does
  // not go back twice.
  if (!IsUIScreenVisibleAndIdle(GetUIID())) return;
  m_bLeaving = true;
  BackToPreviousUI(-1, nullptr, true);
}

void MenuSelectMap::GetResourcesUsed(std::vector<std::string>& list) const {
  MenuSelectDiffLevel::GetResourcesUsed(list);
  for (const auto& element : m_Levels) {
    for (const std::string& picture : element->m_Pictures) list.push_back(picture);
  }
}

std::string MenuSelectMap::GetDebugStateText() const {
  static constexpr const char* kPageNames[] = {"continue", "map choice", "new game"};
  std::string text = MenuSelectDiffLevel::GetDebugStateText();
  if (!text.empty()) text += ", ";
  // The page is clamped to 0 to 2 so that an unexpected value cannot read past the three names.
  // The level count reads as available over built, such as "4/9".
  text += std::string("page ") + kPageNames[std::clamp(m_Page, 0, 2)] + ", levels " +
          std::to_string(m_AvailableLevels.size()) + "/" + std::to_string(m_Levels.size());
  for (const MenuSelectMapElement* element : m_AvailableLevels) text += " " + element->m_Title;
  text += ", selected " + std::to_string(m_SelectedIndex) + ", continue " + std::to_string(m_ContinueIndex);
  if (!m_ContinueSavePath.empty()) text += " from " + m_ContinueSavePath;
  if (m_ContinueUnusable) text += " unusable";
  if (m_ContinueStatus13) text += " other-profile";
  return text;
}
