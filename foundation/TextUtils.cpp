/*
 * Formats numbers, fills placeholders in UI texts, and takes paths, command lines and separated
 * lists apart. Most of the work is done on standard string views that borrow a qrv string's
 * buffer, and ToQrv copies the outcome back into an owned string. The multi-value replacers are
 * chains of the single one, each pass searching the text the pass before it produced. Apart from
 * the results row template, the routines keep no state between calls.
 */
#include "foundation/TextUtils.h"

#include <cstdio>
#include <cwctype>
#include <string>
#include <string_view>

#include "foundation/Math/MathTypes.h"

namespace {

constexpr size_t kNumberTextSize = 256;

// printf into a bounded buffer: a longer text is cut, and stays terminated.
qrv::string NumberText(const char* format, auto... values) {
  char buffer[kNumberTextSize];
  const int written = std::snprintf(buffer, sizeof(buffer), format, values...);
  // A formatting failure gives an empty text; a text that was merely cut reports its full length
  // and is kept.
  if (written < 0) return qrv::string();
  return qrv::string(buffer);
}

// A view stays valid only while its source string lives and is unchanged.
std::wstring_view WideView(const qrv::wstring& text) { return std::wstring_view(text.c_str(), text.length()); }
std::string_view NarrowView(const qrv::string& text) { return std::string_view(text.c_str(), text.length()); }

qrv::wstring ToQrv(std::wstring_view text) {
  // A view need not end in a terminator, so a terminated copy is made first; a zero character
  // inside the text would end the result there.
  return qrv::wstring(std::wstring(text).c_str());
}
qrv::string ToQrv(std::string_view text) { return qrv::string(std::string(text).c_str()); }

struct PlaceholderMatch {
  size_t position = std::wstring_view::npos;
  size_t length = 0;
  bool skip = false;
};

PlaceholderMatch FindPlaceholder(std::wstring_view text) {
  std::wstring patterns[2 + 2 * 9] = {L"%s", L"%[skip]s"};
  for (int n = 0; n <= 8; ++n) {
    // Number n takes slots 2 + 2n and 3 + 2n, so 8 fills the last two, 18 and 19.
    patterns[2 + 2 * n] = L"%" + std::to_wstring(n) + L"s";
    patterns[3 + 2 * n] = L"%" + std::to_wstring(n) + L"[skip]s";
  }
  // The order of the patterns decides, not their place in the text: in "%1s of %0s" the match is
  // "%0s", although "%1s" stands earlier.
  for (const std::wstring& pattern : patterns) {
    const size_t position = text.find(pattern);
    if (position == std::wstring_view::npos) continue;
    return PlaceholderMatch{position, pattern.size(), pattern.find(L"[skip]") != std::wstring::npos};
  }
  return PlaceholderMatch{};
}

qrv::wstring IntText(int value) { return ToQrv(std::to_wstring(value)); }

size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

std::wstring UpperCase(std::wstring_view text) {
  std::wstring upper(text);
  // Each character maps to one character, so a position found in the capitals is also valid in the
  // original text.
  for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return upper;
}

void SplitByDelimiter(qrv::vector<qrv::string>& pieces, std::string_view text, std::string_view delimiter,
                      bool keep) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t found = text.find_first_of(delimiter, start);
    if (found == std::string_view::npos) {
      pieces.push_back(ToQrv(text.substr(start)));
      return;
    }
    const size_t after = std::min(found + delimiter.size(), text.size());
    // With "," as delimiter "a,b," gives "a", "b" and an empty piece; with keep it gives "a," and
    // "b," and no empty one.
    pieces.push_back(ToQrv(text.substr(start, (keep ? after : found) - start)));
    start = after;
    // A delimiter at the very end leaves an empty last piece.
    if (!keep && start >= text.size()) pieces.push_back(qrv::string());
  }
}

