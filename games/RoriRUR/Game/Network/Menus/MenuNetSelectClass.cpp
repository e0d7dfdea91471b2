/*
 * Runs the screen where a player picks a character class, from finding its widgets to sending the
 * choice. OnInit binds the layout's elements by name, precaches the class images and fills the
 * list, whose rows each carry a class id as data. Selection changes and most button presses are
 * not handled on the spot: they are scheduled as script methods for the end of the frame, with a
 * timed input block against repeated presses. The selected id, name and kind are cached from the
 * list by UpdateSelectedClass, which therefore runs before the info panel and the buttons are
 * refreshed.
 */
#include "games/RoriRUR/Game/Network/Menus/MenuNetSelectClass.h"

#include "games/RoriRUR/Game/Campaign/UpgradeCharacterManager.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Actors/ObjectProperties.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleNet.h"
#include "games/RoriRUR/Game/Network/Framework/CharacterClasses.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"
#include "platform/engine/core/scheduler.h"
#include "platform/engine/level/level.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/filesystem/crash_log.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuNetSelectClass> MenuNetSelectClass::s_RTTI("MenuNetSelectClass", MenuNetSelectClass::kClassId,
                                                               &NoRTTIFields, &MenuNetObjectivesMap::s_RTTI);

// Each use makes a global method object that ties a script name to a member function. The code
// below also uses these objects as handles to schedule, repeat and cancel calls, so the same
// object must be passed to start a timer and to stop it.
#define SELECT_CLASS_METHOD(name)                                          \
  const CRTTIVoidMethod g_MenuNetSelectClass##name##Method(                \
      &MenuNetSelectClass::s_RTTI, #name, &ScriptMethod<MenuNetSelectClass, &MenuNetSelectClass::name>)
SELECT_CLASS_METHOD(BlinkClassOptions);
SELECT_CLASS_METHOD(BlinkWarningNotAvailable);
SELECT_CLASS_METHOD(OnBack);
SELECT_CLASS_METHOD(OnCancel);
SELECT_CLASS_METHOD(OnQuitGame);
SELECT_CLASS_METHOD(OnMenuOptions);
// Written out by hand because the script name differs from the function: both OnMenuOptions and
// OnMenuOptionsFade run the same method, which the macro cannot express.
const CRTTIVoidMethod g_MenuNetSelectClassOnMenuOptionsFadeMethod(
    &MenuNetSelectClass::s_RTTI, "OnMenuOptionsFade",
    &ScriptMethod<MenuNetSelectClass, &MenuNetSelectClass::OnMenuOptions>);
SELECT_CLASS_METHOD(OnDelayedMenuOptions);
SELECT_CLASS_METHOD(OnOK);
SELECT_CLASS_METHOD(OnSelectedClassChanged);
SELECT_CLASS_METHOD(OnSpawn);
SELECT_CLASS_METHOD(OnUpgrade);
SELECT_CLASS_METHOD(OnUpgradeAccepted);
SELECT_CLASS_METHOD(UnblockInputs);
#undef SELECT_CLASS_METHOD

namespace {

constexpr const char* kRowTemplate = "ButtonDummy";
constexpr const char* kNotAvailable = "&MenuNetSelectClass_NotAvailable&";
// Variant (bits 4-5) of each team value: none, blue, red.
constexpr int kVariantOfTeam[3] = {0, 2, 1};

// Gives null for a missing parent, a missing element or one of another type. Lookups can thus be
// chained without checks, but every stored pointer has to be tested before use.
template <class T>
T* FindIn(IUIElement* parent, const char* name) {
  return parent ? dynamic_cast<T*>(parent->FindElement(name, true)) : nullptr;
}

void Enabled(UIButton* button, bool on) {
  if (button) button->SetEnable(on);
}

// Does nothing if the game, the object or the method is null, so callers can hand over the result
// of a failed lookup as it is.
void ScheduleAtFrameEnd(IGSObject* object, const CRTTIVoidMethod* method) {
  if (g_pGame && object && method) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(object, method));
}

BrimelModuleNet* SelectClassNetModule() { return dynamic_cast<BrimelModuleNet*>(g_BrimelGameState.activeGameModule); }

}  // namespace

