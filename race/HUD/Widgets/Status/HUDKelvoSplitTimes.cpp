/*
 * Shows how far apart the racers around the viewed one are, as three rows of place and gap or as a
 * six-row list, depending on the game mode. Update drives it: it shows or hides the component,
 * notes whether the viewed vehicle changed, then hands over to UpdateGapRows or UpdateList. Gap
 * rows are worked out afresh on each call, with EstimateTimeGap standing in for racers still
 * riding. Lap rows of the list pass through a cache keyed by racer, so unchanged ones are not set
 * again. OnInit must come first, as it binds the elements and creates the list's rows.
 */
#include "race/HUD/Widgets/Status/HUDKelvoSplitTimes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/HUD/RaceTimeText.h"
#include "race/RaceCar/RaceCar.h"
#include "ui/Widgets/Race/KelvoListBox.h"
#include "ui/Widgets/Race/UIButtonListBoxKelvo.h"

CRTTIGameScript<HUDKelvoSplitTimes> HUDKelvoSplitTimes::s_RTTI("HUDKelvoSplitTimes", HUDKelvoSplitTimes::kClassId,
                                                               &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
constexpr vec4 kSplitRowRed(209.0f / 255.0f, 24.0f / 255.0f, 21.0f / 255.0f, 1.0f);
constexpr vec4 kSplitRowWhite(1.0f, 1.0f, 1.0f, 1.0f);
// Seconds a unit of the racing line is worth at racing pace.
constexpr float kSplitSecondsPerLineUnit = 0.00036f;
// The list's best lap reads as none from an hour on.
constexpr float kSplitNoLapShown = 3599.999f;
// Both values go into textPosFlags: the first with lap times and arena gaps, the second with the
// arena leader's target count.
constexpr int kSplitListFlagsTime = 0x42;
constexpr int kSplitListFlagsTargets = 0x12;

// Widens byte by byte, which is right only for plain ASCII such as the printed numbers passed in
// here.
std::wstring SplitWiden(const char* text) { return std::wstring(text, text + std::strlen(text)); }

std::wstring SplitPrinted(const char* format, float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
  return SplitWiden(buffer);
}

// " m:ss.t" of a running or finished leader's time.
std::wstring SplitLeaderClock(float seconds) {
  // Both parts are cut off, not rounded, so the clock never runs ahead: 65.38 gives whole 65 and
  // tenths 653 % 10 = 3, printed as " 1:05.3".
  const int whole = static_cast<int>(seconds);
  const int tenths = static_cast<int>(seconds * 10.0f) % 10;
  std::wstring text = L" " + std::to_wstring(whole / 60) + L":";
  if (whole % 60 < 10) text += L"0";
  return text + std::to_wstring(whole % 60) + L"." + std::to_wstring(tenths);
}

// These two tests decide the layout. A mode that passes neither gets no component at all, in
// ShowComponent as well as in Update.
bool SplitShowsGapRows(int type) { return type == 0 || type == race_mode::kModeStuntChallenge; }
bool SplitShowsList(int type) { return type == race_mode::kModeFreeRace || type == race_mode::kModeArena; }
}  // namespace

// Turns a difference in progress into seconds through the length of the whole race. With a line of
// 20000 units, a leader at 0.50 and a racer at 0.45 are 1000 units apart, which gives 0.36 s.
// Without a mode or a path manager the gap is 0.
float EstimateTimeGap(float leaderProgress, float racerProgress, float raceTime, float leaderFinish) {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return 0.0f;
  IRacePathManager* path = mode->GetPathManager();
  if (!path) return 0.0f;
  const float line = static_cast<float>(mode->GetLoopsToFinish()) * path->GetLapLength();
  // Once the leader has finished, his time is compared with the racer's projected finish, so the
  // result is negative for a racer who will arrive later. Finish 90, clock 92 and 5000 units left
  // give 90 - 93.8 = -3.8; WriteGapRow drops the sign.
  const float gap = leaderFinish > 0.0f
                        ? leaderFinish - (raceTime + line * (1.0f - racerProgress) * kSplitSecondsPerLineUnit)
                        : line * (leaderProgress - racerProgress) * kSplitSecondsPerLineUnit;
  return raceTime < gap ? raceTime : gap;
}

void HUDKelvoSplitTimes::OnInit() {
  static const char* const kPlaces[3] = {"ID_P1", "ID_P2", "ID_P3"};
  static const char* const kGaps[3] = {"ID_P1R", "ID_P2R", "ID_P3R"};
  for (int i = 0; i < 3; ++i) {
    m_Place[i] = BindElement<IUIText>(kPlaces[i]);
    m_Gap[i] = BindElement<IUIText>(kGaps[i]);
  }
  m_GapBackground = BindElement<IUIImage>("ID_CMP_BCKG");
  m_ListBackground = BindElement<IUIImage>("ID_TIMES_EX_BCKG");
  m_ListTopBackground = BindElement<IUIImage>("I_TIMES_EX_BG_TOP3");
  m_List = BindElement<KelvoListBox>("ID_TIMES_EX");
  if (m_List) {
    m_List->SetItemsKeepTextScale(true);
    m_List->SetVisibleRowCount(10, true);
    for (UIButtonListBoxKelvo*& row : m_Rows) {
      // The cast leaves a null row if the template yields another type of item; UpdateListRow
      // skips such rows.
      row = dynamic_cast<UIButtonListBoxKelvo*>(m_List->AddPlainItem(kRowTemplate));
      if (row) row->m_SpecialIconType = UIButtonListBoxKelvo::kHudTimesInfo;
    }
  }
  HUDComponent::OnInit();
}

