// The twelve rows of the twelve-row result screen: built once from the
// layout's template row, refilled from the race's racers, revealed one by
// one, and closed with a flash on the player's own row.
#include "race/Menus/Results/Tarsk2MenuInGameResultSimpleRace.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "platform/filesystem/crash_log.h"
#include "platform/engine/ui/ui_element.h"
#include "race/GameModes/Challenges/GameModeKelvoTimeAttack.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/RaceNetPlayer.h"
#include "race/HUD/RaceTimeText.h"
#include "race/Menus/Results/ResultTableText.h"
#include "race/Network/NetPlayerKelvo.h"
#include "race/RaceCar/RaceCar.h"

namespace {

using namespace result_text;

// Shared by the whole file, not held per menu object. UpdateRevealAnimation adds the frame time on
// each call; -1 is the resting start, and FillTable moves it to 0 or 0.25 when the displayed table
// changes.
float g_Tarsk2RevealTimer = -1.0f;
float g_Tarsk2WidestDriverName = 0.0f;
// Raised by FillRacerRow when a shown text differs from what it replaced, and lowered only by
// OnTableChanged, so a change stays on record over several refills.
bool g_Tarsk2TableChanged = false;

// The order is fixed: three normal texts, then the player's three in the same column order.
// LayoutRow picks them by index, so a new order here must be matched there.
constexpr const char* kTarsk2Templates[6] = {"SingleResult.Position",        "SingleResult.Driver",
                                             "SingleResult.Time",            "SingleResult.Position_Player",
                                             "SingleResult.Driver_Player",   "SingleResult.Time_Player"};
constexpr float kTarsk2RevealStart = 0.5f;
// Row n enters at 0.5 + n / 20 on the reveal timer, so row 0 enters at 0.5 and row 11 at 1.05.
constexpr float kTarsk2RowsPerSecond = 20.0f;
constexpr float kTarsk2StandingsRevealStart = 0.25f;
constexpr float kTarsk2SplashAfter = 3.5f;
constexpr float kTarsk2SplashHold = 1.0f;
constexpr float kTarsk2NoLap = 900.0f;
constexpr int kTarsk2HeaderNarrow = 16;
constexpr int kTarsk2HeaderFits = 32;
constexpr int kTarsk2TimeHeaderNarrow = 64;

std::wstring Tarsk2Number(long value) { return std::to_wstring(value); }

}  // namespace

float Tarsk2MenuInGameResultSimpleRace::GetRevealTimer() { return g_Tarsk2RevealTimer; }
float Tarsk2MenuInGameResultSimpleRace::GetWidestDriverName() { return g_Tarsk2WidestDriverName; }
bool Tarsk2MenuInGameResultSimpleRace::IsTableChanged() { return g_Tarsk2TableChanged; }
void Tarsk2MenuInGameResultSimpleRace::ResetTableSharedValues(float widestDriverName) {
  g_Tarsk2RevealTimer = -1.0f;
  g_Tarsk2WidestDriverName = widestDriverName;
}
void Tarsk2MenuInGameResultSimpleRace::OnTableChanged() { g_Tarsk2TableChanged = false; }

std::wstring Tarsk2UpperCased(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

int GetRacePointsForPlace(RaceCar* racer) { return GetRacerPoints(racer); }

// ---- building ----------------------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::BuildRows() {
  IUIText* templates[6] = {};
  for (int i = 0; i < 6; ++i) {
    templates[i] = dynamic_cast<IUIText*>(FindElement(kTarsk2Templates[i], true));
    if (!templates[i]) {
      // A layout without the whole template row gets an empty table rather
      // than rows with holes.
      CrashLogWarning("Tarsk2MenuInGameResultSimpleRace: the layout lacks \"%s\"; the table stays empty\n",
                      kTarsk2Templates[i]);
      // FillTable tests this flag and returns at once, so no row is written after a failed build.
      m_bRowsBuilt = false;
      return;
    }
  }
  // Row 0 is the template row itself, and index 0 adds no offset, so the templates are still at
  // their layout place when the clones for rows 1 to 11 are taken.
  LayoutRow(m_Rows[0], templates, 0);
  for (int index = 1; index < kRowCount; ++index) {
    IUIText* clones[6] = {};
    for (int i = 0; i < 6; ++i) clones[i] = dynamic_cast<IUIText*>(templates[i]->Clone(templates[i]->GetParent()));
    LayoutRow(m_Rows[index], clones, index);
  }
  m_bRowsBuilt = true;
}

