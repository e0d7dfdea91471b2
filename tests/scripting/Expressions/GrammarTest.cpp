// The grammar as tables of (script, tree shape or error line), with the
// scopes the scanner sees, the nesting limits and imports. Every case also
// leaves the node pool as it found it, failed parses included.

#include <strings.h>

#include <string>
#include <vector>

#include "platform/engine/core/class_writer.h"
#include "platform/filesystem/crash_log.h"
#include "scripting/Expressions/Grammar.h"
#include "tests/scripting/Expressions/ExpressionTestSupport.h"

namespace parser::test {
namespace {

// Extends the node pool check with a capture of the crash log, so a test can compare both the
// parsed tree and the exact lines a failed parse writes. Scripts returned by Load belong to the
// test, which must release them before TearDown counts the live nodes.
class GrammarTest : public ExpressionTest {
 protected:
  void SetUp() override {
    ExpressionTest::SetUp();
    // The sink appends, so a failure that logs several lines keeps them all in order. It captures
    // this fixture by pointer.
    fs::crashlog::set_sink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    // The sink must go before the fixture does, since its lambda writes into log_.
    fs::crashlog::set_sink({});
    ExpressionTest::TearDown();
  }

  // Parses a private writable copy of the text that ends in two zero bytes, both counted in the
  // size. The copy dies on return, so names and strings the tests read from the tree later have to
  // be held by the tree itself. Returns null when the parse fails.
  script* Load(const std::string& text, script_source* imports = nullptr, const char* path = "test.scr") {
    std::string buffer = text;
    buffer.append(2, '\0');
    return ParseText(path, buffer.data(), static_cast<uint32_t>(buffer.size()), imports);
  }
  int Count(const std::string& needle) const {
    int n = 0;
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (std::size_t at = log_.find(needle); at != std::string::npos; at = log_.find(needle, at + 1)) ++n;
    return n;
  }

