// The eliminator's, the time challenge's and the event's result screens.
#include "race/Menus/Results/MenuInGameResultModes.h"

#include <cstring>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"
#include "platform/engine/net/net_session.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoEliminator.h"
#include "race/GameModes/Multiplayer/GameModeKelvoEliminatorMultiplayer.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Menus/EventSeries.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuInGameResultEliminator> MenuInGameResultEliminator::s_RTTI(
    "MenuInGameResultEliminator", MenuInGameResultEliminator::kClassId, &NoRTTIFields,
    &MenuInGameResultSimpleRace::s_RTTI);
CRTTIGameScript<MenuInGameResultEvent> MenuInGameResultEvent::s_RTTI(
    "MenuInGameResultEvent", MenuInGameResultEvent::kClassId, &NoRTTIFields, &MenuInGameResultSimpleRace::s_RTTI);
CRTTIGameScript<MenuInGameResultTimeChallenge> MenuInGameResultTimeChallenge::s_RTTI(
    "MenuInGameResultTimeChallenge", MenuInGameResultTimeChallenge::kClassId, &NoRTTIFields,
    &MenuInGameResultSimpleRace::s_RTTI);
CRTTIGameScript<MenuNetStats> MenuNetStats::s_RTTI("MenuNetStats", MenuNetStats::kClassId, &NoRTTIFields,
                                                   &MenuInGameResultSimpleRace::s_RTTI);

namespace {

using namespace result_text;

const vec4 kRaceColourVerdict(0.92f, 0.75f, 0.06f, 1.0f);
const vec4 kLocalColourVerdict(0.92f, 0.92f, 0.92f, 1.0f);
constexpr const char* kSuccessKeyVerdict = "&MENUINGAME_SUCCESS&";
constexpr const char* kTooFewKeyVerdict = "&NotEnoughPlayers&";
constexpr const char* kFinishedInKeyVerdict = "&MENUINGAME_YOUHAVEFINISHEDIN&";

void SetColourVerdict(IUIText* text, const vec4& colour) {
  if (text) text->SetTextColor(colour);
}

// The single-player and the network eliminator are separate classes, each asked through its own
// IsPlayerEliminated. Any other mode counts as not eliminated.
bool PlayerEliminatedVerdict(const GameModeKelvo& mode) {
  if (const auto* single = dynamic_cast<const GameModeKelvoEliminator*>(&mode)) return single->IsPlayerEliminated();
  const auto* network = dynamic_cast<const GameModeKelvoEliminatorMultiplayer*>(&mode);
  return network && network->IsPlayerEliminated();
}

// Also null when the racer has a network player of another type, so PlayerIdOfVerdict then falls
// back to 0, the id of an empty row.
IRaceNetPlayer* NetRecordOfVerdict(RaceCar* racer) {
  return racer ? dynamic_cast<IRaceNetPlayer*>(racer->GetNetPlayer()) : nullptr;
}

uint64_t PlayerIdOfVerdict(RaceCar* racer) {
  IRaceNetPlayer* record = NetRecordOfVerdict(racer);
  return record ? static_cast<uint64_t>(record->GetPlayerId()) : 0;
}

// The session's owner of the racer's network player; none sorts last.
int OwnerOfVerdict(RaceCar* racer) {
  IGSObject* player = racer ? racer->GetNetPlayer() : nullptr;
  return player ? engine::Network().GetOwner(player) : INT32_MAX;
}

// Gives one char per wide character, so the length stays the same. FillStandingRow widens the name
// again for display.
std::string NarrowVerdict(const std::wstring& text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (wchar_t c : text) narrow.push_back(static_cast<char>(c));
  return narrow;
}

// Shows the series total and this race's share: 25 and 10 give "25 ( +10 )". The casts drop
// fractions, so 25.9 also reads 25.
std::wstring PointsTextVerdict(const MenuInGameResultEvent::Standing& standing) {
  return std::to_wstring(static_cast<int>(standing.eventPoints)) + L" ( +" +
         std::to_wstring(static_cast<int>(standing.racePoints)) + L" )";
}

}  // namespace

// ---- eliminator ------------------------------------------------------------------------------

