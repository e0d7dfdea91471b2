#include "foundation/ScriptCache.h"

#include <atomic>
#include <map>
#include <mutex>
#include <strings.h>

#include "foundation/ScriptFileSource.h"
#include "platform/filesystem/crash_log.h"

namespace {

struct ScriptCacheState {
  // Re-entrant like the critical section it stands for.
  std::recursive_mutex lock;
  // Keys are the paths exactly as given; a failed parse is kept as none.
  std::map<std::string, CWVPARSE_KEYWORD*> entries;
};

// Built on first use (thread-safe static initialisation), freed at exit.
ScriptCacheState& ScriptCacheInstance() {
  static ScriptCacheState state;
  return state;
}

std::atomic<bool> g_scriptCacheEnabled{false};

// Both run with the cache lock held.
void AddScriptReference(CWVPARSE_KEYWORD* root) {
  if (root) ++root->refCount;
}

void DropScriptReference(CWVPARSE_KEYWORD* root) {
  if (root && --root->refCount <= 0) delete root;
}

template <typename Parse>
ScriptRef LoadScriptThroughCache(const char* path, Parse parse) {
  if (!g_scriptCacheEnabled.load()) {
    CWVPARSE_KEYWORD* root = parse();
    std::lock_guard<std::recursive_mutex> guard(ScriptCacheInstance().lock);
    AddScriptReference(root);
    return ScriptRef(root);
  }
  ScriptCacheState& cache = ScriptCacheInstance();
  const std::string key = path ? path : "";
  {
    std::lock_guard<std::recursive_mutex> guard(cache.lock);
    auto found = cache.entries.find(key);
    if (found != cache.entries.end()) {
      AddScriptReference(found->second);
      return ScriptRef(found->second);
    }
  }
  // Parsed outside the lock so that other threads' hits are not held up.
  CWVPARSE_KEYWORD* parsed = parse();
  std::lock_guard<std::recursive_mutex> guard(cache.lock);
  auto [entry, inserted] = cache.entries.try_emplace(key, parsed);
  if (!inserted) {
    // Another thread finished first: its tree is the shared one.
    delete parsed;
    AddScriptReference(entry->second);
    return ScriptRef(entry->second);
  }
  AddScriptReference(parsed);  // the cache's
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
  CrashLog("Parser: cant parse file '%s'\n", path);
  delete root;
  return nullptr;
}

CWVPARSE_KEYWORD* ParseScriptBuffer(const wchar_t* text, size_t count, const char* sourceName) {
  CWVParse parser(text, count, sourceName);
  bool error = false;
  CWVPARSE_KEYWORD* root = parser.Parse(error);
  if (!error) return root;
  CrashLog("Parser: cant parse memory buffer!\n");
  delete root;
  return nullptr;
}

CWVPARSE_KEYWORD* ParseScriptFileWithPrefix(const char* prefix, const char* path) {
  if (!prefix || !path) return nullptr;
  std::wstring fileText;
  if (!script_files::LoadWide(path, fileText)) return nullptr;
  const std::wstring text = ScriptAnsiToWide(prefix) + fileText;
  return ParseScriptBuffer(text.data(), text.size(), path);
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
  for (auto& [path, root] : cache.entries) {
    DropScriptReference(root);
    root = nullptr;
  }
  cache.entries.clear();
}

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

std::string ScriptRef::GetString(int n) const {
  const CWVPARSE_PARAM* p = m_keyword ? m_keyword->Param(n) : nullptr;
  if (!p || p->kind != CWVPARSE_KIND_STRING) return std::string();
  return static_cast<const CWVPARSE_STRING*>(p)->ansi;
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

std::array<float, 3> ScriptRef::GetVec3(int n) const {
  const CWVPARSE_PARAM* p = m_keyword ? m_keyword->Param(n) : nullptr;
  if (!p || p->kind != CWVPARSE_KIND_VEC3) return {0.0f, 0.0f, 0.0f};
  const auto* v = static_cast<const CWVPARSE_VEC3*>(p);
  return {v->value[0], v->value[1], v->value[2]};
}
