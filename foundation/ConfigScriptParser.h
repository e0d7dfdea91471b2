#pragma once
// Reader of the ".scr" configuration scripts: keywords declared with typed
// parameters, named constants, includes. A text with any error yields no tree;
// every error and warning goes to the crash log with file, line and line text.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The kinds are stored in files and compared as plain numbers.
enum CWVParseKind : int32_t {
  CWVPARSE_KIND_INT = 0,
  CWVPARSE_KIND_FLOAT = 1,
  CWVPARSE_KIND_STRING = 2,
  CWVPARSE_KIND_VEC3 = 3,
  CWVPARSE_KIND_VEC4 = 4,
};

struct CWVPARSE_PARAM {
  explicit CWVPARSE_PARAM(int32_t k) : kind(k) {}
  virtual ~CWVPARSE_PARAM() = default;
  CWVPARSE_PARAM(const CWVPARSE_PARAM&) = delete;
  CWVPARSE_PARAM& operator=(const CWVPARSE_PARAM&) = delete;

  // Deep copy by kind; the copy keeps the name but not the selector.
  CWVPARSE_PARAM* Clone() const;

  CWVPARSE_PARAM* next = nullptr;
  int32_t kind;
  std::string name;      // the variable's name when the value came from one
  int32_t selector = 0;  // component letter of a float variable, else 0
};

struct CWVPARSE_INT : CWVPARSE_PARAM {
  CWVPARSE_INT() : CWVPARSE_PARAM(CWVPARSE_KIND_INT) {}
  int32_t value = 0;
};

struct CWVPARSE_FLOAT : CWVPARSE_PARAM {
  CWVPARSE_FLOAT() : CWVPARSE_PARAM(CWVPARSE_KIND_FLOAT) {}
  float value = 0.0f;
};

struct CWVPARSE_STRING : CWVPARSE_PARAM {
  CWVPARSE_STRING() : CWVPARSE_PARAM(CWVPARSE_KIND_STRING) {}
  std::string ansi;   // UTF-8 stands for the ANSI code page
  std::wstring wide;
};

struct CWVPARSE_VEC3 : CWVPARSE_PARAM {
  CWVPARSE_VEC3() : CWVPARSE_PARAM(CWVPARSE_KIND_VEC3) {}
  float value[3] = {0.0f, 0.0f, 0.0f};
};

