#pragma once
// The expression language's grammar: a script's tokens become its subs of
// statements over typed expression nodes. Hand-written recursive descent;
// expressions climb precedence and pick each operator's node class from its
// operands' types, so an ill-typed expression is a syntax error. The first
// error ends the parse, and what the parse built goes with the script.

#include <array>
#include <cstdint>

#include "scripting/Expressions/Scanner.h"
#include "scripting/Expressions/Script.h"

namespace parser {

class parse_context;

// Loads the script an "import" names (the loader supplies one); null when
// the file cannot be had.
class script_source {
 public:
  virtual script* load(const char* path, parse_context& importer) = 0;

 protected:
  ~script_source() = default;
};

class parse_context final : public visible_variables {
 public:
  static constexpr int kLevels = 24;        // 0 holds the top-level declarations
  static constexpr int kMaxLevel = kLevels - 1;
  static constexpr int kMaxExpressionDepth = 200;  // brackets and prefix operators

  // Takes over the script's reference.
  parse_context(script* target, script_source* imports) : source(imports), script_(target) {}
  ~parse_context();
  parse_context(const parse_context&) = delete;
  parse_context& operator=(const parse_context&) = delete;

  script* target() const { return script_; }
  // The script, its reference handed to the caller.
  script* take_script();

  script_source* source;
  symbol_table scopes[kLevels];
  std::array<node_list*, kLevels> blocks{};
  int level = 0;
  sub* current_sub = nullptr;
  bool error = false;
  // A nested load has logged the one line this failure gets (an import
  // cycle); the lines of every file on the way back stay unwritten.
  bool failure_told = false;

  // False (the nesting line logged, the error flag set) past level 23.
  bool open_level(node_list* block);
  void close_level();
  void clear_levels();

  variable* find_visible(const char* name) override;

 private:
  script* script_;
};

// 0: the text is a whole script; 1: a syntax error; 2: out of memory. A set
// error flag fails the parse too.
int Parse(scanner& tokens, parse_context& context);

// Handles an "import": loads the script once per path and drops an earlier
// import the new one brings along.
void ImportScript(const char* path, parse_context& context);

// Parses a text whose last two bytes are NUL (the loader's part after it has
// read the file): the script with one reference, or null after its lines.
script* ParseText(const char* path, const char* text, uint32_t length, script_source* imports);

}  // namespace parser
