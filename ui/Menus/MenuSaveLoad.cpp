/*
 * Runs the save and the load screen from one class, with a list of menu slots and a list of quick
 * saves. SetSaveMode refills both lists, picks a row and brings buttons and picture in line; after
 * that, presses and a repeating CheckSelection keep them in step with the selection. Saving,
 * deleting and loading pass through yes/no dialogs whose answers come back by type code and resume
 * the action. m_Pictures maps a save path to its thumbnail and owns the open file handles, so it
 * must be unloaded before it is cleared.
 */
#include "ui/Menus/MenuSaveLoad.h"

#include <utility>
#include <vector>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Save/SaveGameDescGenerator.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/host_readiness.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuSaveLoad> MenuSaveLoad::s_RTTI("MenuSaveLoad", MenuSaveLoad::kClassId, &NoRTTIFields,
                                                   &MenuPictureDisplay::s_RTTI);

// A const at namespace scope is private to its source file by default; the extern declaration
// first gives the record external linkage. The records let timers, fades and frame-end calls reach
// a method of this class.
#define MENU_SAVE_LOAD_METHOD(var, name)                \
  extern const CRTTIVoidMethod var;                     \
  const CRTTIVoidMethod var(&MenuSaveLoad::s_RTTI, #name, \
                            &ScriptMethod<MenuSaveLoad, &MenuSaveLoad::name>)
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadDelayedLoadMethod, DelayedLoad);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadOnLoadMethod, OnLoad);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadOnSaveMethod, OnSave);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadOnDeleteMethod, OnDelete);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadSaveGameMethod, SaveGame);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadRemoveSaveMethod, RemoveSave);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadCheckSelectionMethod, CheckSelection);
MENU_SAVE_LOAD_METHOD(g_MenuSaveLoadHideDialogMethod, HideDialog);
#undef MENU_SAVE_LOAD_METHOD

namespace {

// Indexed by save mode, so the order must follow modes 1 to 3; entry 0 is a filler.
constexpr const char* kSaveLoadModeTitles[] = {"", "&MenuSaveLoad_StoryMode_Title&",
                                               "&MenuSaveLoad_ExtraMissions_Title&",
                                               "&MenuSaveLoad_DeveloperSaves_Title&"};
constexpr const char* kSaveLoadModeButtons[] = {"", "&MenuSaveLoad_BtnStoryMode&", "&MenuSaveLoad_BtnExtraMissions&",
                                                "&MenuSaveLoad_BtnDeveloperSaves&"};
constexpr const char* kSaveLoadReturnMethod = "ReturnFromMenu";
constexpr float kSaveLoadCheckPeriod = 0.2f;
constexpr float kSaveLoadAgainDelay = 0.1f;
constexpr float kSaveLoadReturnDelay = 0.01f;
// Thumbnails are only read (the host's shared read; our file system's read mode).
constexpr int kSaveLoadThumbnailOpenMode = fs::kModeRead;

// Mode 0 and anything above 3 give an empty text instead of reading past the table.
const char* SaveLoadModeTitle(SaveMode mode) { return mode >= 1 && mode <= 3 ? kSaveLoadModeTitles[mode] : ""; }
const char* SaveLoadModeButton(SaveMode mode) { return mode >= 1 && mode <= 3 ? kSaveLoadModeButtons[mode] : ""; }

void SaveLoadEnable(UIButton* button, bool enable) {
  if (button) button->SetEnable(enable);
}
void SaveLoadFocus(IUIElementControl* control) {
  if (control) control->SetFocus(true);
}

// A row without path data gives an empty string, which the rest of the class takes as a row with
// no save.
std::string SaveLoadItemPath(const UIListBox* list, int index) {
  const auto* data = list && index >= 0 ? dynamic_cast<const UIDataString*>(list->GetItemData(index)) : nullptr;
  return data ? std::string(data->m_Value.c_str()) : std::string();
}

// Compares without regard to case, so "Slot1" equals "SLOT1". The cast matters because tolower is
// undefined for negative char values.
bool SaveLoadSameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// Null covers three cases: no save manager, no such save, or a description of another type. A save
// that exists but could not be read does return a description, with m_Failed set.
const SaveGameDesc* SaveLoadDescription(const std::string& path) {
  ISaveManager* manager = SgController::GetInstance().GetSaveManager();
  if (!manager || !SaveExists(path)) return nullptr;
  // The controller registers the game's chunk creator, which the manager
  // needs before it can describe a save.
  return dynamic_cast<const SaveGameDesc*>(manager->GetSaveDesc(path.c_str()));
}

BrimelGame* SaveLoadGame() { return dynamic_cast<BrimelGame*>(g_pGame); }

}  // namespace

MenuSaveLoad::MenuSaveLoad() = default;

MenuSaveLoad::~MenuSaveLoad() = default;

// Null in the main menu, where no single-player level is active; saving and the in-progress
// question both hang on that.
BrimelModuleSingle* MenuSaveLoad::SingleGame() {
  return dynamic_cast<BrimelModuleSingle*>(g_BrimelGameState.activeGameModule);
}

// ---- lifecycle -------------------------------------------------------------------------------

