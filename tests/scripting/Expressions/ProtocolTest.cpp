// The evaluation-tree protocol: binding to a context, folding, and the
// class blocks a tree writes.

#include <functional>

#include "platform/engine/core/class_writer.h"
#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {

using ProtocolTest = ExpressionTest;

// With one constant side the connective either reduces to the extern or is decided outright. In "x
// && true" the constant adds nothing, so bind returns x itself; in "x && false" the result is
// false whatever x holds, so bind returns null and the value is read from the unbound tree.
TEST_F(ProtocolTest, ConnectivesWithOneConstantSideBindToTheOtherSidesOwnNode) {
  HostValue host;
  struct Row {
    const char* text;
    bool connective_is_and;
    bool constant;
    bool constant_first;
    bool binds_to_other;  // else null: the constant decides
    bool value;           // of the whole, when it binds to null
  };
  const Row cases[] = {
      {"x && false", true, false, false, false, false},
      {"true && x", true, true, true, true, false},
      {"x && true", true, true, false, true, false},
      {"x || true", false, true, false, false, true},
      {"false || x", false, false, true, true, false},
      {"true || x", false, true, true, false, true},
  };
  for (const auto& c : cases) {
    node_exp* x = Extern<bool>(host, "x");
    node_exp* k = B(c.constant);
    // Op takes over the references of its operands, so this extra one belongs to the test and is
    // given back after whole is released.
    x->add_ref();
    node_exp* whole = c.constant_first ? Op(c.connective_is_and ? kOpAnd : kOpOr, kBool, k, x)
                                       : Op(c.connective_is_and ? kOpAnd : kOpOr, kBool, x, k);
    node_expr<bool>* bound = As<bool>(whole)->bind(nullptr);
    if (c.binds_to_other) {
      EXPECT_EQ(bound, x) << c.text << " binds to x's own bound node, not a new connective";
    } else {
      EXPECT_EQ(bound, nullptr) << c.text;
      // Starting from the opposite of the expected value makes an evaluate that writes nothing
      // fail.
      bool value = !c.value;
      As<bool>(whole)->evaluate(&value, nullptr);
      EXPECT_EQ(value, c.value) << c.text;
    }
    // A non-null result of bind carries a reference for the caller, even when it is a node that
    // already existed.
    if (bound) bound->release();
    whole->release();
    x->release();
  }
}

TEST_F(ProtocolTest, BindingAnAllConstantTreeGivesNullAndLeavesTheTreeAlone) {
  node_exp* sum = Op(kOpAdd, kInt, I(1), I(2));
  // One reference for the tree and one for the test. Had bind swapped the operand for a constant,
  // the tree would have dropped its share and the count below would read 1.
  sum->add_ref();
  node_expr<int32_t>* tree = As<int32_t>(Op(kOpMul, kInt, sum, I(3)));
  EXPECT_EQ(tree->bind(nullptr), nullptr);
  EXPECT_EQ(tree->refs(), 1);
  EXPECT_EQ(sum->refs(), 2) << "the operand is still the tree's own, not replaced by a constant";
  // Null from bind only says that no context is needed; the value comes from to_value, as a
  // separate node with its own reference: (1 + 2) * 3 = 9.
  node_val<int32_t>* value = tree->to_value(false, nullptr);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->value, 9);
  value->release();
  sum->release();
  tree->release();
}

