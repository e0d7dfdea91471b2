#pragma once
// While a hold stands on this thread, the configuration reader keeps its
// complaints about the text it reads instead of logging them: a caller that
// refuses the file says so in one line of its own, with the reader's first
// complaint as the reason.

#include <string>

class ScriptErrorHold {
 public:
  ScriptErrorHold();
  ~ScriptErrorHold();
  ScriptErrorHold(const ScriptErrorHold&) = delete;
  ScriptErrorHold& operator=(const ScriptErrorHold&) = delete;

  // The innermost hold of this thread; null when none stands.
  static ScriptErrorHold* Current();
  // Keeps the first complaint; later ones follow from it.
  void Note(const std::string& text) {
    if (first_.empty()) first_ = text;
  }
  const std::string& First() const { return first_; }
  // Lines a reader put before the file's own text (a prefix of keyword
  // declarations): taken off the line numbers the file's reader reports.
  void SetLeadingLines(int lines) { leadingLines_ = lines; }
  int GetLeadingLines() const { return leadingLines_; }

 private:
  std::string first_;
  int leadingLines_ = 0;
  ScriptErrorHold* outer_;
};