struct CWVPARSE_VEC4 : CWVPARSE_PARAM {
  CWVPARSE_VEC4() : CWVPARSE_PARAM(CWVPARSE_KIND_VEC4) {}
  float value[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class CWVPARSE_KEYWORD {
 public:
  static constexpr size_t kNameSize = 40;

  CWVPARSE_KEYWORD() = default;
  // Deep copy of the name, the parameters and the child list; the copy has no
  // sibling and a count of 0.
  CWVPARSE_KEYWORD(const CWVPARSE_KEYWORD& other);
  CWVPARSE_KEYWORD& operator=(const CWVPARSE_KEYWORD&) = delete;
  // Deletes the parameters, the children, then the siblings one by one, so a
  // long top level never recurses.
  virtual ~CWVPARSE_KEYWORD();

  // Appends at the end of the parameter list.
  void AddParam(CWVPARSE_PARAM* param);
  // Parameter n (0 = first), or none.
  const CWVPARSE_PARAM* Param(int n) const;

  char name[kNameSize] = {};
  CWVPARSE_PARAM* params = nullptr;
  CWVPARSE_KEYWORD* next = nullptr;
  CWVPARSE_KEYWORD* child = nullptr;
  int32_t refCount = 0;  // used only on the root of a loaded tree
};

class CWVParse {
 public:
  static constexpr size_t kPathCapacity = 255;
  static constexpr size_t kIncludePathCapacity = 259;
  static constexpr size_t kReportBufferSize = 8192;
  // Beyond these the text is refused: a self-including file or a runaway
  // nesting would otherwise exhaust the stack.
  static constexpr int kMaxIncludeDepth = 32;
  static constexpr int kMaxBlockDepth = 256;
  // One parse with its includes reads at most this many included files and
  // characters: a file including the next one twice doubles at every step.
  static constexpr int kMaxIncludes = 4096;
  static constexpr size_t kMaxIncludedChars = size_t{32} << 20;

  using IntResolver = std::function<bool(int32_t& out, const char* name)>;
  using FloatResolver = std::function<bool(float& out, const char* name, int component)>;
  using Vec3Resolver = std::function<bool(float out[3], const char* name)>;
  using Vec4Resolver = std::function<bool(float out[4], const char* name)>;
  // The answer is cut to 255 characters.
  using StringResolver = std::function<bool(std::wstring& out, const char* name)>;

  struct Resolvers {
    IntResolver intVar;
    FloatResolver floatVar;
    Vec3Resolver vec3Var;
    Vec4Resolver vec4Var;
    StringResolver stringVar;
  };

  // Over a file; an unreadable file gives an empty text (and so no tree).
  explicit CWVParse(const char* fileName, CWVParse* parent = nullptr);
  // Over memory; the source name names the text in messages and places includes.
  CWVParse(const wchar_t* text, size_t count, const char* sourceName, CWVParse* parent = nullptr);
  virtual ~CWVParse();
  CWVParse(const CWVParse&) = delete;
  CWVParse& operator=(const CWVParse&) = delete;

  virtual void ReportError(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void SetResolvers(const Resolvers& resolvers) { m_resolvers = resolvers; }

  // Parses the whole text once. The caller owns the returned list even when
  // `error` is set (the entry points then delete it).
  CWVPARSE_KEYWORD* Parse(bool& error);
  // Lets the text go once the tree is all that is wanted: a level of a
  // hundred thousand objects is tens of megabytes of wide text.
  void ReleaseText() {
    std::wstring().swap(m_text);
    m_pos = 0;
  }
  // Whether the text ended with a block still open: a file cut short. The
  // tree holds what came before; a reader that needs the whole file refuses it.
  bool EndedInsideBlock() const { return m_endedInsideBlock; }
  // The line the reader stands on (1 and up), for a reader that tells its
  // own faults in ReportError.
  int GetLine() const { return m_line; }

 private:
  // Reading primitives.
  wchar_t Get();
  void UnGet();
  void Skip();
  bool ReadWord(char (&word)[CWVPARSE_KEYWORD::kNameSize]);

  // Statements.
  bool ParseBlock(CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD*& list, bool topLevel);
  bool ParseConstDef();
  bool ParseDirective(CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD**& tail);
  bool ParseTypedef(const char* name, CWVPARSE_KEYWORD*& types);
  bool ParseKeywordUse(CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD**& tail);
  bool ParseConditionalInclude(bool floats, const char* directive, CWVPARSE_KEYWORD*& types,
                               CWVPARSE_KEYWORD**& tail);
  bool ReadOperator(int& op);
  bool ReadTypeLetter(int32_t& kind);
  bool Include(const std::string& name, CWVPARSE_KEYWORD*& types, CWVPARSE_KEYWORD**& tail);

  // Values, each entered at the value's first character.
  bool ReadValue(CWVPARSE_PARAM* param);
  bool ReadInt(CWVPARSE_INT& param);
  bool ReadFloat(CWVPARSE_FLOAT& param);
  bool ReadString(CWVPARSE_STRING& param);
  bool ReadVec(CWVPARSE_PARAM& param, float* values, int count);
  bool ReadStringLiteral(CWVPARSE_STRING& param);
  bool ReadConstantName(char (&word)[CWVPARSE_KEYWORD::kNameSize], const CWVPARSE_PARAM*& constant);
  // A value written as a named constant of the parameter's own kind.
  template <class Param>
  bool ReadNamedConstant(Param& param, const char* typeName);
  const CWVPARSE_PARAM* FindConstant(const char* name) const;
  bool NoResolver(const char* name);

  std::string CurrentLineText() const;
  int IncludeDepth() const;
  void SetNames(const char* sourceName);

  std::string m_directory;
  std::string m_fileName;
  std::wstring m_text;
  std::wstring m_buffer;
  size_t m_pos = 0;
  int m_line = 1;
  int m_blockDepth = 0;  // braces open, counted across includes
  bool m_nameTooLong = false;
  bool m_endedInsideBlock = false;
  CWVParse* m_parent = nullptr;
  CWVPARSE_KEYWORD* m_constants = nullptr;
  Resolvers m_resolvers;

  // What one parse shares with the files it includes: the names in scope
  // looked up by hash (a file may declare a hundred thousand), and the
  // include budget.
  struct Shared {
    // Innermost declaration of a name last; block ends pop in reverse order.
    std::unordered_map<std::string, std::vector<const CWVPARSE_KEYWORD*>> declarations;
    // The newest constant of a name (constants outlive blocks).
    std::unordered_map<std::string, const CWVPARSE_PARAM*> constants;
    int includes = 0;
    size_t includedChars = 0;
  };
  Shared m_ownShared;
  Shared* m_shared = &m_ownShared;
};

// Wide text to the narrow form of the game (UTF-8) and back; code points that
// cannot be encoded become U+FFFD.
std::string ScriptWideToAnsi(const std::wstring& text);
std::wstring ScriptAnsiToWide(const std::string& text);
