/*
 * Pins down the script parser: the trees it builds, the values it falls back to, and the exact
 * text it logs. Most tests parse a short script, flatten the tree into one string with Describe
 * and compare that with the expected form, while a Capture collects the log for comparison with
 * strings from Report. The include tests read data files through a FolderSource, and the scale
 * tests first write their scripts into a scratch folder. A FolderSource has to be alive while a
 * file is parsed, so it is created before the first parse.
 */
#include "foundation/ConfigScriptParser.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ScriptCache.h"
#include "platform/filesystem/crash_log.h"
#include "tests/foundation/ScriptTestFiles.h"

namespace {

using TreePtr = std::unique_ptr<CWVPARSE_KEYWORD>;

// Renders one parameter with a letter for its type, so an integer 1 (i1) and a float 1 (f1) cannot
// be mistaken for each other. The kind tag decides which static_cast is valid.
std::string DescribeParam(const CWVPARSE_PARAM* p) {
  char text[128];
  switch (p->kind) {
    case CWVPARSE_KIND_INT:
      std::snprintf(text, sizeof(text), "i%d", static_cast<const CWVPARSE_INT*>(p)->value);
      return text;
    case CWVPARSE_KIND_FLOAT:
      std::snprintf(text, sizeof(text), "f%g", static_cast<double>(static_cast<const CWVPARSE_FLOAT*>(p)->value));
      return text;
    case CWVPARSE_KIND_STRING:
      // Built without the fixed buffer, so a long string is not cut.
      return "s'" + static_cast<const CWVPARSE_STRING*>(p)->ansi + "'";
    case CWVPARSE_KIND_VEC3: {
      const float* v = static_cast<const CWVPARSE_VEC3*>(p)->value;
      std::snprintf(text, sizeof(text), "v[%g,%g,%g]", double{v[0]}, double{v[1]}, double{v[2]});
      return text;
    }
    // Any kind not named above is read as a vec4, so a new kind needs its own case before this
    // one.
    default: {
      const float* v = static_cast<const CWVPARSE_VEC4*>(p)->value;
      std::snprintf(text, sizeof(text), "w[%g,%g,%g,%g]", double{v[0]}, double{v[1]}, double{v[2]}, double{v[3]});
      return text;
    }
  }
}

// "name(p,p){children};sibling"
std::string Describe(const CWVPARSE_KEYWORD* k) {
  // Siblings are walked in the loop and children by recursion. Two calls where the first holds a
  // block give "a(){b()};a()". A null tree gives an empty string, which is how a script without
  // calls is expected to look.
  std::string out;
  for (; k; k = k->next) {
    if (!out.empty()) out += ';';
    out += k->name;
    out += '(';
    for (const CWVPARSE_PARAM* p = k->params; p; p = p->next) out += (p == k->params ? "" : ",") + DescribeParam(p);
    out += ')';
    // Braces appear just for a keyword with children, so an empty block looks the same as no
    // block.
    if (k->child) out += "{" + Describe(k->child) + "}";
  }
  return out;
}

// Parses from memory under the name test.scr, which is the file name the expected reports carry.
// The returned pointer owns the root and is null after an error.
TreePtr ParseText(const std::string& text) {
  const std::wstring wide = ScriptAnsiToWide(text);
  return TreePtr(ParseScriptBuffer(wide.data(), wide.size(), "test.scr"));
}

// A report is a header line followed by the text of the offending script line. A message that ends
// in a newline of its own therefore leaves "in file" at the start of the next line.
std::string Report(const std::string& file, int line, const std::string& message, const std::string& lineText) {
  return "[CWVParse] " + message + ": in file '" + file + "' in line " + std::to_string(line) + "\n" + lineText + "\n";
}

// A script that must parse, the flattened tree it gives, and the warnings logged on the way.
struct GoodCase {
  const char* script;
  const char* tree;
  std::vector<std::string> warnings;  // all reported on the last line
};

TEST(ConfigScriptParserTest, BuildsTreesWithWarnings) {
  // In these scripts "!" declares a keyword with its parameter types and "$" a typed constant. An
  // unknown constant name costs a warning, not the tree: k(nope) with a float parameter becomes
  // f0. For the wrapping integers, 4294967297 is 2^32 + 1 and comes out as 1. An escaped n in a
  // string becomes "\r\n", while a backslash before a real line break swallows just the first
  // character of that break. The parser error text is split into pieces because joined it would
  // contain a trigraph.
  const GoodCase cases[] = {
      {"!pos(v3)\npos([1, 2.5, -3])", "pos(v[1,2.5,-3])", {}},
      {"!kw(s, i)\nkw(\"a\", 1) {\n kw(\"b\", 2)\n}", "kw(s'a',i1){kw(s'b',i2)}", {}},
      {"$half(f, 1.5)\n!k(f)\nk(half)", "k(f1.5)", {}},
      {"!k(f)\nk(nope)", "k(f0)", {"WARNING unknown const name 'nope'"}},
      {"!k(i)\nk(- 7)", "k(i-7)", {}},
      {"!k(i)\nk()", "k(i0)", {"WARNING unknown const name ''"}},
      {"!k(s)\nk(\"a\\nb\\t\\\"q\\\\\")", "k(s'a\r\nb\t\"q\\')", {}},
      {"!k(s)\nk(\"x\\\r\ny\\\n\rz\")", "k(s'x\ny\rz')", {}},
      {"!k(s)\nk(ghost)", "k(s'?" "??parser error??" "?')", {"WARNING unknown const name 'ghost'"}},
      // Blanks and comments are accepted inside declarations and argument lists.
      {"!kw( f , /* c */ i )\nkw(1.5 ,2 )", "kw(f1.5,i2)", {}},
      {"!kw(float, int, string)\nkw(1, 2, \"x\")", "kw(f1,i2,s'x')", {}},
      {"!KW(i)\nKw(3)", "kw(i3)", {}},
      // Integers wrap at 32 bits.
      {"!k(i, i)\nk(4294967297, 2147483648)", "k(i1,i-2147483648)", {}},
      {"!k(f)\nk(.25)", "k(f0.25)", {}},
      {"$v(v3, [1,2,3])\n$w(V4, [1, 2, 3, 4])\n!k(v3, v4)\nk(v, w)", "k(v[1,2,3],w[1,2,3,4])", {}},
      {"$Big(i, 5)\n!k(i)\nk(BIG)", "k(i5)", {}},
      {"$a(i, 1)\n$a(i, 2)\n!k(i)\nk(a)", "k(i2)", {}},
      {"!k()\nk();", "k()", {"its not c!"}},
      {"!k()\nk() // trailing\nk() /* never closed", "k();k()", {}},
      {"!k()\nk() { k() { k()", "k(){k(){k()}}", {}},
      {"!a()\na() { !b() b() }\na()", "a(){b()};a()", {}},
      {"// nothing but a comment", "", {}},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.script);
    // A fresh capture for each case, so warnings of one script cannot leak into the next
    // comparison.
    fs::crashlog::Capture log;
    TreePtr tree = ParseText(c.script);
    EXPECT_EQ(Describe(tree.get()), c.tree);
    const std::string script = c.script;
    // For a script of one line find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // script is taken. For "!k()\nk();" the last line is "k();" and the line count is 2.
    const std::string lastLine = script.substr(script.find_last_of('\n') + 1);
    const int lines = 1 + static_cast<int>(std::count(script.begin(), script.end(), '\n'));
    std::string expected;
    for (const std::string& w : c.warnings) expected += Report("test.scr", lines, w, lastLine);
    // With no warnings listed, this demands an empty log.
    EXPECT_EQ(log.text(), expected);
  }
}

