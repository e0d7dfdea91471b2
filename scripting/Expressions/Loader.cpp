/*
 * Turns a script path into a parsed script by looking in the caller's cache, reading the bytes
 * through a replaceable reader and handing them to ParseText. The loader passes itself along as
 * the source of imports, so load and parse recurse through one object that holds the stack of open
 * paths and a failure flag. An imported script is cached as soon as its own parse ends, before its
 * importer is. Scripts come back with a reference for the caller, apart from the one the cache
 * keeps.
 */
#include "scripting/Expressions/Loader.h"

#include <strings.h>


#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs_file.h"
#include "scripting/Expressions/Grammar.h"

namespace parser {

namespace {

bool ReadThroughFileSystem(const char* path, std::vector<char>& bytes) {
  fs::file in;
  if (!in.open(path, fs::kModeRead, 0)) return false;
  const uint64_t length = in.length();
  if (length > kMaxScriptFileBytes) return false;
  bytes.resize(static_cast<std::size_t>(length));
  // A short read counts as failure, so a partly filled buffer is never parsed.
  const bool whole = in.read(bytes.data(), bytes.size()) == bytes.size();
  in.close();
  return whole;
}

script_file_reader g_reader = nullptr;

// One load and the imports it pulls in. It knows the files being parsed
// right now, so a file that imports itself (directly or round other files)
// fails with one line instead of parsing without end.
class file_loader final : public script_source {
 public:
  explicit file_loader(script_cache* cache) : cache_(cache) {}

  script* parse(const char* path, bool keep_out_of_cache) {
    if (cache_)
      if (script* cached = FindInCache(*cache_, path)) return cached;
    std::vector<char> bytes;
    const script_file_reader reader = g_reader ? g_reader : &ReadThroughFileSystem;
    if (!reader(path, bytes)) {
      CrashLog("[ERROR PARSER '%s'] cannot open file\n", path);
      return nullptr;
    }
    // Two zero bytes end the text, and the size given to ParseText includes them: a 10-byte file
    // is passed as 12.
    bytes.resize(bytes.size() + 2, '\0');
    open_.push_back(path);
    script* parsed = ParseText(path, bytes.data(), static_cast<uint32_t>(bytes.size()), this);
    open_.pop_back();
    if (parsed && cache_ && !keep_out_of_cache) {
      // The list gets a reference of its own; the one from parsing goes to the caller.
      parsed->add_ref();
      cache_->push_back(parsed);
    }
    return parsed;
  }

  script* load(const char* path, parse_context& importer) override {
    // Once told_ is set it stays set for the whole load, so later imports fail without a second
    // line in the log.
    if (!told_) {
      if (IsOpen(path)) {
        CrashLog("[ERROR PARSER '%s'] import '%s' leads back to a file being loaded\n", importer.target()->path.c_str(),
                 path);
        // The check on open files comes before the cache lookup in parse, which can't find a file
        // whose parse hasn't ended.
        told_ = true;
      } else if (static_cast<int>(open_.size()) >= kMaxImportDepth) {
        // The top file counts too: with 24 files open, the next import is refused, even if it is
        // cached.
        CrashLog("[ERROR PARSER '%s'] import '%s' nested too deep\n", importer.target()->path.c_str(), path);
        told_ = true;
      }
    }
    script* loaded = told_ ? nullptr : parse(path, false);
    if (!loaded && told_) importer.failure_told = true;
    return loaded;
  }

 private:
  bool IsOpen(const char* path) const {
    for (const string& p : open_)
      if (strcasecmp(p.c_str(), path) == 0) return true;
    return false;
  }

  script_cache* cache_;
  std::vector<string> open_;
  bool told_ = false;
};

}  // namespace

script_file_reader SetScriptFileReader(script_file_reader reader) {
  const script_file_reader previous = g_reader;
  g_reader = reader;
  return previous;
}

script* ParseScript(const char* path, script_cache* cache, bool keep_out_of_cache) {
  if (!path) return nullptr;
  file_loader loader(cache);
  return loader.parse(path, keep_out_of_cache);
}

sub* LoadFunction(bool keep_out_of_cache, script_cache* cache, const char* path, const char* name) {
  script* loaded = ParseScript(path, cache, keep_out_of_cache);
  if (!loaded) return nullptr;
  sub* found = name ? loaded->find_sub(name) : nullptr;
  // With no cache this may be the script's last reference, so the sub has to carry its own.
  loaded->release();
  return found;
}

void ReleaseScripts(script_cache& cache) {
  for (script* s : cache) s->release();
  cache.clear();
}

script* FindInCache(const script_cache& cache, const char* path) {
  for (script* s : cache) {
    if (strcasecmp(s->path.c_str(), path) == 0) {
      s->add_ref();
      return s;
    }
  }
  return nullptr;
}

void ReleaseSharedTree(sub* tree) {
  if (tree) ReleaseSubs({tree});
}

}  // namespace parser