void MenuSaveLoad::OnInit() {
  // The base class gathers the picture cards, so it has to run before the HidePictures call at the
  // end.
  MenuPictureDisplay::OnInit();
  m_pButtonLoad = dynamic_cast<UIButton*>(FindElement("ButtonLoad", true));
  m_pButtonSave = dynamic_cast<UIButton*>(FindElement("ButtonSave", true));
  m_pButtonDelete = dynamic_cast<UIButton*>(FindElement("ButtonDelete", true));
  m_pButtonBack = dynamic_cast<UIButton*>(FindElement("ButtonBack", true));
  m_pButtonSwitchMode = dynamic_cast<UIButton*>(FindElement("B_SwitchMode", true));
  m_pMenuList = dynamic_cast<UIListBox*>(FindElement("ListMenuSaves", true));
  m_pQuickList = dynamic_cast<UIListBox*>(FindElement("ListQuickSaves", true));
  for (auto [list, rows] : {std::pair<UIListBox*, int>{m_pMenuList, kMenuSaveSlots}, {m_pQuickList, kQuickListSlots}}) {
    if (!list) continue;
    list->SetVisibleRowCount(rows, true);
    list->SetSelectOnPress(true);
  }
  CreateSlotItems();
  UpdateButtons();
  HidePictures(true);
}

// Makes a fixed number of rows per list; later refreshes change their content but not their count.
// m_MenuKeys and m_QuickKeys run parallel to the rows and are reset together with them.
void MenuSaveLoad::CreateSlotItems() {
  m_MenuKeys.assign(kMenuSaveSlots, kKeySlotEmpty);
  m_QuickKeys.assign(kQuickListSlots, kKeySlotEmpty);
  for (auto [list, count] : {std::pair<UIListBox*, int>{m_pMenuList, kMenuSaveSlots}, {m_pQuickList, kQuickListSlots}}) {
    if (!list) continue;
    list->RemoveAllItems();
    for (int i = 0; i < count; ++i) list->AddItem(kItemTemplate, kKeySlotEmpty, nullptr);
  }
}

void MenuSaveLoad::Show(void* data) {
  // The menu module makes the screen of either row from this class: the
  // row that holds it gives its direction.
  if (const ILevel* level = GetLevel()) {
    // An id below zero is an unset row and is not looked up. If neither row holds this screen, the
    // direction stays as it was.
    if (g_MainMenuScreenIds.saveGame >= 0 && level->GetUIScreen(g_MainMenuScreenIds.saveGame) == this) {
      m_IsSaveScreen = true;
    } else if (g_MainMenuScreenIds.loadGame >= 0 && level->GetUIScreen(g_MainMenuScreenIds.loadGame) == this) {
      m_IsSaveScreen = false;
    }
  }
  MenuPictureDisplay::Show(data);
  if (m_pButtonLoad) m_pButtonLoad->SetVisible(!m_IsSaveScreen);
  if (m_pButtonSave) m_pButtonSave->SetVisible(m_IsSaveScreen);
  m_ContinueInfo.Reset();
  // UpdatePicture skips a path it has already shown. Without this reset, reopening on the same
  // save would bring up no picture.
  m_ShownSavePath.clear();
  HidePictures(true);
  SetSaveMode(GetInitialSaveMode());
  // The lists can change their selection without a button press reaching this screen, so it is
  // polled every 0.2 seconds until HideScreen stops it.
  CallMethodEvery(&g_MenuSaveLoadCheckSelectionMethod, kSaveLoadCheckPeriod, kSaveLoadCheckPeriod);
}

void MenuSaveLoad::HideScreen(bool immediate) {
  // The timer stops first, so no check can queue a picture whose texture is about to go.
  DisableCallMethod(&g_MenuSaveLoadCheckSelectionMethod);
  UnloadSaveThumbnails();
  MenuPictureDisplay::HideScreen(immediate);
}

void MenuSaveLoad::OnBack() {
  if (IsDialogOpen()) return;
  BackToPreviousUI(-1, nullptr, true);
}

std::string MenuSaveLoad::GetDebugStateText() const {
  std::string text = MenuPictureDisplay::GetDebugStateText();
  if (!text.empty()) text += ", ";
  return text + (m_IsSaveScreen ? "save" : "load") + " screen, kind " + std::to_string(m_SaveMode) + ", continue " +
         m_ContinueInfo.ToString();
}

// Picks the list to open with: mode 1 with no level running, otherwise the kind told from the
// level's file name. A level without a file name gives 0, which has no title and no switch button.
int MenuSaveLoad::GetInitialSaveMode() const {
  const ILevel* level = g_BrimelGameState.activeGameModule;
  if (!level) return 1;
  const std::string name = level->GetLevelFileName();
  return name.empty() ? 0 : GetSaveGameKind(name.c_str());
}

// ---- the lists -------------------------------------------------------------------------------

void MenuSaveLoad::SetSaveMode(SaveMode mode) {
  // Set first, since the default selection and the buttons read it for the oldest save and the
  // autosave path.
  m_SaveMode = mode;
  RefreshSaveLists(mode);
  SelectDefaultSlot();
  UpdateButtons();
  UpdatePicture();
  // Recording the selection just made keeps the next CheckSelection from taking it for a change by
  // the player.
  m_LastMenuSelection = MenuSelection();
  m_LastQuickSelection = QuickSelection();
}

