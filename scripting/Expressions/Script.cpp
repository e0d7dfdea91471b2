#include "scripting/Expressions/Script.h"

#include <cstring>
#include <map>
#include <set>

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

// Counts every call of a sub reached from the list, entering each called
// sub once. A worklist, not recursion: a file may chain thousands of subs.
void CollectCalls(const node_list& start, std::map<sub*, int>& calls) {
  std::vector<const node_list*> lists{&start};
  while (!lists.empty()) {
    const node_list* list = lists.back();
    lists.pop_back();
    for (const list_cell* c = list->head(); c; c = c->next) {
      auto* statement = dynamic_cast<node_statement*>(c->value);
      if (!statement) continue;
      if (auto* call = dynamic_cast<node_call*>(statement); call && call->target) {
        if (calls.find(call->target) == calls.end()) lists.push_back(&call->target->statements);
        ++calls[call->target];
      }
      lists.push_back(&statement->statements);
      if (auto* branch = dynamic_cast<node_if*>(statement)) lists.push_back(&branch->else_statements);
    }
  }
}

}  // namespace

// A sub that calls itself, or a ring of subs calling one another, holds
// references to itself through its calls. Of the subs reached from the ones
// let go, those that nothing else holds, directly or through a sub that is
// held, lose their statements first so the ring cannot keep them.
void ReleaseSubs(const std::vector<sub*>& dropping) {
  std::map<sub*, int> calls;  // sub reached -> calls of it among the subs reached
  for (sub* s : dropping) {
    if (calls.find(s) != calls.end()) continue;
    calls.emplace(s, 0);
    CollectCalls(s->statements, calls);
  }
  std::map<sub*, int> dropped;
  for (sub* s : dropping) ++dropped[s];
  std::vector<sub*> pending;
  for (const auto& [s, count] : calls)
    if (s->refs() > count + dropped[s]) pending.push_back(s);
  std::set<sub*> kept;
  while (!pending.empty()) {
    sub* s = pending.back();
    pending.pop_back();
    if (!kept.insert(s).second) continue;
    std::map<sub*, int> reached;
    CollectCalls(s->statements, reached);
    for (const auto& entry : reached) pending.push_back(entry.first);
  }
  std::vector<sub*> unheld;
  for (const auto& entry : calls)
    if (!kept.count(entry.first)) unheld.push_back(entry.first);
  for (sub* s : unheld) s->add_ref();
  for (sub* s : unheld) s->statements.release_all();
  for (sub* s : unheld) s->release();
  for (sub* s : dropping) s->release();
}

script::~script() {
  ReleaseSubs(subs);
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
