// Parameters, call arguments, declared and extern variables, and the
// sorted tables that hold them.

#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {

using VariablesTest = ExpressionTest;

// Makes a parameter holding one reference, which the caller either releases or hands over to a
// table or an expression.
template <class T>
var<T>* Param(const char* name, node_exp* default_value) {
  return make<var<T>>(name, kParameter, As<T>(default_value));
}

TEST_F(VariablesTest, ParameterTakesTheCallersArgumentOfItsNameAndType) {
  var<int32_t>* n = Param<int32_t>("n", I(3));
  // The caller is itself called with x = 4; its argument n = x + 1 is
  // evaluated in the caller's context, where x is 4 (not its default 0).
  var<int32_t>* caller_x = Param<int32_t>("x", I(0));
  symbol_table outer_args;
  outer_args.insert(Param<int32_t>("x", I(4)));
  eval_context outer{&outer_args, nullptr};
  // The sum below takes over one reference to caller_x. The extra one keeps the variable alive for
  // the release at the end of the test.
  caller_x->add_ref();
  symbol_table call_args;
  call_args.insert(Param<int32_t>("n", Op(kOpAdd, kInt, caller_x, I(1))));
  // The second member links the call to its caller's context. The argument x + 1 has to be
  // evaluated there, as the call's own table holds no x: 4 + 1 = 5.
  eval_context call{&call_args, &outer};
  symbol_table wrong_type;
  // The name matches and the type does not, so a lookup by name alone would hand a float to an int
  // parameter.
  wrong_type.insert(Param<float>("n", F(9)));
  eval_context float_call{&wrong_type, nullptr};

  struct Row {
    const char* text;
    eval_context* context;
    int32_t expected;
  };
  const Row cases[] = {
      {"no context: the default", nullptr, 3},
      {"a float n is not taken for an int n", &float_call, 3},
      {"the caller's x + 1 under the caller's context", &call, 5},
  };
  for (const auto& c : cases) {
    // No row expects -1, so an evaluate that writes nothing is noticed.
    int32_t out = -1;
    n->evaluate(&out, c.context);
    EXPECT_EQ(out, c.expected) << c.text;
    // The value node comes back with a reference for the caller, so each pass releases it.
    node_val<int32_t>* value = n->to_value(false, c.context);
    EXPECT_EQ(value->value, c.expected) << c.text << " (through to_value)";
    value->release();
  }
  // A null result from bind means that no expression is left to evaluate, not that binding failed:
  // with x known to be 4 the argument is simply 5.
  EXPECT_EQ(n->bind(&call), nullptr) << "the argument is constant under the outer context";
  caller_x->release();
  n->release();
}

TEST_F(VariablesTest, DeclaredVariablesBindToTheirExpressionsBoundTree) {
  HostValue host;
  host.i = 7;
  var<int32_t>* constant = make<var<int32_t>>("a", kDeclared, As<int32_t>(Op(kOpAdd, kInt, I(1), I(2))));
  EXPECT_EQ(constant->bind(nullptr), nullptr);
  EXPECT_TRUE(constant->is_constant(false)) << "a declared variable of constants is constant";

  // b = e * (1 + 2): the bound tree is a new product on e and the constant 3.
  var<int32_t>* dependent = make<var<int32_t>>(
      "b", kDeclared, As<int32_t>(Op(kOpMul, kInt, Extern<int32_t>(host), Op(kOpAdd, kInt, I(1), I(2)))));
  // Binding folds 1 + 2 to 3 but has to keep the read of the host value, so the result is still
  // evaluated: 7 * 3 = 21.
  node_expr<int32_t>* bound = dependent->bind(nullptr);
  ASSERT_NE(bound, nullptr);
  EXPECT_NE(bound, static_cast<node_expr<int32_t>*>(dependent)) << "the variable drops out of the bound tree";
  EXPECT_NE(bound, dependent->bound);
  EXPECT_EQ(bound->class_id(), 0x31161100u);
  int32_t out = 0;
  bound->evaluate(&out, nullptr);
  EXPECT_EQ(out, 21);
  bound->release();
  dependent->release();
  // c = e * 2 binds to its own expression unchanged, so to the variable itself.
  var<int32_t>* same = make<var<int32_t>>("c", kDeclared, As<int32_t>(Op(kOpMul, kInt, Extern<int32_t>(host), I(2))));
  node_expr<int32_t>* itself = same->bind(nullptr);
  EXPECT_EQ(itself, static_cast<node_expr<int32_t>*>(same));
  // One reference came from make and one from bind, even though both pointers name the same
  // object. That is why two releases follow.
  EXPECT_EQ(same->refs(), 2);
  itself->release();
  same->release();
  constant->release();
}