// Rebuilds both lists from the saves on disk, with a notice on screen meanwhile. The selection is
// not touched, so callers must bring buttons and picture up to date afterwards.
void MenuSaveLoad::RefreshSaveLists(SaveMode mode) {
  const uint32_t start = engine::HostMilliseconds();
  engine::HostRefreshBudget(50);
  BrimelGame* game = SaveLoadGame();
  if (game) game->ShowPauseScreenOnAnyThread(g_BrimelGameState.activeGameModule ? kPauseInGameMenu : _PAUSE_MENU);
  // Has to come before the clear: the entries hold the file handles and the loaded flags, and
  // clearing first would leave files open and textures loaded.
  UnloadSaveThumbnails();
  m_Pictures.clear();
  FillMenuSaveList(mode);
  FillQuickSaveList(mode);
  if (m_pQuickList) m_pQuickList->SetText(SaveLoadModeTitle(mode));
  if (m_pButtonSwitchMode) {
    const SaveMode next = GetNextSaveMode(mode);
    // The button shows only when there is another mode to go to; mode 0 has none.
    const bool offered = next != 0 && next != mode;
    m_pButtonSwitchMode->SetVisible(offered);
    m_pButtonSwitchMode->SetEnable(offered);
    if (offered) m_pButtonSwitchMode->SetText(SaveLoadModeButton(next));
  }
  // The notice stays up long enough to be read.
  if (!engine::DoesHostSkipWaiting()) {
    while (engine::HostMilliseconds() - start < kMinimumNoticeMs) engine::HostSleep(kNoticeSleepMs);
  }
  if (game) game->HidePauseScreenOnAnyThread();
  // Runs after the fills because it works through the m_Pictures entries they made.
  LoadSaveThumbnails();
}

// Has three outcomes: an empty result when there is no description, the corrupted text with the
// flag set when reading failed, and otherwise the row's text. Callers must test corrupted before
// the text, as both of the last two return something.
std::wstring MenuSaveLoad::DescribeSave(const std::string& path, std::string& name, std::string& texture,
                                        std::string& title, bool& corrupted) const {
  corrupted = false;
  const SaveGameDesc* description = SaveLoadDescription(path);
  if (!description) return std::wstring();
  if (description->m_Failed) {
    name.clear();
    title.clear();
    corrupted = true;
    return TranslateKeyWide(kKeyCorrupted);
  }
  name = path;
  texture = description->m_ScreenshotTexture;
  // The first name that is filled in wins: episode, then map title, then the level's map name.
  title = !description->m_EpisodeName.empty() ? description->m_EpisodeName
          : !description->m_MapTitle.empty()  ? description->m_MapTitle
                                              : description->m_LevelMap;
  const std::wstring date = FormatSaveDate(path);
  // Without level data the title is not translated or shown, but the row still gets its date.
  if (!description->m_HasLevel) return L"Unknown, " + date;
  return TranslateKeyWide(title.c_str()) + L", " + date;
}

// A non-empty key is set as a text key; an empty key means that text is shown as it stands. An
// empty path clears the row's data, and that is the mark of a free slot for SelectDefaultSlot.
void MenuSaveLoad::SetItem(UIListBox* list, int index, const std::string& key, const std::wstring& text,
                           const std::string& path) {
  // The key is noted before the row is looked up, so it is kept even when the row's widget is
  // missing.
  std::vector<std::string>& keys = list == m_pMenuList ? m_MenuKeys : m_QuickKeys;
  if (index < static_cast<int>(keys.size())) keys[static_cast<size_t>(index)] = key;
  UIButton* item = list ? list->GetItem(index) : nullptr;
  if (!item) return;
  if (key.empty()) {
    item->SetTextExplicit(text.c_str());
  } else {
    item->SetText(key.c_str());
  }
  list->SetItemData(item, path.empty() ? nullptr : new UIDataString(path.c_str()));
}

// Row number and slot number are the same here, and gaps stay visible. SaveGame relies on it,
// building the path to write from the selected row.
void MenuSaveLoad::FillMenuSaveList(SaveMode mode) {
  for (int i = 0; i < kMenuSaveSlots; ++i) {
    const std::string path = GetMenuSavePath(i, mode);
    std::string name, texture, title;
    bool corrupted = false;
    const std::wstring text = SaveExists(path) ? DescribeSave(path, name, texture, title, corrupted) : std::wstring();
    if (corrupted) {
      SetItem(m_pMenuList, i, kKeyCorrupted, std::wstring(), path);
      // A corrupted save has no picture of its own, so it gets a random background and no
      // fallback. It keeps its path, so it can still be selected and deleted.
      m_Pictures[path] = PictureEntry{path, PickRandomBackground(), "", kKeyCorrupted};
    } else if (!text.empty()) {
      SetItem(m_pMenuList, i, "", text, path);
      // The save's own path doubles as its texture name; the texture named in the description is
      // the second choice.
      m_Pictures[path] = PictureEntry{path, path, texture, title};
    } else {
      SetItem(m_pMenuList, i, kKeySlotEmpty, std::wstring(), "");
    }
  }
}