TEST(ConfigScriptParserTest, VariablesComeFromTheResolvers) {
  CWVParse::Resolvers resolvers;
  // The && stops before the assignment when the name does not match, so out is written only on
  // success; the comma expression then yields true.
  resolvers.intVar = [](int32_t& out, const char* name) { return std::string(name) == "lives" && (out = 3, true); };
  // Answers for component y alone, which leaves %pos.x unresolved: it must become 0 with a logged
  // message while the parse goes on.
  resolvers.floatVar = [](float& out, const char*, int component) { return component == 'y' && (out = 2.0f, true); };
  resolvers.vec3Var = [](float out[3], const char*) { return out[0] = 1.0f, out[1] = 2.0f, out[2] = 3.0f, true; };
  // 300 characters, more than the parser keeps: the expected tree holds 255.
  resolvers.stringVar = [](std::wstring& out, const char*) { return out = std::wstring(300, L'x'), true; };
  const std::wstring text = L"!k(i, f, f, v3, s)\nk(%lives, %pos.y, %pos.x, %v, %name)";
  fs::crashlog::Capture log;
  CWVParse parser(text.data(), text.size(), "vars.scr");
  parser.SetResolvers(resolvers);
  // Starts as true, so the assertion below passes only if Parse itself clears it.
  bool error = true;
  TreePtr tree(parser.Parse(error));
  ASSERT_FALSE(error);
  EXPECT_EQ(Describe(tree.get()), "k(i3,f2,f0,v[1,2,3],s'" + std::string(255, 'x') + "')");
  // Param counts from 0, so this is the second argument, %pos.y, split into the name and the
  // component letter.
  EXPECT_EQ(tree->Param(1)->name, "pos");
  EXPECT_EQ(tree->Param(1)->selector, 'y');
  // The message brings its own newline, in addition to those that Report adds.
  EXPECT_EQ(log.text(), Report("vars.scr", 2, "float variable 'pos' not found!\n", "k(%lives, %pos.y, %pos.x, %v, %name)"));
}

