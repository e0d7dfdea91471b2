/*
 * Models a mixer as a table of sounds with start and end times on the engine clock. Play adds an
 * entry under a new handle, and the calls that take a handle look it up through FindPlaying, which
 * treats an entry past its end time as gone, so no per-frame update is needed. Pausing, seeking
 * and stopping work by rewriting those times. Requests are kept as compact records and become text
 * lines only when GetLog is called. Sound lengths, which set the end times, come from a set value,
 * a wave header or a common default.
 */
#include "platform/engine/media/sound_layer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <type_traits>

#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_input.h"
#include "platform/filesystem/fs.h"

namespace engine {

// The layer is built on the first call, and all callers share that one instance.
CSoundLayer& Sound() {
  static CSoundLayer layer;
  return layer;
}

}  // namespace engine

namespace {

const char* SoundStartKindName(engine::sound::StartKind kind) {
  switch (kind) {
    case engine::sound::StartKind::k2D:
      return "Play2D";
    case engine::sound::StartKind::kWave2D:
      return "PlayWave2D";
    case engine::sound::StartKind::kAttached:
      return "Attach";
    case engine::sound::StartKind::k3D:
      return "Play3D";
    case engine::sound::StartKind::kWaveAttached:
      return "AttachWave";
  }
  return "Play";
}

// Number of entries in sounds_ from which Play starts sweeping out ended ones.
constexpr size_t kSoundPruneThreshold = 256;

// Guards the per-channel arrays: 0 to 11 are valid indexes.
bool IsSoundChannel(int channel) { return channel >= 0 && channel < engine::sound::kChannelCount; }

}  // namespace

// The member's own initialiser leaves zeros, which would mean silent channels, so full volume is
// filled in here.
CSoundLayer::CSoundLayer() { channelVolumes_.fill(1.0f); }

// Stores the arguments without formatting them. They must match the conversions of the format in
// order and type, since FormatRecord picks the union member by the conversion letter alone. The
// format pointer is kept as it is, so it must outlive the record, as a literal does.
template <class... Args>
void CSoundLayer::Log(const char* format, const Args&... args) {
  // Counts the arguments that are not strings, because a record has room for four numbers; strings
  // go to the text member and are not limited.
  static_assert(((std::is_convertible_v<Args, const char*> ? 0 : 1) + ... + 0) <= 4, "at most four numbers a line");
  SLogRecord record;
  record.format = format;
  [[maybe_unused]] size_t number = 0;
  [[maybe_unused]] const auto take = [&](const auto& arg) {
    using T = std::decay_t<decltype(arg)>;
    if constexpr (std::is_convertible_v<T, const char*>) {
      // Allocated at the first string argument, so a purely numeric record costs no heap text.
      if (!record.text) record.text = std::make_unique<std::string>();
      *record.text += arg;
      *record.text += '\0';
    } else if constexpr (std::is_floating_point_v<T>) {
      record.numbers[number++].f = static_cast<float>(arg);
    } else {
      record.numbers[number++].i = static_cast<int32_t>(arg);
    }
  };
  (take(args), ...);
  AddRecord(std::move(record));
}

void CSoundLayer::AddRecord(SLogRecord&& record) {
  // Every volume and pitch change is a record, frame after frame: past the
  // capacity the older half goes, with the lines already written for it.
  if (records_.size() >= kLogCapacity) {
    const size_t dropped = kLogCapacity / 2;
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(dropped));
    // Lines match records by index, so both lose the same front part. With 100000 lines written,
    // 65536 go and the other 34464 still line up; with only 10 written, all 10 go.
    log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(std::min(dropped, log_.size())));
  }
  records_.push_back(std::move(record));
}

// Replays the format against the stored arguments, with numbers and strings each consumed by their
// own counter. Only %d, %g and %s are understood; another letter after a percent sign is dropped
// from the line.
std::string CSoundLayer::FormatRecord(const SLogRecord& record) {
  // The lines were once printed into a buffer of this size.
  constexpr size_t kLineLength = 511;
  std::string line;
  size_t number = 0;
  size_t textAt = 0;
  char printed[64];
  for (const char* at = record.format; *at; ++at) {
    if (*at != '%') {
      line += *at;
      continue;
    }
    const char conversion = *++at;
    if (conversion == '\0') break;
    if (conversion == 'd') {
      std::snprintf(printed, sizeof(printed), "%d", record.numbers[number++].i);
      line += printed;
    } else if (conversion == 'g') {
      std::snprintf(printed, sizeof(printed), "%g", static_cast<double>(record.numbers[number++].f));
      line += printed;
    } else if (conversion == 's') {
      // Each string ends at its embedded zero byte, and textAt then steps past it. For the strings
      // "ab" and "cd" the text is read from 0 and then from 3.
      const char* text = record.text ? record.text->c_str() + textAt : "";
      line += text;
      textAt += std::strlen(text) + 1;
    }
  }
  if (line.size() > kLineLength) line.resize(kLineLength);
  return line;
}

