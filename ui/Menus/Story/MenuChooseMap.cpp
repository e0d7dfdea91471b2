/*
 * Lets the player pick a campaign map and passes it to the difficulty screen, first asking for
 * consent when a save stands in the way. When the screen shows, it settles which save paths count,
 * then lets the base carry on. A start either goes straight through or raises a warning, whose
 * "Yes" comes back through the dialog handler; both routes end in the same delete-and-switch step.
 * The extra-missions variant changes only the mode, the title and the source and availability of
 * its maps.
 */
#include "ui/Menus/Story/MenuChooseMap.h"

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Menus/Story/MenuSelectDifficulty.h"
#include "ui/Menus/Story/MenuStoryMode.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuChooseMap> MenuChooseMap::s_RTTI("MenuChooseMap", MenuChooseMap::kClassId, &NoRTTIFields,
                                                     &MenuSelectMap::s_RTTI);
CRTTIGameScript<MenuChooseMapExtra> MenuChooseMapExtra::s_RTTI("MenuChooseMapExtra", MenuChooseMapExtra::kClassId,
                                                               &NoRTTIFields, &MenuChooseMap::s_RTTI);

namespace {

MainMenuModule* ChooseMapModule(const UIScreen* screen) {
  return screen ? dynamic_cast<MainMenuModule*>(screen->GetLevel()) : nullptr;
}

}  // namespace

MenuChooseMap::MenuChooseMap() {
  m_Mode = 1;
  m_BackgroundFill = 0;
  m_ContinueEnabled = false;
}

void MenuChooseMap::OnScreenShown(void* data) {
  // The save paths are settled before the base's handler runs.
  AdoptStorySelection(data);
  MenuSelectMap::OnScreenShown(data);
}

void MenuChooseMap::AdoptStorySelection(void* data) {
  MainMenuModule* module = ChooseMapModule(this);
  // The pointer arrives untyped and is read as an IUIData, so callers must pass exactly that base
  // pointer. An integer payload skips the look at the previous screen.
  if (dynamic_cast<UIDataInt*>(static_cast<IUIData*>(data)) || !module) {
    InitContinuePath();
    return;
  }
  // The module already names this screen its current one: the screen the
  // player came from is its previous one.
  const int previousId = module->GetPreviousScreenId();
  UIMainMenuScreen* previous = previousId >= 0 ? module->GetMenuScreenById(previousId) : nullptr;
  // The modes must match: a story screen of mode 1 gives nothing to the extra variant, which runs
  // in mode 2 and then initialises its own path.
  if (auto* story = dynamic_cast<MenuStoryMode*>(previous); story && story->m_Mode == m_Mode) {
    m_AutosavePath = story->m_AutosavePath;
    m_ContinueSavePath = story->m_ContinueSavePath;
  } else if (!dynamic_cast<MenuSelectDifficulty*>(previous)) {
    InitContinuePath();
  }
}

void MenuChooseMap::StartSelected() {
  // Either a continue entry or an unusable save is enough to ask first.
  if (m_ContinueIndex != -1 || m_ContinueUnusable) {
    ShowStartWarning();
    return;
  }
  DeleteAutosaveAndSwitch();
}

std::string MenuChooseMap::GetOverwrittenSaveText() const {
  // The index counts in one of two lists, and the flag says which; the bounds check must use that
  // same list.
  const size_t count = m_ContinueInAvailable ? m_AvailableLevels.size() : m_Levels.size();
  if (m_ContinueIndex < 0 || static_cast<size_t>(m_ContinueIndex) >= count) return std::string();
  const auto index = static_cast<size_t>(m_ContinueIndex);
  return (m_ContinueInAvailable ? m_AvailableLevels[index] : m_Levels[index].get())->m_Title;
}

void MenuChooseMap::ShowStartWarning() {
  // The unusable save is tested first, so it gets the corrupt-save text in either mode.
  if (m_ContinueUnusable) {
    ShowDestructiveActionWarning(kSaveCorruptText, false, false, false);
  } else if (m_Mode == 2) {
    ShowDestructiveActionWarning("", true, false, true);
  } else {
    const std::string text = GetOverwrittenSaveText();
    ShowDestructiveActionWarning(text.c_str(), false, false, false);
  }
}

void MenuChooseMap::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuSelectMap::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kCodeDestructive) DeleteAutosaveAndSwitch();
}

// The map's description goes to the difficulty screen, which starts it; the
// row keeps owning it, and the screen with it outlives the switch.
void MenuChooseMap::DeleteAutosaveAndSwitch() {
  const MenuSelectMapElement* selected = AvailableAt(m_SelectedIndex);
  MainMenuModule* module = ChooseMapModule(this);
  const int id = module ? module->GetMenuScreenId(kDifficultyLayout) : -1;
  // Both checks come before the deletion, so a missing selection or difficulty screen does not
  // cost the player the autosave.
  if (!selected || id < 0) return;
  DeleteAutosave();
  SwitchToUI(id, static_cast<IUIData*>(selected->m_Level.get()), kSwitchThroughFade, false, false);
}

MenuChooseMapExtra::MenuChooseMapExtra() {
  // The base constructor has already set mode 1; this replaces it.
  m_Mode = 2;
  m_BackgroundFill = 0;
  m_ContinueEnabled = false;
}

void MenuChooseMapExtra::OnInit() {
  MenuChooseMap::OnInit();
  if (auto* title = dynamic_cast<IUIText*>(m_pTitleText)) title->SetText(kTitleKey);
}