// A script that must fail and the messages it logs, in order. The script is a std::string because
// some are put together at run time.
struct BadCase {
  std::string script;
  std::vector<std::string> messages;  // all reported on the last line
};

TEST(ConfigScriptParserTest, ErrorsYieldNoTreeAndExactReports) {
  // Forty letters are over the parser's word limit, whether the word names a keyword, a constant
  // or a call.
  const std::string longName(40, 'a');
  // Opens one block more than the depth limit allows, all on the second line, so the error is
  // still reported on the last line.
  const std::string nested = [] {
    std::string s = "!k()\n";
    for (int i = 0; i < CWVParse::kMaxBlockDepth + 1; ++i) s += "k(){";
    return s;
  }();
  // Where a case lists two messages, the inner step reports first and the construct around it
  // second: 2x fails as a float, then as the 2nd float of its vec3. A constant must have exactly
  // the declared type; an integer constant is not accepted for a float parameter. A keyword
  // declared inside a block is unknown after it.
  const BadCase cases[] = {
      {"!k(i)\nk(12a)", {"invalid termination of integer"}},
      {"k(1)", {"unknown keyword k"}},
      {"!a()\na() { !b() b() }\nb()", {"unknown keyword b"}},
      {"$h(f, 1.5)\n!j(i)\nj(h)", {"'h' const type != 'int'"}},
      {"$h(i, 1)\n!j(f)\nj(h)", {"'h' const type != 'float'"}},
      {"$h(f, 1)\n!j(s)\nj(h)", {"'h' const type != 'string'"}},
      {"$h(f, 1)\n!j(v3)\nj(h)", {"'h' const type != 'vec3'"}},
      {"$h(f, 1)\n!j(v4)\nj(h)", {"'h' const type != 'vec4'"}},
      {"!" + longName + "()", {"word limit exceeded", "error in typedef"}},
      {"$" + longName + "(i,1)", {"word limit exceeded", "error in const def"}},
      {longName + "()", {"word limit exceeded", "error in call"}},
      {"$ x(i, 1)", {"left bracket expected in const def"}},
      {"$x(q, 1)", {"unexpected character in typedef"}},
      {"$x(i 1)", {"unexpected character in typedef"}},
      {"$x(i, 1 ]", {"unexpected character in typedef"}},
      {"!k(s)\nk(\"abc", {"expected ending \""}},
      {"}", {"unexpected closing curly bracket"}},
      {"!k(v3)\nk()", {"vec3 wrong syntax or const name"}},
      {"!k(v4)\nk(nothing)", {"vec4 wrong syntax or const name"}},
      {"!k(i)\nk(%x)", {"variable callback not specified: unable to read 'x' variable!\n"}},
      {"!k(v4)\nk(%x)", {"variable callback not specified: unable to read 'x' variable!\n"}},
      {"!k(v3)\nk([1 2 3])", {"comma after 1st float missed in vec3"}},
      {"!k(v3)\nk([1, 2x, 3])", {"invalid termination of float", "invalid 2nd float in vec3"}},
      {"!k(v3)\nk([1, 2, 3)", {"right closing bracket missed in vec3"}},
      {"!k(v4)\nk([1, 2, 3 4])", {"comma after 3rd float missed in vec4"}},
      {"!k(v4)\nk([1, 2, 3, 4)", {"right closing bracket in vec4 missed"}},
      {"!k(v4)\nk([1, 2, 3, -])", {"expected number", "invalid 4th float in vec4"}},
      {"!k(i, i)\nk(1 2)", {"comma expected"}},
      {"!k(i)\nk(1 ", {"closing bracket expected"}},
      {"!k(i)\nk 1", {"opening bracket expected"}},
      {"!k(i)\nk(-x)", {"expected number"}},
      {"!k(x)", {"unexpected character in typedef"}},
      {"!k(f,)", {"unexpected character in typedef"}},
      {"!k(,f)", {"unexpected character in typedef"}},
      {"!k(v5)", {"unexpected character in typedef"}},
      {"!k f", {"left bracket expected in typedef"}},
      {"!include \"a\"", {"left bracket expected in include"}},
      {"!include(\"\" x", {"right bracket expected in include"}},
      {"!include_if_int(3 => 2, \"x\")", {"operator expected in 'include_if_int'"}},
      {"!include_if_int 3", {"left bracket expected in 'include_if_int'"}},
      {"!include_if_int(1 > 2 \"x\")", {"comma expected in 'include_if_int'"}},
      {"!include_if_int(1 > 2, \"x)", {"expected ending \"", "string expected in 'include_if_int'"}},
      {"!include_if_int(1 > 2, \"x\"", {"right bracket expected in 'include_if_int'"}},
      {"!include_if_float(1.5x > 2, \"x\")", {"invalid termination of float", "int expected in 'include_if_float'"}},
      {"!include_if_float(1 ! 2, \"x\")", {"operator expected in 'include_if_float'"}},
      {nested, {"block nesting limit exceeded"}},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.script);
    fs::crashlog::Capture log;
    EXPECT_EQ(ParseText(c.script), nullptr);
    const std::string& script = c.script;
    const std::string lastLine = script.substr(script.find_last_of('\n') + 1);
    const int lines = 1 + static_cast<int>(std::count(script.begin(), script.end(), '\n'));
    std::string expected;
    for (const std::string& m : c.messages) expected += Report("test.scr", lines, m, lastLine);
    // The closing line comes once, after all reports, and names the memory buffer; a failed file
    // parse names the file instead.
    EXPECT_EQ(log.text(), expected + "Parser: cant parse memory buffer!\n");
  }
}

