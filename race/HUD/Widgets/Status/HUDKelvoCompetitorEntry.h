#pragma once
// One competitor line a HUD layout may hold: the racer's name and time, set
// along a bar by how far the racer has come, faded by how close it rides to
// a reference progress. Its owner gives it a vehicle once and updates it
// every frame.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class GameModeKelvo;
class RaceCar;

// Seconds as "s.hh" (hundredths truncated), with a "-" below 0.
std::wstring FormatSeconds(float seconds);

class HUDKelvoCompetitorEntry : public IUIGroup {
 public:
  static constexpr int kClassId = 0x2804C;
  static constexpr int kRowHeight = 16;
  static CRTTIGameScript<HUDKelvoCompetitorEntry> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void Hide() override;

  virtual void UpdateTexts(GameModeKelvo& mode, float reference, float ownProgress);
  virtual float GetProgress(GameModeKelvo& mode) const;
  // Answers whether the vehicle is the local player's.
  virtual bool SetVehicle(RaceCar* vehicle);
  virtual RaceCar* GetVehicle() const { return m_Vehicle; }
  virtual void PlayRankUp();
  virtual void PlayRankDown();
  virtual void UpdateEntry(bool visible, float reference, float low, float high, int firstRank, int rank, float top,
                           int newRank);

  float GetFade() const { return m_Fade; }
  int GetLastRank() const { return m_LastRank; }
  bool IsPlayerEntry() const { return m_Player; }

 private:
  IUIText* m_Name = nullptr;
  IUIText* m_Time = nullptr;
  IUIImage* m_Background = nullptr;
  IUIGroup* m_Bar = nullptr;
  bool m_Player = false;
  int m_LastRank = -1;
  float m_Fade = 0.0f;
  float m_Progress = 0.0f;
  int m_RowHeight = kRowHeight;
  RaceCar* m_Vehicle = nullptr;
};
