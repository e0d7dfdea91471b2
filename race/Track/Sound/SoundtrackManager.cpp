/*
 * Runs the music from a small table of timed calls. Tick advances the table, and PlayNextTrack
 * keeps itself going in it by scheduling itself again for a second later. On such a call it starts
 * a track if music is wanted and none is sounding: the forced loading track first, otherwise the
 * next one in the play order whose mask fits m_State. A track started for a race, a menu or the
 * garage also raises a panel, which later timed calls take down. OnCreate has to run first, since
 * it reads the tracks and sets the position that forces the first shuffle.
 */
#include "race/Track/Sound/SoundtrackManager.h"

#include <algorithm>
#include <cctype>

#include "foundation/Random.h"
#include "foundation/qrv_string.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/GameWithMenu.h"
#include "games/RoriRUR/Game/Menu/Screens/MenuForeground.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "race/Game/KelvoGameHooks.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/HUD/HUDManager.h"
#include "race/HUD/Widgets/Popups/HUDKelvoPopups.h"

CRTTIGameScript<SoundtrackManager> SoundtrackManager::s_RTTI("SoundtrackManager", SoundtrackManager::kClassId,
                                                             &NoRTTIFields, &GameObject::s_RTTI);

namespace {

struct StateEntry {
  int value;
  const char* name;
};
// StateMask searches for these names inside a longer text, so no name may be part of another one.
// The values are single bits, which lets a track's mask hold several states.
constexpr StateEntry kStates[] = {{SoundtrackManager::kNone, "NONE"},       {SoundtrackManager::kMenu, "MENU"},
                                  {SoundtrackManager::kInGame, "INGAME"},   {SoundtrackManager::kResults, "RESULTS"},
                                  {SoundtrackManager::kLoading, "LOADING"}, {SoundtrackManager::kGarage, "GARAGE"}};

bool IsMusicEnabled() { return g_pTools && g_pTools->IsMusicEnabled(); }

// The lambda takes unsigned char because tolower is undefined for negative values, which a plain
// char can hold for letters outside ASCII.
std::string LowerCaseFile(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

MenuForeground* MenuMusicInfo() {
  auto* screens = dynamic_cast<IKelvoMenuScreens*>(g_GameMenuModules.mainMenuModule);
  return screens ? dynamic_cast<MenuForeground*>(screens->GetScreenByClass(kelvo_hooks::kForegroundScreenClassName))
                 : nullptr;
}

const HUDManagerKelvo* RaceHud() {
  const GameModeKelvo* mode = CurrentRaceMode();
  return mode ? mode->GetHUDManager() : nullptr;
}

HUDKelvoMusic* HudMusic() {
  const HUDManagerKelvo* hud = RaceHud();
  return hud ? hud->GetMusic() : nullptr;
}

std::wstring Wide(const std::string& text) { return ToWideString(text.c_str()).c_str(); }

}  // namespace

SoundtrackManager* SoundtrackManager::Get() { return dynamic_cast<SoundtrackManager*>(GetSoundtrackManager()); }

const char* SoundtrackManager::StateName(int state) {
  for (const StateEntry& entry : kStates) {
    if (entry.value == state) return entry.name;
  }
  return "UNKNOWN";
}

// The search is case-sensitive and ignores separators: "MENU GARAGE" gives 1 + 16 = 17. A text
// without a known name gives 0, a mask that suits no state.
int SoundtrackManager::StateMask(const std::string& text) {
  int mask = 0;
  for (const StateEntry& entry : kStates) {
    if (entry.value != kNone && text.find(entry.name) != std::string::npos) mask += entry.value;
  }
  return mask;
}

void SoundtrackManager::OnCreate() {
  GameObject::OnCreate();
  ResetTimers();
  if (!IsActiveOnModule()) ActivateOnModule();
  ReadTrackList();
  // Standing past the end makes the first pick shuffle: with 5 tracks the position goes from 5 to
  // 6, which is not below 5. Without this the first pick would index an empty play order.
  if (!m_Tracks.empty()) m_Position = static_cast<int>(m_Tracks.size());
  // Taken here so that the first Tick measures from now and not from zero, which would fire
  // waiting calls at once.
  m_LastClock = g_pTools ? g_pTools->GetTickCount() : 0;
}

void SoundtrackManager::ReadTrackList() {
  ScriptRef root = LoadScript(kTrackListPath);
  for (ScriptRef key = root; key; key = key.Next()) {
    Track track;
    if (key.IsKeyword("SimpleTrack")) {
      track.file = key.GetString(0).c_str();
      track.mask = StateMask(key.GetString(1).c_str());
      // The flag counts only when SetLoadingMusic forces this track; a track picked from the play
      // order is started without looping.
      track.loop = true;
    } else if (key.IsKeyword("Track")) {
      track.first = key.GetString(0).c_str();
      track.file = key.GetString(1).c_str();
      track.third = key.GetString(2).c_str();
      track.mask = StateMask(key.GetString(3).c_str());
    } else {
      continue;
    }
    m_Tracks.push_back(std::move(track));
  }
  root.Release();
}

// Records what is wanted without starting anything; the next PlayNextTrack acts on it. A loading
// track that was forced but not yet started is dropped.
void SoundtrackManager::SetMusicState(int state) {
  m_ForcedTrack = -1;
  m_MusicWanted = true;
  m_State = state;
}

// A track that is already sounding is not cut off: PlayNextTrack starts another only once the wave
// has ended, so the new state shows with the next track unless Stop is called first.
void SoundtrackManager::SetState(int state) {
  if (!IsMusicEnabled()) return;
  SetMusicState(state);
  PlayNextTrack();
}

// Looks for the first loading track whose file name contains the text, as spelled or lower-cased,
// so "intro" also finds "Intro". The state becomes kLoading even if no track matches and the
// result is false.
bool SoundtrackManager::SetLoadingMusic(const std::string& text) {
  if (!IsMusicEnabled()) return false;
  m_ForcedTrack = -1;
  m_State = kLoading;
  if (text.empty()) return false;
  for (size_t i = 0; i < m_Tracks.size() && m_ForcedTrack < 0; ++i) {
    const Track& track = m_Tracks[i];
    const bool named = track.file.find(text) != std::string::npos || LowerCaseFile(track.file).find(text) != std::string::npos;
    if ((track.mask & kLoading) && named) m_ForcedTrack = static_cast<int>(i);
  }
  if (m_ForcedTrack < 0) return false;
  // The old track must go first, as PlayNextTrack starts nothing while one sounds. Stop also
  // clears m_MusicWanted, which is why the flag is set after it.
  Stop();
  m_MusicWanted = true;
  PlayNextTrack();
  return true;
}

// The once-a-second call is left in the timer table; it goes on ticking but starts no track until
// m_MusicWanted is set again.
void SoundtrackManager::Stop() {
  m_MusicWanted = false;
  if (IsMusicPlaying()) {
    StopSound(m_MusicHandle, 0.4f);
    m_MusicHandle = 0;
  }
  HideMusicInfo();
}

void SoundtrackManager::SkipTrack() {
  if (!m_MusicWanted || !IsMusicEnabled()) return;
  Cancel(&SoundtrackManager::PlayNextTrack);
  StopSound(m_MusicHandle, 0.2f);
  // If the old wave still sounds after this delay, PlayNextTrack starts nothing and tries again a
  // second later.
  Schedule(&SoundtrackManager::PlayNextTrack, 0.4f, false);
  // The next track's panel must not be cut short by this one's.
  Cancel(&SoundtrackManager::TransOutMusicInfo);
}

// The first test rules out the values that mean no wave: -1 before the first track and 0 after
// Stop.
bool SoundtrackManager::IsMusicPlaying() const { return m_MusicHandle > 0 && IsWavePlaying(m_MusicHandle); }

void SoundtrackManager::PlayNextTrack() {
  // Whoever calls this, the pending call is removed before a new one is scheduled below, so the
  // once-a-second chain never doubles.
  Cancel(&SoundtrackManager::PlayNextTrack);
  if (!IsMusicPlaying() && m_MusicWanted) {
    // With nothing to play the once-a-second calls end here.
    if (m_Tracks.empty()) return;
    if (m_ForcedTrack >= 0) {
      PlayTrack(m_ForcedTrack, m_Tracks[static_cast<size_t>(m_ForcedTrack)].loop);
      m_ForcedTrack = -1;
    } else {
      PlayTrack(PickNextTrack(), false);
    }
    m_RetryCount = 0;
  }
  // An announcement sets the countdown to 6, and the same call already lowers it to 5. Five more
  // calls bring it to 0 and the one after that hides the panel, about six seconds after it
  // appeared and well after the 3-second slide-out.
  if (m_InfoCountdown > 0.0f) {
    m_InfoCountdown -= 1.0f;
  } else {
    HideMusicInfo();
  }
  if (ILevel* level = GetLevel()) level->TimerStart();
  Schedule(&SoundtrackManager::PlayNextTrack, 1.0f, false);
}

// Needs at least one track, which PlayNextTrack checks. With 5 tracks, ten unsuitable ones are
// skipped and the eleventh is taken as it is. Ten steps in a row contain one complete play order,
// so this last resort is reached only when no track suits the state.
int SoundtrackManager::PickNextTrack() {
  const int count = static_cast<int>(m_Tracks.size());
  for (;;) {
    if (++m_Position >= count) Shuffle();
    const int index = m_PlayOrder[static_cast<size_t>(m_Position)];
    const bool suits = (m_Tracks[static_cast<size_t>(index)].mask & m_State) != 0;
    if (suits || m_RetryCount >= 2 * count) return index;
    ++m_RetryCount;
  }
}

void SoundtrackManager::PlayTrack(int index, bool loop) {
  const std::string wave = m_Tracks[static_cast<size_t>(index)].file + ".ogg";
  // Loading music falls into the menu group. Neither loading nor results tracks raise a panel
  // below.
  const bool inGame = m_State == kInGame || m_State == kResults;
  const int group = inGame ? SoundGroups::kInGameMusic : SoundGroups::kMenuMusic;
  m_MusicHandle = SoundPlayWave2D(wave.c_str(), loop, 0.0f, kMusicVolume, 1.0f, 0, group);
  if (m_State == kInGame) {
    AnnounceTrack(m_Tracks[static_cast<size_t>(index)]);
  } else if (m_State == kMenu || m_State == kGarage) {
    AnnounceMenuTrack(m_Tracks[static_cast<size_t>(index)]);
  }
}

void SoundtrackManager::AnnounceTrack(const Track& track) {
  HUDKelvoMusic* music = HudMusic();
  if (!music) return;
  // The track list names the band and the title; it knows no album.
  music->SetPendingTexts(Wide(track.third), Wide(track.first), std::wstring());
  const HUDKelvoAchievement* achievement = RaceHud()->GetAchievement();
  // The texts were stored above even though the panel stays down while an achievement is showing.
  if (achievement && achievement->IsShowing()) return;
  music->ApplyPendingTexts();
  music->Show();
  // The once-a-second hide waits for the slide-out, as it does at start-up.
  m_InfoCountdown = kInfoSeconds;
  // The slide-out left over from an earlier announcement would otherwise close this panel too
  // early.
  Cancel(&SoundtrackManager::TransOutMusicInfo);
  Schedule(&SoundtrackManager::TransOutMusicInfo, kMusicInfoSeconds, false);
}

void SoundtrackManager::AnnounceMenuTrack(const Track& track) {
  MenuForeground* menu = MenuMusicInfo();
  // The arguments below run in the opposite order to the HUD panel's: album, first, third.
  if (!menu || !menu->IsShown()) return;
  // The track list names the band and the title; it knows no album.
  menu->StoreMusicInfo(std::wstring(), Wide(track.first), Wide(track.third));
  if (menu->IsMusicInfoShown() || menu->IsAchievementShowing()) return;
  menu->ShowStoredMusicInfo();
  menu->ShowMusicInfo();
  m_InfoCountdown = kInfoSeconds;
  Cancel(&SoundtrackManager::TransOutMenuMusicInfo);
  Schedule(&SoundtrackManager::TransOutMenuMusicInfo, kMusicInfoSeconds, false);
}

void SoundtrackManager::TransOutMenuMusicInfo() {
  MenuForeground* menu = MenuMusicInfo();
  if (menu && menu->IsMusicInfoShown()) menu->HideMusicInfo(false);
}

void SoundtrackManager::TransOutMusicInfo() {
  HUDKelvoMusic* music = HudMusic();
  if (music && music->IsShowing()) music->TransOut();
}

void SoundtrackManager::Shuffle() {
  if (m_Tracks.empty()) return;
  // The reseeding in ShuffleDraws belongs inside Run as well, so call ShuffleDraws only through
  // here.
  m_Random.Run([this] { ShuffleDraws(); });
}

// Draws each track once from a shrinking pool. With three tracks and 2 played last, a first draw
// of 2 is repeated until it gives 0 or 1; after a 0 the pool is {2, 1}.
void SoundtrackManager::ShuffleDraws() {
  RandomSeed();
  // Read before the order is cleared, so that the new order does not open with the track that
  // closed the old one.
  const int last = m_PlayOrder.empty() ? -1 : m_PlayOrder.back();
  m_PlayOrder.clear();
  const int count = static_cast<int>(m_Tracks.size());
  std::vector<int> pool(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) pool[static_cast<size_t>(i)] = i;
  for (int drawn = 0; drawn < count; ++drawn) {
    const int size = static_cast<int>(pool.size());
    int pick = size >= 2 ? RandomInt(size) : 0;
    // A lone track may repeat: redrawing it would never end.
    while (drawn == 0 && count >= 2 && pool[static_cast<size_t>(pick)] == last) pick = RandomInt(size);
    m_PlayOrder.push_back(pool[static_cast<size_t>(pick)]);
    // Filling the gap with the last entry removes the drawn track without shifting the rest; the
    // pool's order does not matter.
    pool[static_cast<size_t>(pick)] = pool.back();
    pool.pop_back();
  }
  m_Position = 0;
}

void SoundtrackManager::HideMusicInfo() {
  if (MenuForeground* menu = MenuMusicInfo(); menu && menu->IsMusicInfoShown()) menu->HideMusicInfo(false);
  if (HUDKelvoMusic* hud = HudMusic(); hud && hud->IsShowing()) hud->Hide();
}

// ---- the timer table ----

void SoundtrackManager::ResetTimers() { m_Timers.fill(TimerSlot{}); }

// Returns false when all 16 slots are taken. It does not look for an earlier entry of the same
// callback, so callers that want a single one cancel first.
bool SoundtrackManager::Schedule(Callback callback, float delay, bool repeat) {
  for (TimerSlot& slot : m_Timers) {
    if (slot.callback || slot.remaining >= 0.0f) continue;
    slot = TimerSlot{callback, delay, delay, repeat};
    return true;
  }
  return false;
}

void SoundtrackManager::Cancel(Callback callback) {
  for (TimerSlot& slot : m_Timers) {
    if (slot.callback == callback) slot = TimerSlot{};
  }
}

int SoundtrackManager::CountTimers() const {
  return static_cast<int>(std::count_if(m_Timers.begin(), m_Timers.end(), [](const TimerSlot& slot) {
    return slot.callback != nullptr;
  }));
}

void SoundtrackManager::Tick() {
  const uint32_t now = g_pTools ? g_pTools->GetTickCount() : m_LastClock;
  // The unsigned subtraction stays right when the tick counter wraps around. Without g_pTools the
  // difference is 0 and no time passes.
  const float dt = static_cast<float>(now - m_LastClock) * 0.001f;
  m_LastClock = now;
  for (TimerSlot& slot : m_Timers) {
    if (!slot.callback) continue;
    slot.remaining -= dt;
    if (slot.remaining >= 0.0f) continue;
    // A copy, because the callback may rewrite its slot. PlayNextTrack cancels itself and is often
    // put back into the same slot with the same period; only the remaining time, now 1.0 instead
    // of slightly below zero, shows that the entry is new and must be kept.
    const TimerSlot noted = slot;
    (this->*noted.callback)();
    // A callback that cancelled or rescheduled itself keeps what it set.
    const bool untouched = slot.callback == noted.callback && slot.period == noted.period &&
                           slot.remaining == noted.remaining && slot.repeat == noted.repeat;
    if (!untouched) continue;
    if (noted.repeat) {
      // The next period starts from now: the overshoot is dropped, and one long tick fires a
      // repeating call once, not several times.
      slot.remaining = slot.period;
    } else {
      slot = TimerSlot{};
    }
  }
}