// Properties count only when they came from a script; an entry in the cache without m_FromScript
// is treated like an unknown class and gives null.
const ObjectProperties* MenuNetSelectClass::ClassProperties(int classId) {
  if (classId < 0 || !character_classes::IsValid(static_cast<CharacterClassId>(classId))) return nullptr;
  const std::string name = CharacterClassNameFromId(static_cast<CharacterClassId>(classId));
  const ObjectProperties* properties = GetClassPropertiesCache().GetObjectProperties(name.c_str());
  return properties && properties->m_FromScript ? properties : nullptr;
}

// One flag shared by all instances of the screen. Callers get a reference, so they can set it as
// well as read it.
bool& MenuNetSelectClass::UpgradesChanged() {
  static bool changed = false;
  return changed;
}

INetUpgradeBook* MenuNetSelectClass::UpgradeBook() {
  if (!engine::Network().IsNetGame()) return nullptr;
  return GetUpgradeCharacterManager();
}

// The range is checked before the cast, so the two queries never see an id outside 0 to
// kFirstInvalidId - 1. Being either free or owned is enough.
bool MenuNetSelectClass::IsClassAvailable(int classId) {
  if (classId < 0 || classId >= character_classes::kFirstInvalidId) return false;
  const auto id = static_cast<CharacterClassId>(classId);
  return IsCharacterClassFree(id) || IsCharacterClassOwned(id);
}

// ---- set-up -------------------------------------------------------------------------------------

void MenuNetSelectClass::OnInit() {
  MenuNetObjectivesMap::OnInit();
  m_ClassList = FindIn<UIListBox>(FindElement("G_Menu", true), "L_ClassList");
  if (m_ClassList) {
    m_ClassList->SetVisibleRowCount(kClassRows, true);
    m_ClassList->SetSelectOnPress(true);
  }
  m_ClassInfoGroup = FindElement("G_ClassInfo", true);
  // Emptied first because BindWeaponPanel appends; a second OnInit would otherwise leave the old
  // panels in front of the new ones.
  m_WeaponPanels.clear();
  for (const char* name : {"Weapon0", "Weapon1", "Weapon2"}) {
    if (IUIElement* group = FindIn<IUIElement>(m_ClassInfoGroup, name)) BindWeaponPanel(group);
  }
  m_UpgradeInfo = FindIn<IUIHtml>(this, "H_UpgradeInfoLabel");
  m_UpgradeCost = FindIn<IUIText>(this, "T_UpgradeInfoCost");
  m_Wallet = FindIn<IUIText>(this, "T_Wallet");
  m_CashText = FindIn<IUIText>(this, "T_CashText");
  IUIElement* buttons = GetButtonBar();
  m_SpawnButton = FindIn<UIButton>(buttons, "B_Spawn");
  m_OkButton = FindIn<UIButton>(buttons, "B_Ok");
  m_CancelButton = FindIn<UIButton>(buttons, "B_Cancel");
  m_OptionsButton = FindIn<UIButton>(buttons, "B_MenuOptions");
  m_QuitButton = FindIn<UIButton>(buttons, "B_QuitGame");
  if (UIButton* previous = GetPrevCamButton()) {
    previous->SetEnable(false);
    previous->SetVisible(false);
  }
  if (UIButton* next = GetNextCamButton()) next->SetText("&MenuSpawn_CycleCam&");
  PrecacheClassImages();
  // One state for each list row, set up before the list is first filled.
  m_UpgradeStates.assign(kClassRows, {});
  FillClassListForNoTeam();
  m_CharacterName = FindIn<IUIText>(m_ClassInfoGroup, "T_CharacterName");
  m_NameBackground = FindIn<IUIElement>(m_ClassInfoGroup, "I_CharacterNameBackground");
  m_CharacterIcon = FindIn<IUIImage>(m_ClassInfoGroup, "I_CharacterIcon");
  m_StatsPresenter = FindIn<IUIElement>(m_ClassInfoGroup, "G_Stats");
  // The bars are numbered from 0 in the layout: I_Health_0, I_Speed_0 and I_Health_Up_0 belong to
  // the first slot. A bar the layout lacks stays null.
  for (int i = 0; i < kBars; ++i) {
    const std::string digit = std::to_string(i);
    m_HealthBars[i] = FindIn<IUIImage>(m_StatsPresenter, ("I_Health_" + digit).c_str());
    m_SpeedBars[i] = FindIn<IUIImage>(m_StatsPresenter, ("I_Speed_" + digit).c_str());
    m_HealthUpgradeBars[i] = FindIn<IUIImage>(m_StatsPresenter, ("I_Health_Up_" + digit).c_str());
  }
  m_WarningText = FindIn<IUIText>(this, "T_WarningNotAvailable");
  m_WarningText2 = FindIn<IUIText>(this, "T_WarningNotAvailable2");
  m_InfoText = FindIn<IUIText>(this, "T_Info");
  m_UpgradeButton = FindIn<UIButton>(this, "B_Upgrade");
  m_ClassPicture = FindIn<IUIImage>(this, "I_ClassPicture");
  SetShown(m_WarningText, false);
  SetShown(m_WarningText2, false);
  m_TeamImage = FindIn<IUIImage>(this, "I_TeamImage");
  SetShown(m_TeamImage, false);
  m_RedTeamButton = FindIn<UIButton>(this, "B_RedTeam");
  m_BlueTeamButton = FindIn<UIButton>(this, "B_BlueTeam");
  if (m_RedTeamButton) m_RedTeamButton->Deselect();
  if (m_BlueTeamButton) m_BlueTeamButton->Deselect();
  m_TeamName = FindIn<IUIText>(this, "T_TeamName");
  m_UpgradeGroup = FindIn<IUIElement>(this, "G_CharUpgrade");
  for (int i = 0; i < 3; ++i) m_LevelStars[i] = FindIn<IUIImage>(this, ("I_Star_" + std::to_string(i)).c_str());
}

