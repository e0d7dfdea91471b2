/*
 * Turns script text into keyword trees and shares them between callers by counting references on
 * each root. A load with the cache on looks its path up, parses on a miss with the lock released,
 * then looks again before storing, as another thread may have stored that path meanwhile. One
 * recursive lock guards both the map and the counts, so it is taken for counting even while the
 * cache is off. A caller ends its use of a loaded tree with Release.
 */
#include "foundation/ScriptCache.h"
#include "foundation/ScriptErrorHold.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "foundation/ScriptFileSource.h"
#include "foundation/qrv_map.h"
#include "platform/filesystem/crash_log.h"

namespace {

struct ScriptCacheState {
  // Re-entrant like the critical section it stands for.
  std::recursive_mutex lock;
  // Keys are the paths exactly as given; a failed parse is kept as none.
  qrv::map<qrv::string_base<char>, CWVPARSE_KEYWORD*> entries;
  // A run that ends with the cache still switched on hands back the
  // cache's references, so trees nobody else holds go with it.
  ~ScriptCacheState();
};

// Built on first use (thread-safe static initialisation), freed at exit.
ScriptCacheState& ScriptCacheInstance() {
  static ScriptCacheState state;
  return state;
}

// Read without the lock: a load tests it once at its start, so a switch during a parse does not
// change what that load does.
std::atomic<bool> g_scriptCacheEnabled{false};

// Both run with the cache lock held.
void AddScriptReference(CWVPARSE_KEYWORD* root) {
  // A failed parse has no root and so nothing to count.
  if (root) ++root->refCount;
}

void DropScriptReference(CWVPARSE_KEYWORD* root) {
  if (root && --root->refCount <= 0) delete root;
}

ScriptCacheState::~ScriptCacheState() {
  for (auto it = entries.begin(); it != entries.end(); ++it) DropScriptReference(it->value);
}

template <typename Parse>
ScriptRef LoadScriptThroughCache(const char* path, Parse parse) {
  // With the cache off the map is neither read nor filled: two loads of one path give two separate
  // trees, each with its caller's reference.
  if (!g_scriptCacheEnabled.load()) {
    CWVPARSE_KEYWORD* root = parse();
    std::lock_guard<std::recursive_mutex> guard(ScriptCacheInstance().lock);
    AddScriptReference(root);
    return ScriptRef(root);
  }
  ScriptCacheState& cache = ScriptCacheInstance();
  const qrv::string_base<char> key(path ? path : "");
  {
    std::lock_guard<std::recursive_mutex> guard(cache.lock);
    auto found = cache.entries.find(key);
    if (found != cache.entries.end()) {
      // A hit on a failed path answers an empty reference without parsing again, until the cache
      // is cleared.
      AddScriptReference(found->value);
      return ScriptRef(found->value);
    }
  }
  // Parsed outside the lock so that other threads' hits are not held up.
  CWVPARSE_KEYWORD* parsed = parse();
  std::lock_guard<std::recursive_mutex> guard(cache.lock);
  // The lock was free during the parse, so the earlier miss may no longer hold.
  auto entry = cache.entries.find(key);
  if (entry != cache.entries.end()) {
    // Another thread finished first: its tree is the shared one.
    delete parsed;
    AddScriptReference(entry->value);
    return ScriptRef(entry->value);
  }
  cache.entries[key] = parsed;
  AddScriptReference(parsed);  // the cache's
  // With two references added, the caller's Release leaves the tree in the cache, and a clear
  // leaves it with the caller; whichever comes last deletes it.
  AddScriptReference(parsed);  // the caller's
  return ScriptRef(parsed);
}

}  // namespace

CWVPARSE_KEYWORD* ParseScriptFile(const char* path) {
  if (!path) return nullptr;
  CWVParse parser(path);
  bool error = false;
  CWVPARSE_KEYWORD* root = parser.Parse(error);
  if (!error) return root;
  // With a hold on this thread the log line is left out, because the hold's owner reports the
  // refusal.
  if (!ScriptErrorHold::Current()) CrashLogWarning("Parser: cant parse file '%s'\n", path);
  // An error can come with a partly built tree, which is freed so that callers get a whole tree or
  // none.
  delete root;
  return nullptr;
}

CWVPARSE_KEYWORD* ParseScriptBuffer(const wchar_t* text, size_t count, const char* sourceName) {
  CWVParse parser(text, count, sourceName);
  bool error = false;
  CWVPARSE_KEYWORD* root = parser.Parse(error);
  if (!error) return root;
  if (!ScriptErrorHold::Current()) CrashLogWarning("Parser: cant parse memory buffer!\n");
  delete root;
  return nullptr;
}

