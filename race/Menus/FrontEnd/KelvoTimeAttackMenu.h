#pragma once
// The time attack set-up: a region, one of its tracks and the ghost to race
// against (the developer's, the player's own best when there is one, or
// none). The lists are rebuilt from the current game logic every time the
// screen shows; Continue turns the chosen race definition into a time attack
// and goes on to the garage.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class RaceInfo;
class UIButton;
class UIOptionTextSelect;

// A region offered, by the "Realm" its races name, with the "ShowName" keys
// of its tracks in the order the logic lists them.
struct TimeAttackRegion {
  std::string name;
  std::vector<std::string> tracks;
};

class KelvoTimeAttackMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280A2;
  static CRTTIGameScript<KelvoTimeAttackMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Ghost choices, as the ghost selector's option values.
  static constexpr int kGhostDeveloper = 0, kGhostPlayer = 1, kGhostNone = 2;
  // The labels of the ghost choices 0, 1 and 2.
  static const char* const s_GhostOptionKeys[3];
  static constexpr float kSelectorFrameShare = 0.375f;
  static constexpr float kStartFadeSeconds = 0.2f;

  KelvoTimeAttackMenu();

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnTransInStart() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override { (void)list; }

  virtual void InitControls();
  // Nothing calls it; the screen works when it never runs.
  virtual void ClearSelectors();
  // Script method: the chosen race's level loads at once.
  virtual void LoadLevel();
  virtual void UpdateGhostOptions();
  // Script method: a short fade, then LoadLevel at the end of the frame.
  virtual void OnStartGameFade();

  // The race of the logic in the selected region with the selected track's
  // number; null while either selector has no selection.
  RaceInfo* GetSelectedRace() const;
  // The ghost choices the selected track offers; `value` (when not -1) is
  // selected again if offered.
  void FillGhostOptions(int value);
  // The selected ghost choice; no ghost without a selection.
  int GhostChoice() const;
  // The chosen race as a time attack against that ghost, then the garage;
  // nothing without a race.
  void StartTimeAttack(int choice);

  std::vector<TimeAttackRegion> m_aRegions;
  UIOptionTextSelect* m_pRegionSelector = nullptr;
  UIOptionTextSelect* m_pTrackSelector = nullptr;
  UIOptionTextSelect* m_pGhostSelector = nullptr;
  IUIGroup* m_pButtons = nullptr;
  IUIElement* m_pPlayerGhost = nullptr;
  UIButton* m_pBackButtonControl = nullptr;
  bool m_bSelectorsBuilt = false;

 private:
  void BuildRegionList();
  void FillTrackOptions();
};

extern const CRTTIVoidMethod g_KelvoTimeAttackMenuLoadLevelMethod;