// A child that is not found leaves a null in its slot, and the panel is added all the same, so
// users of m_WeaponPanels must check each pointer.
void MenuNetSelectClass::BindWeaponPanel(IUIElement* group) {
  WeaponPanel panel;
  panel.group = group;
  panel.name = FindIn<IUIText>(group, "T_Name");
  for (int i = 0; i < kWeaponIcons; ++i) panel.icons[i] = FindIn<IUIImage>(group, ("I_Icon_" + std::to_string(i)).c_str());
  panel.stats = FindIn<IUIElement>(group, "G_Stats");
  // The two name tables run in parallel: index i of values and index i of differences belong to
  // the same statistic, for example T_Accuracy and T_AccuracyU at 2.
  const char* values[3] = {"T_Firepower", "T_RateOfFire", "T_Accuracy"};
  const char* differences[3] = {"T_FirepowerU", "T_RateOfFireU", "T_AccuracyU"};
  for (int i = 0; i < 3; ++i) {
    panel.values[i] = FindIn<IUIText>(panel.stats, values[i]);
    panel.differences[i] = FindIn<IUIText>(panel.stats, differences[i]);
  }
  m_WeaponPanels.push_back(panel);
}

void MenuNetSelectClass::OnDestroy() {
  UIMainMenuScreen::OnDestroy();
  // Cancels the pending unblock call so that it cannot fire on a destroyed screen, then clears the
  // bit that call would have cleared.
  DisableCallMethod(&g_MenuNetSelectClassUnblockInputsMethod);
  m_Flags &= ~kInputBlock;
  // Has to come before the two clears, since it reads from these vectors which textures to hand
  // back.
  ReleaseClassImages();
  m_ClassPictures.clear();
  m_ClassIcons.clear();
}

void MenuNetSelectClass::GetResourcesUsed(std::vector<std::string>& list) const {
  list.emplace_back("net_characters.dds");
  list.emplace_back("net_characters_mask.dds");
  UIMainMenuScreen::GetResourcesUsed(list);
}

// ---- class images -------------------------------------------------------------------------------

const std::string& MenuNetSelectClass::FindTexture(const std::vector<std::pair<std::string, std::string>>& pairs,
                                                   const std::string& name) {
  // Static because the function returns a reference; a local string would be gone by the time the
  // caller looked at it.
  static const std::string none;
  for (const auto& [className, texture] : pairs) {
    if (className == name) return texture;
  }
  return none;
}

