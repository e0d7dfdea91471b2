#pragma once
// The race's pause menu: the framework's in-game menu with the race's own
// entries, above all the leaderboards, which need the player signed in and
// allowed online. Achievements and the camera-user choice have no place in
// a paused race and stay hidden. Also the plain screen of the in-race
// single-to-multiplayer layout.

#include <memory>

#include "ui/Menus/MenuInGame.h"

class UIDataString;

class MenuInGameKelvo : public MenuInGame {
 public:
  static constexpr int kClassId = 0x22033;
  static CRTTIGameScript<MenuInGameKelvo> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kDialogLeaderboards = 63;
  static constexpr const char* kRatingRestricted = "&Dlg_RatingRestriction_Info&";
  static constexpr const char* kSignInNeeded = "&Leaderboards_LiveNeed&";

  MenuInGameKelvo();
  ~MenuInGameKelvo() override;

  void OnInit() override;
  void OnPostUpdate() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  virtual void OnLeaderboards();

  UIButton* GetLeaderboardsButton() const { return m_pKelvoLeaderboards; }
  UIButton* GetAchievementsButton() const { return m_pKelvoAchievements; }
  UIButton* GetKinectButton() const { return m_pKinect; }
  UIButton* GetRestartButton() const { return m_pKelvoRestart; }

 private:
  UIButton* m_pKelvoLeaderboards = nullptr;
  UIButton* m_pKelvoAchievements = nullptr;
  UIButton* m_pKinect = nullptr;
  UIButton* m_pKelvoRestart = nullptr;
  // The race the leaderboards open on; the screen reads it as it shows.
  std::unique_ptr<UIDataString> m_pLeaderboardRace;
};

class MenuInGameMpFromSp : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22034;
  static CRTTIGameScript<MenuInGameMpFromSp> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Keys the front end's single-to-multiplayer options share with this screen.
  static constexpr const char* kBtnMpFromSp = "&MenuInGame_BtnMpFromSp&";
  static constexpr const char* kMinPlayers = "&X_CustomMatch_MinPlayers&";
  static constexpr const char* kGameMode = "&GAME MODE&";

  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
};
