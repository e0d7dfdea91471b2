// Loading script files: the cache, imports and their pruning, the failure
// lines, cycles and depth. Files come from the in-memory set; one case reads
// through the virtual file system itself.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/filesystem/fs.h"
#include "scripting/Expressions/Loader.h"
#include "tests/scripting/Expressions/ScriptFilesFixture.h"

namespace parser::test {
namespace {

using Lines = std::vector<std::string>;

// Cases put script text into files() under a path, load it with ParseScript or LoadFunction, then
// check the object returned, the count that reads() keeps for a path, and the parser's lines in
// log_. What a load returns carries a reference the case must give back: release() for a script,
// ReleaseSharedTree() for a sub.
class LoaderTest : public ScriptFilesTest {};

TEST_F(LoaderTest, ACachedFileIsParsedOnceAndFoundWhateverTheCaseOfItsPath) {
  files()["Data/Duel.scr"] = "sub main() { A(1); }";
  // The last argument keeps a script out of the cache when true; with false, the parsed script
  // goes in and later loads may share it.
  script* first = ParseScript("Data/Duel.scr", &cache_, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->refs(), 2) << "the caller's and the cache's";
  script* again = ParseScript("Data/Duel.scr", &cache_, false);
  script* otherCase = ParseScript("data/DUEL.SCR", &cache_, false);
  EXPECT_EQ(again, first);
  EXPECT_EQ(otherCase, first);
  // Three calls handed out the same object, so it carries the callers' three references and the
  // cache's one.
  EXPECT_EQ(first->refs(), 4);
  EXPECT_EQ(reads()["Data/Duel.scr"], 1);
  // The second spelling was answered from the cache, so the reader was not asked for it.
  EXPECT_EQ(reads().count("data/DUEL.SCR"), 0u);
  EXPECT_EQ(cache_.size(), 1u);
  // The three names point to one object, so this gives back three references and leaves the
  // cache's own.
  for (script* s : {first, again, otherCase}) s->release();

  // Kept out of the cache, a file is read and parsed anew each time.
  script* uncached = ParseScript("Data/Other.scr", &cache_, true);
  // The file is not in the set yet. The same path loads once the text is added below, so a failed
  // load is not remembered.
  EXPECT_EQ(uncached, nullptr);
  files()["Data/Other.scr"] = "sub main() { A(1); }";
  script* a = ParseScript("Data/Other.scr", &cache_, true);
  script* b = ParseScript("Data/Other.scr", &cache_, true);
  ASSERT_TRUE(a && b);
  // Both scripts are still alive here, so different addresses prove two separate parses.
  EXPECT_NE(a, b);
  EXPECT_EQ(cache_.size(), 1u);
  a->release();
  b->release();
}

TEST_F(LoaderTest, ASubAndAnExportAreFoundThroughImportsAndAnImportTheNextBringsAlongIsDropped) {
  files()["A.scr"] = "export float speed = 2.5; sub from_a() { A(speed); }";
  files()["B.scr"] = "import \"A.scr\"\nsub from_b() { B(speed); }";
  files()["Main.scr"] = "import \"A.scr\"\nimport \"b.scr\"\nimport \"A.scr\"\nsub main() { M(speed); }";
  // Main imports B in lower case, so the text is stored under that spelling too.
  files()["b.scr"] = files()["B.scr"];
  script* loaded = ParseScript("Main.scr", &cache_, false);
  ASSERT_NE(loaded, nullptr) << log_;
  // Main names A, b and A again. Since b imports A itself, both direct imports of A are redundant
  // and only b stays in the list.
  ASSERT_EQ(loaded->imports.size(), 1u) << "B brings A along";
  EXPECT_EQ(std::string(loaded->imports[0]->path.c_str()), "b.scr");
  EXPECT_EQ(reads()["A.scr"], 1) << "A is read once, though imported three times";
  // The variable is exported by A, which Main now reaches only through b. The result carries a
  // reference, released below.
  variable* speed = loaded->find_exported("speed");
  ASSERT_NE(speed, nullptr);
  speed->release();
  loaded->release();

  // from_a lies two imports down, from Main to b to A, so the search has to follow the imports of
  // imports.
  sub* fromA = LoadFunction(false, &cache_, "Main.scr", "from_a");
  ASSERT_NE(fromA, nullptr);
  EXPECT_EQ(std::string(fromA->name.c_str()), "from_a");
  ReleaseSharedTree(fromA);
  // A name that no file defines gives null without a parser line, unlike a file that fails to
  // load.
  EXPECT_EQ(LoadFunction(false, &cache_, "Main.scr", "nowhere"), nullptr);
  EXPECT_TRUE(ParserLines().empty()) << log_;
}

TEST_F(LoaderTest, AnEmptyFileHasNoSubsAndAFailedLoadGivesNullWithItsLines) {
  files()["Empty.scr"] = "";
  script* empty = ParseScript("Empty.scr", &cache_, false);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->subs.empty());
  empty->release();
  EXPECT_EQ(LoadFunction(false, &cache_, "Empty.scr", "main"), nullptr);

