/*
 * Runs the shared game-settings rows on a filter record that the screen owns and hands to the base
 * class through GetGameSettings. The constructor gives the record its defaults and OnInit shows it
 * in the rows. The row-filling overrides let the base fill the game types and maps, then add
 * "any". FindGame and QuickMatch both call SaveAndStoreSettings before they open the join screen,
 * and differ in the search mode they pass to it.
 */
#include "ui/Menus/Multiplayer/MenuMplCustomMatch.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Modules/MainMenuModule.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Controls/UIOptionTextSelect.h"
#include "ui/Widgets/UIData.h"

CRTTIGameScript<MenuMplCustomMatch> MenuMplCustomMatch::s_RTTI("MenuMplCustomMatch", MenuMplCustomMatch::kClassId,
                                                               &NoRTTIFields, &MenuMultiplayerGameSettings::s_RTTI);

namespace {

constexpr const char* kCustomMatchAnyKey = "&X_MultiSettings_Option_Any&";
constexpr const char* kCustomMatchNoLimitKey = "&X_MultiSettings_Option_NoLimit&";
constexpr int kCustomMatchSwitchMode = 17;

// Null without settings; loading and storing then do nothing and the screen's record keeps its
// values.
MultiplayerSettings* CustomMatchChoices() { return g_pSettings ? g_pSettings->GetMultiplayerSettings() : nullptr; }

// Both ends are included, so 1 to 10 adds ten options, each with its own number as value. The row
// must not be null here; FillPlayerRows tests it first.
void CustomMatchAddNumbers(UIOptionTextSelect* row, int from, int to) {
  for (int n = from; n <= to; ++n) row->AddOption(std::to_wstring(n).c_str(), new UIDataInt(n));
}

void CustomMatchAddAny(UIOptionTextSelect* row) {
  if (row) row->AddOption(TranslateKeyWide(kCustomMatchAnyKey).c_str(), new UIDataInt(MenuMplCustomMatch::kAny));
}

}  // namespace

MenuMplCustomMatch::MenuMplCustomMatch() : m_pCustomSettings(std::make_unique<MultiplayerCustomMatchSettings>()) {
  // The record exists from here to the destructor, which is why the other methods use it without a
  // null test.
  m_pCustomSettings->SetDefaults();
}

// Defined here because the header only forward-declares the record's class, and unique_ptr needs
// the full type to delete it.
MenuMplCustomMatch::~MenuMplCustomMatch() = default;

void MenuMplCustomMatch::OnInit() {
  MenuMultiplayerGameSettings::OnInit();
  // The rows start from the screen's own filter and keep what the player
  // leaves them at from then on.
  LoadRowsFromSettings();
}

MultiplayerGameSettings* MenuMplCustomMatch::GetGameSettings() const { return m_pCustomSettings.get(); }

void MenuMplCustomMatch::LoadStoredServerSettings() {
  if (const MultiplayerSettings* choices = CustomMatchChoices()) m_pCustomSettings->CopyFrom(choices->GetCustomMatchSettings());
}

void MenuMplCustomMatch::StoreServerSettings() {
  if (MultiplayerSettings* choices = CustomMatchChoices()) choices->SetCustomMatchSettings(m_pCustomSettings.get());
}

void MenuMplCustomMatch::FillGameTypeRow(bool flag) {
  MenuMultiplayerGameSettings::FillGameTypeRow(flag);
  CustomMatchAddAny(m_pGameType);
}

void MenuMplCustomMatch::FillMapRow(bool noSpecialEntries) {
  MenuMultiplayerGameSettings::FillMapRow(noSpecialEntries);
  CustomMatchAddAny(m_pMap);
}

