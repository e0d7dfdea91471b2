#pragma once
// The race game's background loading screen: while a race level loads it
// names the race's region and track over a background picture and steps
// through the chosen loading hints, one every 9.5 seconds; it also serves
// as the loading-hint chooser of the menus' hint pictures.

#include <array>
#include <string>

#include "games/RoriRUR/Game/Game/FrontEndModules.h"
#include "games/RoriRUR/Game/Menu/Loading/BackgroundLoadingScreen.h"
#include "games/RoriRUR/Game/Menu/Loading/LoadingBackgrounds.h"
#include "race/Menus/Loading/LoadingHints.h"
#include "race/Menus/Loading/RaceLoadingFlag.h"

class IUIGroup;
class IUIImage;
class IUIText;

// The race being loaded as the loading screen names it.
struct TrackDescription {
  std::string region, track, level;
  int gameMode = 0;
};
TrackDescription BuildTrackDescription();
// The network form: a server's map name and track number.
TrackDescription DescribeServerTrack(const std::string& mapName, int trackNumber);
// The last step of both: the region before its first "_", capitalised.
std::string RegionKeyStem(const std::string& region);

class KelvoBackgroundLoadingScreen : public BackgroundLoadingScreen,
                                     public IRaceLoadingFlag,
                                     public ILoadingHintPicker,
                                     public ILoadingScreenMode {
 public:
  static constexpr int kClassId = 0x2808C;
  static CRTTIGameScript<KelvoBackgroundLoadingScreen> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr float kHintStepSeconds = 9.5f;
  static constexpr float kLongestFrameSeconds = 5.0f;
  static constexpr int kBasicControlsGroups = 4;

  void OnInit() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  // The kind of the show: the base's loading reason.
  void SetLoadingReason(int kind) override;
  // A long load holds the game's frame: the engine is asked to bring the
  // screen up to date every step the screen gets, and as it prepares.
  void UpdateLoading(bool prepared) override;

  virtual void PrepareLevelLoading();
  virtual void RefreshRaceTexts();
  virtual void OnLoadingFinished();
  virtual void OnPrepareCutscene();
  virtual void OnMenuLoading();
  virtual void HidePanels();
  virtual void ShowPanels();
  virtual void ShowHintPage(int slot);
  void SetRaceLoading(bool raceLoading) override { m_bRaceLoading = raceLoading; }
  void HideHintGroups();
  void FillBasicControlsTexts(IUIGroup* group);
  void StepHints();

  // ILoadingHintPicker: the menus' hint slots.
  int PickLoadingHint(int kind, bool flag) override { return ::ChooseLoadingHint(kind != 0, flag); }
  std::string GetHintPictureName(int hint) const override;
  // ILoadingScreenMode: mode 0 is the game back on the menus or a dropped load.
  void SetLoadingScreenMode(int mode) override {
    if (mode == 0) SetRaceLoading(false);
  }

  bool IsRaceLoading() const { return m_bRaceLoading; }
  int GetCurrentHintSlot() const { return m_nCurrentSlot; }
  IUIText* GetRegionText() const { return m_pRegionText; }
  IUIText* GetTrackText() const { return m_pTrackText; }
  IUIImage* GetBackground() const { return m_pBackground; }

 private:
  IUIElement* m_pMapName = nullptr;
  IUIText* m_pRegionText = nullptr;
  IUIText* m_pTrackText = nullptr;
  IUIGroup* m_pScreens = nullptr;
  IUIImage* m_pBackground = nullptr;
  IUIText* m_pLoadingInfo = nullptr;
  bool m_bRaceLoading = false;
  std::array<IUIGroup*, kBasicControlsGroups> m_pBasicControls{};
  int m_nCurrentSlot = -1;
  uint32_t m_nPreviousTick = 0;
};