TEST(ConfigScriptParserTest, ConditionalOperatorsCompareLeftToRight) {
  struct Case {
    const char* condition;
    bool includes;
  };
  const Case cases[] = {{"3 >= 2", true}, {"2 >= 3", false}, {"2 == 2", true}, {"2 != 2", false},
                        {"1 < 2", true},  {"2 <= 1", false}, {"3 > 2", true},  {"-1 > 0", false}};
  // Serves sub/part.scr, the file that a true condition pulls in.
  script_test::FolderSource files(ZX_TEST_DATA_DIR "/scripts");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    TreePtr tree = ParseText(std::string("!include_if_int(") + c.condition + ", \"sub/part.scr\")");
    // A false condition is no error: the include is skipped and the tree is empty.
    EXPECT_EQ(Describe(tree.get()), c.includes ? "part(i7)" : "");
  }
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty log.
class ConfigScriptIncludeTest : public ::testing::Test {
 protected:
  script_test::FolderSource files_{ZX_TEST_DATA_DIR "/scripts"};
  fs::crashlog::Capture log_;
};

TEST_F(ConfigScriptIncludeTest, DeclarationsAndConstantsOfAnIncludedFileStayVisible) {
  TreePtr tree(ParseScriptFile("uses_types.scr"));
  EXPECT_EQ(Describe(tree.get()), "unit(s'quad',i4);val(f2.5)");
  TreePtr conditional(ParseScriptFile("cond.scr"));
  EXPECT_EQ(Describe(conditional.get()), "part(i7);part(i7)");
  // An include whose file does not exist is skipped without a word, and the rest of the script
  // still gives its tree.
  TreePtr missing(ParseScriptFile("include_missing.scr"));
  EXPECT_EQ(Describe(missing.get()), "k(i1)");
  EXPECT_EQ(log_.text(), "");
}

