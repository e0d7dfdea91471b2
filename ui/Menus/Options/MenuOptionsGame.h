#pragma once
// The framework's game options page: one row, the subtitles, in its options
// list, shown from and accepted into the settings. The two further switches
// and the speech language the settings keep beside it are not offered here:
// the page never makes their rows.

#include "ui/Menus/Options/MenuOptionsBase.h"

class UIListBox;
class UIOptionTextSelect;

class MenuOptionsGame : public MenuOptionsBase {
 public:
  static constexpr int kClassId = 0x22077;
  static CRTTIGameScript<MenuOptionsGame> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kOptionsList = "OptionsList";
  static constexpr const char* kRowTemplate = "OptionTextDummy";
  static constexpr const char* kSubtitlesId = "ID_SUBTITLES";

  using MenuOptionsBase::Show;
  void OnInit() override;
  void Show(void* data) override;
  // Stores the chosen values in the settings, saves them and leaves.
  void Accept() override;
  // The rows back to the game's defaults; nothing is stored until accepted.
  void RestoreDefaults() override;
  void OnKeyEscape() override { Cancel(); }

  UIOptionTextSelect* GetSubtitlesOption() const { return m_pSubtitles; }

 private:
  int m_Unused = 0;
  UIOptionTextSelect* m_pFirstSwitch = nullptr;
  UIOptionTextSelect* m_pSecondSwitch = nullptr;
  UIOptionTextSelect* m_pSpeech = nullptr;
  UIOptionTextSelect* m_pSubtitles = nullptr;
  UIListBox* m_pOptionsList = nullptr;
};