void HUDKelvoSplitTimes::ShowComponent() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  const int type = mode->GetGameModeType();
  if (!SplitShowsGapRows(type) && !SplitShowsList(type)) return;
  m_Shown = true;
  HUDComponent::ShowComponent();
  // The layout is applied after the base call, so its choice of visible elements is the last word.
  SetModeLayout(type);
}

void HUDKelvoSplitTimes::Hide() {
  m_Shown = false;
  HUDComponent::Hide();
}

void HUDKelvoSplitTimes::SetModeLayout(int type) {
  const bool list = SplitShowsList(type);
  for (IUIElement* element : {static_cast<IUIElement*>(m_ListBackground), static_cast<IUIElement*>(m_List),
                              static_cast<IUIElement*>(m_ListTopBackground)}) {
    if (element) element->SetVisible(list);
  }
  if (m_GapBackground) m_GapBackground->SetVisible(!list);
  for (int i = 0; i < 3; ++i) {
    if (m_Place[i]) m_Place[i]->SetVisible(!list);
    if (m_Gap[i]) m_Gap[i]->SetVisible(!list);
  }
}

void HUDKelvoSplitTimes::Update() {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!mode) return;
  const int type = mode->GetGameModeType();
  if (mode->GetRacerCount() <= 1 || (!SplitShowsGapRows(type) && !SplitShowsList(type))) {
    if (m_Shown) Hide();
    return;
  }
  if (!m_Shown) ShowComponent();
  RaceCar* viewed = mode->GetViewedVehicle();
  // Must be compared before m_LastViewed is overwritten. UpdateListRow needs it because a camera
  // change alters the highlight even where place and lap time stay the same.
  m_ViewedChanged = viewed != m_LastViewed;
  m_LastViewed = viewed;
  if (SplitShowsList(type)) {
    UpdateList(*mode);
  } else {
    UpdateGapRows(*mode);
  }
}

void HUDKelvoSplitTimes::UpdateGapRows(GameModeKelvo& mode) {
  RaceCar* viewed = mode.GetViewedVehicle();
  if (!viewed) return;
  IRaceModeRacer* leader = mode.GetRacerAtPlace(0);
  const int place = viewed->GetPlace();
  // Places count from 0, so the leader has nobody in rows[0] and the last racer nobody in rows[2].
  IRaceModeRacer* rows[3] = {mode.GetRacerAtPlace(place - 1), viewed, mode.GetRacerAtPlace(place + 1)};
  if (!rows[0] && !rows[2]) return;
  if (!leader) return;
  const bool leaderFinished = leader->GetFinishTime() > 0.0f;
  // The first and the last of the field keep three racers in sight: the
  // two behind the leader, the two ahead of the last.
  if (!rows[2] && mode.GetRacerCount() > 2) {
    IRaceModeRacer* ahead = rows[0];
    // For the last of five, places 3, 4 and none become 2, 3 and 4. With only two racers nothing
    // moves and the third row is written blank.
    rows[0] = mode.GetRacerAtPlace(place - 2), rows[1] = ahead, rows[2] = viewed;
  }
  if (!rows[0]) {
    IRaceModeRacer* behind = rows[2];
    // The leader moves to the top row: none, 0 and 1 become 0, 1 and 2. The third is null in a
    // field of two.
    rows[0] = viewed, rows[1] = behind, rows[2] = mode.GetRacerAtPlace(place + 2);
  }
  for (int i = 0; i < 3; ++i) {
    const vec4& colour = rows[i] == viewed ? kSplitRowRed : kSplitRowWhite;
    if (m_Place[i]) m_Place[i]->SetTextColor(colour);
    if (m_Gap[i]) m_Gap[i]->SetTextColor(colour);
  }
  for (int i = 0; i < 3; ++i) WriteGapRow(mode, i, rows[i], leader, leaderFinished);
}

