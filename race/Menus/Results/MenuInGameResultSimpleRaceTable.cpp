// The result table's refresh: the rows of the finished racers, the player's
// own row, the time attacks' texts and the state step, rebuilt on every run.
#include <algorithm>
#include <string>

#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/Results/MenuInGameResultSimpleRace.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/RaceCar/RaceCar.h"
#include "foundation/TextUtils.h"
#include "platform/engine/services/tools.h"

namespace {

using namespace result_text;

const vec4 kRaceColour(0.92156863f, 0.7764706f, 0.05882353f, 1.0f);
const vec4 kLocalColour(0.92f, 0.92f, 0.92f, 1.0f);
const vec4 kGoneColour(0.2509804f, 0.2509804f, 0.2509804f, 1.0f);
constexpr int kModeCaptureTheFlag = 6;
constexpr int kModeCaptureTheFlagTeam = 7;


void SetColour(IUIText* text, const vec4& colour) {
  if (text) text->SetTextColor(colour);
}



// Places count from zero, so place 0 reads "1. " and place 8 reads "9. ".
std::wstring PlaceText(int place) { return std::to_wstring(place + 1) + L". "; }



// A finish the race's forced end made up is no time of the rider's.
std::wstring FinishTimeText(const RaceCar& racer) {
  if (racer.IsTimeSimulated()) return Widened(MenuInGameResultSimpleRace::kNoTime);
  return RaceTime(racer.GetFinishTime());
}

// Null when the car has no net player, or one that is not an IRaceNetPlayer; callers must check
// before use.
IRaceNetPlayer* NetRecordOf(RaceCar& racer) { return dynamic_cast<IRaceNetPlayer*>(racer.GetNetPlayer()); }

// Id 0 stands for a car without a net record; the "..." row is given the same value.
uint64_t PlayerIdOf(RaceCar& racer) {
  IRaceNetPlayer* record = NetRecordOf(racer);
  return record ? static_cast<uint64_t>(record->GetPlayerId()) : 0;
}

}  // namespace

void MenuInGameResultSimpleRace::HideDisconnectedIcons() {
  for (const Row& row : m_Rows) SetShown(row.disconnected, false);
}

void MenuInGameResultSimpleRace::UpdateTimeLeftInfo(GameModeKelvo& mode) {
  if (m_pTimeLeftInfo) {
    // Shown only while a network race is still running. The first refresh after the race ends
    // takes the hide branch, so the countdown does not linger. The cast drops fractions: 12.9
    // seconds left reads 12.
    if (IsNetworkGame() && !mode.IsRaceOver()) {
      const std::wstring text = Translated("&MENUINGAME_WAITING_FOR_FINISH_TEXT&") + L". " +
                                Translated("&FR_RACE_TIME_LEFT&") + L" " +
                                std::to_wstring(static_cast<int>(mode.GetRemainingTime())) + L" " +
                                Translated("&Seconds&");
      m_pTimeLeftInfo->SetTextExplicit(text.c_str());
      m_pTimeLeftInfo->Show();
    } else {
      m_pTimeLeftInfo->Hide();
    }
  }
}

// Each run rebuilds the screen from the mode's current values, so nothing here may rely on a row
// surviving from the last run. Without a mode it stops after hiding the icons. The table is filled
// only once the local player has a finish time and the replay menu is closed; the groups and the
// state step run either way.
void MenuInGameResultSimpleRace::Update() {
  // Must come before the table is filled, because FillRowTime only ever switches an icon on.
  // Without this reset, a row would keep the icon of a racer who has since moved to another row.
  HideDisconnectedIcons();
  GameModeKelvo* mode = RaceMode();
  if (!mode) return;
  UpdateTimeLeftInfo(*mode);
  // Stays 0 for the time attacks and before the player finishes, so the loop further down then
  // clears all six rows.
  int filled = 0;
  RaceCar* local = PlayerCar(mode);
  if (local && local->HasFinishTime() && !mode->IsReplayMenuShown()) {
    const int type = mode->GetGameModeType();
    if (type == race_mode::kModeTimeAttack || type == race_mode::kModeGhostChallenge) {
      FillTimeAttackTexts(*mode, *local);
    } else {
      filled = FillRaceTable(*mode, *local);
    }
  }
  UpdateWorldRankGroup();
  UpdateTimeToAdvanceGroup();
  UpdatePositionsUpGroup();
  UpdateTimeToBeatGroup();
  StepState();
  // Clears what the table did not fill: with three finishers, rows 3 to 5.
  for (int row = filled; row < kRowCount; ++row) ClearRow(row);
  OnSelectedPlayerChanged();
  MenuInGameResultBase::Update();
}

