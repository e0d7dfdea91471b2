/*
 * Fills a table of wide texts from parsed config scripts and uses it to replace keys between
 * ampersands in UTF-8 text. Loading takes a file or a buffer, and both end in the same loop over
 * the parsed keywords. Storing and looking up fold the key in the same way, so ASCII case does not
 * matter. Inserted translations are not searched for further keys.
 */
#include "platform/engine/texts_table.h"

#include <cstring>

#include "foundation/ConfigScriptParser.h"

namespace {

std::string TextKeyLower(std::string_view key) {
  std::string lower(key);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

constexpr wchar_t kReplacementChar = 0xFFFD;

// Length of the sequence a UTF-8 lead byte starts, 0 for a stray byte.
int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, so they are left out here and two-byte codes need
  // no minimum later.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

namespace engine::texts {

std::wstring WidenUtf8(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = Utf8SequenceLength(lead);
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      wide.push_back(kReplacementChar);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for E2 82 AC it is 0x0F, leaving 2, and the loop
    // builds 0x82 and then 0x20AC.
    char32_t code = length == 1 ? lead : (lead & (0x7F >> length));
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = valid && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    const char32_t minimum = length == 3 ? 0x800 : (length == 4 ? 0x10000 : 0);
    valid = valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    wide.push_back(valid ? static_cast<wchar_t>(code) : kReplacementChar);
    // A bad sequence costs one byte, so a valid character starting right after it is still read.
    i += valid ? static_cast<size_t>(length) : 1;
  }
  return wide;
}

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
    // An empty key is never replaced, so "&&" keeps its first ampersand and the second may open a
    // key.
    if (translation && close > open + 1) {
      out += *translation;
      pos = close + 1;
      continue;
    }
    // Unknown: keep the opening ampersand and look for a key from the next one.
    out.push_back(L'&');
    // In "R&D &menu&" the key "D " is unknown, so the search resumes after the first ampersand and
    // still finds "menu".
    pos = open + 1;
  }
  out += engine::texts::WidenUtf8(text.substr(pos));
  return out;
}

namespace {

bool AddParsedTexts(CTextsTable& table, CWVParse& parser) {
  bool error = false;
  CWVPARSE_KEYWORD* root = parser.Parse(error);
  // An empty script without a parse error counts as success; after an error the table is
  // unchanged.
  if (error || !root) {
    delete root;
    return !error;
  }
  for (const CWVPARSE_KEYWORD* keyword = root; keyword; keyword = keyword->next) {
    if (std::strcmp(keyword->name, "text") != 0) continue;
    const auto* key = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(0));
    const auto* text = dynamic_cast<const CWVPARSE_STRING*>(keyword->Param(1));
    // Entries lacking two string parameters or with an empty key are skipped. A repeated key
    // replaces the earlier text.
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
