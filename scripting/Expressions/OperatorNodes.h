/*
 * Builds the expression nodes for operators of one, two and three operands and for the select, all
 * with the same life cycle. A node owns one reference to each operand; is_constant folds constant
 * operands in place, bind makes a version for one context, and evaluate runs the operands and
 * combines their results. A null from bind stands for a constant, which the parent fills in as a
 * value or passes up when all its operands are constant. Table rows pair a class id with a maker
 * that casts generic operands to the row's types, so those types must be checked before the maker
 * runs.
 */
#pragma once
// The four operator templates. Each operator of the language is one
// instantiation: a tag, the result and operand types, and the function that
// computes the result; the families' tables (LogicOperators.cpp and the
// others) hold one row per operator. Only those tables include this header.

#include <cstdint>
#include <type_traits>

#include "scripting/Expressions/ClassWrite.h"
#include "scripting/Expressions/Operators.h"

namespace parser {

// The tags hold no state; being distinct types lets node_op2 recognise OP_and and OP_or at compile
// time.
template <uint8_t Code>
struct op_tag {
  static constexpr uint8_t code = Code;
};
struct OP_neg : op_tag<kOpNeg> {};
struct OP_not : op_tag<kOpNot> {};
struct OP_ceil : op_tag<kOpCeil> {};
struct OP_floor : op_tag<kOpFloor> {};
struct OP_float : op_tag<kOpFloat> {};
struct OP_clamp : op_tag<kOpClamp> {};
struct OP_abs : op_tag<kOpAbs> {};
struct OP_sin : op_tag<kOpSin> {};
struct OP_cos : op_tag<kOpCos> {};
struct OP_tan : op_tag<kOpTan> {};
struct OP_log : op_tag<kOpLog> {};
struct OP_ln : op_tag<kOpLn> {};
struct OP_exp : op_tag<kOpExp> {};
struct OP_scaling : op_tag<kOpScaling> {};
struct OP_translation : op_tag<kOpTranslation> {};
struct OP_rotation : op_tag<kOpRotation> {};
struct OP_transpose : op_tag<kOpTranspose> {};
struct OP_invert : op_tag<kOpInvert> {};
struct OP_length : op_tag<kOpLength> {};
struct OP_normalize : op_tag<kOpNormalize> {};
struct OP_add : op_tag<kOpAdd> {};
struct OP_sub : op_tag<kOpSub> {};
struct OP_mul : op_tag<kOpMul> {};
struct OP_div : op_tag<kOpDiv> {};
struct OP_mod : op_tag<kOpMod> {};
struct OP_or : op_tag<kOpOr> {};
struct OP_and : op_tag<kOpAnd> {};
struct OP_xor : op_tag<kOpXor> {};
struct OP_pow : op_tag<kOpPow> {};
struct OP_min : op_tag<kOpMin> {};
struct OP_max : op_tag<kOpMax> {};
struct OP_dot : op_tag<kOpDot> {};
struct OP_cross : op_tag<kOpCross> {};
struct OP_orientation : op_tag<kOpOrientation> {};
struct OP_mulp : op_tag<kOpMulp> {};
// Shares code 0x23 with OP_substr, so the type codes in the class id have to tell the two apart.
struct OP_mulv : op_tag<kOpMulv> {};
struct OP_substr : op_tag<kOpSubstr> {};
struct OP_equal : op_tag<kOpEqual> {};
struct OP_notequal : op_tag<kOpNotEqual> {};
struct OP_less : op_tag<kOpLess> {};
struct OP_greater : op_tag<kOpGreater> {};
struct OP_lequal : op_tag<kOpLEqual> {};
struct OP_gequal : op_tag<kOpGEqual> {};
struct OP_dist : op_tag<kOpDist> {};
struct OP_dist2 : op_tag<kOpDist2> {};
struct OP_lowercase : op_tag<kOpLowercase> {};
struct OP_uppercase : op_tag<kOpUppercase> {};
struct OP_int : op_tag<kOpInt> {};
struct OP_replaceX : op_tag<kOpReplaceX> {};
struct OP_replaceY : op_tag<kOpReplaceY> {};
struct OP_replaceZ : op_tag<kOpReplaceZ> {};
struct OP_replaceW : op_tag<kOpReplaceW> {};
struct OP_empty : op_tag<kOpEmpty> {};

namespace detail {

// Strings are assigned (the output keeps its buffer when it is big enough).
template <class T>
void Store(T* out, const T& value) {
  *out = value;
}

// Binds an operand into `bound`, a null (constant) result becoming its value
// under the context. False when a cell was refused.
template <class T>
bool BindFilled(node_expr<T>* operand, node_expr<T>*& bound, eval_context* context) {
  // The operand itself is left alone. Either way, a non-null bound is a reference that the caller
  // has to release or hand on.
  if (!bound) bound = operand->to_value(false, context);
  return bound != nullptr;
}

// A new N adopts the references in bound, and its destructor releases them. When make gives null
// they are released here, so the caller has nothing left to clean up.
template <class N, class... B>
node_exp* MakeOrRelease(B*... bound) {
  N* fresh = make<N>(bound...);
  if (!fresh) (Release(bound), ...);
  return fresh;
}

// Every operand is asked before one is replaced, with no short cut. When all are constant none is
// replaced, as the parent can fold the whole node at once. In (1 + 2) + x the inner sum answers
// true, so the outer node gets true and false, turns its first operand into the value 3 and
// answers false.
template <class... T>
bool AskAll(bool flag, node_expr<T>*&... operands) {
  const bool answers[] = {operands->is_constant(flag)...};
  bool all = true;
  for (bool a : answers) all = all && a;
  if (all) return true;
  int i = 0;
  ((answers[i++] ? ReplaceByValue(operands) : void()), ...);
  return false;
}

}  // namespace detail

template <class OP, class R, class A1, auto F>
class node_op1 final : public node_expr<R> {
 public:
  // Takes over the caller's reference to the operand; the destructor releases it.
  explicit node_op1(node_expr<A1>* operand) : a(operand) { this->flags = operand->flags; }

