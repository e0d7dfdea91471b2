#pragma once
// The acoustic backdrop of the race's region (mountains, forest...): one
// looped ambient sound drawn for the whole race and one-shot sounds at random
// intervals, all listed per region in "Data/sounds/RegionSounds.scr". The race
// mode owns the manager, starts it once per race and drives its timer.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "race/GameModes/RaceModeFaces.h"
#include "race/RaceCar/ResourceUser.h"
#include "foundation/Random.h"

class RegionSoundsManager : public GameObject, public IRaceRegionSounds, public IResourceUser {
 public:
  static constexpr int kClassId = 0x2819A;
  static constexpr const char* kSoundsPath = "Data/sounds/RegionSounds.scr";
  static constexpr float kDefaultInterval = 10.0f;

  static CRTTIGameScript<RegionSoundsManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The region of the race being played, lower-cased; empty without a race.
  static std::string CurrentRegion();

  void Start();
  void Update(float dt);

  // IRaceRegionSounds.
  void StartRegionSounds() override { Start(); }
  void UpdateRegionSounds() override { Update(GetTimeDelta()); }
  // A restarted race starts the sounds anew; the old loop and timer go first
  // so they never stack up.
  void StopRegionSounds() override;

  // IResourceUser: both lists of the region. A helper made only to ask has
  // not started, so it asks the race for the region itself.
  void GetResourcesUsed(qrv::vector<qrv::string>& resources) const override;

  const std::string& GetRegion() const { return m_Region; }
  const std::vector<std::string>& GetAmbientSounds() const { return m_AmbientSounds; }
  const std::vector<std::string>& GetRandomSounds() const { return m_RandomSounds; }
  const std::string& GetAmbientPlaying() const { return m_AmbientPlaying; }
  const std::string& GetLastRandomSound() const { return m_LastRandomSound; }
  float GetMinTime() const { return m_MinTime; }
  float GetMaxTime() const { return m_MaxTime; }
  float GetTimeLeft() const { return m_TimeLeft; }
  bool IsStarted() const { return m_Started; }

 private:
  struct Lists {
    std::vector<std::string> ambient;
    std::vector<std::string> random;
    float minTime = kDefaultInterval;
    float maxTime = kDefaultInterval;
  };
  static void LoadLists(const std::string& region, Lists& lists);

  std::string m_Region;
  std::vector<std::string> m_AmbientSounds;
  std::vector<std::string> m_RandomSounds;
  std::string m_AmbientPlaying;
  std::string m_LastRandomSound;
  float m_MinTime = kDefaultInterval;
  float m_MaxTime = kDefaultInterval;
  float m_TimeLeft = 0.0f;
  bool m_Started = false;
  int m_AmbientHandle = 0;
  RandomStream m_Random{rnd::GetState()};
};
