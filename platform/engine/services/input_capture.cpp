#include "platform/engine/services/input_capture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/engine/core/gs_object.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace engine::capture {
namespace {

using engine::input::Event;
using engine::input::EventKind;

struct Recorder {
  CaptureState state;
  // Recording: the text written so far. Playback: the parsed frames.
  std::string text;
  std::vector<Event> frameEvents;
  std::vector<std::vector<Event>> frames;
  std::vector<int32_t> values;
  size_t nextValue = 0;
};

Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

std::string RateText(float rate) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(rate));
  return buffer;
}

std::string EventLine(const Event& event) {
  char buffer[96];
  std::snprintf(buffer, sizeof(buffer), "event %d %d %d %.9g %d %d\n", static_cast<int>(event.kind), event.pad,
                event.code, static_cast<double>(event.value), event.hatValue, event.on ? 1 : 0);
  return buffer;
}

bool ParseEvent(std::istringstream& in, Event& event) {
  int kind = 0;
  int on = 0;
  if (!(in >> kind >> event.pad >> event.code >> event.value >> event.hatValue >> on)) return false;
  if (kind < static_cast<int>(EventKind::kKey) || kind > static_cast<int>(EventKind::kJoyState)) return false;
  event.kind = static_cast<EventKind>(kind);
  event.on = on != 0;
  return true;
}

// The whole recording is written anew: the file system replaces a file only
// once it is complete, so a reader never sees half a frame.
void WriteRecording(Recorder& recorder) {
  fs::file out;
  const bool ok = out.open(recorder.state.inputFile, fs::kModeWrite) &&
                  out.write(recorder.text.data(), recorder.text.size()) == recorder.text.size() && out.close();
  if (ok || recorder.state.fileWriteFailed) return;
  recorder.state.fileWriteFailed = true;
  CrashLogWarning("Input recording '%s' cannot be written\n", recorder.state.inputFile.c_str());
}

// A line stands for at most an hour of frames: a typo cannot ask for gigabytes.
constexpr long long kMaxFramesPerLine = 60LL * 60 * 240;

bool ParseRecording(const std::string& content, Recorder& recorder) {
  std::istringstream lines(content);
  std::string line;
  if (!std::getline(lines, line)) return false;
  recorder.state.levelName = line;
  std::vector<Event> pending;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string word;
    fields >> word;
    if (word == "frame") {
      // "frame N": the frame with the events above, then N - 1 frames without any.
      long long count = 1;
      if (!(fields >> count)) count = 1;
      if (count < 1 || count > kMaxFramesPerLine) return false;
      recorder.frames.push_back(std::move(pending));
      pending.clear();
      recorder.frames.resize(recorder.frames.size() + static_cast<size_t>(count - 1));
    } else if (word == "value") {
      long long value = 0;
      if (!(fields >> value)) return false;
      recorder.values.push_back(static_cast<int32_t>(value));
    } else if (word == "event") {
      Event event;
      if (!ParseEvent(fields, event)) return false;
      pending.push_back(event);
    } else if (word != "grain" && !word.empty()) {
      return false;
    }
  }
  return true;
}

void Inject(const Event& event) {
  CDevices& devices = engine::Devices();
  switch (event.kind) {
    case EventKind::kKey: devices.InjectKey(event.code, event.on); break;
    case EventKind::kMouseButton: devices.InjectMouseButton(event.code, event.on); break;
    case EventKind::kMouseAxis: devices.InjectMouseAxis(event.code, event.value); break;
    case EventKind::kJoyButton: devices.InjectJoyButton(event.pad, event.code, event.on); break;
    case EventKind::kJoyAxis: devices.InjectJoyAxis(event.pad, event.code, event.value); break;
    case EventKind::kJoyPOV: devices.InjectJoyPOV(event.pad, event.code, event.hatValue); break;
    case EventKind::kJoyState: devices.InjectJoyState(event.pad, event.on); break;
  }
}

void ClearStream(Recorder& recorder) {
  recorder.text.clear();
  recorder.frameEvents.clear();
  recorder.frames.clear();
  recorder.values.clear();
  recorder.nextValue = 0;
}

}  // namespace

const CaptureState& Capture() { return TheRecorder().state; }

void ResetCapture() {
  Recorder& recorder = TheRecorder();
  ClearStream(recorder);
  recorder.state = CaptureState{};
}

