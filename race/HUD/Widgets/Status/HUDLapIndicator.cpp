/*
 * Fills the lap counter and the speed read-out from the viewed vehicle and the current race mode.
 * OnInit binds the layout's elements and finds the HUD manager, ShowComponent dresses the lap
 * panel for the kind of mode, and the two update methods then poll vehicle and mode and write the
 * texts. Elements, manager, vehicle and mode may each be missing, so they are tested before use,
 * and a missing vehicle hides the read-out instead of leaving old numbers on it.
 */
#include "race/HUD/Widgets/Status/HUDLapIndicator.h"

#include <algorithm>
#include <string>

#include "race/GameModes/Challenges/GameModeKelvoGateChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDLapIndicator> HUDLapIndicator::s_RTTI("HUDLapIndicator", HUDLapIndicator::kClassId, &NoRTTIFields,
                                                         &HUDComponent::s_RTTI);
CRTTIGameScript<HUDOffroadSpeedometer> HUDOffroadSpeedometer::s_RTTI("HUDOffroadSpeedometer",
                                                                     HUDOffroadSpeedometer::kClassId, &NoRTTIFields,
                                                                     &HUDComponent::s_RTTI);

namespace {


qrv::wstring Decimal(int value) {
  const std::wstring text = std::to_wstring(value);
  return qrv::wstring(text.c_str());
}

// Accepts a null element and touches visibility only on a change, so the update methods can call
// it on every pass.
void ShowLapPart(IUIElement* element, bool shown) {
  if (element && element->IsVisible() != shown) element->SetVisible(shown);
}

}  // namespace

// ---- laps ----------------------------------------------------------------------------------

void HUDLapIndicator::OnInit() {
  m_Laps = BindElement<IUIText>("txt_Laps");
  m_TotalLaps = BindElement<IUIText>("txt_TotalLaps");
  m_Title = BindElement<IUIText>("ID_LAP_TITLE");
  m_BadgeLevel = BindElement<IUIImage>("ID_BADGELEVEL");
  m_Background = BindElement<IUIImage>("ID_BKG");
  m_ArenaBackground = BindElement<IUIImage>("ID_BKG_ARENA");
  m_ArenaText = BindElement<IUIText>("ID_ARENA_TXT");
  // Null when the current manager is of another kind; both update methods then act as if there
  // were no vehicle to view.
  m_Manager = dynamic_cast<HUDManagerKelvo*>(HUDManager::GetCurrent());
  m_FrameUp = GetNFIdByName("HUDUp");
  m_FrameDown = GetNFIdByName("HUDDown");
  HUDComponent::OnInit();
}

void HUDLapIndicator::ShowComponent() {
  HUDComponent::ShowComponent();
  const GameModeKelvo* mode = CurrentRaceMode();
  // Without a mode the title, the frame and the backgrounds stay as they were.
  if (!mode) return;
  const int type = mode->GetGameModeType();
  if (m_Title) {
    m_Title->SetText(type == race_mode::kModeGateChallenge ? "&HUD_GATES&"
                     : type == race_mode::kModeArena       ? "&HUD_TARGETS&"
                                                           : "&HUD_LAP&");
  }
  if (m_Laps && m_Laps->GetParent()) {
    m_Laps->GetParent()->JumpToNamedFrame(type == race_mode::kModeStuntChallenge ? m_FrameUp : m_FrameDown, 0.0);
  }
  // Exactly one of the two backgrounds is meant to show, so both lines test the same mode type.
  ShowLapPart(m_Background, type != race_mode::kModeArena);
  ShowLapPart(m_ArenaBackground, type == race_mode::kModeArena);
}

GameModeKelvoGateChallenge* HUDLapIndicator::GateChallenge(GameModeKelvo* mode) {
  if (mode != m_CastMode) {
    m_CastMode = mode;
    m_GateMode = dynamic_cast<GameModeKelvoGateChallenge*>(mode);
  }
  return m_GateMode;
}

