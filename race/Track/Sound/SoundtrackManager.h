#pragma once
// The game's music: one manager per process, made by the always-on module,
// plays the tracks of "Data/Music/soundtrack.scr" in a shuffled order, each
// when it suits the music state the menus and race modes set. It keeps its
// own small timer table, ticked by the always-on module, so the music goes on
// whichever level is loaded.

#include <array>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Game/EverlastingModule.h"
#include "games/RoriRUR/Game/Object/GameObject.h"
#include "foundation/Random.h"

// The menu foreground's panel that shows which music plays.
class SoundtrackManager : public GameObject, public ISoundtrackControl {
 public:
  static constexpr int kClassId = 0x28180;
  static constexpr const char* kTrackListPath = "Data/Music/soundtrack.scr";
  // The race HUD names a race track that starts, and slides it out again.
  static constexpr float kMusicInfoSeconds = 3.0f;
  static constexpr float kInfoSeconds = 6.0f;
  static constexpr int kTimerSlots = 16;
  static constexpr float kMusicVolume = 0.8f;

  enum MusicState { kNone = 0, kMenu = 1, kInGame = 2, kResults = 4, kLoading = 8, kGarage = 16 };

  struct Track {
    std::string file;  // without ".ogg"
    std::string first;
    std::string third;
    int mask = 0;
    bool loop = false;  // only for a track chosen as the loading track
  };

  using Callback = void (SoundtrackManager::*)();

  static CRTTIGameScript<SoundtrackManager> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The manager the always-on module made, or null.
  static SoundtrackManager* Get();
  // The state's name as the track list spells it; "UNKNOWN" for others.
  static const char* StateName(int state);
  // The sum of the state names found anywhere in the text.
  static int StateMask(const std::string& text);

  void OnCreate() override;

  void SetState(int state);
  bool SetLoadingMusic(const std::string& text);
  void Stop();
  void SkipTrack();
  void Tick();
  bool Schedule(Callback callback, float delay, bool repeat);
  void Cancel(Callback callback);
  void PlayNextTrack();
  // The race HUD's track panel slides out, a while after it came in.
  void TransOutMusicInfo();
  // The menu foreground's music pop-up likewise.
  void TransOutMenuMusicInfo();
  void Shuffle();

  // ISoundtrackControl: the always-on module's side.
  void UpdateTimedCalls() override { Tick(); }
  void SetMusicState(int state) override;
  void StartNextTrack() override { PlayNextTrack(); }

  const std::vector<Track>& GetTracks() const { return m_Tracks; }
  const std::vector<int>& GetPlayOrder() const { return m_PlayOrder; }
  int GetState() const { return m_State; }
  bool IsMusicWanted() const { return m_MusicWanted; }
  int GetMusicHandle() const { return m_MusicHandle; }
  int CountTimers() const;

 private:
  struct TimerSlot {
    Callback callback = nullptr;
    float period = -1.0f;
    float remaining = -1.0f;
    bool repeat = false;
  };

  void ReadTrackList();
  bool IsMusicPlaying() const;
  // The track that suits the state next in the play order; after twice the
  // track count of unsuitable ones, the next one whatever it suits.
  int PickNextTrack();
  void PlayTrack(int index, bool loop);
  void AnnounceTrack(const Track& track);
  void AnnounceMenuTrack(const Track& track);
  void HideMusicInfo();
  void ResetTimers();
  void ShuffleDraws();

  std::vector<Track> m_Tracks;
  std::vector<int> m_PlayOrder;
  int m_Position = -1;
  int m_State = kMenu;
  bool m_MusicWanted = false;
  int m_ForcedTrack = -1;
  int m_RetryCount = 0;
  int m_MusicHandle = -1;
  float m_InfoCountdown = kInfoSeconds;
  uint32_t m_LastClock = 0;
  std::array<TimerSlot, kTimerSlots> m_Timers{};
  RandomStream m_Random{rnd::GetState()};
};
