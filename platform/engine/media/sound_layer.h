#pragma once
// The sound layer of the headless engine: it plays nothing but keeps what a
// mixer would, so tests can ask what the game did. Every start gets a handle
// (positive, never reused until reset); channel volumes, effect chains, the
// music and voice-chat volumes are stored; and every request is written to
// a log, one line each, in the order asked.
//
// Time is the engine clock. A sound that does not loop plays for
// GetSoundLength() seconds of it from its start offset on; a stopped one ends
// when its fade does. The engine forgets a sound when it ends, so a handle is
// known exactly while its sound plays.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#pragma GCC visibility push(default)

namespace engine::sound {

inline constexpr int kChannelCount = 12;
inline constexpr double kDefaultSoundSeconds = 2.0;

// One effect of a channel's chain. Kind 1 (reverb) uses the preset, kind 2
// (echo) the feedback and the delay.
struct EffectRecord {
  int32_t kind = 0;
  float power = 0.0f;
  int32_t preset = 0;
  float feedback = 0.0f;
  float delay = 0.0f;
};

enum class StartKind { k2D, kWave2D, kAttached, k3D, kWaveAttached };

// The filter kinds the layer takes. Level scripts choose filters by these
// very numbers and hand them on unchanged.
struct EAudioFilter {
  enum TYPE : int32_t { None = 0, LowPass = 1, BandPass = 2, HighPass = 3 };
};

// An audio filter on one sound: its kind (an EAudioFilter::TYPE) and two
// parameters, whose meaning belongs to the kind.
struct Filter {
  int32_t kind = EAudioFilter::None;
  float first = 0.0f;
  float second = 1.0f;
};

struct Start {
  StartKind kind = StartKind::k2D;
  int objectId = 0;  // the object the sound belongs to, 0 for none
  std::string name;
  bool loop = false;
  float volume = 1.0f;
  float pitch = 1.0f;
  float startOffset = 0.0f;  // seconds into the sound
  float pan = 0.0f;          // 2D sounds
  float range = 0.0f;        // attached and 3D sounds
  std::array<float, 3> offset{};  // attached sounds, from the object
  int flags = 0;
};

}  // namespace engine::sound

class CSoundLayer {
 public:
  using EffectRecord = engine::sound::EffectRecord;
  using Start = engine::sound::Start;

  CSoundLayer();

  // The handle of the new sound; 0 (nothing started) for an empty name.
  int Play(const Start& start);

  // Requests on a handle the engine no longer knows change nothing (they are
  // still logged).
  void SetVolume(int handle, float volume);
  void SetPitch(int handle, float pitch);
  // Ends the sound after fade seconds (at once for 0 or less).
  void Stop(int handle, float fadeSeconds);
  // Ends at once the sounds attached to the object, which is going: a looping
  // one would otherwise play on for good, heard by no one, and every level
  // loaded left its quads' engine sounds behind.
  void StopAttachedTo(int objectId);
  bool IsKnown(int handle) const;
  // Known and not paused.
  bool IsPlaying(int handle) const;
  // A paused sound stays known and keeps its place until it is resumed; a
  // sound that does not loop then plays out what it had left.
  void Pause(int handle);
  void UnPause(int handle);
  bool IsPaused(int handle) const;
  // Seconds played, counted from the start of the file (the start offset
  // included); 0 for an unknown handle.
  float GetPosition(int handle) const;
  // Moves a playing sound to that many seconds into its file; a sound that
  // does not loop ends when the rest of its file has played.
  void SetPosition(int handle, float seconds);
  // Where a 3D sound starts to fade out with the listener's distance, as the
  // game handed it over (0 while none was given or for an unknown handle).
  void SetMinDistance(int handle, float distance);
  float GetMinDistance(int handle) const;
  // The sound's volume and pitch as last set; 0 for an unknown handle.
  float GetVolume(int handle) const;
  float GetPitch(int handle) const;
  // What started the handle, or null (also after the sound ended).
  const Start* GetStart(int handle) const;
  int CountPlaying() const;
  // The handles of the sounds playing now, oldest first.
  std::vector<int> GetPlayingHandles() const;

