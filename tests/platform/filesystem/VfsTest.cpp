/*
 * Builds folders, links and zip archives in a scratch tree, mounts them as sources and checks
 * which file a virtual name reaches. A name is looked for in the sources, newest first, then in
 * the working directory; names under "out/" go to the write directory alone. Other tests check
 * that writes stay inside that directory and replace files whole, that damaged or oversized
 * archive members are refused, and how text is decoded. Sources, limits and open handles are state
 * shared by the process, so the order of mounting matters and the fixture shuts the file system
 * down after each test.
 */
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"
#include "platform/filesystem/pak_archive.h"
#include "platform/filesystem/utf16.h"
#include "tests/platform/filesystem/FsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using fstest::read_bytes;
using fstest::read_virtual;
using fstest::write_bytes;
using fstest::write_virtual;

class VfsTest : public fstest::TempDirTest {};

// Moves the same two sources up and down the search order and reads one name they both have, which
// shows which source answered.
TEST_F(VfsTest, NewestSourceWinsAndRemovingItUncoversTheOlder) {
  write_bytes(root_ / "game" / "Data" / "Logic" / "a.scr", "folder");
  write_bytes(root_ / "game" / "Data" / "only_folder.txt", "f");
  // The member is spelled otherwise than the folder's file, so it hides that file only if the two
  // names are matched without case.
  fstest::make_pak(root_ / "game" / "data0.pak", {{"data/logic/A.scr", "pak"}});

  // Starts true, so mounting a folder has to clear it and cannot just leave it alone.
  bool is_archive = true;
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2, &is_archive));
  EXPECT_FALSE(is_archive);
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1, &is_archive));
  EXPECT_TRUE(is_archive);

  EXPECT_EQ(read_virtual("Data/Logic/a.scr"), "pak");
  EXPECT_EQ(read_virtual("data/only_folder.txt"), "f");
  // Mounting the folder again makes it the newest.
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  EXPECT_EQ(read_virtual("Data/Logic/a.scr"), "folder");
  // The archive was still mounted below the folder. Mounting it again lifts it to the top, and a
  // single removal takes it away entirely, as the failed second removal shows.
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));
  ASSERT_TRUE(fs::rem_source((root_ / "game" / "data0.pak").string()));
  EXPECT_EQ(read_virtual("Data/Logic/a.scr"), "folder");
  EXPECT_FALSE(fs::rem_source((root_ / "game" / "data0.pak").string()));

  // Probing archives that are not there, or not archives, fails quietly.
  EXPECT_FALSE(fs::add_source((root_ / "game" / "data1.pak").string(), 1));
  // An existing file with the archive extension is judged by its content and refused.
  write_bytes(root_ / "game" / "broken.pak", "not a zip");
  EXPECT_FALSE(fs::add_source((root_ / "game" / "broken.pak").string(), 1));
}

TEST_F(VfsTest, NamesMatchWithoutCaseAndWithEitherSeparator) {
  write_bytes(root_ / "game" / "Data" / "Logic" / "Folder.scr", "folder");
  fstest::make_pak(root_ / "game" / "Data0.pak", {{"Data/Menu/Pak.scr", "pak"}});
  // The launcher's own paths mix separators and case too.
  ASSERT_TRUE(fs::add_source((root_ / "GAME").string() + "\\data", 7));
  // The folder source mounted just before is the "data" folder inside this one, so
  // "logic/folder.scr" and "data/logic/folder.scr" both reach the same file.
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.PAK").string(), 1));

  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Data/Logic/Folder.scr", "folder"}, {"DATA\\LOGIC\\FOLDER.SCR", "folder"}, {"./data/logic/folder.scr", "folder"},
      {"/Data//Logic/./Folder.scr", "folder"}, {"logic/folder.scr", "folder"},  // through the "data" source
      {"data/menu/x/../pak.scr", "pak"}, {"DATA\\menu\\PAK.SCR", "pak"},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(read_virtual(path), expected) << path;
  }
  // The answer has the spelling stored in the source, whether folder or archive, and not the one
  // asked with.
  EXPECT_EQ(fs::root_path("data\\logic\\folder.scr"), "Data/Logic/Folder.scr");
  EXPECT_EQ(fs::root_path("DATA/MENU/PAK.SCR"), "Data/Menu/Pak.scr");
  EXPECT_EQ(fs::full_path("data/logic/folder.scr"), (root_ / "game" / "Data" / "Logic" / "Folder.scr").string());
  // A folder, a missing file, a path that climbs out and an empty name: none of them counts as an
  // existing file.
  for (const char* missing : {"data/logic", "data/logic/none.scr", "../base/x", ""}) {
    EXPECT_FALSE(fs::exists(missing)) << missing;
    EXPECT_FALSE(fs::does_file_exist(missing)) << missing;
  }
}

