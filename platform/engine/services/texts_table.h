#pragma once
// The texts table behind the host's text lookup: translation keys (written
// between ampersands in game texts) to wide display texts. Keys match without
// regard to case; a "$" in a key is part of its name (the variant that takes a
// parameter), and the placeholders in its text are left for the caller.

#include <string>
#include <string_view>
#include <unordered_map>

#pragma GCC visibility push(default)

class CTextsTable {
 public:
  // A later text for the same key replaces the earlier one.
  void Set(std::string_view key, std::wstring text);
  // Null when the key is unknown.
  const std::wstring* Find(std::string_view key) const;
  size_t GetCount() const { return texts_.size(); }
  void Clear() {
    texts_.clear();
    language_.clear();
  }
  // The language code a texts file declares for itself ("en"); empty when
  // none did. The last file that declares one wins.
  const std::string& GetLanguage() const { return language_; }
  void SetLanguage(std::string code) { language_ = std::move(code); }

  // Every "&Key&" of the UTF-8 text replaced by its translation; unknown keys
  // and the text around them are kept as they are.
  std::wstring Translate(std::string_view text) const;

 private:
  std::unordered_map<std::string, std::wstring> texts_;  // lower-case keys
  std::string language_;
};

namespace engine::texts {
// Reads a texts table in the configuration-script syntax:
//   !text(s, s)
//   text("PleaseWait", "Please wait...")
//   language("en")
// into the table; keywords other than "text" and "language" are skipped. False, leaving the
// table as it was, when the script does not parse.
bool LoadTextsFile(CTextsTable& table, const char* path);
bool LoadTextsFromText(CTextsTable& table, const wchar_t* text, size_t count, const char* sourceName);

// UTF-8 to wide text; malformed bytes become U+FFFD.
std::wstring WidenUtf8(std::string_view text);
}  // namespace engine::texts

#pragma GCC visibility pop
