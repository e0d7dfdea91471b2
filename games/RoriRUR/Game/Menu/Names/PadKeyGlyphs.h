#pragma once
// The glyph tokens of the pad's buttons: one table for the navigation hint
// bar's captions and the input settings' key names, so a button never reads
// one way in a hint and another in the controls menu.

#include <string>

namespace pad_glyphs {
inline constexpr int kFirstPadKey = 0xF00;
inline constexpr int kPadKeyCount = 28;
enum EKeyDirection : int { kNoDirection = 0, kUp, kDown, kLeft, kRight };
}  // namespace pad_glyphs

// The token of a pad key ("&[A]&"); "" for a key without one. The stick
// directions read "&[LThumb]& &dir_left&" and the like only with
// `withDirection`.
const char* PadKeyGlyph(int key, bool withDirection);
// Which way the key points: the pad's arrows and both sticks' directions.
pad_glyphs::EKeyDirection KeyDirection(int key);
// A key that points somewhere shows its direction ("&UP&"), any other key
// its glyph with the stick's direction.
std::string KeyGlyph(int key);
// Up with down and left with right share one arrow glyph; other pairs are
// both glyphs with a blank between.
std::string KeyPairGlyph(int first, int second);
