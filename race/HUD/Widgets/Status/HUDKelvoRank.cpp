/*
 * Keeps a place and a racer count on screen for the viewed vehicle. UpdateRank collects both, and
 * SetRank writes only what differs from m_ShownPlace and m_ShownRacerCount, with an animation and,
 * at intervals, a sound. Places count from 0 inside and from 1 on screen. OnInit has to come
 * first, since it fetches the manager that names the viewed vehicle.
 */
#include "race/HUD/Widgets/Status/HUDKelvoRank.h"

#include <string>

#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "race/GameModes/Challenges/GameModeKelvoStuntChallenge.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Multiplayer/GameModeKelvoStuntChallengeMultiplayer.h"
#include "race/HUD/HUDManager.h"
#include "race/RaceCar/RaceCar.h"

CRTTIGameScript<HUDKelvoRank> HUDKelvoRank::s_RTTI("HUDKelvoRank", HUDKelvoRank::kClassId, &NoRTTIFields,
                                                   &HUDComponent::s_RTTI);

void HUDKelvoRank::OnInit() {
  m_Title = dynamic_cast<IUIText*>(FindElement("ID_RANK_TITLE", false));
  m_PosGroup = dynamic_cast<IUIGroup*>(FindElement("G_Pos", false));
  m_Place = dynamic_cast<IUIText*>(FindElement("txt_Pos", false));
  m_Count = dynamic_cast<IUIText*>(FindElement("txt_MaxPos", false));
  m_Slash = dynamic_cast<IUIText*>(FindElement("txt_Slash", false));
  if (m_Place) m_Place->SetTextExplicit(L"--");
  if (m_Slash) m_Slash->SetTextExplicit(L"/");
  if (m_Count) m_Count->SetTextExplicit(L"1");
  m_Manager = dynamic_cast<HUDManagerKelvo*>(HUDManager::GetCurrent());
  m_ChangePlaceFrame = GetNFIdByName("ChangePlace");
  m_ShowFrame = GetNFIdByName("Show");
  HUDComponent::OnInit();
}

void HUDKelvoRank::OnShow() {
  SetCanUpdate(true);
  if (m_Title) m_Title->SetText("&HUD_Kelvo_Rank_Position&");
  JumpToNamedFrame(m_ShowFrame, 0.0);
}

bool HUDKelvoRank::StuntPlace(GameModeKelvo* mode, int& place) {
  // The casts are repeated only when the mode pointer changes, as this runs on each update of a
  // stunt challenge. The second class is tried only when the first doesn't fit.
  if (mode != m_CastMode) {
    m_CastMode = mode;
    m_Stunt = dynamic_cast<GameModeKelvoStuntChallenge*>(mode);
    m_StuntNet = m_Stunt ? nullptr : dynamic_cast<GameModeKelvoStuntChallengeMultiplayer*>(mode);
  }
  if (m_Stunt) {
    place = m_Stunt->GetViewedPlace();
    return true;
  }
  if (m_StuntNet) {
    place = m_StuntNet->GetViewedPlace();
    return true;
  }
  // The caller's place is untouched here, so the vehicle's own place stands.
  return false;
}

void HUDKelvoRank::UpdateRank(bool reset) {
  RaceCar* vehicle = m_Manager ? m_Manager->GetViewedVehicle() : nullptr;
  m_TimeSinceSound += GetTimeDelta();
  // Restarts the wait after the frame time was added, so the forced rewrite in SetRank finds no
  // time gone by.
  if (reset) m_TimeSinceSound = 0.0f;
  GameModeKelvo* mode = CurrentRaceMode();
  int place = vehicle ? vehicle->GetPlace() : 0;
  const int racerCount = mode ? mode->GetRacerCount() : 0;
  if (mode && mode->GetGameModeType() == race_mode::kModeStuntChallenge) StuntPlace(mode, place);
  // Keeps the place within the field: with 6 racers a 6 becomes 5, the last place. With no mode
  // the count is 0 and the place becomes -1, which SetRank never prints as a number.
  if (place >= racerCount) place = racerCount - 1;
  SetRank(place, racerCount, reset, vehicle);
}

void HUDKelvoRank::SetRank(int place, int racerCount, bool force, RaceCar* vehicle) {
  if (racerCount != m_ShownRacerCount && m_Count) {
    m_ShownRacerCount = racerCount;
    m_Count->SetTextExplicit((L"/" + std::to_wstring(racerCount)).c_str());
  }
  const GameModeKelvo* mode = CurrentRaceMode();
  if (place != m_ShownPlace || force) {
    const bool racing = mode && (mode->IsRaceRunning() || mode->IsLeaderFinished());
    // A sound needs the interval to have passed, a viewed vehicle without its black screen, and a
    // race that is running or whose leader has finished. The number below changes regardless of
    // these.
    if (m_TimeSinceSound > kSoundInterval && vehicle && !vehicle->IsBlackScreenShown() && racing) {
      // A smaller place is a better one, hence the upward sound.
      SoundPlaySound2D(this, place < m_ShownPlace ? kSoundUp : kSoundDown, false, 1.0f, kSoundGroup, 0);
      m_TimeSinceSound = 0.0f;
    }
    if (m_Place && place >= 0) {
      m_Place->SetTextExplicit(std::to_wstring(place + 1).c_str());
      JumpToNamedFrame(m_ChangePlaceFrame, 0.0);
      // Recorded only once the number has really been written.
      m_ShownPlace = place;
    }
  }
  // In a free race a negative place is shown as dashes; in other modes the last number stays.
  if (place < 0 && mode && mode->GetGameModeType() == race_mode::kModeFreeRace && m_Place) {
    m_Place->SetTextExplicit(L"--");
  }
}
