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

// The place widget and the challenges' clocks and scores, each with the
// elements and frames it binds.
inline constexpr const char* kChallengeHudLayout =
    "screen(\"HUDScreen\")\n"
    "element(\"HUDKelvoRank\", \"HUDKelvoRank\") {\n"
    "  element(\"IUIText\", \"txt_Pos\") {\n  }\n"
    "}\n"
    "element(\"HUDKelvoFETimeLeft\", \"HUDKelvoFETimeLeft\") {\n"
    "  element(\"IUIText\", \"FE_TIME_LEFT_LABEL0\") {\n  }\n"
    "  element(\"IUIGroup\", \"FE_FADE\") {\n"
    "    element(\"IUIGroup\", \"FE_PLACE\") {\n"
    "      element(\"IUIText\", \"FE_TIME_LEFT\") {\n      }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "element(\"HUDKelvoTCTimer\", \"HUDKelvoTCTimer\") {\n"
    "  element(\"IUIText\", \"TC_TIME_LEFT_TIMER\") {\n  }\n"
    "  element(\"IUIText\", \"TC_TIME_ADDED\") {\n  }\n"
    "}\n"
    "element(\"HUDKelvoSCScore\", \"HUDKelvoSCScore\") {\n"
    "  element(\"IUIText\", \"SC_SCORE\") {\n  }\n"
    "  element(\"IUIText\", \"SC_SCORE_PLACE\") {\n  }\n"
    "}\n"
    "element(\"HUDKelvoGCCurrentScore\", \"HUDKelvoGCCurrentScore\") {\n"
    "  element(\"IUIText\", \"GC_SCORE\") {\n  }\n"
    "  element(\"IUIText\", \"GC_SCORE_COMBO\") {\n  }\n"
    "  element(\"IUIText\", \"GC_SCORE_UPDATE\") {\n"
    "    frame(\"Update\", 0.0)\n    stopframe(\"Stop\", 30.0)\n"
    "  }\n"
    "  element(\"IUIGroup\", \"ID_PROGRESS_GROUP\") {\n"
    "    element(\"IUIImage\", \"ID_PROGRESS\") {\n      size(200.0, 10.0)\n    }\n"
    "    element(\"IUIImage\", \"ID_PROGRESS_MASK\") {\n      size(200.0, 10.0)\n    }\n"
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
