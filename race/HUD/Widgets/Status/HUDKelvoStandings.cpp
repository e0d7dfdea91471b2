/*
 * Keeps a sorted list of racers and draws it as a sliding table, with the viewed racer on a row of
 * his own. AddRacer and RemoveRacer maintain the entries, Update reads their values, sorts them
 * and moves their display positions, and ShowTable places and fills the rows from that result.
 * Update should therefore run before ShowTable, which relies on its order and on the viewed index.
 * The two derived classes supply only the element names, the value, its order and its text.
 */
#include "race/HUD/Widgets/Status/HUDKelvoStandings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/RaceTimeText.h"

CRTTIGameScript<HUDKelvoFRTimes> HUDKelvoFRTimes::s_RTTI("HUDKelvoFRTimes", HUDKelvoFRTimes::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);
CRTTIGameScript<HUDKelvoSCPointsOutput> HUDKelvoSCPointsOutput::s_RTTI("HUDKelvoSCPointsOutput",
                                                                       HUDKelvoSCPointsOutput::kClassId, &NoRTTIFields,
                                                                       &HUDComponent::s_RTTI);

namespace {
constexpr vec4 kStandingsRankWhite(1.0f, 1.0f, 1.0f, 1.0f);
// A best lap from here on is no lap worth a time.
constexpr float kStandingsNoLapTime = 3540.0f;
// Indices into m_Anchor. The last one is not a column: it marks the lower reference point from
// which row step and indent are measured.
enum StandingsAnchor { kStandingsName, kStandingsRank, kStandingsValue, kStandingsDown };

// The top rows lean a full indent aside, easing onto the anchors by the fifth.
float StandingsLean(float position) {
  // The result is a share of the indent, from -1 at position 0 over -0.5625 at 1 and -0.25 at 2 to
  // 0 at 4. The curve reaches 0 exactly where this cut-off begins, so a sliding row does not jump
  // sideways.
  if (position * 0.125f > 0.5f) return 0.0f;
  const float t = 1.0f - 2.0f * position * 0.125f;
  return -(t * t);
}

void StandingsJump(IUIElement* element, int frame) {
  if (element) element->JumpToNamedFrame(frame, 0.0);
}

void StandingsSetText(IUIText* text, const std::wstring& value) {
  if (text) text->SetTextExplicit(value.c_str());
}

template <class T>
T* StandingsFind(IUIElement& root, const std::string& name) {
  // An element that is missing or of another type comes back as null, and the helpers that use it
  // check for that.
  return dynamic_cast<T*>(root.FindElement(name.c_str(), true));
}
}  // namespace

void HUDKelvoStandingsTable::OnInit() {
  const Names& names = GetNames();
  const std::string prefix = names.prefix;
  for (int i = 0; i < kRows; ++i) {
    // Slots are numbered from 1 in the layout: row 0 of the lap table binds FR_TIMES_SLOT1,
    // FR_TIMES_SLOT1_RANK, FR_TIMES_SLOT1_TIME and FR_TIMES_SLOT1_BACK.
    const std::string slot = names.slot + std::to_string(i + 1);
    m_Rows[i] = {StandingsFind<IUIText>(*this, slot), StandingsFind<IUIText>(*this, slot + "_RANK"),
                 StandingsFind<IUIText>(*this, slot + names.valueSuffix), StandingsFind<IUIImage>(*this, slot + "_BACK")};
  }
  const std::string player = names.player;
  m_ViewedRow = {StandingsFind<IUIText>(*this, player), StandingsFind<IUIText>(*this, player + "_RANK"),
                 StandingsFind<IUIText>(*this, player + names.valueSuffix), StandingsFind<IUIImage>(*this, player + "_BACK")};
  m_Header = StandingsFind<IUIImage>(*this, prefix + "_HEADER");
  m_Footer = StandingsFind<IUIImage>(*this, prefix + "_FOOTER");
  m_Background = StandingsFind<IUIImage>(*this, prefix + "_BACKGROUND");
  m_Title = StandingsFind<IUIText>(*this, prefix + "_TEXT");
  m_Reference = StandingsFind<IUIText>(*this, prefix + "_REFERENCE");
  m_ReferenceDown = StandingsFind<IUIText>(*this, prefix + "_REFERENCE_DOWN");
  m_ValueReference = StandingsFind<IUIText>(*this, names.valueReference);
  m_RankReference = StandingsFind<IUIText>(*this, prefix + "_RANK_REFERENCE");
  m_ShowFrame = GetNFIdByName("Show");
  m_HideFrame = GetNFIdByName("Hide");
  HUDComponent::OnInit();
}

