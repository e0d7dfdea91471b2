#pragma once
// The player's statistics in four groups — best times, ranking points,
// multiplayer wins and the rest — picked with the buttons along the top. A
// track selector narrows the first three groups to one race (for the wins,
// one multiplayer track) and a mode selector the wins to one game mode; the
// list under them shows the statistics manager's values for the choice.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class ButtonMultilineKelvo;
class UIListBox;
class UIOptionTextSelect;

// A statistic's display text; empty for a statistic without one.
std::wstring FormatStatisticValue(int statistic, int value);
// Two decimals, with a decimal comma in every language but English.
std::wstring FormatDecimalLocalised(float value);

class KelvoStatisticsMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280B2;
  static CRTTIGameScript<KelvoStatisticsMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kGroupBestTimes = 0, kGroupRankingPoints = 1, kGroupMultiplayerWins = 2, kGroupOther = 3;
  static constexpr const char* kRowTemplate = "LeaderboardButton";
  // The scale of the group buttons and selector texts on a screen this wide.
  static float ControlScaleForWidth(int screenWidth);
  // The share of the track selector's size the option frames take.
  static float OptionFrameShare(const char* languageCode);

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnFocusSetChild(IUIElementControl* child) override;
  bool ProcessMessage(const EUIMessage::SUIMessage* message) override;
  void OnTransInStart() override;
  void OnTransInEnd() override;
  void OnTransOutStart() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnOptionChanged(UIOptionTextSelect* option) override;

  virtual void SetStatisticsType(int group) { m_nStatisticsType = group; }
  virtual int GetStatisticsType() const { return m_nStatisticsType; }
  virtual void ReadSelectorValue(UIOptionTextSelect* selector);
  virtual void FillTrackSelector(int group, bool force);
  virtual void RefreshStatisticsList();
  virtual void UpdateStatisticsMenu();
  virtual void PlayControlsFrame(const char* frameName, float time);
  virtual void PlayControlsFrameById(int frameId, float time);

  UIOptionTextSelect* GetTrackSelector() const { return m_pTrackSelector; }
  UIOptionTextSelect* GetModeSelector() const { return m_pModeSelector; }
  UIListBox* GetStatisticsList() const { return m_pStatisticsList; }
  const std::string& GetSelectedTrack() const { return m_SelectedTrack; }
  const std::string& GetSelectedMode() const { return m_SelectedMode; }
  int GetTrackListKind() const { return m_nTrackListKind; }

 private:
  void AddTrackOption(const std::string& name);
  void AddStatisticRow(int statistic, const std::wstring& value, const std::wstring& total);
  ButtonMultilineKelvo* GroupButton(int group) const;

  UIOptionTextSelect* m_pTrackSelector = nullptr;
  UIOptionTextSelect* m_pModeSelector = nullptr;
  UIListBox* m_pStatisticsList = nullptr;
  UIButton* m_pBackButtonStats = nullptr;
  ButtonMultilineKelvo* m_pBestTimesButton = nullptr;
  ButtonMultilineKelvo* m_pRankingPointsButton = nullptr;
  ButtonMultilineKelvo* m_pMultiplayerWinsButton = nullptr;
  ButtonMultilineKelvo* m_pOtherStatsButton = nullptr;
  std::vector<int32_t> m_ModeList;
  int m_nStatisticsType = kGroupBestTimes;
  int m_nTrackListKind = -1;
  std::string m_SelectedTrack;
  std::string m_SelectedMode;
};
