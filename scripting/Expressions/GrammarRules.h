#pragma once
// The grammar's inner workings, shared by its statement half (Grammar.cpp)
// and its expression half (GrammarExpressions.cpp). Only those include it.

#include <unordered_map>
#include <vector>

#include "scripting/Expressions/Grammar.h"

namespace parser {

namespace grammar_limits {
// Evaluations of a tree's nodes in one evaluation of the tree: a node
// several parents share ("[f]") counts once for each, so shared chains
// grow it geometrically. Past kMaxCost the parse fails with one line.
inline constexpr uint64_t kMaxCost = 1u << 16;
inline constexpr uint64_t kCostCap = kMaxCost + 1;
}  // namespace grammar_limits

class grammar {
 public:
  grammar(scanner& tokens, parse_context& context) : tokens_(tokens), context_(context) {}

  int run();

 private:
  // Statements.
  void imports();
  void declaration();
  variable* typed_definition();
  void extern_declaration();
  void sub_definition();
  void statements();
  void statement();
  void call_statement();
  void call_argument(node_call* call);
  void if_statement();
  void function_entry();
  void block_into(node_list* list);
  bool append(node_statement* statement);

  // Expressions: each answers a node with one reference, or null once the
  // parse has failed.
  node_exp* expression();
  node_exp* climb(int min_level);
  node_exp* unary();
  node_exp* primary();
  node_exp* postfix(node_exp* operand);
  node_exp* replace_component(node_exp* vector, int index);
  node_exp* combine(int op_token, node_exp* left, node_exp* right);
  node_exp* function_form(int keyword);
  node_exp* vector_literal();
  node_exp* literal();
  node_exp* nested_expression();
  // Reads "(" expressions ")" into out; false once the parse has failed.
  bool arguments(std::vector<node_exp*>& out);
  bool enter();
  void leave() { --depth_; }
  uint64_t cost(const node_exp* n) const;
  node_exp* costed(node_exp* made, uint64_t evaluations);
  node_exp* made_or_exhausted(node_exp* made, uint64_t evaluations);

  // Tokens and failure.
  void advance();
  bool at(int token) const { return token_ == token; }
  bool expect(int token);  // the token is there, else a syntax error
  bool at_name() const;    // a new name, or a variable's (the declared names)
  string take_name();
  bool failed() const { return status_ != 0 || context_.error; }
  void syntax_error();
  void out_of_memory();
  void nesting_error();

  scanner& tokens_;
  parse_context& context_;
  token_value value_;
  int token_ = kTokEnd;
  int status_ = 0;
  int depth_ = 0;
  std::unordered_map<const node_exp*, uint64_t> costs_;
};

// A variable's own node, as the expression of its type.
node_exp* VariableNode(variable* v);
// Makes a var of the expression's type, taking over its reference.
variable* MakeVariable(const char* name, uint8_t kind, node_exp* bound);
// An operand's evaluations added to a sum, held just past the limit.
inline uint64_t AddCost(uint64_t sum, uint64_t more) {
  const uint64_t total = sum + more;
  return total > grammar_limits::kCostCap ? grammar_limits::kCostCap : total;
}

}  // namespace parser
