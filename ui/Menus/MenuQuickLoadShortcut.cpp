/*
 * Watches for the quick-load key and turns it into a fade followed by a level load. The key code
 * is read from the input settings at OnInit and again at each Show, so a changed binding takes
 * effect when the screen next opens. OnQuickLoad checks that a readable save exists and starts the
 * fade; LoadQuickSaveAfterFade is called back by name through the script method record and looks
 * the save up afresh.
 */
#include "ui/Menus/MenuQuickLoadShortcut.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Campaign/SaveSlots.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Menu/Loading/FadeOutWindow.h"
#include "games/RoriRUR/Game/Save/SgController.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "ui/Menus/MenuSaveLoad.h"

CRTTIGameScript<MenuQuickLoadShortcut> MenuQuickLoadShortcut::s_RTTI("MenuQuickLoadShortcut",
                                                                     MenuQuickLoadShortcut::kClassId, &NoRTTIFields,
                                                                     &UIMainMenuScreen::s_RTTI);
const CRTTIVoidMethod g_MenuQuickLoadShortcutLoadQuickSaveAfterFadeMethod(
    &MenuQuickLoadShortcut::s_RTTI, "LoadQuickSaveAfterFade",
    &ScriptMethod<MenuQuickLoadShortcut, &MenuQuickLoadShortcut::LoadQuickSaveAfterFade>);

void MenuQuickLoadShortcut::OnInit() {
  UIMainMenuScreen::OnInit();
  RefreshQuickLoadKey();
}

void MenuQuickLoadShortcut::Show(void* data) {
  UIMainMenuScreen::Show(data);
  RefreshQuickLoadKey();
}

void MenuQuickLoadShortcut::RefreshQuickLoadKey() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // Leaves the last known key in place when the settings are absent or hold too few bindings;
  // index 36 needs at least 37 of them.
  if (!input || input->GetBindingCount() <= kQuickLoadBinding) return;
  if (const InputSetting* binding = input->GetBinding(kQuickLoadBinding)) m_nQuickLoadKey = binding->GetCode();
}

bool MenuQuickLoadShortcut::OnKeyPressed(int key, wchar_t character) {
  // Zero means no key is known, so a key event with code 0 cannot trigger a load.
  if (m_nQuickLoadKey > 0 && key == m_nQuickLoadKey) {
    OnQuickLoad();
    return true;
  }
  return UIMainMenuScreen::OnKeyPressed(key, character);
}

// The name serves only as a test here and is not kept for the callback. Without a fade window
// nothing loads.
void MenuQuickLoadShortcut::OnQuickLoad() {
  std::string name;
  GetQuickSaveName(name);
  if (name.empty()) return;
  if (FadeOutWindow* fade = GetFadeWindow(0)) {
    fade->FadeOutDefault(CRTTIVoidFunctor(this, &g_MenuQuickLoadShortcutLoadQuickSaveAfterFadeMethod), "", false);
  }
}

void MenuQuickLoadShortcut::LoadQuickSaveAfterFade() {
  std::string name;
  GetQuickSaveName(name);
  if (name.empty()) {
    // The save went while the screen faded: the menu comes back.
    if (FadeOutWindow* fade = GetFadeWindow(0)) fade->FadeInDefault(CRTTIVoidFunctor(), false);
    return;
  }
  HideScreen(false);
  // The record is local: this screen keeps no copy of what it loaded.
  LastLoadedInfo record;
  RememberLoadedSave(name, record);
  BrimelGame::LoadLevel(name.c_str(), nullptr);
}

// A default description fails this test, because bReadError starts out true and the marker at 0.
bool MenuQuickLoadShortcut::IsReadableQuickSave(const QuickSaveDescription& description) {
  return description.bGameSave && !description.bReadError && description.aMarkers[0] == kQuickSaveMarker &&
         description.aMarkers[1] == 0;
}

IQuickSaveSlots* MenuQuickLoadShortcut::FindQuickSaveSlots() {
  return dynamic_cast<IQuickSaveSlots*>(FindLiveObjectOfClass(kSaveScreenClassName));
}

void MenuQuickLoadShortcut::GetQuickSaveName(std::string& out) const {
  out.clear();
  // The newest of the story's quick list, the autosave among them; the
  // save screens need not be loaded for it.
  std::string name = GetNewestQuickSavePath(kStoryKind);
  if (name.empty()) return;
  // The controller registers the game's chunk creator, which the save
  // manager needs before it can describe a save.
  SgController::GetInstance();
  QuickSaveDescription description;
  // A live save screen answers through its interface; with none, the static reader gives the
  // description.
  const IQuickSaveSlots* slots = FindQuickSaveSlots();
  const bool described =
      slots ? slots->DescribeSave(name, description) : MenuSaveLoad::DescribeQuickSave(name, description);
  if (described && IsReadableQuickSave(description)) out = std::move(name);
}
