/*
 * Fills the numbered buttons of the layout with the display devices found, and sends the pressed
 * device's mode values and name to the video engine. Each button carries its device's index as
 * data, which is how a press finds its entry in m_Devices. Whether by a press or by Accept,
 * control ends in Continue, which saves where allowed and switches to the gamma screen.
 */
#include "ui/Menus/Options/MenuDisplayDevice.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "platform/engine/media/video_settings.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuDisplayDevice> MenuDisplayDevice::s_RTTI("MenuDisplayDevice", MenuDisplayDevice::kClassId,
                                                             &NoRTTIFields, &MenuOptionsBase::s_RTTI);

void MenuDisplayDevice::OnInit() {
  UIMainMenuScreen::OnInit();
  m_pMenuGroup = dynamic_cast<IUIGroup*>(FindElement("G_Menu", true));
  if (!m_pMenuGroup) return;
  std::vector<std::string> names;
  FillDisplayDevices(m_DefaultDisplayDevice, nullptr, m_Devices, names);
  m_DeviceButtons.clear();
  // The search ends at the first missing number, so the layout must number its buttons without
  // gaps. Buttons beyond the device count are disabled and hidden; devices beyond the button count
  // get none.
  for (int i = 0;; ++i) {
    auto* button = dynamic_cast<UIButton*>(m_pMenuGroup->FindElement(("B_" + std::to_string(i)).c_str(), true));
    if (!button) break;
    const bool used = i < static_cast<int>(names.size());
    if (used) {
      m_DeviceButtons.push_back(button);
      button->SetText(names[static_cast<size_t>(i)].c_str());
      button->SetData(new UIDataInt(i));
    }
    button->SetEnable(used);
    button->SetVisible(used);
  }
  StackButtons();
}

// The buttons stand one and a half heights apart, the column about the
// group's middle whatever the number of devices.
void MenuDisplayDevice::StackButtons() {
  if (m_DeviceButtons.empty()) return;
  const float height = m_DeviceButtons.front()->GetHeight();
  float y = m_pMenuGroup->GetHeight() * 0.5f - height * static_cast<float>(m_DeviceButtons.size()) * 0.5f;
  for (UIButton* button : m_DeviceButtons) {
    button->SetRelativePos(button->GetX(), y);
    y += button->GetHeight() * 1.5f;
  }
}

void MenuDisplayDevice::Show(void* data) {
  UIMainMenuScreen::Show(data);
  if (m_FocusIndex >= 0 && m_FocusIndex < static_cast<int>(m_DeviceButtons.size())) {
    FocusControl(m_DeviceButtons[static_cast<size_t>(m_FocusIndex)], true);
  }
}

void MenuDisplayDevice::OnButtonPressed(UIButton* button, int parameter) {
  (void)parameter;
  if (!button) return;
  auto* holder = dynamic_cast<UIDataInt*>(button->GetData());
  // A button without an index leaves the device as it is, yet the screen still moves on.
  const int index = holder ? holder->m_Value : -1;
  if (index >= 0 && index < static_cast<int>(m_Devices.size())) {
    const DisplayModeEntry& device = m_Devices[static_cast<size_t>(index)];
    engine::video::SetDisplayDevice(index, device.values[0], device.values[1], device.values[2], device.values[3]);
    engine::video::SetDisplayDeviceName(device.name);
  }
  Continue();
}

void MenuDisplayDevice::Continue() {
  if (CanSaveProgress(0)) SaveSettings();
  MainMenuModule* module = dynamic_cast<MainMenuModule*>(GetLevel());
  // Outside the main menu module there is no screen id, and the display-device screen stays open.
  const int gamma = module ? module->GetMenuScreenId("MenuGamma.xui") : -1;
  // MenuGamma::Show takes any non-null data as a first run, so this object must be passed even
  // though its number is not read there.
  if (gamma >= 0) SwitchToUIOwned(gamma, new UIDataInt(kGammaParameter), kSwitchMode, false, true);
}
