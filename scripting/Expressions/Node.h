#pragma once
// The evaluation-tree protocol of the expression language: counted nodes in
// pool cells, typed expressions that bind, fold and evaluate, and the class
// blocks they write. The operator classes themselves stay out of this header
// (OperatorNodes.h); callers make them through MakeOperator (Operators.h).

#include <cstddef>
#include <cstdint>
#include <new>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "scripting/Expressions/NodePool.h"

class IClassWriter;

namespace parser {

using string = qrv::string_base<char>;

// Element (row r, column c) at index 4c + r; vectors are columns.
struct mtx44 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

enum value_type : uint8_t {
  kBool = 0,
  kInt = 1,
  kFloat = 2,
  kVec3 = 3,
  kVec4 = 4,
  kMtx44 = 5,
  kString = 6,
  kAnyType = 7,
};

template <class T>
struct type_of;
template <> struct type_of<bool> { static constexpr uint8_t code = kBool; };
template <> struct type_of<int32_t> { static constexpr uint8_t code = kInt; };
template <> struct type_of<float> { static constexpr uint8_t code = kFloat; };
template <> struct type_of<vec3> { static constexpr uint8_t code = kVec3; };
template <> struct type_of<vec4> { static constexpr uint8_t code = kVec4; };
template <> struct type_of<mtx44> { static constexpr uint8_t code = kMtx44; };
template <> struct type_of<string> { static constexpr uint8_t code = kString; };
template <class T>
inline constexpr uint8_t type_code = type_of<T>::code;

// The names the language's own texts give the types.
const char* TypeName(uint8_t code);

class symbol_table;

// The arguments of the call being read, and the caller's context in which
// they are evaluated. Null is the empty context.
struct eval_context {
  symbol_table* symbols = nullptr;
  eval_context* outer = nullptr;
};

class node {
 public:
  node() = default;
  node(const node&) = delete;
  node& operator=(const node&) = delete;

  void add_ref() { ++refs_; }
  void release() {
    if (--refs_ <= 0) delete this;
  }
  int refs() const { return refs_; }

  virtual void dump() const {}
  virtual void write(IClassWriter* writer) const;
  // The 32-bit number the node's class block carries.
  virtual uint32_t class_id() const { return 0; }

  // Nodes live in pool cells only: made through make<T>, freed by release.
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* object) noexcept;
  static void operator delete(void* object, const std::nothrow_t&) noexcept;

 protected:
  virtual ~node() = default;
  // The node part of every class block.
  void write_node_part(IClassWriter* writer) const;

 private:
  int refs_ = 1;
};

// Builds a node in a pool cell; null when no cell could be had.
template <class T, class... Args>
T* make(Args&&... args) {
  static_assert(sizeof(T) <= node_pool::kObjectArea, "a node record must fit its pool cell");
  static_assert(alignof(T) <= 8, "pool cells are 8-byte aligned");
  return new (std::nothrow) T(static_cast<Args&&>(args)...);
}

template <class T>
class node_val;

class node_exp : public node {
 public:
  virtual uint8_t result_type() const = 0;
  // fold of the typed expression, for lists that hold expressions of any type.
  virtual node_exp* fold_any(bool flag) = 0;
};

template <class T>
class node_expr : public node_exp {
 public:
  uint32_t flags = 0;

  uint8_t result_type() const final { return type_code<T>; }
  node_exp* fold_any(bool flag) final { return fold(flag); }
  void write(IClassWriter* writer) const override;

  virtual node_expr* fold(bool flag);
  virtual node_expr* bind(eval_context* context) = 0;
  virtual void evaluate(T* out, eval_context* context) = 0;
  virtual bool is_constant(bool flag);
  // Null only when no cell could be had (the pool counts the failure).
  virtual node_val<T>* to_value(bool release, eval_context* context);

 protected:
  // The flags word of the node_expr part.
  void write_expr_part(IClassWriter* writer) const;
};

template <class T>
class node_val final : public node_expr<T> {
 public:
  T value{};

  node_val() = default;
  explicit node_val(const T& v) : value(v) {}

  uint32_t class_id() const override { return static_cast<uint32_t>(type_code<T>) << 24; }
  void write(IClassWriter* writer) const override;
  node_expr<T>* fold(bool) override { return this; }
  node_expr<T>* bind(eval_context*) override { return nullptr; }
  void evaluate(T* out, eval_context*) override { *out = value; }
  bool is_constant(bool) override { return true; }
  node_val<T>* to_value(bool release, eval_context*) override {
    if (!release) this->add_ref();
    return this;
  }
};

// Trades the slot's reference for its constant; a constant that cannot be
// made leaves the operand in place (its value is the same).
template <class T>
void ReplaceByValue(node_expr<T>*& slot) {
  if (node_val<T>* value = slot->to_value(true, nullptr)) slot = value;
}

// Binds an operand; a null (constant) result is replaced by its value under
// the context. False when a cell was refused (the caller then fails).
template <class T>
bool BindOperand(node_expr<T>* operand, eval_context* context, node_expr<T>*& bound) {
  bound = operand->bind(context);
  if (bound) return true;
  bound = operand->to_value(false, context);
  return bound != nullptr;
}

template <class T>
inline void Release(T*& n) {
  if (n) n->release();
  n = nullptr;
}

extern template class node_expr<bool>;
extern template class node_expr<int32_t>;
extern template class node_expr<float>;
extern template class node_expr<vec3>;
extern template class node_expr<vec4>;
extern template class node_expr<mtx44>;
extern template class node_expr<string>;
extern template class node_val<bool>;
extern template class node_val<int32_t>;
extern template class node_val<float>;
extern template class node_val<vec3>;
extern template class node_val<vec4>;
extern template class node_val<mtx44>;
extern template class node_val<string>;

}  // namespace parser
