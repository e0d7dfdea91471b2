// Hands arbitrary text to the script loader as a small set of files, split at
// NUL bytes: "main.scr" first, then "a.scr", "b.scr" and "c.scr", which the
// others may import under any letter case. Each input is loaded as a
// program, as the duel and the weapon definitions load theirs, and read with
// the cursors: every entry, every block, every parameter by its type, and a
// copy of the walk taken half way that must read on alone. Then the subs are
// taken through a cache list. Nothing may crash, leak, hang or leave a node
// behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/Program.h"

namespace {

using namespace parser;

std::map<std::string, std::string> g_files;

bool ReadFile(const char* path, std::vector<char>& bytes) {
  const auto found = g_files.find(path);
  if (found == g_files.end()) return false;
  bytes.assign(found->second.begin(), found->second.end());
  return true;
}

// Entries read per input: the walk's own budget bounds its steps, this the
// cost of evaluating what it yields.
constexpr int kEntryBudget = 2000;

struct reader {
  int budget = kEntryBudget;

  void param(const param_iterator& p) {
    switch (p.expression()->result_type()) {
      case kBool: p.get_bool(); break;
      case kInt: p.get_int(); break;
      case kFloat: p.get_float(); break;
      case kVec3: p.get_vec3(); break;
      case kString: p.get_string(); break;
      default:
        if (node_exp* value = p.value_node(p.expression()->result_type())) value->release();
        break;
    }
  }

  void walk(function_iterator& it, int depth) {
    for (; it.current() && budget > 0; it.advance(), it.next(), --budget) {
      it.is_named("main");
      for (int n = 0; n <= it.current()->parameters.count(); ++n) {
        const param_iterator p = it.param(n);
        if (p.empty())
          p.get_float();
        else
          param(p);
      }
      if (it.current()->statements.count() == 0 || depth >= function_iterator::kLevels) continue;
      function_iterator block;
      block.start_block(&it, &it.current()->statements);
      walk(block, depth + 1);
    }
  }
};

void ReadProgram() {
  program loaded;
  sub* main = loaded.load("main.scr");
  loaded.clear();
  if (!main) return;
  reader r;
  function_iterator it;
  it.start(main);
  for (int i = 0; i < 3 && it.current(); ++i) {
    it.advance();
    it.next();
  }
  function_iterator copy(it);
  r.walk(it, 0);
  it = function_iterator();
  r.walk(copy, 0);
  ReleaseSharedTree(main);
}

void ReadThroughCache() {
  script_cache cache;
  for (const char* name : {"main", "semantics", "main"}) ReleaseSharedTree(LoadFunction(false, &cache, "MAIN.scr", name));
  ReleaseScripts(cache);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    SetScriptFileReader(&ReadFile);
    return true;
  }();
  (void)quiet;
  const int live_before = node_pool::instance().live();
  static const char* const kNames[] = {"main.scr", "a.scr", "b.scr", "c.scr"};
  g_files.clear();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t from = 0;
  for (const char* name : kNames) {
    if (from > input.size()) break;
    const size_t end = std::min(input.find('\0', from), input.size());
    g_files[name] = std::string(input.substr(from, end - from));
    from = end + 1;
  }
  g_files["MAIN.scr"] = g_files["main.scr"];
  ReadProgram();
  ReadThroughCache();
  if (node_pool::instance().live() != live_before) std::abort();
  return 0;
}
