#pragma once
// The host's display: its mode (on this host the screen size, the width in
// the high half of the number and the height in the low), the colour depth,
// a resolution asked for that the next apply of the video settings makes
// the mode, the second video setting and the video flag, whether the display
// offers true colour, and drawing a frame out of turn. Each request is kept
// in the engine's request record and written to the host-call log.

#pragma GCC visibility push(default)

namespace engine::display {

constexpr int MakeMode(int width, int height) { return (width << 16) | (height & 0xFFFF); }
constexpr int ModeWidth(int mode) { return (mode >> 16) & 0xFFFF; }
constexpr int ModeHeight(int mode) { return mode & 0xFFFF; }

int GetDisplayMode();
// The screen takes the mode's size at once; a mode of no size is refused.
void SetDisplayMode(int mode, int colourBits);
int GetColourDepth();
bool IsTrueColour();
// Taken by the next ApplyVideoSettings; sizes outside the display are refused.
void RequestResolution(int width, int height);
int GetVideoSetting();
void SetVideoSetting(int value);
bool GetVideoFlag();
void SetVideoFlag(bool on);
// A requested resolution becomes the mode; the video setting and the flag
// are applied.
void ApplyVideoSettings();
void DrawFrameNow();
int GetFramesDrawnNow();

// Test seam: a display without true colour.
void SetTrueColourDirect(bool trueColour);

}  // namespace engine::display

#pragma GCC visibility pop
