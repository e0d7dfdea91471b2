/*
 * Evaluates, binds, folds and releases the nodes that build vectors, extract components and form a
 * sub's statements. Binding a vector node has three outcomes: null when everything below it is
 * constant or a cell was refused, the node itself with one more reference when nothing changed, or
 * a fresh node that owns the bound operands. Folding walks the statement lists down to the
 * expressions; there is_constant replaces constant operands inside a mixed node, but leaves a
 * wholly constant one for its caller to replace.
 */
#include "scripting/Expressions/Structural.h"

#include <type_traits>

#include "scripting/Expressions/ClassWrite.h"

namespace parser {

// Every node lives in one pool cell; make<> checks the classes it builds,
// these the statements the grammar builds, largest first.
static_assert(sizeof(node_function) <= node_pool::kObjectArea);
static_assert(sizeof(node_if) <= node_pool::kObjectArea);
static_assert(sizeof(node_call) <= node_pool::kObjectArea);
static_assert(sizeof(node_vec4) <= node_pool::kObjectArea);

namespace {

// Binds every operand; null when all are constant under the context. Each
// null result becomes the operand's value; `same` tells whether every
// result is the operand itself. False: a cell was refused, nothing is held.
template <class T, int N>
bool BindAll(node_expr<T>* const (&operands)[N], eval_context* context, node_expr<T>* (&bound)[N], bool& all_null,
             bool& same) {
  all_null = true;
  same = true;
  for (int i = 0; i < N; ++i) {
    bound[i] = operands[i]->bind(context);
    if (bound[i]) all_null = false;
  }
  // Every result was null, so no reference is held and the caller can return at once.
  if (all_null) return true;
  for (int i = 0; i < N; ++i) {
    // A constant operand beside a varying one still needs a node, since the fresh vector takes all
    // its operands. In [1, p, 2] with only p varying, the 1 and the 2 come through here.
    if (!bound[i]) bound[i] = operands[i]->to_value(false, context);
    if (!bound[i]) {
      // The first loop has bound the operands after i as well, so the clean-up covers the whole
      // array and not just the entries up to i.
      for (int j = 0; j < N; ++j) Release(bound[j]);
      return false;
    }
    same = same && bound[i] == operands[i];
  }
  return true;
}

// The grammar gives indices 0 to 2 for a vec3 and 0 to 3 for a vec4.
float Component(const vec3& v, int32_t index) { return index == 0 ? v.x : index == 1 ? v.y : v.z; }
float Component(const vec4& v, int32_t index) {
  return index == 0 ? v.x : index == 1 ? v.y : index == 2 ? v.z : v.w;
}

// The cast is unchecked, so the list may hold statements only. Parameter lists hold expressions;
// node_function::fold walks those itself.
void FoldList(const node_list& list, bool flag) {
  for (list_cell* c = list.head(); c; c = c->next) static_cast<node_statement*>(c->value)->fold(flag);
}

void DumpList(const node_list& list) {
  for (list_cell* c = list.head(); c; c = c->next) c->value->dump();
}

}  // namespace

// ---- node_vec3 -------------------------------------------------------------------

node_vec3::node_vec3(node_expr<float>* a, node_expr<float>* b, node_expr<float>* c) : x(a), y(b), z(c) {
  // The union of the operands' flags: a bit set on one component shows on the whole vector.
  flags = a->flags | b->flags | c->flags;
}

node_vec3::node_vec3(node_expr<float>* all) : x(all), y(all), z(all) {
  all->add_ref();
  all->add_ref();
  flags = all->flags;
}

// In the one-node form all three fields are the same pointer, and the three releases match the
// three references it was given.
node_vec3::~node_vec3() {
  Release(x);
  Release(y);
  Release(z);
}

void node_vec3::dump() const {
  x->dump();
  y->dump();
  z->dump();
}

void node_vec3::write(IClassWriter* writer) const {
  cw::WithOperands(writer, class_id(), sizeof(*this), [&] { write_expr_part(writer); }, x, y, z);
}

node_expr<vec3>* node_vec3::bind(eval_context* context) {
  node_expr<float>* bound[3];
  bool all_null = false;
  bool same = false;
  // Neither a refused cell nor an all-constant vector leaves a bound operand held, so both can end
  // in a plain null.
  if (!BindAll({x, y, z}, context, bound, all_null, same) || all_null) return nullptr;
  if (same) {
    // This node already owns its operands. The references that binding added go back, and the
    // caller gets one on the node instead.
    for (auto* b : bound) b->release();
    add_ref();
    return this;
  }
  // The constructor takes over the bound references without adding any. Only when no node was made
  // are they still to be released here.
  node_vec3* fresh = make<node_vec3>(bound[0], bound[1], bound[2]);
  if (!fresh)
    for (auto* b : bound) b->release();
  return fresh;
}

void node_vec3::evaluate(vec3* out, eval_context* context) {
  x->evaluate(&out->x, context);
  y->evaluate(&out->y, context);
  z->evaluate(&out->z, context);
}

// All three operands are asked before any decision, because asking also folds inside each of them.
// If x and z are constant and y is not, x and z become values and the answer is false; if all are
// constant, nothing is replaced here and the caller can turn the whole vector into one value.
bool node_vec3::is_constant(bool flag) {
  const bool cx = x->is_constant(flag);
  const bool cy = y->is_constant(flag);
  const bool cz = z->is_constant(flag);
  if (cx && cy && cz) return true;
  if (cx) ReplaceByValue(x);
  if (cy) ReplaceByValue(y);
  if (cz) ReplaceByValue(z);
  return false;
}

// ---- node_vec4 -------------------------------------------------------------------

node_vec4::node_vec4(node_expr<float>* a, node_expr<float>* b, node_expr<float>* c, node_expr<float>* d)
    : x(a), y(b), z(c), w(d) {
  flags = a->flags | b->flags | c->flags | d->flags;
}

// x, y and z stay null in this form. The methods below tell the two forms apart by xyz alone, so
// exactly one of xyz and the x, y, z group may be set.
node_vec4::node_vec4(node_expr<vec3>* v, node_expr<float>* d) : w(d), xyz(v) { flags = v->flags | d->flags; }

node_vec4::~node_vec4() {
  Release(x);
  Release(y);
  Release(z);
  Release(w);
  Release(xyz);
}

void node_vec4::dump() const {
  if (xyz) {
    xyz->dump();
  } else {
    x->dump();
    y->dump();
    z->dump();
  }
  w->dump();
}

void node_vec4::write(IClassWriter* writer) const {
  cw::WithOperands(writer, class_id(), sizeof(*this), [&] { write_expr_part(writer); }, x, y, z, w, xyz);
}

node_expr<vec4>* node_vec4::bind(eval_context* context) {
  if (xyz) {
    node_expr<vec3>* v = xyz->bind(context);
    node_expr<float>* d = w->bind(context);
    // Null here means that both halves are constant. With just one null, that half is turned into
    // a value so that the fresh node has both.
    if (!v && !d) return nullptr;
    if (!v) v = xyz->to_value(false, context);
    if (!d) d = w->to_value(false, context);
    // A half that is still null could not be made into a value; the other one may hold a
    // reference, which must not be lost.
    if (!v || !d) {
      Release(v);
      Release(d);
      return nullptr;
    }
    if (v == xyz && d == w) {
      v->release();
      d->release();
      add_ref();
      return this;
    }
    node_vec4* fresh = make<node_vec4>(v, d);
    if (!fresh) {
      v->release();
      d->release();
    }
    return fresh;
  }
  node_expr<float>* bound[4];
  bool all_null = false;
  bool same = false;
  if (!BindAll({x, y, z, w}, context, bound, all_null, same) || all_null) return nullptr;
  if (same) {
    for (auto* b : bound) b->release();
    add_ref();
    return this;
  }
  node_vec4* fresh = make<node_vec4>(bound[0], bound[1], bound[2], bound[3]);
  if (!fresh)
    for (auto* b : bound) b->release();
  return fresh;
}

void node_vec4::evaluate(vec4* out, eval_context* context) {
  if (xyz) {
    vec3 v;
    xyz->evaluate(&v, context);
    out->x = v.x;
    out->y = v.y;
    out->z = v.z;
  } else {
    x->evaluate(&out->x, context);
    y->evaluate(&out->y, context);
    z->evaluate(&out->z, context);
  }
  w->evaluate(&out->w, context);
}

// Follows the same rule as node_vec3, with the vec3 half counted as a single operand in the
// two-part form.
bool node_vec4::is_constant(bool flag) {
  if (xyz) {
    const bool cv = xyz->is_constant(flag);
    const bool cw_ = w->is_constant(flag);
    if (cv && cw_) return true;
    if (cv) ReplaceByValue(xyz);
    if (cw_) ReplaceByValue(w);
    return false;
  }
  const bool cx = x->is_constant(flag);
  const bool cy = y->is_constant(flag);
  const bool cz = z->is_constant(flag);
  const bool cw_ = w->is_constant(flag);
  if (cx && cy && cz && cw_) return true;
  if (cx) ReplaceByValue(x);
  if (cy) ReplaceByValue(y);
  if (cz) ReplaceByValue(z);
  if (cw_) ReplaceByValue(w);
  return false;
}

// ---- node_extract ------------------------------------------------------------------

template <class R, class A>
node_extract<R, A>::node_extract(node_expr<A>* v, int32_t component) : vector(v), index(component) {
  this->flags = v->flags;
}

template <class R, class A>
void node_extract<R, A>::write(IClassWriter* writer) const {
  if (!writer) return;
  const int handle = cw::Begin(writer, class_id(), sizeof(*this), false);
  this->write_expr_part(writer);
  cw::Ref(writer, vector);
  cw::Int32(writer, index);
  cw::Child(writer, vector);
  cw::Close(writer, handle);
}

template <class R, class A>
node_expr<R>* node_extract<R, A>::bind(eval_context* context) {
  node_expr<A>* v = vector->bind(context);
  // A component of a constant vector is constant too, so the null is passed up unchanged.
  if (!v) return nullptr;
  if (v == vector) {
    v->release();
    this->add_ref();
    return this;
  }
  node_extract* fresh = make<node_extract>(v, index);
  if (!fresh) v->release();
  return fresh;
}

template <class R, class A>
void node_extract<R, A>::evaluate(R* out, eval_context* context) {
  A v;
  vector->evaluate(&v, context);
  // The vec3 result takes the first three components and ignores index; the float results pick one
  // component by it.
  if constexpr (std::is_same_v<R, vec3>) {
    *out = vec3(v.x, v.y, v.z);
  } else {
    *out = Component(v, index);
  }
}

// These pairs match the extern template lines in the header. The member bodies are visible only
// here, so a new pair needs a line in both places.
template class node_extract<float, vec3>;
template class node_extract<float, vec4>;
template class node_extract<vec3, vec4>;

// ---- statements ------------------------------------------------------------------

void node_statement::dump() const { DumpList(statements); }

void node_statement::fold(bool flag) { FoldList(statements, flag); }

node_if::~node_if() {
  Release(condition);
  else_statements.release_all();
}

void node_if::dump() const {
  condition->dump();
  DumpList(statements);
  DumpList(else_statements);
}

// A constant condition becomes a value, but both branches are kept and folded, whichever one the
// value would choose.
void node_if::fold(bool flag) {
  FoldList(statements, flag);
  if (condition->is_constant(flag)) ReplaceByValue(condition);
  FoldList(else_statements, flag);
}

node_function::~node_function() { parameters.release_all(); }

void node_function::dump() const {
  DumpList(parameters);
  DumpList(statements);
}

void node_function::fold(bool flag) {
  FoldList(statements, flag);
  // fold_any may answer with a different node, so its result is stored back into the cell.
  for (list_cell* c = parameters.head(); c; c = c->next) c->value = static_cast<node_exp*>(c->value)->fold_any(flag);
}

// The statements may include calls, each holding a reference on its target, so this can destroy
// further subs in turn. A sub that calls itself holds a reference on itself and does not get here
// by its outside holders' releases alone; ReleaseSubs is there for such cycles.
void sub::destroy() {
  statements.release_all();
  delete this;
}

node_call::~node_call() {
  if (target) target->release();
  arguments.clear();
}

}  // namespace parser
