// The free race's table of best laps and the stunt challenge's of stunt
// points, single player and network.
#include <algorithm>
#include <string>

#include "foundation/TextUtils.h"
#include "race/GameModes/Challenges/GameModeKelvoStuntChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoStuntChallengeMultiplayer.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/Menus/Results/MenuInGameResultModes.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<MenuInGameResultFreeRace> MenuInGameResultFreeRace::s_RTTI(
    "MenuInGameResultFreeRace", MenuInGameResultFreeRace::kClassId, &NoRTTIFields,
    &MenuInGameResultSimpleRace::s_RTTI);
CRTTIGameScript<MenuInGameResultStuntChallenge> MenuInGameResultStuntChallenge::s_RTTI(
    "MenuInGameResultStuntChallenge", MenuInGameResultStuntChallenge::kClassId, &NoRTTIFields,
    &MenuInGameResultSimpleRace::s_RTTI);

namespace {

using namespace result_text;

const vec4 kRaceColourTable(0.92f, 0.75f, 0.06f, 1.0f);
const vec4 kGapColourTable(0.92156863f, 0.7764706f, 0.05882353f, 1.0f);
const vec4 kLocalColourTable(0.92f, 0.92f, 0.92f, 1.0f);
// Replaces the race colour on the name of a racer whose network record no longer has a race
// vehicle; such a row keeps its place and result.
const vec4 kGoneColourTable(0.2509804f, 0.2509804f, 0.2509804f, 1.0f);
constexpr const char* kNotFinishedTable = "---";

void SetColourTable(IUIText* text, const vec4& colour) {
  if (text) text->SetTextColor(colour);
}

// Takes the zero-based place that the game mode hands out, so place 0 reads "1. " and place 9
// reads "10. ".
std::wstring PlaceTextTable(int place) { return std::to_wstring(place + 1) + L". "; }

// Null for a null racer, for one without a network player and for a player object of another type,
// so callers have a single result to test.
IRaceNetPlayer* NetRecordOfTable(RaceCar* racer) {
  return racer ? dynamic_cast<IRaceNetPlayer*>(racer->GetNetPlayer()) : nullptr;
}

// Returns 0 when there is no record. ClearRow stores the same 0, so a row without a record counts
// as a row without a player.
uint64_t PlayerIdOfTable(RaceCar* racer) {
  IRaceNetPlayer* record = NetRecordOfTable(racer);
  return record ? static_cast<uint64_t>(record->GetPlayerId()) : 0;
}

uint64_t LocalPlayerIdTable() {
  const IRaceNetPlayer* record = GameModeKelvo::GetLocalNetRecord();
  return record ? static_cast<uint64_t>(record->GetPlayerId()) : 0;
}

// A racer without a record gets kNoRecordLap. That is far above kLongestShownLap, so BestLapText
// turns it into the "no time" text instead of a lap.
float BestLapOfTable(RaceCar* racer) {
  IRaceNetPlayer* record = NetRecordOfTable(racer);
  return record ? record->GetBestTime() : MenuInGameResultFreeRace::kNoRecordLap;
}

}  // namespace

// ---- free race -------------------------------------------------------------------------------

std::wstring MenuInGameResultFreeRace::BestLapText(float seconds) {
  // The comparison is strict: a lap of exactly 1800 seconds is still formatted as a time, while
  // 1800.5 or the 999999.875 of a missing record gives kNoTime.
  return seconds > kLongestShownLap ? Widened(kNoTime) : RaceTime(seconds);
}