// Unlike the menu list, rows here are packed and sorted by time, so a row number says nothing
// about the slot. Code that needs the save must read the path stored in the row.
void MenuSaveLoad::FillQuickSaveList(SaveMode mode) {
  std::vector<std::pair<std::string, int64_t>> saves;
  for (int slot = 0; slot < kQuickListSlots; ++slot) {
    const std::string path = GetQuickSavePath(mode, slot);
    if (SaveExists(path)) saves.emplace_back(path, GetSaveTime(path));
  }
  // Newest first; a neighbour only strictly newer moves up, so equal
  // stamps keep slot order.
  for (size_t pass = 0; pass < saves.size(); ++pass) {
    for (size_t i = 0; i + 1 < saves.size(); ++i) {
      if (saves[i + 1].second > saves[i].second) std::swap(saves[i], saves[i + 1]);
    }
  }
  const std::string autosave = GetAutosavePath(mode);
  int index = 0;
  for (const auto& [path, stamp] : saves) {
    (void)stamp;
    std::string name, texture, title;
    bool corrupted = false;
    const std::wstring text = DescribeSave(path, name, texture, title, corrupted);
    if (corrupted) {
      SetItem(m_pQuickList, index, kKeyCorrupted, std::wstring(), path);
      m_Pictures[path] = PictureEntry{path, PickRandomBackground(), "", kKeyCorrupted};
    } else if (!text.empty()) {
      const std::wstring prefix = path == autosave ? TranslateKeyWide("&MenuSaveLoad_AutosaveSlot&") + L", "
                                                   : TranslateKeyWide("&MenuSaveLoad_QuickSave&") + L" ";
      SetItem(m_pQuickList, index, "", prefix + text, path);
      m_Pictures[path] = PictureEntry{path, path, texture, title};
    } else {
      // A save without a description takes no row: index stays put and the next save moves up into
      // it.
      continue;
    }
    ++index;
  }
  // Rows left over are emptied, or they would go on showing saves from the previous fill.
  for (; index < kQuickListSlots; ++index) SetItem(m_pQuickList, index, kKeySlotEmptyQuick, std::wstring(), "");
}

std::string MenuSaveLoad::PickRandomBackground() {
  static constexpr const char* kBackgrounds[] = {"background_a", "background_b", "background_c", "background_d"};
  // The mask keeps the index within the four names whatever number comes back.
  return kBackgrounds[RandomIntInRange(0, 3) & 3];
}

// The cycle is 1, 2, 1 for players and 1, 2, 3, 1 with developer keys. Mode 0 returns itself,
// which callers read as nowhere to go.
SaveMode MenuSaveLoad::GetNextSaveMode(SaveMode mode) {
  switch (mode) {
    case 1: return 2;
    case 2: return g_DeveloperOptions.UseDeveloperKeys ? 3 : 1;
    case 3: return 1;
    default: return 0;
  }
}

void MenuSaveLoad::SwitchToNextMode() {
  const SaveMode next = GetNextSaveMode(m_SaveMode);
  if (next != 0 && next != m_SaveMode) SetSaveMode(next);
}

// ---- thumbnails ------------------------------------------------------------------------------

void MenuSaveLoad::LoadSaveThumbnails() {
  ILevel* level = GetLevel();
  for (auto& [key, entry] : m_Pictures) {
    (void)key;
    // A loaded entry still holds its open file; opening it again would lose the first handle.
    if (entry.loaded) continue;
    // A save's texture name is its own name; its picture lies beside it.
    auto fileOf = [](const std::string& texture) {
      const std::string beside = GetSaveThumbnailPath(texture);
      return beside.empty() ? texture + ".tga" : beside;
    };
    std::string file = fileOf(entry.texture);
    // Zero stands for no file, and a failed open may also give a value below zero, hence the tests
    // for <= 0 below.
    entry.file = fs::exists(file) ? fs::open(file, kSaveLoadThumbnailOpenMode) : 0;
    // The fallback is a texture named in the save's description: only a
    // plain name is opened, never a path that could lead elsewhere.
    const bool plainFallback = entry.fallback.find("..") == std::string::npos &&
                               entry.fallback.find_first_of("/\\:") == std::string::npos;
    if (entry.file <= 0 && !entry.fallback.empty() && plainFallback) {
      // The entry takes over the fallback's name, so the picture queued later asks for the texture
      // that was really loaded.
      entry.texture = entry.fallback;
      file = entry.texture + ".tga";
      entry.file = fs::exists(file) ? fs::open(file, kSaveLoadThumbnailOpenMode) : 0;
    }
    if (entry.file <= 0) {
      // Brings every failure down to the same value; the entry stays unloaded and is tried again
      // at the next call.
      entry.file = 0;
      continue;
    }
    // From here the handle belongs to the entry and stays open until UnloadSaveThumbnails closes
    // it.
    entry.loaded = true;
    if (level) level->LoadUITexture(entry.texture.c_str(), file.c_str(), 512, 256, 0, 0, 512, 256, 0, 0, false);
  }
}

void MenuSaveLoad::UnloadSaveThumbnails() {
  // The cards let go of their textures before those are unloaded, so no image is left naming one
  // that is gone.
  ClearPictureTextures();
  ILevel* level = GetLevel();
  for (auto& [key, entry] : m_Pictures) {
    (void)key;
    if (!entry.loaded) continue;
    // After a fallback the two names are equal, and that texture is left loaded; just its file is
    // closed.
    if (level && entry.texture != entry.fallback) level->UnloadUITexture(entry.texture.c_str());
    fs::close(entry.file);
    entry.file = 0;
    entry.loaded = false;
  }
}