void MenuMplCustomMatch::FillPlayerRows() {
  if (m_pMinPlayers) {
    m_pMinPlayers->ClearOptions();
    m_pMinPlayers->SetText("&MenuCustomMatch_MinPlayers_$&", 0);
    // "No limit" stands before 1 in this row and after 10 in the maximum row, so in both it lies
    // at the open end of the range. Its value is kAny in each.
    m_pMinPlayers->AddOption(TranslateKeyWide(kCustomMatchNoLimitKey).c_str(), new UIDataInt(kAny));
    CustomMatchAddNumbers(m_pMinPlayers, kFewestPlayers, kMostPlayers);
  }
  if (m_pMaxPlayers) {
    m_pMaxPlayers->ClearOptions();
    m_pMaxPlayers->SetText("&MenuCustomMatch_MaxPlayers_$&", 0);
    CustomMatchAddNumbers(m_pMaxPlayers, kFewestPlayers, kMostPlayers);
    m_pMaxPlayers->AddOption(TranslateKeyWide(kCustomMatchNoLimitKey).c_str(), new UIDataInt(kAny));
  }
}

// Every row shows the filter's value as it is: "any" and "no limit" are
// values of their own here, not gaps to fill.
void MenuMplCustomMatch::LoadRowsFromSettings() {
  const MultiplayerGameSettings& settings = *m_pCustomSettings;
  if (m_pGameType) m_pGameType->SelectOptionByValue(settings.GetGameType());
  if (m_pMap) m_pMap->SelectOptionByValue(settings.GetMap());
  if (m_pMinPlayers) m_pMinPlayers->SelectOptionByValue(settings.GetMinPlrs());
  if (m_pMaxPlayers) m_pMaxPlayers->SelectOptionByValue(settings.GetMaxPlrs());
  if (m_pRanked) m_pRanked->SelectOptionByValue(settings.GetRanked());
}

void MenuMplCustomMatch::ClampPlayerLimits(bool minimumChanged) {
  if (!HasSelection(m_pMinPlayers) || !HasSelection(m_pMaxPlayers)) return;
  const int minimum = SelectedValue(m_pMinPlayers);
  const int maximum = SelectedValue(m_pMaxPlayers);
  // kAny is -1 and would compare as lower than a real player count, so it has to be ruled out
  // before the limits are compared.
  if (minimum == kAny || maximum == kAny || maximum >= minimum) return;
  // The row the player just changed wins and the other follows. With minimum 6 and maximum 4, a
  // changed minimum raises the maximum to 6, while a changed maximum lowers the minimum to 4.
  if (minimumChanged) {
    m_pMaxPlayers->SelectOptionByValue(minimum);
  } else {
    m_pMinPlayers->SelectOptionByValue(maximum);
  }
}

void MenuMplCustomMatch::ResetToDefaults() {
  // Just the record and the rows change here; the profile keeps its stored filter until a search
  // or quick match.
  m_pCustomSettings->SetDefaults();
  LoadRowsFromSettings();
}

void MenuMplCustomMatch::OnButtonPressed(UIButton* button, int parameter) {
  // A null id becomes an empty string, since building a std::string from a null pointer is
  // undefined.
  const std::string id = button && button->GetId() ? button->GetId() : "";
  if (id == "ButtonDefault") return ResetToDefaults();
  if (id == "ButtonFindGame") return FindGame();
  if (id == "ButtonQuickMatch") return QuickMatch();
  // Calls UIMainMenuScreen directly, so an override in the settings base class between them does
  // not see the press.
  UIMainMenuScreen::OnButtonPressed(button, parameter);
}

// Back keeps the rows as they are and stores nothing.
void MenuMplCustomMatch::OnKeyEscape() { BackToPreviousUI(-1, nullptr, true); }

void MenuMplCustomMatch::OpenJoinScreen(int searchMode) {
  SwitchToUIOwned(g_MainMenuScreenIds.multiplayerJoin, new UIDataInt(searchMode), kCustomMatchSwitchMode, false, true);
}

void MenuMplCustomMatch::FindGame() {
  SaveAndStoreSettings();
  OpenJoinScreen(kSearchCustom);
}

void MenuMplCustomMatch::QuickMatch() {
  SaveAndStoreSettings();
  // The ranked flag is read from the record after SaveAndStoreSettings has run, so the mode
  // matches the filter just saved: 306 for ranked, 50 otherwise.
  OpenJoinScreen(m_pCustomSettings->IsRanked() ? kSearchRankedQuickMatch : kSearchQuickMatch);
}