// Each step of a name takes the exact spelling where the folder has it, and
// only then one under another case: a name spelled as on disk, a name whose
// folder is spelled as on disk and one spelled otherwise all end where that
// step by step walk ends, next to a folder that differs only in case.
TEST_F(VfsTest, EachStepPrefersItsExactSpelling) {
  // The two folders differ only in the case of one letter, which takes a file system that tells
  // case apart.
  write_bytes(root_ / "game" / "Data" / "Sounds" / "Quad" / "Engine_01.wav", "upper");
  write_bytes(root_ / "game" / "Data" / "sounds" / "Other.wav", "lower");
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  const std::vector<std::pair<std::string, std::string>> found = {
      {"Data/Sounds/Quad/Engine_01.wav", "Data/Sounds/Quad/Engine_01.wav"},
      {"Data/Sounds/Quad/ENGINE_01.WAV", "Data/Sounds/Quad/Engine_01.wav"},
      {"data/Sounds/quad/engine_01.wav", "Data/Sounds/Quad/Engine_01.wav"},
      {"Data/sounds/other.WAV", "Data/sounds/Other.wav"},
  };
  // The answer has to show which of the twin folders was entered. For
  // "data/Sounds/quad/engine_01.wav" the second step matches exactly, and the first, third and
  // fourth are found under another case.
  for (const auto& [path, onDisk] : found) {
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_EQ(fs::root_path(path), onDisk) << path;
  }
  // "sounds" exists as spelled, so the walk stays in it and finds no Quad.
  for (const char* missing : {"Data/sounds/Quad/Engine_01.wav", "Data/Sounds/Quad/Engine_02.wav",
                              "Data/Sounds/Quad/Engine_01.wav/x", "Data/Sounds/Nowhere/Engine_01.wav"}) {
    EXPECT_FALSE(fs::exists(missing)) << missing;
  }
}

// The fixture's working directory is root_/base. Its game.ini answers while nothing is mounted and
// gives way as soon as a source has the name.
TEST_F(VfsTest, CurrentDirectoryIsTheLastResort) {
  write_bytes(root_ / "base" / "game.ini", "base");
  EXPECT_EQ(read_virtual("Game.INI"), "base");
  write_bytes(root_ / "game" / "game.ini", "source");
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  EXPECT_EQ(read_virtual("game.ini"), "source");
}

// Writes under several spellings, looks at the real files to see where they landed, and reads them
// back through "out/".
TEST_F(VfsTest, OutNamesTheWriteDirectory) {
  const stdfs::path write_dir = init_write_dir();
  // Setting up the write directory also makes its cache folder and names the crash log inside it.
  EXPECT_TRUE(stdfs::is_directory(write_dir / "cache"));
  EXPECT_EQ(fs::crashlog::path(), (write_dir / "crash.log").string());

  ASSERT_TRUE(write_virtual("out/Save/Slot1.sav", "one"));
  EXPECT_EQ(read_bytes(write_dir / "Save" / "Slot1.sav"), "one");
  EXPECT_EQ(read_virtual("OUT\\save\\SLOT1.SAV"), "one");
  // Another spelling of the same folder reuses it rather than making a twin.
  ASSERT_TRUE(write_virtual("Out/SAVE/slot2.sav", "two"));
  // The real path still has "Save" from the first write and the new file keeps its own spelling
  // "slot2.sav": only the folder was matched without case.
  EXPECT_EQ(read_bytes(write_dir / "Save" / "slot2.sav"), "two");
  // Paths outside "out" are written under the write directory too, and "out/" reads them back.
  ASSERT_TRUE(write_virtual("profile\\ServerAdmins.scr", "admins"));
  EXPECT_EQ(read_bytes(write_dir / "profile" / "ServerAdmins.scr"), "admins");
  EXPECT_EQ(read_virtual("Out/Profile/serveradmins.scr"), "admins");
  // For a file that does not exist yet the answer is the place where a write would put it.
  EXPECT_EQ(fs::full_path("out/not_yet.txt"), (write_dir / "not_yet.txt").string());

  // The cache flag places a file inside the cache folder.
  fs::file cached("animations/cowboy.aid", fs::kModeWrite, fs::kFlagCache);
  cached.put_int(7);
  // Closed before the checks below, because a written file reaches its final name only then.
  ASSERT_TRUE(cached.close());
  EXPECT_TRUE(stdfs::is_regular_file(write_dir / "cache" / "animations" / "cowboy.aid"));
  EXPECT_TRUE(fs::exists("Out\\Cache\\animations/cowboy.aid"));
}

// Plants a file in the write directory for each installed one, in a folder source as well as an
// archive. Names without "out/" must keep reaching the installed files.
TEST_F(VfsTest, NoFileInTheWriteDirectoryStandsInForAnInstalledOne) {
  const stdfs::path write_dir = init_write_dir();
  write_bytes(root_ / "game" / "game.ini", "installed ini");
  write_bytes(root_ / "game" / "Data" / "Levels" / "yard.lvl", "installed level");
  fstest::make_pak(root_ / "game" / "data0.pak", {{"data/scripts/start.scr", "installed script"}});
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));
  // What a user (or anything running as the user) may drop into the write directory.
  write_bytes(write_dir / "game.ini", "GameDLL(\"/tmp/x.so\")");
  write_bytes(write_dir / "Data" / "Levels" / "yard.lvl", "planted level");
  write_bytes(write_dir / "data" / "scripts" / "start.scr", "planted script");
  write_bytes(write_dir / "notes.txt", "the game's own");

  EXPECT_EQ(read_virtual("game.ini"), "installed ini");
  EXPECT_EQ(read_virtual("Data/Levels/yard.lvl"), "installed level");
  EXPECT_EQ(read_virtual("Data\\Scripts\\start.scr"), "installed script");
  // The installed file gives its path within its source; a hit in the write directory would show
  // an "out/" prefix or none at all.
  EXPECT_EQ(fs::root_path("game.ini"), "game.ini");
  // Through "out/" the write directory answers for itself; past it, not even a
  // name nothing installed has comes from there.
  EXPECT_EQ(read_virtual("out/game.ini"), "GameDLL(\"/tmp/x.so\")");
  EXPECT_EQ(read_virtual("out/notes.txt"), "the game's own");
  // The working directory is root_/base and the write directory lies two folders below it, so the
  // last-resort search does not meet notes.txt either.
  EXPECT_FALSE(read_virtual("notes.txt").has_value());
}

