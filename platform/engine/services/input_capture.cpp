/*
 * Turns the input events of a running game into line-based text and feeds such a text back as
 * device injections. One process-wide recorder serves both directions, and its mode decides which
 * frame stages act. While recording, delivered events gather for a frame, then become text, and
 * the file is replaced with everything written so far. For playback the whole file is parsed up
 * front: the stage before delivery injects the frame at the current index and the stage after it
 * advances the index, so the two must run in pairs. Integer values have a read cursor of their
 * own, independent of frames.
 */
#include "platform/engine/services/input_capture.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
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

// CheckInputFile makes a second one on the stack as a parse target, so the parsing functions must
// fill the recorder they are handed and never reach for the shared one.
struct Recorder {
  CaptureState state;
  // Recording: the text written so far. Playback: the parsed frames.
  std::string text;
  // Events of the input frame being recorded; AfterInputDelivery turns them into text and empties
  // the list.
  std::vector<Event> frameEvents;
  // Indexed by state.frames during playback; an entry without events is a frame in which nothing
  // was delivered.
  std::vector<std::vector<Event>> frames;
  std::vector<int32_t> values;
  size_t nextValue = 0;
};

// Built on first use, so callers do not depend on the order in which statics are initialised.
Recorder& TheRecorder() {
  static Recorder recorder;
  return recorder;
}

// %g drops trailing zeros, so 60.0 reads as 60. Playback skips the grain line; the rate in the
// file has no effect on it.
std::string RateText(float rate) {
  char buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%g", static_cast<double>(rate));
  return buffer;
}

// Nine significant digits bring a float back to exactly the same value when it is parsed. The
// field order must stay that of ParseEvent.
std::string EventLine(const Event& event) {
  char buffer[96];
  std::snprintf(buffer, sizeof(buffer), "event %d %d %d %.9g %d %d\n", static_cast<int>(event.kind), event.pad,
                event.code, static_cast<double>(event.value), event.hatValue, event.on ? 1 : 0);
  return buffer;
}

// Reads the six fields of an event; what is wrong goes to problem.
bool ParseEvent(std::istringstream& in, Event& event, std::string& problem) {
  // Both are read as plain integers, so that the kind can be range-checked before it becomes an
  // enum value and any non-zero on counts as true.
  int kind = 0;
  int on = 0;
  if (!(in >> kind >> event.pad >> event.code >> event.value >> event.hatValue >> on)) {
    problem = "an event needs six numbers: kind pad code value hat on";
    return false;
  }
  // The check relies on these two being the lowest and highest kinds. A kind added outside them
  // would be refused on playback until the bounds move.
  constexpr int kFirstKind = static_cast<int>(EventKind::kKey);
  constexpr int kLastKind = static_cast<int>(EventKind::kJoyState);
  if (kind < kFirstKind || kind > kLastKind) {
    problem = "unknown event kind " + std::to_string(kind) + " (the kinds are " + std::to_string(kFirstKind) +
              " to " + std::to_string(kLastKind) + ")";
    return false;
  }
  event.kind = static_cast<EventKind>(kind);
  event.on = on != 0;
  return true;
}

// The whole recording is written anew: the file system replaces a file only
// once it is complete, so a reader never sees half a frame.
void WriteRecording(Recorder& recorder) {
  fs::file out;
  // The chain stops at the first step that fails, and a recording counts as written only when the
  // close succeeds too.
  const bool ok = out.open(recorder.state.inputFile, fs::kModeWrite) &&
                  out.write(recorder.text.data(), recorder.text.size()) == recorder.text.size() && out.close();
  // Later frames try the write again, but the warning comes once per recording:
  // EnableInputRecording clears the flag.
  if (ok || recorder.state.fileWriteFailed) return;
  recorder.state.fileWriteFailed = true;
  CrashLogWarning("Input recording '%s' cannot be written\n", recorder.state.inputFile.c_str());
}

// A line stands for at most an hour of frames, a recording for at most four:
// a typo or a hostile file cannot ask for gigabytes.
constexpr long long kMaxFramesPerLine = 60LL * 60 * 240;
// 864,000 frames a line, so 3,456,000 in all.
constexpr long long kMaxFrames = 4 * kMaxFramesPerLine;

