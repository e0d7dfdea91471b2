#pragma once
// The structural nodes: vector constructors, component extraction, and the
// statements a sub is made of (blocks, conditionals, function entries, calls).

#include "scripting/Expressions/Variables.h"

namespace parser {

// "[" a "," b "," c "]", or "[" a "]" with one node for all three.
class node_vec3 final : public node_expr<vec3> {
 public:
  node_vec3(node_expr<float>* a, node_expr<float>* b, node_expr<float>* c);
  // Takes one reference and adds the two more the three fields hold.
  explicit node_vec3(node_expr<float>* all);

  node_expr<float>* x;
  node_expr<float>* y;
  node_expr<float>* z;

  uint32_t class_id() const override { return 0x63000000u; }
  void dump() const override;
  void write(IClassWriter* writer) const override;
  node_expr<vec3>* bind(eval_context* context) override;
  void evaluate(vec3* out, eval_context* context) override;
  bool is_constant(bool flag) override;

 private:
  ~node_vec3() override;
};

// "[" a "," b "," c "," d "]" or "[" v "," d "]" with a vec3 v.
class node_vec4 final : public node_expr<vec4> {
 public:
  node_vec4(node_expr<float>* a, node_expr<float>* b, node_expr<float>* c, node_expr<float>* d);
  node_vec4(node_expr<vec3>* v, node_expr<float>* d);

  node_expr<float>* x = nullptr;
  node_expr<float>* y = nullptr;
  node_expr<float>* z = nullptr;
  node_expr<float>* w = nullptr;
  node_expr<vec3>* xyz = nullptr;

  uint32_t class_id() const override { return 0x74000000u; }
  void dump() const override;
  void write(IClassWriter* writer) const override;
  node_expr<vec4>* bind(eval_context* context) override;
  void evaluate(vec4* out, eval_context* context) override;
  bool is_constant(bool flag) override;

 private:
  ~node_vec4() override;
};

// ".x" ".y" ".z" ".w" of a vector (index 0 to 3), ".xyz" of a vec4 (index 4).
template <class R, class A>
class node_extract final : public node_expr<R> {
 public:
  node_extract(node_expr<A>* v, int32_t component);

  node_expr<A>* vector;
  int32_t index;

  uint32_t class_id() const override {
    return (type_code<R> == kFloat ? 0x82000000u : 0x83000000u) | type_code<A>;
  }
  void dump() const override { vector->dump(); }
  void write(IClassWriter* writer) const override;
  node_expr<R>* bind(eval_context* context) override;
  void evaluate(R* out, eval_context* context) override;
  bool is_constant(bool flag) override { return vector->is_constant(flag); }

 private:
  ~node_extract() override { Release(vector); }
};

extern template class node_extract<float, vec3>;
extern template class node_extract<float, vec4>;
extern template class node_extract<vec3, vec4>;

class node_statement : public node {
 public:
  node_statement() : statements(statement_cells()) {}

  node_list statements;

  void dump() const override;
  virtual void fold(bool flag);

 protected:
  ~node_statement() override = default;
};

class node_if final : public node_statement {
 public:
  // Takes over the condition's reference.
  explicit node_if(node_expr<bool>* test) : condition(test), else_statements(statement_cells()) {}

  node_expr<bool>* condition;
  node_list else_statements;

  void dump() const override;
  void fold(bool flag) override;

 private:
  ~node_if() override;
};

class node_function final : public node_statement {
 public:
  explicit node_function(const char* entry_name) : name(entry_name), parameters(parameter_cells()) {}

  string name;
  node_list parameters;  // expressions of any type
  string text;

  void dump() const override;
  void fold(bool flag) override;

 private:
  ~node_function() override;
};

// One sub of a script: its statements in order, and its name.
class sub {
 public:
  explicit sub(const char* sub_name) : statements(statement_cells()), name(sub_name) {}
  sub(const sub&) = delete;
  sub& operator=(const sub&) = delete;

  node_list statements;
  string name;

  void add_ref() { ++refs_; }
  void release() {
    if (--refs_ <= 0) destroy();
  }
  int refs() const { return refs_; }

 private:
  ~sub() = default;
  // The last reference went: the statements go with it, then the record.
  void destroy();
  int refs_ = 1;
};

class node_call final : public node_statement {
 public:
  // Takes over the reference of the target.
  explicit node_call(sub* called) : target(called) {}

  sub* target;
  symbol_table arguments;  // kind-1 variables named after the target's parameters

  void fold(bool) override {}

 private:
  ~node_call() override;
};

}  // namespace parser