void MenuNetSelectClass::PrecacheClassImage(const std::string& name, const ObjectProperties& properties,
                                            const std::string& icon) {
  const char* picture = properties.m_SkinIcon.c_str();
  // Both vectors grow together, so index i means the same class in each. ReleaseClassImages pairs
  // them by index and depends on this.
  m_ClassPictures.emplace_back(name, picture);
  m_ClassIcons.emplace_back(name, icon);
  if (m_ClassPicture) m_ClassPicture->SetTexture(picture);
  if (m_CharacterIcon) m_CharacterIcon->SetTexture(icon.c_str());
  if (auto* level = dynamic_cast<ILevel*>(GetLevel())) {
    level->PrecacheUITexture(picture);
    level->PrecacheUITexture(icon.c_str());
  }
}

void MenuNetSelectClass::PrecacheClassImages() {
  // A filled picture list means the textures are already precached; running again would add every
  // class twice. Without a network module nothing is precached.
  if (!m_ClassPictures.empty() || !SelectClassNetModule()) return;
  for (int team = 0; team < character_classes::kTeamCount; ++team) {
    for (int index = 0; index < character_classes::kClassCount; ++index) {
      for (int upgrade = 0; upgrade < character_classes::kUpgradeLevels; ++upgrade) {
        const std::string name = BuildCharacterClassName(team, upgrade, index);
        const ObjectProperties* properties = GetClassPropertiesCache().GetObjectProperties(name.c_str());
        if (!properties || !properties->m_FromScript) continue;
        // A class that is not in the class table has no icon name, so an empty string is stored to
        // keep the two vectors level.
        const int classIndex = FindCharacterClassByName(name);
        PrecacheClassImage(name, *properties, classIndex < 0 ? std::string() : character_classes::ClassAt(classIndex).iconName);
      }
    }
  }
}

void MenuNetSelectClass::ReleaseClassImage(const std::string& picture, const std::string& icon) {
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  if (!level) return;
  level->ReleasePrecachedUITexture(picture.c_str());
  level->ReleasePrecachedUITexture(icon.c_str());
}

// The textures this screen precached are handed back one by one: another
// screen may hold them too. Without a network module nothing of a match
// stays for later screens.
void MenuNetSelectClass::ReleaseClassImages() {
  auto* level = dynamic_cast<ILevel*>(GetLevel());
  if (level && !SelectClassNetModule()) {
    level->ClearPrecachedUITextures();
    return;
  }
  for (size_t i = 0; i < m_ClassPictures.size() && i < m_ClassIcons.size(); ++i) {
    ReleaseClassImage(m_ClassPictures[i].second, m_ClassIcons[i].second);
  }
}

// ---- the list -----------------------------------------------------------------------------------

void MenuNetSelectClass::SetItemImage(int row, int image, const char* texture) {
  // A missing list or row leads to a null item, FindIn passes that on as null, and the call then
  // changes nothing.
  UIButton* item = m_ClassList ? m_ClassList->GetItem(row) : nullptr;
  if (auto* picture = FindIn<IUIImage>(item, ("I_Image_" + std::to_string(image)).c_str())) {
    picture->SetTexture(texture);
  }
}

void MenuNetSelectClass::FillClassList(int team, bool rebuild) {
  // The range check also guards the lookup in kVariantOfTeam, which has three entries.
  if (team < 0 || team > 2 || !m_ClassList) return;
  const int variant = kVariantOfTeam[team];
  m_ListTeam = team;
  // A list with the wrong number of rows is always rebuilt, whatever the caller asked, because the
  // loop below addresses rows by class number.
  rebuild = rebuild || m_ClassList->GetCount() != kClassRows;
  if (rebuild) m_ClassList->ClearItems();
  for (int c = 0; c < kClassRows; ++c) {
    // The low four bits hold the class and bits 4-5 the variant; the shift binds tighter than the
    // or. Class 3 for team 1 has variant 2, so 3 | 32 = 35; for team 2 it has variant 1, so 3 | 16
    // = 19.
    const int id = c | variant << 4;
    const std::string name = CharacterClassNameFromId(static_cast<CharacterClassId>(id));
    if (rebuild) {
      const ObjectProperties* properties = ClassProperties(id);
      const std::wstring title = properties ? TranslateKeyWide(properties->m_Name.c_str()) : std::wstring();
      // The id travels with the row as a UIDataInt; GetListData reads it back from the selected
      // row.
      m_ClassList->AddTextItem(title.c_str(), new UIDataInt(id), kRowTemplate);
    }
    if (!m_ClassList->GetItem(c)) continue;
    SetItemImage(c, 0, (FindClassIcon(name) + "_big").c_str());
    // Images 1 to 3 are set to gray first because a row may be reused from an earlier fill; an
    // available class then gets the first one lit.
    for (int image = 1; image <= 3; ++image) SetItemImage(c, image, kLevelGray);
    if (IsClassAvailable(id)) {
      SetItemImage(c, 1, kLevelLit);
    } else {
      SetItemImage(c, 4, "hud_locked");
    }
  }
  RefreshClassList();
}

