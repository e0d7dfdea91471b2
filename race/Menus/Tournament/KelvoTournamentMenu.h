#pragma once
// The tournament browser: the career's tournaments (or the quick race's event
// cards) as cards, one of them opened into a sliding pad of event icons with
// the focused event's region, mode and track above and below it, and the
// focused event started into the garage. Everything it shows is read from the
// tournament manager's shown list; the race it starts is the logic's race
// definition the event names.

#include <array>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Menus/FrontEnd/KelvoKelvaraMenu.h"
#include "ui/Widgets/Race/KelvoRaceIcons.h"

class IUIGroup;
class ProfileBlobStream;
class IUIImage;
class IUIText;
class RaceInfo;
class Tournament;
class TournamentEvent;
class TournamentManager;
class UIButton;

class KelvoTournamentMenu : public UIMainMenuScreen, public IKelvoTournamentBrowser, public IKelvoTournamentStart {
 public:
  static constexpr int kClassId = 0x280B0;
  static CRTTIGameScript<KelvoTournamentMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kModeCareer = 0, kModeQuickRace = 1, kModeLanPicking = 2, kModeOnlinePicking = 3;
  // Written when a level starts, so that the next opening starts afresh.
  static constexpr int kModeNone = 4;
  static constexpr int kViewChanging = 0, kViewEventsSliding = 1, kViewEpisodes = 2, kViewEvents = 3;
  // The values an opening screen hands over: the events view, and the
  // events view with the last started event selected again.
  static constexpr int kOpenEvents = 2, kOpenChosenEvent = 3;
  static constexpr int kIconCount = 40;
  static constexpr int kWindowSize = 5;
  static constexpr int kGarageFromTournament = 1;
  static constexpr const char* kLayout = "GameTournamentMenu.xui";
  static constexpr const char* kMoviesScript = "TournamentBackgroundMovies.scr";

  struct DeferredFrame {
    IUIElement* element = nullptr;
    std::string frame;
    float time = 0.0f;
  };

  KelvoTournamentMenu();

  // Engine and framework operations.
  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnTransOutStart() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnKeyEscape() override;
  void OnKeyEnter() override;
  void OnBack() override;
  void GetMenuTitle(std::string& out, const char* suffix) const override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void OnMouseMove(float x, float y) override;
  using UIMainMenuScreen::OnInputMouseButton;
  bool OnInputMouseButton(int button, bool pressed, float x, float y) override;
  // The pointer's moves, as the screen's own mouse move.
  bool OnInputMouseAxis(int axis, float delta) override;
  void ChainNavigation(const std::vector<IUIElementControl*>& controls) override;
  void OnFocusSetChild(IUIElementControl* child) override;

  // IKelvoTournamentBrowser.
  void SetBrowserMode(int mode) override { m_nMode = mode; }
  TournamentManager* GetBrowserTournamentManager() override { return m_pManager; }
  // IKelvoTournamentStart: the event icons sound locked while it is disabled.
  IUIElementControl* GetStartControl() const override;

  // Script method: the challenge information settles.
  virtual void ChallengeInfoStopAnim();

  // The frame (KelvoTournamentMenu.cpp).
  void SwitchView(int view);
  void UpdateButtons();
  void StartFocusedEvent();
  void UpdateBackgroundMovie();
  void PlayChallengeInfoFrame(const char* frame);
  void PlayEventsFrame(const char* frame);
  bool IsMultiplayerPicking() const { return m_nMode == kModeLanPicking || m_nMode == kModeOnlinePicking; }

  // The event pad and the race information (KelvoTournamentEventPad.cpp).
  void LayOutEventIcons();
  void StepEventSlideIn(float dt, bool snap);
  void ResetEventIconPositions();
  void FillEventIcons();
  void RefreshEventView();
  void UpdateRaceInfo();
  RaceInfo* FindFocusedRaceInfo() const;
  int GetEventGameModeType(const TournamentEvent& event) const;
  void ResetEventFocus();
  void FocusEventIcon();
  void DefocusEventIcon();
  void SetFocusedEvent(int icon);
  void RestoreChosenEvent();
  bool ScrollEventPad(float dt);
  void FadeEventIcons(float dt);
  void PlayWhoosh();

