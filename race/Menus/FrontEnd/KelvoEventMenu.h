#pragma once
// The set-up of the two free forms of single-player racing: a quick event
// (one race on a track picked here) and a custom tournament (races picked
// next in the map chooser). One list of option rows — game mode, region,
// track, loops and the two mutators — is rebuilt from the current game
// logic at every entrance and written into the selected race on Continue.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "ui/Widgets/Lists/HorzListBoxElement.h"

class IUIText;
class KelvoListBox;
class KelvoLogic;
class RaceInfo;
class UIOptionTextSelect;

// A realm of the time challenge and the track numbers it offers.
struct TimeChallengeRealm {
  std::string name;
  std::vector<int> tracks;
};

// A race the screen may offer.
struct EventRaceEntry {
  // "&" + the race's object name + "&", upper-cased.
  std::string nameKey;
  // Its position among the races of the current logic.
  int raceIndex = -1;
  std::wstring showText;
};

class KelvoEventMenu : public UIMainMenuScreen, public IScreenWithHorzListBox {
 public:
  static constexpr int kClassId = 0x28099;
  static CRTTIGameScript<KelvoEventMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kModeQuickEvent = 0, kModeCustomTournament = 1;
  static constexpr int kRegionCount = 9;
  static constexpr int kArenaRegion = 7;
  static constexpr const char* kRealmFilePath = "Data/Logic/TimeChallengeMaps.scr";
  static constexpr const char* kRowTemplate = "OptionTextDummy_Short";
  static constexpr float kRowFrameShare = 0.375f;

  // The region names, by option data 0..8.
  static const char* GetRegionName(int region);
  // The digits of the name key added up, two digits at least: "_12" is "03".
  static std::string FormatTrackNumber(const std::string& nameKey);
  static const char* GetEventMenuTitle(int screenMode);

  KelvoEventMenu();

  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override { (void)listBox; }
  void OnBack() override;
  void GetMenuTitle(std::string& out, const char* suffix) const override;
  void GetResourcesUsed(std::vector<std::string>& list) const override { (void)list; }

  // IScreenWithHorzListBox: this screen's list is vertical.
  void OnHorzListBoxChangeTextures(HorzListBoxElement* element, bool increase) override { (void)element, (void)increase; }
  void OnHorzListBoxStop(HorzListBoxElement* element, bool increase) override { (void)element, (void)increase; }

  virtual void InitScreen();
  virtual void ReleaseScreen();
  virtual void ContinueToMapChooser();
  virtual void ContinueToGarage();
  virtual void LoadOptionsFromRace(RaceInfo* race);
  virtual void FillLoopsOptions(RaceInfo* race);
  virtual void ApplyOptionsToRace(RaceInfo* race);
  virtual void OnGameModeChange();
  virtual void OnTrackChange(int optionIndex);
  // Script method: the selected race's level.
  virtual void LoadLevel();
  // Script method of the start fade; nothing to do here.
  virtual void OnStartGameFade() {}

  // False, keeping the realms, when the file cannot be read.
  bool LoadTimeChallengeRealms(const char* path);
  bool RegionHasTracks(const std::string& region) const;
  void RebuildRegionOptions();
  void RebuildTrackOptions();
  void ApplyScreenMode();
  // The game-mode number the game-mode row shows; -1 without one.
  int GetSelectedGameMode() const;

  KelvoListBox* m_pOptionList = nullptr;
  UIButton* m_pSelectMapsButton = nullptr;
  UIOptionTextSelect* m_pMapRow = nullptr;
  UIOptionTextSelect* m_pGameModeRow = nullptr;
  UIOptionTextSelect* m_pTracksRow = nullptr;
  std::vector<EventRaceEntry> m_RaceEntries;
  UIOptionTextSelect* m_pLoopsRow = nullptr;
  UIOptionTextSelect* m_pBoostMadnessRow = nullptr;
  UIOptionTextSelect* m_pNoCollisionRow = nullptr;
  UIButton* m_pBackButton = nullptr;
  UIButton* m_pContinueButton = nullptr;
  IUIText* m_pTitleText = nullptr;
  int m_nPreviousMapIndex = -1;
  bool m_bInitialised = false;
  std::vector<TimeChallengeRealm> m_TimeChallengeRealms;
  std::vector<int> m_GameModes;
  int m_nScreenMode = kModeCustomTournament;

 private:
  bool m_bSkippingArena = false;
  void BuildGameModeList(const KelvoLogic* logic);
  void RebuildRaceEntries(const KelvoLogic* logic);
  UIOptionTextSelect* AddRow(const char* label);
  // The mutator row, or null (a row kept from before is taken out).
  UIOptionTextSelect* RebuildMutatorRow(UIOptionTextSelect* row, const KelvoLogic* logic, const char* mutator,
                                        int feature, const char* label);
  void ExcludeRow(UIOptionTextSelect* row);
  void IncludeRowAtEnd(UIOptionTextSelect* row);
  void SkipArenaRegion();
  void SetBackgroundTitle();
  // The race the tracks row points at (its first option when none is
  // selected); null when the row is empty.
  RaceInfo* ChosenRace() const;
  void ChooseRaceFromTracks();
};

extern const CRTTIVoidMethod g_KelvoEventMenuLoadLevelMethod;