// The fallback covers a missing list, no selection, and row data that is not a UIDataInt.
int MenuNetSelectClass::GetListData(int fallback) const {
  const auto* data = m_ClassList ? dynamic_cast<const UIDataInt*>(m_ClassList->GetSelectedData()) : nullptr;
  return data ? data->m_Value : fallback;
}

std::string MenuNetSelectClass::GetSelectedClassName() const {
  const int id = GetSelectedClassId(0);
  return id < 0 || id > 255 ? std::string() : CharacterClassNameFromId(static_cast<CharacterClassId>(id));
}

int MenuNetSelectClass::GetSelectedClassKind() const {
  // Masks off the variant bits: ids 35 and 19 both give class 3. Four bits can hold more values
  // than there are classes, hence the bound before the table is read.
  const int index = GetSelectedClassId(0) & 15;
  return index < character_classes::kClassCount ? character_classes::ClassAt(index).number : kNoKind;
}

// Refreshes the three cached fields together so that they describe the same row. With nothing
// selected the id becomes 0, which is itself a class number and not a mark for "none".
void MenuNetSelectClass::UpdateSelectedClass() {
  m_SelectedClassId = GetListData(0);
  m_SelectedClassName = GetSelectedClassName();
  m_SelectedClassKind = GetSelectedClassKind();
}

void MenuNetSelectClass::SelectClassId(int classId, bool focus) {
  // Focus moves only if the list really holds the id. The cached fields are refreshed in either
  // case, so they follow the list and not the requested id.
  if (m_ClassList && m_ClassList->SelectByIntData(classId) && focus) {
    m_ClassList->SetFocused(m_ClassList->GetSelected());
  }
  UpdateSelectedClass();
}

void MenuNetSelectClass::SelectClassByName(const std::string& name, bool focus) {
  if (!name.empty()) SelectClassId(EncodeCharacterClassName(name), focus);
}

bool MenuNetSelectClass::IsSelectedClassAvailable() const { return IsClassAvailable(GetSelectedClassId(0)); }

// ---- the match's state --------------------------------------------------------------------------

bool MenuNetSelectClass::IsGameEnding() const {
  const GameMode* mode = CurrentGameMode();
  return mode && mode->IsNoNextMap();
}

// Without a game mode there is nothing to spawn into, so the answer is no; otherwise all four
// conditions have to hold.
bool MenuNetSelectClass::CanSpawnNow() const {
  const GameMode* mode = CurrentGameMode();
  return mode && !mode->IsGameFinishedFlag() && !mode->IsLevelChangePending() && !mode->IsNoNextMap() &&
         mode->IsGameNotOver();
}

void MenuNetSelectClass::UpdateScreen() {
  if (UpgradesChanged()) RefreshClassList();
  // Set before UpdateButtons, which shows or hides the button bar by this flag. Until it is set,
  // button presses are ignored.
  m_InputsAllowed = true;
  UpdateButtons();
  OnPlayerSpawnedChanged(m_PlayerSpawned);
}

void MenuNetSelectClass::OnModuleStateChanged(bool flag) {
  if (flag) UpdateSelectedClass();
}

// ---- buttons ------------------------------------------------------------------------------------

void MenuNetSelectClass::ScheduleAndBlock(const CRTTIVoidMethod* method) {
  ScheduleAtFrameEnd(this, method);
  m_Flags |= kInputBlock;
  CallMethodIn(&g_MenuNetSelectClassUnblockInputsMethod, kInputBlockSeconds);
}

void MenuNetSelectClass::UnblockInputs() { m_Flags &= ~kInputBlock; }