// ---- selection ---------------------------------------------------------------------------------

int MenuSaveLoad::MenuSelection() const { return m_pMenuList ? m_pMenuList->GetSelected() : -1; }
int MenuSaveLoad::QuickSelection() const { return m_pQuickList ? m_pQuickList->GetSelected() : -1; }

// An index outside the list, such as -1 for no selection, gives an empty key.
std::string MenuSaveLoad::GetItemKey(const UIListBox* list, int index) const {
  const std::vector<std::string>& keys = list == m_pMenuList ? m_MenuKeys : m_QuickKeys;
  return index >= 0 && index < static_cast<int>(keys.size()) ? keys[static_cast<size_t>(index)] : std::string();
}

// The quick list is asked first, as in SelectedKey and GetSelectedSaveName. The three must agree
// on this order, or the buttons would judge one row and the action take another.
UIButton* MenuSaveLoad::GetSelectedElement() const {
  if (QuickSelection() >= 0) return m_pQuickList->GetSelectedItem();
  return MenuSelection() >= 0 ? m_pMenuList->GetSelectedItem() : nullptr;
}

void MenuSaveLoad::SetSelectedElement(UIButton* element) {
  for (UIListBox* list : {m_pMenuList, m_pQuickList}) {
    if (list && list->IndexOfItem(element) >= 0) list->SetSelected(list->IndexOfItem(element), true);
  }
}

std::string MenuSaveLoad::SelectedKey() const {
  if (QuickSelection() >= 0) return GetItemKey(m_pQuickList, QuickSelection());
  if (MenuSelection() >= 0) return GetItemKey(m_pMenuList, MenuSelection());
  return std::string();
}

std::string MenuSaveLoad::GetSelectedSaveName() const {
  if (QuickSelection() >= 0) return SaveLoadItemPath(m_pQuickList, QuickSelection());
  if (MenuSelection() >= 0) return SaveLoadItemPath(m_pMenuList, MenuSelection());
  return std::string();
}

void MenuSaveLoad::SelectSaveByName(const std::string& path) {
  // Clearing both lists first leaves at most one row selected across them, and none when the path
  // is not found.
  for (UIListBox* list : {m_pMenuList, m_pQuickList}) {
    if (list) list->SetSelected(-1, true);
  }
  for (UIListBox* list : {m_pMenuList, m_pQuickList}) {
    if (!list) continue;
    for (int i = 0; i < list->GetCount(); ++i) {
      // An empty path equals that of a row without data, so it would select the first empty row.
      if (SaveLoadSameName(SaveLoadItemPath(list, i), path)) {
        list->SetSelected(i, true);
        return;
      }
    }
  }
}

// The save screen offers the first free menu slot, or the oldest save when all are taken. The load
// screen offers the save that continuing would load.
void MenuSaveLoad::SelectDefaultSlot() {
  if (m_IsSaveScreen) {
    if (m_pQuickList) m_pQuickList->SetSelected(-1, true);
    int empty = -1;
    for (int i = 0; m_pMenuList && i < m_pMenuList->GetCount() && empty < 0; ++i) {
      // A row without data is free; the loop ends at the first one. With rows 0 and 1 filled and 2
      // empty, row 2 is chosen.
      if (!m_pMenuList->GetItemData(i)) empty = i;
    }
    if (empty >= 0) {
      m_pMenuList->SetSelected(empty, true);
    } else {
      SelectSaveByName(GetOldestMenuSavePath(m_SaveMode));
    }
    if (m_pButtonSave) {
      // This enable is provisional: SetSaveMode calls UpdateButtons next, which turns the button
      // off again if no game can be saved.
      m_pButtonSave->SetEnable(true);
      SaveLoadFocus(m_pButtonSave);
    } else {
      SaveLoadFocus(GetSelectedElement());
    }
    return;
  }
  for (UIListBox* list : {m_pMenuList, m_pQuickList}) {
    if (list) list->SetSelected(-1, true);
  }
  // m_ContinueInfo is kept beyond this call, since OnLoad compares the player's choice with it.
  if (FindContinueSave(m_SaveMode, m_ContinueInfo)) SelectSaveByName(m_ContinueInfo.GetName());
  if (GetSelectedElement() && m_pButtonLoad) {
    m_pButtonLoad->SetEnable(true);
    SaveLoadFocus(m_pButtonLoad);
  } else {
    SaveLoadFocus(m_pButtonBack);
  }
}

