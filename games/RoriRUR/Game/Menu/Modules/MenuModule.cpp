/*
 * Registers the dialogs that menu screens share, binds them and lends them out. RegisterUiElements
 * fills the global id table, LoadDialogScreens loads those ids, and BindUIScreens turns them into
 * the pointers the other methods use; unloading clears the pointers but keeps the ids. A yes/no
 * dialog is free while its m_pOwner is null, and AcquireYesNoDialog lends it by setting that
 * owner. Dialogs of hidden screens are closed through their owner, and the stacking by priority is
 * put off to the frame's end. The menu texts are set apart from all this, guarded by a flag that
 * all modules share.
 */
#include "games/RoriRUR/Game/Menu/Modules/MenuModule.h"

#include <algorithm>
#include <climits>
#include <strings.h>
#include <vector>

#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuDialogLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<MenuModule> MenuModule::s_RTTI("MenuModule", MenuModule::kClassId, &NoRTTIFields, &Level::s_RTTI);
const CRTTIVoidMethod g_MenuModuleUpdateYesNoDialogByPriorityClbkMethod(
    &MenuModule::s_RTTI, "UpdateYesNoDialogByPriorityClbk",
    &ScriptMethod<MenuModule, &MenuModule::UpdateYesNoDialogByPriority>);

MenuModuleScreenIds g_MenuModuleScreenIds;

namespace {

constexpr const char* kScreenFolder = "data\\menu\\scr\\";
constexpr const char* kCursorLayout = "UICursor.xui";
constexpr const char* kAwardLayout = "AwardPopupDialog.xui";
constexpr const char* kInputsConverterClass = "GameInputsConverter";
constexpr const char* kTempTexts = "Data/texts_temp.scr";
constexpr int kDefaultPack = 0;
constexpr int kPadAcceptButton = 0xF00;

// Shared by every menu module: the first one to find g_pTools sets the texts, and the others skip
// the work until ResetMenuTexts.
bool g_menuTextsSet = false;

std::wstring ModuleText(const char* key) {
  return g_pTools ? std::wstring(g_pTools->TranslateText(key).c_str()) : std::wstring();
}

void SetModuleText(const char* key, const std::wstring& text, int flag) {
  if (g_pTools) g_pTools->SetTextEntry(key, text.c_str(), flag);
}

}  // namespace

MenuModule::MenuModule() {
  // The menus leave the game's sound categories as the level set them.
  volumeFactorsEnabled = false;
  SetUIOrder(kUIOrder);
}

// ---- life ------------------------------------------------------------------------------------

void MenuModule::OnCreate() {
  SetupMenuTexts();
  Level::OnCreate();
  SetName("MenuModule");
  // The class is looked up by name. Without a record of it the converter stays null, which
  // OnDestroy allows for.
  if (CRTTI* record = FindGameClass(kInputsConverterClass)) m_pInputsConverter = CreateObject(record, true, nullptr);
}

void MenuModule::OnCreateEditor() {
  Level::OnCreateEditor();
  RegisterUINamedFrames(this);
  InitUI();
}

void MenuModule::OnDestroy() {
  Level::OnDestroy();
  if (m_pInputsConverter) engine::ObjectManager().DeleteObject(m_pInputsConverter);
  m_pInputsConverter = nullptr;
}

void MenuModule::OnActivate() {
  Level::OnActivate();
  m_bActive = true;
}

void MenuModule::OnDeactivate() {
  Level::OnDeactivate();
  m_bActive = false;
}

// Without g_pTools the host counts as having a mouse. Registering and loading both ask this, so
// the cursor screen is loaded only where it was registered.
bool MenuModule::ShowsMenuCursor() { return !g_pTools || !g_pTools->IsConsolePlatform(); }

int MenuModule::GetCursorLayer() const { return INT_MAX; }

// ---- the screens -----------------------------------------------------------------------------