void Tarsk2MenuInGameResultSimpleRace::SetHeaders() {
  const auto header = [](IUIText* text, const char* key, int narrowFlags) {
    if (!text) return;
    SetWide(text, Tarsk2UpperCased(Translated(key)));
    if (narrowFlags == 0) return;
    float width = 0.0f;
    float height = 0.0f;
    // The text must be set before this measurement. A header exactly as wide as its box counts as
    // fitting, because the test is a strict less-than.
    text->GetTextExtentReal(width, height);
    text->SetTextPosFlags(text->GetSizeX() < width ? narrowFlags : kTarsk2HeaderFits);
  };
  header(m_pPositionHeader, "&MInGameResult_Position&", kTarsk2HeaderNarrow);
  header(m_pDriverHeader, "&MInGameResult_Driver&", 0);
  header(m_pTimeHeader, "&MInGameResult_RaceTime&", kTarsk2TimeHeaderNarrow);
}

void Tarsk2MenuInGameResultSimpleRace::LayoutRow(Row& row, IUIText* const texts[6], int index) {
  row.position = texts[0];
  row.driver = texts[1];
  row.time = texts[2];
  row.ownPosition = texts[3];
  row.ownDriver = texts[4];
  row.ownTime = texts[5];
  // The position column steps by its own height, the others by the driver's.
  const std::pair<IUIText*, IUIText*> columns[3] = {
      {row.position, row.ownPosition}, {row.driver, row.ownDriver}, {row.time, row.ownTime}};
  const float heights[3] = {row.position ? row.position->GetSizeY() : 0.0f, row.driver ? row.driver->GetSizeY() : 0.0f,
                            row.driver ? row.driver->GetSizeY() : 0.0f};
  for (int c = 0; c < 3; ++c) {
    IUIText* normal = columns[c].first;
    IUIText* own = columns[c].second;
    if (!normal) continue;
    vec3 at = normal->GetRelativePos();
    // The offset is added to the text's present position, so a row must be laid out only once: a
    // second pass with index 3 would move it three more steps down.
    at.y += static_cast<float>(index) * kRowSpacing * heights[c];
    normal->SetRelativePos(at);
    normal->MoveTop();
    if (own) {
      own->SetRelativePos(at);
      own->MoveTop();
    }
  }
}

// ---- filling -----------------------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::ClearRow(Row& row) {
  for (IUIText* text : {row.position, row.driver, row.time, row.ownPosition, row.ownDriver, row.ownTime}) {
    if (text) text->ClearText();
  }
}

void Tarsk2MenuInGameResultSimpleRace::PlayRowFrame(Row& row, const char* frame) {
  if (!row.position || !row.ownPosition) return;
  for (IUIText* text : {row.ownPosition, row.ownDriver, row.ownTime, row.position, row.driver, row.time}) {
    if (text) text->JumpToNamedFrame(text->GetNFIdByName(frame), 0.0);
  }
}

void Tarsk2MenuInGameResultSimpleRace::ResetRowAnimations() {
  for (Row& row : m_Rows) HideRowAnimation(row);
}

