#pragma once
// One looping ambient sound at a time, cross-faded to the next: a new entry
// started while one plays lands in the second slot while the playing one
// fades out, and takes over as the primary once that fade has ended. The
// level's ambient sound manager owns three and starts its entries on them.

#include <optional>
#include <string>

#include "games/RoriRUR/Game/Object/GameObject.h"
#include "platform/engine/media/sound_layer.h"

// One ambient sound of the manager's script.
struct AmbientSoundDef {
  std::string file;
  std::string name;
  float volume = 0.0f;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
};

using AmbientFilter = engine::sound::Filter;

// The level's ambient sound manager ("AmbientSoundManager") as its tracks
// see it.
class IAmbientSoundManager {
 public:
  static constexpr const char* kClassName = "AmbientSoundManager";
  virtual ~IAmbientSoundManager() = default;
  // The entry of that name, exactly; null when there is none.
  virtual const AmbientSoundDef* FindSound(const std::string& name) const = 0;
  // The filter kept for the name and true, or the default filter and false.
  virtual bool GetFilterFor(const std::string& name, AmbientFilter& filter) const = 0;
  // The master ambient volume every ambient sound is multiplied by.
  virtual float GetMasterVolume() const = 0;
};

class AmbientTrack : public GameObject {
 public:
  static constexpr int kClassId = 0x22117;
  static constexpr int kSaveChunkId = 1315;
  static CRTTIGameScript<AmbientTrack> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct Slot {
    // A copy: the manager may read its script again and free its entries.
    std::optional<AmbientSoundDef> entry;
    int handle = 0;
    bool fading = false;
    // After a load: the entry's name until the load is over, and whether a
    // sound played in the slot when the game was saved.
    std::string name;
    bool playedWhenSaved = false;
  };

  virtual void Play(const AmbientSoundDef* entry);
  virtual void FadeOutByName(const std::string& name);
  virtual void FadeOutAll();
  // Script method "DelayedSGUpdate": the saved sounds start again.
  virtual void DelayedSGUpdate();
  // Script methods "OnPrimarySoundStopped" and "OnSecondarySoundStopped".
  void OnPrimarySoundStopped();
  void OnSecondarySoundStopped();

  void SetFilter(int kind, float first, float second);
  void ApplyFilterToEntry(const std::string& name, int kind, float first, float second);
  void SetManager(IGSObject* manager);

  void OnCreate() override;
  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  const Slot& GetPrimary() const { return m_Primary; }
  const Slot& GetSecondary() const { return m_Secondary; }
  const AmbientFilter& GetOwnFilter() const { return m_OwnFilter; }
  float GetVolumeFactor() const { return m_VolumeFactor; }
  // The track's own volume, taken at once by what plays on it.
  void SetVolumeFactor(float factor);
  float VolumeOf(const AmbientSoundDef& entry) const;

 private:
  IAmbientSoundManager* Manager() const;
  int PlayEntry(const AmbientSoundDef& entry, float volume);
  void PlayInSlot(Slot& slot, const AmbientSoundDef& entry);
  void FadeOutSlot(Slot& slot, bool primary);
  void ApplyFilter(const Slot& slot, const AmbientFilter& filter);

  Slot m_Primary;
  Slot m_Secondary;
  float m_VolumeFactor = 0.5f;
  IGSObject* m_Manager = nullptr;
  int m_ManagerId = 0;
  AmbientFilter m_OwnFilter;
};

extern const CRTTIVoidMethod g_AmbientTrackPrimaryStopped;
extern const CRTTIVoidMethod g_AmbientTrackSecondaryStopped;
extern const CRTTIVoidMethod g_AmbientTrackDelayedSGUpdate;
