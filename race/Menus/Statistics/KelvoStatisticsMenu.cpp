/*
 * Shows the player's statistics in four groups, each with its own button, and lists the rows for
 * the group in focus. Focus on a button sets the group, and UpdateStatisticsMenu then shows or
 * hides the track and mode selectors, brings the track options up to date, copies the selected
 * values into m_SelectedTrack and m_SelectedMode and rebuilds the list. A change in a selector
 * enters the same path at ReadSelectorValue. OnInit has to find the controls first, and one that
 * the layout lacks stays null. Free functions near the top turn stored integers into localised
 * text.
 */
#include "race/Menus/Statistics/KelvoStatisticsMenu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "foundation/TextUtils.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "race/Game/GameModeTypeNames.h"
#include "race/Game/KelvoGame.h"
#include "race/Game/KelvoLogicRecord.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/FrontEnd/KelvoMenuBackground.h"
#include "race/Progression/RaceInfo.h"
#include "race/Progression/Stats/KelvoStatisticsManager.h"
#include "race/Progression/Stats/StatisticKeys.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/KelvoTextButtons.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/UIData.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"

CRTTIGameScript<KelvoStatisticsMenu> KelvoStatisticsMenu::s_RTTI("KelvoStatisticsMenu", KelvoStatisticsMenu::kClassId,
                                                                 &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {

constexpr const char* kTrackSelectorName = "ID_TRACK_SLD";
constexpr const char* kModeSelectorName = "ID_MODE_SLD";
constexpr const char* kExcludedTrack = "Tutorial";
// Frame width given at set-up, as a share of the selector's size; Show replaces it with a share
// chosen by language when the buttons and selectors are all present.
constexpr float kSelectorLayoutShare = 0.7f;
// The game-mode argument that stands for the multiplayer settings' own type.
constexpr int kCurrentMultiplayerGameType = 9;

// Indexed by group number, so the order must match the group constants used by GroupButton.
const char* const kStatisticsGroupKeys[4] = {"&MenuStatistics_BestTimes&", "&MenuStatistics_RankingPoints&",
                                             "&MenuStatistics_MultiplayerWins&", "&MenuStatistics_OtherStats&"};

std::string StatisticsUpperKey(const std::string& name) {
  std::string key = "&" + name + "&";
  // The unsigned char parameter keeps std::toupper within its defined range for bytes above 127. A
  // name such as Harbour becomes &HARBOUR&.
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return key;
}

std::string StatisticsLanguageCode() {
  // Empty when there are no tools or no code; FormatDecimalLocalised then uses a comma, as for
  // anything but English.
  std::string code = g_pTools && g_pTools->GetLanguageCode() ? g_pTools->GetLanguageCode() : "";
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code;
}

std::string SelectedOptionString(const UIOptionTextSelect* selector) {
  if (!selector || selector->GetOptionCount() == 0) return std::string();
  const OptionSelectOptionInfo* info = selector->GetOptionInfo(selector->GetSelectedIndex());
  // The option's data holds the untranslated name, which the statistics are looked up by; the
  // visible text is translated and would not serve as a key. An option without such data gives an
  // empty string.
  const auto* data = info ? dynamic_cast<const UIDataString*>(info->GetData()) : nullptr;
  return data ? std::string(data->m_Value.c_str()) : std::string();
}

void SetStatisticsRowText(UIButton* row, const char* name, const std::wstring& text) {
  if (auto* element = row ? dynamic_cast<IUIText*>(row->FindElement(name, true)) : nullptr) {
    element->SetTextExplicit(text.c_str());
  }
}

}  // namespace

// ---- the free formatting functions -------------------------------------------------------------

std::wstring FormatDecimalLocalised(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof(buffer), "%.2f", static_cast<double>(value));
  std::wstring text(buffer, buffer + std::strlen(buffer));
  if (StatisticsLanguageCode() != "en") {
    // 12.5 is printed as 12.50 and becomes 12,50. If no dot is found, the text is left alone.
    const size_t dot = text.find(L'.');
    if (dot != std::wstring::npos) text[dot] = L',';
  }
  return text;
}

