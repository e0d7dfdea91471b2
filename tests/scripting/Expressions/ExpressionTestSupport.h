#pragma once
// Trees for the expression tests, built node by node as the grammar will
// build them: constants, operators picked by class id from their operands'
// types, and a host value standing in for an extern.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scripting/Expressions/Operators.h"
#include "scripting/Expressions/Structural.h"
#include "scripting/Expressions/Variables.h"

namespace parser::test {

inline const float kNaN = std::numeric_limits<float>::quiet_NaN();
inline const float kInf = std::numeric_limits<float>::infinity();

inline node_exp* B(bool v) { return make<node_val<bool>>(v); }
inline node_exp* I(int32_t v) { return make<node_val<int32_t>>(v); }
inline node_exp* F(float v) { return make<node_val<float>>(v); }
inline node_exp* S(const char* v) { return make<node_val<string>>(string(v)); }
inline node_exp* V3(float x, float y, float z) { return make<node_val<vec3>>(vec3(x, y, z)); }
inline node_exp* V4(float x, float y, float z, float w) { return make<node_val<vec4>>(vec4(x, y, z, w)); }

// The operator of that code and result over the operands, as the grammar
// picks it: the class id carries the operands' own types.
inline node_exp* Op(op_code op, uint8_t result, node_exp* a, node_exp* b = nullptr, node_exp* c = nullptr) {
  const uint32_t kind = c ? 4 : b ? 3 : 2;
  const uint32_t id = OperatorClassId(kind, result, op, a->result_type(), b ? b->result_type() : 0,
                                      c ? c->result_type() : 0);
  node_exp* made = MakeOperator(id, a, b, c);
  EXPECT_NE(made, nullptr) << std::hex << "no operator 0x" << id;
  return made;
}
inline node_exp* Sel(node_exp* c, node_exp* a, node_exp* b) {
  return MakeOperator(SelectClassId(a->result_type()), c, a, b);
}

template <class T>
node_expr<T>* As(node_exp* n) {
  EXPECT_NE(n, nullptr);
  EXPECT_EQ(n ? n->result_type() : 255, type_code<T>);
  return static_cast<node_expr<T>*>(n);
}

// Evaluates without a context and releases the tree.
template <class T>
T Eval(node_exp* n) {
  T out{};
  if (node_expr<T>* e = As<T>(n)) {
    e->evaluate(&out, nullptr);
    e->release();
  }
  return out;
}

// A host value behind extern variables; every read is counted.
class HostValue final : public extern_value {
 public:
  bool b = false;
  int32_t i = 0;
  float f = 0;
  vec3 v3;
  vec4 v4;
  mtx44 m;
  string s;
  int reads = 0;
  int32_t last_argument = 0;
  uint32_t host_flags = 0x10;

  void get(bool* out, int32_t a) override { Read(out, b, a); }
  void get(int32_t* out, int32_t a) override { Read(out, i, a); }
  void get(float* out, int32_t a) override { Read(out, f, a); }
  void get(vec3* out, int32_t a) override { Read(out, v3, a); }
  void get(vec4* out, int32_t a) override { Read(out, v4, a); }
  void get(mtx44* out, int32_t a) override { Read(out, m, a); }
  void get(string* out, int32_t a) override { Read(out, s, a); }
  uint32_t flags() const override { return host_flags; }

 private:
  template <class T>
  void Read(T* out, const T& value, int32_t argument) {
    ++reads;
    last_argument = argument;
    *out = value;
  }
};

template <class T>
node_exp* Extern(HostValue& host, const char* name = "e", node_exp* argument = nullptr) {
  return make<var<T>>(name, name, argument ? As<int32_t>(argument) : nullptr, &host);
}

// Every test leaves the node pool as it found it: a leak or a double
// release of any node shows here.
class ExpressionTest : public ::testing::Test {
 protected:
  void SetUp() override { live_at_start_ = node_pool::instance().live(); }
  void TearDown() override { EXPECT_EQ(node_pool::instance().live(), live_at_start_) << "nodes leaked or freed twice"; }

 private:
  int live_at_start_ = 0;
};

inline bool SameFloat(float expected, float actual, float tolerance) {
  if (std::isnan(expected)) return std::isnan(actual);
  if (std::isinf(expected)) return expected == actual;
  return std::fabs(expected - actual) <= tolerance;
}

}  // namespace parser::test