// Here no installed file competes with the planted ones, so a miss shows that the write directory
// is not searched at all for such names.
TEST_F(VfsTest, ALevelPlacedOnlyInTheWriteDirectoryIsNeitherReadNorListed) {
  const stdfs::path write_dir = init_write_dir();
  write_bytes(root_ / "game" / "Data" / "Maps" / "Oval" / "Oval_StartProp.scr", "installed");
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  write_bytes(write_dir / "Data" / "Maps" / "Evil" / "Evil_StartProp.scr", "LevelMap(\"Data/Maps/Evil/Evil.exp\")");
  write_bytes(write_dir / "Data" / "Maps" / "Evil" / "Evil.exp", "module(\"KelvoModuleSingle\")");

  for (const std::string path : {"Data/Maps/Evil/Evil_StartProp.scr", "data\\maps\\evil\\EVIL.EXP"}) {
    EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_FALSE(read_virtual(path).has_value()) << path;
    EXPECT_FALSE(fs::load_wide_string(path).has_value()) << path;
    // An empty string is the answer for a name that no source has.
    EXPECT_EQ(fs::root_path(path), "") << path;
  }
  // Oval must be listed and Evil not, so the pattern is known to match and the missing entry is no
  // accident of the search.
  EXPECT_EQ(fs::search("Data/Maps", "*_StartProp.scr", true),
            std::vector<std::string>{"Data/Maps/Oval/Oval_StartProp.scr"});
  EXPECT_TRUE(fs::search("Data/Maps/Evil", "*").empty());
  // The write directory still lists and reads its own through "out/".
  EXPECT_EQ(fs::search("out/Data/Maps", "*_StartProp.scr", true),
            std::vector<std::string>{"out/Data/Maps/Evil/Evil_StartProp.scr"});
  EXPECT_EQ(read_virtual("OUT/data/maps/evil/evil.exp"), "module(\"KelvoModuleSingle\")");
}

// Writes each file without "out/" and asks for it again the same way. The exceptions depend on
// folder, depth and name together, and the near misses change one of these at a time.
TEST_F(VfsTest, OnlyFilesTheGameReadsBackComeFromTheWriteDirectoryPastOut) {
  const stdfs::path write_dir = init_write_dir();
  struct Case {
    const char* written;  // as the game writes it
    const char* read;     // as the game asks for it again
    bool read_back;
  };
  const Case cases[] = {
      {"dia/GamePDBCache_r.dia", "dia/GamePDBCache_r.dia", true},
      {"Data/Route.rt", "/Data/Route.rt", true},
      {"Screenshots/shot0001.tga.scr", "Screenshots/shot0001.tga.scr", true},
      {"screenshots/Shot2.TGA.scr", "SCREENSHOTS\\shot2.tga.SCR", true},
      {"CarDriverParams.scr", "cardriverparams.SCR", true},
      {"demo.rec", "demo.rec", true},
      {"rec/forest.rec", "Rec\\Forest.REC", true},
      // Near misses: another folder, depth or name than the game reads back.
      {"dia/Other.dia", "dia/Other.dia", false},
      {"Route.rt", "Route.rt", false},
      {"Data/Maps/Route.rt", "Data/Maps/Route.rt", false},
      {"Screenshots/shot.scr", "Screenshots/shot.scr", false},
      {"Screenshots/Old/shot.tga.scr", "Screenshots/Old/shot.tga.scr", false},
      {"shot.tga.scr", "shot.tga.scr", false},
      {"Data/CarDriverParams.scr", "Data/CarDriverParams.scr", false},
      {"demo.rec.scr", "demo.rec.scr", false},
      {"Data/Maps/Evil/Evil.exp", "Data/Maps/Evil/Evil.exp", false},
  };
  for (const Case& c : cases) {
    // The content is the file's own written name, so a read that reached another file of the table
    // would show up as a wrong text.
    ASSERT_TRUE(write_virtual(c.written, c.written)) << c.written;
    EXPECT_EQ(fs::exists(c.read), c.read_back) << c.read;
    EXPECT_EQ(read_virtual(c.read), c.read_back ? std::optional<std::string>(c.written) : std::nullopt) << c.read;
    // Holds for the near misses too: they were written, and "out/" finds them, so a miss above is
    // a refusal to look and not a failed write.
    EXPECT_EQ(read_virtual(std::string("out/") + c.written), c.written) << c.written;
  }
  // No folder the game searches past "out/" lists the write directory, not
  // even one it reads files back from.
  EXPECT_TRUE(fs::search("Screenshots", "*").empty());
  EXPECT_TRUE(fs::search("rec", "*.rec").empty());
  // Shot2 was written to "screenshots" and landed in the existing "Screenshots". The order ignores
  // case, since by plain bytes "Shot2" would come before "shot0001". The file in "Old" is absent
  // because the search does not descend.
  EXPECT_EQ(fs::search("out/Screenshots", "*.tga.scr"),
            (std::vector<std::string>{"out/Screenshots/shot0001.tga.scr", "out/Screenshots/Shot2.TGA.scr"}));
  EXPECT_TRUE(stdfs::is_regular_file(write_dir / "Data" / "Route.rt"));
}

