#include "scripting/Expressions/Script.h"

#include <cstring>
#include <map>

namespace parser {

namespace {

bool SamePath(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char la = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a + 32) : *a;
    const char lb = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b + 32) : *b;
    if (la != lb) return false;
  }
  return *a == *b;
}

void CountCalls(const node_list& list, std::map<const sub*, int>& calls);

void CountCallsOf(const node* n, std::map<const sub*, int>& calls) {
  const auto* statement = dynamic_cast<const node_statement*>(n);
  if (!statement) return;
  if (const auto* call = dynamic_cast<const node_call*>(statement); call && call->target) ++calls[call->target];
  CountCalls(statement->statements, calls);
  if (const auto* branch = dynamic_cast<const node_if*>(statement)) CountCalls(branch->else_statements, calls);
}

void CountCalls(const node_list& list, std::map<const sub*, int>& calls) {
  for (const list_cell* c = list.head(); c; c = c->next) CountCallsOf(c->value, calls);
}

}  // namespace

// A sub that calls itself (or a ring of subs calling one another) holds
// references to itself through its calls. When nothing outside the script
// holds such a sub, its statements go first so the ring cannot keep it.
script::~script() {
  std::map<const sub*, int> calls;
  for (const sub* s : subs) CountCalls(s->statements, calls);
  std::vector<sub*> rings;
  for (sub* s : subs) {
    const auto it = calls.find(s);
    if (it != calls.end() && s->refs() == 1 + it->second) rings.push_back(s);
  }
  for (sub* s : rings) s->statements.release_all();
  for (sub* s : subs) s->release();
  for (script* i : imports) i->release();
  subs.clear();
  imports.clear();
  exported.clear();
}

script* script::find_import(const char* import_path) const {
  for (script* i : imports) {
    if (SamePath(i->path.c_str(), import_path)) {
      i->add_ref();
      return i;
    }
    if (script* deeper = i->find_import(import_path)) return deeper;
  }
  return nullptr;
}

sub* script::find_sub(const char* name) const {
  for (sub* s : subs) {
    if (std::strcmp(s->name.c_str(), name) == 0) {
      s->add_ref();
      return s;
    }
  }
  for (const script* i : imports)
    if (sub* s = i->find_sub(name)) return s;
  return nullptr;
}

variable* script::find_exported(const char* name) const {
  if (variable* v = exported.find_ref(name, kAnyType)) return v;
  for (const script* i : imports)
    if (variable* v = i->find_exported(name)) return v;
  return nullptr;
}

}  // namespace parser
