#pragma once
// Variables of the expression language: declared ones, parameters and call
// arguments (resolved by name and type through the evaluation context), and
// externs whose value the host supplies; the sorted tables that hold them.

#include <vector>

#include "scripting/Expressions/Node.h"

namespace parser {

// What a host linking an extern interface supplies behind an extern
// variable. This game links none; the contract stays for the programs that do.
class extern_value {
 public:
  virtual ~extern_value() = default;
  virtual void get(bool* out, int32_t argument) = 0;
  virtual void get(int32_t* out, int32_t argument) = 0;
  virtual void get(float* out, int32_t argument) = 0;
  virtual void get(vec3* out, int32_t argument) = 0;
  virtual void get(vec4* out, int32_t argument) = 0;
  virtual void get(mtx44* out, int32_t argument) = 0;
  virtual void get(string* out, int32_t argument) = 0;
  virtual uint32_t flags() const = 0;
};

enum variable_kind : uint8_t { kDeclared = 0, kParameter = 1, kExtern = 2 };

// The named part of every variable node.
class variable {
 public:
  char* name = nullptr;
  uint8_t kind = kParameter;
  uint8_t type = 0;
  uint8_t flags = 0;  // bit 0: exported to importing scripts
  char* extern_text = nullptr;
  node_expr<int32_t>* argument = nullptr;
  int32_t argument_value = 0;

  static constexpr uint8_t kExported = 1;

  virtual void add_ref() = 0;
  virtual void release() = 0;
  virtual void dump() const {}
  virtual void write(IClassWriter* writer) const = 0;

 protected:
  variable(const char* name_text, uint8_t type_code, const char* extern_name, node_expr<int32_t>* argument_expr);
  virtual ~variable();
  void write_variable_part(IClassWriter* writer) const;
};

template <class T>
class var final : public node_expr<T>, public variable {
 public:
  // Takes over the references of bound and argument.
  var(const char* name_text, uint8_t kind_code, node_expr<T>* bound_expr);
  var(const char* name_text, const char* extern_name, node_expr<int32_t>* argument_expr, extern_value* host);

  node_expr<T>* bound = nullptr;  // kinds 0 and 1: initial or default value
  extern_value* binding = nullptr;

  void add_ref() override { node::add_ref(); }
  void release() override { node::release(); }
  void dump() const override {}
  uint32_t class_id() const override { return 0x10000000u + (static_cast<uint32_t>(type_code<T>) << 24); }
  void write(IClassWriter* writer) const override;
  node_expr<T>* bind(eval_context* context) override;
  void evaluate(T* out, eval_context* context) override;
  bool is_constant(bool flag) override;

 private:
  ~var() override;
  // The call's argument for this parameter, with a reference; null when none.
  var* find_argument(eval_context* context) const;
};

// Variables sorted by name (bytewise) and type code; later declarations of
// a name and type come first, so they hide earlier ones. Owns a reference
// of each variable.
class symbol_table {
 public:
  symbol_table() = default;
  ~symbol_table() { clear(); }
  symbol_table(const symbol_table&) = delete;
  symbol_table& operator=(const symbol_table&) = delete;

  // Takes over the caller's reference.
  void insert(variable* v);
  // Position of the first entry of that name and type (kAnyType: any), or -1.
  int find(const char* name, uint8_t type) const;
  // The entry found, with a reference for the caller; null when none.
  variable* find_ref(const char* name, uint8_t type) const;
  void clear();
  // Every exported variable of this table goes into target, referenced.
  void collect_exported(symbol_table& target) const;

  int size() const { return static_cast<int>(items_.size()); }
  variable* at(int i) const { return items_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<variable*> items_;
};

extern template class var<bool>;
extern template class var<int32_t>;
extern template class var<float>;
extern template class var<vec3>;
extern template class var<vec4>;
extern template class var<mtx44>;
extern template class var<string>;

}  // namespace parser