std::wstring FormatStatisticValue(int statistic, int value) {
  switch (statistic) {
    case STAT_RANKING_POINTS:
    case STAT_MAX_POINTS:
      return std::to_wstring(value) + L" " + TranslateKeyWide("&points&");
    case STAT_BEST_TIME:
    case STAT_TIME_TOTAL:
    case STAT_TIME_ON_GROUND:
    case STAT_TIME_IN_AIR:
      // Times are kept in hundredths.
      if (value <= 0) return L"--:--.--";
      // 8345 becomes 83.45 seconds before formatting.
      return std::wstring(FormatRaceTime(static_cast<float>(value) * 0.01f, 2).c_str());
    case STAT_TRAVELLED_DIST:
    case STAT_TRAVELLED_DIST_ON_GROUND:
    case STAT_TRAVELLED_DIST_IN_AIR:
    case STAT_BEST_JUMP:
      // Stored in thousandths: 2500 becomes 2.50, or 2,50 outside English.
      return FormatDecimalLocalised(static_cast<float>(value) * 0.001f);
    default:
      // A plain count for the rest of the race statistics; a number outside that range gives an
      // empty text, not a zero.
      if (statistic >= STAT_RACES_WON && statistic <= STAT_BOOSTFEATS) return std::to_wstring(value);
      return std::wstring();
  }
}

// ---- sizes -------------------------------------------------------------------------------------

float KelvoStatisticsMenu::ControlScaleForWidth(int screenWidth) {
  const float width = static_cast<float>(std::max(1, screenWidth));
  // Narrow screens get larger controls: 800 gives (1.6 + 1) / 2 = 1.3, and 640 gives 1.5, cut to
  // 1.45. From 1280 up the result is 1. The lower limit on the width avoids a division by zero.
  return std::clamp((1280.0f / width + 1.0f) * 0.5f, 1.0f, 1.45f);
}

float KelvoStatisticsMenu::OptionFrameShare(const char* languageCode) {
  std::string code = languageCode ? languageCode : "";
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return code == "es" ? 0.68f : 0.62f;
}

// ---- set-up ------------------------------------------------------------------------------------

void KelvoStatisticsMenu::OnInit() {
  UIMainMenuScreen::OnInit();
  // This order is also the order of the options in the selector.
  m_ModeList = {0, 4, 2, 1};
  m_pModeSelector = dynamic_cast<UIOptionTextSelect*>(FindElement(kModeSelectorName, true));
  if (m_pModeSelector) {
    m_pModeSelector->SetWrap(true);
    m_pModeSelector->UpdateButtonsState();
    m_pModeSelector->SetFrameWidth(kSelectorLayoutShare * m_pModeSelector->GetSizeX());
    for (int32_t mode : m_ModeList) {
      const char* name = GameModeTypeName(mode);
      const std::wstring text = TranslateKeyWide(StatisticsUpperKey(name).c_str());
      m_pModeSelector->AddOptionInfo(new OptionSelectOptionInfo(text.c_str(), new UIDataString(name)));
    }
  }
  m_pTrackSelector = dynamic_cast<UIOptionTextSelect*>(FindElement(kTrackSelectorName, true));
  if (m_pTrackSelector) {
    m_pTrackSelector->SetWrap(true);
    m_pTrackSelector->UpdateButtonsState();
    m_pTrackSelector->SetFrameWidth(kSelectorLayoutShare * m_pTrackSelector->GetSizeX());
  }
  // Forced, because the selector has no tracks yet and the kind on record might already match the
  // group.
  FillTrackSelector(m_nStatisticsType, true);
  m_pStatisticsList = dynamic_cast<UIListBox*>(FindElement("StatisticsListBox", true));
  if (auto* kelvoList = dynamic_cast<KelvoListBox*>(m_pStatisticsList)) {
    // Focusing a row only reads it: nothing is chosen here.
    kelvoList->SetListMode(1);
    kelvoList->FitCapacityToTemplate(kRowTemplate);
    kelvoList->ShowScrollBar(true);
  }
  if (m_pStatisticsList) m_pStatisticsList->FitCapacityToTemplate(kRowTemplate);
  m_pBackButtonStats = dynamic_cast<UIButton*>(FindElement("ID_BACK", true));
  m_pBestTimesButton = dynamic_cast<ButtonMultilineKelvo*>(FindElement("ID_BEST_TIMES_BTN", true));
  m_pRankingPointsButton = dynamic_cast<ButtonMultilineKelvo*>(FindElement("ID_RANKING_POINTS_BTN", true));
  m_pMultiplayerWinsButton = dynamic_cast<ButtonMultilineKelvo*>(FindElement("ID_MULTIPLAYER_WINS_BTN", true));
  m_pOtherStatsButton = dynamic_cast<ButtonMultilineKelvo*>(FindElement("ID_OTHER_STATS_BTN", true));
}

