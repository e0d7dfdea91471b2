/*
 * Cuts script text into tokens for a parser that calls next() repeatedly. next() skips blanks and
 * comments, then picks a scan method by the first character; that method measures the token by
 * looking ahead and calls take(), which records its text and moves pos_ past it. peek() answers
 * NUL at or beyond end_, so looking ahead needs no bounds checks. Until set_text() or set_stream()
 * succeeds, next() gives kTokEnd.
 */
#include "scripting/Expressions/Scanner.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <new>

namespace parser {

namespace {

struct keyword {
  const char* text;
  int token;
};

// Whole words only: a longer run of name characters is an identifier.
constexpr keyword kKeywords[] = {
    {"import", kTokImport},       {"sub", kTokSub},
    {"call", kTokCall},           {"use", kTokCall},
    {"modified", kTokModified},   {"empty", kTokEmpty},
    {"if", kTokIf},               {"elseif", kTokElseIf},
    {"else", kTokElse},           {"bool", kTokTypeBool},
    {"int", kTokTypeInt},         {"float", kTokTypeFloat},
    {"vec3", kTokTypeVec3},       {"vec4", kTokTypeVec4},
    {"mtx", kTokTypeMtx},         {"string", kTokTypeString},
    {"extern", kTokExtern},       {"export", kTokExport},
    {"sin", kTokSin},             {"cos", kTokCos},
    {"tan", kTokTan},             {"log", kTokLog},
    {"ln", kTokLn},               {"exp", kTokExp},
    {"pow", kTokPow},             {"mod", kTokMod},
    {"min", kTokMin},             {"max", kTokMax},
    {"abs", kTokAbs},             {"clamp", kTokClamp},
    {"floor", kTokFloor},         {"ceil", kTokCeil},
    {"scale", kTokScale},         {"rotate", kTokRotate},
    {"translate", kTokTranslate}, {"orient", kTokOrient},
    {"transpose", kTokTranspose}, {"invert", kTokInvert},
    {"mul", kTokMul},             {"mulp", kTokMulp},
    {"mulv", kTokMulv},           {"dot", kTokDot},
    {"cross", kTokCross},         {"normalize", kTokNormalize},
    {"length", kTokLength},       {"dist", kTokDist},
    {"dist2", kTokDist2},         {"substr", kTokSubstr},
    {"lowercase", kTokLowercase}, {"uppercase", kTokUppercase},
};

// Plain ASCII ranges keep the result independent of the locale. Bytes from 128 up are not name
// characters and come out of scan_operator() as single-byte tokens.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

}  // namespace

void token_value::clear() {
  if (var_) var_->release();
  var_ = nullptr;
}

scanner::~scanner() { delete[] owned_; }

bool scanner::set_text(const char* text, uint32_t length) {
  // Two NULs alone, length 2, are a valid empty text. For "ab" and its NULs the length is 4 and
  // end_ becomes 2. A refused text leaves the scanner's state untouched.
  if (!text || length < 2 || text[length - 1] != '\0' || text[length - 2] != '\0') return false;
  text_ = text;
  pos_ = 0;
  end_ = length - 2;
  line_ = 1;
  return true;
}

bool scanner::set_stream(std::FILE* stream) {
  if (!stream) return false;
  std::size_t size = 0;
  std::size_t capacity = 4096;
  char* buffer = new (std::nothrow) char[capacity];
  while (buffer) {
    // Two bytes stay free for the closing NULs.
    const std::size_t got = std::fread(buffer + size, 1, capacity - 2 - size, stream);
    size += got;
    if (got == 0) break;
    // A short read just tries again; only a full buffer grows. The first 4096 bytes hold 4094 of
    // text, then the buffer doubles to 8192.
    if (size < capacity - 2) continue;
    char* grown = new (std::nothrow) char[capacity * 2];
    if (grown) std::memcpy(grown, buffer, size);
    delete[] buffer;
    buffer = grown;
    capacity *= 2;
  }
  if (!buffer || size > 0xFFFFFF00u) {
    delete[] buffer;
    return false;
  }
  buffer[size] = buffer[size + 1] = '\0';
  // The old buffer goes only after the new one is complete, so a failed read leaves the earlier
  // text usable.
  delete[] owned_;
  owned_ = buffer;
  return set_text(owned_, static_cast<uint32_t>(size + 2));
}

void scanner::take(uint32_t start, uint32_t length) {
  current_ = string(text_ + start, length);
  pos_ = start + length;
}

int scanner::next(token_value& value) {
  value.clear();
  value.text = string();
  current_ = string();
  while (text_) {
    const char c = peek();
    // A NUL inside the text ends the scan just as the closing ones do.
    if (c == '\0') return kTokEnd;
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (c == '\n') ++line_;
      ++pos_;
      continue;
    }
    if (c == '/' && peek(1) == '*') {
      skip_comment_block();
      continue;
    }
    if (c == '/' && peek(1) == '/') {
      skip_comment_line();
      continue;
    }
    if (IsNameStart(c)) return scan_word(value);
    // A minus directly before a digit belongs to the number, so "a-1" gives a name and the int -1,
    // while "a - 1" gives three tokens. This test must precede the dot and operator cases, which
    // would otherwise take the first character of ".5" or "-.5".
    if (IsDigit(c) || ((c == '-' || c == '.') && IsDigit(peek(1))) || (c == '-' && peek(1) == '.' && IsDigit(peek(2))))
      return scan_number(value);
    if (c == '"' || c == '\'') return scan_string(value);
    if (c == '.') return scan_dot();
    return scan_operator();
  }
  return kTokEnd;
}

