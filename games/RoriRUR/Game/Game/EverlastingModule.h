#pragma once
// The always-on level: it lives as long as the game, owns the soundtrack
// manager and keeps the level timer and the soundtrack's timed calls running
// between levels.

#include "games/RoriRUR/Game/Levels/Level.h"

// What the always-on module needs of the soundtrack manager, which comes with
// the track-objects code; the manager class derives from it.
class ISoundtrackControl {
 public:
  virtual ~ISoundtrackControl() = default;
  // Counts the timed calls down by the frame and runs those that are due.
  virtual void UpdateTimedCalls() = 0;
  // The music state, with no track pending.
  virtual void SetMusicState(int state) = 0;
  virtual void StartNextTrack() = 0;
};

// The soundtrack manager the always-on module created, or null (also once
// the engine deleted it).
IGSObject* GetSoundtrackManager();

class EverlastingModule : public Level {
 public:
  static constexpr int kClassId = 164225;
  static constexpr const char* kSoundtrackManagerClassName = "SoundtrackManager";
  static CRTTIGameScript<EverlastingModule> s_RTTI;

  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // ILevel.
  void OnActivate() override;
  // The always-on module keeps its sounds when another module takes over.
  void OnDeactivate() override {}

  // GameObject part.
  void OnCreate() override;
  void OnPostUpdate() override;
};

// Menus and game modes set the music state through this.
void SetSoundtrackState(int state);