void HUDKelvoSplitTimes::WriteGapRow(GameModeKelvo& mode, int row, IRaceModeRacer* racer, IRaceModeRacer* leader,
                                     bool leaderFinished) {
  if (!racer) {
    SetTextIfChanged(m_Place[row], L"");
    SetTextIfChanged(m_Gap[row], L"");
    return;
  }
  SetTextIfChanged(m_Place[row], (std::to_wstring(racer->GetPlace() + 1) + L".").c_str());
  if (!m_Gap[row]) return;
  std::wstring gap;
  if (mode.GetGameModeType() == race_mode::kModeStuntChallenge) {
    // In the stunt challenge the leader's row shows his score and the others the points they lack:
    // 9500 against 12000 reads " -2500", and a tie reads "---".
    if (racer->GetPlace() == 0) {
      gap = L" " + SplitPrinted("%.0f", racer->GetScore());
    } else {
      const float behind = leader->GetScore() - racer->GetScore();
      gap = behind == 0.0f ? std::wstring(L"---") : L" -" + SplitPrinted("%.0f", behind);
    }
  } else if (racer->GetPlace() == 0) {
    gap = SplitLeaderClock(leaderFinished ? leader->GetFinishTime() : mode.GetRaceTime());
  } else {
    // Two real finish times give an exact gap; otherwise it is estimated. The -1 tells
    // EstimateTimeGap that the leader is still riding, since it tests for a time above 0.
    const float seconds =
        racer->HasFinished()
            ? std::fabs(racer->GetFinishTime() - leader->GetFinishTime())
            : std::fabs(EstimateTimeGap(mode.GetRacerProgress(leader), mode.GetRacerProgress(racer),
                                        mode.GetRaceTime(), leaderFinished ? leader->GetFinishTime() : -1.0f));
    gap = L" +" + SplitPrinted("%.1f", seconds) + L"s";
  }
  SetTextIfChanged(m_Gap[row], gap.c_str());
}

void HUDKelvoSplitTimes::UpdateList(GameModeKelvo& mode) {
  RaceCar* viewed = mode.GetViewedVehicle();
  if (!viewed || !m_List) return;
  // The top three keep the first three rows, and the other three end with the viewed racer once he
  // is far enough back. At place 7, counted from 0, they show 5, 6 and 7; the lower bound of 3
  // stops any of the top three from appearing twice.
  const int first = std::max(viewed->GetPlace() - 2, 3);
  for (int row = 0; row < 3; ++row) UpdateListRow(mode, row, row, viewed);
  for (int row = 3; row < kRowButtons; ++row) UpdateListRow(mode, row, first + row - 3, viewed);
}

void HUDKelvoSplitTimes::UpdateListRow(GameModeKelvo& mode, int row, int place, RaceCar* viewed) {
  UIButtonListBoxKelvo* button = m_Rows[row];
  if (!button) return;
  IRaceModeRacer* racer = mode.GetRacerAtPlace(place);
  if (!racer) {
    button->SetVisible(false);
    return;
  }
  const IRaceNetPlayer* record = mode.GetNetRecord(racer);
  const float best = record ? record->GetBestTime() : -1.0f;
  // A racer without a net record gets -1 and keeps his row, while a record whose best time is
  // exactly 0 hides it.
  if (record && best == 0.0f) {
    button->SetVisible(false);
    return;
  }
  button->SetVisible(true);
  HudTimesInfo info;
  info.place = place;
  info.name = racer->GetRacerName();
  // This marks the racer under the camera, who need not be the one playing on this machine.
  info.localPlayer = racer == viewed;
  if (mode.GetGameModeType() == race_mode::kModeArena) {
    IRaceModeRacer* leader = mode.GetRacerAtPlace(0);
    if (racer == leader) {
      auto* car = dynamic_cast<RaceCar*>(racer);
      // A finished leader shows the full target count, whatever his gate count says.
      const int count = racer->HasFinished() || !car ? mode.GetTargetCount() : car->GetGateCount();
      info.time = std::wstring(TranslateKey("&HUD_TARGETS&").c_str()) + L": " + std::to_wstring(count) + L"/" +
                  std::to_wstring(mode.GetTargetCount());
      info.textPosFlags = kSplitListFlagsTargets;
    } else {
      info.time = L"+" + SplitPrinted("%.1f", std::fabs(mode.GetTimeGap(racer, leader))) + L"s";
      info.textPosFlags = kSplitListFlagsTime;
    }
  } else {
    // Only lap rows can be skipped, as arena gaps and counts keep moving. The row was made visible
    // above, so leaving here keeps its earlier contents on screen.
    if (!m_ViewedChanged && !HasRowChanged(racer, place, best)) return;
    info.time = best > 0.0f && best < kSplitNoLapShown ? std::wstring(FormatRaceTime(best, 1).c_str()) : L"--:--.--";
    info.textPosFlags = kSplitListFlagsTime;
  }
  button->SetHudTimesInfo(std::move(info));
}

// Reports a change once and stores the new state in the same step, so a second call with the same
// values returns false. A racer not seen before counts as changed.
bool HUDKelvoSplitTimes::HasRowChanged(IRaceModeRacer* racer, int place, float best) {
  auto found = std::find_if(m_RowCache.begin(), m_RowCache.end(),
                            [racer](const RowRecord& record) { return record.racer == racer; });
  if (found == m_RowCache.end()) {
    // Grows in larger steps than one entry at a time: a full capacity of 0 becomes 32, and 32
    // becomes 72.
    if (m_RowCache.size() == m_RowCache.capacity()) m_RowCache.reserve(m_RowCache.capacity() * 10 / 8 + 32);
    m_RowCache.push_back({racer, best, place});
    return true;
  }
  if (found->place == place && found->best == best) return false;
  found->place = place;
  found->best = best;
  return true;
}