void SplitByCharacters(qrv::vector<qrv::string>& pieces, std::string_view text, std::string_view separators,
                       bool keep, bool oneByOne) {
  size_t position = text.find_first_not_of(separators);
  // A text made of separators alone gives no pieces, even with keep.
  if (position == std::string_view::npos) return;
  // A leading run of separators is kept as one piece, even when oneByOne is set.
  if (keep && position > 0) pieces.push_back(ToQrv(text.substr(0, position)));
  while (position < text.size()) {
    const size_t tokenEnd = std::min(text.find_first_of(separators, position), text.size());
    pieces.push_back(ToQrv(text.substr(position, tokenEnd - position)));
    if (tokenEnd >= text.size()) return;
    // A whole run of separators is passed at once, so no empty pieces arise: "a,;b" split at ",;"
    // gives "a" and "b", with keep also ",;" between them, and with oneByOne "," and ";"
    // separately.
    const size_t runEnd = std::min(text.find_first_not_of(separators, tokenEnd), text.size());
    if (keep && oneByOne) {
      for (size_t i = tokenEnd; i < runEnd; ++i) pieces.push_back(ToQrv(text.substr(i, 1)));
    } else if (keep) {
      pieces.push_back(ToQrv(text.substr(tokenEnd, runEnd - tokenEnd)));
    }
    position = runEnd;
  }
}

}  // namespace

std::wstring UpperCase(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
  return text;
}

qrv::string Vec2ToString(const vec2& v) { return NumberText("[%.4f %.4f]", double(v.x), double(v.y)); }

qrv::string Vec3ToString(const vec3& v) {
  return NumberText("[%.4f %.4f %.4f]", double(v.x), double(v.y), double(v.z));
}

qrv::string Vec4ToString(const vec4& v) {
  return NumberText("[%.4f %.4f %.4f %.4f]", double(v.x), double(v.y), double(v.z), double(v.w));
}

qrv::string FloatToString(float x) { return NumberText("%.4f", double(x)); }

qrv::string FloatToString2(float x) { return NumberText("%.2f", double(x)); }

qrv::string FloatToStringPrecision(int decimals, float x) { return NumberText("%.*f", decimals, double(x)); }

qrv::wstring ReplaceTextArgument(const qrv::wstring& text, const qrv::wstring& value) {
  const std::wstring_view all = WideView(text);
  const PlaceholderMatch match = FindPlaceholder(all);
  if (match.position == std::wstring_view::npos) return text;
  std::wstring result(all.substr(0, match.position));
  // A skip placeholder still leaves the text and uses up this value, so the next value goes to the
  // next placeholder.
  if (!match.skip) result.append(WideView(value));
  result.append(all.substr(match.position + match.length));
  return ToQrv(result);
}

qrv::wstring ReplaceTextArguments2(const qrv::wstring& text, const qrv::wstring& a, const qrv::wstring& b) {
  // The second pass also searches the first value: if a itself contains "%s", b can land inside
  // it.
  return ReplaceTextArgument(ReplaceTextArgument(text, a), b);
}

qrv::wstring ReplaceTextArguments3(const qrv::wstring& text, const qrv::wstring& a, const qrv::wstring& b,
                                   const qrv::wstring& c) {
  return ReplaceTextArgument(ReplaceTextArguments2(text, a, b), c);
}

qrv::wstring ReplaceTextArgumentInt(const qrv::wstring& text, int value) {
  return ReplaceTextArgument(text, IntText(value));
}

qrv::wstring ReplaceTextArgumentInts2(const qrv::wstring& text, int a, int b) {
  // Numbered patterns let a translation reorder its values: "%1s of %0s" with 3 and 5 becomes "5
  // of 3".
  return ReplaceTextArgumentInt(ReplaceTextArgumentInt(text, a), b);
}

qrv::wstring ReplaceTextArgumentInts3(const qrv::wstring& text, int a, int b, int c) {
  return ReplaceTextArgumentInt(ReplaceTextArgumentInts2(text, a, b), c);
}

qrv::wstring ReplaceTextArgumentList(const qrv::wstring& textTemplate, const qrv::vector<qrv::wstring>& values) {
  qrv::wstring result = textTemplate;
  // Surplus values change nothing once the placeholders run out; with too few values the remaining
  // placeholders stay visible.
  for (const qrv::wstring& value : values) result = ReplaceTextArgument(result, value);
  return result;
}

qrv::wstring& ResultsRowTemplate() {
  // Empty until someone assigns through the returned reference, which changes the template for all
  // callers.
  static qrv::wstring rowTemplate;
  return rowTemplate;
}

qrv::wstring FillResultsRowTemplate(const qrv::vector<int>& values) {
  // Works on a copy, so the template keeps its placeholders for the next row.
  qrv::wstring result = ResultsRowTemplate();
  for (int value : values) result = ReplaceTextArgumentInt(result, value);
  return result;
}

