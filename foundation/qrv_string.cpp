/*
 * Implements the owning, zero-terminated string for char and wchar_t, with helpers for UTF-8
 * conversion and raw text copies. Length and capacity leave out the terminator, for which each
 * buffer has one extra slot. A string without a buffer has a null data_ and acts as empty text.
 * Copy assignment goes through assign_text and growth through reserve, which allocates exactly the
 * size asked for.
 */
#include "foundation/qrv_string.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <string>
#include <type_traits>

#include "platform/filesystem/utf8.h"

namespace {

template <typename C>
uint32_t QrvTextLength(const C* text) {
  if (text == nullptr) return 0;
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// The limit is tested before the character is read, so a text of max_chars or more needs no
// terminator.
template <typename C>
uint32_t QrvTextLength(const C* text, uint32_t max_chars) {
  if (text == nullptr) return 0;
  uint32_t n = 0;
  while (n < max_chars && text[n] != 0) ++n;
  return n;
}

// Characters compare as unsigned values, so bytes >= 0x80 sort after ASCII.
template <typename C>
auto QrvUnsigned(C c) {
  return static_cast<std::make_unsigned_t<C>>(c);
}

template <typename C>
C QrvLower(C c) {
  if constexpr (std::is_same_v<C, char>) {
    // The C library's tolower takes only unsigned char values or EOF, so a negative char must be
    // cast first.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  } else {
    return static_cast<C>(std::towlower(static_cast<wint_t>(c)));
  }
}

template <typename C>
C QrvUpper(C c) {
  if constexpr (std::is_same_v<C, char>) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  } else {
    return static_cast<C>(std::towupper(static_cast<wint_t>(c)));
  }
}

// Neither pointer may be null. The terminator takes part in the comparison, so "ab" sorts before
// "abc": 0 against 'c' gives -1. Folding goes to lower case, which puts '_' (0x5F) before every
// ASCII letter.
template <typename C>
int QrvCompareTexts(const C* a, const C* b, bool fold_case) {
  for (;; ++a, ++b) {
    C ca = fold_case ? QrvLower(*a) : *a;
    C cb = fold_case ? QrvLower(*b) : *b;
    if (ca != cb) return QrvUnsigned(ca) < QrvUnsigned(cb) ? -1 : 1;
    if (ca == 0) return 0;
  }
}

int QrvLengthDifference(uint32_t a, uint32_t b) {
  return static_cast<int>(static_cast<int64_t>(a) - static_cast<int64_t>(b));
}

template <typename C>
bool QrvMatchesAt(const C* hay, const C* needle, uint32_t needle_len) {
  return std::char_traits<C>::compare(hay, needle, needle_len) == 0;
}

// The sum is widened first, so the largest 32-bit count cannot wrap to 0. The characters are left
// unset; callers must write the terminator.
template <typename C>
C* QrvAllocate(uint32_t chars) {
  return new C[static_cast<size_t>(chars) + 1];
}

template <typename C>
C kQrvEmptyText[1] = {0};


}  // namespace

