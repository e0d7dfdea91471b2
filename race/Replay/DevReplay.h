#pragma once
// A developer's recorder: samples the race cars it is given at a fixed rate
// and writes the samples to a file of its own. It records no level state and
// cannot be played back.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class DevReplay : public GameObject {
 public:
  static constexpr int kClassId = 0x2814D;
  static constexpr float kDefaultRate = 15.0f;
  static CRTTIGameScript<DevReplay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Sample {
    int32_t progress = 0;
    float raceTime = 0.0f;
    vec3 position, forward, left, up;
    bool finished = false;
    bool respawning = false;
    bool third = false;
  };
  struct Track {
    std::string name;
    bool firstFlag = false;
    int32_t firstValue = -1;
    float firstTime = -1.0f;
    bool localPlayer = false;
    std::vector<Sample> samples;
  };

  DevReplay() = default;

  virtual void Reset(float rate);
  virtual void ClearSamples();
  virtual void AddObject(IGSObject* object, const std::string& name);
  virtual void RemoveObject(IGSObject* object);
  virtual void StartRecording();
  virtual void StopRecording();
  virtual void Pause();
  virtual void Resume();
  virtual bool IsRecording() const { return m_Recording; }
  virtual bool IsPaused() const { return m_Paused; }
  virtual void Update();
  virtual void SaveTimestamped();
  virtual void SaveToFile(const std::string& path) const;

  float GetRate() const { return m_Rate; }
  const Track* Find(const IGSObject* object) const;

 private:
  Sample SampleOf(IGSObject* object) const;

  bool m_Recording = false;
  bool m_Paused = false;
  float m_Rate = kDefaultRate;
  float m_Clock = -1.0f;
  // By object id, so the file lists the cars in the same order every run.
  std::map<int, std::pair<IGSObject*, Track>> m_Tracks;
};
