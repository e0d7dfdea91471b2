// Programs: "main" checked against the declarations of "semantics", entries
// completed from the declaration that fits best, the options, and
// declarations and blocks reached through calls.

#include <cstdio>

#include "scripting/Expressions/Program.h"
#include "tests/scripting/Expressions/ScriptFilesFixture.h"

namespace parser::test {
namespace {

using Lines = std::vector<std::string>;

// "Name(1, 2.5)" for each entry, blocks after entries read by child
// iterators in the entry's context.
void Read(function_iterator& it, std::vector<std::string>& out) {
  for (; it.current(); it.advance(), it.next()) {
    std::string entry = std::string(it.current()->name.c_str()) + "(";
    for (int n = 0; n < it.current()->parameters.count(); ++n) {
      const param_iterator p = it.param(n);
      char value[32];
      if (p.is_of_type(kInt)) std::snprintf(value, sizeof(value), "%d", p.get_int());
      else if (p.is_of_type(kFloat)) std::snprintf(value, sizeof(value), "%g", p.get_float());
      else std::snprintf(value, sizeof(value), "?");
      entry += (n ? ", " : "") + std::string(value);
    }
    out.push_back(entry + ")");
    if (it.current()->statements.count() == 0) continue;
    function_iterator block;
    block.start_block(&it, &it.current()->statements);
    Read(block, out);
  }
}

class ProgramTest : public ScriptFilesTest {
 protected:
  std::vector<std::string> LoadAndRead(const std::string& text, program& loaded) {
    files()["program.scr"] = text;
    sub* main = loaded.load("program.scr");
    std::vector<std::string> entries;
    if (!main) return entries;
    function_iterator it;
    it.start(main);
    Read(it, entries);
    ReleaseSharedTree(main);
    return entries;
  }
};

TEST_F(ProgramTest, EntriesAreCompletedFromTheFittingDeclarationWithTheFewestParameters) {
  const struct Case {
    const char* semantics;
    const char* main;
    std::vector<std::string> entries;
  } cases[] = {
      {"Rate(1.0); Rate(1.0, 2);", "Rate();", {"Rate(1)"}},
      {"Spread(0.5, 2);", "Spread(0.8); Spread(0.8, 3);", {"Spread(0.8, 2)", "Spread(0.8, 3)"}},
      {"Pair(1, 2.0); Pair(1, 3);", "Pair(5);", {"Pair(5)"}},      // ambiguous
      {"Damage(10.0);", "Damage(25); Unknown();", {"Damage(25)", "Unknown()"}},  // int is not float
      {"Group(1);", "Group() { Group(); }", {"Group(1)", "Group(1)"}},  // blocks are checked too
      {"strict_params(); Spread(0.5, 2);", "Spread(0.8);", {"Spread(0.8)"}},
      {"ignore_params(); Spread(0.5, 2);", "Spread(0.8);", {"Spread(0.8)"}},
      {"ignore_case(); Damage(1.0, 5);", "DAMAGE(2.0); damage(3.0);", {"DAMAGE(2, 5)", "damage(3, 5)"}},
      {"Damage(1.0, 5); ignore_case();", "DAMAGE(2.0); Damage(3.0); ignore_case();",
       {"DAMAGE(2)", "Damage(3, 5)", "ignore_case()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semantics + std::string(" / ") + c.main);
    program loaded;
    EXPECT_EQ(LoadAndRead(std::string("sub semantics() { ") + c.semantics + " } sub main() { " + c.main + " }", loaded),
              c.entries);
  }
  EXPECT_TRUE(ParserLines().empty()) << log_;
}

TEST_F(ProgramTest, TheOptionsCountOnlyBeforeTheFirstDeclaration) {
  const struct Case {
    const char* semantics;
    bool ignoreCase, ignoreParams, strictParams;
  } cases[] = {
      {"ignore_case(); strict_params(); A(1);", true, false, true},
      {"ignore_params(); A(1); ignore_case(); strict_params();", false, true, false},
      {"A(1); ignore_case(); ignore_params(); strict_params();", false, false, false},
  };
  program loaded;  // one program for all: a load takes no option of the file before
  for (const Case& c : cases) {
    SCOPED_TRACE(c.semantics);
    LoadAndRead(std::string("sub semantics() { ") + c.semantics + " } sub main() { A(); }", loaded);
    EXPECT_EQ(loaded.ignore_case(), c.ignoreCase);
    EXPECT_EQ(loaded.ignore_params(), c.ignoreParams);
    EXPECT_EQ(loaded.strict_params(), c.strictParams);
  }
}

// A declaration reached through a call keeps the call's arguments in its own
// copy of the walk, after the registering walk moved on and ended; an entry
// inside a block of a called sub is completed in that call's context.
TEST_F(ProgramTest, DeclarationsAndEntriesReachedThroughCallsReadUnderTheirCalls) {
  program loaded;
  const std::vector<std::string> entries = LoadAndRead(
      "sub declare(float d = 1.0) { Rate(1.0, d); }\n"
      "sub semantics() { call declare(d = 7.0); Other(2.0); }\n"
      "sub part(float k = 0.0) { Group(k) { Rate(k); Other(); } }\n"
      "sub main() { Rate(0.5); call part(k = 3.0); call part(); }",
      loaded);
  EXPECT_EQ(entries, (std::vector<std::string>{"Rate(0.5, 7)", "Group(3)", "Rate(3, 7)", "Other(2)", "Group(0)",
                                                "Rate(0, 7)", "Other(2)"}));
  EXPECT_TRUE(ParserLines().empty()) << log_;
}

TEST_F(ProgramTest, AProgramLoadsOnceWithoutACacheAndTwiceFromACacheWithoutTheFile) {
  files()["p.scr"] = "sub semantics() { A(1); } sub main() { A(); }";
  program own;
  sub* main = own.load("p.scr");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->refs(), 2) << "the caller's and the program's";
  own.clear();
  EXPECT_EQ(main->refs(), 1);
  ReleaseSharedTree(main);
  EXPECT_EQ(reads()["p.scr"], 1);

  program cached;
  ReleaseSharedTree(cached.load("p.scr", &cache_));
  EXPECT_EQ(reads()["p.scr"], 3) << "once for each sub, and the cache stays as it was";
  EXPECT_TRUE(cache_.empty());

  program missing;
  EXPECT_EQ(missing.load("nowhere.scr"), nullptr);
  files()["nomain.scr"] = "sub semantics() { A(1); }";
  EXPECT_EQ(missing.load("nomain.scr"), nullptr);
  EXPECT_EQ(ParserLines(), Lines{"[ERROR PARSER 'nowhere.scr'] cannot open file"});
}

}  // namespace
}  // namespace parser::test