// Derives the button states from the current selection, so it has to follow every change to the
// lists or their content.
void MenuSaveLoad::UpdateButtons() {
  bool autosave = false;
  if (MenuSelection() >= 0) {
    BrimelModuleSingle* single = SingleGame();
    // Saving needs a menu slot and a running single-player game that is not over.
    if (!single || single->IsGameOver()) SaveLoadEnable(m_pButtonSave, false);
  } else {
    SaveLoadEnable(m_pButtonSave, false);
    if (m_IsSaveScreen || QuickSelection() < 0) SaveLoadFocus(m_pButtonBack);
    // Worked out for quick rows alone, because the menu list is not filled with the autosave.
    autosave = QuickSelection() >= 0 && GetSelectedSaveName() == GetAutosavePath(m_SaveMode);
  }
  const std::string key = SelectedKey();
  const bool selected = MenuSelection() >= 0 || QuickSelection() >= 0;
  const bool empty = !selected || IsEmptyKey(key);
  const bool corrupted = key == kKeyCorrupted;
  // A corrupted save can be deleted, though not loaded; the autosave can be loaded, though not
  // deleted.
  SaveLoadEnable(m_pButtonDelete, !empty && !autosave);
  SaveLoadEnable(m_pButtonBack, true);
  if (m_pButtonLoad) {
    // Read before the button is switched, so the answer tells where the focus was beforehand.
    const bool hadFocus = m_pButtonLoad->IsFocus();
    const bool loadable = !empty && !corrupted;
    m_pButtonLoad->SetEnable(loadable);
    // Focus must not rest on a disabled button. For a corrupted save it goes to delete, the one
    // useful action left; otherwise it goes to back.
    if (!loadable && hadFocus) SaveLoadFocus(corrupted && m_pButtonDelete ? m_pButtonDelete : m_pButtonBack);
  }
}

void MenuSaveLoad::RefreshSelection() {
  UpdateButtons();
  UpdatePicture();
}

void MenuSaveLoad::UpdatePicture() {
  UIButton* element = GetSelectedElement();
  std::string path;
  for (UIListBox* list : {m_pMenuList, m_pQuickList}) {
    if (list && element && list->IndexOfItem(element) >= 0) path = SaveLoadItemPath(list, list->IndexOfItem(element));
  }
  // Presses and the timer can both report the same row, and this keeps its picture from being
  // dealt twice.
  if (path == m_ShownSavePath) return;
  m_ShownSavePath = path;
  // Leaves at most one waiting picture before the new one joins, so running quickly down a list
  // queues two pictures at most.
  KeepOnePendingPicture();
  const auto entry = m_Pictures.find(path);
  if (entry != m_Pictures.end()) {
    QueuePicture(entry->second.texture, entry->second.caption, -1.0f, -1.0f);
  } else {
    // A row without an entry, or no row at all, takes the cards away and empties the queue.
    HidePictures(false);
  }
}

// Handles one list per call. When the player goes from menu row 2 to quick row 0, the first call
// refreshes for the quick row, and the next merely notes that the menu list fell to -1.
void MenuSaveLoad::CheckSelection() {
  const int quick = QuickSelection();
  if (quick != m_LastQuickSelection) {
    m_LastQuickSelection = quick;
    if (quick >= 0) RefreshSelection();
    return;
  }
  const int menu = MenuSelection();
  if (menu != m_LastMenuSelection) {
    m_LastMenuSelection = menu;
    if (menu >= 0) RefreshSelection();
  }
}

void MenuSaveLoad::OnButtonPressed(UIButton* button, int parameter) {
  if (!button) return;
  if (button == m_pButtonSave) return OnSave();
  if (button == m_pButtonLoad) return OnLoad();
  if (button == m_pButtonDelete) return OnDelete();
  if (button == m_pButtonSwitchMode) return SwitchToNextMode();
  if (button == m_pButtonBack) return OnBack();
  // The rows of a list are buttons too, so a press that is none of the fixed buttons is looked up
  // in both lists.
  for (auto [list, other] : {std::pair<UIListBox*, UIListBox*>{m_pMenuList, m_pQuickList}, {m_pQuickList, m_pMenuList}}) {
    if (!list || list->IndexOfItem(button) < 0) continue;
    // Clears the other list first. With a row selected in each, the quick one would win and a
    // press on a menu row would have no effect.
    if (other) other->SetSelected(-1, true);
    SetSelectedElement(button);
    UpdateButtons();
    UpdatePicture();
    return;
  }
  MenuPictureDisplay::OnButtonPressed(button, parameter);
}

// A double press on the selected row acts as the screen's main button. On the load screen empty
// and corrupted rows are ignored; on the save screen an empty row is a fine target.
void MenuSaveLoad::OnButtonDoublePressed(UIButton* button, int parameter) {
  const bool item = button && button == GetSelectedElement();
  if (!item) return OnButtonPressed(button, parameter);
  if (m_IsSaveScreen) return OnSave();
  const std::string key = SelectedKey();
  if (key != kKeyCorrupted && !IsEmptyKey(key)) OnLoad();
}

// ---- dialogs ---------------------------------------------------------------------------------

bool MenuSaveLoad::IsDialogOpen() const { return !GetYesNoDialogs().empty(); }

// Passing a null dialog makes OnYesNoDialogNo skip the base class, as there is no dialog left to
// answer for.
void MenuSaveLoad::HideDialog() {
  CloseAllYesNoDialogs(true);
  OnYesNoDialogNo(kDialogSaving, nullptr);
}