CWVPARSE_KEYWORD* ParseScriptFileWithPrefix(const char* prefix, const char* path) {
  if (!prefix || !path) return nullptr;
  std::wstring fileText;
  // An unreadable file gives none before any parser runs, and nothing is logged here.
  if (!script_files::LoadWide(path, fileText)) return nullptr;
  // The two texts are joined with nothing between them, so a prefix that must end its line has to
  // bring its own line break.
  const std::wstring text = ScriptAnsiToWide(prefix) + fileText;
  ScriptErrorHold* hold = ScriptErrorHold::Current();
  const int before = hold ? hold->GetLeadingLines() : 0;
  if (hold) hold->SetLeadingLines(static_cast<int>(std::count(prefix, prefix + std::strlen(prefix), '\n')));
  CWVPARSE_KEYWORD* root = ParseScriptBuffer(text.data(), text.size(), path);
  // The hold outlives this call, so its earlier count is put back for whatever is read next under
  // it.
  if (hold) hold->SetLeadingLines(before);
  return root;
}

CWVPARSE_KEYWORD* ParseScript(const char* path, const char* prefix) {
  return prefix ? ParseScriptFileWithPrefix(prefix, path) : ParseScriptFile(path);
}

std::unique_ptr<CWVPARSE_KEYWORD> ParseScriptFileToList(const char* path) {
  return std::unique_ptr<CWVPARSE_KEYWORD>(ParseScriptFile(path));
}

ScriptRef LoadScript(const char* path) {
  return LoadScriptThroughCache(path, [path] { return ParseScriptFile(path); });
}

ScriptRef LoadScriptWithPrefix(const char* path, const char* prefix) {
  // The key is the path alone: the first prefix loaded wins until a clear.
  return LoadScriptThroughCache(path, [path, prefix] { return ParseScript(path, prefix); });
}

void ClearScriptCache() {
  ScriptCacheState& cache = ScriptCacheInstance();
  std::lock_guard<std::recursive_mutex> guard(cache.lock);
  for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
    // Trees that callers still hold survive this, and their later Release deletes them.
    DropScriptReference(it->value);
    it->value = nullptr;
  }
  cache.entries.clear();
}

// Switching off keeps the entries: they answer again once the cache is switched on, unless cleared
// in between.
void EnableScriptCache(bool enable) { g_scriptCacheEnabled.store(enable); }

bool IsScriptCacheEnabled() { return g_scriptCacheEnabled.load(); }

size_t GetScriptCacheEntryCount() {
  ScriptCacheState& cache = ScriptCacheInstance();
  std::lock_guard<std::recursive_mutex> guard(cache.lock);
  return cache.entries.size();
}

// ---------------------------------------------------------------------------
// ScriptRef

void ScriptRef::Release() {
  // Copies share one counted reference, so just one of them may be released; the others keep the
  // old pointer and must not be used once the tree is gone.
  if (!m_keyword) return;
  {
    std::lock_guard<std::recursive_mutex> guard(ScriptCacheInstance().lock);
    DropScriptReference(m_keyword);
  }
  m_keyword = nullptr;
}

bool ScriptRef::IsKeyword(const char* name) const {
  return m_keyword && name && strcasecmp(m_keyword->name, name) == 0;
}

qrv::string ScriptRef::GetString(int n) const {
  const CWVPARSE_PARAM* p = m_keyword ? m_keyword->Param(n) : nullptr;
  // The getters check the stored kind before the cast and do not convert: GetFloat on a parameter
  // parsed as an integer gives 0.0.
  if (!p || p->kind != CWVPARSE_KIND_STRING) return qrv::string();
  return qrv::string(static_cast<const CWVPARSE_STRING*>(p)->ansi.c_str());
}

float ScriptRef::GetFloat(int n) const {
  const CWVPARSE_PARAM* p = m_keyword ? m_keyword->Param(n) : nullptr;
  if (!p || p->kind != CWVPARSE_KIND_FLOAT) return 0.0f;
  return static_cast<const CWVPARSE_FLOAT*>(p)->value;
}

int32_t ScriptRef::GetInt(int n) const {
  const CWVPARSE_PARAM* p = m_keyword ? m_keyword->Param(n) : nullptr;
  if (!p || p->kind != CWVPARSE_KIND_INT) return 0;
  return static_cast<const CWVPARSE_INT*>(p)->value;
}

vec3 ScriptRef::GetVec3(int n) const {
  const CWVPARSE_PARAM* p = m_keyword ? m_keyword->Param(n) : nullptr;
  if (!p || p->kind != CWVPARSE_KIND_VEC3) return vec3();
  const auto* v = static_cast<const CWVPARSE_VEC3*>(p);
  return {v->value[0], v->value[1], v->value[2]};
}
