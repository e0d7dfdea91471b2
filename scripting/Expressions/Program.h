#pragma once
// A definition file read as a program: "main" holds the entries a reader
// wants, "semantics" declares which entries may appear there with typed
// defaults. Loading completes every entry of "main" that leaves out trailing
// parameters from the declaration that fits it best.

#include <deque>
#include <map>
#include <string>

#include "scripting/Expressions/Loader.h"
#include "scripting/Expressions/Reader.h"

namespace parser {

class program {
 public:
  program() = default;
  ~program() { clear(); }
  program(const program&) = delete;
  program& operator=(const program&) = delete;

  // The completed "main" with one reference for the caller (release it with
  // ReleaseSharedTree), or null when the file does not load or has none.
  // With a cache the file is looked up there and not added to it.
  sub* load(const char* path, script_cache* cache = nullptr);
  void clear();

  bool ignore_case() const { return ignore_case_; }
  bool ignore_params() const { return ignore_params_; }
  bool strict_params() const { return strict_params_; }

 private:
  void register_prototypes();
  void check(function_iterator& it, int depth);
  void check_entry(const function_iterator& it);
  std::string key_of(const char* name) const;

  sub* main_ = nullptr;
  sub* semantics_ = nullptr;
  // Each prototype stands on its declaring entry of "semantics", so its
  // defaults read in the context of the calls that reached it.
  std::map<std::string, std::deque<function_iterator>> prototypes_;
  bool ignore_case_ = false;
  bool ignore_params_ = false;
  bool strict_params_ = false;
  string path_;
};

}  // namespace parser
