#pragma once
// Loading configuration scripts by path, the process-wide cache that shares
// each parsed tree through its root's reference count, and the accessors game
// code reads trees with. A missing file, keyword or parameter reads as 0, 0.0,
// an empty text or the zero vector.

#include <cstddef>
#include <memory>

#include "foundation/ConfigScriptParser.h"
#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"

// The parser entry points: each runs one parser without variable resolvers.
// They answer the tree (the caller deletes it) or none; a parse error is
// reported and gives none.
CWVPARSE_KEYWORD* ParseScriptFile(const char* path);
CWVPARSE_KEYWORD* ParseScriptBuffer(const wchar_t* text, size_t count, const char* sourceName);
CWVPARSE_KEYWORD* ParseScriptFileWithPrefix(const char* prefix, const char* path);
CWVPARSE_KEYWORD* ParseScript(const char* path, const char* prefix);
// The top-level keywords of a file as one owned list; none when the file
// cannot be read or parsed.
std::unique_ptr<CWVPARSE_KEYWORD> ParseScriptFileToList(const char* path);

// A counted reference to a loaded tree, or a cursor into one (same form, no
// reference: a cursor is never released). Copies share; only Release drops.
class ScriptRef {
 public:
  ScriptRef() = default;
  explicit ScriptRef(CWVPARSE_KEYWORD* keyword) : m_keyword(keyword) {}

  CWVPARSE_KEYWORD* Get() const { return m_keyword; }
  explicit operator bool() const { return m_keyword != nullptr; }

  // Cursors to the next sibling and to the first child.
  ScriptRef Next() const { return ScriptRef(m_keyword ? m_keyword->next : nullptr); }
  ScriptRef Child() const { return ScriptRef(m_keyword ? m_keyword->child : nullptr); }

  bool IsKeyword(const char* name) const;
  qrv::string GetString(int n) const;
  float GetFloat(int n) const;
  int32_t GetInt(int n) const;
  vec3 GetVec3(int n) const;

  // Drops the reference, deleting the tree with the last one.
  void Release();

 private:
  CWVPARSE_KEYWORD* m_keyword = nullptr;
};

[[nodiscard]] ScriptRef LoadScript(const char* path);
[[nodiscard]] ScriptRef LoadScriptWithPrefix(const char* path, const char* prefix);

// Drops the cache's reference of every tree and empties it; the switch stays.
void ClearScriptCache();
void EnableScriptCache(bool enable);
bool IsScriptCacheEnabled();
// Number of cached paths, failed ones included (for tests and diagnostics).
size_t GetScriptCacheEntryCount();