  node_expr<A1>* a;

  // The top hex digit is kind 2, then come the result type, two digits of operator code and the
  // operand type. With one-digit type codes r and a, OP_clamp gives 0x2r05a000.
  static constexpr uint32_t kClassId = OperatorClassId(2, type_code<R>, OP::code, type_code<A1>);
  uint32_t class_id() const override { return kClassId; }
  void dump() const override { a->dump(); }
  void write(IClassWriter* writer) const override {
    cw::WithOperands(writer, kClassId, sizeof(*this), [&] { this->write_expr_part(writer); }, a);
  }
  node_expr<R>* bind(eval_context* context) override {
    node_expr<A1>* ba = a->bind(context);
    if (!ba) return nullptr;
    // An unchanged operand means an unchanged node: the reference that bind gave goes back, and
    // the node returns itself with a new reference instead of using another cell.
    if (ba == a) {
      ba->release();
      this->add_ref();
      return this;
    }
    return static_cast<node_op1*>(detail::MakeOrRelease<node_op1>(ba));
  }
  void evaluate(R* out, eval_context* context) override {
    A1 va{};
    a->evaluate(&va, context);
    detail::Store(out, F(va));
  }
  bool is_constant(bool flag) override { return a->is_constant(flag); }

 private:
  ~node_op1() override { Release(a); }
};

template <class OP, class R, class A1, class A2, auto F>
class node_op2 final : public node_expr<R> {
 public:
  node_op2(node_expr<A1>* first, node_expr<A2>* second) : a(first), b(second) {
    this->flags = first->flags | second->flags;
  }

  node_expr<A1>* a;
  node_expr<A2>* b;

