#pragma once
// The rider's voice: "WOW", happy shouts and boos, each a numbered set of
// sound files (base name + "_" + category + "_NN.wav") found on loading. A
// category may start at 00 or 01 and ends before the first missing number;
// one of its sounds plays at random on request, never two at once.

#include <array>
#include <string>
#include <vector>

class ModelObject;

class DriverSoundsHelper {
 public:
  static constexpr int kCategoryCount = 3;
  static constexpr int kWow = 0;
  static constexpr int kHappyVoice = 1;
  static constexpr int kBoo = 2;
  static const std::array<const char*, kCategoryCount> kCategoryNames;

  DriverSoundsHelper() = default;
  virtual ~DriverSoundsHelper() = default;
  DriverSoundsHelper(const DriverSoundsHelper&) = delete;
  DriverSoundsHelper& operator=(const DriverSoundsHelper&) = delete;

  virtual void SetOwner(ModelObject* owner) { m_Owner = owner; }
  virtual void SetBaseName(const std::string& name) { m_BaseName = name; }
  virtual int GetCount(int category) const;
  virtual void Load();
  virtual void Reset();
  virtual bool IsPlaying(int category) const;
  virtual int Play(int category);
  virtual void Stop(int category, float fade);
  virtual void StopAll(float fade);
  virtual void AddResources(std::vector<std::string>& list) const;
  virtual void StopAllDefault() { StopAll(0.3f); }

  bool IsLoaded() const { return m_Loaded; }
  const std::vector<std::string>& GetNames(int category) const;
  int GetHandle(int category) const { return InRange(category) ? m_Handles[category] : 0; }

 private:
  static bool InRange(int category) { return category >= 0 && category < kCategoryCount; }
  bool IsOwnerPlayersRider() const;

  ModelObject* m_Owner = nullptr;
  std::string m_BaseName;
  std::array<int, kCategoryCount> m_Handles{};
  bool m_Loaded = false;
  std::array<std::vector<std::string>, kCategoryCount> m_Lists;
  std::array<int, kCategoryCount> m_Counts{};
};