// OnPostUpdate calls this while the screen is visible, so the table is written afresh on each
// pass. The variable filled counts the rows that hold a racer; what lies beyond it is cleared at
// the end.
void MenuInGameResultFreeRace::Update() {
  HideDisconnectedIcons();
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  UpdateTimeLeftInfo(*mode);
  int filled = 0;
  RaceCar* local = PlayerCar(mode);
  // Until the local player has finished, or while the replay menu is up, filled stays 0 and the
  // clearing loop below empties the whole table.
  if (local && local->HasFinishTime() && !mode->IsReplayMenuShown()) {
    // The place is used as an index into m_Rows further down, so a negative one is treated as
    // first place.
    const int place = local ? std::max(local->GetPlace(), 0) : 0;
    for (int index = 0; index < kRowCount && index < mode->GetRacerCount(); ++index) {
      auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(index));
      // Racers are fetched in place order, so the first one without a finish time ends the list.
      // With three finishers filled is 3 and the rows from 3 on are cleared.
      if (!racer || !racer->HasFinishTime()) break;
      Row& row = m_Rows[index];
      if (row.name) {
        if (row.place) row.place->SetTextExplicit(PlaceTextTable(index).c_str());
        SetWide(row.name, racer->GetRacerName());
        SetColourTable(row.name, kRaceColourTable);
        IRaceNetPlayer* record = NetRecordOfTable(racer);
        if (record && !record->GetRaceVehicle()) {
          SetShown(row.disconnected, true);
          SetColourTable(row.name, kGoneColourTable);
        }
        SetWide(row.time, BestLapText(BestLapOfTable(racer)));
        if (row.suffix) row.suffix->SetText("");
        SetShown(row.background, true);
        SetShown(row.flashBackground, true);
      }
      SetRowPlayerId(static_cast<uint32_t>(index), PlayerIdOfTable(racer));
      filled = index + 1;
    }
    // A player beyond the last row takes over the last two: row 4 becomes "..." and row 5 the
    // player's own. At place 9 the table shows the first four, the gap, then "10. ".
    if (local && place >= kRowCount && m_Rows[4].name && m_Rows[5].name) {
      Row& gap = m_Rows[4];
      for (IUIText* text : {gap.place, gap.suffix, gap.time}) {
        if (text) text->SetText("");
      }
      gap.name->SetTextExplicit(L"...");
      SetColourTable(gap.name, kGapColourTable);
      // The loop above may have shown this icon for the racer who held row 4 before the gap
      // replaced them.
      SetShown(gap.disconnected, false);
      SetRowPlayerId(4, 0);
      Row& own = m_Rows[5];
      if (own.place) own.place->SetTextExplicit(PlaceTextTable(place).c_str());
      SetWide(own.name, local->GetRacerName());
      SetWide(own.time, BestLapText(BestLapOfTable(local)));
      if (own.suffix) own.suffix->SetText("");
      SetShown(own.disconnected, false);
      SetRowPlayerId(5, LocalPlayerIdTable());
      // Setting filled to kRowCount switches off the clearing loop at the end, so rows the list
      // did not reach, if it stopped before the fourth, must be emptied here.
      for (int row = filled; row < 4; ++row) ClearRow(row);
      filled = kRowCount;
    }
    // Comes after the rows are filled, because filling paints each name in the race colour and
    // would wipe out the player's own.
    if (place < kRowCount) {
      SetColourTable(m_Rows[place].name, kLocalColourTable);
    } else {
      SetColourTable(m_Rows[5].name, kLocalColourTable);
      SetColourTable(m_Rows[5].time, kLocalColourTable);
    }
    UpdatePositionGroup(place, 0);
    UpdateWorldRankGroup();
    UpdateTimeToAdvanceGroup();
    UpdatePositionsUpGroup();
    UpdateTimeToBeatGroup();
    // This screen handles the state itself instead of leaving it to StepState: one of the two
    // groups is shown, positions gained taking precedence over the time to beat. Moving on to
    // kStateWaitingForFrame keeps the next pass from jumping again.
    if (m_State == kStateTimeToAdvanceOnScreen) {
      if (m_Comparison.positionsGained) {
        SetShown(m_PositionsUp.group, true);
        JumpTo(m_PositionsUp.group, "ShowRestOfSecondScreen");
      } else {
        SetShown(m_TimeToBeat.group, true);
        JumpTo(m_TimeToBeat.group, "ShowRestOfSecondScreen");
      }
      m_State = kStateWaitingForFrame;
    } else {
      StepState(false);
    }
  }
  for (int row = filled; row < kRowCount; ++row) ClearRow(row);
  OnSelectedPlayerChanged();
  MenuInGameResultBase::Update();
}

// ---- stunt challenge -------------------------------------------------------------------------