// The failure sits two includes down, and each file on the way adds a report with its own line.
// Paths are taken relative to the including file: "deeper/bad.scr" named in nested/mid.scr is
// reported as nested/deeper/bad.scr.
TEST_F(ConfigScriptIncludeTest, NestedErrorIsReportedByEveryIncluderOutermostFirst) {
  EXPECT_EQ(ParseScriptFile("deep_root.scr"), nullptr);
  const std::string message = "invalid termination of integer";
  EXPECT_EQ(log_.text(), Report("deep_root.scr", 2, message, "!include(\"nested/mid.scr\")") +
                             Report("nested/mid.scr", 2, message, "!include(\"deeper/bad.scr\")") +
                             Report("nested/deeper/bad.scr", 3, message, "k(12a)") +
                             "Parser: cant parse file 'deep_root.scr'\n");
}

// A missing top-level file differs from a faulty one: both entry points return null, yet not even
// the closing "cant parse" line is logged.
TEST_F(ConfigScriptIncludeTest, MissingFileGivesNoTreeAndNoMessage) {
  EXPECT_EQ(ParseScriptFile("no/such/file.scr"), nullptr);
  EXPECT_EQ(ParseScriptFileToList("no/such/file.scr"), nullptr);
  EXPECT_EQ(log_.text(), "");
}

TEST_F(ConfigScriptIncludeTest, SelfIncludeAndRunawayDepthAreRefused) {
  EXPECT_EQ(ParseScriptFile("self.scr"), nullptr);
  EXPECT_EQ(log_.lines().at(0), "[CWVParse] recursive include of 'self.scr': in file 'self.scr' in line 1");

  log_.clear();
  // Every level names the file differently ("depth/./d.scr", "depth/././d.scr"...).
  EXPECT_EQ(ParseScriptFile("depth/d.scr"), nullptr);
  int reports = 0;
  // rfind with position 0 tests for a prefix, and the comparison adds 1 for each matching line.
  for (const std::string& line : log_.lines()) reports += line.rfind("[CWVParse] include depth limit exceeded", 0) == 0;
  // The error passes up through every open file, each adding one report, so the count is the depth
  // limit plus one.
  EXPECT_EQ(reports, CWVParse::kMaxIncludeDepth + 1);
}

TEST(ConfigScriptParserTest, CopyIsDeepAndCountless) {
  TreePtr tree = ParseText("!k(s, v4)\nk(\"a\", [1,2,3,4]) { k(\"b\", [0,0,0,0]) }\nk(\"c\", [0,0,0,0])");
  ASSERT_NE(tree, nullptr);
  // A nonzero count on the source shows that the copy starts at 0 instead of taking it over.
  tree->refCount = 5;
  TreePtr copy = std::make_unique<CWVPARSE_KEYWORD>(*tree);
  // The copy has the child but not the sibling k("c"): copying a keyword takes what is below it,
  // not what follows it.
  EXPECT_EQ(Describe(copy.get()), "k(s'a',w[1,2,3,4]){k(s'b',w[0,0,0,0])}");
  EXPECT_EQ(copy->refCount, 0);
  // Different addresses prove that the child was duplicated, so both trees can be destroyed
  // independently.
  EXPECT_NE(copy->child, tree->child);
}

}  // namespace

namespace {

// Scripts written into a scratch folder, read through the parser's own source.
class ConfigScriptScaleTest : public ::testing::Test {
 protected:
  // Binary mode keeps line ends as written. The stream is a temporary, so the file is closed when
  // the statement ends and can be parsed right after.
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
  }
  // The process id keeps parallel runs apart. The folder is emptied whenever a fixture is built,
  // so no script from an earlier test remains.
  const std::string dir_ = [] {
    const std::string dir = ::testing::TempDir() + "script_scale_" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
  }();
  fs::crashlog::Capture log_;
};