TEST_F(ProtocolTest, BindingFoldsEveryContextFreeOperandIntoAConstant) {
  HostValue host;
  host.i = 10;
  node_expr<int32_t>* e = As<int32_t>(Extern<int32_t>(host));
  // The extern serves as an operand of two trees, this sum and the negation further down, and each
  // takes over one reference. That is why e is never released directly.
  e->add_ref();
  node_expr<int32_t>* tree = As<int32_t>(Op(kOpAdd, kInt, e, Op(kOpMul, kInt, I(2), I(3))));
  node_expr<int32_t>* bound = tree->bind(nullptr);
  ASSERT_NE(bound, nullptr);
  EXPECT_NE(bound, tree) << "the constant operand became a value in a new node";
  EXPECT_EQ(bound->flags, host.host_flags) << "flags are the OR of the operands'";
  // The change comes after bind. A bound tree that had captured the extern would give 10 + 6 = 16;
  // reading it at evaluation gives 20 + 6 = 26.
  host.i = 20;
  int32_t out = 0;
  bound->evaluate(&out, nullptr);
  EXPECT_EQ(out, 26) << "the bound tree still reads the extern";
  // A tree whose operands all bind to themselves binds to itself.
  node_expr<int32_t>* negated = As<int32_t>(Op(kOpNeg, kInt, e));
  node_expr<int32_t>* same = negated->bind(nullptr);
  EXPECT_EQ(same, negated);
  // One reference from creation and one from bind, both on the same node, so both same and negated
  // must be released.
  EXPECT_EQ(negated->refs(), 2);
  same->release();
  negated->release();
  bound->release();
  tree->release();
}

// A condition that needs no context is decided at bind time, so the bound tree is the chosen
// operand itself. For "1 > 2 ? a : b" the comparison gives false and bind returns b; an extern
// condition can change later, so both operands have to stay.
TEST_F(ProtocolTest, SelectWithAContextFreeConditionDropsOutOfTheBoundTree) {
  HostValue host;
  struct Row {
    const char* text;
    std::function<node_exp*(node_exp* a, node_exp* b)> tree;
    int kept;  // 0 first operand, 1 second, 2 a select stays
  };
  const Row cases[] = {
      {"true ? a : b", [](node_exp* a, node_exp* b) { return Sel(B(true), a, b); }, 0},
      {"1 > 2 ? a : b", [](node_exp* a, node_exp* b) { return Sel(Op(kOpGreater, kBool, I(1), I(2)), a, b); }, 1},
      {"c ? a : b with an extern c", [&](node_exp* a, node_exp* b) { return Sel(Extern<bool>(host, "c"), a, b); }, 2},
  };
  for (const auto& c : cases) {
    node_exp* a = Extern<float>(host, "a");
    node_exp* b = Extern<float>(host, "b");
    // The tree takes over the first reference of a and of b. These second ones keep both nodes
    // alive until the test's own releases, after the tree has gone.
    a->add_ref();
    b->add_ref();
    node_expr<float>* tree = As<float>(c.tree(a, b));
    node_expr<float>* bound = tree->bind(nullptr);
    ASSERT_NE(bound, nullptr) << c.text;
    if (c.kept < 2)
      EXPECT_EQ(bound, c.kept == 0 ? a : b) << c.text;
    else
      EXPECT_EQ(bound->class_id(), 0x90000002u) << c.text;
    bound->release();
    tree->release();
    a->release();
    b->release();
  }
}

TEST_F(ProtocolTest, VectorConstructorsBindPerComponent) {
  HostValue host;
  host.f = 4;
  // "[" f "]" with f constant binds to null.
  node_vec3* constant = make<node_vec3>(As<float>(F(1)));
  EXPECT_EQ(constant->bind(nullptr), nullptr);
  constant->release();
  // With f an extern, each component binds to f itself: the node binds to itself.
  node_vec3* shared = make<node_vec3>(As<float>(Extern<float>(host)));
  // The single-float constructor stores the same node as x, y and z, and each component holds a
  // reference of its own.
  EXPECT_EQ(shared->x->refs(), 3);
  node_expr<vec3>* bound = shared->bind(nullptr);
  EXPECT_EQ(bound, shared);
  bound->release();
  shared->release();
  // The vec3 form of a vec4: a constant xyz becomes a constant node under a new vec4.
  node_vec4* v4 = make<node_vec4>(As<vec3>(Op(kOpAdd, kVec3, V3(1, 2, 3), F(1))), As<float>(Extern<float>(host)));
  // The sum (1, 2, 3) + 1 needs no context and folds to (2, 3, 4), while w stays an extern reading
  // 4. One changed operand is enough to require a new vec4, and v4 keeps its unfolded sum.
  auto* fresh = static_cast<node_vec4*>(v4->bind(nullptr));
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, v4);
  EXPECT_EQ(fresh->xyz->class_id(), 0x03000000u) << "xyz is a constant vec3";
  vec4 value;
  fresh->evaluate(&value, nullptr);
  EXPECT_EQ(value, vec4(2, 3, 4, 4));
  fresh->release();
  v4->release();
}