  // Grows over the whole test; tests that run several cases clear it before each one whose lines
  // they count.
  std::string log_;
};

// The pointers are borrowed in list order and are valid only while the script that owns the list
// is alive.
std::vector<node*> Items(const node_list& list) {
  std::vector<node*> items;
  for (const list_cell* c = list.head(); c; c = c->next) items.push_back(c->value);
  return items;
}

// Gives null for a null script, an index past the end or a statement of another kind, such as an
// if, so callers need one check only.
node_function* EntryAt(const script* s, std::size_t sub_index, std::size_t entry) {
  if (!s || sub_index >= s->subs.size()) return nullptr;
  const auto items = Items(s->subs[sub_index]->statements);
  return entry < items.size() ? dynamic_cast<node_function*>(items[entry]) : nullptr;
}

// With no subs at all, size() - 1 wraps to the largest size_t, which EntryAt turns down as out of
// range.
node_exp* FirstParameter(const script* s) {
  node_function* entry = EntryAt(s, s ? s->subs.size() - 1 : 0, 0);
  return entry && entry->parameters.head() ? static_cast<node_exp*>(entry->parameters.head()->value) : nullptr;
}

// Covers the codes the shape tables expect. Any other code prints as "op?", so an unexpected
// operator shows up as a mismatch.
const char* OperatorName(uint8_t code) {
  switch (code) {
    case kOpNeg: return "neg";
    case kOpNot: return "not";
    case kOpAdd: return "add";
    case kOpSub: return "sub";
    case kOpMul: return "mul";
    case kOpOr: return "or";
    case kOpAnd: return "and";
    case kOpEqual: return "equal";
    case kOpLess: return "less";
    case kOpReplaceX: return "replaceX";
    case kOpDot: return "dot";
    default: return "op?";
  }
}

// The tree as the class writer sees it, nested by its blocks: operators by
// name, variables without what they are bound to.
std::string Shape(const node* tree) {
  // Shape writes the tree into a class writer image, reads the records back and turns the nested
  // Begin and End records into text. For a + b * c it gives "add(var,mul(var,var))".
  CClassWriter writer;
  tree->write(&writer);
  std::vector<SClassWriterRecord> records;
  // The placeholder matches no expected shape, so an image that can't be read fails the
  // comparison.
  if (!engine::ReadClassWriterImage(writer.GetImage(), records)) return "unreadable";
  std::string out;
  std::vector<int> open;  // per block: 0 a part, 1 shown, 2 shown and its insides hidden
  int hidden = 0;
  for (const auto& r : records) {
    if (r.kind == SClassWriterRecord::Kind::Begin) {
      // The top four bits of a class id give the kind of node; for operators, the byte at bits 16
      // to 23 is the operator code.
      const uint32_t kind = r.classId >> 28;
      // Blocks without a class id, and everything inside a leaf, print nothing. They still go on
      // the stack so that each End pops the entry of its own Begin.
      if (r.classId == 0 || hidden) {
        open.push_back(0);
        continue;
      }
      // A comma is due unless this is the first text or the first operand after an opening
      // bracket.
      if (!out.empty() && out.back() != '(') out += ',';
      if (kind == 0) out += "val";
      if (kind == 1) out += "var";
      if (kind >= 2 && kind <= 4) out += OperatorName(static_cast<uint8_t>(r.classId >> 16));
      if (kind == 6) out += "vec3";
      if (kind == 7) out += "vec4";
      if (kind == 8) out += "get";
      if (kind == 9) out += "sel";
      // Constants and variables print as a bare word. Hiding what is inside them keeps a
      // variable's bound expression out of the shape, so "int a = 1" still reads as "var".
      const bool leaf = kind <= 1;
      if (!leaf) out += '(';
      hidden += leaf;
      open.push_back(leaf ? 2 : 1);
    } else if (r.kind == SClassWriterRecord::Kind::End && !open.empty()) {
      // Entry 1 closes the bracket its Begin opened, and entry 2 lifts the hiding. Hidden never
      // passes 1, because blocks inside a leaf are pushed as 0.
      if (open.back() == 1) out += ')';
      if (open.back() == 2) --hidden;
      open.pop_back();
    }
  }
  return out;
}

struct ShapeCase {
  const char* script;
  const char* shape;  // of the last sub's first entry's first parameter
};

// Parameters are not constants, so these trees keep their shape through
// the folding at the sub's end.
constexpr const char* kHeader =
    "sub main(int a = 1, int b = 2, int c = 3, bool p = true, bool q = true, bool r = false,"
    " float g = 1.5, vec3 v = [1.0], vec4 w = [1.0, 2.0, 3.0, 4.0], string s = 'x') ";

// The precedence is not C's. A prefix operator takes in the arithmetic after it, so ~a + b is ~(a
// + b), yet !p && q negates p alone. The operators && and || group from the left here: with the
// header's defaults, p || q && r is (true || true) && false, which is false, where C would give
// true. The select groups to the right.
TEST_F(GrammarTest, ExpressionsGroupByTheLanguagesPrecedence) {
  const ShapeCase cases[] = {
      {"{ A(a + b * c); }", "add(var,mul(var,var))"},
      {"{ A(p || q && r); }", "and(or(var,var),var)"},
      {"{ A(-a * b); }", "neg(mul(var,var))"},
      {"{ A(~a + b); }", "not(add(var,var))"},
      {"{ A(!a < b); }", "not(less(var,var))"},
      {"{ A(!p && q); }", "and(not(var),var)"},
      {"{ A(a & b == c); }", "equal(and(var,var),var)"},
      {"{ A(a + b | c); }", "or(add(var,var),var)"},
      {"{ A(a - b - c); }", "sub(sub(var,var),var)"},
      {"{ A(p ? a : q ? b : c); }", "sel(var,var,sel(var,var,var))"},
      {"{ A(g < a); }", "less(var,var)"},
      {"{ A(v * g); }", "mul(var,var)"},
      {"{ A(-v.x); }", "neg(get(var))"},
      {"{ A(w.x(g)); }", "replaceX(var,var)"},
      {"{ A(dot(w, v)); }", "dot(var,var)"},
      {"{ A(s + a); }", "add(var,var)"},
      {"{ A([g]); }", "vec3(var)"},
      {"{ A([v, g]); }", "vec4(var,var)"},
      {"{ A((a + b) * c); }", "mul(add(var,var),var)"},
  };
  for (const ShapeCase& c : cases) {
    const std::string text = std::string(kHeader) + c.script;
    script* s = Load(text);
    ASSERT_NE(s, nullptr) << c.script << "\n" << log_;
    node_exp* parameter = FirstParameter(s);
    ASSERT_NE(parameter, nullptr) << c.script;
    EXPECT_EQ(Shape(parameter), c.shape) << c.script;
    s->release();
  }
}

// The expected line is a prefix, so a bare "syntax error" accepts any token and line number.
struct ErrorCase {
  const char* script;
  const char* line;  // the first line the failure logs
};

// Some refusals come from the scanner's tokens: "-1" is one literal, so "x -1" is two operands
// with no operator between them, and 2147483648 is one more than an int32_t can hold. Others come
// from operand types, such as comparing an int with a float.
TEST_F(GrammarTest, TextTheLanguageDoesNotListFailsWithItsLine) {
  const ErrorCase cases[] = {
      {"sub main() { A([1, 2, 3]); }", "syntax error at ']' (line: 1)"},
      {"int x = 5;\nsub main() { A(x -1); }", "syntax error at '-1' (line: 2)"},
      {"sub main() { A(min(1, 2.0)); }", "syntax error at ')' (line: 1)"},
      {"sub main() { A(pow(2, 3)); }", "syntax error"},
      {"sub main() { A(mod(5, 2.0)); }", "syntax error"},
      {"sub main() { A(2 < 3.0); }", "syntax error"},
      {"sub main() { A(2.0 % 1.0); }", "syntax error"},
      {"sub main() { A(1.0 * [1.0]); }", "syntax error"},
      {"sub main() { A(true == false); }", "syntax error"},
      {"sub main() { A(true ? true : false); }", "syntax error"},
      {"sub main() { A(1 < 2 < 3); }", "syntax error"},
      {"sub main() { A([1.0].w); }", "syntax error"},
      {"sub main() { A() = \"text\"; }", "syntax error at ';' (line: 1)"},
      {"sub main() { if (1) { A(); } }", "syntax error"},
      {"sub main() { if (true) { A(); } elseif (true) { B(); } }", "syntax error at 'elseif'"},
      {"sub f(int n) { }", "syntax error at ')'"},
      {"sub f() { }\nimport 'lib.scr'", "syntax error at 'import' (line: 2)"},
      {"A(1);", "syntax error at 'A'"},
      {"int n = 1;\nsub main() { n(2); }", "syntax error at 'n' (line: 2)"},
      {"int n = 2.0;", "syntax error at ';'"},
      {"sub main() { A(1); ", "syntax error"},
      {"sub main() { A(1\x0b); }", "syntax error"},
      {"sub main() { A(2147483648); }", "syntax error at '2147483648'"},
      {"sub main() { call aux(); }\nsub aux() { }", "[ERROR PARSER] unknown subtree 'aux'\n"},
      {"extern float speed;", "[ERROR PARSER 'test.scr'] var 'speed = speed' declared as extern and no extern "
                              "interface linked!\n"},
      {"extern export int n = host_n 3;", "[ERROR PARSER 'test.scr'] var 'n = host_n' declared as extern and no "
                                          "extern interface linked!\n"},
      {"import 'missing.scr'", "[ERROR PARSER 'test.scr'] Cannot find import file 'missing.scr'"},
  };
  for (const ErrorCase& c : cases) {
    log_.clear();
    EXPECT_EQ(Load(c.script), nullptr) << c.script;
    // Position 0 demands that the specific reason is logged before anything else.
    EXPECT_EQ(log_.find(c.line), 0u) << c.script << "\n" << log_;
    // The newline straight after "syntax error" leaves out the lines that name a token, so this
    // counts only the closing line, which follows every kind of failure, unknown subtrees and
    // missing imports included.
    EXPECT_EQ(Count("[ERROR PARSER 'test.scr'] syntax error\n"), 1) << c.script << "\n" << log_;
  }
}

// Names past the scanner's 64-byte cell are held whole; past 1024 bytes a
// name is refused at its line.
TEST_F(GrammarTest, LongNamesAreHeldWholeAndOverlongOnesRefused) {
  const std::string name(1000, 'n');
  // The entry and the parameter differ only in their 1001st character. Were names cut at 1000, the
  // entry would carry the name of a visible variable and the script would not parse.
  script* s = Load("sub main(int " + name + "x = 1) {\n  " + name + "(" + name + "x);\n}");
  ASSERT_NE(s, nullptr) << log_;
  node_function* entry = EntryAt(s, 0, 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::string(entry->name.c_str()), name);
  EXPECT_EQ(Shape(static_cast<node*>(entry->parameters.head()->value)), "var");
  s->release();

  // One byte past the limit of 1024. The message still quotes the whole name.
  const std::string overlong(1025, 'n');
  EXPECT_EQ(Load("sub main() {\n  " + overlong + "(1);\n}"), nullptr);
  EXPECT_NE(log_.find("syntax error at '" + overlong + "' (line: 2)"), std::string::npos) << log_.substr(0, 120);
}

// Checks the node each statement form yields, in source order: the if, the entry with text, the
// call and the entry with a block.
TEST_F(GrammarTest, StatementsBuildTheirNodes) {
  script* s = Load(
      "sub aux(float f = 1.0) { B(f); }\n"
      "sub main(bool b = true, bool c = false) {\n"
      "  if (b) { A(); } else if (c) { B(); } else { D(); }\n"
      "  Shot() = \"a long text, longer than the sixty-four bytes a short string literal can hold\"\n"
      "  call aux(f = 2.0, unused = 'x');\n"
      "  Group(1, 2.5) { Inner(); }\n"
      "}\n");
  ASSERT_NE(s, nullptr) << log_;
  ASSERT_EQ(s->subs.size(), 2u);
  const auto items = Items(s->subs[1]->statements);
  ASSERT_EQ(items.size(), 4u);

  auto* branch = dynamic_cast<node_if*>(items[0]);
  ASSERT_NE(branch, nullptr);
  const auto else_items = Items(branch->else_statements);
  ASSERT_EQ(else_items.size(), 1u);
  auto* nested = dynamic_cast<node_if*>(else_items[0]);
  ASSERT_NE(nested, nullptr) << "else if nests an if in the else list";
  ASSERT_EQ(Items(nested->else_statements).size(), 1u);
  EXPECT_STREQ(dynamic_cast<node_function*>(Items(nested->else_statements)[0])->name.c_str(), "D");

  auto* shot = dynamic_cast<node_function*>(items[1]);
  ASSERT_NE(shot, nullptr);
  EXPECT_STREQ(shot->text.c_str(), "a long text, longer than the sixty-four bytes a short string literal can hold");

  auto* call = dynamic_cast<node_call*>(items[2]);
  ASSERT_NE(call, nullptr);
  // The call is bound to the sub's own node, not to a copy of it.
  EXPECT_EQ(call->target, s->subs[0]);
  // The argument "unused" is kept although aux declares no such parameter; the parse does not turn
  // it down.
  EXPECT_EQ(call->arguments.size(), 2);
  // Arguments are looked up by name and type together, and a result of 0 or more is an index.
  EXPECT_GE(call->arguments.find("f", kFloat), 0);

  auto* group = dynamic_cast<node_function*>(items[3]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->parameters.count(), 2);
  ASSERT_EQ(group->statements.count(), 1);
  EXPECT_STREQ(static_cast<node_function*>(group->statements.head()->value)->name.c_str(), "Inner");
  s->release();
}

// Values known at parse time collapse into single constants: 1 + 2 * 3 becomes one node holding 7,
// and [2.0] spreads its one component over x, y and z.
TEST_F(GrammarTest, ConstantsFoldWhenTheirSubEnds) {
  script* s = Load("int n = 1; int n = 2;\nsub main() { A(1 + 2 * 3, n, [2.0]); }");
  ASSERT_NE(s, nullptr) << log_;
  node_function* entry = EntryAt(s, 0, 0);
  ASSERT_NE(entry, nullptr);
  const auto parameters = Items(entry->parameters);
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(Shape(parameters[0]), "val");
  int32_t sum = 0;
  static_cast<node_expr<int32_t>*>(parameters[0])->evaluate(&sum, nullptr);
  EXPECT_EQ(sum, 7);
  int32_t n = 0;
  static_cast<node_expr<int32_t>*>(parameters[1])->evaluate(&n, nullptr);
  EXPECT_EQ(n, 2) << "the later declaration hides the earlier one";
  vec3 v;
  static_cast<node_expr<vec3>*>(parameters[2])->evaluate(&v, nullptr);
  EXPECT_EQ(v.x, 2.0f);
  EXPECT_EQ(v.y, 2.0f);
  EXPECT_EQ(v.z, 2.0f);
  s->release();

  // Unfolded, "[f]" is one node three times over.
  s = Load("sub main(float f = 2.0) { A([f]); }");
  // A sub's parameter is not a constant, so here the vector node survives and its three components
  // can be compared by pointer. Releasing such a node has to cope with one child held three times.
  ASSERT_NE(s, nullptr) << log_;
  auto* vector = dynamic_cast<node_vec3*>(FirstParameter(s));
  ASSERT_NE(vector, nullptr);
  EXPECT_EQ(vector->x, vector->y);
  EXPECT_EQ(vector->y, vector->z);
  s->release();
}

// Two probes tell whether a name is visible. A(x) needs x to be a variable in an open scope, while
// x(2) parses as an entry only if x is not one. A block's variables vanish at its closing brace, a
// sub's parameters at the sub's end, and file variables last across subs.
TEST_F(GrammarTest, NamesAreSeenWhereTheirScopeIsOpen) {
  struct Case {
    const char* script;
    bool parses;
  };
  const Case cases[] = {
      {"sub a() { int x = 1; }\nsub b() { x(2); }", true},  // a closed sub's name is new again
      {"sub a() { int x = 1; x(2); }", false},
      {"sub a() { G() { int x = 1; } x(2); }", true},
      {"sub a() { G() { int x = 1; } A(x); }", false},
      {"sub a(int x = 1) { A(x); }\nsub b() { A(x); }", false},
      {"sub a(int x = 1) { G() { A(x + 1); } }", true},
      {"int x = 1;\nsub a() { A(x); }\nsub b() { A(x); }", true},
  };
  for (const Case& c : cases) {
    script* s = Load(c.script);
    EXPECT_EQ(s != nullptr, c.parses) << c.script << "\n" << log_;
    if (s) s->release();
  }
}

// The sub's own braces come on top of the count: Nested(1) is "sub main() { B() { A(); } }", so 22
// blocks make 23 levels of braces.
std::string Nested(int blocks) {
  std::string text = "sub main() { ";
  for (int i = 0; i < blocks; ++i) text += "B() { ";
  text += "A();";
  for (int i = 0; i < blocks; ++i) text += " }";
  return text + " }";
}

// The closing text may be empty, for prefix operators and selects: Repeated("-", 2, "1.0", "")
// gives "sub main() { A(--1.0); }".
std::string Repeated(const std::string& open, int count, const std::string& inner, const std::string& close) {
  std::string text;
  for (int i = 0; i < count; ++i) text += open;
  text += inner;
  for (int i = 0; i < count; ++i) text += close;
  return "sub main() { A(" + text + "); }";
}

// Blocks and expressions have separate limits: 22 nested blocks pass and 23 fail, while brackets,
// prefix operators and selects pass at 200 and fail at 201. The cases 100000 deep must end in the
// same orderly refusal, not in a stack overflow.
TEST_F(GrammarTest, NestingStopsAtItsLimitsWithOneLine) {
  const std::string kLine = "[ERROR PARSER 'test.scr'] too many nesting levels!\n";
  struct Case {
    std::string script;
    bool parses;
  };
  const Case cases[] = {
      {Nested(22), true},
      {Nested(23), false},
      {Repeated("(", 200, "1", ")"), true},
      {Repeated("(", 201, "1", ")"), false},
      {Repeated("-", 200, "1.0", ""), true},
      {Repeated("!", 201, "true", ""), false},
      {Repeated("true ? 1 : ", 200, "1", ""), true},
      {Repeated("true ? 1 : ", 201, "1", ""), false},
      {Repeated("[", 100000, "1.0", "]"), false},
      {Repeated("sin(", 100000, "1.0", ")"), false},
      {Nested(100000), false},
  };
  for (const Case& c : cases) {
    log_.clear();
    script* s = Load(c.script);
    EXPECT_EQ(s != nullptr, c.parses) << c.script.substr(0, 60) << "\n" << log_.substr(0, 300);
    if (s) s->release();
    // Exactly one line, however many levels were open when the limit was hit.
    EXPECT_EQ(Count(kLine), c.parses ? 0 : 1) << c.script.substr(0, 60);
    EXPECT_EQ(Count("[ERROR PARSER"), c.parses ? 0 : 2) << "the nesting line and the loader's\n" << log_.substr(0, 300);
  }
}

// Shared(2, "f") is "[[f].x].x". Each level multiplies the reads of the innermost value by three,
// so n levels cost 3 to the power n.
std::string Shared(int levels, const std::string& inner) {
  std::string text = inner;
  for (int i = 0; i < levels; ++i) text = "[" + text + "].x";
  return text;
}

// "[f]" evaluates f three times, so each "[...].x" triples a tree's cost:
// text a few hundred bytes long could keep a reader busy for ever.
TEST_F(GrammarTest, TreesThatWouldEvaluateGeometricallyAreRefused) {
  const std::string kLine = "[ERROR PARSER 'test.scr'] expression too large to evaluate!\n";
  const std::string head = "sub main(float f = 1.0) { ";
  struct Case {
    std::string script;
    bool parses;
  };
  // Eight levels mean 6561 reads of f and pass; eleven mean 177147 and are refused. The cost
  // carries through variables: a costs 81 and b 81 times 81, or 6561, which passes, but c reaches
  // 531441. Each initializer is small by itself, so counting them one at a time would let the last
  // case through.
  const Case cases[] = {
      {head + "A(" + Shared(8, "f") + "); }", true},
      {head + "A(" + Shared(11, "f") + "); }", false},
      {head + "float a = " + Shared(4, "f") + "; float b = " + Shared(4, "a") + "; A(b); }", true},
      {head + "float a = " + Shared(4, "f") + "; float b = " + Shared(4, "a") + "; float c = " + Shared(4, "b") +
           "; A(c); }",
       false},
  };
  for (const Case& c : cases) {
    log_.clear();
    script* s = Load(c.script);
    EXPECT_EQ(s != nullptr, c.parses) << c.script << "\n" << log_;
    EXPECT_EQ(Count(kLine), c.parses ? 0 : 1) << c.script;
    if (s) s->release();
  }
}

TEST_F(GrammarTest, ASelfCallingSubIsFreedWithItsScript) {
  script* s = Load("sub loop(int n = 3) { A(n); if (n > 0) { call loop(n = n - 1); } }");
  ASSERT_NE(s, nullptr) << log_;
  // One reference comes from the script's list and one from the call inside the sub's own body.
  // That ring never reaches zero by plain counting, so releasing the script has to break it.
  EXPECT_EQ(s->subs[0]->refs(), 2);
  s->release();  // the fixture finds any node the ring kept alive
}

// Holds the pool's real block allocator while Refuse stands in for it.
block_allocator g_previous = nullptr;
void* Refuse(std::size_t) { return nullptr; }

TEST_F(GrammarTest, RunningOutOfCellsFailsTheParseAndFreesWhatItBuilt) {
  // Thousands of entries are needed because the pool may still have free cells from earlier
  // blocks; the refusal bites only when it asks for a new one.
  std::string text = "sub main() {";
  for (int i = 0; i < 3000; ++i) text += " A(1, 2.0);";
  text += " }";
  g_previous = SetPoolBlockAllocator(&Refuse);
  script* s = Load(text);
  // Restored before the checks, so that later tests can allocate nodes whatever the outcome here.
  SetPoolBlockAllocator(g_previous);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(log_.find("memory exhausted at"), 0u) << log_.substr(0, 200);
}

// Declared early because TextSource keeps a pointer to the fixture, while the fixture's LoadFrom
// takes a TextSource.
class GrammarImportTest;

// Scripts by path (ASCII case ignored), parsed from texts; keeps the paths
// it was asked to load.
class TextSource final : public script_source {
 public:
  std::vector<std::pair<std::string, std::string>> files;
  // Paths as the import statements spell them, in the order asked for.
  std::vector<std::string> loads;
  // Set by LoadFrom before it parses, so it is in place by the time an import calls load.
  GrammarImportTest* test = nullptr;

