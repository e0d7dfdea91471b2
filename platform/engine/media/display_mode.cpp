/*
 * Implements the display as plain reads and writes of the engine's shared request record.
 * SetDisplayMode changes the screen size at once, while RequestResolution parks a size until
 * ApplyVideoSettings moves it over.
 */
#include "platform/engine/media/display_mode.h"

#include <string>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/media/game_requests.h"

namespace engine::display {
namespace {

// The largest side the display takes.
constexpr int kMaxSide = 8192;

// Casts away const so the setters here can change the record that GameRequests returns.
GameRequestState& State() { return const_cast<GameRequestState&>(engine::GameRequests()); }

void Log(const std::string& entry) { engine::HostCallLog().Add("Display::" + entry); }

// The upper limit also keeps each side within its 16-bit half of a mode number.
bool SizeFits(int width, int height) { return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide; }

}  // namespace

// A screen of 1024 by 768 gives 1024 * 65536 + 768 = 67,109,632.
int GetDisplayMode() { return MakeMode(State().screenWidth, State().screenHeight); }

// A resolution still waiting is left alone, so the next ApplyVideoSettings replaces the size set
// here.
void SetDisplayMode(int mode, int colourBits) {
  const int width = ModeWidth(mode), height = ModeHeight(mode);
  if (!SizeFits(width, height)) return;
  GameRequestState& state = State();
  state.screenWidth = width;
  state.screenHeight = height;
  state.colourBits = colourBits;
  Log("SetDisplayMode " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(colourBits));
}

int GetColourDepth() { return State().colourBits; }
bool IsTrueColour() { return State().trueColour; }
void SetTrueColourDirect(bool trueColour) { State().trueColour = trueColour; }

void RequestResolution(int width, int height) {
  if (!SizeFits(width, height)) return;
  State().requestedWidth = width;
  State().requestedHeight = height;
  Log("RequestResolution " + std::to_string(width) + "x" + std::to_string(height));
}

int GetVideoSetting() { return State().videoSetting; }
void SetVideoSetting(int value) { State().videoSetting = value; }
bool GetVideoFlag() { return State().videoFlag; }
void SetVideoFlag(bool on) { State().videoFlag = on; }

void ApplyVideoSettings() {
  GameRequestState& state = State();
  // RequestResolution stores both sides together and only above zero, so the width alone tells
  // whether a request is waiting.
  if (state.requestedWidth > 0) {
    state.screenWidth = state.requestedWidth;
    state.screenHeight = state.requestedHeight;
    // Cleared so that a later apply does not bring this size back over a newer SetDisplayMode.
    state.requestedWidth = state.requestedHeight = 0;
  }
  state.appliedVideoSetting = state.videoSetting;
  state.appliedVideoFlag = state.videoFlag;
  Log("ApplyVideoSettings " + std::to_string(state.screenWidth) + "x" + std::to_string(state.screenHeight));
}

void DrawFrameNow() {
  ++State().framesDrawnNow;
  Log("DrawFrameNow");
}

int GetFramesDrawnNow() { return State().framesDrawnNow; }

}  // namespace engine::display