// One item line of a recording into the recorder; false, with what is
// wrong, for a line playback cannot take.
bool ParseItem(const std::string& line, std::vector<Event>& pending, Recorder& recorder, std::string& problem) {
  std::istringstream fields(line);
  std::string word;
  // A blank line leaves word empty, which the last branch accepts as no item.
  fields >> word;
  if (word == "frame") {
    // "frame N": the frame with the events above, then N - 1 frames without any.
    long long count = 1;
    std::string countText;
    if (fields >> countText) {
      // The count is parsed from its own word so that a missing one means 1 while a bad one is an
      // error: 12x stops at the x before the end of the text, and a number too large for the type
      // fails to read.
      std::istringstream number(countText);
      if (!(number >> count) || !number.eof()) {
        problem = "frame count \"" + countText.substr(0, 32) + "\" is no whole number";
        return false;
      }
    }
    // Bounding count first also keeps the sum in the next check from overflowing.
    if (count < 1 || count > kMaxFramesPerLine) {
      problem = "frame count " + std::to_string(count) + " is not between 1 and " + std::to_string(kMaxFramesPerLine);
      return false;
    }
    if (static_cast<long long>(recorder.frames.size()) + count > kMaxFrames) {
      problem = "the recording runs past " + std::to_string(kMaxFrames) + " frames";
      return false;
    }
    // With 10 frames stored, two pending events and a count of 3, the events become the 11th frame
    // and the resize below adds two empty ones, 13 in all.
    recorder.frames.push_back(std::move(pending));
    // A moved-from vector has no promised contents, so it is emptied before the next frame gathers
    // events.
    pending.clear();
    recorder.frames.resize(recorder.frames.size() + static_cast<size_t>(count - 1));
  } else if (word == "value") {
    long long value = 0;
    if (!(fields >> value)) {
      problem = "a value line needs a number";
      return false;
    }
    recorder.values.push_back(static_cast<int32_t>(value));
  } else if (word == "event") {
    Event event;
    if (!ParseEvent(fields, event, problem)) return false;
    pending.push_back(event);
  } else if (word != "grain" && !word.empty()) {
    problem = "unknown item \"" + word.substr(0, 32) + "\" (the items are grain, value, event and frame)";
    return false;
  }
  return true;
}

// problem: "line N: what is wrong" for the first line playback cannot take.
bool ParseRecording(const std::string& content, Recorder& recorder, std::string& problem) {
  // The recorder fills as lines are read, so a false result leaves the earlier frames and values
  // in it for the caller to clear or drop.
  std::istringstream lines(content);
  std::string line;
  if (!std::getline(lines, line)) {
    problem = "line 1: the recording is empty (its first line names the level, or is blank for the menus)";
    return false;
  }
  // getline removes only the line feed; with Windows line ends the carriage return would become
  // part of the level name.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  recorder.state.levelName = line;
  // Events after the last frame line stay in here and are not played.
  std::vector<Event> pending;
  for (int number = 2; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string what;
    if (!ParseItem(line, pending, recorder, what)) {
      problem = "line " + std::to_string(number) + ": " + what;
      return false;
    }
  }
  return true;
}

// The recording's text as the file holds it; nothing, with why, when the file
// is missing or unreadable.
std::optional<std::string> ReadRecordingText(const std::string& file, std::string& problem) {
  // An empty name is answered here without asking the file system to load it.
  const std::optional<std::wstring> content = file.empty() ? std::nullopt : fs::load_wide_string(file);
  if (!content) {
    problem = file.empty() || !fs::exists(file) ? "no such file" : "the file cannot be read";
    return std::nullopt;
  }
  std::string bytes;
  // Each character outside ASCII becomes one question mark. The item words and numbers are ASCII
  // and unaffected; a level name may change.
  for (wchar_t c : *content) bytes.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return bytes;
}

// The kind decides which fields count: keys and the mouse ignore pad, and hatValue matters to the
// POV alone. ParseEvent has already refused kinds outside the range.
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

// Leaves state alone, so a sound recording request survives the start of an input recording or
// playback.
void ClearStream(Recorder& recorder) {
  recorder.text.clear();
  recorder.frameEvents.clear();
  recorder.frames.clear();
  recorder.values.clear();
  recorder.nextValue = 0;
}

}  // namespace

const CaptureState& Capture() { return TheRecorder().state; }

// Nothing is written here: a recording's file stays as the last WriteRecording left it.
void ResetCapture() {
  Recorder& recorder = TheRecorder();
  ClearStream(recorder);
  recorder.state = CaptureState{};
}

