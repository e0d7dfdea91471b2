#pragma once
// The layer over every menu screen: the current menu's title, the pop-up
// naming the music track that starts and the pop-up of an achievement just
// earned, with its icon and progress bar.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;

// What the foreground reads of an achievement; the game's progression
// answers it for its own achievements.
class IMenuAchievement {
 public:
  virtual ~IMenuAchievement() = default;
  virtual int GetAchievementNumber() const = 0;
  // The picture for the menus' key ("achieve7"); empty for none.
  virtual std::string GetIconTexture(const std::string& key) const = 0;
  virtual void GetProgress(unsigned& current, unsigned& goal) const = 0;
};

class MenuForeground : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2202b;
  static CRTTIGameScript<MenuForeground> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr float kAchievementSeconds = 3.0f;

  // True, showing nothing, while an achievement is on show.
  virtual bool ShowMusicInfo();
  virtual void HideMusicInfo(bool immediate);
  virtual bool IsMusicInfoShown() const { return musicShown; }
  virtual void SetMusicTexts(const std::wstring& title, const std::wstring& band, const std::wstring& album);
  virtual void ShowStoredMusicInfo();
  virtual void StoreMusicInfo(const std::wstring& album, const std::wstring& band, const std::wstring& title);
  virtual bool IsAchievementShowing() const { return achievementShowing; }
  virtual void ShowAchievement(const IMenuAchievement& achievement, const std::wstring& nameText);
  virtual bool IsShown() const { return shown; }
  virtual void AvhievementAminEndClbk();

  void OnInit() override;
  void OnShow() override;
  void OnHide() override;
  void HideScreen(bool immediate) override;
  void OnPostUpdate() override;
  // The screen's state, then which pop-ups are on show.
  std::string GetDebugStateText() const override;
  // An overlay: the menu below it keeps the keys.
  void SetInputRequests(bool on, bool all) override { (void)on, (void)all; }

 private:
  void UpdateMenuTitle();
  UIMainMenuScreen* CurrentMenuScreen();

  IUIText* musicTitleText = nullptr;
  IUIText* musicBandText = nullptr;
  IUIText* musicAlbumText = nullptr;
  IUIText* menuTitleText = nullptr;
  IUIGroup* menuTitleGroup = nullptr;
  IUIText* achievementNameText = nullptr;
  IUIImage* achievementIcon = nullptr;
  std::wstring storedTitle;
  std::wstring storedBand;
  std::wstring storedAlbum;
  IUIGroup* progressGroup = nullptr;
  IUIImage* progressFill = nullptr;
  IUIText* progressInfoText = nullptr;
  IUIElement* achievementGroup = nullptr;
  bool shown = false;
  bool musicShown = false;
  bool achievementShowing = false;
  // The current screen as last looked up, so a frame casts nothing.
  int titleScreenId = -1;
  UIMainMenuScreen* titleScreen = nullptr;
};