// Picks the normal or the player's trio, writes place, name and result into it, and raises the
// changed flag if one of the three texts is new. The result column is chosen by display state
// first, then disqualification, then game mode.
void Tarsk2MenuInGameResultSimpleRace::FillRacerRow(Row& row, RaceCar* racer, int number, int type, bool own) {
  if (!racer) return;
  IUIText* shown[3] = {own ? row.ownPosition : row.position, own ? row.ownDriver : row.driver,
                       own ? row.ownTime : row.time};
  IUIText* hidden[3] = {own ? row.position : row.ownPosition, own ? row.driver : row.ownDriver,
                        own ? row.time : row.ownTime};
  // A row may hold the player in one fill and someone else in the next, so both trios are set
  // every time; otherwise two texts could overlap in one cell.
  for (IUIText* text : shown) SetShown(text, true);
  for (IUIText* text : hidden) SetShown(text, false);
  IUIText* P = shown[0];
  IUIText* D = shown[1];
  IUIText* T = shown[2];
  const std::wstring before[3] = {P ? P->GetShownText() : L"", D ? D->GetShownText() : L"",
                                  T ? T->GetShownText() : L""};

  SetWide(P, Tarsk2Number(number));
  if (D) {
    // Back to full size first, or a short name would keep the shrink of the longer name that stood
    // here before.
    D->SetFontScale(1.0f);
    const std::wstring name = racer->GetRacerName();
    float width = 0.0f;
    float height = 0.0f;
    D->GetTextExtentOf(name, width, height);
    const float widest = GetWidestDriverName();
    // With a limit of 150, a name measuring 200 is drawn at scale 0.75, and one measuring 120
    // stays at 1.
    if (width > widest && width > 0.0f) D->SetFontScale(widest / width);
    SetWide(D, name);
  }

  GameModeKelvo* mode = RaceMode();
  const IRaceNetPlayer* record = mode ? mode->GetNetRecord(racer) : nullptr;
  const bool outOfTime = record && record->HasRanOutOfTime();
  const bool disqualified = racer->AreResultsNotCounted();
  const Tarsk2MenuInGameResultSimpleRace* live = GetLive();
  const int display = live ? live->GetDisplayState() : kRaceResults;
  bool stillRacing = false;
  std::wstring time;
  if (display == kSeriesStandings) {
    // Points show only once the racer has a finish time. Both other texts, out of time and still
    // racing, are dimmed.
    if (racer->HasFinishTime()) {
      time = Tarsk2Number(GetSeriesPoints(racer));
    } else {
      time = Translated(outOfTime ? "&MInGameResult_Dnf&" : "&MResultInfo_StillRacing&");
      stillRacing = true;
    }
  } else if (type != race_mode::kModeFreeRace && (disqualified || outOfTime)) {
    // Free race does not come here, because a best lap still counts there; its own branch falls
    // back to this text only when no lap was set.
    time = Translated("&MInGameResult_Dnf&");
  } else if (type == race_mode::kModeStuntChallenge) {
    // Truncated, not rounded: 1234.9 shows as 1234.
    time = Tarsk2Number(static_cast<long>(std::trunc(racer->GetScore())));
    stillRacing = !racer->IsFinishedMarked();
  } else if (type == race_mode::kModeFreeRace) {
    if (!mode) {
      time = L"FREE_RACE ERROR";
    } else {
      const float best = mode->GetRacerBestLapTime(racer);
      if (best < kTarsk2NoLap) {
        time = RaceTime(best);
      } else {
        time = (disqualified || outOfTime) ? Translated("&MInGameResult_Dnf&") : L"---";
      }
    }
  } else if (type == race_mode::kModeFlag) {
    const auto* player = dynamic_cast<const NetPlayer*>(racer->GetNetPlayer());
    time = player ? Tarsk2Number(static_cast<long>(std::trunc(player->GetScore()))) : L"FLAG ERROR";
  } else if (type == race_mode::kModeEliminator || type == race_mode::kModeEliminatorMultiplayer) {
    // Elimination is tested first, so an eliminated racer who also has a finish time is still
    // shown as eliminated.
    if (mode && mode->IsEliminated(racer)) {
      time = Translated("&MResultInfo_Eliminated&");
    } else if (racer->GetFinishTime() > 0.0f) {
      time = RaceTime(racer->GetFinishTime());
    } else {
      time = Translated("&MResultInfo_StillRacing&");
      stillRacing = true;
    }
  } else {
    float seconds = racer->GetFinishTime();
    auto* attack = type == race_mode::kModeTimeAttack ? dynamic_cast<GameModeKelvoTimeAttack*>(mode) : nullptr;
    if (attack && attack->IsGhostRacer(racer)) seconds = attack->GetTargetTime();
    if (seconds > 0.0f) {
      time = RaceTime(seconds);
    } else {
      time = Translated("&MResultInfo_StillRacing&");
      stillRacing = true;
    }
  }
  SetWide(T, time);

  if (row.position && row.driver && row.time) {
    // The colour is written on every fill, so a row dimmed while its racer was driving goes back
    // to full brightness after the finish. It applies to the normal trio; the player's own texts
    // get no colour here.
    const float c = stillRacing ? kStillRacingDim : 1.0f;
    for (IUIText* text : {row.position, row.driver, row.time}) text->SetTextColor(vec4(c, c, c, 1.0f));
  }
  const std::wstring after[3] = {P ? P->GetShownText() : L"", D ? D->GetShownText() : L"",
                                 T ? T->GetShownText() : L""};
  for (int i = 0; i < 3; ++i) {
    if (before[i] != after[i]) g_Tarsk2TableChanged = true;
  }
}

// Online, the points carried on the network player are added to those of this race. Offline, the
// event's list of points is summed by racer name. No racer, or a network player of another type,
// gives 0.
int Tarsk2MenuInGameResultSimpleRace::GetSeriesPoints(RaceCar* racer) const {
  if (!racer) return 0;
  if (InNetworkGame()) {
    const auto* player = dynamic_cast<const NetPlayerKelvo*>(racer->GetNetPlayer());
    if (!player) return 0;
    return player->m_ReplicatedCustomTournamentPoints + GetRacePointsForPlace(racer);
  }
  int sum = 0;
  for (int points : EventRacerPoints(racer->GetRacerName())) sum += points;
  return sum;
}