// Each file includes the next one twice: the tree would double with every
// file, so the parse stops at its include budget instead of running for ever.
TEST_F(ConfigScriptScaleTest, AnIncludeChainThatDoublesIsRefusedAtTheBudget) {
  // Without a limit c1 would be read 2 times, c2 4 times and c19 2^19 = 524288 times.
  constexpr int kFiles = 20;
  for (int i = 0; i < kFiles; ++i) {
    std::string text = "!k(i)\n";
    // The last file includes nothing, which ends the chain.
    if (i + 1 < kFiles) text += "!include(\"c" + std::to_string(i + 1) + ".scr\")\n!include(\"c" + std::to_string(i + 1) + ".scr\")\n";
    Write("c" + std::to_string(i) + ".scr", text + "k(" + std::to_string(i) + ")\n");
  }
  script_test::FolderSource files(dir_);
  EXPECT_EQ(TreePtr(ParseScriptFile("c0.scr")), nullptr);
  EXPECT_NE(log_.text().find("[CWVParse] include count limit exceeded"), std::string::npos);

  // Below the budget the same doubling is parsed whole.
  Write("c8.scr", "!k(i)\nk(8)\n");
  log_.clear();
  // c8 was just rewritten without includes, so starting at c6 leaves a chain of three files.
  TreePtr small(ParseScriptFile("c6.scr"));
  ASSERT_NE(small, nullptr) << log_.text();
  int keywords = 0;
  for (const CWVPARSE_KEYWORD* k = small.get(); k; k = k->next) ++keywords;
  // c8 gives 1 keyword, c7 its own plus two copies of c8, making 3, and c6 its own plus two copies
  // of c7, making 7.
  EXPECT_EQ(keywords, 1 + 2 * (1 + 2 * 1));
}

// A hundred thousand declarations, each used once, and as many constants:
// every use finds its own declaration and value.
TEST_F(ConfigScriptScaleTest, ManyDeclarationsAndConstantsAreEachFoundByName) {
  // Values are three times the index, so a lookup that returned an index or a neighbour's constant
  // would not match.
  constexpr int kNames = 100000;
  std::string text;
  for (int i = 0; i < kNames; ++i) text += "!k" + std::to_string(i) + "(i)\n$c" + std::to_string(i) + "(i, " + std::to_string(i * 3) + ")\n";
  for (int i = 0; i < kNames; ++i) text += "k" + std::to_string(i) + "(c" + std::to_string(i) + ")\n";
  Write("many.scr", text);
  script_test::FolderSource files(dir_);
  TreePtr tree(ParseScriptFile("many.scr"));
  ASSERT_NE(tree, nullptr) << log_.text();
  int i = 0;
  for (const CWVPARSE_KEYWORD* k = tree.get(); k; k = k->next, ++i) {
    ASSERT_EQ(k->name, "k" + std::to_string(i));
    ASSERT_EQ(static_cast<const CWVPARSE_INT*>(k->params)->value, i * 3);
  }
  // Catches a list that ends early, which the loop alone would not notice.
  EXPECT_EQ(i, kNames);
}

// A declaration made inside braces ends with them and uncovers the outer one
// of the same name; a constant of an included file stays for the includer.
TEST_F(ConfigScriptScaleTest, ABlocksDeclarationEndsWithItAndUncoversTheOuterOne) {
  Write("inner.scr", "$late(i, 9)\n");
  // Inside group, k takes a string; after the closing brace k(1) must be read by the outer
  // declaration as an integer again. The constant late comes from the included file and must give
  // 9.
  Write("scoped.scr",
        "!k(i)\n!group()\n"
        "group() { !k(s) k(\"inner\") }\n"
        "k(1)\n!include(\"inner.scr\")\nk(late)\n");
  script_test::FolderSource files(dir_);
  TreePtr tree(ParseScriptFile("scoped.scr"));
  EXPECT_EQ(Describe(tree.get()), "group(){k(s'inner')};k(i1);k(i9)") << log_.text();
}

}  // namespace