void BeforeInputDelivery() {
  Recorder& recorder = TheRecorder();
  if (recorder.state.mode != Mode::kPlaying) return;
  // The number of finished frames is also the index of the next one. With three frames, calls at
  // 0, 1 and 2 inject; the call at 3 ends playback, and AfterInputDelivery then tells the game
  // nothing.
  const size_t frame = static_cast<size_t>(recorder.state.frames);
  if (frame >= recorder.frames.size()) {
    engine::HostCallLog().Add("InputCapture playback ended");
    recorder.state.mode = Mode::kNone;
    return;
  }
  for (const Event& event : recorder.frames[frame]) Inject(event);
}

// Several calls within one frame add up in order, since only AfterInputDelivery empties the list.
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
    // Counted before the game is called, so OnInputPlay sees this frame included; OnInputRecord
    // below runs before its frame is counted.
    ++recorder.state.frames;
    if (game) game->OnInputPlay();
    return;
  }
  if (recorder.state.mode != Mode::kRecording) return;
  for (const Event& event : recorder.frameEvents) recorder.text += EventLine(event);
  recorder.frameEvents.clear();
  // Values the game writes from this call land before the line that closes the frame.
  if (game) game->OnInputRecord();
  recorder.text += "frame\n";
  ++recorder.state.frames;
  WriteRecording(recorder);
}

}  // namespace engine::capture

namespace input_capture_impl = engine::capture;

// Replaces whatever was being recorded or played; a null file or level name is taken as empty.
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
  // Written at once, so the file exists before the first frame and a path that cannot be written
  // is reported now.
  engine::capture::WriteRecording(recorder);
}

bool IGame::EnableInputPlaying(const char* file, float frameRate) {
  auto& recorder = input_capture_impl::TheRecorder();
  ClearStream(recorder);
  auto& state = recorder.state;
  // Stays off until the whole file has parsed, so a failure leaves nothing half playing.
  state.mode = input_capture_impl::Mode::kNone;
  state.inputFile = file ? file : "";
  state.frameRate = frameRate;
  state.frames = 0;
  engine::HostCallLog().Add("IGame::EnableInputPlaying " + state.inputFile + " " +
                            engine::capture::RateText(frameRate));
  std::string problem;
  const std::optional<std::string> text = engine::capture::ReadRecordingText(state.inputFile, problem);
  if (!text || !engine::capture::ParseRecording(*text, recorder, problem)) {
    CrashLogWarning("Input recording '%s' cannot be played: %s\n", state.inputFile.c_str(), problem.c_str());
    ClearStream(recorder);
    return false;
  }
  state.mode = input_capture_impl::Mode::kPlaying;
  return true;
}

// Applies the same reading and parsing as EnableInputPlaying, so both accept the same files and
// give the same reasons.
bool IGame::CheckInputFile(const char* file, std::string& problem) {
  problem.clear();
  const std::string name = file ? file : "";
  const std::optional<std::string> text = engine::capture::ReadRecordingText(name, problem);
  // A recorder of its own: a recording that plays or records now goes on.
  input_capture_impl::Recorder scratch;
  return text && engine::capture::ParseRecording(*text, scratch, problem);
}

void IGame::StartSoundRecording(const char* file) {
  auto& state = input_capture_impl::TheRecorder().state;
  state.soundRecording = true;
  state.soundFile = file ? file : "";
  engine::HostCallLog().Add("IGame::StartSoundRecording " + state.soundFile);
}

// The line stays in memory until the next AfterInputDelivery writes the file; outside a recording
// the value is dropped.
void IGame::WriteInputValue(int32_t value) {
  auto& recorder = input_capture_impl::TheRecorder();
  if (recorder.state.mode != input_capture_impl::Mode::kRecording) return;
  recorder.text += "value " + std::to_string(value) + "\n";
}

// Answers 0 outside playback and once the values run out, which the caller cannot tell from a
// recorded 0. When the frames end, the values still unread are no longer served.
int32_t IGame::ReadInputValue() {
  auto& recorder = input_capture_impl::TheRecorder();
  if (recorder.state.mode != input_capture_impl::Mode::kPlaying || recorder.nextValue >= recorder.values.size()) return 0;
  return recorder.values[recorder.nextValue++];
}