// The three installed files sit in a folder source, an archive and the working directory, so even
// the last resort comes before what the game wrote.
TEST_F(VfsTest, AnInstalledFileWinsOverOneTheGameWroteUnderItsName) {
  init_write_dir();
  write_bytes(root_ / "game" / "dia" / "GamePDBCache_r.dia", "installed cache");
  fstest::make_pak(root_ / "game" / "data0.pak", {{"screenshots/shot1.tga.scr", "installed pose"}});
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));
  write_bytes(root_ / "base" / "CarDriverParams.scr", "installed tables");
  for (const char* path : {"dia/GamePDBCache_r.dia", "Screenshots/shot1.tga.scr", "CarDriverParams.scr"}) {
    ASSERT_TRUE(write_virtual(path, "written")) << path;
    // Shows that the write took place, so the installed content read below is a matter of search
    // order.
    EXPECT_EQ(read_virtual(std::string("out/") + path), "written") << path;
  }
  EXPECT_EQ(read_virtual("dia/GamePDBCache_r.dia"), "installed cache");
  EXPECT_EQ(read_virtual("Screenshots/shot1.tga.scr"), "installed pose");
  EXPECT_EQ(read_virtual("CarDriverParams.scr"), "installed tables");
}

// Tries climbing paths, absolute ones, one with a drive letter, the write directory itself and an
// empty name, each against fs::file, the handle interface and removal.
TEST_F(VfsTest, WritesThatWouldLeaveTheWriteDirectoryAreRefused) {
  const stdfs::path write_dir = init_write_dir();
  for (const std::string path : {"out/../x.txt", "../x.txt", "out/a/../../x.txt", "/tmp/x.txt", "\\x.txt", "C:/x.txt",
                                 "out", ""}) {
    fs::file out;
    EXPECT_FALSE(out.open(path, fs::kModeWrite)) << path;
    // Zero is the handle that stands for no file.
    EXPECT_EQ(fs::open(path, fs::kModeWrite), 0) << path;
    EXPECT_FALSE(fs::rem_file(path)) << path;
  }
  // This is where "out/../x.txt" would have landed.
  EXPECT_FALSE(stdfs::exists(write_dir.parent_path() / "x.txt"));
  EXPECT_FALSE(stdfs::exists(root_ / "base" / "x.txt"));
  // A path that stays inside is fine even with "..".
  EXPECT_TRUE(write_virtual("out/a/../inside.txt", "in"));
  // "a" is cancelled by the ".." after it, so the file lies directly in the write directory.
  EXPECT_EQ(read_bytes(write_dir / "inside.txt"), "in");
  // Without a write directory, or in the read-only mode, nothing is written.
  fs::shutdown();
  EXPECT_FALSE(write_virtual("out/x.txt", "x"));
  // The second argument is the write mode, and 0 is the read-only one. The directory itself is the
  // same as before, so the refusals below come from the mode.
  ASSERT_TRUE(fs::init(write_dir.string(), 0, "out/cache", false, true));
  EXPECT_FALSE(write_virtual("out/x.txt", "x"));
  // inside.txt does exist from the first part, so this is a refusal and not a missing file.
  EXPECT_FALSE(fs::rem_file("out/inside.txt"));
}

// A modder plants links in the write directory pointing outside it: no write
// goes through one, each refusal says so on the crash log, and a file that is
// itself a link is replaced, never written through.
TEST_F(VfsTest, LinksPlantedInTheWriteDirectoryTakeNoWriteOutsideIt) {
  const stdfs::path write_dir = init_write_dir();
  const stdfs::path outside = root_ / "outside";
  // "deep" exists beyond the link while "new" in the cases below does not, so both reaching a
  // folder through the link and making one there are tried.
  stdfs::create_directories(outside / "deep");
  write_bytes(outside / "victim.txt", "kept");
  stdfs::create_directory_symlink(outside, write_dir / "Profiles");
  stdfs::create_directory_symlink(outside, write_dir / "cache" / "linked");
  stdfs::create_symlink(outside / "victim.txt", write_dir / "options.scr");
  const struct {
    const char* path;
    bool written;  // replaced inside the write directory
  } cases[] = {
      {"out/Profiles/player.prf", false},
      {"out/profiles/deep/player.prf", false},
      {"out/PROFILES/new/player.prf", false},
      {"out/cache/linked/type.cache", false},
      {"out/options.scr", true},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the message found belongs to this write and not to an
    // earlier one.
    fs::crashlog::Capture log;
    EXPECT_EQ(write_virtual(c.path, "hostile"), c.written) << c.path;
    if (!c.written) {
      EXPECT_NE(log.text().find("is a link: nothing is written through it"), std::string::npos) << c.path;
      EXPECT_FALSE(fs::rem_file(c.path)) << c.path;
    }
  }
  // Checks the outside folder itself, since a refused return value alone would not show that
  // nothing was left there.
  EXPECT_EQ(read_bytes(outside / "victim.txt"), "kept");
  EXPECT_FALSE(stdfs::exists(outside / "player.prf"));
  EXPECT_FALSE(stdfs::exists(outside / "new"));
  EXPECT_TRUE(stdfs::is_empty(outside / "deep"));
  // Closing the file put a regular file in the link's place, which is why the victim still has its
  // old text.
  EXPECT_FALSE(stdfs::is_symlink(write_dir / "options.scr"));
  EXPECT_EQ(read_bytes(write_dir / "options.scr"), "hostile");
}

