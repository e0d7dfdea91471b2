#pragma once
// The place of the racer the camera follows over the number of racers
// ("3" and "/8"). A change of place animates, and during the race it sounds,
// at most once every half second.

#include "race/HUD/HUDComponent.h"

class GameModeKelvo;
class GameModeKelvoStuntChallenge;
class GameModeKelvoStuntChallengeMultiplayer;
class HUDManagerKelvo;
class RaceCar;

class HUDKelvoRank : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2806B;
  static constexpr int kHudIndex = 76;
  static constexpr float kSoundInterval = 0.5f;
  static constexpr int kSoundGroup = 6;
  static constexpr const char* kSoundUp = "player_position_up.wav";
  static constexpr const char* kSoundDown = "player_position_down.wav";
  static CRTTIGameScript<HUDKelvoRank> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoRank() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnShow() override;
  virtual void UpdateRank(bool reset);
  virtual void SetRank(int place, int racerCount, bool force, RaceCar* vehicle);

  int GetShownPlace() const { return m_ShownPlace; }
  int GetShownRacerCount() const { return m_ShownRacerCount; }
  IUIText* GetPlaceText() const { return m_Place; }
  IUIText* GetCountText() const { return m_Count; }

 private:
  // The viewed racer's place in the race's general order, in the stunt
  // challenges, whose own order ranks by points.
  bool StuntPlace(GameModeKelvo* mode, int& place);

  IUIText* m_Slash = nullptr;
  int m_ShownPlace = -1;
  int m_ShownRacerCount = -1;
  IUIGroup* m_PosGroup = nullptr;
  IUIText* m_Place = nullptr;
  IUIText* m_Count = nullptr;
  IUIText* m_Title = nullptr;
  float m_TimeSinceSound = 0.0f;
  HUDManagerKelvo* m_Manager = nullptr;
  GameModeKelvo* m_CastMode = nullptr;
  GameModeKelvoStuntChallenge* m_Stunt = nullptr;
  GameModeKelvoStuntChallengeMultiplayer* m_StuntNet = nullptr;
  int m_ChangePlaceFrame = -1;
  int m_ShowFrame = -1;
};
