#pragma once
// One parsed script file: its subs in header order, the variables it
// exports, and the scripts it imports. Counted; the last release takes its
// subs' script references and its imports with it.

#include <vector>

#include "scripting/Expressions/Structural.h"

namespace parser {

// Drops one reference of each sub; subs reached from them that only their
// own calls would still hold go too.
void ReleaseSubs(const std::vector<sub*>& dropping);

class script {
 public:
  explicit script(const char* script_path) : path(script_path ? script_path : "interactive") {}
  script(const script&) = delete;
  script& operator=(const script&) = delete;

  std::vector<sub*> subs;  // one reference each
  symbol_table exported;
  std::vector<script*> imports;  // one reference each
  string path;

  void add_ref() { ++refs_; }
  void release() {
    if (--refs_ <= 0) delete this;
  }
  int refs() const { return refs_; }

  // Each of these answers with one reference for the caller, or null.
  // Imports by path (ASCII case ignored), depth first through their imports.
  script* find_import(const char* import_path) const;
  // Own subs first (case-sensitive), then depth first through the imports.
  sub* find_sub(const char* name) const;
  // This script's exported table, then its imports' depth first.
  variable* find_exported(const char* name) const;

 private:
  ~script();
  int refs_ = 1;
};

}  // namespace parser