// The same planted links are never read through either: a game file read back
// from the write directory (a profile, the options) is only what the game put
// there, and the refusal says so.
TEST_F(VfsTest, LinksPlantedInTheWriteDirectoryAreNeverReadThrough) {
  const stdfs::path write_dir = init_write_dir();
  const stdfs::path outside = root_ / "outside";
  stdfs::create_directories(outside);
  write_bytes(outside / "root.pro", "secret");
  // A regular file as a counterpart: reading it at the end shows that the refusals are about links
  // and not about the directory.
  write_bytes(write_dir / "own.scr", "own");
  stdfs::create_directory_symlink(outside, write_dir / "Profiles");
  stdfs::create_symlink(outside / "root.pro", write_dir / "options.scr");
  // A file that is itself a link is refused here, although a write to it is allowed: writing
  // replaces the link, while reading would have to follow it.
  for (const char* path : {"out/Profiles/root.pro", "out/profiles/ROOT.pro", "out/options.scr"}) {
    fs::crashlog::Capture log;
    EXPECT_EQ(read_virtual(path), std::nullopt) << path;
    EXPECT_FALSE(fs::exists(path)) << path;
    EXPECT_NE(log.text().find("is a link: nothing is read through it"), std::string::npos) << path;
  }
  EXPECT_EQ(read_virtual("out/own.scr"), "own");
}

// A link the player named himself (a folder shared by two programs) takes the
// writes below it; the trust reaches that folder only, and not past a restart.
TEST_F(VfsTest, ALinkThePlayerNamedIsWrittenThroughAndNoOther) {
  const stdfs::path write_dir = init_write_dir();
  const stdfs::path shared = root_ / "shared";
  const stdfs::path outside = root_ / "outside";
  stdfs::create_directories(shared);
  stdfs::create_directories(outside);
  stdfs::create_directory_symlink(shared, write_dir / "Shared");
  stdfs::create_directory_symlink(outside, write_dir / "Profiles");
  // Refused because the path does not begin with "out": trust is given to links in the write
  // directory only.
  EXPECT_FALSE(fs::trust_folder_link("Data/Shared"));
  // The link is called "Shared" on disk; the name is matched without case.
  ASSERT_TRUE(fs::trust_folder_link("out/shared"));
  EXPECT_TRUE(write_virtual("out/Shared/session.txt", "mine"));
  EXPECT_EQ(read_bytes(shared / "session.txt"), "mine");
  EXPECT_FALSE(write_virtual("out/Profiles/player.prf", "hostile"));
  EXPECT_TRUE(stdfs::is_empty(outside));
  fs::shutdown();
  // The same directory with the same link on disk is set up again, but the trust given before the
  // shut-down is gone.
  init_write_dir();
  EXPECT_FALSE(write_virtual("out/Shared/again.txt", "mine"));
  EXPECT_FALSE(stdfs::exists(shared / "again.txt"));
}

// Looks at the real file while a write is open, after it is closed and after one is given up: it
// holds the old text or the new, never a part.
TEST_F(VfsTest, ReplacingAFileIsAtomic) {
  const stdfs::path write_dir = init_write_dir();
  ASSERT_TRUE(write_virtual("out/options.scr", "old"));
  {
    // Another spelling of the existing file, which must be replaced under its own name and not
    // gain a twin.
    fs::file out("OUT/Options.scr", fs::kModeWrite);
    ASSERT_TRUE(out.is_open());
    out.write("new content", 11);
    EXPECT_EQ(read_bytes(write_dir / "options.scr"), "old");  // not yet in place
    // The length already counts what was written, although the file on disk is still the old one.
    EXPECT_EQ(out.length(), 11u);
    ASSERT_TRUE(out.close());
  }
  EXPECT_EQ(read_bytes(write_dir / "options.scr"), "new content");
  {
    fs::file dropped("out/options.scr", fs::kModeWrite);
    dropped.write("partial", 7);
    // Gives up the write, so "partial" must not reach the file.
    dropped.abandon();
  }
  EXPECT_EQ(read_bytes(write_dir / "options.scr"), "new content");
  // No temporary file is left behind.
  size_t entries = 0;
  // The cache folder is no regular file, so the one entry counted must be options.scr.
  for (const auto& entry : stdfs::directory_iterator(write_dir)) entries += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1u);
  EXPECT_TRUE(fs::rem_file("Out/OPTIONS.SCR"));
  EXPECT_FALSE(stdfs::exists(write_dir / "options.scr"));
}

// The archive is mounted last. Its "hill/HILL_startprop.scr" is the same name as the folder's file
// without case, so it is listed once and in the archive's spelling.
TEST_F(VfsTest, SearchMatchesPatternsAcrossSourcesOnce) {
  init_write_dir();
  write_bytes(root_ / "game" / "Data" / "Maps" / "Hill" / "Hill_StartProp.scr", "folder");
  write_bytes(root_ / "game" / "Data" / "Maps" / "Top_StartProp.scr", "");
  write_bytes(root_ / "game" / "Data" / "Maps" / "Hill" / "Hill.map", "");
  fstest::make_pak(root_ / "game" / "data0.pak", {{"data/maps/hill/HILL_startprop.scr", "pak"},
                                                  {"Data/Maps/Dunes/Dunes_StartProp.scr", ""},
                                                  {"Data/MapsOther/X_StartProp.scr", ""}});
  ASSERT_TRUE(fs::add_source((root_ / "game").string(), 2));
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));

  // The results start with the folder as asked and go on as stored. They are ordered without case,
  // since by plain bytes "Top" would come before "hill". "Data/MapsOther" shares the first letters
  // only and does not belong to the folder.
  const std::vector<std::string> all = fs::search("Data/Maps/", "*_startprop.SCR", true);
  const std::vector<std::string> expected = {"Data/Maps/Dunes/Dunes_StartProp.scr",
                                             "Data/Maps/hill/HILL_startprop.scr", "Data/Maps/Top_StartProp.scr"};
  EXPECT_EQ(all, expected);
  // A name from the search must be usable as it is, even where its prefix has the caller's
  // spelling.
  for (const std::string& name : all) EXPECT_TRUE(fs::exists(name)) << name;
  EXPECT_EQ(read_virtual(all[1]), "pak");

  // Without the last argument the search stays in the folder itself, so of the three matches only
  // the top one is left.
  EXPECT_EQ(fs::search("data\\maps", "*_StartProp.scr"), std::vector<std::string>{"data/maps/Top_StartProp.scr"});
  // Each question mark stands for one character: "Hill.map" fits, "Hill_StartProp.scr" has no dot
  // after "Hill".
  EXPECT_EQ(fs::search("data/maps/hill", "Hill.???"), std::vector<std::string>{"data/maps/hill/Hill.map"});
  EXPECT_TRUE(fs::search("data/none", "*").empty());

  ASSERT_TRUE(write_virtual("out/cache/animations/a.aid", ""));
  ASSERT_TRUE(write_virtual("out/cache/animations/b.txt", ""));
  EXPECT_EQ(fs::search("Out\\Cache\\animations/", "*.aid", true),
            std::vector<std::string>{"Out/Cache/animations/a.aid"});
}

