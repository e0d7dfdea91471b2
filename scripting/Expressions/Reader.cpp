/*
 * Walks a sub's statements with a stack of list cursors, one per nested block, beside a stack of
 * call frames that supply the context for evaluating expressions. next() settles on a function
 * entry and leaves the cursor there, so the caller reads parameters through param() and then calls
 * advance() before next(); without advance() the same entry comes back. start_block() begins a
 * separate walk under copies of the parent's frames. Copies and block walks draw on one shared
 * step budget.
 */
#include "scripting/Expressions/Reader.h"

#include <cstring>

#include "platform/filesystem/crash_log.h"

namespace parser {

// ---- param_iterator -------------------------------------------------------------

template <class T>
T param_iterator::get(const char* getter, const char* not_message) const {
  if (empty()) {
    CrashLog("[ERROR PARSER] %s invalid param\n", getter);
    return T{};
  }
  node_exp* e = expression();
  // The cast below is unchecked, so this comparison is what makes it valid. An int expression read
  // through get_float() gives 0 and is not converted.
  if (e->result_type() != type_code<T>) {
    CrashLog("%s", not_message);
    return T{};
  }
  T out{};
  static_cast<node_expr<T>*>(e)->evaluate(&out, context_);
  return out;
}

bool param_iterator::get_bool() const {
  return get<bool>("parser::param_iterator::get_bool", "[ERROR PARSER] Not a bool param\n");
}
int32_t param_iterator::get_int() const {
  return get<int32_t>("parser::param_iterator::get_int", "[ERROR PARSER] Not an int param\n");
}
float param_iterator::get_float() const {
  return get<float>("parser::param_iterator::get_float", "[ERROR PARSER] Not a float param\n");
}
vec3 param_iterator::get_vec3() const {
  return get<vec3>("parser::param_iterator::get_vec3", "[ERROR PARSER] Not a vec3 param\n");
}
string param_iterator::get_string() const {
  return get<string>("parser::param_iterator::get_string", "[ERROR PARSER] Not a string param\n");
}

namespace {

template <class T>
node_exp* ValueNode(node_exp* e, eval_context* context) {
  auto* typed = static_cast<node_expr<T>*>(e);
  node_expr<T>* bound = nullptr;
  if (!BindOperand(typed, context, bound)) return nullptr;
  return bound;
}

}  // namespace

// is_of_type() has matched the expression with the code before ValueNode casts it, so each case
// must name the C++ type belonging to its code.
node_exp* param_iterator::value_node(uint8_t type) const {
  if (!is_of_type(type)) return nullptr;
  node_exp* e = expression();
  switch (type) {
    case kBool: return ValueNode<bool>(e, context_);
    case kInt: return ValueNode<int32_t>(e, context_);
    case kFloat: return ValueNode<float>(e, context_);
    case kVec3: return ValueNode<vec3>(e, context_);
    case kVec4: return ValueNode<vec4>(e, context_);
    case kMtx44: return ValueNode<mtx44>(e, context_);
    default: return ValueNode<string>(e, context_);
  }
}

// ---- function_iterator ----------------------------------------------------------

namespace {

// A call's argument evaluated once, in the caller's context, as a constant:
// left lazy, every read in a deeper frame would evaluate the whole chain of
// arguments again, and nested calls multiply that frame by frame.
template <class T>
bool Pin(variable* argument, eval_context* caller, symbol_table& into) {
  auto* typed = static_cast<var<T>*>(argument);
  T value{};
  if (typed->bound) typed->bound->evaluate(&value, caller);
  auto* constant = make<node_val<T>>(value);
  if (!constant) return false;
  variable* pinned = make<var<T>>(argument->name, kParameter, constant);
  if (!pinned) {
    constant->release();
    return false;
  }
  into.insert(pinned);
  return true;
}

bool PinArgument(variable* a, eval_context* caller, symbol_table& into) {
  switch (a->type) {
    case kBool: return Pin<bool>(a, caller, into);
    case kInt: return Pin<int32_t>(a, caller, into);
    case kFloat: return Pin<float>(a, caller, into);
    case kVec3: return Pin<vec3>(a, caller, into);
    case kVec4: return Pin<vec4>(a, caller, into);
    case kMtx44: return Pin<mtx44>(a, caller, into);
    default: return Pin<string>(a, caller, into);
  }
}

}  // namespace

function_iterator::function_iterator(const function_iterator& other) { *this = other; }

// Argument tables and the step counter are shared through their pointers, so a copy that reads on
// uses up the original's budget too. repoint() must come last, since the copied records still
// point into the other iterator.
function_iterator& function_iterator::operator=(const function_iterator& other) {
  if (this == &other) return *this;
  current_ = other.current_;
  level_ = other.level_;
  lists_ = other.lists_;
  cursors_ = other.cursors_;
  frame_ = other.frame_;
  root_ = other.root_;
  frames_ = other.frames_;
  steps_left_ = other.steps_left_;
  stopped_ = other.stopped_;
  repoint();
  return *this;
}

// The frame records point at one another; a copy's must point at its own.
void function_iterator::repoint() {
  for (int k = 1; k <= frame_; ++k) {
    frame& f = frames_[static_cast<std::size_t>(k)];
    f.record.symbols = f.arguments.get();
    f.record.outer = k == 1 ? root_ : &frames_[static_cast<std::size_t>(k - 1)].record;
  }
}

// The pointer leads into this object's own frames_, and param() hands it to the param_iterator.
// Read such a parameter before the walk leaves the call and before this iterator is reassigned or
// destroyed.
eval_context* function_iterator::context() const {
  if (frame_ == 0) return root_;
  return const_cast<eval_context*>(&frames_[static_cast<std::size_t>(frame_)].record);
}

void function_iterator::start(const sub* s, eval_context* root) {
  *this = function_iterator();
  root_ = root;
  steps_left_ = std::make_shared<long>(kMaxSteps);
  if (s) {
    lists_[0] = const_cast<node_list*>(&s->statements);
    cursors_[0] = s->statements.head();
  }
  next();
}

// The parent must be another iterator, because this one is reset before the parent is read. Levels
// count from 0 again here: an inherited start_level of 3 would make the first return from a nested
// list look like the end of the call and drop its arguments.
void function_iterator::start_block(const function_iterator* parent, node_list* block) {
  *this = function_iterator();
  if (parent) {
    root_ = parent->root_;
    frame_ = parent->frame_;
    for (int k = 1; k <= frame_; ++k) {
      frames_[static_cast<std::size_t>(k)] = parent->frames_[static_cast<std::size_t>(k)];
      frames_[static_cast<std::size_t>(k)].start_level = 0;  // the block's walk never leaves them
    }
    steps_left_ = parent->steps_left_;
    repoint();
  }
  if (!steps_left_) steps_left_ = std::make_shared<long>(kMaxSteps);
  lists_[0] = block;
  cursors_[0] = block ? block->head() : nullptr;
  next();
}

void function_iterator::stop(const char* why) {
  CrashLog("[ERROR PARSER] %s: the reading stops here\n", why);
  stopped_ = true;
  current_ = nullptr;
}

// The cursor one level down stays on the call or conditional being entered, and next() advances it
// once this list is used up. Level 0 is the starting list, so 23 nested lists fit.
bool function_iterator::enter(node_list* list) {
  if (level_ + 1 >= kLevels) {
    stop("calls and conditionals nested deeper than 24 levels");
    return false;
  }
  ++level_;
  lists_[static_cast<std::size_t>(level_)] = list;
  cursors_[static_cast<std::size_t>(level_)] = list->head();
  return true;
}

bool function_iterator::enter_call(node_call* call) {
  if (frame_ + 1 >= kFrames) {
    stop("calls nested deeper than 24 frames");
    return false;
  }
  auto arguments = std::make_shared<symbol_table>();
  // Taken before frame_ grows, so the arguments are evaluated as the caller sees them.
  eval_context* caller = context();
  // Backwards, so arguments given twice keep their order of precedence.
  for (int i = call->arguments.size() - 1; i >= 0; --i) {
    if (!PinArgument(call->arguments.at(i), caller, *arguments)) {
      stop("no memory for a call's arguments");
      return false;
    }
  }
  // enter() goes before the frame is pushed: it raises level_, which start_level must record, and
  // if it fails frame_ is unchanged. A call met at level 0 has its body at level 1, so falling
  // back to 0 ends the frame.
  if (!enter(&call->target->statements)) return false;
  frame& f = frames_[static_cast<std::size_t>(++frame_)];
  f.arguments = std::move(arguments);
  f.start_level = level_;
  repoint();
  return true;
}

node_function* function_iterator::next() {
  current_ = nullptr;
  if (stopped_ || !lists_[0] || !steps_left_) return nullptr;
  for (;;) {
    // Each turn costs a step, list ends included, so calls that lead to no entry use up the budget
    // as well.
    if (--*steps_left_ < 0) {
      stop("a walk of more than 65536 statements");
      return nullptr;
    }
    list_cell* c = cursors_[static_cast<std::size_t>(level_)];
    if (!c) {
      if (level_ == 0) return nullptr;
      --level_;
      // A conditional inside the called sub falls back to start_level or higher and keeps the
      // frame. The end of the sub's own list falls below it, which clears the slot and lets go of
      // the arguments.
      if (level_ < frames_[static_cast<std::size_t>(frame_)].start_level) {
        frames_[static_cast<std::size_t>(frame_)] = frame{};
        --frame_;
      }
      advance();
      continue;
    }
    if (auto* entry = dynamic_cast<node_function*>(c->value)) return current_ = entry;
    if (auto* call = dynamic_cast<node_call*>(c->value); call && call->target) {
      if (!enter_call(call)) return nullptr;
    } else if (auto* branch = dynamic_cast<node_if*>(c->value)) {
      bool holds = false;
      // Decided on arrival, in the current call's context. The chosen list may be empty, and then
      // the next turn leaves it again.
      branch->condition->evaluate(&holds, context());
      if (!enter(holds ? &branch->statements : &branch->else_statements)) return nullptr;
    } else {
      advance();
    }
  }
}

void function_iterator::advance() {
  list_cell*& cursor = cursors_[static_cast<std::size_t>(level_)];
  if (cursor) cursor = cursor->next;
}

bool function_iterator::is_named(const char* text) const {
  if (!current_) return false;
  return std::strcmp(current_->name.c_str(), text ? text : "") == 0;
}

param_iterator function_iterator::param(int n) const {
  if (!current_ || n < 0) return {};
  list_cell* cell = current_->parameters.head();
  for (int i = 0; cell && i < n; ++i) cell = cell->next;
  if (!cell) return {};
  return param_iterator(&current_->parameters, cell, context());
}

}  // namespace parser