// Works from the general case to the special ones: lap numbers first, then the arena writes its
// own text and leaves early, then the gate challenge replaces both numbers before they are
// written. With 3 laps to finish, a racer with 0 laps done reads "1" and "/3"; with 3 done, 3 + 1
// is cut back to 3.
void HUDLapIndicator::UpdateLaps() {
  RaceCar* vehicle = m_Manager ? m_Manager->GetViewedVehicle() : nullptr;
  GameModeKelvo* mode = CurrentRaceMode();
  if (!vehicle || !mode) {
    ShowLapPart(m_Laps, false);
    return;
  }
  ShowLapPart(m_Laps, true);
  int total = mode->GetLoopsToFinish();
  // The last lap stays on the counter after the line too.
  int current = std::min(mode->GetRacerLapCount(vehicle) + 1, total);
  if (!m_Laps) return;
  const int type = mode->GetGameModeType();
  // A negative target count means there is no target text to write, and the arena falls through to
  // the plain counter.
  if (type == race_mode::kModeArena && mode->GetTargetCount() >= 0) {
    const std::wstring hits =
        std::to_wstring(vehicle->GetGateCount()) + L" / " + std::to_wstring(mode->GetTargetCount());
    SetTextIfChanged(m_ArenaText, hits.c_str());
    ShowLapPart(m_TotalLaps, false);
    ShowLapPart(m_Laps, false);
    return;
  }
  if (type == race_mode::kModeGateChallenge) {
    // If the cast fails, the lap numbers worked out above are shown. Gates are not raised by one
    // as laps are: the counter shows gates already passed.
    if (const GameModeKelvoGateChallenge* gates = GateChallenge(mode)) {
      current = gates->GetGatesPassed();
      total = gates->GetTargetGates();
    }
  }
  SetTextIfChanged(m_Laps, Decimal(current).c_str());
  SetTextIfChanged(m_TotalLaps, (qrv::wstring(L"/") + Decimal(total)).c_str());
}

// ---- speed ---------------------------------------------------------------------------------

void HUDOffroadSpeedometer::OnInit() {
  m_Speed = BindElement<IUIText>("SPEED_TEXT", false);
  m_NitroPointer = BindElement<IUIImage>("NITRO_POINTER", false);
  m_Manager = dynamic_cast<HUDManagerKelvo*>(HUDManager::GetCurrent());
  HUDComponent::OnInit();
}

// Pads with zeros to three digits: 7 gives "007", 42 gives "042", and 120 stays "120".
qrv::wstring HUDOffroadSpeedometer::SpeedText(int speed) {
  const wchar_t* pad = speed >= 100 ? L"" : speed >= 10 ? L"0" : L"00";
  return qrv::wstring(pad) + Decimal(speed);
}

void HUDOffroadSpeedometer::UpdateSpeedometer() {
  RaceCar* vehicle = m_Manager ? m_Manager->GetViewedVehicle() : nullptr;
  if (!vehicle) {
    // The speed text's visibility stands for both elements, so the pointer is switched only
    // together with it.
    if (m_Speed && m_Speed->IsVisible()) {
      ShowLapPart(m_Speed, false);
      ShowLapPart(m_NitroPointer, false);
    }
    return;
  }
  if (m_Speed && !m_Speed->IsVisible()) {
    ShowLapPart(m_Speed, true);
    ShowLapPart(m_NitroPointer, true);
  }
  // The cast drops the fraction, so 99.9 reads "099".
  const int speed = static_cast<int>(vehicle->GetDisplaySpeed());
  SetTextIfChanged(m_Speed, SpeedText(speed).c_str());
  // The needle reads the quad's own tank, not the network's copy of it.
  if (m_NitroPointer) m_NitroPointer->SetRotation(vehicle->m_Nitro * kNeedleSweep + kNeedleEmpty);
}
