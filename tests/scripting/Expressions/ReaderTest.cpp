// Reading a sub: entries in the order they take effect, conditionals and
// calls decided while reading, typed parameters with their failure lines,
// copies that keep their own frames, and the walk's bounds.

#include <functional>
#include <memory>

#include "scripting/Expressions/Reader.h"
#include "tests/scripting/Expressions/ScriptFilesFixture.h"

namespace parser::test {
namespace {

using Lines = std::vector<std::string>;

class ReaderTest : public ScriptFilesTest {
 protected:
  // The sub of that name in the text, as a reader loads it.
  sub* Load(const std::string& text, const char* name = "main") {
    files()["read.scr"] = text;
    sub* loaded = LoadFunction(false, nullptr, "read.scr", name);
    EXPECT_NE(loaded, nullptr) << log_;
    return loaded;
  }
  // The names of the entries a walk meets, with the first float parameter
  // of each where it has one.
  static std::vector<std::string> Walk(const sub* s) {
    std::vector<std::string> seen;
    function_iterator it;
    for (it.start(s); it.current(); it.advance(), it.next()) {
      std::string entry = it.current()->name.c_str();
      if (it.param(0).is_of_type(kFloat)) entry += "=" + std::to_string(it.get_float(0)).substr(0, 4);
      seen.push_back(entry);
    }
    return seen;
  }
  void TearDown() override {
    for (sub* s : loaded_) ReleaseSharedTree(s);
    ScriptFilesTest::TearDown();
  }
  sub* Keep(sub* s) {
    loaded_.push_back(s);
    return s;
  }
  std::vector<sub*> loaded_;
};

TEST_F(ReaderTest, EntriesComeInOrderWithTheTakenBranchAndCalledSubsReadUnderTheirArguments) {
  const struct Case {
    const char* text;
    std::vector<std::string> entries;
  } cases[] = {
      {"int x = 1; sub main() { A(1); if (x > 0) { B(2); } else { E(3); } D(4); }", {"A", "B", "D"}},
      {"int x = 0; sub main() { A(1); if (x > 0) { B(2); } else { E(3); } D(4); }", {"A", "E", "D"}},
      {"sub s(float f = 1.0) { E(f); } sub main() { call s(f = 2.0); call s(); }", {"E=2.00", "E=1.00"}},
      {"sub none() { } sub main() { A(1); call none(); D(4); }", {"A", "D"}},
      // Arguments read through calls of calls, each in its caller's frame.
      {"sub inner(float g = 0.0) { I(g); }\n"
       "sub outer(float f = 0.0) { call inner(g = f * 3.0); O(f); }\n"
       "sub main() { call outer(f = 2.0); call outer(); M(5.0); }",
       {"I=6.00", "O=2.00", "I=0.00", "O=0.00", "M=5.00"}},
      {"sub loop(int n = 3) { if (n > 0) { L(float(n)); call loop(n = n - 1); } }\n"
       "sub main() { call loop(); }",
       {"L=3.00", "L=2.00", "L=1.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Walk(Keep(Load(c.text))), c.entries);
  }
  EXPECT_TRUE(ParserLines().empty()) << log_;
}

TEST_F(ReaderTest, AParameterReadsAsItsTypeOrLogsAndGivesTheDefault) {
  sub* main = Keep(Load("sub main() { Damage(2.5, int(2.5)); Flags(true, [1.0, 2.0, 3.0], \"text\"); }"));
  function_iterator it;
  it.start(main);
  ASSERT_TRUE(it.is_named("Damage"));
  EXPECT_FALSE(it.is_named("damage")) << "names compare byte for byte";
  EXPECT_EQ(it.param(1).get_int(), 2);
  EXPECT_TRUE(ParserLines().empty());
  const struct Case {
    int param;
    std::function<bool(const param_iterator&)> readsDefault;
    const char* line;
  } damage[] = {
      {0, [](const param_iterator& p) { return p.get_int() == 0; }, "[ERROR PARSER] Not an int param"},
      {1, [](const param_iterator& p) { return p.get_float() == 0.0f; }, "[ERROR PARSER] Not a float param"},
      {0, [](const param_iterator& p) { return !p.get_bool(); }, "[ERROR PARSER] Not a bool param"},
      {0, [](const param_iterator& p) { return p.get_vec3() == vec3(); }, "[ERROR PARSER] Not a vec3 param"},
      {0, [](const param_iterator& p) { return p.get_string().length() == 0; }, "[ERROR PARSER] Not a string param"},
      {2, [](const param_iterator& p) { return p.get_float() == 0.0f; },
       "[ERROR PARSER] parser::param_iterator::get_float invalid param"},
      {2, [](const param_iterator& p) { return p.get_int() == 0; },
       "[ERROR PARSER] parser::param_iterator::get_int invalid param"},
      {-1, [](const param_iterator& p) { return !p.get_bool(); },
       "[ERROR PARSER] parser::param_iterator::get_bool invalid param"},
  };
  for (const Case& c : damage) {
    SCOPED_TRACE(c.line);
    log_.clear();
    EXPECT_EQ(it.param(c.param).empty(), c.param < 0 || c.param >= 2);
    EXPECT_TRUE(c.readsDefault(it.param(c.param)));
    EXPECT_EQ(ParserLines(), Lines{c.line});
  }
  it.advance();
  it.next();
  ASSERT_TRUE(it.is_named("Flags"));
  log_.clear();
  EXPECT_TRUE(it.param(0).get_bool());
  EXPECT_EQ(it.param(1).get_vec3(), vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(std::string(it.param(2).get_string().c_str()), "text");
  EXPECT_TRUE(ParserLines().empty()) << log_;
  it.advance();
  EXPECT_EQ(it.next(), nullptr);
}

// A copy stands on the same entry with frames of its own: what it reads
// cannot change when the original moves on into another call, or dies.
TEST_F(ReaderTest, ACopyInsideACallKeepsItsArgumentsAfterTheOriginalMovedOnOrWasDestroyed) {
  sub* main = Keep(Load("sub s(float f = 1.0) { E(f) { Inner(f * 10.0); } }\n"
                        "sub main() { call s(f = 2.0); call s(f = 3.0); call s(); }"));
  auto original = std::make_unique<function_iterator>();
  original->start(main);
  const function_iterator first = *original;
  original->advance();
  original->next();
  function_iterator second(*original);
  EXPECT_FLOAT_EQ(original->get_float(0), 3.0f);
  original->advance();
  original->next();
  EXPECT_FLOAT_EQ(original->get_float(0), 1.0f);
  original.reset();
  EXPECT_FLOAT_EQ(first.get_float(0), 2.0f);
  EXPECT_FLOAT_EQ(second.get_float(0), 3.0f);
  // A block read by a child iterator keeps the call's frame when the parent goes.
  auto parent = std::make_unique<function_iterator>(second);
  function_iterator block;
  block.start_block(parent.get(), &parent->current()->statements);
  parent.reset();
  ASSERT_TRUE(block.is_named("Inner"));
  EXPECT_FLOAT_EQ(block.get_float(0), 30.0f);
  block.advance();
  EXPECT_EQ(block.next(), nullptr);
  EXPECT_TRUE(ParserLines().empty()) << log_;
}

// A sub that calls itself, reached directly or down a chain, or conditionals and
// calls nested past the iterator's 24 frames and levels: the walk stops with
// one line and the entries read before it stay read.
TEST_F(ReaderTest, AWalkDeeperThanTheIteratorStopsWithOneLineAfterTheEntriesBeforeIt) {
  const struct Case {
    const char* text;
    size_t entries;
    const char* line;
  } cases[] = {
      {"sub main() { A(1.0); call main(); }", 24, "[ERROR PARSER] calls nested deeper than 24 frames"},
      {"sub leaf() { L(1.0); call leaf(); } sub middle() { M(1.0); call leaf(); }\n"
       "sub main() { call middle(); }",
       23, "[ERROR PARSER] calls nested deeper than 24 frames"},
      {"int x = 1; sub deep(int n = 0) { if (x > 0) { if (x > 0) { D(1.0); call deep(n = n + 1); } } }\n"
       "sub main() { call deep(); }",
       7, "[ERROR PARSER] calls and conditionals nested deeper than 24 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.clear();
    sub* s = Keep(Load(c.text));
    function_iterator it;
    size_t read = 0;
    for (it.start(s); it.current(); it.advance(), it.next()) ++read;
    EXPECT_EQ(read, c.entries);
    EXPECT_EQ(it.next(), nullptr) << "a stopped walk stays stopped";
    const Lines lines = ParserLines();
    ASSERT_EQ(lines.size(), 1u) << log_;
    EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
  }
}

// Calls of calls fan out: twenty-one subs each calling the next twice would
// yield two million entries; the walk's budget stops it with one line.
TEST_F(ReaderTest, AWalkThatFansOutPastItsBudgetStopsWithOneLine) {
  std::string text = "sub s0() { E(1.0); }\n";
  for (int i = 1; i <= 21; ++i)
    text += "sub s" + std::to_string(i) + "() { call s" + std::to_string(i - 1) + "(); call s" +
            std::to_string(i - 1) + "(); }\n";
  text += "sub main() { call s21(); }";
  sub* s = Keep(Load(text));
  function_iterator it;
  long read = 0;
  for (it.start(s); it.current(); it.advance(), it.next()) ++read;
  EXPECT_GT(read, 1000);
  EXPECT_LT(read, 1l << 21);
  const Lines lines = ParserLines();
  ASSERT_EQ(lines.size(), 1u) << log_;
  EXPECT_EQ(lines[0].rfind("[ERROR PARSER] a walk of more than 65536 statements", 0), 0u) << lines[0];
}

}  // namespace
}  // namespace parser::test
