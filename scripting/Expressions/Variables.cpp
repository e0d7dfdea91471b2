/*
 * Resolves, binds and folds named variables, and keeps the sorted tables they are looked up in. A
 * parameter looks for an argument of its name and type in the context's symbols and works on that
 * argument's expression in the outer context; without one it falls back on its own default. An
 * extern asks its host binding instead. Both binary searches rely on the order that insert keeps,
 * and a variable found by find_ref carries a reference the caller must release.
 */
#include "scripting/Expressions/Variables.h"

#include <cstring>

#include "scripting/Expressions/ClassWrite.h"

namespace parser {

namespace {
// A null name sorts as an empty one, so strcmp is not handed a null pointer.
int CompareNames(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : ""); }
}  // namespace

// ---- variable -----------------------------------------------------------------

variable::variable(const char* name_text, uint8_t type_code, const char* extern_name,
                   node_expr<int32_t>* argument_expr)
    : name(DuplicateText(name_text)), type(type_code), extern_text(DuplicateText(extern_name)),
      argument(argument_expr) {}

variable::~variable() {
  Release(argument);
  delete[] extern_text;
  delete[] name;
}

void variable::write_variable_part(IClassWriter* writer) const {
  const int handle = cw::Begin(writer, 0, sizeof(variable), true);
  cw::Ref(writer, name);
  cw::Byte(writer, kind);
  cw::Byte(writer, type);
  cw::Byte(writer, flags);
  // Kinds other than extern write null in these two places, which keeps the sequence of fields the
  // same for every kind.
  cw::Ref(writer, kind == kExtern ? extern_text : nullptr);
  cw::Ref(writer, kind == kExtern ? argument : nullptr);
  cw::Int32(writer, argument_value);
  cw::Memory(writer, name);
  if (kind == kExtern) {
    cw::Memory(writer, extern_text);
    cw::Child(writer, argument);
  }
  cw::Close(writer, handle);
}

// ---- var<T> ---------------------------------------------------------------------

template <class T>
var<T>::var(const char* name_text, uint8_t kind_code, node_expr<T>* bound_expr)
    : variable(name_text, type_code<T>, nullptr, nullptr), bound(bound_expr) {
  kind = kind_code;
  // Both base classes have a member called flags, so it must be qualified: this one holds the
  // expression's flags, variable::flags the export bit.
  this->node_expr<T>::flags = bound ? bound->flags : 0;
}

template <class T>
var<T>::var(const char* name_text, const char* extern_name, node_expr<int32_t>* argument_expr, extern_value* host)
    : variable(name_text, type_code<T>, extern_name, argument_expr), binding(host) {
  kind = kExtern;
  this->node_expr<T>::flags = host ? host->flags() : 0;
}

template <class T>
var<T>::~var() {
  // binding is left alone: the host's value is borrowed, and pinned copies made by bind share the
  // same pointer.
  Release(bound);
}

template <class T>
var<T>* var<T>::find_argument(eval_context* context) const {
  if (kind != kParameter || !context || !context->symbols) return nullptr;
  variable* found = context->symbols->find_ref(name, type_code<T>);
  // Name and type matched, so the argument is a var of this type.
  return found ? static_cast<var<T>*>(found) : nullptr;
}

template <class T>
void var<T>::evaluate(T* out, eval_context* context) {
  if (binding) {
    // Without an argument expression argument_value keeps what was stored in it, which is how a
    // pinned copy retains its value.
    if (argument) argument->evaluate(&argument_value, context);
    binding->get(out, argument_value);
    return;
  }
  if (var* argument_var = find_argument(context)) {
    // The argument was written by the caller, so it is evaluated in the caller's context. For a
    // call passing p + 1 as p, with the caller's p at 4, this gives 5; in the callee's own context
    // p would find itself again without end.
    if (argument_var->bound) argument_var->bound->evaluate(out, context->outer);
    argument_var->release();
    return;
  }
  if (bound) bound->evaluate(out, context);
}

template <class T>
node_expr<T>* var<T>::bind(eval_context* context) {
  if (binding) {
    // With no argument, or no symbols to resolve it against, there is nothing to pin and the
    // extern stands for itself.
    if (!argument || !context || !context->symbols) {
      this->add_ref();
      return this;
    }
    // The extern is pinned to this call's argument value.
    var* pinned = make<var>(name, extern_text, nullptr, binding);
    if (!pinned) return nullptr;
    // The constructor took the expression flags from the host; the export bit has to be copied
    // separately.
    pinned->variable::flags = variable::flags;
    // The copy has no argument expression, so later evaluations do not overwrite this: an argument
    // that is 7 now stays 7.
    argument->evaluate(&pinned->argument_value, context);
    return pinned;
  }
  if (var* argument_var = find_argument(context)) {
    // The parameter drops out of the bound tree. Its argument's expression, bound in the caller's
    // context, takes its place.
    node_expr<T>* result = argument_var->bound ? argument_var->bound->bind(context->outer) : nullptr;
    argument_var->release();
    return result;
  }
  if (!bound) return nullptr;
  node_expr<T>* result = bound->bind(context);
  // A value that changed replaces the variable. One that came back as itself lets the variable
  // stand, and its extra reference is returned.
  if (result != bound) return result;
  result->release();
  this->add_ref();
  return this;
}