// Blanks the rows and uses two texts instead, the verdict and the finishing time. Both are visible
// only in kStateResultsOnScreen. Update calls this before StepState, so m_State is still the value
// from before this refresh's step.
void MenuInGameResultSimpleRace::FillTimeAttackTexts(GameModeKelvo& mode, RaceCar& local) {
  for (Row& row : m_Rows) {
    if (!row.name) continue;
    for (IUIText* text : {row.place, row.name, row.time, row.suffix}) {
      if (text) text->SetText("");
    }
    SetShown(row.background, false);
    SetShown(row.flashBackground, false);
  }
  const bool failed = mode.IsFailed();
  const bool onScreen = m_State == kStateResultsOnScreen;
  if (IUIText* text = m_pSuccessFailure) {
    if (failed) {
      text->SetText(IsNetworkGame() && mode.IsTooFewPlayers() ? "&NotEnoughPlayers&" : "&MENUINGAME_TIMEISUP&");
    } else {
      auto* attack = dynamic_cast<GameModeKelvoTimeAttack*>(&mode);
      // Only a time above the target counts as slower: with a target of 60, a finish of exactly 60
      // still reads as success. A mode that is not a GameModeKelvoTimeAttack has no target here,
      // so a run that has not failed shows success.
      const bool slower = attack && local.GetFinishTime() > attack->GetTargetTime();
      text->SetText(slower ? "" : "&MENUINGAME_SUCCESS&");
    }
    SetShown(text, onScreen);
  }
  if (IUIText* text = m_pFinishingTime) {
    if (failed) {
      text->SetText("");
    } else {
      SetWide(text, Translated("&MENUINGAME_YOUHAVEFINISHEDIN&") + L" " + RaceTime(local.GetFinishTime()));
    }
    SetShown(text, onScreen);
  }
}

void MenuInGameResultSimpleRace::FillRowTime(GameModeKelvo& mode, RaceCar& racer, Row& row) {
  const int type = mode.GetGameModeType();
  if (!IsNetworkGame()) {
    SetWide(row.time, type == race_mode::kModeArena ? std::to_wstring(racer.GetGateCount()) : FinishTimeText(racer));
    return;
  }
  IRaceNetPlayer* record = NetRecordOf(racer);
  if (!record) return;
  // A record without a race vehicle turns the name grey and shows the icon, but the time cell is
  // still filled below.
  if (!record->GetRaceVehicle()) {
    SetShown(row.disconnected, true);
    SetColour(row.name, kGoneColour);
  }
  // The score modes come first, so points or gates are shown even for a rider who ran out of time.
  if (type == kModeCaptureTheFlag || type == kModeCaptureTheFlagTeam) {
    SetWide(row.time, Widened(FloatToString(record->GetPoints()).c_str()));
  } else if (type == race_mode::kModeArena) {
    SetWide(row.time, std::to_wstring(racer.GetGateCount()));
  } else if (record->HasRanOutOfTime()) {
    SetWide(row.time, Widened(kNoTime));
  } else {
    SetWide(row.time, FinishTimeText(racer));
  }
}

