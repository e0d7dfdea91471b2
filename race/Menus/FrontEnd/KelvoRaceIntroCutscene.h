#pragma once
// The screen between the menus and a race. Before a race it plays, once per
// profile, the film of the race's game mode and of its "NoCollisions" and
// "BoostMadness" mutators, with their subtitles, then fades out and loads
// the race. Mode 1 shows the tournament welcome picture until Continue;
// mode 2 plays the closing film and goes on to the credits.

#include <array>
#include <list>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class IUIImage;
class IUIMovieWindow;
class IUIText;
class RaceInfo;
class UIButton;

// One line of a film's subtitle script.
struct IntroSubtitleEntry {
  float start = 0.0f;
  // 0 or less: the line stays until the next one starts.
  float duration = 0.0f;
  std::string text;
};

class KelvoRaceIntroCutscene : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x28094;
  static CRTTIGameScript<KelvoRaceIntroCutscene> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kMovieListFile = "TournamentIntroMovies.scr";
  static constexpr const char* kDefaultSubtitleFont = "MenuTextSmall";
  static constexpr int kMovieSlotCount = 14;
  static constexpr int kSlotBoostMadness = 9, kSlotNoCollisions = 10, kSlotClosingFilm = 12;
  static constexpr int kModeRaceIntro = 0, kModeTournamentWelcome = 1, kModeClosingFilm = 2;
  // Bits of the profile's seen-flags word.
  static constexpr uint32_t kSeenWelcome = 1, kSeenClosingFilm = 2, kSeenNoCollisions = 4, kSeenBoostMadness = 8;

  // The film slot of a game-mode type, -1 for a mode without a film.
  static int MovieSlotOfGameMode(int gameMode);
  // "Data/x/film.wmv" -> "Data/x/film_sub.scr".
  static std::string SubtitleScriptOf(const std::string& movie);

  // Engine and screen operations.
  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnHide() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnKeyEnter() override;
  void OnPostUpdate() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  // Own operations; each is the script method of the same name.
  virtual void CheckMovie();
  virtual void ProceedToGame();
  virtual void OnStartGameFade();
  virtual void SwitchToNextScreen();

  bool LoadSubtitles(const std::string& movie);
  void ClearSubtitles();
  void UpdateSubtitles();

  const std::array<std::string, kMovieSlotCount>& GetMovieNames() const { return m_aMovieNames; }
  const std::vector<std::string>& GetQueue() const { return m_aQueue; }
  const std::list<IntroSubtitleEntry>& GetSubtitles() const { return m_Subtitles; }
  int GetMode() const { return m_nMode; }
  bool IsSkippable() const { return m_bSkippable; }
  float GetMovieStart() const { return m_fMovieStart; }
  IUIMovieWindow* GetMovieWindow() const { return m_pMovieWindow; }
  UIButton* GetSkipButton() const { return m_pSkipButton; }
  IUIText* GetSubtitleText() const { return m_pSubtitleText; }

 private:
  void ReadMovieList();
  void QueueRaceMovies();
  void ShowWelcomeScreen();
  void SaveSeenFlags();
  void ShowSubtitleLine(const std::string& key);
  void StartRaceLoading();

  IUIMovieWindow* m_pMovieWindow = nullptr;
  UIButton* m_pSkipButton = nullptr;
  bool m_bSkippable = true;
  IUIText* m_pSubtitleText = nullptr;
  std::array<std::string, kMovieSlotCount> m_aMovieNames;
  std::vector<std::string> m_aQueue;
  float m_fLastCheck = 0.0f;
  int m_nMode = kModeRaceIntro;
  float m_fMovieStart = 0.0f;
  std::list<IntroSubtitleEntry> m_Subtitles;
  std::list<IntroSubtitleEntry>::iterator m_pCurrentSubtitle = m_Subtitles.end();
  bool m_bHasCurrentSubtitle = false;
  IUIGroup* m_pWelcomeGroup = nullptr;
  IUIImage* m_pWelcomeImage = nullptr;
  int m_nWelcomeTexture = -1;
};
