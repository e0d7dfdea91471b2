#pragma once
// Reading a component's keys from key tables: each key names one member of
// one type, compared byte for byte. A statement without an argument leaves
// the member at its default; a mistyped argument is the reader's to report
// and reads as its zero.

#include <cstddef>
#include <string>

#include "foundation/Math/MathTypes.h"
#include "scripting/Expressions/Reader.h"

namespace wpn_keys {

template <class C, class M>
struct Key {
  const char* key;
  M C::*member;
};

inline void Get(const parser::param_iterator& param, bool& out) { out = param.get_bool(); }
inline void Get(const parser::param_iterator& param, int& out) { out = param.get_int(); }
inline void Get(const parser::param_iterator& param, float& out) { out = param.get_float(); }
inline void Get(const parser::param_iterator& param, vec3& out) { out = param.get_vec3(); }
inline void Get(const parser::param_iterator& param, std::string& out) { out = param.get_string().c_str(); }

// True when the statement is one of the table's keys (read or not).
template <class C, class M, size_t N>
bool Read(C& object, const parser::function_iterator& statement, const Key<C, M> (&keys)[N]) {
  for (const Key<C, M>& key : keys) {
    if (!statement.is_named(key.key)) continue;
    const parser::param_iterator param = statement.param(0);
    if (!param.empty()) Get(param, object.*key.member);
    return true;
  }
  return false;
}

// The statement's argument as a text; empty without one.
inline std::string Text(const parser::function_iterator& statement) {
  const parser::param_iterator param = statement.param(0);
  return param.empty() ? std::string() : std::string(param.get_string().c_str());
}

}  // namespace wpn_keys