void MenuInGameResultEliminator::Update() {
  // No racer is listed here. The rows are blanked on every pass and the verdict text alone says
  // how the player did.
  HideDisconnectedIcons();
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  SetShown(m_pTimeLeftInfo, false);
  RaceCar* local = PlayerCar(mode);
  if (local && local->HasFinishTime() && !mode->IsReplayMenuShown()) {
    for (int row = 0; row < kRowCount; ++row) {
      if (m_Rows[row].name) ClearRowTexts(row);
    }
    if (m_pSuccessFailure) {
      // Success stands unless the player was eliminated. Even then a network game that ran short
      // of players says so instead of calling the player eliminated.
      const char* key = kSuccessKeyVerdict;
      if (PlayerEliminatedVerdict(*mode)) {
        key = IsNetworkGame() && mode->IsTooFewPlayers() ? kTooFewKeyVerdict : "&MENUINGAME_ELIMINATED&";
      }
      m_pSuccessFailure->SetText(key);
      // Visible only in the results state: as soon as StartSecondScreen moves m_State on, the next
      // pass hides the verdict.
      SetShown(m_pSuccessFailure, m_State == kStateResultsOnScreen);
    }
    if (m_pFinishingTime) {
      // Written for the layout's sake; an eliminator's time says nothing.
      SetWide(m_pFinishingTime, Translated(kFinishedInKeyVerdict) + L" " + RaceTime(local->GetFinishTime()) + L" ");
      SetShown(m_pFinishingTime, false);
    }
    UpdateWorldRankGroup();
    UpdateTimeToAdvanceGroup();
    UpdatePositionsUpGroup();
    UpdateTimeToBeatGroup();
    StepState(false);
  }
  // Runs outside the branch as well, so the rows are also blank before the player finishes and
  // while the replay menu is up.
  for (int row = 0; row < kRowCount; ++row) ClearRowTexts(row);
  MenuInGameResultBase::Update();
}

// The SimpleRace handler goes first, as it answers the restart dialog. The quit code is then
// handled here, so both kinds of dialog can share this one entry point.
void MenuInGameResultEliminator::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuInGameResultSimpleRace::OnYesNoDialogYes(typeCode, dialog);
  if (typeCode == kDialogQuit) MenuInGameResultSimpleRace::RequestQuit();
}

// ---- time challenge --------------------------------------------------------------------------

void MenuInGameResultTimeChallenge::Update() {
  HideDisconnectedIcons();
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  RaceCar* local = PlayerCar(mode);
  if (local && local->HasFinishTime() && !mode->IsReplayMenuShown()) {
    for (int row = 0; row < kRowCount; ++row) {
      if (m_Rows[row].name) ClearRowTexts(row);
    }
    // One test drives both texts. With time left the verdict is success and the finishing time
    // shows; at exactly 0 the time is hidden and the verdict becomes time's up, or too few players
    // in a network game.
    const bool timeLeft = mode->GetRemainingTime() > 0.0f;
    const bool onScreen = m_State == kStateResultsOnScreen;
    if (m_pSuccessFailure) {
      const char* key = kSuccessKeyVerdict;
      if (!timeLeft) key = IsNetworkGame() && mode->IsTooFewPlayers() ? kTooFewKeyVerdict : "&MENUINGAME_TIMEISUP&";
      m_pSuccessFailure->SetText(key);
      SetShown(m_pSuccessFailure, onScreen);
    }
    if (m_pFinishingTime) {
      SetWide(m_pFinishingTime, Translated(kFinishedInKeyVerdict) + L" " + RaceTime(local->GetFinishTime()));
      // Both conditions must hold, so the time disappears together with the verdict when the
      // results leave the screen.
      SetShown(m_pFinishingTime, onScreen && timeLeft);
    }
    UpdateWorldRankGroup();
    UpdateTimeToAdvanceGroup();
    UpdatePositionsUpGroup();
    UpdateTimeToBeatGroup();
    StepState(false);
  }
  for (int row = 0; row < kRowCount; ++row) ClearRowTexts(row);
  MenuInGameResultBase::Update();
}