void HUDKelvoStandingsTable::Hide() {
  HUDComponent::Hide();
  // These jumps also record the hidden state, without which the next ShowTable would take the
  // elements as already shown and skip its own jumps.
  JumpFrameElements(m_HideFrame);
  for (Row& row : m_Rows) JumpRow(row, m_HideFrame);
  JumpRow(m_ViewedRow, m_HideFrame);
}

void HUDKelvoStandingsTable::JumpFrameElements(int frame) {
  if (m_FrameElementsFrame == frame) return;
  m_FrameElementsFrame = frame;
  for (IUIElement* element : {static_cast<IUIElement*>(m_Title), static_cast<IUIElement*>(m_Background),
                              static_cast<IUIElement*>(m_Reference), static_cast<IUIElement*>(m_ValueReference),
                              static_cast<IUIElement*>(m_RankReference), static_cast<IUIElement*>(m_Header),
                              static_cast<IUIElement*>(m_Footer)}) {
    StandingsJump(element, frame);
  }
}

void HUDKelvoStandingsTable::AddRacer(IRaceModeRacer* racer) {
  // A new racer starts at the bottom with display equal to target, so he does not slide in from
  // the top.
  const float position = static_cast<float>(m_Count);
  m_Entries.push_back({position, position, racer, 0.0f});
  ++m_Count;
}

// Fills the hole with the last entry instead of shifting the rest, so the order is broken until
// the next Update sorts it. An unknown racer changes nothing, and m_Count stays equal to the
// number of entries.
void HUDKelvoStandingsTable::RemoveRacer(IRaceModeRacer* racer) {
  auto found = std::find_if(m_Entries.begin(), m_Entries.end(), [racer](const Entry& e) { return e.racer == racer; });
  if (found == m_Entries.end()) return;
  *found = m_Entries.back();
  m_Entries.pop_back();
  --m_Count;
}

void HUDKelvoStandingsTable::Update(float timeDelta) {
  for (Entry& entry : m_Entries) entry.value = ReadValue(entry.racer);
  // std::sort needs a strict order, so RanksBefore must return false for equal values.
  std::sort(m_Entries.begin(), m_Entries.end(),
            [this](const Entry& a, const Entry& b) { return RanksBefore(a.value, b.value); });
  // Falls back to the first entry when no racer in the list is under the camera.
  m_Viewed = 0;
  const GameModeKelvo* mode = CurrentRaceMode();
  const float step = timeDelta * kRowsPerSecond;
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    Entry& entry = m_Entries[i];
    entry.target = static_cast<float>(i);
    const float left = entry.target - entry.display;
    // Moves at most one step and never past the target. At 10 rows a second, a frame of 0.02 s
    // moves 0.2 rows, so a climb of three places takes 0.3 s.
    entry.display += std::copysign(std::min(std::fabs(left), step), left);
    if (mode && mode->IsViewedVehicle(entry.racer)) m_Viewed = static_cast<int>(i);
  }
}

void HUDKelvoStandingsTable::JumpRow(Row& row, int frame) {
  if (row.frame == frame) return;
  row.frame = frame;
  StandingsJump(row.name, frame), StandingsJump(row.rank, frame), StandingsJump(row.value, frame), StandingsJump(row.back, frame);
}

void HUDKelvoStandingsTable::Place(IUIElement* element, const vec3& anchor, float position, bool aside) {
  if (!element) return;
  // The position may lie between two rows while an entry slides, and the lean follows it smoothly.
  const float lean = aside ? m_Indent * StandingsLean(position) : 0.0f;
  element->SetRelativePos(vec3(anchor.x + lean, anchor.y + position * m_RowStep, anchor.z));
}

void HUDKelvoStandingsTable::PlaceRow(const Row& row, float position, bool aside) {
  Place(row.name, m_Anchor[kStandingsName], position, aside);
  Place(row.rank, m_Anchor[kStandingsRank], position, aside);
  // The back image shares the rank's anchor, since it has no reference element of its own.
  Place(row.back, m_Anchor[kStandingsRank], position, aside);
  Place(row.value, m_Anchor[kStandingsValue], position, aside);
}

void HUDKelvoStandingsTable::FillRow(const Row& row, const Entry& entry, int rank) {
  StandingsSetText(row.name, entry.racer ? entry.racer->GetRacerName() : std::wstring());
  StandingsSetText(row.value, ValueText(entry.value));
  StandingsSetText(row.rank, std::to_wstring(rank + 1) + L".");
}

