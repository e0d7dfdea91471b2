#pragma once
// The one object per race that tunes the AI riders: it reads the presets of
// "GameAi.scr", gives every AI racer its skill and speed window, turns the
// race's reference time into the pace the AI aims for, and keeps the field
// together while the race runs (the rival's handicap, the pack behind it).

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/AI/TarskAIRaceFaces.h"
#include "race/GameModes/RaceModeFaces.h"

class CarInfo;
class GameModeKelvo;
class TarskAIController;
class TarskPathManager;
class TarskVehicleController;

// One preset of "GameAi.scr".
struct TarskAIPreset {
  std::string name;
  float maxSpeed = 140.0f;
  float minSpeed = 100.0f;
  std::array<float, 3> difficulty{0.3f, 0.5f, 0.6f};
  std::array<float, 3> stuntSkill{0.3f, 0.5f, 0.6f};
  std::array<float, 3> referenceTimeMult{1.15f, 1.05f, 1.0f};
  // Car tuning t0..t8: 0 takes a modifier's low value, 1 its high one.
  std::array<float, 9> carTuning{0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f};
  int maxPlaceAdvance = 8;
  float maxPlaceAdvanceValue = 1.0f;
  float handicapMult = 1.0f;
  float timeDifferencePerKM = 1.0f;
  bool useHandicap = true;
};

class TarskAIManager : public GameObject, public IRaceAIManager {
 public:
  static constexpr int kClassId = 164242;
  static constexpr int kSaveChunkId = 1267;
  static constexpr const char* kPresetFile = "GameAi.scr";
  static constexpr const char* kPlaceLabelFile = "AIPlace.fx";
  // Group and zone of the per-frame work in the host's profiler.
  static constexpr const char* kUpdateProfilerZone = "AIManager/AIManager::Update";
  static CRTTIGameScript<TarskAIManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The preset of that name, else "default" (built in when the file has none).
  static const TarskAIPreset& FindPreset(const std::string& name);
  // Forgets the presets read, so the next look-up reads the file again.
  static void ResetPresets();
  // The preset name a race plays with.
  static std::string PresetNameFor(const std::string& racePreset, int raceType);

  // A new vehicle entry for one AI racer: a random vehicle of the current
  // logic and the preset's car tuning. It lives in the manager's level and
  // goes when that level is unloaded.
  CarInfo* CreateAICarInfo(const std::string& presetName, IGSObject* race);

  void SetupForRace(IGSObject* race);
  void SetupPresetsForRace(IGSObject* race);
  void ReapplyPresets();
  void ComputeReferenceTime(IGSObject* race);
  void SetReferenceTimes();
  void StartRace();
  // A race loaded under way: the racers and their labels again, with the
  // start, the tuning and each racer's pace as saved.
  void ResumeRace();
  void TakeRacers();
  void ApplyPresetToRacers();
  template <typename IO>
  void TransferRunState(IO& io) {
    io.I(m_PlayerPlace), io.F(m_StartTime), io.B(m_Enabled), io.I(m_StuntTarget);
    io.F(m_ReferenceTime), io.F(m_RefTimeStep), io.I(m_MaxRefTimeSteps), io.I(m_NonPodiumStreak);
  }
  void Update();
  void OnRaceEnd();
  void UpdateRival();
  bool ShouldRivalHold();
  void UpdatePack();

  // Place labels ("1st", "2nd") over the two AI racers nearest the camera.
  struct PlaceLabel {
    int effect = 0;
    int place = -1;
    float alpha = 0.0f;
    float aim = 0.0f;
    float time = -1.0f;
  };
  void CreatePlaceLabels();
  void ShowPlaceLabel(IRaceModeRacer* racer);
  // A racer going away mid-race leaves the list, so no frame reaches it later.
  void ForgetRacer(IRaceModeRacer* racer);
  void HidePlaceLabel(IRaceModeRacer* racer);
  void UpdatePlaceLabels();
  // Before a replay plays: every AI racer's parts and rider are drawn again.
  void ShowAllRacers() override;
  // Red, green and blue (0 .. 1) as 0xAARRGGBB with alpha 255.
  static uint32_t PackColor(const vec3& rgb);

  // The race's difficulty level, 0 easy to 2 hard; easy without a race.
  int GetDifficultyLevel() const;
  // Stunt points of one lap: every feat zone of the level at the feat's points.
  int CountStuntPoints() const;
  void SetStuntTarget(const TarskAIPreset& preset, int level);

  IRaceModeRacer* GetPlayerVehicle() const;
  // The AI racer the handicap steers: first, or second while the player leads.
  IRaceModeRacer* GetRivalAI() const;
  float GetPlayerDistance(IRaceModeRacer* a, IRaceModeRacer* b) const;
  // A race-fraction difference in centimetres.
  float FractionToDistance(float fraction, IRaceModeRacer* racer, IRaceModeRacer* other) const;
  // How far (cm) the racer is ahead of the player, within half a lap.
  float GetPlayerPathDistance(IRaceModeRacer* racer) const;
  float GetRemainingDistance(IRaceModeRacer* racer) const;

  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  // The manager is part of a saved game: a race loaded under way goes on
  // with its start, tuning and handicap.
  void OnCreate() override;
  void OnDestroy() override;

  // IRaceAIManager
  void SetUpFromRace(IGSObject* raceInfo) override { SetupForRace(raceInfo); }
  IGSObject* BuildOpponentCarInfo(int index) override;
  void StartAI() override { StartRace(); }
  void ResumeAI() override { ResumeRace(); }
  void StopAI() override { OnRaceEnd(); }
  void UpdateAI() override { Update(); }
  bool IsAIEnabled() const override { return m_Enabled; }
  void SetAIEnabled(bool on) override { m_Enabled = on; }
  int GetPlayerPlace() const override { return m_PlayerPlace; }
  float GetStartTime() const override { return m_StartTime; }

  int m_PlayerPlace = 9;
  float m_StartTime = 0.0f;
  bool m_Enabled = false;
  bool m_PresetsApplied = false;
  std::string m_PresetName;
  int m_StuntTarget = 0;
  float m_ReferenceTime = -1.0f;
  float m_RefTimeStep = 0.0f;
  int m_MaxRefTimeSteps = 0;
  // In the order the racers were made, so that the draws made for them do
  // not depend on where they happen to sit in memory.
  struct RacerOrder {
    bool operator()(IRaceModeRacer* a, IRaceModeRacer* b) const;
  };
  std::map<IRaceModeRacer*, PlaceLabel, RacerOrder> m_Racers;
  int m_NonPodiumStreak = 0;
  int m_PlaceLabelFX = 0;
  // The entries made by CreateAICarInfo with their ids. They belong to the
  // manager's level, which deletes them when it is unloaded.
  std::vector<std::pair<CarInfo*, int>> m_AICarInfos;

 private:
  static TarskAIController* ControllerOf(IRaceModeRacer* racer);
  static TarskVehicleController* AnyControllerOf(IRaceModeRacer* racer);
  // The AI racer at place `index` with its AI controller; null otherwise.
  static TarskAIController* AIControllerAtPlace(GameModeKelvo* mode, int index);
  void CollectRacers();
  void DestroyPlaceLabels();
  float RaceLength() const;
  IGSObject* Race() const;
  IGSObject* m_Race = nullptr;
  int m_RaceId = 0;
};