void MenuInGameResultTimeChallenge::RequestQuit() {
  GameModeKelvo* mode = RaceMode();
  const RaceInfo* race = SelectedRaceInfo();
  const bool protectedRace = race && race->NeedsRestartConfirmation();
  // All three must hold for the question to appear. A null mode fails the cast first, so
  // GetRemainingTime is never reached through it.
  if (dynamic_cast<GameModeKelvoTimeChallenge*>(mode) && protectedRace && mode->GetRemainingTime() <= 0.0f) {
    ShowYesNoDialog(kDialogQuit, MenuYesNoDialogInfo::kTwoButtons, "&MenuInGame_DlgQuitQuestion&", "");
    return;
  }
  MenuInGameResultSimpleRace::RequestQuit();
}

void MenuInGameResultTimeChallenge::OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) {
  MenuInGameResultSimpleRace::OnYesNoDialogYes(typeCode, dialog);
  // Calls the SimpleRace version by name. A plain RequestQuit would come back to the override
  // above, whose conditions still hold, and ask the same question again.
  if (typeCode == kDialogQuit) MenuInGameResultSimpleRace::RequestQuit();
}

// ---- event -----------------------------------------------------------------------------------

std::vector<MenuInGameResultEvent::Standing> MenuInGameResultEvent::BuildStandings(GameModeKelvo& mode,
                                                                                    bool network) {
  // Entries without a RaceCar are skipped, so the list can be shorter than the racer count;
  // callers must go by its size.
  std::vector<Standing> standings;
  for (int place = 0; place < mode.GetRacerCount(); ++place) {
    auto* racer = dynamic_cast<RaceCar*>(mode.GetRacerAtPlace(place));
    if (!racer) continue;
    Standing standing;
    standing.racer = racer;
    standing.eventPoints = MutatorEvent::GetEventPoints(racer);
    // The share of this race is the total less what the racer had before it: 25 now and 15 before
    // gives 10.
    standing.racePoints = standing.eventPoints - MutatorEvent::GetEventPointsBefore(racer);
    standing.name = NarrowVerdict(racer->GetRacerName());
    standings.push_back(std::move(standing));
  }
  // More points come first. On a tie the network game compares owner ids and the single-player
  // game puts the player ahead; two tied opponents compare as equal in both directions.
  auto before = [&](const Standing& a, const Standing& b) {
    if (a.eventPoints != b.eventPoints) return a.eventPoints > b.eventPoints;
    if (network) return OwnerOfVerdict(a.racer) < OwnerOfVerdict(b.racer);
    return mode.IsPlayerVehicle(a.racer) && !mode.IsPlayerVehicle(b.racer);
  };
  // Neighbours swap until a sweep finds nothing to swap: equal entries keep
  // the race's order.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (size_t n = 1; n < standings.size(); ++n) {
      // Only a strictly better entry moves up, which is also what lets the sweeps end. Points 10,
      // 30, 20 become 30, 20, 10 in the first sweep, and the second finds nothing to swap.
      if (!before(standings[n], standings[n - 1])) continue;
      std::swap(standings[n], standings[n - 1]);
      swapped = true;
    }
  }
  return standings;
}

// Needs the order BuildStandings gives, as it compares direct neighbours only. Points 30, 20, 20,
// 10 yield places 1, 2, 2, 3, one entry per standing.
std::vector<int> MenuInGameResultEvent::ShownPlaces(const std::vector<Standing>& standings) {
  std::vector<int> places;
  int place = 1;
  for (size_t n = 0; n < standings.size(); ++n) {
    if (n > 0 && standings[n].eventPoints != standings[n - 1].eventPoints) ++place;
    places.push_back(place);
  }
  return places;
}

// The place is already 1-based here and is printed unchanged, unlike the zero-based places of the
// other tables. The index must be a valid row.
void MenuInGameResultEvent::FillStandingRow(int index, const Standing& standing, int place) {
  Row& row = m_Rows[index];
  if (row.place) row.place->SetTextExplicit((std::to_wstring(place) + L". ").c_str());
  SetWide(row.name, Widened(standing.name));
  SetColourVerdict(row.name, kRaceColourVerdict);
  SetWide(row.time, PointsTextVerdict(standing));
  if (row.suffix) row.suffix->SetText("");
  SetShown(row.background, true);
  SetShown(row.flashBackground, true);
  SetRowPlayerId(static_cast<uint32_t>(index), PlayerIdOfVerdict(standing.racer));
}