  const struct Case {
    const char* path;
    // The order counts. For a missing import, the file that cannot be opened reports first, then
    // the importing file names the import, then it reports its own syntax error.
    Lines lines;
  } cases[] = {
      {"Missing.scr", {"[ERROR PARSER 'Missing.scr'] cannot open file"}},
      {"Broken.scr", {"[ERROR PARSER 'Broken.scr'] syntax error"}},
      {"ImportsMissing.scr",
       {"[ERROR PARSER 'Gone.scr'] cannot open file", "[ERROR PARSER 'ImportsMissing.scr'] Cannot find import file 'Gone.scr'",
        "[ERROR PARSER 'ImportsMissing.scr'] syntax error"}},
  };
  // The semicolon after A(1) is left out, which makes this a syntax error.
  files()["Broken.scr"] = "sub main() { A(1) }";
  files()["ImportsMissing.scr"] = "import \"Gone.scr\"\nsub main() { A(1); }";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The log gathers lines across loads, so it is emptied to leave this row only its own.
    log_.clear();
    EXPECT_EQ(LoadFunction(false, &cache_, c.path, "main"), nullptr);
    EXPECT_EQ(ParserLines(), c.lines) << log_;
  }
  EXPECT_EQ(cache_.size(), 1u) << "only the empty file entered the cache";
}