  // The cards, the progress row and the next-episode stars
  // (KelvoTournamentEpisodes.cpp).
  void UpdateEpisodeCards(bool endFrames, bool unlockAnimation);
  void ArrangeCardDepth(int top);
  void StepCarousel(bool next);
  void UpdateTournamentProgress();
  void UpdateUnlockNextEpisodeInfo();
  void PlayProgressFrame(const char* frame);
  void PlayEpisodesFrame(const char* frame);
  void PlayStarsFrame(const char* frame);
  void OpenChallengeTournament();
  IUIElement* GetCard(int index) const;
  // The card's image shows nothing, so a closed screen holds no pictures.
  void ClearCardImage(const char* image, IUIElement* card);

  // The keyboard's focus proxies, their bars, the per-frame emphasis and the
  // mouse over the cards (KelvoTournamentFocus.cpp).
  void UpdateOffRoadButton();
  void UpdateEpisodesFocusBkg();
  void UpdateOffRoadFocusBkg();
  void UpdateChallengeEmphasis(float dt);
  bool EpisodesMouseOver(float x, float y) const;
  // The tournament a click asks for: a card (the front one where several
  // lie), a mark, or an arrow; -1 for none.
  int EpisodesMouseTarget(float x, float y) const;
  bool EpisodesMousePress(float x, float y);

  // The player box (KelvoTournamentPlayerBox.cpp).
  void UpdatePlayerLevelInfo();
  void UpdateXpCounter();
  void RunDeferredFrames();
  // The game's profile load: another profile's progress plays no rank-up.
  void SyncShownProgress();
  static int GetShownExperience();
  static void ResetShownProgress();
  void UpdateDebugInfoText();

  // The shown list.
  int GetTournamentCount() const;
  int GetAllTournamentCount() const;
  Tournament* GetTournament(int index) const;
  Tournament* GetSelectedTournament() const { return GetTournament(m_nSelected); }
  TournamentEvent* GetFocusedEvent() const;
  int GetIconCount() const;
  KelvoTournamentEventIcon* GetEventIcon(int index) const;

  // Picking the races of a network game (KelvoTournamentPicking.cpp). The
  // picked events live for the process, in picking order; the profile keeps
  // them as "chosen_mp_maps".
  static constexpr const char* kChosenMpMapsBlob = "chosen_mp_maps";
  static std::vector<TournamentEvent*> s_PickedRaces;
  static int FindPickedRace(const TournamentEvent* event);
  static void AppendPickedRace(TournamentEvent* event);
  // Every occurrence goes; the last entry fills each gap.
  static void RemovePickedRace(const TournamentEvent* event);
  static bool IsEventPicked(const TournamentEvent* event) { return FindPickedRace(event) >= 0; }
  // The event's tournament is of the manager's current list.
  bool IsInCurrentList(const TournamentEvent* event) const;
  void TogglePickedEvent();
  void ClearPickedRaces();
  int CountPickedInList() const;
  bool IsFocusPicked() const;
  void UpdatePickedRacesCount();
  void ConfirmPickedRaces();
  void SubmitPickedMaps();
  // Fisher-Yates over the first n picked races.
  static void ShufflePickedRaces(size_t n);
  // The profile's copy, over the game's tournament manager: the game loads
  // and saves it with the player's progress, browser shown or not.
  static void SaveChosenMpMaps();
  static void LoadChosenMpMaps();
  static void SerializeChosenMpMaps(ProfileBlobStream& stream);

  // Process-wide: the mode of the last opening and the last started event.
  static int s_LastMode;
  static std::string s_ChosenEventName;
  static void ResetSharedState();

  std::string m_MainMovie;
  std::vector<std::string> m_EventMovies;
  int m_nMode = kModeCareer;
  bool m_bPadScrolling = false;
  bool m_bCarouselMoving = false;
  IUIElement* m_pUnlockAnimElement = nullptr;
  std::vector<DeferredFrame> m_DeferredFrames;
  float m_fDeferredTime = 0.0f;