  void SetChannelVolume(int channel, float volume);
  float GetChannelVolume(int channel) const;
  void SetChannelEffects(int channel, const EffectRecord* records, int count);
  const std::vector<EffectRecord>& GetChannelEffects(int channel) const;
  // The filters on everything a channel plays, in the order given.
  void SetChannelFilters(int channel, const engine::sound::Filter* filters, int count);
  const std::vector<engine::sound::Filter>& GetChannelFilters(int channel) const;
  void SetMusicVolume(float volume);
  float GetMusicVolume() const { return musicVolume_; }
  void SetVoiceChatVolume(float volume);
  float GetVoiceChatVolume() const { return voiceChatVolume_; }
  bool IsMusicEnabled() const { return musicEnabled_; }
  void SetMusicEnabled(bool enabled) { musicEnabled_ = enabled; }
  // The high-cut filter of the whole output: its cut-off in Hz, 0 for off.
  void SetOutputHighCut(float cutoffHz);
  float GetOutputHighCut() const { return outputHighCut_; }
  // An environment reverb preset forced over whatever the listener's place
  // would choose, with its amount; preset -1 while nothing is forced.
  void ForceEnvironment(int preset, float amount);
  void ReleaseForcedEnvironment();
  int GetForcedEnvironment() const { return forcedEnvironment_; }
  float GetForcedEnvironmentAmount() const { return forcedEnvironmentAmount_; }
  // The pitch every sound plays at on top of its own (slow motion lowers it).
  void SetGlobalPitch(float pitch);
  float GetGlobalPitch() const { return globalPitch_; }

  // Length of every sound that does not loop and has no length of its own.
  void SetSoundLength(double seconds) { soundSeconds_ = seconds; }
  double GetSoundLength() const { return soundSeconds_; }
  // A file's own length (names compare without regard to case or slash
  // direction, as the file system finds them); 0 or less forgets it. A
  // length never set is what the file's wave header declares, read once,
  // else the length of every sound.
  void SetSoundLength(const std::string& name, double seconds);
  double GetSoundLength(const std::string& name) const;
  // Whether the engine would find a sound of that name: the file as named,
  // or under the engine's sound folder "Data/Sounds/". Every question is
  // logged ("SoundExists <name> <0|1>").
  bool SoundFileExists(const std::string& name);

  // The sound's effect settings, as a mixer's effect unit would take them:
  // a reset clears them, a set replaces them.
  void ResetSoundEffect(int handle);
  // A sound's filter as last set (kind 0 for an unknown handle).
  void SetFilter(int handle, const engine::sound::Filter& filter);
  engine::sound::Filter GetFilter(int handle) const;
  // The fade-in and fade-out times a wave was started with, in seconds.
  void SetFades(int handle, float fadeIn, float fadeOut);
  std::pair<float, float> GetFades(int handle) const;
  void SetSoundEffect(int handle, float first, float second, float third);

  // The newest calls, at most kLogCapacity of them.
  static constexpr size_t kLogCapacity = size_t{1} << 17;
  const std::vector<std::string>& GetLog() const;
  void ClearLog();
  void Reset();

 private:
  struct Playing {
    Start start;
    double startTime = 0.0;
    double endTime = 0.0;  // when the sound ends; infinite while looping
    float volume = 0.0f;
    float pitch = 1.0f;
    engine::sound::Filter filter;
    float fadeIn = 0.0f;
    float fadeOut = 0.0f;
    float minDistance = 0.0f;
    bool paused = false;
    float pausedPosition = 0.0f;
    double pausedLeft = 0.0;  // seconds left when paused; infinite while looping
  };

  const Playing* FindPlaying(int handle) const;
  Playing* FindPlaying(int handle);
  // A request as it was asked. Its line is written when someone reads the
  // log: a race asks for volumes and pitches every frame, and only tests and
  // dumps ever read them.
  struct SLogRecord {
    const char* format = nullptr;  // a literal of %d, %g and %s only
    // %d as int, %g as float: every volume, pitch and time the layer logs
    // is a float.
    union SNumber {
      int32_t i;
      float f;
    } numbers[4] = {};
    std::unique_ptr<std::string> text;  // the %s arguments in order, each ended by '\0'
  };
  template <class... Args>
  void Log(const char* format, const Args&... args);
  void AddRecord(SLogRecord&& record);
  static std::string FormatRecord(const SLogRecord& record);

  std::map<int, Playing> sounds_;
  int nextHandle_ = 1;
  std::array<float, engine::sound::kChannelCount> channelVolumes_{};
  std::array<std::vector<EffectRecord>, engine::sound::kChannelCount> channelEffects_;
  std::array<std::vector<engine::sound::Filter>, engine::sound::kChannelCount> channelFilters_;
  float musicVolume_ = 1.0f;
  float voiceChatVolume_ = 1.0f;
  bool musicEnabled_ = true;
  float outputHighCut_ = 0.0f;
  int forcedEnvironment_ = -1;
  float forcedEnvironmentAmount_ = 0.0f;
  float globalPitch_ = 1.0f;
  double soundSeconds_ = engine::sound::kDefaultSoundSeconds;
  std::map<std::string, double> fileSeconds_;
  mutable std::map<std::string, double> headerSeconds_;
  std::vector<SLogRecord> records_;
  // The lines of records_ read so far, oldest first.
  mutable std::vector<std::string> log_;
};

namespace engine {
CSoundLayer& Sound();
// The audio device is rebuilt: every live object hears of it before, every
// sound ends, and every object hears of it again after.
void ReinitializeAudio();
}

#pragma GCC visibility pop
