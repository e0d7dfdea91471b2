#pragma once
// Forward declarations of the shared template library, for headers that only
// pass strings and containers by reference or pointer.

namespace qrv {
template <typename C>
class string_base;
using string = string_base<char>;
using wstring = string_base<wchar_t>;

template <typename T>
class vector;
template <typename T>
class list;
template <typename K, typename V>
class map;
template <typename K, typename V>
class hash_map;
}  // namespace qrv
