#pragma once
// The counted string shared by the game and the engine. Strings cross the
// engine boundary in both directions, so the buffer always comes from the
// array allocator (new[]/delete[]) that both sides share; whoever owns the
// string frees it. A null buffer is the empty text everywhere.
//
// Construction and assignment allocate exactly what the text needs; nothing
// ever shrinks a buffer except assigning an empty text, which frees it.

#include "foundation/qrv_fwd.h"

#include <cstdint>

namespace qrv {

// Positions and counts are unsigned 32-bit; this is "not found" and "to the end".
inline constexpr uint32_t npos = 0xFFFFFFFFu;

template <typename C>
class string_base {
 public:
  string_base() = default;
  string_base(const C* text);  // NOLINT: implicit, texts stand in for strings everywhere
  string_base(const C* text, uint32_t max_chars);
  string_base(const string_base& other);
  string_base(string_base&& other) noexcept;
  ~string_base();

  string_base& operator=(const string_base& other);
  string_base& operator=(string_base&& other) noexcept;
  string_base& operator=(const C* text);

  void reserve(uint32_t n);
  void resize(uint32_t n);
  string_base& append(const string_base& other);
  // Grows to exactly what the text needs; an empty text allocates nothing.
  string_base& append(const C* text);
  string_base& operator+=(const string_base& other) { return append(other); }

  string_base substr(uint32_t pos, uint32_t n = npos) const;
  uint32_t find(const C* text, uint32_t pos = 0) const;
  uint32_t rfind(const C* text, uint32_t pos = npos) const;
  uint32_t find_first_of(const C* set, uint32_t pos = 0) const;

  int compare(const string_base& other) const;
  int compare(const C* text) const;
  int icompare(const string_base& other) const;  // case-insensitive

  void to_lower();
  // Upper case by the current locale; an empty string stays unallocated.
  void make_upper();
  static string_base assign_upper(const string_base& source);
  string_base to_lower_copy() const;
  // From 0x100001, h = h * 33 XOR each byte taken as a signed 8-bit value.
  uint32_t hash() const;

  const C* c_str() const;
  uint32_t length() const { return length_; }
  uint32_t size() const { return length_; }
  uint32_t capacity() const { return capacity_; }
  bool empty() const { return length_ == 0; }
  // The raw buffer: null when nothing is allocated.
  const C* data() const { return data_; }

  C& operator[](uint32_t i) { return data_[i]; }
  const C& operator[](uint32_t i) const { return data_[i]; }
  const C* begin() const { return c_str(); }
  const C* end() const { return c_str() + length_; }

 private:
  void assign_text(const C* text, uint32_t len);
  void release();

  C* data_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
};

template <typename C>
string_base<C> operator+(const string_base<C>& a, const string_base<C>& b);
template <typename C>
string_base<C> operator+(const C* a, const string_base<C>& b);
template <typename C>
string_base<C> operator+(const string_base<C>& a, const C* b);

// Equal texts, byte for byte; a null buffer equals an empty text.
template <typename C>
bool operator==(const string_base<C>& a, const string_base<C>& b);
template <typename C>
bool operator==(const string_base<C>& a, const C* b);
// Whether compare finds the texts different (a null buffer and an allocated
// empty one are alike).
template <typename C>
bool operator!=(const string_base<C>& a, const string_base<C>& b) {
  return a.compare(b) != 0;
}
// Ordering of the ordered map's string keys.
template <typename C>
bool operator<(const string_base<C>& a, const string_base<C>& b) {
  return a.compare(b) < 0;
}

extern template class string_base<char>;
extern template class string_base<wchar_t>;

}  // namespace qrv

// Narrow text is UTF-8, wide text holds code points. Bad input converts to an
// empty result, never to a partly converted one.
qrv::wstring ToWideString(const char* text);
qrv::string ToAnsiString(const wchar_t* text);

// Exactly sized copies from the array allocator (free with delete[]); null stays null.
char* DuplicateText(const char* text);
wchar_t* DuplicateWideText(const wchar_t* text);

// The decimal text of number followed by suffix, assigned to target.
void AssignNumberText(qrv::string& target, int32_t number, const qrv::string& suffix);
