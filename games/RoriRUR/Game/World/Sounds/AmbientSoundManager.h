#pragma once
// The level's named looping background sounds: read from the level's own
// ambient script, each played on one of three ambient tracks that cross-fade
// it, under a master volume and the filters level scripts switch on. The
// level module makes one, and level scripts reach it through the module.

#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Modules/ModuleGameModeSetup.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "scripting/LevelScript/AmbientTrack.h"
#include "scripting/LevelScript/SoundInstants.h"

class AmbientSoundManager : public GameObject,
                            public IAmbientSoundManager,
                            public IAmbientSoundFilters,
                            public IModuleResourceLister {
 public:
  static constexpr int kClassId = 0x22116;
  static constexpr int kSaveChunkId = 1333;
  static constexpr int kTrackCount = 3;
  static constexpr const char* kScriptSuffix = "_ambient.scr";
  static CRTTIGameScript<AmbientSoundManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  AmbientSoundManager();

  // Makes the three tracks anew and reads the level's ambient script.
  void Init();
  void ReadScript(const std::string& path);
  void PlaySound(const std::string& name);
  // An empty name fades out every track.
  void StopSound(const std::string& name);
  // Only a track that has a current sound switches: off when it is this one,
  // else over to this one.
  void ToggleSound(const std::string& name);

  const AmbientSoundDef* FindSound(const std::string& name) const override;
  bool GetFilterFor(const std::string& name, AmbientFilter& filter) const override;
  float GetMasterVolume() const override;
  void SetDefaultFilter(int type, float cutoff, float resonance) override;
  void SetNamedFilter(const std::string& name, int type, float cutoff, float resonance) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  void OnDestroy() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;

  const std::string& GetScriptPath() const { return m_ScriptPath; }
  int GetTrackCount() const { return static_cast<int>(m_Tracks.size()); }
  // The track while it lives, else null.
  AmbientTrack* GetTrack(int index) const;
  // The track index the script gave the sound; -1 for an unknown name.
  int GetSoundTrack(const std::string& name) const;
  const AmbientFilter& GetDefaultFilter() const { return m_DefaultFilter; }

 private:
  struct Sound {
    AmbientSoundDef def;
    int track = 0;
    int unused = 0;
  };
  struct TrackRef {
    int id = 0;
    IGSObject* object = nullptr;
  };

  std::string ChooseScriptBase() const;
  void SetTrack(TrackRef& ref, IGSObject* object);
  AmbientTrack* TrackOfSound(const std::string& name) const;

  std::vector<TrackRef> m_Tracks;
  std::map<std::string, Sound> m_Sounds;
  std::string m_ScriptPath;
  AmbientFilter m_DefaultFilter;
  std::map<std::string, AmbientFilter> m_NamedFilters;
};
