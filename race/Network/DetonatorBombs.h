#pragma once
// The bombs the detonator races hang on their carriers: a model on the car,
// a looping fuse sound on it, and a pulse that quickens as the fuse burns.
// The mode owns one; the three lists run in step, entry i for one car.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "race/GameModes/ModeWidgetFaces.h"

class IGSObject;

class DetonatorBombs : public IRaceBombVisuals {
 public:
  static constexpr const char* kMeshName = "dabomb.msh";
  static constexpr const char* kSoundName = "detonator_countdown.wav";
  static constexpr const char* kBombElement = "Dbomb";
  static constexpr int kSoundGroup = 4;
  static constexpr float kLocalVolume = 1.0f;
  static constexpr float kOtherVolume = 0.4f;
  // A car that does not stand on four wheels sits lower.
  static constexpr float kOddCarDrop = 20.0f;
  static constexpr float kBombScale = 0.5f;

  DetonatorBombs() = default;
  DetonatorBombs(const DetonatorBombs&) = delete;
  DetonatorBombs& operator=(const DetonatorBombs&) = delete;
  ~DetonatorBombs() override;

  void Attach(IGSObject* car, bool localPlayer);
  void Detach(IGSObject* car);
  void DetachAll();
  void ClearAll();
  void Pulse(IGSObject* car, float timeLeft, float fuseTime);
  static void AddDetonatorSoundToPrecache(std::vector<std::string>& list);
  // The pulse's scale for the time left of a fuse of this length.
  static float PulseScale(float timeLeft, float fuseTime);

  // IRaceBombVisuals.
  void AddBomb(IGSObject* racer, bool localPlayer) override { Attach(racer, localPlayer); }
  void RemoveBomb(IGSObject* racer) override { Detach(racer); }
  void RemoveAllBombs(bool detachSounds) override;
  void UpdateBomb(IGSObject* racer, float fuseLeft, float fuseTime) override { Pulse(racer, fuseLeft, fuseTime); }
  bool HasBomb(const IGSObject* racer) const override { return IndexOf(racer) >= 0; }

  size_t GetCount() const { return m_Cars.size(); }
  // The bomb model of entry i, null when it is gone.
  IGSObject* GetBomb(size_t index) const;
  // The carrier while it lives: a level's unload may delete it first.
  IGSObject* GetCar(size_t index) const;
  int GetSound(size_t index) const { return index < m_Sounds.size() ? m_Sounds[index] : 0; }

 private:
  int IndexOf(const IGSObject* car) const;
  void RemoveEntry(size_t index);
  static void DeleteBomb(int bombId);

  std::vector<IGSObject*> m_Cars;
  std::vector<int> m_CarIds;
  // By id: the level's unload may delete a bomb before the mode forgets it.
  std::vector<int> m_Bombs;
  std::vector<int> m_Sounds;
  vec3 m_AttachOffset = vec3(0.0f, 67.5f, -50.0f);
};