void scanner::skip_comment_block() {
  pos_ += 2;
  while (pos_ < end_ && !(text_[pos_] == '*' && peek(1) == '/')) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  pos_ = pos_ < end_ ? pos_ + 2 : end_;
}

void scanner::skip_comment_line() {
  while (pos_ < end_ && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
}

int scanner::scan_word(token_value& value) {
  const uint32_t start = pos_;
  uint32_t length = 0;
  while (IsNameChar(peek(length))) ++length;
  take(start, length);
  const char* word = current_.c_str();
  for (const keyword& k : kKeywords)
    if (std::strcmp(k.text, word) == 0) return k.token;
  if (std::strcmp(word, "true") == 0 || std::strcmp(word, "TRUE") == 0) {
    value.boolean = true;
    return kTokBool;
  }
  if (std::strcmp(word, "false") == 0 || std::strcmp(word, "FALSE") == 0) {
    value.boolean = false;
    return kTokBool;
  }
  if (length > kMaxIdentifier) return kTokInvalid;
  if (names_) {
    if (variable* v = names_->find_visible(word)) {
      value.set_var(v);
      // The sum relies on the kTokVar tokens following the order of the type codes, so neither may
      // be reordered alone. The reference from find_visible() now rests in value.
      return kTokVarBool + v->type;
    }
  }
  value.text = current_;
  return kTokName;
}

int scanner::scan_number(token_value& value) {
  const uint32_t start = pos_;
  uint32_t length = peek() == '-' ? 1 : 0;
  while (IsDigit(peek(length))) ++length;
  const bool has_digits = length > (peek() == '-' ? 1u : 0u);
  bool is_float = false;
  // Digits on either side of the dot suffice: "12." and ".5" are floats. Exponents are not read,
  // so "1e5" gives the int 1 and the name e5.
  if (peek(length) == '.' && (IsDigit(peek(length + 1)) || has_digits)) {
    is_float = true;
    ++length;
    while (IsDigit(peek(length))) ++length;
  }
  take(start, length);
  const char* first = text_ + start;
  const char* last = first + length;
  if (is_float) {
    // A trailing "." is a whole number; from_chars wants a digit after it.
    const char* digits_end = last[-1] == '.' ? last - 1 : last;
    float f = 0;
    const auto parsed = std::from_chars(first, digits_end, f);
    // Too large a text is an infinity and too small a zero, as a float.
    if (parsed.ec == std::errc::result_out_of_range) f = static_cast<float>(std::strtod(current_.c_str(), nullptr));
    value.real = f;
    return kTokFloat;
  }
  int32_t n = 0;
  // The sign is part of the parsed text, so -2147483648 fits while 2147483648 is out of range and
  // gives kTokInvalid.
  const auto parsed = std::from_chars(first, last, n);
  if (parsed.ec != std::errc() || parsed.ptr != last) return kTokInvalid;
  value.integer = n;
  return kTokInt;
}

int scanner::scan_string(token_value& value) {
  const char quote = peek();
  // Only the same kind of quote closes the string, and a backslash has no special meaning.
  uint32_t close = pos_ + 1;
  while (close < end_ && text_[close] != quote) ++close;
  if (close >= end_) {
    // Not a string: the quote stands alone and scanning goes on after it.
    take(pos_, 1);
    return static_cast<unsigned char>(quote);
  }
  for (uint32_t i = pos_ + 1; i < close; ++i)
    if (text_[i] == '\n') ++line_;
  const uint32_t start = pos_;
  const uint32_t length = close - start + 1;
  take(start, length);
  value.text = string(text_ + start + 1, length - 2);
  return length <= 64 ? kTokShortString : kTokLongString;
}

int scanner::scan_dot() {
  // Tested before the single letters, or ".xyz" would end as ".x" and the name yz. What follows is
  // not checked: ".xy" gives the x selector and the name y.
  if (peek(1) == 'x' && peek(2) == 'y' && peek(3) == 'z') {
    take(pos_, 4);
    return kTokSelectXyz;
  }
  const char c = peek(1);
  const int selector = c == 'x' ? kTokSelectX : c == 'y' ? kTokSelectY : c == 'z' ? kTokSelectZ : c == 'w' ? kTokSelectW : 0;
  if (selector) {
    take(pos_, 2);
    return selector;
  }
  take(pos_, 1);
  return '.';
}

int scanner::scan_operator() {
  static constexpr keyword kPairs[] = {{"==", kTokEqual},     {"!=", kTokNotEqual}, {"<=", kTokLessEqual},
                                       {">=", kTokGreaterEqual}, {"&&", kTokAndAnd}, {"||", kTokOrOr}};
  for (const keyword& k : kPairs) {
    if (peek() == k.text[0] && peek(1) == k.text[1]) {
      take(pos_, 2);
      return k.token;
    }
  }
  // Unsigned keeps the byte within 1 to 255, below the named tokens that start at 256; next() has
  // already ruled out NUL.
  const auto byte = static_cast<unsigned char>(peek());
  take(pos_, 1);
  return byte;
}

}  // namespace parser
