#pragma once
// The expression language's scanner: script text to tokens, longest match
// first and, between matches of one length, the earlier pattern. A name the
// parse can see as a variable comes back as a typed variable reference,
// which is how the grammar knows every operand's type.

#include <cstdint>
#include <cstdio>

#include "scripting/Expressions/Variables.h"

namespace parser {

enum token : int {
  kTokEnd = 0,
  // 1 to 255: a single character, its byte taken unsigned.
  kTokImport = 256,
  kTokSub,
  kTokCall,  // "call" and "use"
  kTokModified,
  kTokEmpty,
  kTokIf,
  kTokElseIf,
  kTokElse,
  kTokTypeBool,  // the seven type keywords in type-code order
  kTokTypeInt,
  kTokTypeFloat,
  kTokTypeVec3,
  kTokTypeVec4,
  kTokTypeMtx,
  kTokTypeString,
  kTokExtern,
  kTokExport,
  kTokSin,
  kTokCos,
  kTokTan,
  kTokLog,
  kTokLn,
  kTokExp,
  kTokPow,
  kTokMod,
  kTokMin,
  kTokMax,
  kTokAbs,
  kTokClamp,
  kTokFloor,
  kTokCeil,
  kTokScale,
  kTokRotate,
  kTokTranslate,
  kTokOrient,
  kTokTranspose,
  kTokInvert,
  kTokMul,
  kTokMulp,
  kTokMulv,
  kTokDot,
  kTokCross,
  kTokNormalize,
  kTokLength,
  kTokDist,
  kTokDist2,
  kTokSubstr,
  kTokLowercase,
  kTokUppercase,
  kTokSelectX,
  kTokSelectY,
  kTokSelectZ,
  kTokSelectW,
  kTokSelectXyz,
  kTokEqual,
  kTokNotEqual,
  kTokLessEqual,
  kTokGreaterEqual,
  kTokAndAnd,
  kTokOrOr,
  kTokBool,
  kTokInt,
  kTokFloat,
  kTokName,
  kTokVarBool,  // the seven typed variable references in type-code order
  kTokVarInt,
  kTokVarFloat,
  kTokVarVec3,
  kTokVarVec4,
  kTokVarMtx,
  kTokVarString,
  kTokShortString,  // at most 64 bytes with its quotes
  kTokLongString,
  // Text no production accepts: an identifier over kMaxIdentifier bytes or
  // an int literal outside the 32-bit range (a syntax error at its line).
  kTokInvalid,
};

// The variables a parse can see: its scopes innermost first, then the
// exported tables of the script and its imports. Answers a variable with
// one reference for the caller, or null for a new name.
class visible_variables {
 public:
  virtual variable* find_visible(const char* name) = 0;

 protected:
  ~visible_variables() = default;
};

// The semantic value of one token. A variable reference it holds is
// released with it unless the grammar takes it.
class token_value {
 public:
  token_value() = default;
  ~token_value() { clear(); }
  token_value(const token_value&) = delete;
  token_value& operator=(const token_value&) = delete;

  bool boolean = false;
  int32_t integer = 0;
  float real = 0;
  string text;  // an identifier, or a string literal between its quotes

  variable* var() const { return var_; }
  // Hands the reference over to the caller.
  variable* take_var() {
    variable* v = var_;
    var_ = nullptr;
    return v;
  }
  void set_var(variable* v) {
    clear();
    var_ = v;
  }
  void clear();

 private:
  variable* var_ = nullptr;
};

class scanner {
 public:
  static constexpr uint32_t kMaxIdentifier = 1024;

  explicit scanner(visible_variables* names) : names_(names) {}
  ~scanner();
  scanner(const scanner&) = delete;
  scanner& operator=(const scanner&) = delete;

  // The text is scanned in place and stays the caller's; its last two bytes
  // must be NUL (false otherwise: nothing to scan). The line becomes 1.
  bool set_text(const char* text, uint32_t length);
  // Reads the stream whole into a buffer of the scanner's own.
  bool set_stream(std::FILE* stream);

  int next(token_value& value);
  int line() const { return line_; }
  // The text of the token just matched, for error lines.
  const char* token_text() const { return current_.c_str(); }

 private:
  char peek(uint32_t ahead = 0) const { return pos_ + ahead < end_ ? text_[pos_ + ahead] : '\0'; }
  void skip_comment_block();
  void skip_comment_line();
  int scan_word(token_value& value);
  int scan_number(token_value& value);
  int scan_string(token_value& value);
  int scan_dot();
  int scan_operator();
  void take(uint32_t start, uint32_t length);

  visible_variables* names_;
  const char* text_ = nullptr;
  char* owned_ = nullptr;
  uint32_t pos_ = 0;
  uint32_t end_ = 0;  // the first of the two closing NULs
  int line_ = 1;
  string current_;
};

}  // namespace parser