  // "&&" and "||" evaluate their second operand only when it decides.
  static constexpr bool kAnd = std::is_same_v<OP, OP_and> && std::is_same_v<R, bool> && std::is_same_v<A1, bool>;
  // Both are false for OP_and and OP_or on types other than bool, and those run both operands
  // through F.
  static constexpr bool kOr = std::is_same_v<OP, OP_or> && std::is_same_v<R, bool> && std::is_same_v<A1, bool>;
  static constexpr uint32_t kClassId = OperatorClassId(3, type_code<R>, OP::code, type_code<A1>, type_code<A2>);

  uint32_t class_id() const override { return kClassId; }
  void dump() const override {
    a->dump();
    b->dump();
  }
  void write(IClassWriter* writer) const override {
    cw::WithOperands(writer, kClassId, sizeof(*this), [&] { this->write_expr_part(writer); }, a, b);
  }
  node_expr<R>* bind(eval_context* context) override {
    node_expr<A1>* ba = a->bind(context);
    node_expr<A2>* bb = b->bind(context);
    if (!ba && !bb) return nullptr;
    if constexpr (kAnd || kOr) {
      // One constant bool is enough to settle the operator or drop it, so no value node is made
      // for it.
      if (!ba || !bb) return bind_one_constant(ba, bb, context);
    }
    // Filling stops at the first refusal, so ba or bb may still be null when it is released.
    if (!detail::BindFilled(a, ba, context) || !detail::BindFilled(b, bb, context)) {
      Release(ba);
      Release(bb);
      return nullptr;
    }
    if (ba == a && bb == b) {
      ba->release();
      bb->release();
      this->add_ref();
      return this;
    }
    // An operand that came back unchanged is then shared by the old node and the new one, each
    // holding its own reference.
    return static_cast<node_op2*>(detail::MakeOrRelease<node_op2>(ba, bb));
  }
  void evaluate(R* out, eval_context* context) override {
    if constexpr (kAnd || kOr) {
      bool first = false;
      a->evaluate(&first, context);
      // kOr is also the value that ends the operator early: false for "&&", true for "||". With a
      // false first operand, "&&" stores false and b is not run; with a true one the result is b's
      // value, written straight to out. F is not called on this path.
      if (first == kOr) {
        *out = kOr;
        return;
      }
      b->evaluate(out, context);
    } else {
      A1 va{};
      A2 vb{};
      a->evaluate(&va, context);
      b->evaluate(&vb, context);
      detail::Store(out, F(va, vb));
    }
  }
  bool is_constant(bool flag) override { return detail::AskAll(flag, a, b); }

 private:
  ~node_op2() override {
    Release(a);
    Release(b);
  }
  // true && x is x, false || x is x; the other constant decides the value.
  node_expr<R>* bind_one_constant(node_expr<A1>* ba, node_expr<A2>* bb, eval_context* context) {
    // Just one of ba and bb is null here, and the operand behind the null is evaluated for its
    // value.
    bool constant = false;
    if (ba)
      b->evaluate(&constant, context);
    else
      a->evaluate(&constant, context);
    node_expr<bool>* other = ba ? ba : bb;
    // The constant is neutral when it equals kAnd. For true && x, true equals true and the bound x
    // is returned; for false && x, false differs from true, so x is released and null reports the
    // whole node as constant.
    if (constant == static_cast<bool>(kAnd)) return other;
    other->release();
    return nullptr;
  }
};

template <class OP, class R, class A1, class A2, class A3, auto F>
class node_op3 final : public node_expr<R> {
 public:
  node_op3(node_expr<A1>* first, node_expr<A2>* second, node_expr<A3>* third) : a(first), b(second), c(third) {
    this->flags = first->flags | second->flags | third->flags;
  }

  node_expr<A1>* a;
  node_expr<A2>* b;
  node_expr<A3>* c;