// Mounts one archive under three sets of limits and checks which members can be read and whether
// the log names any left out.
TEST_F(VfsTest, MembersBeyondThePakLimitsAreNeverInflated) {
  // Zeros deflate to almost nothing: the archive is small, the members not.
  const std::string zeros(64 * 1024, '\0');
  fstest::make_pak(root_ / "game" / "data0.pak",
                   {{"small.scr", "s"}, {"a.bin", zeros}, {"b.bin", zeros}, {"last.scr", "l"}});
  const fs::detail::PakLimits saved = fs::detail::get_pak_limits();
  struct Case {
    const char* name;
    // The first value bounds a single member, the second the sum for the archive, both in unpacked
    // bytes.
    fs::detail::PakLimits limits;
    bool a, b, last;
  };
  // a.bin and b.bin have 65536 bytes each. A member limit of 32768 drops just those two. A total
  // of 102400 takes small.scr and a.bin, 65537 together, but b.bin would make it 131073, and
  // last.scr after it is left out too although it has one byte.
  const Case cases[] = {
      {"generous", {1 << 20, 1 << 20}, true, true, true},
      {"member above its limit", {32 * 1024, 1 << 20}, false, false, true},
      {"archive total reached", {1 << 20, 100 * 1024}, true, false, false},
  };
  for (const Case& c : cases) {
    fs::crashlog::Capture capture;
    // Set before the mount, so that the archive is taken in under this case's limits.
    fs::detail::set_pak_limits(c.limits);
    ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1)) << c.name;
    EXPECT_EQ(read_virtual("small.scr"), std::optional<std::string>("s")) << c.name;
    EXPECT_EQ(read_virtual("a.bin").has_value(), c.a) << c.name;
    EXPECT_EQ(read_virtual("b.bin").has_value(), c.b) << c.name;
    EXPECT_EQ(read_virtual("last.scr").has_value(), c.last) << c.name;
    EXPECT_EQ(capture.text().find("left out") != std::string::npos, !(c.a && c.b && c.last)) << c.name;
    // The next case needs a fresh mount, made under its own limits.
    ASSERT_TRUE(fs::rem_source((root_ / "game" / "data0.pak").string())) << c.name;
  }
  // The limits outlive the file system of one test, so the saved ones are put back for the tests
  // that follow.
  fs::detail::set_pak_limits(saved);
}

// A small archive must not cost what its members claim: each member's size
// has to come of the bytes it takes in the archive.
TEST_F(VfsTest, AMemberClaimingMoreThanItsPackedBytesIsLeftOut) {
  // Four MiB of zeros pack about as tightly as deflate can, roughly a thousand to one, so the
  // first case tries the highest ratio that must still be accepted.
  const std::string zeros(4 << 20, '\0');
  struct Case {
    const char* name;
    zip_int32_t method;
    bool lieAboutSize;
    bool readable;
  };
  const Case cases[] = {
      {"deflated, at the most deflate gives", ZIP_CM_DEFLATE, false, true},
      {"stored, true to its size", ZIP_CM_STORE, false, true},
      {"stored, the directory claiming more than it stores", ZIP_CM_STORE, true, false},
      {"bzip2, thousands of bytes for each packed one", ZIP_CM_BZIP2, false, false},
  };
  for (const Case& c : cases) {
    // A zip library built without bzip2 cannot write that archive, so its case is passed over.
    if (!zip_compression_method_supported(c.method, 1)) continue;
    const std::filesystem::path pak = root_ / "game" / "data0.pak";
    // For the false claim a real payload of four bytes is stored, and the claimed size is patched
    // in afterwards.
    const std::string payload = c.lieAboutSize ? std::string("four") : zeros;
    fstest::make_pak_packed(pak, {{"big.bin", payload}, {"small.scr", "s"}}, c.method);
    if (c.lieAboutSize) {
      // The central directory's record of big.bin: its uncompressed size at 24.
      std::string bytes = fstest::read_bytes(pak);
      // Finds the first central directory record. It belongs to big.bin because that member is
      // added first; changing the order of the members would patch the wrong one.
      const size_t record = bytes.find(std::string("PK\x01\x02", 4));
      ASSERT_NE(record, std::string::npos);
      const uint32_t claimed = 1 << 20;
      // Zip stores numbers low byte first: 1 << 20 is 0x00100000, so the four bytes become 00 00
      // 10 00.
      for (int i = 0; i < 4; ++i) bytes[record + 24 + i] = static_cast<char>((claimed >> (8 * i)) & 0xff);
      fstest::write_bytes(pak, bytes);
    }
    fs::crashlog::Capture capture;
    ASSERT_TRUE(fs::add_source(pak.string(), 1)) << c.name;
    EXPECT_EQ(fs::exists("big.bin"), c.readable) << c.name;
    EXPECT_EQ(read_virtual("big.bin") == std::optional<std::string>(payload), c.readable) << c.name;
    // One refused member must not take the rest of the archive with it.
    EXPECT_EQ(read_virtual("small.scr"), std::optional<std::string>("s")) << c.name;
    EXPECT_EQ(capture.text().find("more than its packed bytes can hold") != std::string::npos, !c.readable)
        << c.name;
    ASSERT_TRUE(fs::rem_source(pak.string())) << c.name;
  }
}

