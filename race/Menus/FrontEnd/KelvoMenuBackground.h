#pragma once
// The screen behind every front-end menu of the race game: the looping film
// chosen by the display's shape, the still picture whose mask drifts slowly,
// the running game behind an in-game menu, and the frame decoration (bars,
// arrows, hand, tyre track, lines, logo, screen name) the menus play in and
// out around themselves. The static decoration functions act on the menu
// module's background and do nothing while it is of another class.

#include <string>

#include "games/RoriRUR/Game/Menu/Screens/MenuBackground.h"
#include "race/Menus/MenuBackgroundOverlay.h"

class IUIImage;
class IUIElement;

class KelvoMenuBackground : public MenuBackground, public IKelvoMenuBackgroundOverlay {
 public:
  static constexpr int kClassId = 0x280B3;
  static CRTTIGameScript<KelvoMenuBackground> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kFilmScript = "MenuBackgroundFilms.scr";
  static constexpr int kModePicture = 0, kModeFilm = 1, kModeScreenshot = 2, kModeDarkScreenshot = 3, kModeNothing = 4;
  static constexpr int kLogoLowResMaxWidth = 800;

  void OnInit() override;
  void OnPostUpdate() override;
  void OnShow() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnActivateOnModule() override;

  // MenuBackground's hooks.
  void SetDisplayMode(int mode) override;
  void SetBasePicture(std::string name) override;
  void PlayChangeStart(bool end) override;
  void ChangeBackground(int mode, bool end) override;
  void RestartFilm() override;

  // What the menu module forwards (its background layout is the scale mode).
  virtual void SetScaleMode(int mode);
  virtual void SetCustomPicture(std::string name, bool end);
  virtual void ClearCustomPicture();

  // IKelvoMenuBackgroundOverlay: the pause menu's panels are the named panel.
  void RunOverlayPanelIn() override { RunPanelIn(true); }
  void RunOverlayPanelOut() override { RunPanelOut(true); }
  void ShowInGameFrames() override;
  void StopInGameFilm() override { StopFilm(); }

  void FlashForeground();

  // The decoration, on the menu module's background.
  static KelvoMenuBackground* Current();
  static void FinishAnimations();
  static void RunLogoIn();
  // The callback is kept; nothing calls it when the frames end.
  static void RunLogoOut(const CRTTIVoidFunctor& callback);
  static void RunPanelIn(bool withName);
  static void RunPanelOut(bool withName);
  static void RunLinesIdle(bool withUpperLines);
  static void HideLines();
  static void SetScreenName(IUIElement* element, const char* text);
  static void SetMultiplayerScreenshotOpacity(float opacity);
  static const CRTTIVoidFunctor& PendingLogoOutCallback();

  // The film base name for a display: wide above a ratio of 1.5.
  std::string FilmForDisplay(int width, int height) const;
  int GetDisplayMode() const { return m_nDisplayMode; }
  const std::string& GetFilm43() const { return m_sFilm43; }
  const std::string& GetFilmWide() const { return m_sFilmWide; }
  bool HasCustomPicture() const { return (m_Flags & kCustomPictureSet) != 0; }
  float GetMaskOffset() const { return m_fMaskOffset; }
  // The current drift segment: from (x0, y0, r0) to (x1, y1, r1).
  struct Drift {
    float x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
    float duration = 0;
    double start = 0;
  };
  const Drift& GetDrift() const { return m_Drift; }

 private:
  static constexpr unsigned kCustomPictureSet = 0x2;

  void ReadFilmScript();
  void StartFilmForDisplay();
  void StartDriftSegment();
  void AdvanceDrift();
  // Jumps the named descendant to its named frame; a missing one is skipped.
  void Play(const char* element, const char* frame);
  void PlayAll(std::initializer_list<const char*> elements, const char* frame);

  IUIImage* m_pBase = nullptr;
  IUIImage* m_pScreenshotMask = nullptr;
  IUIImage* m_pScreenshotDarkMask = nullptr;
  IUIImage* m_pScreenshot = nullptr;
  IUIImage* m_pScreenshotMp = nullptr;
  IUIImage* m_pBlack = nullptr;
  IUIImage* m_pFilmBack = nullptr;
  IUIImage* m_pFilmForeground = nullptr;
  unsigned m_Flags = 0;
  float m_fMaskOffset = 0.0f;
  Drift m_Drift;
  int m_nDisplayMode = -1;
  std::string m_sCustomPicture;
  std::string m_sFilm43 = "menu_1024x768";
  std::string m_sFilmWide = "menu_1280x720";

  friend class KelvoMainMenu;
};
