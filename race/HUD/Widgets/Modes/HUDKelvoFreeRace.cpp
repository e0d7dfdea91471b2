/*
 * Shows two lap times, each in a box bound from one base name, and passes the viewed racer's place
 * on to the rank widget. SetBestLap is given its time, while UpdateOwnLap reads the mode and works
 * only in the multiplayer free race. Both print dashes for a time at or past their limit.
 */
#include "race/HUD/Widgets/Modes/HUDKelvoFreeRace.h"

#include <string>

#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoFreeRaceMultiplayer.h"
#include "race/HUD/RaceTimeText.h"
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoFreeRace> HUDKelvoFreeRace::s_RTTI("HUDKelvoFreeRace", HUDKelvoFreeRace::kClassId,
                                                           &NoRTTIFields, &HUDComponent::s_RTTI);

namespace {
// The race's best lap reads as none from here on; a racer's own from the
// own-lap limit on.
constexpr float kFreeRaceNoBestLap = 3539.0f;
constexpr float kFreeRaceNoOwnLap = 1200.0f;
constexpr const wchar_t* kFreeRaceNoTime = L"--:--:--";

// The frame id is looked up on the element that jumps, not on the component; a null element is
// skipped.
void FreeRaceJump(IUIElement* element, const char* frame) {
  if (element) element->JumpToNamedFrame(element->GetNFIdByName(frame), 0.0);
}
}  // namespace

HUDKelvoFreeRace::Box HUDKelvoFreeRace::BindBox(const char* name) {
  // For "YBL" this finds YBL_GROUP, then YBL_TEXT and YBL_LABEL inside it, and sets the label to
  // &HUD_FreeRace_YBL_Label&. Without the group all three pointers stay null.
  Box box;
  const std::string base = name;
  box.group = BindElement<IUIGroup>((base + "_GROUP").c_str());
  if (!box.group) return box;
  box.value = dynamic_cast<IUIText*>(box.group->FindElement((base + "_TEXT").c_str(), true));
  box.label = dynamic_cast<IUIText*>(box.group->FindElement((base + "_LABEL").c_str(), true));
  if (box.label) box.label->SetText(("&HUD_FreeRace_" + base + "_Label&").c_str());
  return box;
}

void HUDKelvoFreeRace::OnInit() {
  m_BestLap = BindBox("BEST_LAP");
  m_OwnLap = BindBox("YBL");
  HUDComponent::OnInit();
}

void HUDKelvoFreeRace::Show() {
  if (!IsVisible()) {
    HUDComponent::Show();
    SetCanUpdate(true);
  }
  FreeRaceJump(m_BestLap.group, "Show");
  FreeRaceJump(m_OwnLap.group, "Show");
}

void HUDKelvoFreeRace::Hide() {
  HUDComponent::Hide();
  FreeRaceJump(m_BestLap.group, "Hide");
  FreeRaceJump(m_OwnLap.group, "Hide");
}

void HUDKelvoFreeRace::SetBestLap(float seconds) {
  if (m_BestLap.value) {
    m_BestLap.value->SetTextExplicit(seconds >= kFreeRaceNoBestLap ? kFreeRaceNoTime : FormatRaceTime(seconds, 2).c_str());
  }
  // A negative time hides the whole box; 0 or more brings it back.
  if (m_BestLap.group) m_BestLap.group->SetVisible(seconds >= 0.0f);
}

void HUDKelvoFreeRace::UpdateOwnLap(HUDKelvoRank* rank) {
  GameModeKelvo* mode = CurrentRaceMode();
  if (!dynamic_cast<GameModeKelvoFreeRaceMultiplayer*>(mode)) return;
  const int racers = mode->GetRacerCount();
  RaceCar* viewed = mode->GetViewedVehicle();
  const float own = mode->GetRacerBestLapTime(viewed);
  // 0 counts as no lap: 75.5 is printed, while 0 and 1200 give dashes.
  const bool hasTime = own > 0.0f && own < kFreeRaceNoOwnLap;
  int place = viewed ? viewed->GetPlace() : -1;
  // A lone racer gets no place, and the -1 hides the rank below.
  if (racers <= 1) place = -1;
  if (m_OwnLap.value) m_OwnLap.value->SetTextExplicit(hasTime ? FormatRaceTime(own, 2).c_str() : kFreeRaceNoTime);
  if (!rank) return;
  if (place < 0) {
    rank->Hide();
  } else {
    rank->ShowComponent();
  }
  rank->SetRank(place, racers, false, nullptr);
}