// For overwrite and delete, a yes sets a flag and calls the same method again after 0.1 seconds.
// On that second pass the flag leads it past its question.
void MenuSaveLoad::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuPictureDisplay::OnYesNoDialogYes(typeCode, dialog);
  switch (typeCode) {
    case kDialogOverwrite:
      m_OverwriteConfirmed = true;
      CallMethodIn(&g_MenuSaveLoadSaveGameMethod, kSaveLoadAgainDelay);
      break;
    case kDialogDelete:
      m_DeleteConfirmed = true;
      CallMethodIn(&g_MenuSaveLoadRemoveSaveMethod, kSaveLoadAgainDelay);
      break;
    // Both the warning about losing progress and the plain load question end in the same load.
    case kCodeDestructive:
    case kDialogLoad: LoadSelectedSave(); break;
    default: break;
  }
}

void MenuSaveLoad::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  if (dialog) MenuPictureDisplay::OnYesNoDialogNo(typeCode, dialog);
  // A no withdraws the consent, so the next attempt asks again.
  if (typeCode == kDialogOverwrite) m_OverwriteConfirmed = false;
  if (typeCode == kDialogDelete) m_DeleteConfirmed = false;
  if (typeCode == kCodeDisplayChange) {
    if (IGSObject* module = g_GameMenuModules.mainMenuModule) {
      // The method is found by name through the module's class record, and nothing happens if it
      // has none.
      if (const CRTTIVoidMethod* revert = module->GetRTTI()->FindMethod("RevertResolutionChange")) {
        revert->Invoke(module);
      }
    }
  }
}

// ---- saving ----------------------------------------------------------------------------------

void MenuSaveLoad::OnSave() {
  if (IsDialogOpen()) return;
  SaveGame();
}

// Runs up to twice per save: over an existing file it first asks and returns, then the yes calls
// it again. It writes nothing itself; it raises the saving notice, and OnYesNoDialogShown does the
// writing.
void MenuSaveLoad::SaveGame() {
  if (MenuSelection() < 0) return;
  const std::string path = GetMenuSavePath(MenuSelection(), m_SaveMode);
  if (SaveExists(path) && !m_OverwriteConfirmed) {
    ShowYesNoDialog(kDialogOverwrite, MenuYesNoDialogInfo::kTwoButtons, "&MenuSaveLoad_DlgSaveTitle&",
                    "&MenuSaveLoad_DlgSaveQuestion&");
    return;
  }
  ShowYesNoDialog(kDialogSaving, MenuYesNoDialogInfo::kNoButtons, "", "&MenuSaveLoad_InfoSaving&");
}

void MenuSaveLoad::OnYesNoDialogShown(MenuYesNoDialog* dialog) {
  MenuPictureDisplay::OnYesNoDialogShown(dialog);
  // Other dialogs also report here, so the type has to match. The selection is checked again
  // because the path is built from it.
  if (!dialog || dialog->m_nType != kDialogSaving || !m_IsSaveScreen || MenuSelection() < 0) return;
  // Written once the notice is up, so the player sees it while the save runs.
  Save(GetMenuSavePath(MenuSelection(), m_SaveMode), std::wstring());
  // The notice is taken down at the end of the frame, not inside the callback that announces it.
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuSaveLoadHideDialogMethod));
  ReturnToGame();
  // Consent covers this one save; left set, the next overwrite would go through without a
  // question.
  m_OverwriteConfirmed = false;
}

// Does nothing unless a single-player game is running and not over. The thumbnail is copied under
// the same name the save gets, which is where the lists look for it.
void MenuSaveLoad::Save(const std::string& name, const std::wstring& description) {
  BrimelModuleSingle* single = SingleGame();
  BrimelGame* game = SaveLoadGame();
  if (!single || single->IsGameOver() || !game) return;
  engine::Refresh();
  if (auto* analyzer = dynamic_cast<GamePlayAnalyzer*>(single->GetGamePlayAnalyzer())) {
    const vec3 at = single->GetPlayerPosition();
    analyzer->LogSave(at.x, at.y, at.z, false);
  }
  single->PrepareMenuSave();
  CopySaveThumbnail(name);
  // An empty description asks the game to write its own; the menu's own saves come this way.
  const std::wstring text = description.empty() ? game->BuildSaveDescription() : description;
  SgController& controller = SgController::GetInstance();
  controller.SaveGame(single, name.c_str(), single->GetStartSaveMemory(),
                      dynamic_cast<ISgPreObject*>(single->GetInitInfo()), text.c_str(), nullptr);
}

void MenuSaveLoad::ReturnToGame() {
  ILevel* gameLevel = g_BrimelGameState.activeGameModule;
  // The game level is woken before the menu's level is put to sleep.
  if (gameLevel) gameLevel->Activate(true);
  if (ILevel* own = GetLevel()) own->Activate(false);
  auto* object = dynamic_cast<IGSObject*>(gameLevel);
  if (!object) return;
  if (const CRTTIVoidMethod* back = object->GetRTTI()->FindMethod(kSaveLoadReturnMethod)) {
    // The call is scheduled on the game level, which is now the active one, and not on this
    // screen. A level without the method just carries on.
    object->CallMethodIn(back, kSaveLoadReturnDelay);
  }
}

// ---- loading ---------------------------------------------------------------------------------

bool MenuSaveLoad::IsGameInProgress() const {
  const BrimelModuleSingle* single = SingleGame();
  return single && !single->IsGameOver();
}