void MenuNetSelectClass::OnButtonPressed(UIButton* button, int parameter) {
  if (!m_InputsAllowed || IsInputBlocked()) return;
  // The base class sees the press before the null check and before this screen picks an action of
  // its own.
  MenuNetWithCameraSwitching::OnButtonPressed(button, parameter);
  if (!button) return;
  const std::string name = button->GetName();
  const CRTTIVoidMethod* chosen = nullptr;
  if (name == "B_Spawn") {
    chosen = &g_MenuNetSelectClassOnSpawnMethod;
  } else if (name == "B_Ok") {
    chosen = &g_MenuNetSelectClassOnOKMethod;
  } else if (name == "B_Cancel") {
    chosen = &g_MenuNetSelectClassOnCancelMethod;
  } else if (name == "B_MenuOptions") {
    chosen = &g_MenuNetSelectClassOnMenuOptionsMethod;
  } else if (name == "B_QuitGame") {
    chosen = &g_MenuNetSelectClassOnQuitGameMethod;
  } else if (name == "B_Upgrade") {
    // Buying does not hold up the other buttons.
    ScheduleAtFrameEnd(this, &g_MenuNetSelectClassOnUpgradeMethod);
    return;
  } else if (parameter == kListPressParam) {
    return;
  } else if (m_ClassList && m_ClassList->IsListItem(button) && button->IsSelected()) {
    chosen = &g_MenuNetSelectClassOnOKMethod;
  }
  if (chosen) ScheduleAndBlock(chosen);
}

void MenuNetSelectClass::OnButtonDoublePressed(UIButton* button, int parameter) {
  if (!m_InputsAllowed) return;
  if (m_ClassList && button && m_ClassList->IsListItem(button)) {
    // Scheduled without setting the block, because OnOK does nothing while inputs are blocked.
    ScheduleAtFrameEnd(this, &g_MenuNetSelectClassOnOKMethod);
    return;
  }
  OnButtonPressed(button, parameter);
}

void MenuNetSelectClass::OnListBoxSelectionChanged(IUIElement* listBox) {
  if (listBox && listBox == m_ClassList) ScheduleAtFrameEnd(this, &g_MenuNetSelectClassOnSelectedClassChangedMethod);
}

void MenuNetSelectClass::OnKeyEscape() { ScheduleAtFrameEnd(this, &g_MenuNetSelectClassOnBackMethod); }

void MenuNetSelectClass::OnBack() {
  // Before the player has spawned there is no earlier choice to go back to, so escape does
  // nothing; UpdateButtons hides the cancel button by the same flag.
  if (IsInputBlocked() || !m_PlayerSpawned) return;
  m_Flags |= kInputBlock;
  CallMethodIn(&g_MenuNetSelectClassUnblockInputsMethod, kInputBlockSeconds);
  OnCancel();
}

void MenuNetSelectClass::OnOK() {
  if (!IsInputBlocked() && CanPlaySelectedClass()) CloseWithChoice(true);
}

// Does not test the input block: the press that schedules this method has just set it.
void MenuNetSelectClass::OnSpawn() {
  if (CanPlaySelectedClass()) CloseWithChoice(true);
}

// LevelBreak is looked up by its script name on the network module. With no module or no such
// method both pointers may be null, and ScheduleAtFrameEnd then does nothing.
void MenuNetSelectClass::OpenOptions() {
  BrimelModuleNet* module = SelectClassNetModule();
  const CRTTIVoidMethod* method = module ? module->FindMethod("LevelBreak") : nullptr;
  ScheduleAtFrameEnd(module, method);
}

void MenuNetSelectClass::OnMenuOptions() {
  OpenOptions();
  ScheduleAtFrameEnd(this, &g_MenuNetSelectClassOnDelayedMenuOptionsMethod);
}

void MenuNetSelectClass::OnDelayedMenuOptions() {
  const auto* menu = dynamic_cast<const MainMenuModule*>(g_GameMenuModules.mainMenuModule);
  // The id is -1 when the main menu module is absent.
  const int options = menu ? menu->GetOptionsScreenId() : -1;
  SwitchToUI(options, nullptr, 17, true, true);
}

