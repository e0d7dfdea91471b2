// A bound expression tree of about fifty mixed nodes (float, int, vector and
// select operators over two host values), evaluated a million times beside
// a plain C++ loop doing the same arithmetic: the price of the tree walk.

#include <benchmark/benchmark.h>

#include <cmath>

#include "scripting/Expressions/Operators.h"
#include "scripting/Expressions/Structural.h"
#include "scripting/Expressions/Variables.h"

namespace {

using namespace parser;

// Evaluations in one benchmark iteration. Both timed loops also multiply by it when reporting
// items, so their rates are per evaluation.
constexpr int kEvaluations = 1000000;

// The host's changing inputs: a time t and a counter n.
class BenchHost final : public extern_value {
 public:
  // Step rewrites both inputs before each evaluation. The variables hold a pointer to the host, so
  // it must outlive the tree.
  float t = 0;
  int32_t n = 0;
  // The index is ignored in these overloads; only the int and float ones carry an input, and the
  // rest answer with a default value.
  void get(bool* out, int32_t) override { *out = false; }
  void get(int32_t* out, int32_t) override { *out = n; }
  void get(float* out, int32_t) override { *out = t; }
  void get(vec3* out, int32_t) override { *out = vec3(); }
  void get(vec4* out, int32_t) override { *out = vec4(); }
  void get(mtx44* out, int32_t) override { *out = mtx44(); }
  void get(string* out, int32_t) override { *out = string(); }
  uint32_t flags() const override { return 1; }
};

// Builds the tree out of reference-counted nodes. A node passed to a parent is not released here,
// so the caller only releases the root. The two variables are shared between uses, and the builder
// keeps its own reference to each until it is destroyed.
class TreeBuilder {
 public:
  explicit TreeBuilder(BenchHost& host)
      : t_(make<var<float>>("t", "t", nullptr, &host)), n_(make<var<int32_t>>("n", "n", nullptr, &host)) {}
  ~TreeBuilder() {
    t_->release();
    n_->release();
  }

  node_exp* T() {
    // Each use in the tree needs its own reference; Build calls T eight times on the same node.
    t_->add_ref();
    return t_;
  }
  node_exp* N() {
    n_->add_ref();
    return n_;
  }
  static node_exp* F(float v) { return make<node_val<float>>(v); }
  static node_exp* I(int32_t v) { return make<node_val<int32_t>>(v); }
  // Picks the operator class from the operand count, the operator and the types involved. The
  // caller names the result type because it can differ from the operands': length takes a vec3 and
  // gives a float. Without b, the second operand type is passed as 0.
  static node_exp* Op(op_code op, uint8_t result, node_exp* a, node_exp* b = nullptr) {
    const uint32_t id = OperatorClassId(b ? 3 : 2, result, op, a->result_type(), b ? b->result_type() : 0);
    return MakeOperator(id, a, b);
  }
  static node_exp* Vec(node_exp* x, node_exp* y, node_exp* z) {
    // The casts are unchecked, so all three arguments must be float expressions; an I() node here
    // would be undefined behaviour.
    return make<node_vec3>(static_cast<node_expr<float>*>(x), static_cast<node_expr<float>*>(y),
                           static_cast<node_expr<float>*>(z));
  }

  // sin(t * 0.5) * 2 + length([t, t * 2, 3] + [1, 2, 3])
  //   + dot(normalize([t, 1, 2]), [0, 1, 0]) + (t > 5 ? abs(t - 10) : pow(t, 2))
  //   + float((n * 7 + 3) % 11) + clamp(t * 0.01)
  node_expr<float>* Build() {
    node_exp* a = Op(kOpMul, kFloat, Op(kOpSin, kFloat, Op(kOpMul, kFloat, T(), F(0.5f))), F(2));
    // At t = 1 this is the length of [2, 4, 6], about 7.48.
    node_exp* b = Op(kOpLength, kFloat,
                     Op(kOpAdd, kVec3, Vec(T(), Op(kOpMul, kFloat, T(), F(2)), F(3)), Vec(F(1), F(2), F(3))));
    node_exp* c = Op(kOpDot, kFloat, Op(kOpNormalize, kVec3, Vec(T(), F(1), F(2))), Vec(F(0), F(1), F(0)));
    // Select takes three operands and has its own class id, so it bypasses Op. At t = 6 it gives
    // abs(-4) = 4; at t = 2 it gives 2 squared, 4.
    node_exp* d = MakeOperator(SelectClassId(kFloat), Op(kOpGreater, kBool, T(), F(5)),
                               Op(kOpAbs, kFloat, Op(kOpSub, kFloat, T(), F(10))), Op(kOpPow, kFloat, T(), F(2)));
    // Integer arithmetic until the final conversion: n = 5 gives 38 % 11 = 5, then 5.0.
    node_exp* e = Op(kOpFloat, kFloat, Op(kOpMod, kInt, Op(kOpAdd, kInt, Op(kOpMul, kInt, N(), I(7)), I(3)), I(11)));
    node_exp* f = Op(kOpClamp, kFloat, Op(kOpMul, kFloat, T(), F(0.01f)));
    // Float addition depends on grouping, so PlainArithmetic adds its terms in this same order.
    node_exp* sum = Op(kOpAdd, kFloat, Op(kOpAdd, kFloat, Op(kOpAdd, kFloat, a, b), Op(kOpAdd, kFloat, c, d)),
                       Op(kOpAdd, kFloat, e, f));
    return static_cast<node_expr<float>*>(sum);
  }