TEST_F(VariablesTest, ParametersKeepTheirIdentityWhenFoldedButTheirDefaultsFold) {
  var<int32_t>* n = Param<int32_t>("n", Op(kOpAdd, kInt, I(1), I(2)));
  EXPECT_FALSE(n->is_constant(false)) << "a call may still override a parameter";
  // The parameter does not count as constant, yet its default 1 + 2 is already a single value node
  // in bound.
  auto* folded = dynamic_cast<node_val<int32_t>*>(n->bound);
  ASSERT_NE(folded, nullptr);
  EXPECT_EQ(folded->value, 3);
  EXPECT_TRUE(n->is_constant(true)) << "counted at its default";
  // Only one release of n follows, so the test counts on fold returning the node without adding a
  // reference.
  EXPECT_EQ(n->fold(false), n);
  n->release();

  node_val<float>* k = make<node_val<float>>(2.5f);
  // A value node is its own value, so nothing is copied. The result still carries a reference of
  // its own, which makes two to release.
  EXPECT_EQ(k->to_value(false, nullptr), k);
  EXPECT_EQ(k->refs(), 2);
  k->release();
  k->release();
}

TEST_F(VariablesTest, AnExternBoundInACallIsPinnedToThatCallsArgument) {
  HostValue host;
  host.f = 1.5f;
  // extern float e(k + 1) with k a parameter; the call gives k = 5.
  node_exp* argument = Op(kOpAdd, kInt, Param<int32_t>("k", I(0)), I(1));
  var<float>* e = static_cast<var<float>*>(As<float>(Extern<float>(host, "e", argument)));
  symbol_table args;
  args.insert(Param<int32_t>("k", I(5)));
  eval_context call{&args, nullptr};
  // The argument k + 1 is worked out here, while the call is at hand, and kept in a separate copy:
  // 5 + 1 = 6. The extern itself stays as it was.
  node_expr<float>* pinned = e->bind(&call);
  ASSERT_NE(pinned, nullptr);
  EXPECT_NE(pinned, static_cast<node_expr<float>*>(e));
  float out = 0;
  // No context is passed, so the 6 seen below can only have been stored by bind. The unbound
  // extern evaluated the same way falls back to k's default: 0 + 1 = 1.
  pinned->evaluate(&out, nullptr);
  EXPECT_EQ(out, 1.5f);
  EXPECT_EQ(host.last_argument, 6) << "the copy keeps the argument of the call it was bound in";
  e->evaluate(&out, nullptr);
  EXPECT_EQ(host.last_argument, 1) << "the unbound extern evaluates its argument each time";
  EXPECT_EQ(pinned->flags, host.host_flags);
  // Without a context an extern binds to itself.
  node_expr<float>* self = e->bind(nullptr);
  EXPECT_EQ(self, static_cast<node_expr<float>*>(e));
  self->release();
  pinned->release();
  e->release();
}

TEST_F(VariablesTest, SymbolTableFindsTheFirstOfEqualNames) {
  symbol_table table;
  var<int32_t>* int_a = make<var<int32_t>>("a", kDeclared, As<int32_t>(I(1)));
  var<float>* float_a = make<var<float>>("a", kDeclared, As<float>(F(2)));
  // The float goes in before the int of the same name. A search for any type gives the int, and a
  // search by type still reaches the float behind it.
  table.insert(float_a);
  table.insert(int_a);
  table.insert(make<var<int32_t>>("c", kDeclared, As<int32_t>(I(3))));
  struct Row {
    const char* name;
    uint8_t type;
    variable* expected;
  };
  const Row cases[] = {
      {"a", kAnyType, int_a},
      {"a", kFloat, float_a},
      {"a", kInt, int_a},
      {"b", kAnyType, nullptr},
      {"a", kString, nullptr},
      {"", kAnyType, nullptr},
  };
  for (const auto& c : cases) {
    // A negative index means not found, so at() is asked only for a valid one.
    const int at = table.find(c.name, c.type);
    EXPECT_EQ(at < 0 ? nullptr : table.at(at), c.expected) << c.name << " type " << int(c.type);
  }
  // A later declaration of a name and type hides the earlier one.
  var<int32_t>* later_a = make<var<int32_t>>("a", kDeclared, As<int32_t>(I(9)));
  table.insert(later_a);
  // find_ref adds a reference to the one the table holds, giving 2, and the test has to release
  // it. find gives only an index and leaves the count alone.
  variable* found = table.find_ref("a", kInt);
  EXPECT_EQ(found, later_a);
  EXPECT_EQ(later_a->refs(), 2);
  found->release();
  EXPECT_EQ(symbol_table().find("a", kAnyType), -1);
}

TEST_F(VariablesTest, CollectingExportsTakesOnlyExportedVariables) {
  symbol_table scope;
  scope.insert(make<var<int32_t>>("hidden", kDeclared, As<int32_t>(I(1))));
  symbol_table target;
  // The scope holds only a variable without the export flag at this point, so the target stays
  // empty and can be used again for the second collection.
  scope.collect_exported(target);
  EXPECT_EQ(target.size(), 0);
  var<int32_t>* shown = make<var<int32_t>>("shown", kDeclared, As<int32_t>(I(2)));
  // The qualifier picks the flags of the variable base. Expression nodes have a flags member too,
  // as the extern test shows, and that one is not what the collection looks at.
  shown->variable::flags = variable::kExported;
  scope.insert(shown);
  scope.collect_exported(target);
  ASSERT_EQ(target.size(), 1);
  EXPECT_EQ(target.at(0), shown);
  EXPECT_EQ(shown->refs(), 2) << "both tables hold a reference";
}

}  // namespace
}  // namespace parser::test