namespace qrv {

template <typename C>
string_base<C>::string_base(const C* text) : string_base(text, npos) {}

// Null or empty text returns before anything is allocated. Otherwise the capacity equals the
// length, with no room to spare.
template <typename C>
string_base<C>::string_base(const C* text, uint32_t max_chars) {
  uint32_t len = QrvTextLength(text, max_chars);
  if (len == 0) return;
  data_ = QrvAllocate<C>(len);
  std::memcpy(data_, text, len * sizeof(C));
  data_[len] = 0;
  length_ = capacity_ = len;
}

// Copies up to the first zero character, and sizes the buffer by that text rather than by other's
// capacity.
template <typename C>
string_base<C>::string_base(const string_base& other) : string_base(other.data_, other.length_) {}

template <typename C>
string_base<C>::string_base(string_base&& other) noexcept
    : data_(other.data_), length_(other.length_), capacity_(other.capacity_) {
  // The source gives up its pointer, or both destructors would free the same buffer.
  other.data_ = nullptr;
  other.length_ = other.capacity_ = 0;
}

template <typename C>
string_base<C>::~string_base() {
  delete[] data_;
}

template <typename C>
void string_base<C>::release() {
  delete[] data_;
  data_ = nullptr;
  length_ = capacity_ = 0;
}

template <typename C>
void string_base<C>::assign_text(const C* text, uint32_t len) {
  // Assigning empty text frees the buffer too, so reserved capacity does not survive it.
  if (len == 0) {
    release();
    return;
  }
  // A terminated text inside our own buffer is never longer than capacity_, so it takes the other
  // branch and is not freed here before use.
  if (len > capacity_) {
    C* fresh = QrvAllocate<C>(len);
    std::memcpy(fresh, text, len * sizeof(C));
    delete[] data_;
    data_ = fresh;
    capacity_ = len;
  } else {
    std::memmove(data_, text, len * sizeof(C));  // the text may lie inside our own buffer
  }
  data_[len] = 0;
  length_ = len;
}

template <typename C>
string_base<C>& string_base<C>::operator=(const string_base& other) {
  if (&other != this) assign_text(other.data_, other.data_ ? other.length_ : 0);
  return *this;
}

template <typename C>
string_base<C>& string_base<C>::operator=(string_base&& other) noexcept {
  if (&other == this) return *this;
  delete[] data_;
  data_ = other.data_;
  length_ = other.length_;
  capacity_ = other.capacity_;
  other.data_ = nullptr;
  other.length_ = other.capacity_ = 0;
  return *this;
}

template <typename C>
string_base<C>& string_base<C>::operator=(const C* text) {
  assign_text(text, QrvTextLength(text));
  return *this;
}

// Never shrinks, and keeps the present text. Pointers from c_str() go stale when the buffer is
// replaced.
template <typename C>
void string_base<C>::reserve(uint32_t n) {
  if (capacity_ >= n) return;
  C* fresh = QrvAllocate<C>(n);
  if (length_ > 0) {
    // One more than the length, to bring the terminator along.
    std::memcpy(fresh, data_, (static_cast<size_t>(length_) + 1) * sizeof(C));
  } else {
    fresh[0] = 0;
  }
  delete[] data_;
  data_ = fresh;
  capacity_ = n;
}

// Added characters are zeros that count towards the length: "abc" after resize(8) has length 8,
// yet c_str() still reads as "abc". Shrinking keeps the buffer and its capacity.
template <typename C>
void string_base<C>::resize(uint32_t n) {
  reserve(n);
  if (data_ == nullptr) return;  // resize(0) of a string that never had a buffer
  if (n > length_) std::memset(data_ + length_, 0, (n - length_) * sizeof(C));
  data_[n] = 0;
  length_ = n;
}

template <typename C>
string_base<C>& string_base<C>::append(const string_base& other) {
  if (other.length_ == 0) return *this;
  uint32_t add = other.length_;
  uint32_t old = length_;
  reserve(old + add);
  // Appending a string to itself reads the text from the (possibly new) buffer.
  const C* source = &other == this ? data_ : other.data_;
  // For a self-append the halves only touch: "ab" is read from 0 and 1 and written to 2 and 3, so
  // memcpy is allowed.
  std::memcpy(data_ + old, source, add * sizeof(C));
  data_[old + add] = 0;
  length_ = old + add;
  return *this;
}

template <typename C>
string_base<C>& string_base<C>::append(const C* text) {
  const uint32_t add = QrvTextLength(text);
  if (add == 0) return *this;
  const uint32_t old = length_;
  // A text inside our own buffer is read before the buffer may move.
  const bool inside = data_ != nullptr && text >= data_ && text <= data_ + length_;
  if (inside) return append(string_base(text, add));
  reserve(old + add);
  std::memcpy(data_ + old, text, add * sizeof(C));
  data_[old + add] = 0;
  length_ = old + add;
  return *this;
}

template <typename C>
string_base<C> string_base<C>::substr(uint32_t pos, uint32_t n) const {
  if (pos >= length_) return string_base();
  uint32_t rest = length_ - pos;
  // Comparing n with the rest avoids pos + n, which could overflow for a huge n. On "abcdef", pos
  // 4 and n 10 leave a rest of 2 and give "ef".
  return string_base(data_ + pos, n < rest ? n : rest);
}

// An empty or null text matches at pos, except in an empty string, where nothing is found.
template <typename C>
uint32_t string_base<C>::find(const C* text, uint32_t pos) const {
  if (length_ == 0 || pos > length_) return npos;
  uint32_t len = QrvTextLength(text);
  // The check above keeps pos within length_, so this subtraction cannot wrap.
  if (len > length_ - pos) return npos;
  for (uint32_t i = pos; i + len <= length_; ++i) {
    if (QrvMatchesAt(data_ + i, text, len)) return i;
  }
  return npos;
}

// pos is the highest start allowed, and larger values are cut back. In "ababa", "ba" with pos 9
// starts at 4, is lowered to 3 so that the text fits, and matches there.
template <typename C>
uint32_t string_base<C>::rfind(const C* text, uint32_t pos) const {
  if (length_ == 0) return npos;
  uint32_t len = QrvTextLength(text);
  if (len > length_) return npos;
  uint32_t start = pos < length_ ? pos : length_ - 1;
  if (start > length_ - len) start = length_ - len;
  // Testing before the decrement lets the unsigned index reach 0 and stop there instead of
  // wrapping.
  for (uint32_t i = start + 1; i-- > 0;) {
    if (QrvMatchesAt(data_ + i, text, len)) return i;
  }
  return npos;
}

template <typename C>
uint32_t string_base<C>::find_first_of(const C* set, uint32_t pos) const {
  if (set == nullptr) return npos;
  for (uint32_t i = pos; i < length_; ++i) {
    for (const C* s = set; *s != 0; ++s) {
      if (data_[i] == *s) return i;
    }
  }
  return npos;
}

template <typename C>
int string_base<C>::compare(const string_base& other) const {
  // With a buffer missing, the lengths decide: an unset string against a five-letter one gives -5.
  // Callers may rely on the sign alone.
  if (data_ == nullptr || other.data_ == nullptr) return QrvLengthDifference(length_, other.length_);
  return QrvCompareTexts(data_, other.data_, false);
}

template <typename C>
int string_base<C>::compare(const C* text) const {
  if (data_ == nullptr) return (text == nullptr || text[0] == 0) ? 0 : -1;
  if (text == nullptr) return length_ > 0 ? 1 : 0;
  return QrvCompareTexts(static_cast<const C*>(data_), text, false);
}

template <typename C>
int string_base<C>::icompare(const string_base& other) const {
  if (data_ == nullptr || other.data_ == nullptr) return QrvLengthDifference(length_, other.length_);
  return QrvCompareTexts(data_, other.data_, true);
}

template <typename C>
void string_base<C>::to_lower() {
  if (data_ == nullptr) return;
  // Stops at the first zero, or at the buffer's last slot, data_[capacity_]; length_ plays no part
  // here.
  for (uint32_t i = 0; i <= capacity_ && data_[i] != 0; ++i) data_[i] = QrvLower(data_[i]);
}

template <typename C>
void string_base<C>::make_upper() {
  if (data_ == nullptr) return;
  for (uint32_t i = 0; i < length_ && data_[i] != 0; ++i) data_[i] = QrvUpper(data_[i]);
}

template <typename C>
string_base<C> string_base<C>::assign_upper(const string_base& source) {
  string_base copy(source);
  copy.make_upper();
  return copy;
}

template <typename C>
string_base<C> string_base<C>::to_lower_copy() const {
  string_base copy(*this);
  copy.to_lower();
  return copy;
}

// Uses the same seed and step as string_hash. For "a", 0x100001 * 33 is 0x2100021, and XOR 0x61
// gives 0x2100040. Wide characters enter by their low byte alone, so 0x0141 hashes like 0x41.
template <typename C>
uint32_t string_base<C>::hash() const {
  uint32_t h = 0x100001u;
  for (uint32_t i = 0; i < length_; ++i) {
    // Bytes enter as signed 8-bit values, as the engine's own hash takes them.
    const auto byte = static_cast<signed char>(static_cast<unsigned char>(data_[i] & 0xFF));
    h = (h * 33u) ^ static_cast<uint32_t>(static_cast<int32_t>(byte));
  }
  return h;
}

// The result is never null. It stays owned by the string, or is the shared empty text, so callers
// must not free it.
template <typename C>
const C* string_base<C>::c_str() const {
  return data_ != nullptr ? data_ : kQrvEmptyText<C>;
}

template <typename C>
string_base<C> operator+(const string_base<C>& a, const string_base<C>& b) {
  string_base<C> out;
  // Reserving the full length up front spares both appends a reallocation.
  out.reserve(a.length() + b.length());
  out += a;
  out += b;
  return out;
}

template <typename C>
string_base<C> operator+(const C* a, const string_base<C>& b) {
  string_base<C> left(a);
  if (b.empty()) return left;
  return left + b;
}

template <typename C>
string_base<C> operator+(const string_base<C>& a, const C* b) {
  if (b == nullptr || b[0] == 0) return a;
  return a + string_base<C>(b);
}

// Covers the full length, beyond any embedded zero, where compare stops. "abc" resized to 8 is
// therefore unequal to "abc", though compare answers 0.
template <typename C>
bool operator==(const string_base<C>& a, const string_base<C>& b) {
  if (a.length() != b.length()) return false;
  return a.empty() || std::char_traits<C>::compare(a.data(), b.data(), a.length()) == 0;
}

template <typename C>
bool operator==(const string_base<C>& a, const C* b) {
  uint32_t len = QrvTextLength(b);
  if (a.length() != len) return false;
  return len == 0 || std::char_traits<C>::compare(a.data(), b, len) == 0;
}

// The template bodies live in this source file, so other files can link only against the
// instantiations listed here.
template class string_base<char>;
template class string_base<wchar_t>;
template string operator+(const string&, const string&);
template string operator+(const char*, const string&);
template string operator+(const string&, const char*);
template wstring operator+(const wstring&, const wstring&);
template wstring operator+(const wchar_t*, const wstring&);
template wstring operator+(const wstring&, const wchar_t*);
template bool operator==(const string&, const string&);
template bool operator==(const string&, const char*);
template bool operator==(const wstring&, const wstring&);
template bool operator==(const wstring&, const wchar_t*);

}  // namespace qrv

