/*
 * Binds a fixed set of topic buttons to topic indexes and turns a press on one into a screen
 * switch that carries the index. OnInit finds the buttons by name, Show labels them and settles
 * the focus, and OnButtonPressed maps a pressed button back to its slot. A button the layout lacks
 * leaves a null slot, which the later steps skip.
 */
#include "race/Menus/Options/KelvoHowToPlayMenu.h"

#include <cstring>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "race/Menus/KelvoMenu.h"
#include "race/Menus/Options/KelvoOptionsHubs.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<KelvoHowToPlayMenu> KelvoHowToPlayMenu::s_RTTI("KelvoHowToPlayMenu", KelvoHowToPlayMenu::kClassId,
                                                               &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {

MainMenuModule* HowToPlayMenuModule() { return dynamic_cast<MainMenuModule*>(g_GameMenuModules.mainMenuModule); }

}  // namespace

KelvoHowToPlayMenu::KelvoHowToPlayMenu() {
  // The background keeps its option look behind the topics.
  m_BackgroundMode = 1;
}

void KelvoHowToPlayMenu::OnInit() {
  for (int topic = 0; topic < kTopicCount; ++topic) {
    // Element names count from one: topic 0 is "B_Button_1".
    const std::string name = "B_Button_" + std::to_string(topic + 1);
    m_TopicButtons[static_cast<size_t>(topic)] = dynamic_cast<UIButton*>(FindElement(name.c_str(), true));
  }
  UIMainMenuScreen::OnInit();
}

void KelvoHowToPlayMenu::Show(void* data) {
  m_bInGame = KelvoOptionsHubBase::IsInGameMenuMode();
  if (m_bInGame) KelvoOptionsHubBase::BlockForceFeedback();
  UIButton* firstUsable = nullptr;
  bool focused = false;
  for (int topic = 0; topic < kTopicCount; ++topic) {
    UIButton* button = m_TopicButtons[static_cast<size_t>(topic)];
    if (!button) continue;
    button->SetText(kTopicLabels[static_cast<size_t>(topic)]);
    if (topic == kUnofferedTopic) {
      button->SetEnable(false);
      button->SetVisible(false);
      continue;
    }
    // The unoffered topic has already been skipped here, so focus left on its hidden button does
    // not count and moves to the first usable one.
    focused = focused || button->IsFocus();
    if (!firstUsable && button->IsVisible() && button->CanFocus() && button->IsEnabled()) firstUsable = button;
  }
  if (!focused && firstUsable) FocusControl(firstUsable, true);
  UIMainMenuScreen::Show(data);
}

int KelvoHowToPlayMenu::TopicOf(const UIButton* button) const {
  for (int topic = 0; topic < kTopicCount; ++topic) {
    // The null test matters because a missing button's slot is null too and would otherwise match.
    if (button && button == m_TopicButtons[static_cast<size_t>(topic)]) return topic;
  }
  return -1;
}

void KelvoHowToPlayMenu::OnButtonPressed(UIButton* button, int parameter) {
  // The select hint repeats the focused topic's own press.
  if (button && button->GetName() && std::strcmp(button->GetName(), "ID_SELECT") == 0 &&
      dynamic_cast<UIButton*>(GetFocusElement())) {
    return;
  }
  if (const int topic = TopicOf(button); topic >= 0) {
    MainMenuModule* module = HowToPlayMenuModule();
    // -1 stands for no usable screen. The press is still consumed then, and the menu stays where
    // it is.
    const int pages =
        module ? module->IdIfShowable(g_KelvoMenuScreenIds._UI_HOW_TO_PLAY_PAGES_MENU, "GameHowToPlayPagesMenu.xui") : -1;
    if (pages >= 0) SwitchToUIOwned(pages, new UIDataInt(topic), kSwitchMode, false, true);
    return;
  }
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoHowToPlayMenu::OnBack() {
  m_nForcePreviousUI = g_KelvoMenuScreenIds._UI_OPTIONS_MENU;
  UIMainMenuScreen::OnBack();
}