  static constexpr uint32_t kClassId =
      OperatorClassId(4, type_code<R>, OP::code, type_code<A1>, type_code<A2>, type_code<A3>);
  uint32_t class_id() const override { return kClassId; }
  void dump() const override {
    a->dump();
    b->dump();
    c->dump();
  }
  void write(IClassWriter* writer) const override {
    cw::WithOperands(writer, kClassId, sizeof(*this), [&] { this->write_expr_part(writer); }, a, b, c);
  }
  node_expr<R>* bind(eval_context* context) override {
    node_expr<A1>* ba = a->bind(context);
    node_expr<A2>* bb = b->bind(context);
    node_expr<A3>* bc = c->bind(context);
    // Past this point a mixed result is completed: with only bb bound, ba and bc become values, so
    // the new node has all three operands.
    if (!ba && !bb && !bc) return nullptr;
    if (!detail::BindFilled(a, ba, context) || !detail::BindFilled(b, bb, context) ||
        !detail::BindFilled(c, bc, context)) {
      Release(ba);
      Release(bb);
      Release(bc);
      return nullptr;
    }
    if (ba == a && bb == b && bc == c) {
      ba->release();
      bb->release();
      bc->release();
      this->add_ref();
      return this;
    }
    return static_cast<node_op3*>(detail::MakeOrRelease<node_op3>(ba, bb, bc));
  }
  void evaluate(R* out, eval_context* context) override {
    A1 va{};
    A2 vb{};
    A3 vc{};
    a->evaluate(&va, context);
    b->evaluate(&vb, context);
    c->evaluate(&vc, context);
    detail::Store(out, F(va, vb, vc));
  }
  bool is_constant(bool flag) override { return detail::AskAll(flag, a, b, c); }

 private:
  ~node_op3() override {
    Release(a);
    Release(b);
    Release(c);
  }
};

// A three-operand node without F: the result is one branch's own value, and evaluate runs only the
// condition and that branch.
template <class T>
class node_select final : public node_expr<T> {
 public:
  node_select(node_expr<bool>* test, node_expr<T>* when_true, node_expr<T>* when_false)
      : condition(test), a(when_true), b(when_false) {
    this->flags = test->flags | when_true->flags | when_false->flags;
  }

  node_expr<bool>* condition;
  node_expr<T>* a;
  node_expr<T>* b;

  // The leading 9 keeps selects apart from the operators, which use 2 to 4. The result type is
  // enough, as both branches share it and the condition is bool.
  static constexpr uint32_t kClassId = 0x90000000u | type_code<T>;
  uint32_t class_id() const override { return kClassId; }
  void dump() const override {
    condition->dump();
    a->dump();
    b->dump();
  }
  void write(IClassWriter* writer) const override {
    cw::WithOperands(writer, kClassId, sizeof(*this), [&] { this->write_expr_part(writer); }, condition, a, b);
  }
  node_expr<T>* bind(eval_context* context) override;
  void evaluate(T* out, eval_context* context) override {
    bool test = false;
    condition->evaluate(&test, context);
    (test ? a : b)->evaluate(out, context);
  }
  // With a constant condition and a varying branch the node stays a select; dropping it is left to
  // bind.
  bool is_constant(bool flag) override { return detail::AskAll(flag, condition, a, b); }

