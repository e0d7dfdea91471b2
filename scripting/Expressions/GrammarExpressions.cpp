// The expression half of the grammar: precedence climbing over the levels
// of the language, loosest first, each operator's node class picked from
// its operands' types. A form the language does not list is a syntax error.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "scripting/Expressions/GrammarRules.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/Operators.h"

namespace parser {

namespace {

// Binding levels; every binary level is left-associative.
enum binding_level : int {
  // Sharing one level makes a || b && c group as (a || b) && c. Numbering starts above 0 because
  // BinaryLevel() uses 0 for a token that is no binary operator.
  kLevelLogic = 2,  // "||" and "&&" together
  // The prefix operators have levels of their own that no binary token maps to; unary() uses them
  // to decide how far its operand reaches.
  kLevelNot = 3,
  kLevelCompare = 4,
  // Tighter than comparison, so a & b == c groups as (a & b) == c, unlike in C.
  kLevelBits = 5,
  kLevelComplement = 6,
  kLevelAdd = 7,
  kLevelNegate = 8,
  kLevelMultiply = 9,
};

int BinaryLevel(int token) {
  switch (token) {
    case kTokOrOr: case kTokAndAnd: return kLevelLogic;
    case kTokEqual: case kTokNotEqual: case kTokLessEqual: case kTokGreaterEqual: case '<': case '>':
      return kLevelCompare;
    case '|': case '&': case '^': return kLevelBits;
    case '+': case '-': return kLevelAdd;
    case '*': case '/': case '%': return kLevelMultiply;
    default: return 0;
  }
}

// The logic and the bit operators share codes; the bool or int types that also go into the class
// id keep them apart. The default stands for "%", so the token must be a binary operator.
uint8_t BinaryCode(int token) {
  switch (token) {
    case kTokOrOr: case '|': return kOpOr;
    case kTokAndAnd: case '&': return kOpAnd;
    case '^': return kOpXor;
    case kTokEqual: return kOpEqual;
    case kTokNotEqual: return kOpNotEqual;
    case kTokLessEqual: return kOpLEqual;
    case kTokGreaterEqual: return kOpGEqual;
    case '<': return kOpLess;
    case '>': return kOpGreater;
    case '+': return kOpAdd;
    case '-': return kOpSub;
    case '*': return kOpMul;
    case '/': return kOpDiv;
    default: return kOpMod;
  }
}

// Negative, so it cannot equal a type tag, which is an unsigned byte.
constexpr int kNoType = -1;

// "+" "-" "*" "/": no int-to-float but the mixed scalar forms, and a vector
// takes a float only on its right.
int ArithmeticResult(int token, int a, int b) {
  // Tested before the mixed scalars, so int with int stays int, division included, and the next
  // line gives float when at least one side is float.
  if (a == kInt && b == kInt) return kInt;
  if ((a == kFloat || a == kInt) && (b == kFloat || b == kInt)) return kFloat;
  if ((a == kVec3 || a == kVec4) && (b == a || b == kFloat)) return a;
  if (token == '*' && a == kMtx44 && b == kMtx44) return kMtx44;
  // A string joins with a string, or with an int on either side; string with float has no form.
  if (token == '+' && ((a == kString && (b == kString || b == kInt)) || (a == kInt && b == kString))) return kString;
  return kNoType;
}

int BinaryResult(int token, int a, int b) {
  switch (BinaryLevel(token)) {
    case kLevelLogic: return a == kBool && b == kBool ? kBool : kNoType;
    case kLevelCompare: {
      // A float on the left may be compared with an int, but an int on the left only with an int:
      // 1.5 < 2 is accepted and 2 > 1.5 is not.
      const bool numeric = (a == kInt && b == kInt) || (a == kFloat && (b == kFloat || b == kInt));
      const bool strings = (token == kTokEqual || token == kTokNotEqual) && a == kString && b == kString;
      return numeric || strings ? kBool : kNoType;
    }
    case kLevelBits: return a == kInt && b == kInt ? kInt : kNoType;
    // "%" is for ints alone; the float remainder is reached through the mod form in Forms().
    default: return token == '%' ? (a == kInt && b == kInt ? kInt : kNoType) : ArithmeticResult(token, a, b);
  }
}

// One function form of the language: keyword, operator and the types.
struct form {
  int keyword;
  uint8_t op;
  uint8_t result;
  // Counts operands without the result; function_form() adds one for it when it builds the class
  // id.
  uint8_t arity;
  // Slots beyond the arity are zero-filled by the initializer and are passed to the class id as
  // they are, so the arity has to say how many are meant.
  std::array<uint8_t, 3> operands;
};

// Adds the forms that work on one type and return that same type. Rounding is requested for float
// but not for the vectors.
void AddUnaryFamily(std::vector<form>& forms, uint8_t type, bool with_rounding) {
  static constexpr std::pair<int, uint8_t> kEight[] = {
      {kTokSin, kOpSin}, {kTokCos, kOpCos}, {kTokTan, kOpTan}, {kTokLog, kOpLog},
      {kTokLn, kOpLn},   {kTokExp, kOpExp}, {kTokClamp, kOpClamp}, {kTokAbs, kOpAbs}};
  for (const auto& [keyword, op] : kEight) forms.push_back({keyword, op, type, 1, {type}});
  if (with_rounding) {
    forms.push_back({kTokFloor, kOpFloor, type, 1, {type}});
    forms.push_back({kTokCeil, kOpCeil, type, 1, {type}});
  }
  forms.push_back({kTokMin, kOpMin, type, 2, {type, type}});
  forms.push_back({kTokMax, kOpMax, type, 2, {type, type}});
  forms.push_back({kTokPow, kOpPow, type, 2, {type, type}});
  // Lets a vector be raised to a single float. For float itself this row equals the one before it,
  // and FindForm() stops at the first.
  forms.push_back({kTokPow, kOpPow, type, 2, {type, kFloat}});
}

const std::vector<form>& Forms() {
  // Built on first use and not changed afterwards, which keeps the pointers that FindForm()
  // returns into it valid.
  static const std::vector<form> forms = [] {
    std::vector<form> f = {
        {kTokSubstr, kOpSubstr, kBool, 2, {kString, kString}},
        {kTokEmpty, kOpEmpty, kBool, 1, {kString}},
        {kTokMin, kOpMin, kInt, 2, {kInt, kInt}},
        {kTokMax, kOpMax, kInt, 2, {kInt, kInt}},
        {kTokClamp, kOpClamp, kInt, 1, {kInt}},
        {kTokAbs, kOpAbs, kInt, 1, {kInt}},
        {kTokTypeInt, kOpInt, kInt, 1, {kFloat}},
        {kTokPow, kOpPow, kFloat, 2, {kInt, kFloat}},
        {kTokMod, kOpMod, kFloat, 2, {kFloat, kFloat}},
        {kTokMod, kOpMod, kFloat, 2, {kFloat, kInt}},
        {kTokTypeFloat, kOpFloat, kFloat, 1, {kInt}},
        {kTokDot, kOpDot, kFloat, 2, {kVec3, kVec3}},
        {kTokDot, kOpDot, kFloat, 2, {kVec4, kVec4}},
        {kTokDot, kOpDot, kFloat, 2, {kVec4, kVec3}},
        {kTokDot, kOpDot, kFloat, 2, {kVec3, kVec4}},
        {kTokLength, kOpLength, kFloat, 1, {kVec3}},
        {kTokDist, kOpDist, kFloat, 2, {kVec3, kVec3}},
        {kTokDist2, kOpDist2, kFloat, 2, {kVec3, kVec3}},
        {kTokMulp, kOpMulp, kVec3, 2, {kMtx44, kVec3}},
        {kTokMulv, kOpMulv, kVec3, 2, {kMtx44, kVec3}},
        {kTokCross, kOpCross, kVec3, 2, {kVec3, kVec3}},
        {kTokNormalize, kOpNormalize, kVec3, 1, {kVec3}},
        {kTokMul, kOpMulp, kVec4, 2, {kMtx44, kVec4}},
        {kTokScale, kOpScaling, kMtx44, 1, {kFloat}},
        {kTokScale, kOpScaling, kMtx44, 3, {kFloat, kFloat, kFloat}},
        {kTokScale, kOpScaling, kMtx44, 1, {kVec3}},
        {kTokRotate, kOpRotation, kMtx44, 2, {kVec3, kFloat}},
        {kTokRotate, kOpRotation, kMtx44, 3, {kFloat, kFloat, kFloat}},
        {kTokTranslate, kOpTranslation, kMtx44, 3, {kFloat, kFloat, kFloat}},
        {kTokTranslate, kOpTranslation, kMtx44, 1, {kVec3}},
        {kTokOrient, kOpOrientation, kMtx44, 2, {kVec3, kVec3}},
        {kTokTranspose, kOpTranspose, kMtx44, 1, {kMtx44}},
        {kTokInvert, kOpInvert, kMtx44, 1, {kMtx44}},
        {kTokLowercase, kOpLowercase, kString, 1, {kString}},
        {kTokUppercase, kOpUppercase, kString, 1, {kString}},
    };
    AddUnaryFamily(f, kFloat, true);
    // Completes the mixed powers: int with float and float with int both give float, while pow of
    // two ints has no row and is a syntax error.
    f.push_back({kTokPow, kOpPow, kFloat, 2, {kFloat, kInt}});
    AddUnaryFamily(f, kVec3, false);
    AddUnaryFamily(f, kVec4, false);
    return f;
  }();
  return forms;
}

// The type keywords int and float are in the table too, so inside an expression they start a
// conversion such as int(2.5).
bool IsFunctionKeyword(int token) {
  for (const form& f : Forms())
    if (f.keyword == token) return true;
  return false;
}

// Types must match exactly: max(1, 2) and max(1.0, 2.0) are found, max(1, 2.0) is not. An empty
// operand list matches nothing, as the rows start at one operand.
const form* FindForm(int keyword, const std::vector<node_exp*>& operands) {
  for (const form& f : Forms()) {
    if (f.keyword != keyword || f.arity != operands.size()) continue;
    bool fits = true;
    for (std::size_t i = 0; i < operands.size(); ++i) fits = fits && operands[i]->result_type() == f.operands[i];
    if (fits) return &f;
  }
  return nullptr;
}

void ReleaseAll(std::vector<node_exp*>& operands) {
  for (node_exp* n : operands) n->release();
  // Emptied so that a second call on the same list cannot release the nodes twice.
  operands.clear();
}

}  // namespace

// A node without an entry counts as one evaluation.
uint64_t grammar::cost(const node_exp* n) const {
  const auto it = costs_.find(n);
  return it == costs_.end() ? 1 : it->second;
}

// Takes over the node and returns it with its cost recorded, or releases it when the cost is above
// the limit; a cost equal to the limit passes. A null node passes through without a report, so the
// caller has to have reported it.
node_exp* grammar::costed(node_exp* made, uint64_t evaluations) {
  if (!made) return nullptr;
  if (evaluations <= grammar_limits::kMaxCost) {
    costs_[made] = evaluations;
    return made;
  }
  made->release();
  if (!failed())
    CrashLog("[ERROR PARSER '%s'] expression too large to evaluate!\n", context_.target()->path.c_str());
  context_.error = true;
  return nullptr;
}

// Tells a failed allocation from a refused cost: the first ends the parse as out of memory, the
// second sets the error flag in costed().
node_exp* grammar::made_or_exhausted(node_exp* made, uint64_t evaluations) {
  if (!made) {
    out_of_memory();
    return nullptr;
  }
  return costed(made, evaluations);
}

bool grammar::enter() {
  // Depth 200 is accepted and 201 refused. A refused call takes its own increment back, so leave()
  // belongs only after a call that returned true. The bound also limits how deep the parser itself
  // recurses.
  if (++depth_ <= parse_context::kMaxExpressionDepth) return true;
  --depth_;
  nesting_error();
  return false;
}

// The conditional: "?" ":" over anything looser than the logic operators,
// its else branch nesting to the right.
node_exp* grammar::expression() {
  node_exp* condition = climb(kLevelLogic);
  // Without a "?" this is a plain operator expression, and a null result has already been
  // reported.
  if (!condition || !at('?')) return condition;
  if (condition->result_type() != kBool) {
    condition->release();
    syntax_error();
    return nullptr;
  }
  // The else branch is parsed before leave(), so in a ? b : c ? d : e the second conditional sits
  // one deeper and long chains count toward the limit.
  if (!enter()) {
    condition->release();
    return nullptr;
  }
  advance();
  node_exp* then_value = expression();
  node_exp* else_value = nullptr;
  if (then_value && expect(':')) {
    advance();
    else_value = expression();
  }
  // Comes before the checks, so the depth is balanced on the failing paths too.
  leave();
  if (!then_value || !else_value) {
    condition->release();
    if (then_value) then_value->release();
    return nullptr;
  }
  const uint32_t id = SelectClassId(then_value->result_type());
  // Both branches need the same type, without int-to-float conversion, and neither bool nor matrix
  // can be selected.
  const bool listed = then_value->result_type() == else_value->result_type() &&
                      then_value->result_type() != kBool && then_value->result_type() != kMtx44;
  if (!listed || !IsOperatorClass(id)) {
    condition->release();
    then_value->release();
    else_value->release();
    syntax_error();
    return nullptr;
  }
  // Both branches count, whichever one is chosen: a conditional over three literals costs 1 + 1 +
  // 1 + 1 = 4.
  const uint64_t evaluations = AddCost(AddCost(1 + cost(condition), cost(then_value)), cost(else_value));
  return made_or_exhausted(MakeOperator(id, condition, then_value, else_value), evaluations);
}

// Parses one operand, then keeps folding operators of at least min_level into it. The token that
// stops the loop is left for the caller, which may accept it at a looser level.
node_exp* grammar::climb(int min_level) {
  node_exp* left = unary();
  while (left) {
    const int op_level = BinaryLevel(token_);
    if (op_level == 0 || op_level < min_level) break;
    const int op = token_;
    advance();
    // Asking for one level tighter makes equal operators group to the left. In 10 - 4 - 3 the
    // right side stops at the second "-", so left becomes 10 - 4 and the loop then subtracts 3,
    // giving 3 and not 9.
    node_exp* right = climb(op_level + 1);
    if (!right) {
      left->release();
      return nullptr;
    }
    left = combine(op, left, right);
  }
  return left;
}

// Takes over both operands: they go into the new node, or are released here when the types do not
// fit.
node_exp* grammar::combine(int op_token, node_exp* left, node_exp* right) {
  const int result = BinaryResult(op_token, left->result_type(), right->result_type());
  // The leading 3 counts the types that follow, the result and two operands; a prefix operator
  // passes 2 in the same way.
  const uint32_t id = result == kNoType ? 0
                                        : OperatorClassId(3, static_cast<uint8_t>(result), BinaryCode(op_token),
                                                          left->result_type(), right->result_type());
  // The type rules alone do not suffice: the id must also name an existing operator class before a
  // node is built.
  if (result == kNoType || !IsOperatorClass(id)) {
    left->release();
    right->release();
    syntax_error();
    return nullptr;
  }
  const uint64_t evaluations = AddCost(1 + cost(left), cost(right));
  return made_or_exhausted(MakeOperator(id, left, right), evaluations);
}

// A prefix operator takes everything that binds tighter than itself:
// -a * b is -(a * b), ~a + b is ~(a + b), !a < b is !(a < b).
node_exp* grammar::unary() {
  const int op = token_;
  // Selectors attach to the primary before a prefix operator sees it, so -v.x negates the
  // component.
  if (op != '!' && op != '~' && op != '-') return postfix(primary());
  if (!enter()) return nullptr;
  advance();
  // Starting one level above its own, "-" takes in "*", "/" and "%" but stops at "+", so -a + b is
  // (-a) + b. The operator to its left does not limit this: a * -b * c becomes a * -(b * c).
  node_exp* operand = climb((op == '!' ? kLevelNot : op == '~' ? kLevelComplement : kLevelNegate) + 1);
  leave();
  if (!operand) return nullptr;
  const uint8_t type = operand->result_type();
  // "!" accepts an int as well as a bool and gives bool in both cases; the other two keep their
  // operand's type.
  const bool listed = op == '!'   ? type == kBool || type == kInt
                      : op == '~' ? type == kInt
                                  : type == kInt || type == kFloat || type == kVec3 || type == kVec4;
  const uint8_t result = op == '!' ? uint8_t{kBool} : type;
  // "!" and "~" share one code. On an int they differ by the result type in the id, bool for "!"
  // and int for "~".
  const uint32_t id = OperatorClassId(2, result, op == '-' ? kOpNeg : kOpNot, type);
  if (!listed || !IsOperatorClass(id)) {
    operand->release();
    syntax_error();
    return nullptr;
  }
  const uint64_t evaluations = AddCost(1, cost(operand));
  return made_or_exhausted(MakeOperator(id, operand), evaluations);
}

node_exp* grammar::primary() {
  if (at('(')) return nested_expression();
  if (at('[')) return vector_literal();
  if (token_ >= kTokVarBool && token_ <= kTokVarString) {
    // The variable is its own node, so uses of it share one object, and the cost stored at its
    // definition is found by that address. It must be taken before advance() clears the value.
    node_exp* n = VariableNode(value_.take_var());
    advance();
    return n;
  }
  if (IsFunctionKeyword(token_)) return function_form(token_);
  return literal();
}

// Brackets leave no node behind and add no cost, but they do count toward the nesting depth.
node_exp* grammar::nested_expression() {
  if (!enter()) return nullptr;
  advance();
  node_exp* inner = expression();
  leave();
  if (inner && !expect(')')) Release(inner);
  if (inner) advance();
  return inner;
}

node_exp* grammar::literal() {
  node_exp* made = nullptr;
  switch (token_) {
    case kTokBool: made = make<node_val<bool>>(value_.boolean); break;
    case kTokInt: made = make<node_val<int32_t>>(value_.integer); break;
    case kTokFloat: made = make<node_val<float>>(value_.real); break;
    case kTokShortString:
    case kTokLongString: made = make<node_val<string>>(value_.text); break;
    // primary() sends whatever it does not recognise here, so a token that cannot start an
    // expression is reported at this point.
    default: syntax_error(); return nullptr;
  }
  made = made_or_exhausted(made, 1);
  if (made) advance();
  return made;
}

// On success the caller owns the nodes in out and token_ is past the ")". On failure nothing is
// left in out to release, given that it came in empty. Both "()" and a trailing comma are
// accepted, so callers check the count themselves.
bool grammar::arguments(std::vector<node_exp*>& out) {
  if (!expect('(') || !enter()) return false;
  advance();
  while (!at(')')) {
    node_exp* argument = expression();
    if (!argument) break;
    out.push_back(argument);
    if (!at(',')) break;
    advance();
  }
  leave();
  // A failed argument ends the loop like a missing comma does, so failed() is tested before the
  // bracket.
  if (failed() || !expect(')')) {
    ReleaseAll(out);
    return false;
  }
  advance();
  return true;
}

node_exp* grammar::function_form(int keyword) {
  advance();
  std::vector<node_exp*> operands;
  if (!arguments(operands)) return nullptr;
  const form* f = FindForm(keyword, operands);
  const uint32_t id =
      f ? OperatorClassId(f->arity + 1u, f->result, f->op, f->operands[0], f->operands[1], f->operands[2]) : 0;
  if (!f || !IsOperatorClass(id)) {
    ReleaseAll(operands);
    syntax_error();
    return nullptr;
  }
  uint64_t evaluations = 1;
  for (const node_exp* operand : operands) evaluations = AddCost(evaluations, cost(operand));
  // operands[0] exists because a matching form has at least one operand. After this call the
  // operands are no longer released here, whatever the result.
  return made_or_exhausted(MakeOperator(id, operands[0], operands.size() > 1 ? operands[1] : nullptr,
                                        operands.size() > 2 ? operands[2] : nullptr),
                           evaluations);
}

// "[f]" is one float node three times over; "[f, f, f]", "[f, f, f, f]" and
// "[v3, f]" build their vectors. Ints are not floats here either.
node_exp* grammar::vector_literal() {
  if (!enter()) return nullptr;
  advance();
  std::vector<node_exp*> parts;
  // Reading up to five parts is enough to reject a list that is too long: a fifth part matches no
  // form below, and a sixth fails at the "]" check.
  while (parts.size() < 5) {
    node_exp* part = expression();
    if (!part) break;
    parts.push_back(part);
    if (!at(',')) break;
    advance();
  }
  leave();
  if (failed() || !expect(']')) {
    ReleaseAll(parts);
    return nullptr;
  }
  // 255 marks an absent part and is not compared equal to a type the forms below ask for.
  std::array<uint8_t, 4> types{255, 255, 255, 255};
  for (std::size_t i = 0; i < parts.size() && i < 4; ++i) types[i] = parts[i]->result_type();
  // An unchecked cast, so f(i) is used only where the type of that part has been tested first.
  auto f = [&](std::size_t i) { return static_cast<node_expr<float>*>(parts[i]); };
  const bool floats = std::all_of(types.begin(), types.begin() + static_cast<long>(std::min<std::size_t>(parts.size(), 4)),
                                  [](uint8_t t) { return t == kFloat; });
  uint64_t evaluations = 1;
  for (const node_exp* part : parts) evaluations = AddCost(evaluations, cost(part));
  // The single part is evaluated for three components, so two more are added: [1.0] costs 1 + 1 +
  // 2 = 4, the same as [1.0, 1.0, 1.0].
  if (parts.size() == 1) evaluations = AddCost(evaluations, 2 * cost(parts[0]));
  node_exp* made = nullptr;
  bool listed = true;
  if (parts.size() == 1 && floats)
    made = make<node_vec3>(f(0));
  else if (parts.size() == 3 && floats)
    made = make<node_vec3>(f(0), f(1), f(2));
  else if (parts.size() == 4 && floats)
    made = make<node_vec4>(f(0), f(1), f(2), f(3));
  else if (parts.size() == 2 && types[0] == kVec3 && types[1] == kFloat)
    made = make<node_vec4>(static_cast<node_expr<vec3>*>(parts[0]), f(1));
  else
    listed = false;
  // Here the parts still belong to this function and are released; listed then tells a failed
  // allocation from a mix of types that has no form.
  if (!made) {
    ReleaseAll(parts);
    listed ? out_of_memory() : syntax_error();
    return nullptr;
  }
  made = costed(made, evaluations);
  if (made) advance();
  return made;
}

// Selectors bind tightest; a vec4's selector followed by "(" replaces that
// component instead.
node_exp* grammar::postfix(node_exp* operand) {
  // Selectors chain: on a vec4, .xyz gives a vec3 and a following .x gives its float. One more
  // would find no vector to select from and be a syntax error.
  while (operand && token_ >= kTokSelectX && token_ <= kTokSelectXyz) {
    const uint8_t type = operand->result_type();
    const int index = token_ - kTokSelectX;
    // Read before the operand is handed to the node that replaces it.
    const uint64_t evaluations = AddCost(1, cost(operand));
    advance();
    // Only the single components of a vec4 can be replaced. After .xyz, or on a vec3, a "(" is
    // left for the caller.
    if (type == kVec4 && index < 4 && at('(')) {
      operand = replace_component(operand, index);
      continue;
    }
    node_exp* made = nullptr;
    if (type == kVec3 && index < 3)
      made = make<node_extract<float, vec3>>(static_cast<node_expr<vec3>*>(operand), index);
    else if (type == kVec4 && index == 4)
      made = make<node_extract<vec3, vec4>>(static_cast<node_expr<vec4>*>(operand), index);
    else if (type == kVec4)
      made = make<node_extract<float, vec4>>(static_cast<node_expr<vec4>*>(operand), index);
    // A vec3 has the first three selectors only, so .w or .xyz on it is a syntax error and not a
    // failed allocation.
    const bool listed = (type == kVec3 && index < 3) || type == kVec4;
    if (!made) {
      operand->release();
      listed ? out_of_memory() : syntax_error();
    }
    // After a failure made is null and costed() passes it on, which ends the loop with a null
    // result.
    operand = costed(made, evaluations);
  }
  return operand;
}

// Takes over the vector on every path. The replacement must be exactly one float; an int is
// refused.
node_exp* grammar::replace_component(node_exp* vector, int index) {
  std::vector<node_exp*> replacement;
  if (!arguments(replacement)) {
    vector->release();
    return nullptr;
  }
  if (replacement.size() != 1 || replacement[0]->result_type() != kFloat) {
    ReleaseAll(replacement);
    vector->release();
    syntax_error();
    return nullptr;
  }
  // Needs the four replace codes to follow each other in component order: .y has index 1 and uses
  // kOpReplaceX + 1. The caller lets through only indexes below 4.
  const uint32_t id = OperatorClassId(3, kVec4, static_cast<uint8_t>(kOpReplaceX + index), kVec4, kFloat);
  const uint64_t evaluations = AddCost(1 + cost(vector), cost(replacement[0]));
  return made_or_exhausted(MakeOperator(id, vector, replacement[0]), evaluations);
}

}  // namespace parser