// Null stands for a missing button as well as an unknown group. Show may dereference the result
// only because it has tested all four buttons first.
ButtonMultilineKelvo* KelvoStatisticsMenu::GroupButton(int group) const {
  switch (group) {
    case kGroupBestTimes: return m_pBestTimesButton;
    case kGroupRankingPoints: return m_pRankingPointsButton;
    case kGroupMultiplayerWins: return m_pMultiplayerWinsButton;
    case kGroupOther: return m_pOtherStatsButton;
    default: return nullptr;
  }
}

void KelvoStatisticsMenu::Show(void* data) {
  UIMainMenuScreen::Show(data);
  UpdateStatisticsMenu();
  const bool allButtons = m_pBestTimesButton && m_pRankingPointsButton && m_pMultiplayerWinsButton && m_pOtherStatsButton;
  if (allButtons && m_pTrackSelector && m_pModeSelector) {
    // Without a game object the width falls back to 1280, which gives scale 1.
    const float scale = ControlScaleForWidth(g_pGame ? g_pGame->GetScreenWidth() : 1280);
    for (int group = 0; group < 4; ++group) GroupButton(group)->SetScale(vec3(scale, scale, scale));
    // Computed once from the track selector and given to both, so the two frames have equal width.
    const float frame =
        m_pTrackSelector->GetSizeX() * OptionFrameShare(g_pTools ? g_pTools->GetLanguageCode() : nullptr);
    for (UIOptionTextSelect* selector : {m_pTrackSelector, m_pModeSelector}) {
      selector->SetFrameWidth(frame);
      selector->SetOptionFontScale(scale);
    }
  } else {
    CrashLog("%s Not all controlls initialized :/\n", "KelvoStatisticsMenu::Show");
  }
  if (allButtons) {
    for (int group = 0; group < 4; ++group) {
      ButtonMultilineKelvo* button = GroupButton(group);
      button->SetFocusSetSelection(true);
      button->SetTextSplit(TranslateKeyWide(kStatisticsGroupKeys[group]).c_str());
    }
  } else {
    CrashLog("%s Not all 4 upper buttons enabled :/\n", "KelvoStatisticsMenu::Show");
  }
  if (m_pBestTimesButton) FocusControl(m_pBestTimesButton, true);
}

// ---- the groups --------------------------------------------------------------------------------

void KelvoStatisticsMenu::OnFocusSetChild(IUIElementControl* child) {
  // Focus alone switches the group; no press is needed. The up link of the track selector then
  // leads back to the button that was used.
  for (int group = 0; child && group < 4; ++group) {
    if (child != GroupButton(group)) continue;
    if (m_pTrackSelector) m_pTrackSelector->SetNewNavigationConnection(engine::ui::kNavUp, child);
    // The group is set first because UpdateStatisticsMenu chooses by it.
    SetStatisticsType(group);
    UpdateStatisticsMenu();
    break;
  }
  UIMainMenuScreen::OnFocusSetChild(child);
}

void KelvoStatisticsMenu::UpdateStatisticsMenu() {
  auto show = [](UIOptionTextSelect* selector, bool on) {
    if (!selector) return;
    if (on) {
      selector->Show();
    } else {
      selector->Hide();
    }
  };
  switch (m_nStatisticsType) {
    case kGroupBestTimes:
    case kGroupRankingPoints:
      show(m_pTrackSelector, true);
      show(m_pModeSelector, false);
      // The options come before the read: a refill can change what is selected, and
      // ReadSelectorValue copies the selection.
      FillTrackSelector(m_nStatisticsType, false);
      ReadSelectorValue(m_pTrackSelector);
      break;
    case kGroupMultiplayerWins:
      show(m_pTrackSelector, true);
      show(m_pModeSelector, true);
      FillTrackSelector(m_nStatisticsType, false);
      ReadSelectorValue(m_pTrackSelector);
      ReadSelectorValue(m_pModeSelector);
      break;
    case kGroupOther:
      // The selector is hidden here, but still filled and read, so m_SelectedTrack agrees with it
      // when another group shows it again.
      FillTrackSelector(m_nStatisticsType, false);
      ReadSelectorValue(m_pTrackSelector);
      show(m_pTrackSelector, false);
      show(m_pModeSelector, false);
      break;
    default:
      show(m_pTrackSelector, false);
      show(m_pModeSelector, false);
      CrashLog("%s Unknown type of statistics (%d)\n", "KelvoStatisticsMenu::UpdateStatisticsMenu", m_nStatisticsType);
      break;
  }
  // ReadSelectorValue may have rebuilt the list already. This call covers a missing selector and
  // the unknown group, where it did not.
  RefreshStatisticsList();
}

