/*
 * Turns script text into a script object by recursive descent. ParseText() hands a new script to a
 * parse_context, which owns it until take_script() and tracks the open blocks, and grammar::run()
 * fills it while looking one token ahead. A name visible in the scopes arrives as a variable
 * token, so the order of inserting names, opening or closing levels and calling advance() decides
 * what the next name means. A failure sets status_ or the context's error flag, and both must be
 * clear before the script is handed out.
 */
#include "scripting/Expressions/Grammar.h"

#include <new>

#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/GrammarRules.h"

namespace parser {

namespace {

// The range tests here and in IsVariable() need the token codes from bool to string to stay
// contiguous.
bool IsTypeKeyword(int token) { return token >= kTokTypeBool && token <= kTokTypeString; }
bool IsVariable(int token) { return token >= kTokVarBool && token <= kTokVarString; }
bool IsString(int token) { return token == kTokShortString || token == kTokLongString; }

// Takes over the reference to bound even when allocation fails, so callers do not release it
// afterwards. The cast is unchecked: T has to match bound's result type, which MakeVariable() sees
// to.
template <class T>
variable* MakeVar(const char* name, uint8_t kind, node_exp* bound) {
  auto* v = make<var<T>>(name, kind, static_cast<node_expr<T>*>(bound));
  if (!v) bound->release();
  return v;
}

}  // namespace

// The cast must go through the exact var<T>, because that is the type that joins variable and
// node_exp. A tag outside the listed ones is treated as a string.
node_exp* VariableNode(variable* v) {
  switch (v->type) {
    case kBool: return static_cast<var<bool>*>(v);
    case kInt: return static_cast<var<int32_t>*>(v);
    case kFloat: return static_cast<var<float>*>(v);
    case kVec3: return static_cast<var<vec3>*>(v);
    case kVec4: return static_cast<var<vec4>*>(v);
    case kMtx44: return static_cast<var<mtx44>*>(v);
    default: return static_cast<var<string>*>(v);
  }
}

variable* MakeVariable(const char* name, uint8_t kind, node_exp* bound) {
  switch (bound->result_type()) {
    case kBool: return MakeVar<bool>(name, kind, bound);
    case kInt: return MakeVar<int32_t>(name, kind, bound);
    case kFloat: return MakeVar<float>(name, kind, bound);
    case kVec3: return MakeVar<vec3>(name, kind, bound);
    case kVec4: return MakeVar<vec4>(name, kind, bound);
    case kMtx44: return MakeVar<mtx44>(name, kind, bound);
    default: return MakeVar<string>(name, kind, bound);
  }
}

// ---- parse_context ----------------------------------------------------------

parse_context::~parse_context() {
  // The block pointers are borrowed from lists inside the script's subs, so they are dropped
  // before the script's reference. After take_script() the pointer is null and nothing is
  // released.
  clear_levels();
  if (script_) script_->release();
}

script* parse_context::take_script() {
  script* s = script_;
  script_ = nullptr;
  return s;
}

// Levels run from 0 to 23: at level 22 one more opens, at 23 the call is refused and level stays
// as it was, so a failed open needs no close. The list is borrowed, not owned.
bool parse_context::open_level(node_list* block) {
  if (level >= kMaxLevel) {
    CrashLog("[ERROR PARSER '%s'] too many nesting levels!\n", script_->path.c_str());
    error = true;
    return false;
  }
  blocks[static_cast<std::size_t>(++level)] = block;
  return true;
}

// Emptying the scope lets the next block at this depth start without the old names. Level 0 is
// emptied but stays the current level.
void parse_context::close_level() {
  scopes[level].clear();
  blocks[static_cast<std::size_t>(level)] = nullptr;
  if (level > 0) --level;
}

void parse_context::clear_levels() {
  for (symbol_table& scope : scopes) scope.clear();
  for (node_list*& block : blocks) block = nullptr;
  level = 0;
  current_sub = nullptr;
}

// Searches from the innermost block outwards, so an inner declaration hides an outer one of the
// same name, and the script's exported names come last.
variable* parse_context::find_visible(const char* name) {
  for (int l = level; l >= 0; --l)
    if (variable* v = scopes[l].find_ref(name, kAnyType)) return v;
  return script_ ? script_->find_exported(name) : nullptr;
}

// ---- entry points -------------------------------------------------------------

int Parse(scanner& tokens, parse_context& context) { return grammar(tokens, context).run(); }

void ImportScript(const char* path, parse_context& context) {
  script* self = context.target();
  // find_import() returns a counted reference. Here it matters only that the path is already
  // imported, so the reference is given straight back.
  if (script* known = self->find_import(path)) {
    known->release();
    return;
  }
  script* loaded = context.source ? context.source->load(path, context) : nullptr;
  if (!loaded) {
    if (!context.failure_told)
      CrashLog("[ERROR PARSER '%s'] Cannot find import file '%s'", self->path.c_str(), path);
    context.error = true;
    return;
  }
  // An earlier import the new one brings along would be searched twice.
  for (auto it = self->imports.begin(); it != self->imports.end();) {
    // With A imported first and then a B that itself imports A, A leaves this script's list and
    // stays reachable through B. Both the reference from the lookup and the one held by the list
    // are released.
    if (script* inner = loaded->find_import((*it)->path.c_str())) {
      inner->release();
      (*it)->release();
      it = self->imports.erase(it);
    } else {
      ++it;
    }
  }
  self->imports.push_back(loaded);
}

script* ParseText(const char* path, const char* text, uint32_t length, script_source* imports) {
  script* fresh = new (std::nothrow) script(path);
  if (!fresh) return nullptr;
  // From here the context owns the script, so the null return below frees it when the context goes
  // out of scope. The scanner is declared after the context it points to and is therefore
  // destroyed first.
  parse_context context(fresh, imports);
  scanner tokens(&context);
  // Parse() can return 0 with the error flag set, as an unknown sub or too deep nesting changes
  // only the flag, so both are tested.
  const bool parsed = tokens.set_text(text, length) && Parse(tokens, context) == 0 && !context.error;
  if (!parsed) {
    if (!context.failure_told) CrashLog("[ERROR PARSER '%s'] syntax error\n", fresh->path.c_str());
    return nullptr;
  }
  // Exported names are gathered from level 0 and must be taken before clear_levels() empties that
  // scope.
  context.scopes[0].collect_exported(fresh->exported);
  context.clear_levels();
  return context.take_script();
}

// ---- tokens and failure -------------------------------------------------------

void grammar::advance() {
  // The old value is wiped first, so whatever is needed from a token must be copied or taken
  // before this call.
  value_.clear();
  token_ = tokens_.next(value_);
}

// Checks the token without consuming it, which leaves the caller free to change scopes before
// advance() reads the next one.
bool grammar::expect(int token) {
  if (at(token)) return true;
  syntax_error();
  return false;
}

// A name that is already visible is scanned as a variable, so a shadowing declaration or a named
// argument can arrive in either form.
bool grammar::at_name() const { return at(kTokName) || IsVariable(token_); }

string grammar::take_name() {
  // The token's reference to the variable is taken over here and released once the name has been
  // copied.
  if (variable* v = value_.take_var()) {
    string name(v->name);
    v->release();
    return name;
  }
  return value_.text;
}

void grammar::syntax_error() {
  // Only the first failure is logged; the callers that unwind after it may report again without
  // effect.
  if (failed()) return;
  CrashLog("%s at '%s' (line: %i)\n", "syntax error", tokens_.token_text(), tokens_.line());
  status_ = 1;
}

void grammar::out_of_memory() {
  if (failed()) return;
  CrashLog("%s at '%s' (line: %i)\n", "memory exhausted", tokens_.token_text(), tokens_.line());
  status_ = 2;
}

void grammar::nesting_error() {
  if (failed()) return;
  CrashLog("[ERROR PARSER '%s'] too many nesting levels!\n", context_.target()->path.c_str());
  context_.error = true;
}

// ---- statements ---------------------------------------------------------------

int grammar::run() {
  // The rules expect token_ to hold their first token, so one is read before the first rule runs.
  advance();
  imports();
  while (!failed() && !at(kTokEnd)) {
    if (at(kTokSub))
      sub_definition();
    else
      declaration();
  }
  return status_;
}

void grammar::imports() {
  while (!failed() && at(kTokImport)) {
    advance();
    if (!IsString(token_)) return syntax_error();
    const string path = value_.text;
    advance();
    ImportScript(path.c_str(), context_);
  }
}

void grammar::declaration() {
  if (at(kTokExtern)) return extern_declaration();
  uint8_t flags = 0;
  while (at(kTokExport)) {
    flags = variable::kExported;
    advance();
  }
  variable* v = typed_definition();
  if (!v) return;
  if (!at(';')) {
    v->release();
    return syntax_error();
  }
  // typed_definition() also serves sub parameters and marks its result as one, so a declaration
  // sets its own kind.
  v->kind = kDeclared;
  v->flags = flags;
  // Inserted after its expression was parsed, so in "float x = x + 1.0;" the right-hand x is an
  // outer one, and before advance(), so the next token can already see the new name.
  context_.scopes[context_.level].insert(v);
  advance();
}

variable* grammar::typed_definition() {
  if (!IsTypeKeyword(token_)) {
    syntax_error();
    return nullptr;
  }
  // The offset from the first type keyword is used as the type tag, so the keywords and the tags
  // must keep the same order.
  const auto type = static_cast<uint8_t>(token_ - kTokTypeBool);
  advance();
  if (!at_name()) {
    syntax_error();
    return nullptr;
  }
  const string name = take_name();
  advance();
  if (!expect('=')) return nullptr;
  advance();
  node_exp* bound = expression();
  if (!bound) return nullptr;
  // No conversion is made: "float x = 1;" fails because the literal is an int.
  if (bound->result_type() != type) {
    bound->release();
    syntax_error();
    return nullptr;
  }
  // Read before MakeVariable() takes bound over. With a bound to a literal (1), b = a + a costs 1
  // + 1 + 1 = 3 and c = b + b costs 1 + 3 + 3 = 7, so chained variables reach the limit although
  // the text stays short.
  const uint64_t evaluations = cost(bound);
  variable* v = MakeVariable(name.c_str(), kParameter, bound);
  if (!v) out_of_memory();
  // Reading the variable evaluates what it is bound to.
  if (v) costs_[VariableNode(v)] = evaluations;
  return v;
}

// No extern interface is linked in this game: the declaration is read whole
// so its line names what it asked for, and then it fails.
void grammar::extern_declaration() {
  advance();
  while (at(kTokExport)) advance();
  if (!IsTypeKeyword(token_)) return syntax_error();
  advance();
  if (!at_name()) return syntax_error();
  const string declared = take_name();
  string host = declared;
  advance();
  if (at('=')) {
    advance();
    if (!at_name()) return syntax_error();
    host = take_name();
    advance();
    if (!at(';')) {
      // Parsed just to check its form and its int type, then released.
      node_exp* argument = expression();
      if (!argument) return;
      const bool is_int = argument->result_type() == kInt;
      argument->release();
      if (!is_int) return syntax_error();
    }
  }
  if (!expect(';')) return;
  CrashLog("[ERROR PARSER '%s'] var '%s = %s' declared as extern and no extern interface linked!\n",
           context_.target()->path.c_str(), declared.c_str(), host.c_str());
  context_.error = true;
}

void grammar::sub_definition() {
  advance();
  if (!at(kTokName)) return syntax_error();
  const string name = value_.text;
  advance();
  if (!expect('(')) return;
  sub* fresh = new (std::nothrow) sub(name.c_str());
  if (!fresh) return out_of_memory();
  // Registered at its header, so its own body may call it.
  context_.target()->subs.push_back(fresh);
  context_.current_sub = fresh;
  // Opened before the first parameter is read, so parameters share one scope with the top of the
  // body and a later default can use an earlier parameter. The script already owns the sub, so an
  // error return needs no cleanup; levels left open are reset with the context.
  if (!context_.open_level(&fresh->statements)) return;
  advance();
  while (!failed() && !at(')')) {
    variable* parameter = typed_definition();
    if (!parameter) return;
    context_.scopes[context_.level].insert(parameter);
    if (!at(',')) break;
    advance();
  }
  if (!expect(')')) return;
  advance();
  if (!expect('{')) return;
  advance();
  statements();
  if (failed() || !expect('}')) return;
  context_.close_level();
  // Folding waits for the complete body, and a failed parse returns before reaching it.
  for (list_cell* c = fresh->statements.head(); c; c = c->next) static_cast<node_statement*>(c->value)->fold(false);
  context_.current_sub = nullptr;
  advance();
}

void grammar::statements() {
  while (!failed() && !at('}')) {
    if (at(kTokEnd)) return syntax_error();
    statement();
  }
}

void grammar::statement() {
  if (at(kTokExport) || at(kTokExtern) || IsTypeKeyword(token_)) return declaration();
  if (at(kTokCall)) return call_statement();
  if (at(kTokIf)) return if_statement();
  if (at(kTokName)) return function_entry();
  syntax_error();
}

// Takes over the statement's reference: the list keeps it, or it is released on failure. The
// current level needs a list, which holds because statements are parsed only after open_level()
// has set one.
bool grammar::append(node_statement* statement) {
  if (context_.blocks[static_cast<std::size_t>(context_.level)]->append(statement)) return true;
  statement->release();
  out_of_memory();
  return false;
}

// The level opens before the block's first token is read, and closes before
// the token after its "}", so that token no longer sees the block's names.
void grammar::block_into(node_list* list) {
  if (!expect('{') || !context_.open_level(list)) return;
  advance();
  statements();
  if (failed() || !expect('}')) return;
  context_.close_level();
  advance();
}

void grammar::call_statement() {
  advance();
  if (!at(kTokName)) return syntax_error();
  const string name = value_.text;
  // The sub must be registered by now, so a call cannot name one that this script defines further
  // down.
  sub* target = context_.target()->find_sub(name.c_str());
  if (!target) {
    CrashLog("[ERROR PARSER] unknown subtree '%s'\n", name.c_str());
    context_.error = true;
    return;
  }
  node_call* call = make<node_call>(target);
  if (!call) {
    target->release();
    return out_of_memory();
  }
  // Once appended, the call belongs to the block, so the error returns below leave it there and
  // the caller's pointer stays usable.
  if (!append(call)) return;
  advance();
  if (!expect('(')) return;
  advance();
  while (!failed() && !at(')')) {
    call_argument(call);
    if (failed() || !at(',')) break;
    advance();
  }
  if (!expect(')')) return;
  advance();
  if (!expect(';')) return;
  advance();
}

void grammar::call_argument(node_call* call) {
  if (!at_name()) return syntax_error();
  const string name = take_name();
  advance();
  if (!expect('=')) return;
  advance();
  node_exp* bound = expression();
  if (!bound) return;
  variable* argument = MakeVariable(name.c_str(), kParameter, bound);
  if (!argument) return out_of_memory();
  call->arguments.insert(argument);
}

void grammar::if_statement() {
  advance();
  if (!expect('(')) return;
  advance();
  node_exp* condition = expression();
  if (!condition) return;
  if (condition->result_type() != kBool || !at(')')) {
    condition->release();
    return syntax_error();
  }
  advance();
  node_if* branch = make<node_if>(static_cast<node_expr<bool>*>(condition));
  if (!branch) {
    condition->release();
    return out_of_memory();
  }
  if (!append(branch)) return;
  block_into(&branch->statements);
  if (failed() || !at(kTokElse)) return;
  advance();
  if (at('{')) return block_into(&branch->else_statements);
  if (!at(kTokIf)) return syntax_error();
  // "else if" gets a level of its own so that the nested if is appended to else_statements. With
  // the outer if at level 1, the nested if sits at level 2 and its block at level 3, so long
  // chains use up levels.
  if (!context_.open_level(&branch->else_statements)) return;
  if_statement();
  if (!failed()) context_.close_level();
}

void grammar::function_entry() {
  node_function* entry = make<node_function>(value_.text.c_str());
  if (!entry) return out_of_memory();
  if (!append(entry)) return;
  advance();
  if (!expect('(')) return;
  advance();
  while (!failed() && !at(')')) {
    node_exp* parameter = expression();
    if (!parameter) return;
    if (!entry->parameters.append(parameter)) {
      parameter->release();
      return out_of_memory();
    }
    if (!at(',')) break;
    advance();
  }
  if (!expect(')')) return;
  advance();
  // An entry ends in ";", in a block, or in "=" and a string. The string form takes no ";" after
  // it.
  if (at(';')) return advance();
  if (at('{')) return block_into(&entry->statements);
  if (!expect('=')) return;
  advance();
  if (!IsString(token_)) return syntax_error();
  entry->text = value_.text;
  advance();
}

}  // namespace parser
