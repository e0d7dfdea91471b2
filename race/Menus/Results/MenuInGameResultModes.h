#pragma once
// The result screens of the race modes that end on something other than a
// plain finishing order, each on the simple-race table's layout, binding,
// panel and state machine: the eliminator and the time challenge only say
// how the player did; the event ranks by its points over the series; the
// free race by best lap; the stunt challenge by stunt points.

#include <string>

#include "race/Menus/Results/MenuInGameResultSimpleRace.h"

class MenuInGameResultStuntChallenge : public MenuInGameResultSimpleRace {
 public:
  static constexpr int kClassId = 0x28026;
  static CRTTIGameScript<MenuInGameResultStuntChallenge> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Update() override;
  // "%.4f" of the points; empty when that gives nothing.
  virtual std::wstring FormatStuntPoints(float points) const;
  // The network stunt challenge's table.
  virtual void FillStuntTable();

 private:
  // Rows 4 and 5 as the gap and the player's own row; false when the
  // player is in sight or the layout lacks the rows.
  bool FillOwnRowBeyondSixth(RaceCar& local, int place, bool network);
  void StepStuntState(bool reshowTimeToBeat);
};

class MenuInGameResultTimeChallenge : public MenuInGameResultSimpleRace {
 public:
  static constexpr int kClassId = 0x28028;
  static constexpr int kDialogQuit = 900;
  static CRTTIGameScript<MenuInGameResultTimeChallenge> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Update() override;
  // A protected race that ran out of time asks before it lets the player go.
  void RequestQuit() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
};

class MenuInGameResultFreeRace : public MenuInGameResultSimpleRace {
 public:
  static constexpr int kClassId = 0x28027;
  // Laps longer than this are no laps worth showing.
  static constexpr float kLongestShownLap = 1800.0f;
  // The best lap of a racer without a network record.
  static constexpr float kNoRecordLap = 999999.875f;
  static CRTTIGameScript<MenuInGameResultFreeRace> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Update() override;
  static std::wstring BestLapText(float seconds);
};

class MenuInGameResultEliminator : public MenuInGameResultSimpleRace {
 public:
  static constexpr int kClassId = 0x28029;
  static constexpr int kDialogQuit = 900;
  static CRTTIGameScript<MenuInGameResultEliminator> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void Update() override;
  void OnYesNoDialogYes(int typeCode, MenuYesNoDialog* dialog) override;
};

class MenuInGameResultEvent : public MenuInGameResultSimpleRace {
 public:
  static constexpr int kClassId = 0x2802A;
  static CRTTIGameScript<MenuInGameResultEvent> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One rider's standing in the event, rebuilt on every refresh.
  struct Standing {
    RaceCar* racer = nullptr;
    float eventPoints = 0.0f;
    float racePoints = 0.0f;
    std::string name;
  };

  void Update() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnButtonPressed(UIButton* button, int parameter) override;

  // The riders by event points; on equal points the player (single player)
  // or the lower owner id (network) first.
  static std::vector<Standing> BuildStandings(GameModeKelvo& mode, bool network);
  // 1-based places: equal points share one, the next follows without a gap.
  static std::vector<int> ShownPlaces(const std::vector<Standing>& standings);

 private:
  void FillStandingRow(int row, const Standing& standing, int place);
};

// The network statistics screen: the simple-race table under a name of its
// own, with neither the mouse cursor nor the result menu's buttons.
class MenuNetStats : public MenuInGameResultSimpleRace {
 public:
  static constexpr int kClassId = 0x2802E;
  static CRTTIGameScript<MenuNetStats> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  MenuNetStats() {
    m_bShowCursor = false;
    m_bMenuShown = false;
  }
};