// Writes only the lines missing since the last call. The returned reference is to the cache
// itself, so later calls, a cleared log or dropped records change what the caller sees.
const std::vector<std::string>& CSoundLayer::GetLog() const {
  log_.reserve(records_.size());
  while (log_.size() < records_.size()) log_.push_back(FormatRecord(records_[log_.size()]));
  return log_;
}

void CSoundLayer::ClearLog() {
  records_.clear();
  log_.clear();
}

// The length is worked out before the sound is stored, so the first start of a wave file may read
// its header from disk.
int CSoundLayer::Play(const Start& start) {
  if (start.name.empty()) return 0;
  const int handle = nextHandle_++;
  const double now = engine::Tools().GetTime();
  // Ended sounds are dropped now and then, so a long run does not keep them all.
  if (sounds_.size() >= kSoundPruneThreshold) {
    // Paused and looping sounds have an infinite end time and survive the sweep, so the table can
    // still grow past the threshold.
    std::erase_if(sounds_, [now](const auto& entry) { return now >= entry.second.endTime; });
  }
  Playing playing;
  playing.start = start;
  playing.startTime = now;
  // A 2 second sound started at offset 0.5 ends 1.5 seconds from now. An offset at or past the
  // length still yields a handle, but one that has already ended.
  playing.endTime = start.loop ? std::numeric_limits<double>::infinity()
                               : now + GetSoundLength(start.name) - static_cast<double>(start.startOffset);
  playing.volume = start.volume;
  playing.pitch = start.pitch;
  sounds_[handle] = std::move(playing);
  Log("%s %d %s object=%d loop=%d volume=%g", SoundStartKindName(start.kind), handle, start.name.c_str(),
      start.objectId, start.loop ? 1 : 0, static_cast<double>(start.volume));
  // Only 2D starts are passed on to the UI sound trace; attached and 3D sounds are not.
  if (start.kind == engine::sound::StartKind::k2D || start.kind == engine::sound::StartKind::kWave2D) {
    engine::ui::TraceUISound(start.name);
  }
  return handle;
}

// Object 0 stands for no owner, so it is turned away rather than ending the attached sounds that
// belong to nobody. Paused sounds end too, since their end time is infinite.
void CSoundLayer::StopAttachedTo(int objectId) {
  if (objectId == 0) return;
  const double now = engine::Tools().GetTime();
  for (auto& [handle, playing] : sounds_) {
    const bool attached = playing.start.kind == engine::sound::StartKind::kAttached ||
                          playing.start.kind == engine::sound::StartKind::kWaveAttached;
    if (attached && playing.start.objectId == objectId &&
        now < playing.endTime) {
      playing.endTime = now;
    }
  }
}

// A sound counts as ended at the very instant of its end time, even while its entry is still in
// the table. The pointer holds until Play sweeps the entry out or Reset clears the table.
const CSoundLayer::Playing* CSoundLayer::FindPlaying(int handle) const {
  auto it = sounds_.find(handle);
  if (it == sounds_.end() || engine::Tools().GetTime() >= it->second.endTime) return nullptr;
  return &it->second;
}

CSoundLayer::Playing* CSoundLayer::FindPlaying(int handle) {
  // Borrows the const lookup so that both overloads share one rule for when a sound has ended.
  return const_cast<Playing*>(static_cast<const CSoundLayer*>(this)->FindPlaying(handle));
}

// Logged before the lookup, so a request on an ended handle still leaves its line.
void CSoundLayer::SetVolume(int handle, float volume) {
  Log("SetVolume %d %g", handle, static_cast<double>(volume));
  if (Playing* playing = FindPlaying(handle)) playing->volume = volume;
}

void CSoundLayer::SetPitch(int handle, float pitch) {
  Log("SetPitch %d %g", handle, static_cast<double>(pitch));
  if (Playing* playing = FindPlaying(handle)) playing->pitch = pitch;
}

