#pragma once
// The panel over the race's opening: region, track and laps, then the game
// type with its mutators and the player's records on the track, then three
// tips, each group coming and going on a fixed schedule from the moment the
// panel is shown with the race's description.

#include <array>
#include <string>
#include <vector>

#include "foundation/RuntimeRand.h"
#include "foundation/qrv_string.h"
#include "race/HUD/HUDComponent.h"

class IUIData;
class RaceInfo;

class HUDIntroCutScene : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2803C;
  static constexpr int kHudIndex = 72;
  static constexpr int kMutatorTexts = 6;
  static constexpr int kHintGroups = 4;
  // Race types whose panel has no laps and no scores.
  static constexpr int kTypeArena = 8;
  static constexpr int kTypeGateChallenge = 11;

  enum EGroup { kTrack, kRegion, kLaps, kGameType, kMutators, kScores, kHint1, kHint2, kHint3, kHint4, kGroupCount };
  struct ScheduleRow {
    double time;  // seconds after the panel was shown
    bool show;
    EGroup group;
  };
  static constexpr int kScheduleRows = 18;
  static const std::array<ScheduleRow, kScheduleRows> kSchedule;

  static CRTTIGameScript<HUDIntroCutScene> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDIntroCutScene() { SetHudComponentIndex(kHudIndex); }

  // Engine and component operations.
  void OnInit() override;
  void OnPostUpdate() override;
  using HUDComponent::ShowComponent;
  // Fills the panel from the race description the data wraps and starts the
  // schedule again.
  virtual void ShowComponent(IUIData* data);

  int GetScheduleStep() const { return m_ScheduleStep; }
  int GetRaceType() const { return m_RaceType; }
  IUIElement* GetGroup(EGroup group) const { return m_Groups[group]; }

 private:
  void FillTrack(const RaceInfo* race);
  void FillMutators(const std::vector<std::string>& keys);
  void FillScores(const std::string& track);
  void FillCondition(const RaceInfo* race, const std::string& typeName);
  bool SkipsGroup(EGroup group) const;
  void PlayRow(const ScheduleRow& row);

  IUIText* m_TrackName = nullptr;
  IUIText* m_RegionName = nullptr;
  IUIText* m_GameType = nullptr;
  IUIText* m_GameTypeDesc = nullptr;
  IUIText* m_LapCount = nullptr;
  IUIText* m_Condition = nullptr;
  IUIText* m_BestTime = nullptr;
  IUIText* m_Points = nullptr;
  std::array<IUIElement*, kGroupCount> m_Groups{};
  int m_ScheduleStep = 0;
  double m_StartTime = 0.0;
  int m_RaceType = 0;
  qrv::wstring m_PreviousHint;
  // The tips' own draws, apart from the race's.
  RuntimeRandStream m_HintDraws;
};
