#pragma once
// What the level module's weather and sound services ask of the ambience
// and pawn classes: the level's time-and-weather controller, the level
// music (the game's current music, the alarm music) and the footstep
// counters of horses and riders (a pawn counts its own steps). Those classes take these
// interfaces as further bases; the module asks with dynamic_cast and skips
// an object that lacks one.

class IGSObject;

// The level's time-and-weather controller ("CTimeAndWeatherController"):
// a transition to a time of day and a weather (each 0..1) over a duration,
// advanced every frame.
class IModuleTimeAndWeather {
 public:
  virtual ~IModuleTimeAndWeather() = default;
  virtual void StartTransition(float timeOfDay, float weather, float duration) = 0;
  virtual void AdvanceTransition(float delta) = 0;
};

// A level music ("Music").
class IModuleMusic {
 public:
  virtual ~IModuleMusic() = default;
  virtual void StartMusic(int how) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;
  // Asked to stop and still fading out.
  virtual bool IsMusicStopping() const { return false; }
  virtual void SetMusicFadeTime(float seconds) = 0;
  // Fades the music out over that time; 0 stops it at once.
  virtual void FadeOut(float seconds) {
    SetMusicFadeTime(seconds);
    StopMusic();
  }
  // The music's own volume, from which a fade starts.
  virtual float GetMusicVolume() const = 0;
  // Plays the music at that volume; its own volume stays.
  virtual void ApplyMusicVolume(float volume) = 0;
  // Drops a start that waits for its time.
  virtual void CancelPendingStart() {}
};

// A module whose replay may be playing back; the level music keeps quiet
// while it does.
class IModuleReplayPlayback {
 public:
  virtual ~IModuleReplayPlayback() = default;
  virtual bool IsReplayPlayingBack() const = 0;
};

// The bullet-time object's music, which the alarm hands back to.
class IModuleBulletTimeMusic {
 public:
  virtual ~IModuleBulletTimeMusic() = default;
  virtual bool IsBulletTimeActive() const = 0;
  virtual IGSObject* GetBulletTimeMusic() const = 0;
};

// A horse's step counter and a rider's spur counter: the module plays the
// next variant and stores it back.
class IModuleStepCounter {
 public:
  virtual ~IModuleStepCounter() = default;
  virtual int GetStepCounter() const = 0;
  virtual void SetStepCounter(int value) = 0;
};

class IModuleSpurCounter {
 public:
  virtual ~IModuleSpurCounter() = default;
  virtual int GetSpurCounter() const = 0;
  virtual void SetSpurCounter(int value) = 0;
};

// The level module's filters of the sound channels 0..4: the game's own and
// the level script's, both on the channel at once; a level without them
// ignores the filter instants.
class IScriptSoundFilterModule {
 public:
  virtual ~IScriptSoundFilterModule() = default;
  virtual void SetScriptSoundFilter(int channel, int type, float cutoff, float resonance, bool script) = 0;
};