void CSoundLayer::Stop(int handle, float fadeSeconds) {
  Log("Stop %d %g", handle, static_cast<double>(fadeSeconds));
  Playing* playing = FindPlaying(handle);
  if (!playing) return;
  const double fade = fadeSeconds > 0.0f ? static_cast<double>(fadeSeconds) : 0.0;
  const double end = engine::Tools().GetTime() + fade;
  // The end only ever moves earlier: with 1 second left, a fade of 3 still ends in 1.
  if (end < playing->endTime) playing->endTime = end;
}

bool CSoundLayer::IsKnown(int handle) const { return FindPlaying(handle) != nullptr; }

bool CSoundLayer::IsPlaying(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing && !playing->paused;
}

// The order matters: GetPosition returns the stored position once paused is set, and the time left
// needs the old end time. The infinite end time then keeps FindPlaying from expiring the sound
// while it waits.
void CSoundLayer::Pause(int handle) {
  Log("Pause %d", handle);
  Playing* playing = FindPlaying(handle);
  if (!playing || playing->paused) return;
  const double now = engine::Tools().GetTime();
  playing->pausedPosition = GetPosition(handle);
  playing->pausedLeft = playing->endTime - now;
  playing->paused = true;
  playing->endTime = std::numeric_limits<double>::infinity();
}

void CSoundLayer::UnPause(int handle) {
  Log("UnPause %d", handle);
  Playing* playing = FindPlaying(handle);
  if (!playing || !playing->paused) return;
  const double now = engine::Tools().GetTime();
  playing->paused = false;
  // Shifts the start so the position carries on where it was. With offset 1, paused at 3 and
  // resumed at clock 50, the start becomes 48, and GetPosition gives 50 - 48 + 1 = 3.
  playing->startTime = now - (playing->pausedPosition - playing->start.startOffset);
  playing->endTime = now + playing->pausedLeft;
}

bool CSoundLayer::IsPaused(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing && playing->paused;
}

float CSoundLayer::GetPosition(int handle) const {
  const Playing* playing = FindPlaying(handle);
  if (!playing) return 0.0f;
  if (playing->paused) return playing->pausedPosition;
  // A looping sound is not wrapped here, so its position keeps growing past the length of its
  // file.
  return static_cast<float>(engine::Tools().GetTime() - playing->startTime) + playing->start.startOffset;
}

void CSoundLayer::SetPosition(int handle, float seconds) {
  Log("SetPosition %d %g", handle, static_cast<double>(seconds));
  Playing* playing = FindPlaying(handle);
  // Written as a negated comparison so that NaN is refused along with negative values.
  if (!playing || !(seconds >= 0.0f)) return;
  const double now = engine::Tools().GetTime();
  // Seeking past the end gives a negative rest, which ends the sound at once, or on resuming if it
  // is paused.
  const double left = playing->start.loop ? std::numeric_limits<double>::infinity()
                                          : GetSoundLength(playing->start.name) - static_cast<double>(seconds);
  // A paused sound must keep its infinite end time, so the new place is left for UnPause to apply.
  if (playing->paused) {
    playing->pausedPosition = seconds;
    playing->pausedLeft = left;
    return;
  }
  playing->startTime = now - (static_cast<double>(seconds) - static_cast<double>(playing->start.startOffset));
  playing->endTime = now + left;
}

void CSoundLayer::SetMinDistance(int handle, float distance) {
  Log("SetMinDistance %d %g", handle, static_cast<double>(distance));
  if (Playing* playing = FindPlaying(handle)) playing->minDistance = distance;
}

float CSoundLayer::GetMinDistance(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing ? playing->minDistance : 0.0f;
}

float CSoundLayer::GetVolume(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing ? playing->volume : 0.0f;
}

float CSoundLayer::GetPitch(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing ? playing->pitch : 0.0f;
}

// Holds the values as first requested; SetVolume and SetPitch change the entry's own copies, not
// these.
const engine::sound::Start* CSoundLayer::GetStart(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing ? &playing->start : nullptr;
}

// Goes through IsKnown because ended sounds may still be in the table; paused ones are counted.
int CSoundLayer::CountPlaying() const {
  int count = 0;
  for (const auto& entry : sounds_) count += IsKnown(entry.first) ? 1 : 0;
  return count;
}

// The map is ordered by handle and handles are given out in rising order, which makes the result
// oldest first.
std::vector<int> CSoundLayer::GetPlayingHandles() const {
  std::vector<int> handles;
  for (const auto& entry : sounds_) {
    if (IsKnown(entry.first)) handles.push_back(entry.first);
  }
  return handles;
}