// A file that imports itself, directly or round other files, would parse
// for ever; so would imports nested without end.
TEST_F(LoaderTest, AnImportCycleOrAChainTooDeepFailsTheLoadWithOneLine) {
  // The file imports itself in another case, so the check for a cycle must compare paths without
  // regard to case.
  files()["Self.scr"] = "import \"self.scr\"\nsub main() { A(1); }";
  files()["self.scr"] = files()["Self.scr"];
  files()["Ring1.scr"] = "import \"Ring2.scr\"\nsub main() { A(1); }";
  files()["Ring2.scr"] = "import \"Ring3.scr\"\nsub two() { A(1); }";
  // No file is stored as RING1.scr, yet the expected line speaks of a cycle and not of a file that
  // cannot be opened: the check comes before the read.
  files()["Ring3.scr"] = "import \"RING1.scr\"\nsub three() { A(1); }";
  // Deep0 to Deep39 each import the next. The load stops when Deep23 asks for Deep24, with the 24
  // files Deep0 to Deep23 being loaded, so the absent Deep40 is never reached.
  for (int i = 0; i < 40; ++i)
    files()["Deep" + std::to_string(i) + ".scr"] = "import \"Deep" + std::to_string(i + 1) + ".scr\"\n";
  const struct Case {
    const char* path;
    const char* line;
  } cases[] = {
      {"Self.scr", "[ERROR PARSER 'Self.scr'] import 'self.scr' leads back to a file being loaded"},
      {"Ring1.scr", "[ERROR PARSER 'Ring3.scr'] import 'RING1.scr' leads back to a file being loaded"},
      {"Deep0.scr", "[ERROR PARSER 'Deep23.scr'] import 'Deep24.scr' nested too deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log_.clear();
    EXPECT_EQ(LoadFunction(false, &cache_, c.path, "main"), nullptr);
    // Only the file holding the refused import reports. The files above it fail too but add no
    // line of their own, as they would for a missing import.
    EXPECT_EQ(ParserLines(), Lines{c.line}) << log_;
  }
  EXPECT_TRUE(cache_.empty()) << "nothing of a failed ring stays cached";
  EXPECT_EQ(reads()["Deep25.scr"], 0);
}

// A sub handed out outlives its script; one that calls itself, directly or
// through the subs it calls, still goes when the reader lets it go (the fixture counts nodes).
TEST_F(LoaderTest, ASubOutlivesItsScriptAndGoesWithTheReadersReferenceEvenInARing) {
  // Here ping calls itself and helper, main calls ping and itself, and helper calls nothing, so
  // the loop below covers rings as well as a plain sub.
  files()["Ring.scr"] =
      "sub helper() { H(1); }\n"
      "sub ping(int n = 2) { P(n); if (n > 0) { call ping(n = n - 1); } call helper(); }\n"
      "sub main() { call ping(); call main(); }";
  for (const char* name : {"main", "ping", "helper"}) {
    SCOPED_TRACE(name);
    // Without a cache nothing keeps the script after this call, so the tree has to stand on the
    // reference returned here.
    sub* tree = LoadFunction(false, nullptr, "Ring.scr", name);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(std::string(tree->name.c_str()), name);
    ReleaseSharedTree(tree);
  }
  // While the cache keeps the script, its subs stay whole.
  sub* ping = LoadFunction(false, &cache_, "Ring.scr", "ping");
  ASSERT_NE(ping, nullptr);
  // The cached script still holds ping, so letting go here must not take its ring apart. The
  // second load would otherwise find fewer than its three statements: P, the if and the call to
  // helper.
  ReleaseSharedTree(ping);
  sub* again = LoadFunction(false, &cache_, "Ring.scr", "ping");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->statements.count(), 3);
  ReleaseSharedTree(again);
}

TEST_F(LoaderTest, TheFileSystemHandsFilesWholeAndRefusesOnesOverFourMebibytes) {
  // A null reader takes the in-memory set out of play, so the loads below go to the mounted
  // directory.
  SetScriptFileReader(nullptr);
  std::string root = (std::filesystem::temp_directory_path() / "zx_loader_XXXXXX").string();
  // mkdtemp overwrites the six X's in place, which is why it gets the string's own buffer.
  ASSERT_NE(::mkdtemp(root.data()), nullptr);
  std::filesystem::create_directories(root + "/data/Scripts");
  ASSERT_TRUE(fs::init(root + "/out", 0, "out/cache", false, true));
  ASSERT_TRUE(fs::add_source(root + "/data", 0));
  std::ofstream(root + "/data/Scripts/Small.scr") << "sub main() { A(1); }";
  // The script is valid and only padded with spaces, 21 bytes over the limit, so size alone can
  // cause the refusal. The stream is a temporary, closed at the end of the statement and thus
  // before the load.
  std::ofstream(root + "/data/Scripts/Huge.scr") << "sub main() { A(1); }\n" << std::string(kMaxScriptFileBytes, ' ');
  // Backslash and letter case both differ from the name on disk, and the file must still be found.
  sub* small = LoadFunction(false, nullptr, "scripts\\SMALL.scr", "main");
  EXPECT_NE(small, nullptr) << log_;
  ReleaseSharedTree(small);
  EXPECT_EQ(LoadFunction(false, nullptr, "Scripts/Huge.scr", "main"), nullptr);
  // A file over the limit is reported in the same words as a missing one.
  EXPECT_EQ(ParserLines(), Lines{"[ERROR PARSER 'Scripts/Huge.scr'] cannot open file"});
  fs::shutdown();
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace parser::test