// Expects a track selector; FillTrackSelector has tested it. Leaving out the tutorial means an
// option's index can differ from the race's index, so tracks are told apart by the name kept in
// the data.
void KelvoStatisticsMenu::AddTrackOption(const std::string& name) {
  // Only the exact spelling is the tutorial's.
  if (name == kExcludedTrack) return;
  const std::wstring text = TranslateKeyWide(StatisticsUpperKey(name).c_str());
  m_pTrackSelector->AddOptionInfo(new OptionSelectOptionInfo(text.c_str(), new UIDataString(name.c_str())));
}

// The selector holds one of two track lists: the multiplayer maps, or the races of the game logic.
// Best times, ranking points and other statistics share the second, so moving among them does not
// refill it; force refills in either case.
void KelvoStatisticsMenu::FillTrackSelector(int group, bool force) {
  if (!m_pTrackSelector) return;
  // What is carried over is the index, not the track. Index 7 is chosen again if the new list has
  // at least 8 options; a shorter list gets no SelectOption call.
  const int previous = m_pTrackSelector->GetOptionCount() > 0 ? m_pTrackSelector->GetSelectedIndex() : 0;
  bool refilled = false;
  if (group == kGroupMultiplayerWins) {
    if (m_nTrackListKind != kGroupMultiplayerWins || force) {
      m_pTrackSelector->ClearOptions();
      m_nTrackListKind = kGroupMultiplayerWins;
      refilled = true;
      const MultiplayerSettings* multiplayer = g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr;
      std::vector<MultiplayerMapEntry> tracks;
      if (multiplayer) multiplayer->FillMapEntries(tracks, kCurrentMultiplayerGameType);
      for (const MultiplayerMapEntry& track : tracks) AddTrackOption(track.name);
    }
  } else if (m_nTrackListKind == kGroupMultiplayerWins || force) {
    m_pTrackSelector->ClearOptions();
    m_nTrackListKind = group;
    refilled = true;
    if (const IKelvoLogicRecord* logic = KelvoGame::GetKelvoLogic()) {
      for (int i = 0; i < logic->GetRaceCount(); ++i) {
        if (const RaceInfo* race = logic->GetRace(i)) AddTrackOption(race->GetName());
      }
    }
  }
  if (refilled && previous >= 0 && previous < m_pTrackSelector->GetOptionCount()) {
    m_pTrackSelector->SelectOption(previous);
  }
}

void KelvoStatisticsMenu::ReadSelectorValue(UIOptionTextSelect* selector) {
  if (!selector) return;
  // Selectors are told apart by pointer, so a selector that is neither of the two is ignored.
  if (selector == m_pTrackSelector) {
    m_SelectedTrack = SelectedOptionString(selector);
    RefreshStatisticsList();
  } else if (selector == m_pModeSelector) {
    m_SelectedMode = SelectedOptionString(selector);
    RefreshStatisticsList();
  }
}

// ---- the list ----------------------------------------------------------------------------------

void KelvoStatisticsMenu::AddStatisticRow(int statistic, const std::wstring& value, const std::wstring& total) {
  // The row carries its statistic number as data. The list pointer is not tested here;
  // RefreshStatisticsList does that before adding rows.
  UIButton* row = m_pStatisticsList->AddItem(kRowTemplate, "", new UIDataInt(statistic));
  if (!row) return;
  SetStatisticsRowText(row, "T_Name", TranslateKeyWide(("&" + GetStatisticName(statistic) + "&").c_str()));
  SetStatisticsRowText(row, "T_Value", value);
  SetStatisticsRowText(row, "T_Total", total);
}