 private:
  var<float>* t_;
  var<int32_t>* n_;
};

// Inputs repeat every 1024 steps, with t running from 0 to about 10.23. It crosses 5 about
// halfway, so both branches of the select are exercised.
void Step(BenchHost& host, int i) {
  host.t = static_cast<float>(i & 1023) * 0.01f;
  host.n = i & 1023;
}

void BM_ExpressionBoundTree(benchmark::State& state) {
  BenchHost host;
  TreeBuilder builder(host);
  node_expr<float>* tree = builder.Build();
  // bind yields a separate reference: the tree and the bound expression are each released at the
  // end, and only the tree when binding fails.
  node_expr<float>* bound = tree->bind(nullptr);
  if (!bound) {
    state.SkipWithError("the tree did not bind");
    tree->release();
    return;
  }
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < kEvaluations; ++i) {
      Step(host, i);
      float out = 0;
      bound->evaluate(&out, nullptr);
      total += out;
    }
    // Keeps the sum observable, so the evaluations can't be dropped as unused work.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kEvaluations);
  bound->release();
  tree->release();
}
BENCHMARK(BM_ExpressionBoundTree)->Unit(benchmark::kMillisecond);

// Mirrors the expression term by term, including where values widen to double and narrow back, so
// that its results stay within the comparison's tolerance.
float PlainArithmetic(const BenchHost& host) {
  const float t = host.t;
  const float a = static_cast<float>(std::sin(double{t * 0.5f})) * 2.0f;
  const vec3 sum3 = vec3(t, t * 2.0f, 3.0f) + vec3(1, 2, 3);
  const float b = sum3.Length();
  vec3 unit(t, 1, 2);
  unit.Normalize();
  const float c = static_cast<float>(double{unit.x} * 0 + double{unit.y} * 1 + double{unit.z} * 0);
  const float d = t > 5.0f ? std::fabs(t - 10.0f) : static_cast<float>(std::pow(double{t}, 2.0));
  // Unsigned multiplication wraps on overflow, where signed would be undefined.
  const int32_t k = static_cast<int32_t>(static_cast<uint32_t>(host.n) * 7u + 3u);
  const float e = static_cast<float>(k % 11);
  // Half of x plus its absolute value is x when positive and 0 when negative: -0.2 gives 0, 0.1
  // gives 0.1. The next line applies the upper limit of 1.
  const float g = (t * 0.01f + std::fabs(t * 0.01f)) * 0.5f;
  const float f = g > 1.0f ? 1.0f : g;
  return ((a + b) + (c + d)) + (e + f);
}

void BM_ExpressionPlainLoop(benchmark::State& state) {
  BenchHost host;
  for (auto _ : state) {
    float total = 0;
    for (int i = 0; i < kEvaluations; ++i) {
      Step(host, i);
      // Makes the compiler treat the host as changed, so it can't work out results ahead from the
      // known inputs.
      benchmark::DoNotOptimize(host);
      total += PlainArithmetic(host);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kEvaluations);
}
BENCHMARK(BM_ExpressionPlainLoop)->Unit(benchmark::kMillisecond);

// The two agree, so the bench compares like with like.
void BM_ExpressionTreeMatchesPlainLoop(benchmark::State& state) {
  BenchHost host;
  TreeBuilder builder(host);
  node_expr<float>* tree = builder.Build();
  for (auto _ : state) {
    // One full period of Step, which covers every input the timed loops use.
    for (int i = 0; i < 1024; ++i) {
      Step(host, i);
      float out = 0;
      tree->evaluate(&out, nullptr);
      // The tolerance grows with the result: about 0.01 at 99, and 0.0001 near zero.
      if (std::fabs(out - PlainArithmetic(host)) > 1e-4f * (1.0f + std::fabs(out))) {
        state.SkipWithError("the tree and the plain loop disagree");
        break;
      }
    }
  }
  tree->release();
}
// The inputs are the same on every pass, so one iteration is enough for the check.
BENCHMARK(BM_ExpressionTreeMatchesPlainLoop)->Iterations(1);

}  // namespace