qrv::string ExtractFilePath(const qrv::string& path) {
  const std::string_view all = NarrowView(path);
  const size_t last = LastSeparator(all);
  if (last == std::string_view::npos) return qrv::string();
  return ToQrv(all.substr(0, last + 1));
}

void StripFilePath(qrv::string& path) {
  const std::string_view all = NarrowView(path);
  const size_t last = all.rfind('/');
  if (last == std::string_view::npos) return;
  // The view points into path's own buffer, so ToQrv copies the tail before path is overwritten.
  path = ToQrv(all.substr(last + 1));
}

// "data/cars.v2/body" gives "body", "a.tar.gz" gives "a.tar", and a name that starts with its only
// dot, like ".cfg", gives an empty text.
qrv::string ExtractFileBaseName(const qrv::string& path) {
  const std::string_view all = NarrowView(path);
  const size_t last = LastSeparator(all);
  const std::string_view name = last == std::string_view::npos ? all : all.substr(last + 1);
  // A dot before the last separator belongs to a folder, not to the name.
  return ToQrv(name.substr(0, name.rfind('.')));
}

void AddEffectFileNames(qrv::vector<qrv::string>& names, const qrv::string& name) {
  names.push_back(name + "_particle.fx");
  names.push_back(name + "_emiter.fx");
}

qrv::wstring GetFirstToken(const qrv::wstring& text) {
  std::wstring_view rest = WideView(text);
  constexpr size_t kMaxLeadingSpaces = 101;
  size_t spaces = 0;
  while (spaces < kMaxLeadingSpaces && spaces < rest.size() && rest[spaces] == L' ') ++spaces;
  rest.remove_prefix(spaces);
  const bool quoted = !rest.empty() && rest.front() == L'"';
  if (quoted) rest.remove_prefix(1);
  // A quoted token runs to the next quote, so it may contain spaces: "my file" -x in a command
  // line gives my file. If the quote is not closed, the token is all the rest.
  const size_t end = rest.find(quoted ? L'"' : L' ');
  if (end == std::wstring_view::npos || end == 0) return ToQrv(rest);
  return ToQrv(rest.substr(0, end));
}

qrv::wstring RemoveSwitch(const qrv::wstring& text, const qrv::wstring& switchText) {
  if (text.empty() || switchText.empty()) return qrv::wstring();
  const std::wstring_view all = WideView(text);
  // Finds the first occurrence anywhere, even inside a longer word; removing "-dev" from "run -dev
  // fast" leaves "run fast".
  const size_t at = UpperCase(all).find(UpperCase(WideView(switchText)));
  if (at == std::wstring::npos) return qrv::wstring();
  size_t keep = at;
  // When the whole text opens with a quote, the character before the switch goes too: "-dev" run,
  // quotes included, leaves just the space and run.
  if (all.front() == L'"' && keep > 0) --keep;
  size_t after = at + switchText.length();
  // The character after the switch is dropped whatever it is, unless the switch ends the text.
  if (after < all.size()) ++after;
  std::wstring result(all.substr(0, keep));
  result.append(all.substr(after));
  return ToQrv(result);
}

void SplitString(qrv::vector<qrv::string>& pieces, const qrv::string& text, const char* separators, bool keep,
                 bool stringMode, bool oneByOne) {
  pieces.clear();
  const std::string_view all = NarrowView(text);
  // An empty text gives an empty list, not a list with one empty piece.
  if (all.empty()) return;
  const std::string_view set(separators ? separators : "");
  if (stringMode) {
    SplitByDelimiter(pieces, all, set, keep);
  } else {
    SplitByCharacters(pieces, all, set, keep, oneByOne);
  }
}

int FindFirstOf(int from, const qrv::string& text, const char* set) {
  if (from < 0) from = 0;
  // A start beyond the end finds nothing and gives -1.
  const size_t found = NarrowView(text).find_first_of(set ? set : "", static_cast<size_t>(from));
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

int FindFirstNotOf(int from, const qrv::string& text, const char* set) {
  if (from < 0) from = 0;
  // This answer is not checked against the text's length, so it can lie beyond the end.
  if (!set || !*set) return from;
  const size_t found = NarrowView(text).find_first_not_of(set, static_cast<size_t>(from));
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}