void HUDKelvoStandingsTable::ShowTable() {
  // The viewed index dates from the last Update, so after a removal it can point past the end;
  // nothing is drawn then.
  if (m_Count <= 0 || m_Viewed >= m_Count) return;
  HUDComponent::ShowComponent();
  const int show = m_ShowFrame;
  const int hide = m_HideFrame;
  JumpRow(m_ViewedRow, show);
  // Jumps the reference elements too, so it comes before their positions are read below.
  JumpFrameElements(show);
  if (m_Title) m_Title->SetText(GetNames().title);
  if (!m_Reference || !m_ReferenceDown || !m_RankReference || !m_ValueReference) return;
  m_Anchor[kStandingsName] = m_Reference->GetRelativePos();
  m_Anchor[kStandingsDown] = m_ReferenceDown->GetRelativePos();
  m_Anchor[kStandingsRank] = m_RankReference->GetRelativePos();
  m_Anchor[kStandingsValue] = m_ValueReference->GetRelativePos();
  // The two references lie nine rows apart, hence the ninth: y values of 100 and 370 give a step
  // of 30.
  m_RowStep = (m_Anchor[kStandingsDown].y - m_Anchor[kStandingsName].y) * 0.11111111f;
  m_Indent = m_Anchor[kStandingsDown].x - m_Anchor[kStandingsName].x;
  const int shown = std::min(m_Count, kRows);
  if (m_Background) m_Background->SetSize(m_Background->GetWidth(), m_RowStep * static_cast<float>(shown));
  if (m_Footer && m_Header) {
    const vec3 header = m_Header->GetRelativePos();
    m_Footer->SetRelativePos(
        vec3(header.x, header.y + m_Header->GetHeight() + m_RowStep * static_cast<float>(shown), header.z));
  }
  for (int i = 0; i < shown; ++i) {
    Row& row = m_Rows[i];
    // The viewed racer is drawn by m_ViewedRow in the same spot, so his ordinary row is hidden to
    // keep him from appearing twice.
    if (i == m_Viewed) {
      JumpRow(row, hide);
      continue;
    }
    JumpRow(row, show);
    FillRow(row, m_Entries[i], i);
    // Placed by the sliding display position, while the rank text comes from the sorted index and
    // changes at once.
    PlaceRow(row, m_Entries[i].display, true);
    if (row.rank) row.rank->SetTextColor(kStandingsRankWhite);
  }
  const Entry& viewed = m_Entries[m_Viewed];
  FillRow(m_ViewedRow, viewed, m_Viewed);
  // A viewed racer beyond ninth is pinned to the last line but keeps his true rank: index 11 sits
  // at position 8 and reads "12.".
  PlaceRow(m_ViewedRow, m_Viewed >= kRows ? 8.0f : viewed.display, true);
  if (m_Viewed >= kRows) {
    // The eighth row becomes the gap marker. This has to follow the loop, which has just filled it
    // with a real racer and does so again on the next call.
    Row& dots = m_Rows[7];
    StandingsSetText(dots.name, L"...");
    StandingsSetText(dots.rank, L"8.");
    StandingsSetText(dots.value, L"");
    PlaceRow(dots, 7.0f, false);
    if (HidesNinthUnderViewed()) JumpRow(m_Rows[8], hide);
  }
  // Clears rows left over when fewer than nine racers remain.
  for (int i = shown; i < kRows; ++i) JumpRow(m_Rows[i], hide);
}

const HUDKelvoStandingsTable::Names& HUDKelvoFRTimes::GetNames() const {
  static const Names names{"FR_TIMES_SLOT", "FR_PLAYER_TIME_SLOT", "FR_TIMES", "_TIME", "FR_TIMES_TIME_REFERENCE",
                           "&FR_BEST_LAPS&"};
  return names;
}

float HUDKelvoFRTimes::ReadValue(IRaceModeRacer* racer) const {
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode ? mode->GetRacerBestLapTime(racer) : 0.0f;
}

std::wstring HUDKelvoFRTimes::ValueText(float value) const {
  // Smaller values rank first, so the large ones shown as dashes also sink to the bottom.
  return value > kStandingsNoLapTime ? std::wstring(L"--:--:--") : std::wstring(FormatRaceTime(value, 2).c_str());
}

const HUDKelvoStandingsTable::Names& HUDKelvoSCPointsOutput::GetNames() const {
  static const Names names{"SC_POINTS_SLOT",  "SC_PLAYER_POINTS_SLOT",      "SC_POINTS",
                           "_POINTS",         "SC_POINTS_POINTS_REFERENCE", "&SC_POINT_STANDINGS&"};
  return names;
}

float HUDKelvoSCPointsOutput::ReadValue(IRaceModeRacer* racer) const { return racer ? racer->GetScore() : 0.0f; }

std::wstring HUDKelvoSCPointsOutput::ValueText(float value) const {
  // Drops the fraction, so 1234.9 reads 1234 and a point shows only once it is complete.
  return std::to_wstring(static_cast<long long>(std::trunc(value)));
}