std::wstring MenuInGameResultStuntChallenge::FormatStuntPoints(float points) const {
  const qrv::string text = FloatToString(points);
  return text.empty() ? std::wstring() : Widened(text.c_str());
}

// A true result tells the caller to set filled to kRowCount, so that its clearing loop leaves rows
// 4 and 5 alone. Call it after the rows are filled, since it overwrites what they held.
bool MenuInGameResultStuntChallenge::FillOwnRowBeyondSixth(RaceCar& local, int place, bool network) {
  if (place < kRowCount || !m_Rows[4].name || !m_Rows[5].name) return false;
  Row& gap = m_Rows[4];
  gap.name->SetTextExplicit(L"...");
  SetColourTable(gap.name, kGapColourTable);
  for (IUIText* text : {gap.place, gap.time, gap.suffix}) {
    if (text) text->SetText("");
  }
  SetShown(gap.disconnected, false);
  Row& own = m_Rows[5];
  if (own.place) own.place->SetTextExplicit(PlaceTextTable(place).c_str());
  SetWide(own.name, local.GetRacerName());
  SetWide(own.time, FormatStuntPoints(local.GetScore()));
  if (own.suffix) own.suffix->SetText("");
  SetShown(own.disconnected, false);
  // The network table ties rows to player ids, so the gap gets 0 and row 5 the local player's id.
  // The single-player table sets no ids and passes false.
  if (network) {
    SetRowPlayerId(4, 0);
    SetRowPlayerId(5, LocalPlayerIdTable());
  }
  return true;
}

// Stands in for StepState in the time-to-advance state and hands the other states on to it. The
// single-player table passes true, the network one false.
void MenuInGameResultStuntChallenge::StepStuntState(bool reshowTimeToBeat) {
  if (m_State != kStateTimeToAdvanceOnScreen) {
    StepState(false);
    return;
  }
  // With false, one group appears: positions up or time to beat. With true, positions up replaces
  // the time to advance, and the time to beat is brought in by the block below whether or not
  // positions were gained.
  if (m_Comparison.positionsGained) {
    if (reshowTimeToBeat) SetShown(m_TimeToAdvance.group, false);
    SetShown(m_PositionsUp.group, true);
    JumpTo(m_PositionsUp.group, "ShowRestOfSecondScreen");
  } else if (!reshowTimeToBeat) {
    SetShown(m_TimeToBeat.group, true);
    JumpTo(m_TimeToBeat.group, "ShowRestOfSecondScreen");
  }
  // The single-player table brings the comparison with the best in once.
  if (reshowTimeToBeat && m_TimeToBeat.group && m_State != m_PreviousState) {
    JumpTo(m_TimeToBeat.group, "ShowRestOfSecondScreen");
    SetShown(m_TimeToBeat.group, true);
    UpdateTimeToBeatGroup();
  }
  // Recorded before m_State moves on, so the time-to-advance state is what the next call finds as
  // the previous one. StepState records after its switch instead.
  m_PreviousState = m_State;
  m_State = kStateWaitingForFrame;
}

void MenuInGameResultStuntChallenge::Update() {
  HideDisconnectedIcons();
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  UpdateTimeLeftInfo(*mode);
  // Any mode other than the single-player challenge goes to FillStuntTable, which clears its own
  // rows and calls the base Update itself; hence the return.
  if (!dynamic_cast<GameModeKelvoStuntChallenge*>(mode)) {
    FillStuntTable();
    return;
  }
  int filled = 0;
  RaceCar* local = PlayerCar(mode);
  if (local && local->HasFinishTime() && !mode->IsReplayMenuShown()) {
    const int place = std::max(local->GetPlace(), 0);
    // Riders still out are listed with the points they have so far.
    for (int index = 0; index < kRowCount && index < mode->GetRacerCount(); ++index) {
      auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(index));
      if (!racer) break;
      Row& row = m_Rows[index];
      if (row.name) {
        if (row.place) row.place->SetTextExplicit(PlaceTextTable(index).c_str());
        SetWide(row.name, racer->GetRacerName());
        SetColourTable(row.name, kRaceColourTable);
        SetWide(row.time, FormatStuntPoints(racer->GetScore()));
        if (row.suffix) row.suffix->SetText("");
        SetShown(row.background, true);
        SetShown(row.flashBackground, true);
      }
      filled = index + 1;
    }
    // When the player's own row was placed at the bottom the table counts as full, otherwise the
    // clearing loop might empty it.
    if (FillOwnRowBeyondSixth(*local, place, false)) filled = kRowCount;
    const bool beyond = place >= kRowCount;
    // Place 2 colours row 2; place 9 colours row 5, where FillOwnRowBeyondSixth has put the
    // player.
    SetColourTable(m_Rows[beyond ? 5 : place].name, kLocalColourTable);
    if (beyond) SetColourTable(m_Rows[5].time, kLocalColourTable);
    UpdatePositionGroup(place, 0);
    UpdateWorldRankGroup();
    UpdateTimeToAdvanceGroup();
    UpdatePositionsUpGroup();
    UpdateTimeToBeatGroup();
    StepStuntState(true);
  }
  // Clears texts and backgrounds only. The row player ids are not touched, as nothing in this
  // table sets them.
  for (int row = filled; row < kRowCount; ++row) ClearRowTexts(row);
  MenuInGameResultBase::Update();
}