int MenuModule::RegisterMenuScreen(const std::string& layout, int layer) {
  return RegisterUIScreen((kScreenFolder + layout).c_str(), layer, kDefaultPack, "", -1);
}

void MenuModule::RegisterUiElements() {
  MenuModuleScreenIds& ids = g_MenuModuleScreenIds;
  if (ShowsMenuCursor()) ids.cursor = RegisterMenuScreen(kCursorLayout, GetCursorLayer());
  std::string layout;
  GetYesNoDialogLayout(layout);
  // Entries 0 to 3 share one layout and one layer; entry 4, the award pop-up, is registered apart
  // below.
  for (int entry = 0; entry < MenuModuleScreenIds::kAwardEntry; ++entry) {
    ids.dialogs[entry] = RegisterMenuScreen(layout, GetDialogLayer());
  }
  // One layer under the questions. With the default layers the cursor has INT_MAX, the dialogs
  // INT_MAX - 1 and the award pop-up INT_MAX - 2.
  ids.dialogs[MenuModuleScreenIds::kAwardEntry] = RegisterMenuScreen(kAwardLayout, GetDialogLayer() - 1);
  GetProgressDialogLayout(layout);
  ids.progress = RegisterMenuScreen(layout, GetDialogLayer());
  GetPasswordDialogLayout(layout);
  // The base class answers with an empty layout, so a module that does not override it has no
  // password dialog. The id -1 then tells loading and binding to pass it by.
  ids.password = layout.empty() ? -1 : RegisterMenuScreen(layout, GetDialogLayer());
  GetServerInfoDialogLayout(layout);
  ids.serverInfo = RegisterMenuScreen(layout, GetDialogLayer());
}

void MenuModule::LoadDialogScreens() {
  const MenuModuleScreenIds& ids = g_MenuModuleScreenIds;
  if (ShowsMenuCursor()) LoadUIScreen(ids.cursor);
  for (int id : ids.dialogs) LoadUIScreen(id);
  LoadUIScreen(ids.progress);
  LoadUIScreen(ids.serverInfo);
  if (ids.password != -1) LoadUIScreen(ids.password);
}

// Asks for the screen unforced first and forces it only when that gave no dialog. A negative id,
// or a screen that is not a MenuYesNoDialog, gives null.
MenuYesNoDialog* MenuModule::DialogScreen(int id, bool force) {
  if (id < 0) return nullptr;
  auto* dialog = dynamic_cast<MenuYesNoDialog*>(GetUIScreen(id, false));
  if (!dialog && force) dialog = dynamic_cast<MenuYesNoDialog*>(GetUIScreen(id, true));
  return dialog;
}

void MenuModule::BindUIScreens() {
  Level::BindUIScreens();
  const MenuModuleScreenIds& ids = g_MenuModuleScreenIds;
  for (int entry = 0; entry < MenuModuleScreenIds::kDialogEntries; ++entry) {
    MenuYesNoDialog* dialog = DialogScreen(ids.dialogs[entry], true);
    m_YesNoDialogs[entry] = dialog;
    // A dialog that is free, or whose owner is still found under its id, needs no repair.
    if (!dialog || !dialog->m_pOwner || GetUIScreen(dialog->m_nOwnerId, false)) continue;
    // Its screen went with a reload: the fallback screen adopts it.
    auto* fallback = dynamic_cast<UIMenuScreen*>(GetUIScreen(GetDialogFallbackScreenId(), false));
    // Written even when there is no fallback: the old pointer must not outlive its screen, and
    // null makes the dialog free for AcquireYesNoDialog again.
    dialog->m_pOwner = fallback;
    if (!fallback) continue;
    // The id has to follow the pointer, since the next binding looks the owner up by this id.
    dialog->m_nOwnerId = fallback->GetScreenId();
    fallback->RegisterDialog(dialog);
  }
  // The progress, password and server dialogs come with their own screens;
  // a layout that names none of them leaves the dialog unbound.
  MenuYesNoDialog* progress = DialogScreen(ids.progress, true);
  // The cast is only a test: the dialog is kept under its common type, and only if it also
  // implements the progress interface. The password and server dialogs are tested the same way.
  m_pProgressDialog = dynamic_cast<IMenuProgressDialog*>(progress) ? progress : nullptr;
  MenuYesNoDialog* password = ids.password != -1 ? DialogScreen(ids.password, true) : nullptr;
  m_pPasswordDialog = dynamic_cast<IMenuPasswordDialog*>(password) ? password : nullptr;
  MenuYesNoDialog* server = DialogScreen(ids.serverInfo, true);
  m_pServerInfoDialog = dynamic_cast<IMenuServerInfoDialog*>(server) ? server : nullptr;
}

