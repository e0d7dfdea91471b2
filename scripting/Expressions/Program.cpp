#include "scripting/Expressions/Program.h"

#include <cstring>

namespace parser {

namespace {

int ParamCount(const node_function* entry) { return entry->parameters.count(); }

// The first `count` parameters of both entries have the same types.
bool LeadingTypesMatch(const node_function* entry, const node_function* declared, int count) {
  const list_cell* a = entry->parameters.head();
  const list_cell* b = declared->parameters.head();
  for (int i = 0; i < count; ++i, a = a->next, b = b->next) {
    if (!a || !b) return false;
    if (static_cast<node_exp*>(a->value)->result_type() != static_cast<node_exp*>(b->value)->result_type())
      return false;
  }
  return true;
}

// Options count only before the first declaration; later they are nothing.
bool IsOption(const char* name, const char* option, bool may_set, bool& flag) {
  if (std::strcmp(name, option) != 0) return false;
  if (may_set) flag = true;
  return true;
}

}  // namespace

sub* program::load(const char* path, script_cache* cache) {
  clear();
  ignore_case_ = ignore_params_ = strict_params_ = false;  // each file sets its own
  path_ = string(path ? path : "");
  if (cache) {
    main_ = LoadFunction(true, cache, path, "main");
    // Without "main" there is nothing to check, and a second parse of a
    // broken file would only repeat its lines.
    if (main_) semantics_ = LoadFunction(true, cache, path, "semantics");
  } else {
    script_cache parsed;
    main_ = LoadFunction(false, &parsed, path, "main");
    if (main_) semantics_ = LoadFunction(true, &parsed, path, "semantics");
    ReleaseScripts(parsed);
  }
  if (semantics_) register_prototypes();
  if (semantics_ && main_) {
    function_iterator it;
    it.start(main_);
    check(it, 0);
  }
  // The prototypes stand on entries of "semantics"; they go with it.
  prototypes_.clear();
  ReleaseSharedTree(semantics_);
  semantics_ = nullptr;
  if (main_) main_->add_ref();
  return main_;
}

void program::clear() {
  prototypes_.clear();
  ReleaseSharedTree(main_);
  ReleaseSharedTree(semantics_);
  main_ = semantics_ = nullptr;
  path_ = string();
}

std::string program::key_of(const char* name) const {
  std::string key(name);
  if (ignore_case_)
    for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return key;
}

void program::register_prototypes() {
  function_iterator it;
  for (it.start(semantics_); it.current(); it.advance(), it.next()) {
    const char* name = it.current()->name.c_str();
    const bool first = prototypes_.empty();
    if (IsOption(name, "ignore_case", first, ignore_case_) || IsOption(name, "ignore_params", first, ignore_params_) ||
        IsOption(name, "strict_params", first, strict_params_))
      continue;
    prototypes_[key_of(name)].push_back(it);
  }
}

// Only the entries the reader will meet are checked, each in the context of
// the calls that reach it; blocks after entries are read the same way.
void program::check(function_iterator& it, int depth) {
  for (; it.current(); it.advance(), it.next()) {
    check_entry(it);
    node_function* entry = it.current();
    if (entry->statements.count() == 0 || depth + 1 >= function_iterator::kLevels) continue;
    function_iterator block;
    block.start_block(&it, &entry->statements);
    check(block, depth + 1);
  }
}

void program::check_entry(const function_iterator& it) {
  node_function* entry = it.current();
  const auto found = prototypes_.find(key_of(entry->name.c_str()));
  if (found == prototypes_.end() || ignore_params_) return;
  const int count = ParamCount(entry);
  for (const function_iterator& declared : found->second) {
    if (ParamCount(declared.current()) == count && LeadingTypesMatch(entry, declared.current(), count)) return;
  }
  if (strict_params_) return;
  const function_iterator* best = nullptr;
  bool ambiguous = false;
  for (const function_iterator& declared : found->second) {
    const int declared_count = ParamCount(declared.current());
    if (declared_count <= count || !LeadingTypesMatch(entry, declared.current(), count)) continue;
    if (!best || declared_count < ParamCount(best->current())) {
      best = &declared;
      ambiguous = false;
    } else if (declared_count == ParamCount(best->current())) {
      ambiguous = true;
    }
  }
  if (!best || ambiguous) return;
  for (int n = count; n < ParamCount(best->current()); ++n) {
    const param_iterator p = best->param(n);
    node_exp* value = p.value_node(p.expression()->result_type());
    if (!value) return;
    if (!entry->parameters.append(value)) {
      value->release();
      return;
    }
  }
}

}  // namespace parser