template <class T>
bool var<T>::is_constant(bool flag) {
  if (kind == kParameter) {
    if (!bound) return false;
    // With flag set, a constant default makes the parameter constant. With it clear, an argument
    // may still override the default, so the default is folded but the answer stays false.
    if (flag) return bound->is_constant(true);
    if (bound->is_constant(false)) ReplaceByValue(bound);
    return false;
  }
  if (kind == kExtern) {
    // The host supplies the value, so an extern does not count as constant; only its argument can
    // be folded.
    if (argument && argument->is_constant(flag)) ReplaceByValue(argument);
    return false;
  }
  return bound && bound->is_constant(flag);
}

template <class T>
void var<T>::write(IClassWriter* writer) const {
  if (!writer) return;
  const int handle = cw::Begin(writer, class_id(), sizeof(var<T>), false);
  this->write_expr_part(writer);
  write_variable_part(writer);
  cw::Ref(writer, kind == kExtern ? nullptr : bound);
  cw::Int32(writer, 0);
  if (kind != kExtern) cw::Child(writer, bound);
  cw::Close(writer, handle);
}

static_assert(sizeof(var<mtx44>) <= node_pool::kObjectArea && sizeof(var<string>) <= node_pool::kObjectArea);
static_assert(sizeof(node_val<mtx44>) <= node_pool::kObjectArea);

template class var<bool>;
template class var<int32_t>;
template class var<float>;
template class var<vec3>;
template class var<vec4>;
template class var<mtx44>;
template class var<string>;

// ---- symbol_table -------------------------------------------------------------

void symbol_table::insert(variable* v) {
  int low = 0;
  int high = size() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const variable* entry = items_[static_cast<std::size_t>(middle)];
    int order = CompareNames(entry->name, v->name);
    // Entries of one name are ordered by type code, so the same name can stand in the table once
    // per type and be found separately.
    if (order == 0) order = static_cast<int>(entry->type) - static_cast<int>(v->type);
    if (order > 0) {
      high = middle - 1;
    } else if (order < 0) {
      low = middle + 1;
    } else {
      // The search may land anywhere in a run of equals, so it steps back to the first. In p, p, z
      // it hits index 1 and moves to 0, putting the new p ahead of both, where find will meet it
      // first.
      low = middle;
      while (low > 0 && CompareNames(items_[static_cast<std::size_t>(low - 1)]->name, v->name) == 0 &&
             items_[static_cast<std::size_t>(low - 1)]->type == v->type)
        --low;
      break;
    }
  }
  items_.insert(items_.begin() + low, v);
}

int symbol_table::find(const char* name, uint8_t type) const {
  int low = 0;
  int high = size() - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const variable* entry = items_[static_cast<std::size_t>(middle)];
    int order = CompareNames(entry->name, name);
    if (order == 0 && type != kAnyType) order = static_cast<int>(entry->type) - static_cast<int>(type);
    if (order > 0) {
      high = middle - 1;
    } else if (order < 0) {
      low = middle + 1;
    } else {
      // Entries of one name are adjacent, so stepping back finds the first of them; under kAnyType
      // that is the one with the lowest type code.
      int first = middle;
      while (first > 0) {
        const variable* before = items_[static_cast<std::size_t>(first - 1)];
        if (CompareNames(before->name, name) != 0 || (type != kAnyType && before->type != type)) break;
        --first;
      }
      return first;
    }
  }
  return -1;
}

variable* symbol_table::find_ref(const char* name, uint8_t type) const {
  const int at = find(name, type);
  if (at < 0) return nullptr;
  variable* v = items_[static_cast<std::size_t>(at)];
  v->add_ref();
  return v;
}

void symbol_table::clear() {
  for (variable* v : items_) v->release();
  items_.clear();
  items_.shrink_to_fit();
}

void symbol_table::collect_exported(symbol_table& target) const {
  for (variable* v : items_) {
    if (!(v->flags & variable::kExported)) continue;
    // insert takes over a reference, so this adds the one for target while this table keeps its
    // own.
    v->add_ref();
    target.insert(v);
  }
}

}  // namespace parser