  script* load(const char* path, parse_context&) override;
};

class GrammarImportTest : public GrammarTest {
 public:
  // Hands the same source to the parser again, so imports inside imported files resolve the same
  // way: main.scr loads b.scr, which loads a.scr. An unknown path gives null. It is public because
  // TextSource calls it from outside the fixture.
  script* LoadFrom(TextSource& source, const std::string& path) {
    source.test = this;
    for (const auto& [name, text] : source.files)
      if (strcasecmp(name.c_str(), path.c_str()) == 0) return Load(text, &source, path.c_str());
    return nullptr;
  }
};

script* TextSource::load(const char* path, parse_context&) {
  // Noted before the lookup, so a path that is not found is listed as well.
  loads.emplace_back(path);
  return test->LoadFrom(*this, path);
}

TEST_F(GrammarImportTest, ImportsLendTheirSubsAndExportsAndLoadOnce) {
  TextSource source;
  source.files = {
      {"a.scr", "export int k = 4; int hidden = 1; sub helper() { H(); }"},
      {"b.scr", "import 'a.scr' export float g = 0.5;"},
      {"main.scr",
       "import 'A.SCR' import 'b.scr' import 'a.scr'\n"
       "sub main() { A(k, g); call helper(); }"},
  };
  script* s = LoadFrom(source, "main.scr");
  ASSERT_NE(s, nullptr) << log_;
  // Four import statements cause three loads. The first, 'A.SCR', is loaded before b.scr, which
  // then loads its own a.scr; the last import in main.scr finds that one despite the different
  // case of the first.
  EXPECT_EQ(source.loads, (std::vector<std::string>{"A.SCR", "b.scr", "a.scr"}))
      << "b brings its own a; the last import of a is already there";
  ASSERT_EQ(s->imports.size(), 1u) << "a comes along with b";
  EXPECT_STREQ(s->imports[0]->path.c_str(), "b.scr");
  node_function* entry = EntryAt(s, 0, 0);
  ASSERT_NE(entry, nullptr);
  int32_t k = 0;
  // k is exported by a.scr and reaches main.scr through b.scr, so this also shows that exports
  // pass through an intermediate import.
  static_cast<node_expr<int32_t>*>(entry->parameters.head()->value)->evaluate(&k, nullptr);
  EXPECT_EQ(k, 4);
  auto* call = dynamic_cast<node_call*>(Items(s->subs[0]->statements)[1]);
  ASSERT_NE(call, nullptr);
  ASSERT_NE(call->target, nullptr);
  EXPECT_STREQ(call->target->name.c_str(), "helper");
  s->release();

  // Here a.scr itself loads without trouble; the parse fails because "hidden" is declared there
  // without export.
  source.files.push_back({"bad.scr", "import 'a.scr' sub main() { A(hidden); }"});
  log_.clear();
  EXPECT_EQ(LoadFrom(source, "bad.scr"), nullptr) << "a variable not exported stays the file's own";
}

}  // namespace
}  // namespace parser::test
