#pragma once
// The gaps to the racers around the one under the camera: three rows of
// place and gap in the simple race and the stunt challenge, a six-row list
// of places with best laps (network free race) or targets (arena).

#include <vector>

#include "race/HUD/HUDComponent.h"

class GameModeKelvo;
class IRaceModeRacer;
class KelvoListBox;
class RaceCar;
class UIButtonListBoxKelvo;

// Seconds between the leader and a racer from their race progress (0 at the
// start, 1 at the finish) and the race clock; a leader finish time above 0
// counts what the racer still has to ride. Never more than the race time.
float EstimateTimeGap(float leaderProgress, float racerProgress, float raceTime, float leaderFinish);

class HUDKelvoSplitTimes : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2804A;
  static constexpr int kHudIndex = 86;
  static constexpr int kRowButtons = 6;
  static constexpr const char* kRowTemplate = "TimesButton";
  static CRTTIGameScript<HUDKelvoSplitTimes> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoSplitTimes() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void ShowComponent() override;
  void Hide() override;
  virtual void Update();

  bool IsComponentShown() const { return m_Shown; }
  IUIText* GetPlaceText(int row) const { return row >= 0 && row < 3 ? m_Place[row] : nullptr; }
  IUIText* GetGapText(int row) const { return row >= 0 && row < 3 ? m_Gap[row] : nullptr; }
  UIButtonListBoxKelvo* GetRowButton(int row) const { return row >= 0 && row < kRowButtons ? m_Rows[row] : nullptr; }
  KelvoListBox* GetList() const { return m_List; }
  // Racers the list has written at least once.
  size_t GetRowCacheSize() const { return m_RowCache.size(); }

 private:
  struct RowRecord {
    IRaceModeRacer* racer = nullptr;
    float best = 0.0f;
    int place = 0;
  };

  void SetModeLayout(int type);
  void UpdateGapRows(GameModeKelvo& mode);
  void WriteGapRow(GameModeKelvo& mode, int row, IRaceModeRacer* racer, IRaceModeRacer* leader, bool leaderFinished);
  void UpdateList(GameModeKelvo& mode);
  void UpdateListRow(GameModeKelvo& mode, int row, int place, RaceCar* viewed);
  bool HasRowChanged(IRaceModeRacer* racer, int place, float best);

  bool m_Shown = false;
  IUIText* m_Place[3] = {};
  IUIText* m_Gap[3] = {};
  IUIImage* m_GapBackground = nullptr;
  IUIImage* m_ListBackground = nullptr;
  IUIImage* m_ListTopBackground = nullptr;
  KelvoListBox* m_List = nullptr;
  UIButtonListBoxKelvo* m_Rows[kRowButtons] = {};
  std::vector<RowRecord> m_RowCache;
  bool m_ViewedChanged = false;
  RaceCar* m_LastViewed = nullptr;
};
