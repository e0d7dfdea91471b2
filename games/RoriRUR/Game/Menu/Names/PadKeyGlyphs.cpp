/*
 * Turns key codes into glyph tokens by two routes. PadKeyGlyph indexes a table by the key's
 * distance from kFirstPadKey, while KeyDirection sorts the arrow and stick codes by where they
 * point. KeyGlyph and KeyPairGlyph ask for the direction first and fall back to the table.
 */
#include "games/RoriRUR/Game/Menu/Names/PadKeyGlyphs.h"

namespace {

struct PadKeyToken {
  const char* token;
  const char* withDirection;  // null: the token alone
};

// The position is the key code less 0xF00, so the two blank rows, 0xF0E and 0xF0F, must stay to
// keep "&[LT]&" at 0xF10.
constexpr PadKeyToken kPadKeyTokens[pad_glyphs::kPadKeyCount] = {
    {"&[A]&", nullptr},
    {"&[B]&", nullptr},
    {"&[X]&", nullptr},
    {"&[Y]&", nullptr},
    {"&[LB]&", nullptr},
    {"&[RB]&", nullptr},
    {"&[Back]&", nullptr},
    {"&[Start]&", nullptr},
    {"&[LThumb]&", nullptr},
    {"&[RThumb]&", nullptr},
    {"&[DpadUp]&", nullptr},
    {"&[DpadDown]&", nullptr},
    {"&[DpadLeft]&", nullptr},
    {"&[DpadRight]&", nullptr},
    {"", nullptr},
    {"", nullptr},
    {"&[LT]&", nullptr},
    {"&[RT]&", nullptr},
    {"&[LThumb]&", "&[LThumb]& &dir_left&"},
    {"&[LThumb]&", "&[LThumb]& &dir_right&"},
    {"&[LThumb]&", "&[LThumb]& &dir_up&"},
    {"&[LThumb]&", "&[LThumb]& &dir_down&"},
    {"&[RThumb]&", "&[RThumb]& &dir_left&"},
    {"&[RThumb]&", "&[RThumb]& &dir_right&"},
    {"&[RThumb]&", "&[RThumb]& &dir_up&"},
    {"&[RThumb]&", "&[RThumb]& &dir_down&"},
    {"&[Button_Select]&", nullptr},
    {"&[Button_Cancel]&", nullptr},
};

}  // namespace

const char* PadKeyGlyph(int key, bool withDirection) {
  const int index = key - pad_glyphs::kFirstPadKey;
  if (index < 0 || index >= pad_glyphs::kPadKeyCount) return "";
  const PadKeyToken& row = kPadKeyTokens[index];
  // Key 0xF12 is row 18 and gives "&[LThumb]& &dir_left&" with direction, "&[LThumb]&" without.
  return withDirection && row.withDirection ? row.withDirection : row.token;
}

pad_glyphs::EKeyDirection KeyDirection(int key) {
  using namespace pad_glyphs;
  // The arrows run up, down, left, right, but each stick runs left, right, up, down, matching the
  // table's rows.
  switch (key) {
    case 0xF0A: case 0xF14: case 0xF18: return kUp;
    case 0xF0B: case 0xF15: case 0xF19: return kDown;
    case 0xF0C: case 0xF12: case 0xF16: return kLeft;
    case 0xF0D: case 0xF13: case 0xF17: return kRight;
    default: return kNoDirection;
  }
}

std::string KeyGlyph(int key) {
  switch (KeyDirection(key)) {
    case pad_glyphs::kUp: return "&UP&";
    case pad_glyphs::kDown: return "&DOWN&";
    case pad_glyphs::kLeft: return "&LEFT&";
    case pad_glyphs::kRight: return "&RIGHT&";
    case pad_glyphs::kNoDirection: break;
  }
  return PadKeyGlyph(key, true);
}

std::string KeyPairGlyph(int first, int second) {
  using namespace pad_glyphs;
  // Only directions are compared, so the order does not matter and an arrow may pair with a stick:
  // 0xF0A with 0xF15 gives "&[ArrowUpDown]&".
  const EKeyDirection a = KeyDirection(first), b = KeyDirection(second);
  if ((a == kUp && b == kDown) || (a == kDown && b == kUp)) return "&[ArrowUpDown]&";
  if ((a == kLeft && b == kRight) || (a == kRight && b == kLeft)) return "&[ArrowLeftRight]&";
  return KeyGlyph(first) + " " + KeyGlyph(second);
}