void KelvoStatisticsMenu::RefreshStatisticsList() {
  if (!m_pStatisticsList) return;
  // Each rebuild starts from an empty list, since one focus change can lead to several calls.
  m_pStatisticsList->ClearItems();
  const auto* statistics = dynamic_cast<const KelvoStatisticsManager*>(g_KelvoManagers.statisticsManager);
  auto mapValue = [&](int statistic, uint8_t mode) -> int {
    // No manager or no track reads as 0, which a best time shows as dashes.
    if (!statistics || m_SelectedTrack.empty()) return 0;
    return static_cast<int>(statistics->GetMapStatistic(statistic, m_SelectedTrack, mode, kStatisticAll));
  };
  auto mapRow = [&](int statistic, uint8_t mode) {
    AddStatisticRow(statistic, FormatStatisticValue(statistic, mapValue(statistic, mode)), std::wstring());
  };
  switch (m_nStatisticsType) {
    case kGroupBestTimes:
      mapRow(STAT_BEST_TIME, kStatisticAll);
      break;
    case kGroupRankingPoints:
      mapRow(STAT_RANKING_POINTS, kStatisticAll);
      mapRow(STAT_MAX_POINTS, kStatisticAll);
      break;
    case kGroupMultiplayerWins: {
      // The wins are a plain count; the value texts end with the race
      // statistics.
      const int mode = GameModeFromName(m_SelectedMode);
      // A name that gives a negative mode adds no row. The test must come before the cast, where
      // -1 would turn into 255.
      if (mode >= 0) {
        AddStatisticRow(STAT_NET_RACES_WON, std::to_wstring(mapValue(STAT_NET_RACES_WON, static_cast<uint8_t>(mode))),
                        std::wstring());
      }
      break;
    }
    case kGroupOther:
      // Depends on the statistics from races won to best jump being numbered without gaps. The
      // value column is read for single player, the total column with kStatisticAll.
      for (int statistic = STAT_RACES_WON; statistic <= STAT_BEST_JUMP; ++statistic) {
        const int single = statistics ? static_cast<int>(statistics->GetStatistic(statistic, kSinglePlayer)) : 0;
        const int all = statistics ? static_cast<int>(statistics->GetStatistic(statistic, kStatisticAll)) : 0;
        AddStatisticRow(statistic, FormatStatisticValue(statistic, single), FormatStatisticValue(statistic, all));
      }
      break;
    default:
      break;
  }
}

// ---- messages and transitions ------------------------------------------------------------------

bool KelvoStatisticsMenu::ProcessMessage(const EUIMessage::SUIMessage* message) {
  // Goes straight to UIMenuScreen, passing over the UIMainMenuScreen that the other overrides
  // call.
  return UIMenuScreen::ProcessMessage(message);
}

void KelvoStatisticsMenu::OnButtonPressed(UIButton* button, int parameter) {
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

void KelvoStatisticsMenu::OnOptionChanged(UIOptionTextSelect* option) { ReadSelectorValue(option); }

void KelvoStatisticsMenu::PlayControlsFrame(const char* frameName, float time) {
  IUIElement* group = FindElement("ControlsGrp", true);
  if (!group) return;
  // The frame id is looked up on the group but applied to its children.
  PlayControlsFrameById(group->GetNFIdByName(frameName), time);
}

void KelvoStatisticsMenu::PlayControlsFrameById(int frameId, float time) {
  auto* group = dynamic_cast<IUIGroup*>(FindElement("ControlsGrp", true));
  if (!group) return;
  for (IUIElement* child : group->GetChildren()) {
    // A hidden mode selector is skipped, so it takes no part in the group's transitions. The child
    // is known to be non-null here, so a match means m_pModeSelector is non-null too.
    if (!child || (child == m_pModeSelector && !m_pModeSelector->IsVisible())) continue;
    child->JumpToNamedFrame(frameId, time);
  }
}

void KelvoStatisticsMenu::OnTransInStart() {
  // The controls are put in their hidden frame before the panel and background move in;
  // OnTransInEnd plays ShowControls once that is over.
  PlayControlsFrame("HideControls", 0.0f);
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelIn(false);
  if (auto* group = dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true))) {
    group->JumpToNamedFrame(group->GetNFIdByName("TransIn"), 0.0);
  }
  UIMainMenuScreen::OnTransInStart();
}

void KelvoStatisticsMenu::OnTransInEnd() {
  PlayControlsFrame("ShowControls", 0.0f);
  UIMainMenuScreen::OnTransInEnd();
}

void KelvoStatisticsMenu::OnTransOutStart() {
  UIMainMenuScreen::OnTransOutStart();
  PlayControlsFrame("ShowOutControls", 0.0f);
  // The background group leaves together with the controls; a layout without that group loses only
  // this part.
  if (auto* group = dynamic_cast<IUIGroup*>(FindElement("GROUP_BKG", true))) {
    group->JumpToNamedFrame(group->GetNFIdByName("TransOut"), 0.0);
  }
  if (KelvoMenuBackground::Current()) KelvoMenuBackground::RunPanelOut(false);
}