 private:
  ~node_select() override {
    Release(condition);
    Release(a);
    Release(b);
  }
};

template <class T>
node_expr<T>* node_select<T>::bind(eval_context* context) {
  node_expr<bool>* bc = condition->bind(context);
  node_expr<T>* ba = a->bind(context);
  node_expr<T>* bb = b->bind(context);
  if (!bc && !ba && !bb) return nullptr;
  // A null bc is not filled, since the null is the sign for folding below. Both branches are
  // filled even then, because either may be the one kept.
  if ((bc && !detail::BindFilled(condition, bc, context)) || !detail::BindFilled(a, ba, context) ||
      !detail::BindFilled(b, bb, context)) {
    Release(bc);
    Release(ba);
    Release(bb);
    return nullptr;
  }
  if (!bc) {
    // The condition does not depend on the context: the select drops out.
    bool test = false;
    condition->evaluate(&test, context);
    // Both branches are non-null by now. With a true test, ba is returned along with its reference
    // and bb is released.
    node_expr<T>* kept = test ? ba : bb;
    (test ? bb : ba)->release();
    return kept;
  }
  if (bc == condition && ba == a && bb == b) {
    bc->release();
    ba->release();
    bb->release();
    this->add_ref();
    return this;
  }
  return static_cast<node_select*>(detail::MakeOrRelease<node_select>(bc, ba, bb));
}

// ---- table rows ------------------------------------------------------------------

template <class N>
node_exp* MakeFromOperands(node_exp* const* operands);

// The class id, arity and type codes come from the same template arguments as the maker, so a row
// cannot disagree with its node class.
template <class OP, class R, class A1, auto F>
constexpr operator_entry row1() {
  return {node_op1<OP, R, A1, F>::kClassId, 1, {type_code<A1>, 0, 0}, &MakeFromOperands<node_op1<OP, R, A1, F>>};
}
template <class OP, class R, class A1, class A2, auto F>
constexpr operator_entry row2() {
  return {node_op2<OP, R, A1, A2, F>::kClassId, 2, {type_code<A1>, type_code<A2>, 0},
          &MakeFromOperands<node_op2<OP, R, A1, A2, F>>};
}
template <class OP, class R, class A1, class A2, class A3, auto F>
constexpr operator_entry row3() {
  return {node_op3<OP, R, A1, A2, A3, F>::kClassId, 3, {type_code<A1>, type_code<A2>, type_code<A3>},
          &MakeFromOperands<node_op3<OP, R, A1, A2, A3, F>>};
}
template <class T>
constexpr operator_entry select_row() {
  return {node_select<T>::kClassId, 3, {kBool, type_code<T>, type_code<T>}, &MakeFromOperands<node_select<T>>};
}

namespace detail {
// The specialisations take a node class apart to recover its operand types, which MakeFromOperands
// needs for its casts but has only N to get them from.
template <class T>
struct operand_types;
template <class OP, class R, class A1, auto F>
struct operand_types<node_op1<OP, R, A1, F>> {
  // The casts are unchecked and the constructor reads the operand's flags, so o must hold non-null
  // operands of the row's types; MakeOperator tests that first.
  static node_exp* make(node_exp* const* o) {
    return MakeOrRelease<node_op1<OP, R, A1, F>>(static_cast<node_expr<A1>*>(o[0]));
  }
};
template <class OP, class R, class A1, class A2, auto F>
struct operand_types<node_op2<OP, R, A1, A2, F>> {
  static node_exp* make(node_exp* const* o) {
    return MakeOrRelease<node_op2<OP, R, A1, A2, F>>(static_cast<node_expr<A1>*>(o[0]),
                                                     static_cast<node_expr<A2>*>(o[1]));
  }
};
template <class OP, class R, class A1, class A2, class A3, auto F>
struct operand_types<node_op3<OP, R, A1, A2, A3, F>> {
  static node_exp* make(node_exp* const* o) {
    return MakeOrRelease<node_op3<OP, R, A1, A2, A3, F>>(
        static_cast<node_expr<A1>*>(o[0]), static_cast<node_expr<A2>*>(o[1]), static_cast<node_expr<A3>*>(o[2]));
  }
};
template <class T>
struct operand_types<node_select<T>> {
  static node_exp* make(node_exp* const* o) {
    return MakeOrRelease<node_select<T>>(static_cast<node_expr<bool>*>(o[0]), static_cast<node_expr<T>*>(o[1]),
                                         static_cast<node_expr<T>*>(o[2]));
  }
};
}  // namespace detail

template <class N>
node_exp* MakeFromOperands(node_exp* const* operands) {
  return detail::operand_types<N>::make(operands);
}

}  // namespace parser