void CSoundLayer::SetChannelVolume(int channel, float volume) {
  Log("ChannelVolume %d %g", channel, static_cast<double>(volume));
  if (IsSoundChannel(channel)) channelVolumes_[static_cast<size_t>(channel)] = volume;
}

float CSoundLayer::GetChannelVolume(int channel) const {
  return IsSoundChannel(channel) ? channelVolumes_[static_cast<size_t>(channel)] : 0.0f;
}

// Replaces the whole chain. A null pointer or a count of 0 or less empties it.
void CSoundLayer::SetChannelEffects(int channel, const EffectRecord* records, int count) {
  const int taken = records ? std::max(count, 0) : 0;
  Log("ChannelEffects %d %d", channel, taken);
  if (!IsSoundChannel(channel)) return;
  channelEffects_[static_cast<size_t>(channel)].assign(records, records + taken);
}

const std::vector<engine::sound::EffectRecord>& CSoundLayer::GetChannelEffects(int channel) const {
  // Static, so the reference returned for a channel out of range stays valid after the call.
  static const std::vector<EffectRecord> kNone;
  return IsSoundChannel(channel) ? channelEffects_[static_cast<size_t>(channel)] : kNone;
}

void CSoundLayer::SetChannelFilters(int channel, const engine::sound::Filter* filters, int count) {
  const int taken = filters ? std::max(count, 0) : 0;
  Log("ChannelFilters %d %d", channel, taken);
  if (!IsSoundChannel(channel)) return;
  channelFilters_[static_cast<size_t>(channel)].assign(filters, filters + taken);
}

const std::vector<engine::sound::Filter>& CSoundLayer::GetChannelFilters(int channel) const {
  static const std::vector<engine::sound::Filter> kNone;
  return IsSoundChannel(channel) ? channelFilters_[static_cast<size_t>(channel)] : kNone;
}

void CSoundLayer::SetMusicVolume(float volume) {
  Log("MusicVolume %g", static_cast<double>(volume));
  musicVolume_ = volume;
}

void CSoundLayer::SetVoiceChatVolume(float volume) {
  Log("VoiceChatVolume %g", static_cast<double>(volume));
  voiceChatVolume_ = volume;
}

void CSoundLayer::SetOutputHighCut(float cutoffHz) {
  // Clamped before logging, so a request for -5 is logged as 0, the value kept.
  outputHighCut_ = cutoffHz > 0.0f ? cutoffHz : 0.0f;
  Log("OutputHighCut %g", static_cast<double>(outputHighCut_));
}

void CSoundLayer::ForceEnvironment(int preset, float amount) {
  forcedEnvironment_ = preset;
  forcedEnvironmentAmount_ = amount;
  Log("ForceEnvironment %d %g", preset, static_cast<double>(amount));
}

// Values that are not finite and positive, or that equal the current pitch, return before the log,
// so asking for the same pitch every frame adds one line at most.
void CSoundLayer::SetGlobalPitch(float pitch) {
  if (!std::isfinite(pitch) || pitch <= 0.0f) return;
  if (pitch == globalPitch_) return;
  globalPitch_ = pitch;
  Log("SetGlobalPitch %g", static_cast<double>(pitch));
}

void CSoundLayer::ReleaseForcedEnvironment() {
  forcedEnvironment_ = -1;
  forcedEnvironmentAmount_ = 0.0f;
  Log("ReleaseForcedEnvironment");
}

// Handles start again from 1, so one kept from before the reset may come to name a new sound. The
// cached header lengths go as well, and files are read afresh.
void CSoundLayer::Reset() {
  sounds_.clear();
  outputHighCut_ = 0.0f;
  forcedEnvironment_ = -1;
  forcedEnvironmentAmount_ = 0.0f;
  nextHandle_ = 1;
  channelVolumes_.fill(1.0f);
  for (auto& chain : channelEffects_) chain.clear();
  for (auto& filters : channelFilters_) filters.clear();
  musicVolume_ = 1.0f;
  voiceChatVolume_ = 1.0f;
  musicEnabled_ = true;
  soundSeconds_ = engine::sound::kDefaultSoundSeconds;
  fileSeconds_.clear();
  headerSeconds_.clear();
  ClearLog();
}

namespace {

// Makes the map key for a file name: "Sfx\Horn.WAV" becomes "sfx/horn.wav". The cast to unsigned
// char is needed because tolower is undefined for negative values.
std::string SoundLayerFileKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) c = c == '\\' ? '/' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

void CSoundLayer::SetSoundLength(const std::string& name, double seconds) {
  if (seconds <= 0.0) {
    fileSeconds_.erase(SoundLayerFileKey(name));
    return;
  }
  fileSeconds_[SoundLayerFileKey(name)] = seconds;
}

