#pragma once
// The screen behind the menu screens: a film in its movie window
// "background_film", a still picture named like the film when the film
// cannot play, and a film start that arrives while the window still shows a
// film waits for the end of a frame that finds it free. The race game's
// background derives from it and gives the hooks their meaning.

#include <string>

#include "games/RoriRUR/Game/Menu/Loading/PendingFilmChange.h"
#include "ui/Screens/UIScreen.h"

class IUIMovieWindow;

class MenuBackground : public UIScreen {
 public:
  static constexpr int kClassId = 0x220AE;
  static CRTTIGameScript<MenuBackground> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnInit() override;

  // Hooks of the derived background; nothing here.
  virtual void SetDisplayMode(int mode) { (void)mode; }
  virtual void SetBasePicture(std::string name) { (void)name; }
  virtual void PlayChangeStart(bool end) { (void)end; }
  virtual void ChangeBackground(int mode, bool end) { (void)mode, (void)end; }
  virtual void RestartFilm() {}
  // The hint a set-up screen gives for its focused row. This background has
  // no line to show it on; it keeps the last key.
  virtual void ShowDescription(const char* key) { m_LastDescription = key ? key : ""; }
  const std::string& GetLastDescription() const { return m_LastDescription; }

  // Play false stops: the still goes, and a playing film.
  void PlayFilm(bool play, const std::string& film, bool aviFlag, bool force);
  void ResumeFilm();
  void StopFilm();
  void ShowStill(const std::string& name);
  void LoadStill();
  void UnloadStill();
  void DelayedPlayMovie();
  void OnMovieEnd() {}
  void SetPendingFilm(const PendingFilmChange& request) { m_PendingFilm = request; }
  // The menu module forbids films while a level loads or plays.
  void SetFilmsEnabled(bool enabled) { m_bFilmsEnabled = enabled; }

  bool IsFilmPlaying() const { return m_bFilmPlaying; }
  bool AreFilmsEnabled() const { return m_bFilmsEnabled; }
  const std::string& GetFilm() const { return m_sFilm; }
  const std::string& GetStill() const { return m_sStill; }
  int GetStillHandle() const { return m_hStill; }
  const PendingFilmChange& GetPendingFilm() const { return m_PendingFilm; }
  IUIMovieWindow* GetFilmWindow() const { return m_pFilmWindow; }

 private:
  void StartFilm(const std::string& film, bool aviFlag);

  bool m_bFilmPlaying = false;
  bool m_bFilmsEnabled = true;
  std::string m_sFilm;
  IUIMovieWindow* m_pFilmWindow = nullptr;
  int m_hStill = 0;
  std::string m_sStill;
  PendingFilmChange m_PendingFilm;
  std::string m_LastDescription;
};