void MenuInGameResultEvent::Update() {
  HideDisconnectedIcons();
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  UpdateTimeLeftInfo(*mode);
  int filled = 0;
  RaceCar* local = PlayerCar(mode);
  // No finish time is asked for, unlike in the other modes: the standings appear as soon as there
  // is a local racer and the replay menu is closed.
  if (local && !mode->IsReplayMenuShown()) {
    const std::vector<Standing> standings = BuildStandings(*mode, IsNetworkGame());
    const std::vector<int> places = ShownPlaces(standings);
    // Stays 0 if the local racer is not among the standings, which then treats the leader's row as
    // the player's.
    int own = 0;
    for (size_t n = 0; n < standings.size(); ++n) {
      if (standings[n].racer == local) own = static_cast<int>(n);
    }
    for (; filled < kRowCount && filled < static_cast<int>(standings.size()); ++filled) {
      FillStandingRow(filled, standings[filled], places[filled]);
    }
    // Rows 4 and 5 were filled just above and are now overwritten. The own row prints the shared
    // place, so with ties ahead the ninth entry can read less than "9. ".
    if (own >= kRowCount && m_Rows[4].name && m_Rows[5].name) {
      Row& gap = m_Rows[4];
      if (gap.place) gap.place->SetText("");
      gap.name->SetTextExplicit(L"...");
      for (IUIText* text : {gap.time, gap.suffix}) {
        if (text) text->SetText("");
      }
      SetRowPlayerId(4, 0);
      FillStandingRow(5, standings[own], places[own]);
    }
    if (own < kRowCount) {
      SetColourVerdict(m_Rows[own].name, kLocalColourVerdict);
    } else {
      SetColourVerdict(m_Rows[5].name, kLocalColourVerdict);
      SetColourVerdict(m_Rows[5].time, kLocalColourVerdict);
    }
    // With no standings places is empty and must not be indexed, hence the fixed 1.
    const int ownPlace = standings.empty() ? 1 : places[own];
    // The group takes a zero-based place, hence the subtraction. The second argument is 1 while
    // another race follows: index 0 of 3 gives 1, index 2 of 3 gives 0.
    UpdatePositionGroup(ownPlace - 1, MutatorEvent::GetLevelListIndex() < GetEventRaceCount() - 1 ? 1 : 0);
    UpdateWorldRankGroup();
    UpdateTimeToAdvanceGroup();
    UpdatePositionsUpGroup();
    UpdateTimeToBeatGroup();
    StepState(false);
  }
  for (int row = filled; row < kRowCount; ++row) ClearRow(row);
  OnSelectedPlayerChanged();
  MenuInGameResultBase::Update();
}

void MenuInGameResultEvent::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  const int kResultsOnScreen = engine::ui::GetNFIdByName("ResultsOnScreen");
  const int kWorldRankOnScreen = engine::ui::GetNFIdByName("WorldRankOnScreen");
  const int kTimeToAdvOnScreen = engine::ui::GetNFIdByName("TimeToAdvOnScreen");
  const int kSecondScreenOn = engine::ui::GetNFIdByName("SecondScreenOn");
  // An event has no leaderboards: where they would begin, the race is left.
  if (frame == kWorldRankOnScreen || frame == kTimeToAdvOnScreen || frame == kSecondScreenOn) {
    // Returns without passing the frame on, so SimpleRace never enters the state that would bring
    // up the next leaderboard group.
    RequestQuit();
    return;
  }
  if (frame == kResultsOnScreen) m_State = kStateResultsOnScreen;
  // The frame that reports the results gone still gets through. SimpleRace then starts the
  // world-rank timeline, and the frame that one reports is what triggers the quit above.
  MenuInGameResultSimpleRace::OnNamedFrame(frame, timeline);
}

void MenuInGameResultEvent::OnButtonPressed(UIButton* button, int parameter) {
  const char* id = button ? button->GetName() : nullptr;
  // This button quits directly, without the steps of OnContinue. The keyboard layout's
  // "KB_Continue" goes through the SimpleRace handler, where OnContinue lets the event screen
  // reach RequestQuit as well.
  if (id && std::strcmp(id, "ButtonContinue") == 0) {
    RequestQuit();
    return;
  }
  MenuInGameResultSimpleRace::OnButtonPressed(button, parameter);
}
