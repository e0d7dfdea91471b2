#pragma once
// Input recording and playback of the headless engine, and the sound
// recording request.
//
// A recording is a text file (UTF-8, one item a line) that the file system
// writes under its write directory:
//   line 1            the level the recording was made in (the text that
//                     IGame::ReadAdditionalTextFromInputFile answers)
//   grain <rate>      the constant frame rate it was made at
//   value <n>         a 32-bit integer the game wrote (IGame::WriteInputValue)
//   frame             the end of one input frame
//   event <kind> <pad> <code> <value> <hat> <on>
//                     one device event delivered in the frame that follows
// Keys the game injects with a source of its own (its pad converters' keys)
// are not kept: playing the recorded pad events makes them again.
// Values form one stream in the order written, whatever frame they fall in;
// events belong to the frame they precede. While recording, every device
// event the input stage delivers is kept, and the file is brought up to date
// at the end of every input frame so that an ended process loses nothing.
// During playback each input frame injects the recorded events of its frame
// (live injections still arrive as well); when the frames run out, playback
// ends.
//
// The frame loop calls engine::capture::BeforeInputDelivery before the
// devices deliver and AfterInputDelivery after; the latter is where the game
// hears IGame::OnInputRecord or IGame::OnInputPlay, once per input frame.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/services/devices.h"

#pragma GCC visibility push(default)

class IGame;

namespace engine::capture {

enum class Mode { kNone, kRecording, kPlaying };

struct CaptureState {
  Mode mode = Mode::kNone;
  std::string inputFile;
  std::string levelName;
  float frameRate = 0.0f;
  // Recording: frames written so far. Playback: frames played so far.
  int frames = 0;
  bool fileWriteFailed = false;
  // The sound recording the game asked for (nothing is mixed headless).
  bool soundRecording = false;
  std::string soundFile;
};

const CaptureState& Capture();
// Back to no recording, no playback and no sound recording.
void ResetCapture();

// Frame-loop stages.
void BeforeInputDelivery();
void NoteDeliveredEvents(const std::vector<engine::input::Event>& events);
void AfterInputDelivery(IGame* game);

}  // namespace engine::capture

#pragma GCC visibility pop