void MenuNetSelectClass::OnQuitGame() {
  // Once no further map will follow, the game is left without asking; otherwise the confirmation
  // dialog is scheduled through its script name.
  if (IsGameEnding()) {
    QuitGame();
    return;
  }
  ScheduleAtFrameEnd(this, FindMethod("ShowQuitGameDialog"));
}

void MenuNetSelectClass::OnSelectedClassChanged() {
  // This runs at the end of the frame, by which time the screen may have been hidden.
  if (!IsVisible()) return;
  UpdateSelectedClass();
  UpdateClassInfo();
  UpdateButtons();
}

void MenuNetSelectClass::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuNetInGameBase::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kUpgradeDialog) OnUpgradeAccepted();
}

void MenuNetSelectClass::OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) {
  UIMenuScreen::OnYesNoDialogNo(typeCode, dialog);
  // Answering no to the resolution question puts the previous resolution back; other dialogs get
  // only the base handling.
  if (typeCode == kResolutionDialog) RevertResolutionChange();
}

void MenuNetSelectClass::UpdateButtons() {
  const bool ok = CanPlaySelectedClass() && CanSpawnNow();
  ShowUpgradeOffer(GetSelectedClassId(0));
  if (m_OkButton) {
    m_OkButton->SetEnable(ok);
    // The OK button is kept hidden and the spawn button serves both cases, with its label changing
    // once the player has spawned.
    m_OkButton->SetVisible(false);
  }
  if (m_SpawnButton) {
    m_SpawnButton->SetEnable(ok);
    m_SpawnButton->SetVisible(true);
    m_SpawnButton->SetText(m_PlayerSpawned ? "&MenuNetSelectClass_Ok&" : "&MenuNetSelectClass_Spawn&");
  }
  SetShown(m_CancelButton, m_PlayerSpawned);
  // A one-time request: the flag is cleared on first use, so later refreshes do not pull the focus
  // back to the spawn button.
  if (m_FocusSpawnButton) {
    m_FocusSpawnButton = false;
    if (m_SpawnButton) m_SpawnButton->SetFocus(true);
  }
  SetShown(GetButtonBar(), m_InputsAllowed);
}

void MenuNetSelectClass::UpdateAvailabilityWarning() {
  const bool available = IsSelectedClassAvailable();
  const bool ok = CanPlaySelectedClass() && CanSpawnNow();
  // Done before the early return below, so the buttons are right even in a layout without the
  // warning text.
  Enabled(m_OkButton, ok);
  Enabled(m_SpawnButton, ok);
  if (!m_WarningText) return;
  SetShown(m_WarningText, !available);
  SetShown(m_WarningText2, !available);
  // Any running blink is stopped first. Otherwise it would go on rewriting the text after an
  // available class was picked.
  DisableCallMethod(&g_MenuNetSelectClassBlinkWarningNotAvailableMethod);
  if (available) return;
  m_WarningText->SetText(kNotAvailable);
  if (m_WarningText2) m_WarningText2->SetText(kNotAvailable);
  CallMethodEvery(&g_MenuNetSelectClassBlinkWarningNotAvailableMethod, kWarningBlinkPeriod, kWarningBlinkPeriod);
}

void MenuNetSelectClass::BlinkWarningNotAvailable() {
  if (!m_WarningText) return;
  // The text itself is the blink state: empty turns to the message and the message to empty. The
  // second label copies the first, so the two cannot drift apart.
  const char* next = *m_WarningText->GetText() == 0 ? kNotAvailable : "";
  m_WarningText->SetText(next);
  if (m_WarningText2) m_WarningText2->SetText(next);
}

// The packed value has the class in its low four bits and the team above them, as the log line
// reads it: 35 is (2 << 4) | 3, the red team as class 3.
void MenuNetSelectClass::SendChoice(int packed) {
  auto* player = dynamic_cast<NetPlayer*>(session::GetLocalPlayer());
  // Zero and negative values are not sent, nor is a repeat of the last one sent. Because
  // m_SentChoice is compared here, sending the same choice again needs that field changed first.
  if (!player || packed <= 0 || packed == m_SentChoice) return;
  m_SentChoice = packed;
  CrashLog("[%s] sends the %s team as class %d\n", GetRTTI()->GetClassNameA(),
           (packed >> 4) == 2 ? "red" : "blue", packed & 15);
  player->SendTeamChoice(packed);
}