// The pointers go with the screens. The ids stay registered, so BindUIScreens can fill these again
// after a reload.
void MenuModule::OnUIUnloaded() {
  m_YesNoDialogs.fill(nullptr);
  m_pProgressDialog = nullptr;
  m_pPasswordDialog = nullptr;
  m_pServerInfoDialog = nullptr;
}

MenuYesNoDialog* MenuModule::GetYesNoDialog(int entry) const {
  return entry >= 0 && entry < MenuModuleScreenIds::kDialogEntries ? m_YesNoDialogs[static_cast<size_t>(entry)]
                                                                      : nullptr;
}

bool MenuModule::IsYesNoDialogVisible() const {
  return std::any_of(m_YesNoDialogs.begin(), m_YesNoDialogs.end(),
                     [](const MenuYesNoDialog* dialog) { return dialog && dialog->IsVisible(); });
}

// ---- lending and stacking the dialogs ---------------------------------------------------------

MenuYesNoDialog* MenuModule::AcquireYesNoDialog(UIMenuScreen* screen, bool award) {
  // An award request looks at entry 4 alone, any other at 0 to 3. With 0 and 1 held a screen gets
  // 2; with 0 to 3 held it gets null, even if the award pop-up is free.
  const int first = award ? MenuModuleScreenIds::kAwardEntry : 0;
  const int last = award ? MenuModuleScreenIds::kAwardEntry : MenuModuleScreenIds::kAwardEntry - 1;
  for (int entry = first; entry <= last; ++entry) {
    MenuYesNoDialog* dialog = m_YesNoDialogs[static_cast<size_t>(entry)];
    if (!dialog || dialog->m_pOwner) continue;
    dialog->m_pOwner = screen;
    if (screen) dialog->m_nOwnerId = screen->GetScreenId();
    return dialog;
  }
  return nullptr;
}

// Only dialogs whose owner is hidden are treated, each by its show mode. A mode other than the two
// tested leaves the dialog with its hidden owner.
void MenuModule::ReleaseDialogsOfHiddenScreens() {
  for (MenuYesNoDialog* dialog : m_YesNoDialogs) {
    if (!dialog || !dialog->m_pOwner || dialog->m_pOwner->IsVisible()) continue;
    UIMenuScreen* owner = dialog->m_pOwner;
    if (dialog->m_nShowMode == MenuYesNoDialogInfo::kShowAgain) {
      // The copy is taken before the close, while the dialog still holds its question; the owner
      // keeps it as a pending dialog.
      owner->AddPendingDialog(new MenuYesNoDialogInfo(*dialog));
      owner->CloseYesNoDialog(dialog, true);
    } else if (dialog->m_nShowMode == MenuYesNoDialogInfo::kCloseWithOwner) {
      owner->CloseYesNoDialog(dialog, true);
    }
  }
}

// Restacking waits for the frame's end. Without g_pGame the request is dropped.
void MenuModule::RequestYesNoDialogReorder() {
  if (g_pGame) g_pGame->CallOnFrameEnd(CRTTIVoidFunctor(this, &g_MenuModuleUpdateYesNoDialogByPriorityClbkMethod));
}

