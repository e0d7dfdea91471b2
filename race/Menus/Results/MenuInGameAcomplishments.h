#pragma once
// The experience screen after a challenge: over the track it deals four
// cards (the player with the level, the experience bar, the place or the
// challenge's result with its stars, the boost feats) and counts what the
// place and the feats earned into the total a few points a frame, with a
// level-up on every threshold crossed. The layout's named frames drive it
// from card to card; it leaves by fading to the main menu, for the in-game
// menu, by restarting the race or back to the result table.

#include <memory>
#include <string>
#include <vector>

#include "race/Menus/Results/MenuInGameResultBase.h"
#include "ui/Widgets/UIData.h"

class IUIGroup;
class IUIImage;
class IUIText;

class MenuInGameAcomplishments : public MenuInGameResultBase {
 public:
  static constexpr int kClassId = 0x28025;
  static constexpr const char* kLayout = "MenuInGameAcomplishments.xui";
  static constexpr int kSoundGroup = 3;
  // The most a frame of counting adds to the shown experience.
  static constexpr int kCountStep = 7;
  // Restart and Continue wait while the game time stands this far before
  // the recorded race end.
  static constexpr float kButtonsHoldSeconds = -4.0f;
  static constexpr int kStars = 3;
  static CRTTIGameScript<MenuInGameAcomplishments> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum State {
    kStateIntro = 0,
    kStatePlaceCardIn = 1,
    kStateStuntCardIn = 2,
    kStatePlaceSpecial = 3,
    kStateStuntSpecial = 4,
    kStateCountPlace = 5,
    kStateCountStunt = 6,
    kStateLevelUp = 7,
    kStateLeaving = 8,
    kStateIdle = 9,
    kStateHidden = 10,
  };

  MenuInGameAcomplishments();

  void OnInit() override;
  using MenuInGameResultBase::Show;
  void Show(void* data) override;
  void OnHide() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnDeactivateOnModule() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  void OnKeyEscape() override { OnBack(); }

  virtual void Continue();
  virtual void OpenMenu();
  virtual void Restart();
  // "QuitFade": the cards go, the screen fades to the main menu.
  void QuitFade();
  // With the keyboard, a screen whose buttons all lost the focus gives it
  // to the first one that can take it.
  void ChainNavigation();
  // The sounds the screen plays, for the level's resource list.
  static void AddUsedResources(std::vector<std::string>& list);

  int GetState() const { return m_State; }
  int GetStartExperience() const { return m_StartXp; }
  int GetShownExperience() const { return m_ShownXp; }
  int GetShownLevel() const { return m_ShownLevel; }
  int GetNextLevelExperience() const { return m_NextLevelXp; }
  int GetPlaceExperience() const { return m_PlaceXp; }
  int GetStuntExperience() const { return m_StuntXp; }
  int GetBoostFeatCount() const { return m_BoostFeats; }
  int GetPlace() const { return m_Place; }
  int GetStarCount() const { return m_StarCount; }
  bool AreStarsShown() const { return m_bStarsShown; }

 private:
  struct Card {
    IUIGroup* group = nullptr;
    IUIText* title = nullptr;
    IUIText* xpGainedText = nullptr;
    IUIGroup* xpGained = nullptr;
  };

  void Reset(bool elements);
  void BindElements();
  void ApplyShadows();
  void StartExperience();
  void ReadPlace();
  void ReadStars();
  void ReadPlaceTexts();
  void RecomputeLevel();
  void UpdateTexts();
  void UpdatePlaceTexts();
  void UpdateButtons();
  // One step of counting a part into the shown experience; true when it moved.
  bool CountStep(int target, int& counted, int full);
  void UpdateLoop(int& handle, bool advanced);
  void UpdateStateAfterCounting();
  void SetState(int state, bool frames);
  void PlayStateFrames(int state);
  void JumpCards(int frame);
  void ComputePlaceExperience();
  void ComputeStuntExperience();
  void ShowStar(int star);
  void StartStar(int star);
  void StopSounds();
  void StopSound(int& handle);
  int PlaySound(const char* name, bool loop = false);
  bool ButtonsHeld() const;
  int BackTarget() const;
  bool IsResultInfoScreen(int id) const;

  UIButton* m_pContinue = nullptr;
  UIButton* m_pBack = nullptr;
  UIButton* m_pRestart = nullptr;
  UIButton* m_pMenu = nullptr;
  IUIGroup* m_pPlayer = nullptr;
  IUIText* m_pPlayerName = nullptr;
  IUIText* m_pLevel = nullptr;
  IUIText* m_pLevelValue = nullptr;
  IUIGroup* m_pXp = nullptr;
  IUIText* m_pXpText = nullptr;
  IUIText* m_pXpValue = nullptr;
  IUIText* m_pXpNextLevel = nullptr;
  Card m_Stunt;
  IUIText* m_pStuntPoints = nullptr;
  IUIText* m_pStuntSubtitle = nullptr;
  Card m_PlaceCard;
  IUIText* m_pTitleAlternative = nullptr;
  IUIText* m_pPlaceNumber = nullptr;
  IUIText* m_pPlaceAlternative = nullptr;
  IUIText* m_pPlaceAlternative2 = nullptr;
  IUIText* m_pPlaceText = nullptr;
  IUIGroup* m_pXpGainedInner = nullptr;
  IUIGroup* m_pFallingStars = nullptr;
  IUIGroup* m_pGoldStarGroup[kStars] = {};
  IUIGroup* m_pGreyStarGroup[kStars] = {};
  IUIImage* m_pGoldStar[kStars] = {};
  IUIImage* m_pGreyStar[kStars] = {};
  IUIText* m_pStarTime[kStars] = {};
  IUIGroup* m_pBackground = nullptr;

  int m_StartXp = 0;
  int m_ShownXp = 0;
  int m_ShownLevel = 0;
  int m_BoostFeats = 0;
  int m_StuntXp = 0;
  int m_StuntCounted = 0;
  int m_PlaceXp = 0;
  int m_PlaceCounted = 0;
  int m_NextLevelXp = 0;
  int m_Place = 1;
  int m_StarCount = 0;
  float m_ResultTime = 0.0f;
  std::wstring m_PlaceNumberText;
  std::wstring m_ResultTimeText;
  std::wstring m_NotFinishedText;
  std::wstring m_PlaceSuffix;
  std::string m_PlaceTitle;
  std::string m_ResultTitle;
  std::wstring m_StarTimeTexts[kStars];
  int m_StarSounds[kStars] = {};
  int m_SummarySound = 0;
  int m_PlaceLoop = 0;
  int m_StuntLoop = 0;
  bool m_bLevelSpecial = false;
  bool m_bStarsShown = true;
  bool m_bStarTimesShown = false;
  int m_State = kStateHidden;
  int m_SavedState = kStateHidden;
  bool m_bFrameHandler = false;
};

extern const CRTTIVoidMethod g_MenuInGameAcomplishmentsQuitFadeMethod;
