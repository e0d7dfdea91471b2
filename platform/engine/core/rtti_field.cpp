/*
 * Parses the descriptor text of a field into key and value entries, and answers name, flag and
 * enumeration queries from them. Initialize must succeed before a field has a name or entries;
 * later queries only read what it stored. Text access and the type check for object references
 * follow the same pattern of tolerating null.
 */
#include "platform/engine/core/rtti_field.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::array<std::string_view, 5> kFieldFlagWords = {"EDIT", "EXPOSE", "S_REPLICATE", "S_NOTOWNER_REPLICATE",
                                                             "C_OWNER_REPLICATE"};

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Accepts ASCII letters, digits and underscores, so a scoped name with "::" is refused; a leading
// digit is allowed.
bool IsMemberName(const char* name) {
  if (!name || !*name) return false;
  for (const char* p = name; *p; ++p) {
    const bool word = IsAsciiLetter(*p) || (*p >= '0' && *p <= '9') || *p == '_';
    if (!word) return false;
  }
  return true;
}

// Calls visit(word) for every word of a "|"-joined list; an empty list has no
// words, an empty word between bars is reported as empty.
template <typename Visit>
void ForEachWord(std::string_view list, Visit visit) {
  if (list.empty()) return;
  size_t start = 0;
  while (true) {
    const size_t bar = list.find('|', start);
    // For "EDIT|EXPOSE" the bar is at 4, giving the word at 0 to 3; the next search starts at 5,
    // finds no bar and takes the rest.
    visit(list.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) return;
    start = bar + 1;
  }
}

// An empty list passes because it has no words, but "EDIT|" fails: its second word is empty and
// not listed.
bool AreFlagWordsKnown(std::string_view flags) {
  bool known = true;
  ForEachWord(flags, [&known](std::string_view word) {
    const bool listed = std::any_of(kFieldFlagWords.begin(), kFieldFlagWords.end(),
                                    [word](std::string_view flag) { return EqualsNoCase(flag, word); });
    known = known && listed;
  });
  return known;
}

// Splits "key:value;key:value; " into entries; false on any malformed entry.
bool ParseFieldDescriptor(std::string_view text, std::vector<CRTTIField::Entry>& entries) {
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    // The only successful exit. In "f:EDIT;n:Speed; " the first entry ends at 6 and the second at
    // 14, then the blank at 15 is skipped and pos reaches the size, 16.
    if (pos == text.size()) return true;
    const size_t keyStart = pos;
    while (pos < text.size() && IsAsciiLetter(text[pos])) ++pos;
    if (pos == keyStart || pos == text.size() || text[pos] != ':') return false;
    // Searching from behind the colon lets a value contain further colons, but never a semicolon.
    // The last entry needs its semicolon too.
    const size_t end = text.find(';', pos + 1);
    if (end == std::string_view::npos) return false;
    CRTTIField::Entry entry;
    // Keys are stored in lower case, which HasWord relies on when it compares them exactly.
    for (char c : text.substr(keyStart, pos - keyStart)) entry.key.push_back(LowerAscii(c));
    entry.value = std::string(text.substr(pos + 1, end - pos - 1));
    if (entry.key == "f" && !AreFlagWordsKnown(entry.value)) return false;
    entries.push_back(std::move(entry));
    pos = end + 1;
  }
}

}  // namespace

CRTTIField::~CRTTIField() = default;

bool CRTTIField::Initialize(const char* memberName, const char* descriptor) {
  if (!IsMemberName(memberName)) return false;
  const std::string_view text = descriptor ? descriptor : "";
  // Parsed into a local list and moved in only after success, so a refused descriptor leaves the
  // field's previous state whole.
  std::vector<Entry> entries;
  if (!ParseFieldDescriptor(text, entries)) return false;
  name_ = memberName;
  descriptor_ = std::string(text);
  entries_ = std::move(entries);
  return true;
}

bool CRTTIField::IsNamed(const char* name) const {
  if (!name) return false;
  if (name_ == name) return true;
  const char* other = FindEntry("n");
  return other && std::strcmp(other, name) == 0;
}

const char* CRTTIField::FindEntry(std::string_view key) const {
  for (const Entry& entry : entries_) {
    // The first match wins. The returned text belongs to the entry and ends with it or with the
    // next successful Initialize.
    if (EqualsNoCase(entry.key, key)) return entry.value.c_str();
  }
  return nullptr;
}

bool CRTTIField::HasWord(std::string_view key, std::string_view word) const {
  bool found = false;
  for (const Entry& entry : entries_) {
    if (entry.key != key) continue;
    // Words are pooled over all entries with the key: "f:EDIT;f:EXPOSE;" has both flags.
    ForEachWord(entry.value, [&found, word](std::string_view each) { found = found || EqualsNoCase(each, word); });
  }
  return found;
}

// ------------------------------------------------------------------ CEnumInfo

void CEnumInfo::Add(int value, const char* name, const char* descriptor) {
  values_.push_back(Value{value, name ? name : "", descriptor ? descriptor : ""});
}

bool CEnumInfo::FindValue(const char* name, int& value) const {
  if (!name || !*name) return false;
  const std::string_view wanted = name;
  for (const Value& each : values_) {
    std::string_view candidate = each.name;
    // The last "::" counts. In "EOpenDirection::LEFT" it is at 14, so the short name starts at 16
    // and is "LEFT".
    const size_t scope = candidate.rfind("::");
    const std::string_view shortName =
        scope == std::string_view::npos ? candidate : candidate.substr(scope + 2);
    // The first value that matches either form wins, so a short name shared by two scopes gives
    // the one added earlier. The output is untouched when nothing matches.
    if (candidate == wanted || shortName == wanted) {
      value = each.value;
      return true;
    }
  }
  return false;
}

const char* CEnumInfo::FindName(int value) const {
  for (const Value& each : values_) {
    if (each.value == value) return each.name.c_str();
  }
  return nullptr;
}

// -------------------------------------------------------------- text, pointers

const char* CRTTIFieldStringNativeScript::GetText(const CRTTIObject* object) const {
  if (!getter_ || !object) return "";
  const char* text = getter_(object);
  return text ? text : "";
}

void CRTTIFieldStringNativeScript::SetText(CRTTIObject* object, const char* text) const {
  // The setter receives "" for null text, so it never has to handle null itself.
  if (setter_ && object) setter_(object, text ? text : "");
}

namespace {

bool TargetAccepts(const CRTTI* target, const CRTTIObject* value) {
  // Null is always acceptable, since it clears a reference, and a field without a target class
  // takes any object.
  if (!value || !target) return true;
  const CRTTI* record = value->GetRTTI();
  // An object without a class record is refused, because nothing shows that it fits the target.
  return record && record->FromClassOrInterface(target);
}

}  // namespace

bool CRTTIFieldPtr::Accepts(const CRTTIObject* value) const { return TargetAccepts(target_, value); }

bool CRTTIFieldPtrContainer::Accepts(const CRTTIObject* value) const { return TargetAccepts(target_, value); }
