#pragma once
// The custom tournament's map chooser: the upper row scrolls through the
// areas (realms) of the current game logic and, once one is opened, its
// races slide into a pad; Continue adds the focused race to the ten chosen
// slots at the bottom, where it can be taken out again, and the start
// button hands the first chosen race to the garage with the whole list in
// the custom-tournament state.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class IUIText;
class KelvoTournamentEventIcon;
class UIButton;
class UIDataInt;
class UIMenuBase;

// One area or race as the chooser shows it.
struct ChooserItem {
  std::string picture;
  std::string showName;
  bool isRace = false;
  bool unlocked = false;
  int32_t reserved = -1;
  std::string startScript;
  // Only the server map lists fill it.
  const void* mapEntry = nullptr;
  std::string realm;
  int32_t trackNumber = 0;
  float tilt = 0.0f;
  float tiltTarget = 0.0f;
};

struct ChooserArea {
  ChooserItem item;
  std::vector<ChooserItem> races;
};

class KelvoChooseMapsMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280C2;
  static CRTTIGameScript<KelvoChooseMapsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kMaxChosenRaces = 10;
  static constexpr int kUpperIconCount = 8;
  static constexpr int kPadIconCount = 6;
  // Upper icon 3 is the centre of the row.
  static constexpr int kCentreIcon = 3;
  static constexpr const char* kTimeChallengeTracksPath = "Data/Logic/TimeChallengeMaps.scr";
  enum State { kAreaRow = 0, kRacePad = 1, kMovingToAreas = 2, kMovingToRaces = 3, kNotShown = 4 };
  enum HintType { kHintAdd = 0, kHintRemove = 1, kHintSelect = 2 };
  enum RaceKind { kNormalRaces = 0, kArenaRaces = 1, kTimeChallengeRaces = 2 };
  static constexpr int kPadAccept = 0xF00, kPadRemove = 0xF02;

  // (rand() mod 2000 - 1000) x 0.015 degrees, drawn again while within 5 of
  // the current tilt, 100 draws at most.
  static float RandomTiltTarget(float currentTilt);
  // The tilt one frame of `seconds` later.
  static float ApproachAngle(float tilt, float target, float seconds);

  KelvoChooseMapsMenu();
  ~KelvoChooseMapsMenu() override;

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void OnTransInStart() override;
  void OnTransOutStart() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  void OnHide() override;
  void OnPostUpdate() override;

  virtual int GetChooserKind() const { return m_nChooserKind; }
  virtual void SelectCurrent();
  virtual void AddChosenRace(const ChooserItem& item);
  virtual void RemoveChosenRace(int index);
  virtual void DeleteSelectedMap(int index);
  virtual void FillUpperMenuMaps(int index);
  virtual void RefreshUpperIcons(bool animate);
  virtual void RefreshLowerSlots(bool animate);
  virtual void ShowItemInIcon(IUIGroup* group, const ChooserItem* item);
  virtual void EnterAreaChoice();
  virtual void EnterRaceChoice();
  virtual void ShowAreas(bool animate);
  virtual void ShowRaces(int area);
  virtual bool CanMoveLeft() const;
  virtual bool CanMoveRight() const;
  virtual void MoveRight(bool fast);
  virtual void MoveLeft(bool fast);
  // Script methods: the end of an upper-row step and of a removal.
  virtual void MovesUpperMenuEndClbk();
  virtual void MovesLowerMenuEndClbk();
  virtual void UpdateChosenTilts();
  virtual int CountChosenRaces() const { return static_cast<int>(m_ChosenRaces.size()); }

  // False, keeping what was read, when the file is missing or unreadable.
  bool LoadTimeChallengeTracks(const char* path);
  void BuildAreas();
  void OnContinuePressed();
  void ResetRacePad();
  void LayOutRacePad(float seconds);
  void MovePadFocus(bool right);
  void FlyChosenRaceIn();
  void SetContinueHint(int type);
  void UpdateContinueEnabled();
  void PlayAreaProgressFrame(const char* frame);
  void RefreshAreaProgress();
  void StartTournament();
  void PrepareFirstRace();
  void StoreChosenRaces();
  // The upper-list item in the centre of the row; null when none.
  const ChooserItem* CentredItem() const;
  // The upper-list item at the focused pad icon; null when none.
  const ChooserItem* PadItem() const;
  int PadIconsInUse() const;

  std::vector<ChooserArea> m_Areas;
  std::vector<std::pair<std::string, int>> m_TimeChallengeTracks;
  int m_nArenaArea = -1;
  std::vector<ChooserItem> m_UpperList;
  std::vector<ChooserItem> m_ChosenRaces;
  std::vector<UIButton*> m_FocusLayers;
  int m_nFocusedChosenSlot = -1;
  int m_nChooserKind = 3;
  int m_nState = kNotShown;
  int m_nAreaToOpen = -1;
  int m_nRememberedArea = 0;
  int m_nUpperOffset = 0;
  int m_nScrollDirection = 0;
  UIMenuBase* m_pAreaRowGroup = nullptr;
  UIMenuBase* m_pChosenGroup = nullptr;
  UIButton* m_pUpperFocusTaker = nullptr;
  IUIText* m_pUpperFocusHint = nullptr;
  UIButton* m_pStartButton = nullptr;
  UIButton* m_pChooserBackButton = nullptr;
  UIButton* m_pContinueButton = nullptr;
  IUIElement* m_pAreaPanel = nullptr;
  IUIElement* m_pRacePanel = nullptr;
  IUIElement* m_pAreaProgress = nullptr;
  UIMenuBase* m_pRacePad = nullptr;
  bool m_bPadBusy = false;
  KelvoTournamentEventIcon* m_pPadTemplate = nullptr;
  KelvoTournamentEventIcon* m_pPadEndMarker = nullptr;
  KelvoTournamentEventIcon* m_PadIcons[kPadIconCount] = {};
  bool m_PadIconPlaced[kPadIconCount] = {};
  int m_nFocusedPadIcon = 0;
  int m_nRaceKind = kNormalRaces;
  int m_nRemovalIndex = -1;
  std::vector<IUIGroup*> m_UpperIcons;
  std::vector<IUIGroup*> m_LowerSlots;

 private:
  // The chooser's own hand-back to the event set-up; kept until the next.
  std::unique_ptr<UIDataInt> m_pBackData;
  // Where the focus stood before its latest move: entering the chosen races
  // from outside picks the slot.
  bool m_bFocusInChosenGroup = false;
  bool HasFocusWithin(const IUIElement* element) const;
  void FocusRacePad();
  void SetContinue(const char* text, bool enabled, int padKey);
  void PlayOnChildren(IUIElement* panel, const char* frame);
  void LinkPadAndChosenGroup();
};

extern const CRTTIVoidMethod g_KelvoChooseMapsMenuUpperEndMethod;
extern const CRTTIVoidMethod g_KelvoChooseMapsMenuLowerEndMethod;
