// Hands arbitrary text to the expression language as a script file, as the
// weapon and duel definitions reach it. A text that parses has every sub's
// entries bound and evaluated the way a reader walks them: calls enter
// their sub with the call's arguments, both branches of every "if" are
// walked. Nothing may crash, leak, hang or leave a node behind.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/Grammar.h"

namespace {

using namespace parser;

// A reader stops a walk this deep (a sub calling itself), and the walk of
// one input stops after this many statements (calls of calls fan out).
constexpr int kMaxFrames = 24;
constexpr int kStatementBudget = 2000;

template <class T>
void Evaluate(node_exp* expression, eval_context* context) {
  auto* typed = static_cast<node_expr<T>*>(expression);
  node_expr<T>* bound = typed->bind(context);
  T out{};
  (bound ? bound : typed)->evaluate(&out, context);
  if (bound) bound->release();
}

void EvaluateAny(node_exp* e, eval_context* context) {
  switch (e->result_type()) {
    case kBool: return Evaluate<bool>(e, context);
    case kInt: return Evaluate<int32_t>(e, context);
    case kFloat: return Evaluate<float>(e, context);
    case kVec3: return Evaluate<vec3>(e, context);
    case kVec4: return Evaluate<vec4>(e, context);
    case kMtx44: return Evaluate<mtx44>(e, context);
    default: return Evaluate<string>(e, context);
  }
}

// A call's arguments evaluated once in the caller's context, as values:
// evaluating them lazily in every frame would multiply their costs frame by
// frame.
template <class T>
void Pin(variable* argument, eval_context* context, symbol_table& into) {
  auto* typed = static_cast<var<T>*>(argument);
  T value{};
  if (typed->bound) typed->bound->evaluate(&value, context);
  auto* constant = make<node_val<T>>(value);
  if (!constant) return;
  if (variable* pinned = make<var<T>>(argument->name, kParameter, constant))
    into.insert(pinned);
  else
    constant->release();
}

void PinArguments(const symbol_table& arguments, eval_context* context, symbol_table& into) {
  for (int i = 0; i < arguments.size(); ++i) {
    variable* a = arguments.at(i);
    switch (a->type) {
      case kBool: Pin<bool>(a, context, into); break;
      case kInt: Pin<int32_t>(a, context, into); break;
      case kFloat: Pin<float>(a, context, into); break;
      case kVec3: Pin<vec3>(a, context, into); break;
      case kVec4: Pin<vec4>(a, context, into); break;
      case kMtx44: Pin<mtx44>(a, context, into); break;
      default: Pin<string>(a, context, into); break;
    }
  }
}

struct walk {
  int budget = kStatementBudget;

  void list(const node_list& statements, eval_context* context, int frames) {
    for (const list_cell* c = statements.head(); c && budget > 0; c = c->next) statement(c->value, context, frames);
  }

  void statement(node* n, eval_context* context, int frames) {
    --budget;
    if (auto* entry = dynamic_cast<node_function*>(n)) {
      for (const list_cell* p = entry->parameters.head(); p; p = p->next)
        EvaluateAny(static_cast<node_exp*>(p->value), context);
      list(entry->statements, context, frames);
    } else if (auto* branch = dynamic_cast<node_if*>(n)) {
      Evaluate<bool>(branch->condition, context);
      list(branch->statements, context, frames);
      list(branch->else_statements, context, frames);
    } else if (auto* call = dynamic_cast<node_call*>(n)) {
      if (!call->target || frames >= kMaxFrames) return;
      symbol_table pinned;
      PinArguments(call->arguments, context, pinned);
      eval_context inner{&pinned, nullptr};
      list(call->target->statements, &inner, frames + 1);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    fs::crashlog::set_sink([](std::string_view) {});
    return true;
  }();
  (void)quiet;
  const int live_before = node_pool::instance().live();
  std::string text(reinterpret_cast<const char*>(data), size);
  text.append(2, '\0');
  script* parsed = ParseText("fuzz.scr", text.data(), static_cast<uint32_t>(text.size()), nullptr);
  if (parsed) {
    walk w;
    for (const sub* s : parsed->subs) w.list(s->statements, nullptr, 1);
    parsed->release();
  }
  if (node_pool::instance().live() != live_before) std::abort();
  return 0;
}
