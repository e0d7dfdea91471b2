#pragma once
// Loading script files: a file read whole, parsed once per cache list, its
// imports loaded once per path; a named sub handed out from it. Weapon
// definitions and the duel's settings come this way.

#include <vector>

#include "scripting/Expressions/Script.h"

namespace parser {

// A caller-owned list of parsed scripts, one reference each, found by path
// with ASCII case ignored. Emptied only by ReleaseScripts.
using script_cache = std::vector<script*>;

// Files larger than this are refused as unopenable: no script of ours comes
// near it, and a reader must not allocate whatever a file claims.
inline constexpr unsigned long kMaxScriptFileBytes = 4ul << 20;
// Imports nested deeper than this fail the load.
inline constexpr int kMaxImportDepth = 24;

// Reads a whole script file into bytes; false when it cannot be opened. The
// game reads through the virtual file system; a fuzzer puts in its own files.
using script_file_reader = bool (*)(const char* path, std::vector<char>& bytes);
// Returns the reader it replaced; null restores the virtual file system.
script_file_reader SetScriptFileReader(script_file_reader reader);

// The script of that path with one reference for the caller, or null after
// its lines. A cached script is handed out again; a fresh one enters the
// cache unless keep_out_of_cache is set. The cache may be null.
script* ParseScript(const char* path, script_cache* cache, bool keep_out_of_cache);

// The sub of that name (own subs first, then depth first through the
// imports) with one reference for the caller; null when the file does not
// load or defines no such sub.
sub* LoadFunction(bool keep_out_of_cache, script_cache* cache, const char* path, const char* name);

// Releases every cached script and empties the list.
void ReleaseScripts(script_cache& cache);

// The cached script of that path with one added reference, or null.
script* FindInCache(const script_cache& cache, const char* path);

// Drops a reader's reference of a loaded tree; the last one deletes it.
void ReleaseSharedTree(sub* tree);

}  // namespace parser
