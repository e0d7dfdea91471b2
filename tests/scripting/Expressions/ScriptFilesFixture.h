#pragma once
// Script files for the loader and its readers: an in-memory set the loader
// reads instead of the file system (each read counted, so a test sees how
// often a file was parsed), and the parser's lines of the crash log.

#include <map>
#include <string>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/Loader.h"
#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {

class ScriptFilesTest : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    files().clear();
    reads().clear();
    previous_ = SetScriptFileReader(&ReadFile);
    fs::crashlog::set_sink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    ReleaseScripts(cache_);
    fs::crashlog::set_sink({});
    SetScriptFileReader(previous_);
    ExpressionTest::TearDown();
  }

  static std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> set;
    return set;
  }
  static std::map<std::string, int>& reads() {
    static std::map<std::string, int> counts;
    return counts;
  }
  // The log's lines that the expression language wrote.
  std::vector<std::string> ParserLines() const {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (from < log_.size()) {
      std::size_t end = log_.find('\n', from);
      if (end == std::string::npos) end = log_.size();
      std::string line = log_.substr(from, end - from);
      // The import line has no line end of its own; the next one follows it.
      for (std::size_t at = line.find("[ERROR PARSER", 1); at != std::string::npos;
           at = line.find("[ERROR PARSER", 1)) {
        lines.push_back(line.substr(0, at));
        line = line.substr(at);
      }
      if (line.rfind("[ERROR PARSER", 0) == 0) lines.push_back(line);
      from = end + 1;
    }
    return lines;
  }

  script_cache cache_;
  std::string log_;

 private:
  static bool ReadFile(const char* path, std::vector<char>& bytes) {
    ++reads()[path];
    const auto found = files().find(path);
    if (found == files().end()) return false;
    bytes.assign(found->second.begin(), found->second.end());
    return true;
  }
  script_file_reader previous_ = nullptr;
};

}  // namespace parser::test