// Copies a member out of an archive with very small buffers, then checks that two refused copies
// leave the finished target alone.
TEST_F(VfsTest, CopyGoesThroughASmallBuffer) {
  init_write_dir();
  std::string payload;
  // The low byte of i * 7 runs through all 256 values before it repeats, so the payload has zeros
  // and high bytes and shows a lost or shifted byte.
  for (int i = 0; i < 10000; ++i) payload.push_back(static_cast<char>(i * 7));
  fstest::make_pak(root_ / "game" / "data0.pak", {{"Out/save.tga", "not the write dir"}, {"big.bin", payload}});
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));

  // 10000 is 3333 times 3 and 1 over, so the last piece is shorter than the buffer.
  EXPECT_TRUE(fs::copy("BIG.bin", "out/copy.bin", 3));
  EXPECT_EQ(read_virtual("out/copy.bin"), payload);
  // A buffer size of 0 must still copy the whole file.
  EXPECT_TRUE(fs::copy("big.bin", "out/copy.bin", 0));
  EXPECT_EQ(read_virtual("out/copy.bin"), payload);
  // "Out/" never reaches into the sources, and a failed copy leaves the target.
  EXPECT_FALSE(fs::copy("Out/save.tga", "out/copy.bin", 0x8000));
  EXPECT_FALSE(fs::copy("big.bin", "../copy.bin", 0x8000));
  EXPECT_EQ(read_virtual("out/copy.bin"), payload);
}

TEST_F(VfsTest, LoadWideStringDecodesEachEncoding) {
  const std::wstring text = L"Zäh \u00DFtraße \U0001F600 end";
  // The literals are split after \x9F because the "e" that follows would otherwise be read as
  // another hex digit of the escape.
  const std::string utf8 = "Z\xC3\xA4h \xC3\x9Ftra\xC3\x9F" "e \xF0\x9F\x98\x80 end";
  const std::string utf16 = fs::utf16::encode_le(text);
  // Counted from the end: " end" is four units or 8 bytes, and the pair before it takes 4, which
  // makes 12.
  ASSERT_EQ(utf16.substr(utf16.size() - 12, 4), std::string("\x3D\xD8\x00\xDE", 4));  // the pair really is on disk
  const std::vector<std::pair<std::string, std::string>> files = {
      {"utf16.txt", "\xFF\xFE" + utf16}, {"bom8.txt", "\xEF\xBB\xBF" + utf8}, {"plain8.txt", utf8}};
  for (const auto& [name, bytes] : files) {
    write_bytes(root_ / "base" / name, bytes);
    const std::optional<std::wstring> loaded = fs::load_wide_string(name);
    ASSERT_TRUE(loaded.has_value()) << name;
    EXPECT_EQ(*loaded, text) << name;
    EXPECT_EQ(loaded->c_str()[loaded->size()], L'\0');
  }
  write_bytes(root_ / "base" / "bad.txt", "a\xC3(b\xE2\x82");  // broken and cut sequences
  // The broken C3 costs one U+FFFD and the "(" after it survives; the two bytes of the cut
  // sequence give one each.
  EXPECT_EQ(fs::load_wide_string("bad.txt"), std::wstring(L"a\uFFFD(b\uFFFD\uFFFD"));
  write_bytes(root_ / "base" / "empty.txt", "");
  // An empty file yields an empty text, which differs from the missing file below that yields
  // none.
  EXPECT_EQ(fs::load_wide_string("empty.txt"), std::wstring());
  EXPECT_FALSE(fs::load_wide_string("missing.txt").has_value());
  // A text past the limit is refused before a byte of it is read (the file
  // is sparse: its length costs no disk).
  write_bytes(root_ / "base" / "huge.scr", "x");
  stdfs::resize_file(root_ / "base" / "huge.scr", fs::kMaxTextFileBytes + 1);
  fs::crashlog::Capture log;
  EXPECT_FALSE(fs::load_wide_string("huge.scr").has_value());
  EXPECT_NE(log.text().find("more than a text file may hold; not read"), std::string::npos) << log.text();
  stdfs::resize_file(root_ / "base" / "huge.scr", fs::kMaxTextFileBytes);
  // Exactly the limit is still accepted. Growing the file filled it with zero bytes, and each
  // decodes to one character, so the text is as long as the file.
  EXPECT_EQ(fs::load_wide_string("huge.scr")->size(), fs::kMaxTextFileBytes);
}

TEST_F(VfsTest, DamagedArchiveMemberFailsItsRead) {
  const std::string content(200, 'Q');
  // Stored uncompressed, so that the run of letters can be found in the raw archive and altered
  // there.
  fstest::make_pak(root_ / "game" / "data0.pak", {{"good.txt", "fine"}, {"bad.txt", content}}, true);
  std::string raw = read_bytes(root_ / "game" / "data0.pak");
  const size_t at = raw.find(content);
  ASSERT_NE(at, std::string::npos);
  raw[at + 100] = 'R';  // the checksum no longer agrees
  write_bytes(root_ / "game" / "data0.pak", raw);
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));

  EXPECT_EQ(read_virtual("good.txt"), "fine");
  // The directory of the archive is untouched, so the member is still listed; the damage shows
  // only when its data is read.
  EXPECT_TRUE(fs::exists("bad.txt"));
  EXPECT_FALSE(read_virtual("bad.txt").has_value());
  EXPECT_FALSE(fs::load_wide_string("bad.txt").has_value());
}

