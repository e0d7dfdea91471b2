#pragma once
// The framework's single-player hub: a new campaign after the choice of a
// difficulty, the story-mode and extra-mission map screens, the secrets,
// statistics and load screens (plain navigation buttons of the layout), and
// for developers the level start, opened by a pad combination or a key.

#include "ui/Menus/MenuSelectDiffLevel.h"

class UIButton;

class MenuSingleplayer : public MenuSelectDiffLevel {
 public:
  static constexpr int kClassId = 0x22085;
  static CRTTIGameScript<MenuSingleplayer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kLevelsFile = "data/LevelsSingle.scr";
  static constexpr const char* kStartLevelLayout = "MenuStartLevel.xui";
  static constexpr const char* kStoryModeLayout = "GameStoryModeMenu.xui";
  static constexpr const char* kExtraMissionsLayout = "MenuExtraMissions.xui";
  // Every campaign level reached.
  static constexpr int kAllLevelsReached = 17;
  static constexpr int kSwitchFadeBoth = 0x11;
  static constexpr int kStartLevelDebugKey = 0xF10;
  static constexpr float kStartFadeSeconds = 0.2f;

  MenuSingleplayer();

  using MenuSelectDiffLevel::Show;
  void OnInit() override;
  void Show(void* data) override;
  void InitScreenElements() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyCombination() override;
  void OnGlobalHook(int key) override;
  void OnMenuDiffLevelAccept() override { StartNewGameFade(); }
  // Back from the difficulty page the hidden difficulty button held the
  // focus: the new-game button takes it again.
  void FocusMainPage() override;

  virtual void StartNewGameFade();
  // Script method: the fade to black is over; the campaign starts.
  virtual void OnStartGameFade();
  // Script method: the developers' level start.
  virtual void OnStartLevel();
  virtual void OpenStoryMode();
  virtual void OpenExtraMissions();

  UIButton* m_pStoryModeButton = nullptr;
  UIButton* m_pExtraMissionsButton = nullptr;
  UIButton* m_pSecretsButton = nullptr;

 private:
  // The map screen of a kind; a layout not registered opens nothing.
  void OpenMapScreen(const char* layout, int kind);
};

extern const CRTTIVoidMethod g_MenuSingleplayerOnStartLevelMethod;
extern const CRTTIVoidMethod g_MenuSingleplayerOnStartGameFadeMethod;