void Tarsk2MenuInGameResultSimpleRace::FillTable() {
  GameModeKelvo* mode = RaceMode();
  if (!mode || !m_bRowsBuilt) return;
  const int count = std::min(mode->GetRacerCount(), kRowCount);
  const int type = mode->GetGameModeType();
  RaceCar* own = OwnVehicle();
  if (m_DisplayState == kSeriesStandings) {
    // Only the first fill after a switch to the standings restarts the reveal; later refills
    // change texts while the animation runs on. Starting at 0.25, the first row enters 0.25 later,
    // against 0.5 for the race results.
    if (m_DrawnState != kSeriesStandings) {
      m_DrawnState = kSeriesStandings;
      ResetRowAnimations();
      g_Tarsk2RevealTimer = kTarsk2StandingsRevealStart;
    }
    std::vector<std::pair<RaceCar*, int>> standings;
    for (int i = 0; i < count; ++i) {
      auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(i));
      standings.emplace_back(racer, GetSeriesPoints(racer));
    }
    // Stable, so ties keep the race order: points of 8, 10 and 10 for the first three places give
    // the order 2, 3, 1.
    std::stable_sort(standings.begin(), standings.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (int k = 0; k < static_cast<int>(standings.size()); ++k) {
      RaceCar* racer = standings[static_cast<size_t>(k)].first;
      if (!racer) continue;
      FillRacerRow(m_Rows[k], racer, k + 1, type, racer == own);
      if (racer == own) m_OwnRow = k;
    }
  } else {
    if (m_DrawnState != m_DisplayState) {
      m_DrawnState = m_DisplayState;
      ResetRowAnimations();
      g_Tarsk2RevealTimer = 0.0f;
    }
    for (int i = 0; i < count; ++i) {
      auto* racer = dynamic_cast<RaceCar*>(mode->GetRacerAtPlace(i));
      if (!racer) continue;
      FillRacerRow(m_Rows[i], racer, i + 1, type, racer == own);
      if (racer == own) m_OwnRow = i;
    }
  }
  for (int i = count; i < kRowCount; ++i) ClearRow(m_Rows[i]);
}

// ---- the reveal --------------------------------------------------------------------------------

void Tarsk2MenuInGameResultSimpleRace::UpdateRevealAnimation() {
  const float step = GetTimeDelta();
  const float before = g_Tarsk2RevealTimer;
  g_Tarsk2RevealTimer += step;
  const float now = g_Tarsk2RevealTimer;
  if (now >= kTarsk2RevealStart) {
    // Each row enters once, even when a slow frame covers several. Going from 0.56 to 0.66, last
    // is int(3.2) = 3 and first is int(1.2) + 1 = 2, so rows 2 and 3 start now.
    const int last = static_cast<int>((now - kTarsk2RevealStart) * kTarsk2RowsPerSecond);
    const int first =
        before < kTarsk2RevealStart ? 0 : static_cast<int>((before - kTarsk2RevealStart) * kTarsk2RowsPerSecond) + 1;
    for (int row = first; row <= last && row < kRowCount; ++row) {
      if (row == 0) SoundPlaySound2D(this, "RACE_RESULTS.wav", false, 1.0f, 3, 0);
      PlayRowFrame(m_Rows[row], row == m_OwnRow ? "TransInAnimPlayer" : "TransInAnimAI");
    }
  }
  GameModeKelvo* mode = RaceMode();
  bool allFinished = true;
  if (mode && mode->GetGameModeType() != race_mode::kModeFreeRace) {
    for (int i = 0; i < mode->GetRacerCount(); ++i) {
      IRaceModeRacer* racer = mode->GetRacer(i);
      if (racer && !racer->HasFinished()) allFinished = false;
    }
  }
  const bool crossedSplashTime = before <= kTarsk2SplashAfter && kTarsk2SplashAfter < now;
  // -1 means no wait is under way, so outside the one frame that passes 3.5 there is nothing to
  // do.
  if (!crossedSplashTime && m_SplashTimer == -1.0f) return;
  if (!allFinished) {
    // Held at 0 while someone is still driving, so the wait of 1 is counted from the last finish.
    m_SplashTimer = 0.0f;
    return;
  }
  bool crossed = false;
  if (m_SplashTimer != -1.0f) {
    // True in one frame only, as when going from 0.99 to 1.01. The timer then grows past the limit
    // and the splash does not repeat.
    crossed = m_SplashTimer < kTarsk2SplashHold && m_SplashTimer + step >= kTarsk2SplashHold;
    m_SplashTimer += step;
  }
  // If all had finished by 3.5 the timer is still -1 and the splash plays at once; otherwise it
  // waits for the crossing. An own row outside the table gets no splash.
  if (m_OwnRow < 0 || m_OwnRow >= kRowCount || (m_SplashTimer != -1.0f && !crossed)) return;
  PlayRowFrame(m_Rows[m_OwnRow], "SplashAnim");
  for (float delay : {0.03f, 0.77f, 1.44f}) CallMethodIn(&g_Tarsk2PlayFlashingSoundOnAnimMethod, delay);
}