TEST_F(VfsTest, HandlesWriteReadAndCloseOnce) {
  const stdfs::path write_dir = init_write_dir();
  EXPECT_EQ(fs::open("", fs::kModeWrite), 0);
  const fs::handle h = fs::open("out/LastUser.scr", fs::kModeWrite);
  ASSERT_NE(h, 0);
  EXPECT_EQ(fs::write(h, "User(\"a\")", 9), 9u);
  ASSERT_NE(fs::get_file(h), nullptr);
  // The file behind the handle continues where the handle's write stopped: 9 bytes of text and 4
  // of the int make the 13 compared below.
  fs::get_file(h)->put_int(1);
  EXPECT_TRUE(fs::close(h));
  // A closed handle is no longer known, so closing it again fails and writing to it takes no
  // bytes.
  EXPECT_FALSE(fs::close(h));
  EXPECT_EQ(fs::write(h, "x", 1), 0u);
  EXPECT_EQ(read_bytes(write_dir / "LastUser.scr"), std::string("User(\"a\")\x01\0\0\0", 13));

  const fs::handle r = fs::open("out/lastuser.scr", fs::kModeRead);
  char head[5] = {};
  EXPECT_EQ(fs::read(r, head, 5), 5u);
  EXPECT_EQ(std::string(head, 5), "User(");
  EXPECT_TRUE(fs::close(r));

  // A handle still open at shut-down completes its file.
  const fs::handle pending = fs::open("out/pending.txt", fs::kModeWrite);
  fs::write(pending, "kept", 4);
  // Must come before the real file is checked, because the shut-down is what closes the pending
  // handle and puts the file in place.
  fs::shutdown();
  EXPECT_EQ(read_bytes(write_dir / "pending.txt"), "kept");
  EXPECT_EQ(fs::get_file(pending), nullptr);
}

TEST_F(VfsTest, ShutdownForgetsSourcesAndTheWriteDirectory) {
  init_write_dir();
  fstest::make_pak(root_ / "game" / "data0.pak", {{"a.txt", "a"}});
  ASSERT_TRUE(fs::add_source((root_ / "game" / "data0.pak").string(), 1));
  // Turned on so that the shut-down has this setting to deal with as well as the source and the
  // write directory.
  fs::enable_read_membuffer(true);
  ASSERT_TRUE(fs::exists("a.txt"));
  fs::shutdown();
  EXPECT_FALSE(fs::exists("a.txt"));
  EXPECT_FALSE(write_virtual("out/x.txt", "x"));
  EXPECT_EQ(fs::crashlog::path(), "");
}

TEST_F(VfsTest, RefreshSeesArchiveContentInstalledSince) {
  fstest::make_pak(root_ / "game" / "dlc.pak", {{"a.txt", "a"}});
  ASSERT_TRUE(fs::add_source((root_ / "game" / "dlc.pak").string(), 1));
  // Rewrites the archive on disk while it is mounted.
  fstest::make_pak(root_ / "game" / "dlc.pak", {{"a.txt", "a"}, {"b.txt", "b"}});
  // The mounted source still answers from the members it had when it was added, until the refresh.
  EXPECT_FALSE(fs::exists("b.txt"));
  fs::refresh();
  EXPECT_EQ(read_virtual("b.txt"), "b");
}

TEST_F(VfsTest, RemDirRemovesAFolderUnderTheWriteDirectoryOnly) {
  const stdfs::path write_dir = init_write_dir();
  ASSERT_TRUE(write_virtual("out/save/Player/slot.sav", "s"));
  // Neither the write directory itself nor, in the next check, its parent may be removed.
  EXPECT_FALSE(fs::rem_dir("out"));
  EXPECT_FALSE(fs::rem_dir("out/.."));
  EXPECT_TRUE(fs::rem_dir("OUT/Save/player"));
  // Only the last folder of the path goes, with the file in it; "save" above it stays. Both were
  // asked for under other spellings.
  EXPECT_FALSE(stdfs::exists(write_dir / "save" / "Player"));
  EXPECT_TRUE(stdfs::exists(write_dir / "save"));
}

TEST(FsPathTest, NormaliseAndComparePaths) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Data\\Logic\\a.scr", "Data/Logic/a.scr"}, {"/data//x/./y", "data/x/y"}, {"./a/b/../c", "a/c"},
      {"../a", "../a"},                            {"a/../../b", "../b"},       {"", ""},
  };
  // A leading separator and single dots vanish, and ".." takes away the part before it. In
  // "a/../../b" the first one cancels "a" and the second has nothing left to cancel, so it stays
  // in front.
  for (const auto& [in, out] : cases) EXPECT_EQ(fs::path_normalize(in), out) << in;
  // The second argument also turns the path to lower case, which gives one form for all spellings.
  EXPECT_EQ(fs::path_normalize("Data\\MESH.msh", true), "data/mesh.msh");
  EXPECT_TRUE(fs::same_path("Data\\Meshes\\Car.MSH", "./data/meshes/car.msh"));
  EXPECT_FALSE(fs::same_path("data/meshes/car.msh", "data/meshes/car2.msh"));
}

}  // namespace
