// Every text a player can reach resolves: each "&Key&" that a layout, a data
// file or a string of the game's code names is in the game's texts table (or,
// for a map's files, in the map's own texts table beside them). A key that
// resolves nowhere reaches the screen as the raw key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/services/texts_table.h"

namespace text_keys_test {
namespace {

namespace fsys = std::filesystem;

const fsys::path kSourceRoot = fsys::path(ZX_TEST_DATA_DIR) / "../..";
const fsys::path kFixtures = fsys::path(ZX_TEST_DATA_DIR) / "text_keys";

std::string ReadAll(const fsys::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsKeyChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
}

// The keys between ampersands: a letter, then letters, digits, '_' or '$'.
std::vector<std::string> KeysIn(std::string_view text) {
  std::vector<std::string> keys;
  size_t pos = 0;
  while ((pos = text.find('&', pos)) != std::string_view::npos) {
    size_t end = pos + 1;
    while (end < text.size() && IsKeyChar(text[end])) ++end;
    const bool key = end < text.size() && text[end] == '&' && end > pos + 1 &&
                     ((text[pos + 1] >= 'A' && text[pos + 1] <= 'Z') || (text[pos + 1] >= 'a' && text[pos + 1] <= 'z'));
    if (key) keys.emplace_back(text.substr(pos + 1, end - pos - 1));
    pos = key ? end + 1 : pos + 1;
  }
  return keys;
}

// The string literals of C++ source, each on a line of its own; comments and
// character literals are skipped, so a key only a comment names is no ask.
std::string LiteralsOf(std::string_view source) {
  std::string literals;
  size_t i = 0;
  while (i < source.size()) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      i = std::min(source.find('\n', i), source.size());
    } else if (c == '/' && next == '*') {
      const size_t end = source.find("*/", i + 2);
      i = end == std::string_view::npos ? source.size() : end + 2;
    } else if (c == '"' || c == '\'') {
      std::string literal;
      for (++i; i < source.size() && source[i] != c && source[i] != '\n'; ++i) {
        if (source[i] == '\\' && i + 1 < source.size()) ++i;
        literal += source[i];
      }
      ++i;
      if (c == '"') literals += literal + "\n";
    } else {
      ++i;
    }
  }
  return literals;
}

bool IsTextsTable(const fsys::path& path, const std::string& text) {
  return path.extension() == ".scr" && text.find("!text(s, s)") != std::string::npos;
}

// What asks for keys in a tree and where each key is asked for.
struct Asks {
  std::vector<std::pair<std::string, std::string>> uses;  // key, file relative to the root
  std::map<fsys::path, CTextsTable> localTables;          // folder -> its own texts tables
};

bool IsDataFile(const fsys::path& path) {
  static const std::set<std::string> kSkipped = {".wav", ".dds", ".tga", ".wmv", ".rec", ".phx", ".dat", ".msh", ".rpl"};
  return !kSkipped.count(path.extension().string());
}

// Data mode: every text file of the tree, texts tables aside. Code mode:
// the string literals of every .cpp and .h file.
Asks CollectAsks(const fsys::path& root, bool code) {
  Asks asks;
  std::vector<fsys::path> files;
  for (const auto& entry : fsys::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fsys::path& path : files) {
    const std::string ext = path.extension().string();
    if (code ? (ext != ".cpp" && ext != ".h") : !IsDataFile(path)) continue;
    const std::string text = ReadAll(path);
    if (!code && IsTextsTable(path, text)) {
      EXPECT_TRUE(engine::texts::LoadTextsFile(asks.localTables[path.parent_path()], path.string().c_str()))
          << path;
      continue;
    }
    const std::string relative = fsys::relative(path, root).generic_string();
    for (std::string& key : KeysIn(code ? LiteralsOf(text) : text)) asks.uses.emplace_back(std::move(key), relative);
  }
  return asks;
}

// "Key in file" for each ask no table answers, once per key and file.
std::vector<std::string> Missing(const fsys::path& root, const Asks& asks, const CTextsTable& texts) {
  std::set<std::string> missing;
  for (const auto& [key, file] : asks.uses) {
    if (texts.Find(key)) continue;
    const auto local = asks.localTables.find((root / file).parent_path());
    if (local != asks.localTables.end() && local->second.Find(key)) continue;
    missing.insert(key + " in " + file);
  }
  return {missing.begin(), missing.end()};
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

CTextsTable GameTexts(const fsys::path& gameRoot) {
  CTextsTable texts;
  EXPECT_TRUE(engine::texts::LoadTextsFile(texts, (gameRoot / "Data/texts.scr").string().c_str()));
  return texts;
}

TEST(TextKeysCheckTest, EveryKeyOfTheBundledLayoutsDataAndCodeResolves) {
  const fsys::path game = kSourceRoot / "data/Zephyrix";
  const CTextsTable texts = GameTexts(game);
  ASSERT_GT(texts.GetCount(), 1000u);
  const Asks data = CollectAsks(game, false);
  const size_t layoutKeys = std::count_if(data.uses.begin(), data.uses.end(), [](const auto& use) {
    return use.second.starts_with("Data/menu/scr/") && use.second.ends_with(".xui");
  });
  EXPECT_GT(layoutKeys, 200u) << "the walk reaches the layouts";
  EXPECT_EQ(Lines(Missing(game, data, texts)), "");
  for (const char* folder : {"games", "race", "ui", "scripting"}) {
    const fsys::path root = kSourceRoot / folder;
    const Asks code = CollectAsks(root, true);
    EXPECT_FALSE(code.uses.empty()) << folder;
    EXPECT_EQ(Lines(Missing(root, code, texts)), "") << "keys the code in " << folder << " asks for";
  }
}

TEST(TextKeysCheckTest, AKeyNoTableHoldsIsReportedWithItsFile) {
  struct Case {
    const char* tree;
    bool code;
    const char* missing;
  } cases[] = {
      // A layout naming a missing key beside known ones (any case); the map's
      // own table answers its title but not its hint.
      {"game", false, "Fixture_NoSuchKey in Data/menu/scr/MissingKey.xui\nMap_Pit_NoHint in Data/Maps/Pit/Pit.trk\n"},
      // Only what the code's strings ask for; comments ask for nothing.
      {"code", true, "Fixture_CodeKey in Screen.cpp\n"},
  };
  const CTextsTable texts = GameTexts(kFixtures / "game");
  for (const Case& c : cases) {
    const fsys::path root = kFixtures / c.tree;
    EXPECT_EQ(Lines(Missing(root, CollectAsks(root, c.code), texts)), c.missing) << c.tree;
  }
}

}  // namespace
}  // namespace text_keys_test
