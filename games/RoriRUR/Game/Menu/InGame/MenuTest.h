#pragma once
// A screen for trying the menu system itself: it echoes each press and key
// into a text, lets one button switch another on and off, keeps a short
// help beside them and, after a yes/no question, starts the test level.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIHtml;
class IUIText;
class UIButton;

class MenuTest : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2208E;
  static CRTTIGameScript<MenuTest> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDialogStartGame = 57;
  static constexpr int kDialogDisplayChange = 27;
  // The test level's start description, found as -level finds a level.
  static constexpr const char* kTestLevel = "testmapsdk";

  void OnInit() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;

  // The help as the screen builds it from the options button's state.
  std::string BuildHelpText() const;
  const std::wstring& GetInfoText() const { return m_InfoShown; }

 private:
  void ShowInfo(const std::wstring& text);
  void RefreshHelp();
  void StartTestLevel();

  UIButton* m_TestButton = nullptr;
  UIButton* m_OptionsButton = nullptr;
  IUIText* m_InfoLabel = nullptr;
  IUIText* m_InfoText = nullptr;
  IUIHtml* m_HtmlInfo = nullptr;
  // Kept as well as shown: a layout without "TextInfo" still tells a test.
  std::wstring m_InfoShown;
};