// Asks first if a game is running. If none is, it warns when the chosen save differs from the one
// continuing would load. Otherwise it loads at once; a yes to either dialog leads to
// LoadSelectedSave.
void MenuSaveLoad::OnLoad() {
  if (IsDialogOpen()) return;
  if (IsGameInProgress()) {
    ShowYesNoDialog(kDialogLoad, MenuYesNoDialogInfo::kTwoButtons, "&MenuSaveLoad_DlgLoadTitle&",
                    "&MenuSaveLoad_DlgLoadQuestion&", "", "", "ButtonYes");
    return;
  }
  if (m_ContinueInfo.IsValid() && !SaveLoadSameName(GetSelectedSaveName(), m_ContinueInfo.GetName())) {
    ShowDestructiveActionWarning("", false, true, false);
    return;
  }
  LoadSelectedSave();
}

void MenuSaveLoad::LoadSelectedSave() {
  const SaveGameDesc* description = SaveLoadDescription(GetSelectedSaveName());
  if (!description || description->m_Failed) return;
  // The version must match exactly; older and newer saves both end in the notice.
  if (description->m_SaveVersion != SaveGameDesc::kSaveVersion) {
    ShowYesNoDialog(kDialogInvalidVersion, MenuYesNoDialogInfo::kOneButton, "&MenuSaveLoad_DlgTitle_InvalidVersion&",
                    "&MenuSaveLoad_DlgInfo_CantLoad&");
    return;
  }
  StartLoadingSelectedSave();
}

void MenuSaveLoad::StartLoadingSelectedSave() {
  // Taken before the screen is hidden, to record which save is being loaded.
  const std::string path = GetSelectedSaveName();
  HideScreen(true);
  engine::Refresh();
  RememberLoadedSave(path, m_LastLoaded);
  // The game-over state is closed before the fade starts; the if takes its module and its test in
  // one statement.
  if (BrimelModuleSingle* single = SingleGame(); single && single->IsGameOver()) single->CloseGameOver();
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOutDefault(CRTTIVoidFunctor(this, &g_MenuSaveLoadDelayedLoadMethod), "", false);
  } else {
    // Without a fade window there is no callback to wait for, so the load starts here.
    DelayedLoad();
  }
}

void MenuSaveLoad::DelayedLoad() {
  // Reads the selection again after the fade, so nothing may change the lists in between.
  const std::string path = GetSelectedSaveName();
  if (!path.empty()) BrimelGame::LoadLevel(path.c_str(), nullptr);
}

// ---- deleting --------------------------------------------------------------------------------

void MenuSaveLoad::OnDelete() {
  if (IsDialogOpen()) return;
  RemoveSave();
}

// The first pass asks and returns; the yes sets the flag and calls it again.
void MenuSaveLoad::RemoveSave() {
  if (!m_DeleteConfirmed) {
    ShowYesNoDialog(kDialogDelete, MenuYesNoDialogInfo::kTwoButtons, "&MenuSaveLoad_DlgDeleteTitle&",
                    "&MenuSaveLoad_DlgDeleteQuestion&");
    return;
  }
  // Used up before any return below, so one yes can delete one save at most.
  m_DeleteConfirmed = false;
  std::string path;
  if (MenuSelection() >= 0) {
    path = SaveLoadItemPath(m_pMenuList, MenuSelection());
  } else if (QuickSelection() >= 0) {
    path = SaveLoadItemPath(m_pQuickList, QuickSelection());
  }
  // The autosave is the game's own; it goes only when the game writes another.
  if (path.empty() || path == GetAutosavePath(m_SaveMode)) return;
  if (ISaveManager* manager = SgController::GetInstance().GetSaveManager()) manager->DeleteSave(path.c_str());
  // The refresh may put another save, or none, under the same selected row, so buttons and picture
  // are worked out again after it.
  RefreshSaveLists(m_SaveMode);
  UpdateButtons();
  UpdatePicture();
}

// ---- the quick-load shortcut's slots ------------------------------------------------------------

std::string MenuSaveLoad::GetQuickSaveSlotName(int slot) const {
  // A slot out of range and a slot without a file both give an empty name.
  if (slot < 0 || slot >= kQuickListSlots) return std::string();
  const std::string path = GetQuickSavePath(1, slot);
  return SaveExists(path) ? path : std::string();
}

// Passes on to the static reader, so a quick load gets the same answer with or without a save
// screen.
bool MenuSaveLoad::DescribeSave(const std::string& name, QuickSaveDescription& out) const {
  return DescribeQuickSave(name, out);
}

bool MenuSaveLoad::DescribeQuickSave(const std::string& name, QuickSaveDescription& out) {
  const SaveGameDesc* description = SaveLoadDescription(name);
  if (!description) return false;
  out.bGameSave = true;
  out.bReadError = description->m_Failed;
  const bool current = description->m_SaveVersion == SaveGameDesc::kSaveVersion;
  // A save of another version gets marker 0, and IsReadableQuickSave then turns it down. That
  // keeps a quick load from trying a save this screen would refuse.
  out.aMarkers[0] = current ? MenuQuickLoadShortcut::kQuickSaveMarker : 0;
  out.aMarkers[1] = 0;
  // True means that a description exists, not that it is usable; the caller must look at the
  // fields.
  return true;
}