  IUIGroup* m_pEpisodes = nullptr;
  IUIGroup* m_pEvents = nullptr;
  IUIElement* m_pPlayerLevelInfo = nullptr;
  IUIElement* m_pPickedRacesGroup = nullptr;
  IUIElement* m_pPlayerRank = nullptr;
  IUIElement* m_pPlayerXp = nullptr;
  float m_fPlayerXpY = 0.0f;
  IUIElement* m_pChallengeInfo = nullptr;
  IUIImage* m_pChallengeBackground = nullptr;
  IUIElement* m_pArrows = nullptr;
  IUIElement* m_pLeftGroup = nullptr;
  IUIElement* m_pRightGroup = nullptr;
  UIButton* m_pLeftButton = nullptr;
  UIButton* m_pRightButton = nullptr;
  IUIImage* m_pLeftBackground = nullptr;
  IUIImage* m_pRightBackground = nullptr;
  IUIElement* m_pTournamentProgress = nullptr;
  IUIElement* m_pEventsPad = nullptr;
  IUIElement* m_pEventsPadInner = nullptr;
  IUIImage* m_pEpisodeIcon = nullptr;
  IUIElement* m_pRaceInfoUpper = nullptr;
  IUIElement* m_pRaceInfoLower = nullptr;
  IUIElement* m_pUnlockNextEpisodeInfo = nullptr;
  KelvoTournamentEventIcon* m_pIconTemplate = nullptr;
  KelvoTournamentEventIcon* m_pEndMarker = nullptr;
  IUIText* m_pInfoText = nullptr;
  UIButton* m_pFakeEpisodesFocus = nullptr;
  UIButton* m_pFakeOffRoadFocus = nullptr;
  UIButton* m_pBackButton = nullptr;
  UIButton* m_pContinueButton = nullptr;
  UIButton* m_pClearQueueButton = nullptr;
  UIButton* m_pStartTournamentButton = nullptr;
  UIButton* m_pWinRaceButton = nullptr;
  UIButton* m_pGainLevelButton = nullptr;
  IUIElement* m_pChallengeButtonGroup = nullptr;
  UIButton* m_pChallengeButton = nullptr;
  IUIElement* m_pMovieAnimatorDummy = nullptr;
  // Index 0 the end marker, 1 to 40 the clones.
  std::array<KelvoTournamentEventIcon*, kIconCount + 1> m_Icons{};
  std::array<bool, kIconCount> m_Arrived{};

  TournamentManager* m_pManager = nullptr;
  int m_nSelected = 0;
  int m_nTarget = -1;
  bool m_bMovedNext = true;
  int m_nFocusedEvent = 0;
  int m_nFirstVisibleEvent = 0;
  int m_nView = kViewChanging;
  int m_LastView = kViewChanging;
  int m_TopCard = 3;
  // Where the pointer last moved, for the arrows' hover look.
  float m_MouseX = -1.0f, m_MouseY = -1.0f;

 private:
  void BindElements();
  void BindEventsGroup();
  void CloneEventIcons();
  void ReadBackgroundMovies();
  void PressNamed(UIButton* button) { OnButtonPressed(button, 4); }
  bool HandleEpisodesButton(UIButton* button);
  bool HandleEventsButton(UIButton* button);
  void DeveloperRefresh(bool evaluate);
  void WinFocusedEvent();
  void FitToScreenHeight();
  void ArrangePlayerBoxes();
  void LinkKeyboardFocus();
  void LinkLowerButton();
  void UpdateArrows();
  bool EpisodeFocusOk() const;
  bool IsPaused() const;
  std::vector<vec3> SlideTargets() const;
  void FillCard(int card, Tournament& tournament, bool endFrames, bool unlockAnimation);
  void FillCardModes(IUIElement* modes, const Tournament& tournament, bool available);
  // Shows the value on the text and its shadow; a change from a value shown
  // before puts the three in waiting and queues the play after the delay.
  // `none` is the remembered value that means nothing was recorded yet.
  void QueueProgressPlay(const char* prefix, const char* waiting, const char* play, int before, int now, int none,
                         float delay);
};

extern const CRTTIVoidMethod g_KelvoTournamentMenuChallengeInfoStopAnimMethod;
