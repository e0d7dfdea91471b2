/*
 * Turns script text into a tree of keywords with typed values, by recursive descent over a wide
 * string. Parse starts ParseBlock, which looks at the first character of a statement and hands it
 * to the reader of constants, directives or keyword uses; a use followed by braces calls
 * ParseBlock again for its children. A keyword must be declared before its use, since the
 * declaration tells which kinds of values to read. Linked lists own the nodes, while the maps in
 * the shared state point into them for lookup, so a map entry has to go before its node does.
 */
#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptErrorHold.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/ScriptFileSource.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/utf8.h"

namespace {

constexpr wchar_t kParseEnd = 0xFFFF;

// ASCII only, which is why ReadWord can narrow an accepted character to char without loss.
bool IsParseWordChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// Constants, directives and keywords pass through here before they are stored or looked up, so
// "!Pos" declares what "POS(...)" uses.
void LowerAsciiInPlace(char* text) {
  for (; *text; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

// A value of the kind with its default (vec4: 0, 0, 0, 1).
CWVPARSE_PARAM* NewParseParamOfKind(int32_t kind) {
  switch (kind) {
    case CWVPARSE_KIND_INT: return new CWVPARSE_INT;
    case CWVPARSE_KIND_FLOAT: return new CWVPARSE_FLOAT;
    case CWVPARSE_KIND_STRING: return new CWVPARSE_STRING;
    case CWVPARSE_KIND_VEC3: return new CWVPARSE_VEC3;
    default: return new CWVPARSE_VEC4;
  }
}

bool IsLineBreakChar(wchar_t c) { return c == L'\n' || c == L'\r'; }

}  // namespace

std::string ScriptWideToAnsi(const std::wstring& text) { return fs::utf8::encode(text); }

std::wstring ScriptAnsiToWide(const std::string& text) { return fs::utf8::decode(text); }

// ---------------------------------------------------------------------------
// Tree nodes

CWVPARSE_PARAM* CWVPARSE_PARAM::Clone() const {
  // The kind decides the cast, so the node must really be of the matching struct. The bare
  // CWVPARSE_PARAM nodes that ParseTypedef makes carry a kind but no value and must not be cloned.
  CWVPARSE_PARAM* copy = nullptr;
  switch (kind) {
    case CWVPARSE_KIND_INT: {
      auto* p = new CWVPARSE_INT;
      p->value = static_cast<const CWVPARSE_INT*>(this)->value;
      copy = p;
      break;
    }
    case CWVPARSE_KIND_FLOAT: {
      auto* p = new CWVPARSE_FLOAT;
      p->value = static_cast<const CWVPARSE_FLOAT*>(this)->value;
      copy = p;
      break;
    }
    case CWVPARSE_KIND_STRING: {
      auto* p = new CWVPARSE_STRING;
      p->ansi = static_cast<const CWVPARSE_STRING*>(this)->ansi;
      p->wide = static_cast<const CWVPARSE_STRING*>(this)->wide;
      copy = p;
      break;
    }
    case CWVPARSE_KIND_VEC3: {
      auto* p = new CWVPARSE_VEC3;
      std::memcpy(p->value, static_cast<const CWVPARSE_VEC3*>(this)->value, sizeof(p->value));
      copy = p;
      break;
    }
    default: {
      auto* p = new CWVPARSE_VEC4;
      std::memcpy(p->value, static_cast<const CWVPARSE_VEC4*>(this)->value, sizeof(p->value));
      copy = p;
      break;
    }
  }
  // The copy's next stays null, so AddParam can append it without dragging the source's list
  // along.
  copy->name = name;
  return copy;
}

CWVPARSE_KEYWORD::CWVPARSE_KEYWORD(const CWVPARSE_KEYWORD& other) {
  std::memcpy(name, other.name, sizeof(name));
  for (const CWVPARSE_PARAM* p = other.params; p; p = p->next) AddParam(p->Clone());
  // Siblings are copied in this loop and deeper levels by the constructor calling itself, so the
  // recursion follows the nesting and not the length of a list.
  CWVPARSE_KEYWORD** tail = &child;
  for (const CWVPARSE_KEYWORD* c = other.child; c; c = c->next) {
    *tail = new CWVPARSE_KEYWORD(*c);
    tail = &(*tail)->next;
  }
}

CWVPARSE_KEYWORD::~CWVPARSE_KEYWORD() {
  while (params) {
    CWVPARSE_PARAM* following = params->next;
    delete params;
    params = following;
  }
  // Frees the whole child list, since the first child's destructor goes on to its siblings.
  delete child;
  CWVPARSE_KEYWORD* sibling = next;
  next = nullptr;
  while (sibling) {
    CWVPARSE_KEYWORD* following = sibling->next;
    // Cut off first, or this sibling's destructor would delete the rest of the list and leave
    // `following` dangling. Code that deletes a single node out of a list must clear next in the
    // same way.
    sibling->next = nullptr;
    delete sibling;
    sibling = following;
  }
}

// Takes ownership: the destructor deletes the parameter.
void CWVPARSE_KEYWORD::AddParam(CWVPARSE_PARAM* param) {
  CWVPARSE_PARAM** tail = &params;
  while (*tail) tail = &(*tail)->next;
  *tail = param;
}

const CWVPARSE_PARAM* CWVPARSE_KEYWORD::Param(int n) const {
  if (n < 0) return nullptr;
  const CWVPARSE_PARAM* p = params;
  for (; p && n > 0; --n) p = p->next;
  return p;
}

// ---------------------------------------------------------------------------
// Parser set-up and reports

CWVParse::CWVParse(const char* fileName, CWVParse* parent) : m_parent(parent) {
  SetNames(fileName);
  // The constructor cannot return a failure; a name that is too long is kept in m_nameTooLong and
  // reported by Parse.
  if (m_nameTooLong || !fileName) return;
  // After a failed load Parse meets the end at once and returns no tree with `error` false, the
  // same answer as for an empty file.
  if (!script_files::LoadWide(fileName, m_text)) {
    m_text.clear();
    return;
  }
  m_text += L"\r\n";
}

CWVParse::CWVParse(const wchar_t* text, size_t count, const char* sourceName, CWVParse* parent)
    : m_parent(parent) {
  SetNames(sourceName);
  if (text && count) m_text.assign(text, count);
}

CWVParse::~CWVParse() { delete m_constants; }

void CWVParse::SetNames(const char* sourceName) {
  if (!sourceName) return;
  m_fileName = sourceName;
  // 255 bytes still pass. A longer name is cut so that messages can show it, and no directory is
  // worked out.
  if (m_fileName.size() > kPathCapacity) {
    m_nameTooLong = true;
    m_fileName.resize(kPathCapacity);
    return;
  }
  std::string root = script_files::RootPath(sourceName);
  // The separator is kept: a root path "data/level.scr" gives the directory "data/".
  const size_t cut = root.find_last_of("/\\");
  // A root path without any separator leaves no directory: includes with a
  // folder part are then resolved from the file system's roots.
  m_directory = cut == std::string::npos ? std::string() : root.substr(0, cut + 1);
  if (m_directory.size() > kPathCapacity) m_nameTooLong = true;
}

namespace {
// The innermost hold of this thread. Holds form a stack through outer_, so they have to end in the
// reverse order of their creation.
thread_local ScriptErrorHold* t_scriptErrorHold = nullptr;
}  // namespace

ScriptErrorHold::ScriptErrorHold() : outer_(t_scriptErrorHold) { t_scriptErrorHold = this; }
ScriptErrorHold::~ScriptErrorHold() { t_scriptErrorHold = outer_; }
ScriptErrorHold* ScriptErrorHold::Current() { return t_scriptErrorHold; }

void CWVParse::ReportError(const char* format, ...) {
  char message[kReportBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof(message), format, args);
  va_end(args);
  // Held, the file's own line is the one that says where it went wrong.
  if (ScriptErrorHold* hold = ScriptErrorHold::Current()) {
    const int line = m_parent ? m_line : m_line - hold->GetLeadingLines();
    hold->Note("line " + std::to_string(line) + ": " + message);
    return;
  }
  // The parent goes first, so the log leads from the outermost file down to this one. The "%s"
  // keeps percent signs in the finished message from being read as a format.
  if (m_parent) m_parent->ReportError("%s", message);
  CrashLogWarning("[CWVParse] %s: in file '%s' in line %d\n", message, m_fileName.c_str(), m_line);
  CrashLogWarning("%s\n", CurrentLineText().c_str());
}

std::string CWVParse::CurrentLineText() const {
  // Get steps past the end of the text, so the position may lie beyond it.
  size_t begin = m_pos < m_text.size() ? m_pos : m_text.size();
  while (begin > 0 && !IsLineBreakChar(m_text[begin - 1])) --begin;
  size_t end = begin;
  while (end < m_text.size() && !IsLineBreakChar(m_text[end])) ++end;
  std::string line = ScriptWideToAnsi(m_text.substr(begin, end - begin));
  if (line.size() >= kReportBufferSize) line.resize(kReportBufferSize - 1);
  return line;
}

int CWVParse::IncludeDepth() const {
  // 0 for the outermost parser, 1 for a file it includes.
  int depth = 0;
  for (const CWVParse* p = m_parent; p; p = p->m_parent) ++depth;
  return depth;
}

// ---------------------------------------------------------------------------
// Reading primitives

wchar_t CWVParse::Get() {
  if (m_pos >= m_text.size()) {
    // The position moves even at the end, so that one UnGet takes back one Get everywhere. Without
    // this, putting back the end mark would return the last real character a second time.
    ++m_pos;
    return kParseEnd;
  }
  const wchar_t c = m_text[m_pos++];
  if (c == L'\n') ++m_line;
  return c;
}

void CWVParse::UnGet() {
  if (m_pos == 0) return;
  --m_pos;
  // Mirrors the count in Get. Only '\n' counts, so "\r\n" is one line.
  if (m_pos < m_text.size() && m_text[m_pos] == L'\n') --m_line;
}

// Passes blanks and both kinds of comments and stops before the next character that matters. The
// end mark is put back, so the caller sees it too.
void CWVParse::Skip() {
  for (;;) {
    const wchar_t c = Get();
    if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') continue;
    if (c != L'/') {
      UnGet();
      return;
    }
    const wchar_t d = Get();
    if (d == L'/') {
      wchar_t e = Get();
      while (e != L'\n' && e != kParseEnd) e = Get();
      if (e == kParseEnd) UnGet();
      continue;
    }
    if (d != L'*') {
      // A slash that opens no comment: both characters go back, and the caller meets the slash.
      UnGet();
      UnGet();
      return;
    }
    for (;;) {
      const wchar_t e = Get();
      // A block comment left open runs to the end of the text without a report.
      if (e == kParseEnd) {
        UnGet();
        return;
      }
      if (e != L'*') continue;
      if (Get() == L'/') break;
      UnGet();
    }
  }
}

// Reads up to 39 characters and leaves the one after the word unread. An empty word counts as
// success; callers find the fault in what they check next.
bool CWVParse::ReadWord(char (&word)[CWVPARSE_KEYWORD::kNameSize]) {
  size_t length = 0;
  for (;;) {
    const wchar_t c = Get();
    if (!IsParseWordChar(c)) {
      UnGet();
      break;
    }
    if (length == CWVPARSE_KEYWORD::kNameSize - 1) {
      UnGet();
      word[length] = '\0';
      ReportError("word limit exceeded");
      return false;
    }
    word[length++] = static_cast<char>(c);
  }
  word[length] = '\0';
  return true;
}

// ---------------------------------------------------------------------------
// Statements

CWVPARSE_KEYWORD* CWVParse::Parse(bool& error) {
  error = false;
  if (m_nameTooLong) {
    ReportError("file name too long");
    error = true;
    return nullptr;
  }
  CWVPARSE_KEYWORD* types = nullptr;
  CWVPARSE_KEYWORD* list = nullptr;
  error = !ParseBlock(types, list, true);
  // The map points into the declarations, so it is emptied before they are deleted. Constants stay
  // until the parser is destroyed.
  m_ownShared.declarations.clear();
  delete types;
  return list;
}

// `types` is a stack with the newest declaration first; its head on entry marks where this block's
// own declarations begin. Keywords are appended behind whatever `list` already holds.
bool CWVParse::ParseBlock(CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD*& list, bool topLevel) {
  CWVPARSE_KEYWORD* const outerTypes = types;
  CWVPARSE_KEYWORD** tail = &list;
  while (*tail) tail = &(*tail)->next;
  bool ok = true;
  for (bool done = false; ok && !done;) {
    Skip();
    const wchar_t c = Get();
    if (c == kParseEnd) {
      UnGet();  // an outer block sees the end too
      // Not an error: the blocks close one after another on the same end mark and the tree so far
      // is kept. The flag tells a caller who needs the whole text.
      if (!topLevel) m_endedInsideBlock = true;
      done = true;
    } else if (c == L'$') {
      ok = ParseConstDef();
    } else if (c == L'!') {
      ok = ParseDirective(types, tail);
    } else if (c == L'}') {
      if (topLevel) {
        ReportError("unexpected closing curly bracket");
        ok = false;
      }
      done = true;
    } else {
      UnGet();
      ok = ParseKeywordUse(types, tail);
    }
  }
  if (!topLevel) {
    // Declarations made inside braces end with them.
    while (types != outerTypes) {
      // The stack runs from newest to oldest, so the last entry under the name is this
      // declaration. Popping it uncovers an outer one: with "!pos(f)" outside and "!pos(v3)"
      // inside the braces, pos takes a float again after the closing brace.
      m_shared->declarations[types->name].pop_back();
      CWVPARSE_KEYWORD* following = types->next;
      // Without this the destructor would take the outer declarations along.
      types->next = nullptr;
      delete types;
      types = following;
    }
  }
  return ok;
}

// Reads "$speed(f, 2.5)" from after the dollar sign. The comma must follow the kind letter, so a
// written-out "float" is refused here, unlike in a typedef.
bool CWVParse::ParseConstDef() {
  char name[CWVPARSE_KEYWORD::kNameSize];
  if (!ReadWord(name)) {
    ReportError("error in const def");
    return false;
  }
  LowerAsciiInPlace(name);
  Skip();
  if (Get() != L'(') {
    ReportError("left bracket expected in const def");
    return false;
  }
  Skip();
  int32_t kind = 0;
  if (!ReadTypeLetter(kind)) {
    ReportError("unexpected character in typedef");
    return false;
  }
  Skip();
  if (Get() != L',') {
    ReportError("unexpected character in typedef");
    return false;
  }
  Skip();
  auto* constant = new CWVPARSE_KEYWORD;
  std::memcpy(constant->name, name, sizeof(name));
  CWVPARSE_PARAM* value = NewParseParamOfKind(kind);
  // Attached before it is read, so that deleting the constant on failure frees the value too.
  constant->AddParam(value);
  bool ok = ReadValue(value);
  if (ok) {
    Skip();
    if (Get() != L')') {
      ReportError("unexpected character in typedef");
      ok = false;
    }
  }
  if (!ok) {
    delete constant;
    return false;
  }
  constant->next = m_constants;
  m_constants = constant;
  // Entered only once the definition is complete. A second definition of a name takes over the
  // lookup, while the older node stays in m_constants until the parser goes.
  m_shared->constants[constant->name] = constant->params;
  return true;
}

bool CWVParse::ReadTypeLetter(int32_t& kind) {
  const wchar_t c = Get();
  switch (c) {
    case L'f': case L'F': kind = CWVPARSE_KIND_FLOAT; return true;
    case L'i': case L'I': case L'n': case L'N': kind = CWVPARSE_KIND_INT; return true;
    case L's': case L'S': kind = CWVPARSE_KIND_STRING; return true;
    case L'v': case L'V': break;
    default: UnGet(); return false;
  }
  // A 'v' needs its size, 3 or 4. On another character only that one is put back and the 'v' stays
  // read; both callers give up then.
  const wchar_t digit = Get();
  if (digit == L'3') {
    kind = CWVPARSE_KIND_VEC3;
    return true;
  }
  if (digit == L'4') {
    kind = CWVPARSE_KIND_VEC4;
    return true;
  }
  UnGet();
  return false;
}

bool CWVParse::ParseDirective(CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD**& tail) {
  char word[CWVPARSE_KEYWORD::kNameSize];
  if (!ReadWord(word)) {
    ReportError("error in typedef");
    return false;
  }
  LowerAsciiInPlace(word);
  Skip();
  // The include words are tested before a typedef is tried, so a keyword cannot be declared under
  // these names.
  if (std::strcmp(word, "include") == 0) {
    if (Get() != L'(') {
      ReportError("left bracket expected in include");
      return false;
    }
    Skip();
    CWVPARSE_STRING file;
    if (!ReadString(file)) return false;
    Skip();
    if (Get() != L')') {
      ReportError("right bracket expected in include");
      return false;
    }
    // An empty file name is accepted and includes nothing.
    return file.ansi.empty() || Include(file.ansi, types, tail);
  }
  if (std::strcmp(word, "include_if_int") == 0) return ParseConditionalInclude(false, word, types, tail);
  if (std::strcmp(word, "include_if_float") == 0) return ParseConditionalInclude(true, word, types, tail);
  return ParseTypedef(word, types);
}

bool CWVParse::ParseTypedef(const char* name, CWVPARSE_KEYWORD*& types) {
  if (Get() != L'(') {
    ReportError("left bracket expected in typedef");
    return false;
  }
  auto* declaration = new CWVPARSE_KEYWORD;
  // The name array starts zeroed and its last byte is not written, so the copy stays terminated.
  std::strncpy(declaration->name, name, sizeof(declaration->name) - 1);
  // Blanks and comments may stand around the letters: "!pos( v3, f )".
  for (bool first = true;; first = false) {
    Skip();
    // An empty list is accepted in the first round only: "!mark()" declares a keyword without
    // parameters, while "!mark(f,)" fails on the missing letter.
    if (first && Get() == L')') break;
    if (first) UnGet();
    int32_t kind = 0;
    if (!ReadTypeLetter(kind)) {
      ReportError("unexpected character in typedef");
      delete declaration;
      return false;
    }
    // A declaration needs kinds and no values. From "(float, v3)" the 'f' gives a float, "loat" is
    // passed over up to the comma, and "v3" gives a vector.
    declaration->AddParam(new CWVPARSE_PARAM(kind));
    // The rest of a written-out kind ("float", "int", "string") is ignored.
    wchar_t c = Get();
    while (c != L',' && c != L')' && c != kParseEnd) c = Get();
    if (c == L')') break;
    if (c == kParseEnd) {
      UnGet();
      ReportError("unexpected character in typedef");
      delete declaration;
      return false;
    }
  }
  declaration->next = types;
  types = declaration;
  // The list owns the declaration and the map only finds it. Both must gain it together, because
  // the end of a block pops one entry for each node it deletes.
  m_shared->declarations[declaration->name].push_back(declaration);
  return true;
}

bool CWVParse::ParseKeywordUse(CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD**& tail) {
  char name[CWVPARSE_KEYWORD::kNameSize];
  if (!ReadWord(name)) {
    ReportError("error in call");
    return false;
  }
  LowerAsciiInPlace(name);
  // A name whose declarations have all ended with their blocks is still in the map with an empty
  // vector, so being found is not enough.
  const auto found = m_shared->declarations.find(name);
  const CWVPARSE_KEYWORD* declaration =
      found == m_shared->declarations.end() || found->second.empty() ? nullptr : found->second.back();
  if (!declaration) {
    ReportError("unknown keyword %s", name);
    return false;
  }
  Skip();
  if (Get() != L'(') {
    ReportError("opening bracket expected");
    return false;
  }
  auto* keyword = new CWVPARSE_KEYWORD;
  std::memcpy(keyword->name, name, sizeof(name));
  *tail = keyword;  // the list owns it from here, also on failure
  tail = &keyword->next;
  // The declaration fixes kinds, order and count. After "!size(i, f)", "size(3)" fails with "comma
  // expected" and "size(3, 1.5, 2)" with "closing bracket expected".
  for (const CWVPARSE_PARAM* declared = declaration->params; declared; declared = declared->next) {
    Skip();
    if (declared != declaration->params) {
      if (Get() != L',') {
        ReportError("comma expected");
        return false;
      }
      Skip();
    }
    CWVPARSE_PARAM* value = NewParseParamOfKind(declared->kind);
    keyword->AddParam(value);
    if (!ReadValue(value)) return false;
  }
  Skip();
  if (Get() != L')') {
    ReportError("closing bracket expected");
    return false;
  }
  Skip();
  const wchar_t c = Get();
  if (c == L'{') {
    // Checked before going deeper, since ParseBlock and this method call each other and use stack
    // at each level. 256 open blocks pass, the next is refused.
    if (m_blockDepth >= kMaxBlockDepth) {
      ReportError("block nesting limit exceeded");
      return false;
    }
    ++m_blockDepth;
    const bool ok = ParseBlock(types, keyword->child, false);
    --m_blockDepth;
    return ok;
  }
  // Reported but forgiven: the semicolon is used up and parsing goes on.
  if (c == L';') {
    ReportError("its not c!");
    return true;
  }
  // The character belongs to the next statement or closes the outer block, so ParseBlock has to
  // see it.
  UnGet();
  return true;
}
