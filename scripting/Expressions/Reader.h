#pragma once
// Reading a sub: its function entries one by one in the order they take
// effect, each conditional decided and each called sub entered with the
// call's arguments while reading; then an entry's parameters as typed values
// under the calls that led to it.

#include <array>
#include <memory>

#include "scripting/Expressions/Structural.h"

namespace parser {

class param_iterator {
 public:
  param_iterator() = default;
  param_iterator(node_list* list, list_cell* cell, eval_context* context)
      : parameters_(list), cell_(cell), context_(context) {}

  bool empty() const { return !parameters_ || !cell_; }
  // The parameter's expression; null for the empty iterator.
  node_exp* expression() const { return empty() ? nullptr : static_cast<node_exp*>(cell_->value); }
  bool is_of_type(uint8_t type) const { return !empty() && expression()->result_type() == type; }

  // A missing parameter or one of another type logs and gives the default.
  bool get_bool() const;
  int32_t get_int() const;
  float get_float() const;
  vec3 get_vec3() const;
  string get_string() const;

  // The parameter as a tree free of the calls on the way (bound, or folded
  // to its value), with one reference; null when empty or of another type.
  node_exp* value_node(uint8_t type) const;

 private:
  template <class T>
  T get(const char* getter, const char* not_message) const;

  node_list* parameters_ = nullptr;
  list_cell* cell_ = nullptr;
  eval_context* context_ = nullptr;
};

class function_iterator {
 public:
  static constexpr int kLevels = 24;
  static constexpr int kFrames = 24;
  // Statements one walk may step over, children and copies included: calls
  // of calls fan out, and a hostile file must not read for ever.
  static constexpr long kMaxSteps = 1l << 16;

  function_iterator() = default;
  // A copy stands on the same entry with frames of its own, so what it reads
  // does not depend on the original living or moving on.
  function_iterator(const function_iterator& other);
  function_iterator& operator=(const function_iterator& other);

  // Starts on a sub under the root context (may be null) and moves to the
  // first entry.
  void start(const sub* s, eval_context* root = nullptr);
  // Starts on the block in braces after the parent's current entry (or any
  // list), read under the parent's calls.
  void start_block(const function_iterator* parent, node_list* block);

  // Moves to the next entry at or after the cursors; null at the end.
  node_function* next();
  // The reader is done with the current entry: the cursor moves past it.
  void advance();

  node_function* current() const { return current_; }
  bool is_named(const char* text) const;
  param_iterator param(int n) const;
  float get_float(int n) const { return param(n).get_float(); }
  // The context the current entry is read in.
  eval_context* context() const;

 private:
  struct frame {
    std::shared_ptr<symbol_table> arguments;  // the call's, evaluated once on entry
    eval_context record;
    int start_level = 0;
  };
  void repoint();
  bool enter(node_list* list);
  bool enter_call(node_call* call);
  void stop(const char* why);

  node_function* current_ = nullptr;
  int level_ = 0;
  std::array<node_list*, kLevels> lists_{};
  std::array<list_cell*, kLevels> cursors_{};
  int frame_ = 0;
  eval_context* root_ = nullptr;
  std::array<frame, kFrames> frames_{};
  std::shared_ptr<long> steps_left_;
  bool stopped_ = false;
};

}  // namespace parser