// Does nothing unless the mode is the multiplayer challenge, not even the base Update. Otherwise
// it fills the table as Update does, adding player ids, the disconnected mark and the out-of-time
// text.
void MenuInGameResultStuntChallenge::FillStuntTable() {
  GameModeKelvo* mode = RaceMode();
  if (!dynamic_cast<GameModeKelvoStuntChallengeMultiplayer*>(mode)) return;
  int filled = 0;
  RaceCar* local = PlayerCar(mode);
  if (local && local->HasFinishTime() && !mode->IsReplayMenuShown()) {
    const int place = std::max(local->GetPlace(), 0);
    for (int index = 0; index < kRowCount && index < mode->GetRacerCount(); ++index) {
      auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(index));
      if (!racer) break;
      Row& row = m_Rows[index];
      IRaceNetPlayer* record = NetRecordOfTable(racer);
      if (row.name) {
        if (row.place) row.place->SetTextExplicit(PlaceTextTable(index).c_str());
        SetWide(row.name, racer->GetRacerName());
        SetColourTable(row.name, kRaceColourTable);
        if (record && !record->GetRaceVehicle()) {
          SetShown(row.disconnected, true);
          SetColourTable(row.name, kGoneColourTable);
        }
        // A racer who ran out of time shows "---" in place of points, whatever the score; one
        // without a network record shows points.
        SetWide(row.time, record && record->HasRanOutOfTime() ? Widened(kNotFinishedTable)
                                                              : FormatStuntPoints(racer->GetScore()));
        if (row.suffix) row.suffix->SetText("");
        SetShown(row.background, true);
        SetShown(row.flashBackground, true);
      }
      SetRowPlayerId(static_cast<uint32_t>(index), PlayerIdOfTable(racer));
      filled = index + 1;
    }
    if (FillOwnRowBeyondSixth(*local, place, true)) filled = kRowCount;
    const bool beyond = place >= kRowCount;
    Row& own = m_Rows[beyond ? 5 : place];
    SetColourTable(own.name, kLocalColourTable);
    if (beyond) SetColourTable(own.time, kLocalColourTable);
    // Must follow FillOwnRowBeyondSixth, which writes the score into row 5 without asking whether
    // time ran out. The own row is chosen above, so this works for both positions.
    const IRaceNetPlayer* localRecord = GameModeKelvo::GetLocalNetRecord();
    if (localRecord && localRecord->HasRanOutOfTime()) {
      SetWide(own.time, Widened(kNotFinishedTable));
      if (own.suffix) own.suffix->SetText("");
    }
    UpdatePositionGroup(place, 0);
    UpdateWorldRankGroup();
    UpdateTimeToAdvanceGroup();
    UpdatePositionsUpGroup();
    UpdateTimeToBeatGroup();
    StepStuntState(false);
  }
  // Unlike the single-player table this resets the ids too, so an emptied row no longer refers to
  // the player it last showed.
  for (int row = filled; row < kRowCount; ++row) ClearRow(row);
  OnSelectedPlayerChanged();
  MenuInGameResultBase::Update();
}
