// Value readers and includes of the configuration-script reader.
#include <cmath>
#include <cstring>

#include "foundation/ConfigScriptParser.h"

namespace {

constexpr wchar_t kValueEnd = 0xFFFF;
// Longer text from a string variable is cut to this many characters; literals and constants are
// not.
constexpr size_t kStringVariableLimit = 255;

bool IsValueWordChar(wchar_t c) {
  return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_';
}

bool IsValueDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// Characters that may end a number.
bool IsNumberSeparator(wchar_t c) {
  // The comparison operators are not among these, so an operand needs a blank before one: 3 >= 2
  // reads, 3>= 2 fails on the first number.
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L')' || c == L',' || c == L']';
}

void LowerValueName(char* text) {
  for (; *text; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

const char* const kVecOrdinals[] = {"1st", "2nd", "3rd", "4th"};

}  // namespace

bool CWVParse::NoResolver(const char* name) {
  ReportError("variable callback not specified: unable to read '%s' variable!\n", name);
  return false;
}

const CWVPARSE_PARAM* CWVParse::FindConstant(const char* name) const {
  const auto found = m_shared->constants.find(name);
  return found == m_shared->constants.end() ? nullptr : found->second;
}

// Reads a constant's name at the current place (possibly empty) and finds it.
bool CWVParse::ReadConstantName(char (&word)[CWVPARSE_KEYWORD::kNameSize], const CWVPARSE_PARAM*& constant) {
  // False means that no word could be read. An unknown name returns true with a null constant and
  // leaves the choice to the caller: the int, float and string readers substitute a value, the
  // vector reader fails.
  if (!ReadWord(word)) return false;
  LowerValueName(word);
  constant = FindConstant(word);
  return true;
}

// The casts rely on kind naming the parameter's real type. Any kind not listed is read as four
// floats, so a new kind needs its own case before it gets here.
bool CWVParse::ReadValue(CWVPARSE_PARAM* param) {
  switch (param->kind) {
    case CWVPARSE_KIND_INT: return ReadInt(*static_cast<CWVPARSE_INT*>(param));
    case CWVPARSE_KIND_FLOAT: return ReadFloat(*static_cast<CWVPARSE_FLOAT*>(param));
    case CWVPARSE_KIND_STRING: return ReadString(*static_cast<CWVPARSE_STRING*>(param));
    case CWVPARSE_KIND_VEC3: return ReadVec(*param, static_cast<CWVPARSE_VEC3*>(param)->value, 3);
    default: return ReadVec(*param, static_cast<CWVPARSE_VEC4*>(param)->value, 4);
  }
}

// No conversion takes place: an int constant for a float parameter fails, while an unknown name
// only warns and gives 0.
template <class Param>
bool CWVParse::ReadNamedConstant(Param& param, const char* typeName) {
  char name[CWVPARSE_KEYWORD::kNameSize];
  const CWVPARSE_PARAM* constant = nullptr;
  if (!ReadConstantName(name, constant)) return false;
  if (!constant) {
    ReportError("WARNING unknown const name '%s'", name);
    param.value = {};
    return true;
  }
  if (constant->kind != param.kind) {
    ReportError("'%s' const type != '%s'", name, typeName);
    return false;
  }
  param.value = static_cast<const Param*>(constant)->value;
  return true;
}

// Accepts %name, digits with an optional minus, or a constant name. Leading blanks are not skipped
// here, so a caller runs Skip first; the character after a number is left unread for the caller to
// check.
bool CWVParse::ReadInt(CWVPARSE_INT& param) {
  char name[CWVPARSE_KEYWORD::kNameSize];
  wchar_t c = Get();
  if (c == L'%') {
    if (!ReadWord(name)) return false;
    if (!m_resolvers.intVar) return NoResolver(name);
    param.name = name;
    if (m_resolvers.intVar(param.value, name)) return true;
    ReportError("int variable '%s' not found!\n", name);
    return false;
  }
  const bool negative = c == L'-';
  if (negative) {
    Skip();
    c = Get();
  }
  if (IsValueDigit(c)) {
    // Wraps like the 32-bit original, without signed overflow.
    uint32_t value = 0;
    for (; IsValueDigit(c); c = Get()) value = value * 10u + static_cast<uint32_t>(c - L'0');
    UnGet();
    if (!IsNumberSeparator(c)) {
      ReportError("invalid termination of integer");
      return false;
    }
    // Negating in unsigned keeps the wrap defined: for -5, 0 - 5 is 4294967291, which converts to
    // -5. An unsigned 4294967295 gives -1.
    param.value = static_cast<int32_t>(negative ? 0u - value : value);
    return true;
  }
  // Puts back the first character of a possible constant name. After a minus sign only digits are
  // accepted, so -name is an error.
  UnGet();
  if (negative) {
    ReportError("expected number");
    return false;
  }
  return ReadNamedConstant(param, "int");
}

bool CWVParse::ReadFloat(CWVPARSE_FLOAT& param) {
  char name[CWVPARSE_KEYWORD::kNameSize];
  wchar_t c = Get();
  if (c == L'%') {
    if (!ReadWord(name)) return false;
    int component = 0;
    char member[CWVPARSE_KEYWORD::kNameSize];
    // A suffix picks a component: %pos.x passes 'x', 120, to the callback, and no suffix passes 0.
    // Only the first character of the suffix counts.
    if (Get() == L'.') {
      if (!ReadWord(member)) return false;
      component = static_cast<unsigned char>(member[0]);
    } else {
      UnGet();
    }
    if (!m_resolvers.floatVar) return NoResolver(name);
    param.name = name;
    param.selector = component;
    if (m_resolvers.floatVar(param.value, name, component)) return true;
    ReportError("float variable '%s' not found!\n", name);
    // Unlike a missing int or string variable, a missing float reads as 0 and parsing goes on.
    param.value = 0.0f;
    return true;
  }
  const bool negative = c == L'-';
  if (negative) {
    Skip();
    c = Get();
  }
  if (IsValueDigit(c) || c == L'.') {
    // Integer and fraction digits form one whole number, divided once at the end.
    long double whole = 0.0L;
    int digits = 0;
    int fraction = 0;
    // For 12.50 whole becomes 1250 and fraction 2, and 1250 / 100 gives 12.5. Counting digits on
    // both sides lets .5 and 5. pass but rejects a lone point. Exponents are not read: 1e5 stops
    // at the e and fails.
    for (; IsValueDigit(c); c = Get(), ++digits) whole = whole * 10.0L + static_cast<long double>(c - L'0');
    if (c == L'.') {
      c = Get();
      for (; IsValueDigit(c); c = Get(), ++digits, ++fraction) {
        whole = whole * 10.0L + static_cast<long double>(c - L'0');
      }
    }
    UnGet();
    if (digits == 0) {
      ReportError("expected number");
      return false;
    }
    if (!IsNumberSeparator(c)) {
      ReportError("invalid termination of float");
      return false;
    }
    const long double value = whole / std::pow(10.0L, static_cast<long double>(fraction));
    param.value = static_cast<float>(negative ? -value : value);
    return true;
  }
  UnGet();
  if (negative) {
    ReportError("expected number");
    return false;
  }
  return ReadNamedConstant(param, "float");
}

bool CWVParse::ReadString(CWVPARSE_STRING& param) {
  char name[CWVPARSE_KEYWORD::kNameSize];
  const wchar_t c = Get();
  if (c == L'"') return ReadStringLiteral(param);
  if (c == L'%') {
    if (!ReadWord(name)) return false;
    if (!m_resolvers.stringVar) return NoResolver(name);
    std::wstring text;
    if (!m_resolvers.stringVar(text, name)) {
      ReportError("string variable '%s' not found!\n", name);
      return false;
    }
    if (text.size() > kStringVariableLimit) text.resize(kStringVariableLimit);
    param.name = name;
    param.wide = text;
    param.ansi = ScriptWideToAnsi(text);
    return true;
  }
  UnGet();
  const CWVPARSE_PARAM* constant = nullptr;
  if (!ReadConstantName(name, constant)) return false;
  if (!constant) {
    ReportError("WARNING unknown const name '%s'", name);
    param.wide = L"???parser error???";
    param.ansi = "???parser error???";
    return true;
  }
  if (constant->kind != CWVPARSE_KIND_STRING) {
    ReportError("'%s' const type != 'string'", name);
    return false;
  }
  param.wide = static_cast<const CWVPARSE_STRING*>(constant)->wide;
  param.ansi = static_cast<const CWVPARSE_STRING*>(constant)->ansi;
  return true;
}

// The caller has already consumed the opening quote. An unescaped line break is kept as part of
// the text.
bool CWVParse::ReadStringLiteral(CWVPARSE_STRING& param) {
  m_buffer.clear();
  for (;;) {
    wchar_t c = Get();
    if (c == L'\\') {
      c = Get();
      if (c == L'n') {
        m_buffer += L"\r\n";
        continue;
      }
      if (c == L't') {
        m_buffer += L'\t';
        continue;
      }
      // An escaped line break keeps one character of the pair.
      if (c == L'\r' || c == L'\n') {
        const wchar_t pair = c == L'\r' ? L'\n' : L'\r';
        // A backslash before CR LF appends only LF, before LF CR only CR. After a lone break the
        // character just read goes back.
        if (Get() == pair) {
          c = pair;
        } else {
          UnGet();
        }
      }
      // Other escaped characters stand for themselves, so an escaped quote does not end the
      // literal. An end marker after the backslash falls through to the error below.
      if (c != kValueEnd) {
        m_buffer += c;
        continue;
      }
    }
    if (c == kValueEnd) {
      UnGet();
      ReportError("expected ending \"");
      return false;
    }
    if (c == L'"') break;
    m_buffer += c;
  }
  param.wide = m_buffer;
  param.ansi = ScriptWideToAnsi(m_buffer);
  return true;
}

// The array must have room for count floats, 3 or 4. The bracket form writes them one at a time,
// so a failure at the third leaves the first two overwritten.
bool CWVParse::ReadVec(CWVPARSE_PARAM& param, float* values, int count) {
  Skip();
  const wchar_t c = Get();
  if (c == L'[') {
    for (int i = 0; i < count; ++i) {
      Skip();
      CWVPARSE_FLOAT component;
      if (!ReadFloat(component)) {
        ReportError("invalid %s float in vec%d", kVecOrdinals[i], count);
        return false;
      }
      values[i] = component.value;
      Skip();
      const wchar_t after = Get();
      if (i + 1 < count && after != L',') {
        UnGet();
        ReportError("comma after %s float missed in vec%d", kVecOrdinals[i], count);
        return false;
      }
      if (i + 1 == count && after != L']') {
        UnGet();
        ReportError(count == 3 ? "right closing bracket missed in vec3" : "right closing bracket in vec4 missed");
        return false;
      }
    }
    return true;
  }
  char name[CWVPARSE_KEYWORD::kNameSize];
  if (c == L'%') {
    if (!ReadWord(name)) return false;
    const bool haveResolver = count == 3 ? static_cast<bool>(m_resolvers.vec3Var) : static_cast<bool>(m_resolvers.vec4Var);
    if (!haveResolver) return NoResolver(name);
    param.name = name;
    float found[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    const bool ok = count == 3 ? m_resolvers.vec3Var(found, name) : m_resolvers.vec4Var(found, name);
    if (!ok) {
      ReportError("vec%d variable '%s' not found!\n", count, name);
      // Clears whatever a failing callback may have written, so the vector reads as zeros.
      std::memset(found, 0, sizeof(found));
    }
    std::memcpy(values, found, sizeof(float) * static_cast<size_t>(count));
    return true;
  }
  UnGet();
  const CWVPARSE_PARAM* constant = nullptr;
  if (IsValueWordChar(c)) {
    if (!ReadConstantName(name, constant)) return false;
    const int32_t wanted = count == 3 ? CWVPARSE_KIND_VEC3 : CWVPARSE_KIND_VEC4;
    if (constant && constant->kind != wanted) {
      ReportError("'%s' const type != 'vec%d'", name, count);
      return false;
    }
    if (constant) {
      const float* source = count == 3 ? static_cast<const CWVPARSE_VEC3*>(constant)->value
                                       : static_cast<const CWVPARSE_VEC4*>(constant)->value;
      std::memcpy(values, source, sizeof(float) * static_cast<size_t>(count));
      return true;
    }
  }
  ReportError("vec%d wrong syntax or const name", count);
  return false;
}

// ---------------------------------------------------------------------------
// Includes

bool CWVParse::ReadOperator(int& op) {
  const wchar_t first = Get();
  const wchar_t second = Get();
  if (first == L'=' || first == L'!') {
    if (second != L'=') {
      UnGet();
      return false;
    }
    op = first == L'=' ? 1 : 2;
    return true;
  }
  if (first != L'>' && first != L'<') {
    UnGet();
    UnGet();
    return false;
  }
  if (second == L'=') {
    op = first == L'>' ? 5 : 6;
    return true;
  }
  UnGet();
  op = first == L'>' ? 3 : 4;
  return true;
}

// Reads (a op b, file) and includes the file when the comparison holds. The whole directive is
// read even when it does not, so a malformed file argument fails either way.
bool CWVParse::ParseConditionalInclude(bool floats, const char* directive, CWVPARSE_KEYWORD*& types,
                                       CWVPARSE_KEYWORD**& tail) {
  if (Get() != L'(') {
    ReportError("left bracket expected in '%s'", directive);
    return false;
  }
  // A long double holds every 32-bit integer exactly; a float would make 16777217 equal to
  // 16777216.
  long double operands[2] = {0.0L, 0.0L};
  int op = 0;
  for (int i = 0; i < 2; ++i) {
    Skip();
    CWVPARSE_INT intValue;
    CWVPARSE_FLOAT floatValue;
    if (floats ? !ReadFloat(floatValue) : !ReadInt(intValue)) {
      ReportError("int expected in '%s'", directive);
      return false;
    }
    operands[i] = floats ? static_cast<long double>(floatValue.value) : static_cast<long double>(intValue.value);
    Skip();
    if (i == 0 && !ReadOperator(op)) {
      ReportError("operator expected in '%s'", directive);
      return false;
    }
  }
  if (Get() != L',') {
    ReportError("comma expected in '%s'", directive);
    return false;
  }
  Skip();
  CWVPARSE_STRING file;
  if (!ReadString(file)) {
    ReportError("string expected in '%s'", directive);
    return false;
  }
  Skip();
  if (Get() != L')') {
    ReportError("right bracket expected in '%s'", directive);
    return false;
  }
  const long double a = operands[0];
  const long double b = operands[1];
  const bool holds = (op == 1 && a == b) || (op == 2 && a != b) || (op == 3 && a > b) || (op == 4 && a < b) ||
                     (op == 5 && a >= b) || (op == 6 && a <= b);
  // A false comparison or an empty file name is a success that adds nothing.
  return !holds || file.ansi.empty() || Include(file.ansi, types, tail);
}

// Parses another file with a child parser and links its keywords in at tail. The limits are
// checked before the child parses anything.
bool CWVParse::Include(const std::string& name, CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD**& tail) {
  const std::string path = name.find_first_of("/\\") != std::string::npos ? m_directory + name : name;
  if (path.size() > kIncludePathCapacity) {
    ReportError("include path too long");
    return false;
  }
  // Only the chain of open includes is searched, starting with this file, so a file may be
  // included twice in sequence but not from within itself.
  for (const CWVParse* p = this; p; p = p->m_parent) {
    if (p->m_fileName == path) {
      ReportError("recursive include of '%s'", path.c_str());
      return false;
    }
  }
  if (IncludeDepth() >= kMaxIncludeDepth) {
    ReportError("include depth limit exceeded");
    return false;
  }
  // Counted in the shared state, so the limit covers the whole include tree and not one file.
  if (++m_shared->includes > kMaxIncludes) {
    ReportError("include count limit exceeded");
    return false;
  }
  CWVParse included(path.c_str(), this);
  m_shared->includedChars += included.m_text.size();
  if (m_shared->includedChars > kMaxIncludedChars) {
    ReportError("included text limit exceeded");
    return false;
  }
  // Handed over before ParseBlock, so the child finds the constants defined so far, uses the same
  // callbacks and goes on from the current block depth.
  included.m_shared = m_shared;
  included.m_resolvers = m_resolvers;
  included.m_blockDepth = m_blockDepth;
  included.m_constants = m_constants;
  // One parser holds the list at a time. There must be no early return from here to the hand-back
  // below, or the constants would stay with the child.
  m_constants = nullptr;
  CWVPARSE_KEYWORD* list = nullptr;
  bool ok = true;
  if (included.m_nameTooLong) {
    included.ReportError("file name too long");
    ok = false;
  } else {
    ok = included.ParseBlock(types, list, true);
  }
  // The includer continues with its constants plus the included file's
  // (moved, not copied: the shared index points into them).
  m_constants = included.m_constants;
  included.m_constants = nullptr;
  *tail = list;
  while (*tail) tail = &(*tail)->next;
  // On failure too, what the child left in list is linked in and tail moved to its end, so later
  // keywords follow it. An empty list leaves tail in place.
  return ok;
}