void BeforeInputDelivery() {
  Recorder& recorder = TheRecorder();
  if (recorder.state.mode != Mode::kPlaying) return;
  const size_t frame = static_cast<size_t>(recorder.state.frames);
  if (frame >= recorder.frames.size()) {
    engine::HostCallLog().Add("InputCapture playback ended");
    recorder.state.mode = Mode::kNone;
    return;
  }
  for (const Event& event : recorder.frames[frame]) Inject(event);
}

void NoteDeliveredEvents(const std::vector<Event>& events) {
  Recorder& recorder = TheRecorder();
  if (recorder.state.mode != Mode::kRecording) return;
  // Keys the game made itself are made again when the recording plays.
  for (const Event& event : events) {
    if (event.source == 0) recorder.frameEvents.push_back(event);
  }
}

void AfterInputDelivery(IGame* game) {
  Recorder& recorder = TheRecorder();
  if (recorder.state.mode == Mode::kPlaying) {
    ++recorder.state.frames;
    if (game) game->OnInputPlay();
    return;
  }
  if (recorder.state.mode != Mode::kRecording) return;
  for (const Event& event : recorder.frameEvents) recorder.text += EventLine(event);
  recorder.frameEvents.clear();
  if (game) game->OnInputRecord();
  recorder.text += "frame\n";
  ++recorder.state.frames;
  WriteRecording(recorder);
}

}  // namespace engine::capture

namespace input_capture_impl = engine::capture;

void IGame::EnableInputRecording(const char* file, float frameRate, const char* levelName) {
  auto& recorder = input_capture_impl::TheRecorder();
  ClearStream(recorder);
  auto& state = recorder.state;
  state.mode = input_capture_impl::Mode::kRecording;
  state.inputFile = file ? file : "";
  state.levelName = levelName ? levelName : "";
  state.frameRate = frameRate;
  state.frames = 0;
  state.fileWriteFailed = false;
  // The level name is one line; a line break in it would end it early.
  std::string level = state.levelName;
  for (char& c : level) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  recorder.text = level + "\ngrain " + engine::capture::RateText(frameRate) + "\n";
  engine::HostCallLog().Add("IGame::EnableInputRecording " + state.inputFile + " " +
                            engine::capture::RateText(frameRate) + " " + state.levelName);
  engine::capture::WriteRecording(recorder);
}

bool IGame::EnableInputPlaying(const char* file, float frameRate) {
  auto& recorder = input_capture_impl::TheRecorder();
  ClearStream(recorder);
  auto& state = recorder.state;
  state.mode = input_capture_impl::Mode::kNone;
  state.inputFile = file ? file : "";
  state.frameRate = frameRate;
  state.frames = 0;
  engine::HostCallLog().Add("IGame::EnableInputPlaying " + state.inputFile + " " +
                            engine::capture::RateText(frameRate));
  const std::optional<std::wstring> content = state.inputFile.empty() ? std::nullopt
                                                                      : fs::load_wide_string(state.inputFile);
  std::string bytes;
  if (content) {
    for (wchar_t c : *content) bytes.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  }
  if (!content || !engine::capture::ParseRecording(bytes, recorder)) {
    CrashLogWarning("Input recording '%s' cannot be played\n", state.inputFile.c_str());
    ClearStream(recorder);
    return false;
  }
  state.mode = input_capture_impl::Mode::kPlaying;
  return true;
}

void IGame::StartSoundRecording(const char* file) {
  auto& state = input_capture_impl::TheRecorder().state;
  state.soundRecording = true;
  state.soundFile = file ? file : "";
  engine::HostCallLog().Add("IGame::StartSoundRecording " + state.soundFile);
}

void IGame::WriteInputValue(int32_t value) {
  auto& recorder = input_capture_impl::TheRecorder();
  if (recorder.state.mode != input_capture_impl::Mode::kRecording) return;
  recorder.text += "value " + std::to_string(value) + "\n";
}

int32_t IGame::ReadInputValue() {
  auto& recorder = input_capture_impl::TheRecorder();
  if (recorder.state.mode != input_capture_impl::Mode::kPlaying || recorder.nextValue >= recorder.values.size()) return 0;
  return recorder.values[recorder.nextValue++];
}