namespace {

// Assembled byte by byte, so the result does not depend on the host's byte order: 44 AC 00 00 in
// hex gives 44100.
uint32_t ReadLE32(const unsigned char* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The seconds a RIFF wave's header declares: its data chunk's size over the
// format's byte rate. 0 for anything else, a header cut short, a zero rate
// or an empty data chunk (the bundled effect placeholders), so those keep
// the layer's default length. Only the first 256 bytes are looked at.
double WaveHeaderSeconds(const std::string& path) {
  const fs::handle file = fs::open(path, 0);
  if (!file) return 0.0;
  unsigned char bytes[256] = {};
  const size_t size = fs::read(file, bytes, sizeof bytes);
  fs::close(file);
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) return 0.0;
  uint32_t byteRate = 0;
  // Walks the chunks, each a four-letter id and a 32-bit length ahead of its body; the loop needs
  // those 8 bytes to be within what was read.
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t length = ReadLE32(bytes + at + 4);
    // The byte rate lies 8 bytes into the format body, hence the check for 20 bytes from the
    // chunk's start.
    if (std::memcmp(bytes + at, "fmt ", 4) == 0 && at + 20 <= size) byteRate = ReadLE32(bytes + at + 16);
    // The data chunk ends the walk, so the format must have come before it. A length of 176400 at
    // 88200 bytes a second gives 2 seconds.
    if (std::memcmp(bytes + at, "data", 4) == 0) return byteRate ? static_cast<double>(length) / byteRate : 0.0;
    // A chunk longer than everything read reaches past the buffer, so nothing after it could be
    // seen.
    if (length > size) return 0.0;
    // RIFF pads odd chunks to an even length: a body of 5 bytes advances by 8 + 5 + 1 = 14.
    at += 8 + length + (length & 1u);
  }
  return 0.0;
}

}  // namespace

// A length set by hand wins over the header, and the header over the common default.
double CSoundLayer::GetSoundLength(const std::string& name) const {
  const std::string key = SoundLayerFileKey(name);
  auto it = fileSeconds_.find(key);
  if (it != fileSeconds_.end()) return it->second;
  auto read = headerSeconds_.find(key);
  if (read == headerSeconds_.end()) {
    double seconds = 0.0;
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".wav") == 0) {
      seconds = fs::exists(name) ? WaveHeaderSeconds(name) : WaveHeaderSeconds("Data/Sounds/" + name);
    }
    // A result of 0 is cached too, so a missing or unreadable file is not opened again at every
    // start.
    read = headerSeconds_.emplace(key, seconds).first;
  }
  return read->second > 0.0 ? read->second : soundSeconds_;
}

bool CSoundLayer::SoundFileExists(const std::string& name) {
  const bool found = !name.empty() && (fs::exists(name) || fs::exists("Data/Sounds/" + name));
  Log("SoundExists %s %d", name.c_str(), found ? 1 : 0);
  return found;
}

void CSoundLayer::SetFilter(int handle, const engine::sound::Filter& filter) {
  Log("SetFilter %d %d %g %g", handle, filter.kind, static_cast<double>(filter.first), static_cast<double>(filter.second));
  if (Playing* playing = FindPlaying(handle)) playing->filter = filter;
}

engine::sound::Filter CSoundLayer::GetFilter(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing ? playing->filter : engine::sound::Filter{};
}

// Only recorded for GetFades: the end time is left alone, and Stop uses the fade passed to it.
void CSoundLayer::SetFades(int handle, float fadeIn, float fadeOut) {
  Log("SetFades %d %g %g", handle, static_cast<double>(fadeIn), static_cast<double>(fadeOut));
  if (Playing* playing = FindPlaying(handle)) {
    playing->fadeIn = fadeIn;
    playing->fadeOut = fadeOut;
  }
}

std::pair<float, float> CSoundLayer::GetFades(int handle) const {
  const Playing* playing = FindPlaying(handle);
  return playing ? std::make_pair(playing->fadeIn, playing->fadeOut) : std::make_pair(0.0f, 0.0f);
}

// Leaves a log line only; the layer keeps no effect settings per sound.
void CSoundLayer::ResetSoundEffect(int handle) { Log("SoundEffectReset %d", handle); }

void CSoundLayer::SetSoundEffect(int handle, float first, float second, float third) {
  Log("SoundEffect %d %g %g %g", handle, static_cast<double>(first), static_cast<double>(second),
      static_cast<double>(third));
}