// Folding works in place on the statement. The condition 1 < 2 becomes the constant true, yet the
// else branch is kept, unlike the operand a bound select drops.
TEST_F(ProtocolTest, FoldOfAnIfKeepsBothBranchesWithAConstantCondition) {
  node_if* branch = make<node_if>(As<bool>(Op(kOpLess, kBool, I(1), I(2))));
  node_function* then_entry = make<node_function>("A");
  ASSERT_TRUE(then_entry->parameters.append(Op(kOpAdd, kInt, I(1), I(2))));
  ASSERT_TRUE(branch->statements.append(then_entry));
  ASSERT_TRUE(branch->else_statements.append(make<node_function>("B")));
  branch->fold(false);
  // The cast tells a constant node from the comparison it replaced; a condition left unfolded
  // would give null here.
  auto* condition = dynamic_cast<node_val<bool>*>(branch->condition);
  ASSERT_NE(condition, nullptr) << "the condition became a constant";
  EXPECT_TRUE(condition->value);
  EXPECT_EQ(branch->statements.count(), 1);
  EXPECT_EQ(branch->else_statements.count(), 1);
  // then_entry is still valid because the branch it was appended to holds it until the release at
  // the end. Its parameter 1 + 2 must now be the constant 3.
  auto* parameter = dynamic_cast<node_val<int32_t>*>(static_cast<node_exp*>(then_entry->parameters.head()->value));
  ASSERT_NE(parameter, nullptr) << "the entry's parameter was folded too";
  EXPECT_EQ(parameter->value, 3);
  branch->release();
}

// The sum 1 + 2 is one node referenced by all three components, so writing must recognise a node
// it has met before. Writing it per reference would give three sum blocks and six constant blocks
// instead of one and two.
TEST_F(ProtocolTest, WriteGivesASharedNodeOneBlock) {
  node_vec3* v = make<node_vec3>(As<float>(Op(kOpAdd, kFloat, F(1), F(2))));
  CClassWriter writer;
  v->write(&writer);
  // Each block that was begun must also be ended before the image is read back.
  EXPECT_EQ(writer.GetOpenBlockCount(), 0);
  std::vector<SClassWriterRecord> records;
  ASSERT_TRUE(engine::ReadClassWriterImage(writer.GetImage(), records));
  int vec_blocks = 0;
  int sum_blocks = 0;
  int constant_blocks = 0;
  for (const auto& r : records) {
    if (r.kind != SClassWriterRecord::Kind::Begin) continue;
    vec_blocks += r.classId == 0x63000000u;
    sum_blocks += r.classId == 0x32142200u;
    constant_blocks += r.classId == 0x02000000u;
  }
  EXPECT_EQ(vec_blocks, 1);
  EXPECT_EQ(sum_blocks, 1) << "the node referenced three times is written once";
  EXPECT_EQ(constant_blocks, 2);
  // The vec3's three references name one object.
  std::vector<std::vector<uint8_t>> refs;
  // Only the first three matching records are kept, so the check depends on the vec3's references
  // coming before those the sum writes for its operands.
  for (const auto& r : records)
    if (r.kind == SClassWriterRecord::Kind::Data && r.classId == 1 && refs.size() < 3) refs.push_back(r.data);
  ASSERT_EQ(refs.size(), 3u);
  EXPECT_EQ(refs[0], refs[1]);
  EXPECT_EQ(refs[1], refs[2]);
  // Three null references would also be equal to each other, so equality alone would not prove
  // that they name the sum.
  EXPECT_NE(refs[0], std::vector<uint8_t>(4, 0));
  v->release();
}

}  // namespace
}  // namespace parser::test
