#pragma once
// The screen that follows a finished single-player level: it works out what
// kind of end it is (a sub-level, an episode, the game's last level, a won
// duel challenge, or nothing), shows the matching text for a while, fades the
// music and the screen, and leads on: to the next level through the main
// menu's next-level start, to the credits after the last level, or back
// after a duel challenge.

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class IUIImage;
class IUIText;

class MenuEpisodeFinished : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22029;
  static CRTTIGameScript<MenuEpisodeFinished> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum EndKind { kSublevel = 0, kSublevelContinued = 1, kEpisode = 2, kGame = 3, kDuel = 4, kNothing = 5 };

  static constexpr const char* kSuccessComment = "&MissionEnd_SuccessComment&";
  static constexpr const char* kGameEndText = "&Game_End&";
  static constexpr const char* kCampaignLevelsFile = "data/LevelsSingle.scr";
  static constexpr const char* kLayout = "MenuEpisodeFinished.xui";
  static constexpr const char* kArtworksLayout = "MenuFinalArtworks.xui";
  static constexpr const char* kCreditsLayout = "GameCreditsMenu.xui";
  static constexpr int kVideoModeDialog = 27;
  static constexpr int kRestartEndDialog = 47;
  static constexpr float kTextSeconds = 8.0f;

  MenuEpisodeFinished();

  using UIMainMenuScreen::Show;
  void OnCreate() override;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  bool OnKeyPressed(int key, wchar_t character) override;
  void OnYesNoDialogNo(int typeCode, MenuYesNoDialog* dialog) override;

  virtual void ReturnToMainMenu();
  virtual void StartEnd(int kind);
  // Script methods.
  virtual void OnLevelFinished();
  virtual void OnLevelFinishedAutoContinue();
  virtual void OnLevelFinishedAutoContinueFade();
  virtual void OnSublevelFinished();
  virtual void OnDuelChallengeFinishedContinue();
  virtual void OnDuelChallengeFinishedContinueFade();
  virtual void GoToNextLevel();

  // The end kind of the level the game module runs now.
  static int GetEpisodeEndKind();
  // The level running now was started from the campaign's level list.
  static bool IsCampaignLevelRunning();
  int GetEndKind() const { return m_EndKind; }
  // How long the music and the screen fade in the end kind now shown.
  float MusicFadeSeconds() const { return m_EndKind == kGame ? 7.0f : 6.0f; }
  float ScreenFadeOutSeconds() const { return m_EndKind == kGame ? 4.0f : 3.0f; }
  static constexpr float kScreenFadeInSeconds = 3.0f;

 private:
  void CallAtFrameEnd(const CRTTIVoidMethod& method);
  void ShowMainMenuWithStartMode(int mode);

  IUIText* m_pEpisodeEndText = nullptr;
  IUIText* m_pGameEndText = nullptr;
  IUIGroup* m_pDuelGroup = nullptr;
  IUIText* m_pDuelInfoText = nullptr;
  IUIImage* m_pDuelImage = nullptr;
  IUIText* m_pDuelKeyText = nullptr;
  int m_EndKind = kEpisode;
};
