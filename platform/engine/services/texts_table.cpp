/*
 * Fills a table of translations from parsed scripts and replaces "&Key&" marks in UTF-8 text with
 * its entries. Both loaders hand a parser to AddParsedTexts, which stores entries through Set. Set
 * and Find fold keys with the same helper, so lookups ignore ASCII case.
 */
#include "platform/engine/services/texts_table.h"

#include <cstring>

#include "foundation/ConfigScriptParser.h"
#include "platform/filesystem/utf8.h"

namespace {

// Only A to Z change; bytes of multi-byte UTF-8 characters pass through, so accented letters still
// match by exact case.
std::string TextKeyLower(std::string_view key) {
  std::string lower(key);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

}  // namespace

namespace engine::texts {

std::wstring WidenUtf8(std::string_view text) { return fs::utf8::decode(text); }

}  // namespace engine::texts

void CTextsTable::Set(std::string_view key, std::wstring text) { texts_[TextKeyLower(key)] = std::move(text); }

const std::wstring* CTextsTable::Find(std::string_view key) const {
  auto it = texts_.find(TextKeyLower(key));
  return it == texts_.end() ? nullptr : &it->second;
}

std::wstring CTextsTable::Translate(std::string_view text) const {
  std::wstring out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t open = text.find('&', pos);
    const size_t close = open == std::string_view::npos ? open : text.find('&', open + 1);
    if (close == std::string_view::npos) break;
    out += engine::texts::WidenUtf8(text.substr(pos, open - pos));
    const std::wstring* translation = Find(text.substr(open + 1, close - open - 1));
    // An empty key never counts as found, so "&&" stays as written.
    if (translation && close > open + 1) {
      out += *translation;
      pos = close + 1;
      continue;
    }
    // Unknown: keep the opening ampersand and look for a key from the next one.
    out.push_back(L'&');
    // Only the opening mark is consumed, so the closing one may open the next key: in "&x&Key&"
    // with x unknown, "Key" is still translated.
    pos = open + 1;
  }
  out += engine::texts::WidenUtf8(text.substr(pos));
  return out;
}

namespace {

bool AddParsedTexts(CTextsTable& table, CWVParse& parser) {
  bool error = false;
  CWVPARSE_KEYWORD* root = parser.Parse(error);
  // A script without keywords is a success that adds nothing; only a parse error gives false.
  if (error || !root) {
    delete root;
    return !error;
  }
  for (const CWVPARSE_KEYWORD* keyword = root; keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "language") == 0) {
      const auto* code = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(0));
      // A code is a short tag; anything longer is no language this game knows.
      if (code && !code->ansi.empty() && code->ansi.size() <= 8) table.SetLanguage(code->ansi);
      continue;
    }
    if (std::strcmp(keyword->name, "text") != 0) continue;
    const auto* key = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(0));
    const auto* text = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(1));
    // The casts give null for a parameter of another type, and such an entry is skipped without
    // failing the load.
    if (key && text && !key->ansi.empty()) table.Set(key->ansi, text->wide);
  }
  delete root;
  return true;
}

}  // namespace

namespace engine::texts {

bool LoadTextsFile(CTextsTable& table, const char* path) {
  if (!path || !*path) return false;
  CWVParse parser(path);
  return AddParsedTexts(table, parser);
}

bool LoadTextsFromText(CTextsTable& table, const wchar_t* text, size_t count, const char* sourceName) {
  if (!text) return false;
  CWVParse parser(text, count, sourceName);
  return AddParsedTexts(table, parser);
}

}  // namespace engine::texts