// Sorts from the largest priority down and moves each to the top in turn, so the last one moved
// ends up highest: 5, 1 and 3 are moved as 5, 3, 1, leaving 1 on top. Equal priorities have no set
// order, as std::sort is not stable. It is the owner's visibility that counts here, not the
// dialog's own.
void MenuModule::UpdateYesNoDialogByPriority() {
  std::vector<MenuYesNoDialog*> visible;
  for (MenuYesNoDialog* dialog : m_YesNoDialogs) {
    if (dialog && dialog->m_pOwner && dialog->m_pOwner->IsVisible()) visible.push_back(dialog);
  }
  std::sort(visible.begin(), visible.end(),
            [](const MenuYesNoDialog* a, const MenuYesNoDialog* b) { return a->m_nPriority > b->m_nPriority; });
  for (MenuYesNoDialog* dialog : visible) dialog->MoveTop();
}

// Switches the given control and also the main menu module's current screen, so both end in the
// same state. One already in that state is not called again.
void MenuModule::SetScreenInputProcessing(IUIElementControl* control, bool enable) {
  if (control && control->IsProcessingKb() != enable) control->ProcessInputs(enable);
  auto* menu = dynamic_cast<IMenuCurrentScreen*>(g_GameMenuModules.mainMenuModule);
  IUIElementControl* current = menu ? menu->GetCurrentMenuScreen(true) : nullptr;
  if (current && current != control && current->IsProcessingKb() != enable) current->ProcessInputs(enable);
}

// ---- the menus' own texts ---------------------------------------------------------------------

void MenuModule::SetupMenuTexts() {
  // Without g_pTools the flag stays down, so a later module can still set the texts.
  if (g_menuTextsSet || !g_pTools) return;
  g_menuTextsSet = true;
  const bool acceptFirst = g_pTools->GetPadAcceptButton() == kPadAcceptButton;
  // Select and cancel are a pair: when the pad accepts with another button, both labels change
  // places.
  SetModuleText("[Button_Select]", ModuleText(acceptFirst ? "&[A]&" : "&[B]&"), 0);
  SetModuleText("[Button_Cancel]", ModuleText(acceptFirst ? "&[B]&" : "&[A]&"), 0);
  SetModuleText("MenuMultiplayer_Mpl_S", ModuleText("&MenuMpl_Name_S&"), 1);
  const std::string region = g_pTools->GetRegionCode();
  // The rating notices show in the one region that rates that way.
  if (!region.empty() && region != "us") {
    SetModuleText("ESRB_Notice_$", std::wstring(), 1);
    SetModuleText("ESRB_Notice", std::wstring(), 1);
  }
  SetModuleText("SPStatsPersonal_CashTitle", ModuleText("&MenuMplStatsLeaderboard_Cash&"), 1);
  SetModuleText("MenuSaveLoad_DeveloperSaves_Title", L"Developer Saves", 1);
  SetModuleText("MenuSaveLoad_BtnDeveloperSaves", L"Developer saves", 1);
  ScriptRef texts = LoadScript(kTempTexts);
  for (ScriptRef keyword = texts; keyword; keyword = keyword.Next()) {
    // Keywords other than String are passed over, whatever the case of their letters. The first
    // argument is the key and the second the text, read as UTF-8.
    if (strcasecmp(keyword.Get()->name, "String") != 0) continue;
    const qrv::string key = keyword.GetString(0);
    if (key.empty()) continue;
    SetModuleText(key.c_str(), engine::texts::WidenUtf8(keyword.GetString(1).c_str()), 1);
  }
  // The loop moved a reference of its own, so this one still stands at the start of the script.
  texts.Release();
}

// Only lowers the flag. The texts stay as they are until the next SetupMenuTexts sets them again.
void MenuModule::ResetMenuTexts() { g_menuTextsSet = false; }