// Fills rows in finishing order, then reworks the last two if the player is further back, and
// finally marks the player's own row. The return value is the number of leading rows Update must
// leave alone.
int MenuInGameResultSimpleRace::FillRaceTable(GameModeKelvo& mode, RaceCar& local) {
  // A negative place is treated as first, which keeps the row index below in range.
  const int place = std::max(local.GetPlace(), 0);
  int filled = 0;
  for (int index = 0; index < kRowCount && index < mode.GetRacerCount(); ++index) {
    auto* racer = dynamic_cast<RaceCar*>(mode.GetRacerAtPlace(index));
    // Stops at the first racer without a finish time, so the filled rows have no holes.
    if (!racer || !racer->HasFinishTime()) break;
    Row& row = m_Rows[index];
    if (row.name) {
      if (row.place) row.place->SetTextExplicit(PlaceText(index).c_str());
      SetWide(row.name, racer->GetRacerName());
      // The colour has to be set before FillRowTime, which may turn the name grey; the other way
      // round the grey would be lost.
      for (IUIText* text : {row.name, row.time, row.place, row.suffix}) SetColour(text, kRaceColour);
      FillRowTime(mode, *racer, row);
      if (row.suffix) row.suffix->SetText("");
      SetShown(row.background, true);
      SetShown(row.flashBackground, true);
    }
    SetRowPlayerId(static_cast<uint32_t>(index), PlayerIdOf(*racer));
    filled = index + 1;
  }
  // For a player at place 8 with six finishers listed, rows 0 to 3 keep the first four, row 4
  // becomes "..." and row 5 reads "9. " with the player's name. Place 5 still fits the table and
  // skips this.
  if (place >= kRowCount && m_Rows[4].name && m_Rows[5].name) {
    Row& gap = m_Rows[4];
    if (gap.place) gap.place->SetText("");
    gap.name->SetTextExplicit(L"...");
    SetColour(gap.name, kRaceColour);
    for (IUIText* text : {gap.suffix, gap.time}) {
      if (text) text->SetText("");
    }
    // The loop above may have put the fifth racer here, so that racer's icon and id have to go as
    // well.
    SetShown(gap.disconnected, false);
    SetRowPlayerId(4, 0);
    Row& own = m_Rows[5];
    if (own.place) own.place->SetTextExplicit(PlaceText(place).c_str());
    SetWide(own.name, local.GetRacerName());
    SetWide(own.time, mode.GetGameModeType() == race_mode::kModeArena ? std::to_wstring(local.GetGateCount())
                                                                       : FinishTimeText(local));
    if (own.suffix) own.suffix->SetText("");
    SetShown(own.disconnected, false);
    const IRaceNetPlayer* record = GameModeKelvo::GetLocalNetRecord();
    SetRowPlayerId(5, record ? static_cast<uint64_t>(record->GetPlayerId()) : 0);
    // Returning kRowCount stops Update from clearing anything, so rows the loop left empty must be
    // cleared here.
    for (int row = filled; row < 4; ++row) ClearRow(row);
    filled = kRowCount;
  }
  const IRaceNetPlayer* localRecord = IsNetworkGame() ? GameModeKelvo::GetLocalNetRecord() : nullptr;
  // A network race asks the player's own record, since one rider can run out of time while others
  // finish; offline the mode's failure decides.
  const bool dnf = IsNetworkGame() ? localRecord && localRecord->HasRanOutOfTime() : mode.IsFailed();
  Row& own = m_Rows[place >= kRowCount ? 5 : place];
  // Runs last so the player's colour wins over the race colour and the grey of a disconnected
  // racer.
  SetColour(own.name, kLocalColour);
  SetColour(own.time, kLocalColour);
  if (place < kRowCount) SetColour(own.place, kLocalColour);
  if (dnf) {
    // Replaces whatever the row held, including a gate count or points.
    SetWide(own.time, Widened(kNoTime));
    if (own.suffix) own.suffix->SetText("");
  }
  UpdatePositionGroup(place, 0);
  return filled;
}