// Text that fails strict decoding gives an empty string, so callers cannot tell it from empty
// input.
qrv::wstring ToWideString(const char* text) {
  if (text == nullptr || text[0] == 0) return qrv::wstring();
  std::wstring out;
  if (!fs::utf8::decode_strict(text, out)) return qrv::wstring();
  return qrv::wstring(out.c_str());
}

// The bytes made are UTF-8, despite the name; text that cannot be encoded gives an empty string.
qrv::string ToAnsiString(const wchar_t* text) {
  if (text == nullptr || text[0] == 0) return qrv::string();
  std::string out;
  if (!fs::utf8::encode_strict(text, out)) return qrv::string();
  return qrv::string(out.c_str());
}

// The caller owns the copy and must free it with delete[]. Null stays null, while empty text gives
// a one-character block.
char* DuplicateText(const char* text) {
  if (text == nullptr) return nullptr;
  size_t len = std::strlen(text);
  char* copy = new char[len + 1];
  std::memcpy(copy, text, len + 1);
  return copy;
}

wchar_t* DuplicateWideText(const wchar_t* text) {
  if (text == nullptr) return nullptr;
  size_t len = std::char_traits<wchar_t>::length(text);
  wchar_t* copy = new wchar_t[len + 1];
  std::memcpy(copy, text, (len + 1) * sizeof(wchar_t));
  return copy;
}

void AssignNumberText(qrv::string& target, int32_t number, const qrv::string& suffix) {
  // The longest number, -2147483648, takes 11 characters and a terminator, so 16 is enough.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%d", number);
  // The sum is a separate string finished before the assignment, so suffix may be target itself.
  target = qrv::string(digits) + suffix;
}
