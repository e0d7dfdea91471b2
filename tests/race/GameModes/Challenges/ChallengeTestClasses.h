#pragma once
// Test doubles for what the single-player challenges reach by class name
// before those areas are in the game: a ghost that records race times and
// reads and writes them as its run file, a ghost store, HUD widgets that
// remember what they were told, and the achievements' ghost event.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/race/GameModes/RaceModeTestClasses.h"
#include "race/GameModes/Challenges/RaceChallengeFaces.h"
#include "race/HUD/HUDManager.h"

namespace kelvo_test {

// Paths the ghosts were asked to load, in order, and the runs stored.
struct TestGhostRecords {
  std::vector<std::string> loads;
  std::map<std::string, std::pair<float, std::vector<float>>> store;
  int rewinds = 0;
};
TestGhostRecords& GhostRecords();

class TestGhost : public GameObject, public IRaceGhost {
 public:
  static CRTTIGameScript<TestGhost> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnDestroy() override;

  bool LoadGhost(const std::string& path, bool createEmpty) override;
  void StartRecording(IRaceModeRacer* racer, float time) override;
  void StopRecording(float time) override;
  void RecordFrame(float time) override { frames.push_back(time); }
  void StartPlayback(float time) override;
  void StopPlayback() override { state = race_challenge::kGhostIdle; }
  void UpdateGhost(float time) override { lastUpdate = time; }
  void RewindTo(float time) override;
  int GetGhostState() const override { return state; }
  IRaceModeRacer* GetGhostRacer() const override { return racer; }
  int GetRunFrameCount() const override { return static_cast<int>(frames.size()); }
  float GetRunEndTime() const override { return frames.empty() ? -1.0f : frames.back(); }
  std::vector<uint8_t> SaveRun() const override;
  bool TakeStoredRun(const std::string& raceName) override;
  bool StoreRun(const std::string& raceName, float time) override;

  // The run file: int32 count, then each frame's time as a float.
  static std::vector<uint8_t> Encode(const std::vector<float>& times);
  static bool Decode(const std::vector<uint8_t>& bytes, std::vector<float>& times);

  int state = race_challenge::kGhostIdle;
  std::vector<float> frames;
  IRaceModeRacer* racer = nullptr;
  IRaceModeRacer* recorded = nullptr;
  float lastUpdate = -1.0f;

 private:
  void MakeRacer();
  IGSObject* racerObject = nullptr;
  int racerId = 0;
};

// The race HUD's layout with the place widget alone: the challenges hide the
// real one, and nothing else of the HUD takes part in their races.
inline constexpr const char* kRankOnlyHudPath = "Data/menu/hud/HUD_OFFROAD_Common2.xui";
inline constexpr const char* kRankOnlyHudLayout =
    "screen(\"HUDScreen\")\n"
    "element(\"HUDKelvoRank\", \"HUDKelvoRank\") {\n"
    "  element(\"IUIText\", \"txt_Pos\") {\n"
    "  }\n"
    "}\n";

class TestHudManager : public HUDManagerKelvo {
 public:
  static CRTTIGameScript<TestHudManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class TestHudWidget : public GameObject, public IRaceHudWidget {
 public:
  void ShowWidget(bool show) override {
    visible = show;
    ++changes;
  }
  bool IsWidgetVisible() const override { return visible; }
  void RefreshWidget() override { ++refreshes; }
  bool visible = false;
  int changes = 0;
  int refreshes = 0;
};

class TestRankWidget : public TestHudWidget {
 public:
  static CRTTIGameScript<TestRankWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};

class TestTimeGainWidget : public TestHudWidget, public IRaceTimeGainWidget {
 public:
  static CRTTIGameScript<TestTimeGainWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ShowTimeGain(float seconds) override { gains.push_back(seconds); }
  std::vector<float> gains;
};

class TestTimeLeftWidget : public TestHudWidget, public IRaceTimeLeftWidget {
 public:
  static CRTTIGameScript<TestTimeLeftWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void SetTimeLeft(float seconds) override { shown = seconds; }
  float shown = -1.0f;
};

class TestComboWidget : public TestHudWidget, public IRaceComboScoreWidget {
 public:
  static CRTTIGameScript<TestComboWidget> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void ResetScore() override {
    points = 0;
    multiplier = 1;
    bar = -1.0f;
  }
  void AddComboPoints(int value) override { points += value; }
  void SetMultiplier(int value) override { multiplier = value; }
  void OnComboEnded() override {
    ++combosEnded;
    points = 0;
  }
  void SetFlashing(bool on) override { flashing = on; }
  void SetFlashingStart(float) override { ++flashStarts; }
  void SetComboBar(float fraction) override { bar = fraction; }
  void UpdateScore(float) override { ++updates; }
  int points = 0, multiplier = 1, combosEnded = 0, flashStarts = 0, updates = 0;
  bool flashing = false;
  float bar = -1.0f;
};

class TestAchievements : public GameObject, public IRaceAchievements {
 public:
  static CRTTIGameScript<TestAchievements> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnGhostBeaten(int kind) override { beaten.push_back(kind); }
  void OnRaceStart() override {}
  void OnRaceSecond() override {}
  void CheckProgress(int, int, float, float) override {}
  void OnJump(float, float jump) override { jumps.push_back(jump); }
  std::vector<int> beaten;
  std::vector<float> jumps;
};

}  // namespace kelvo_test
