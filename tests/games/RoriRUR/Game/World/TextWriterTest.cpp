/*
 * Writes small files through STextWriter and compares the bytes on disk, to pin down line ends,
 * indentation and the rules for opening and closing. Each test has its own temporary folder
 * mounted as the write directory, so the game path out/case.txt is read back by Written as
 * case.txt. The files are read only after the writer has closed them.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "games/RoriRUR/Game/World/TextWriter.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace {

class TextWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zx_textwriter_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    ASSERT_TRUE(fs::init((root / "out").string(), fs::kWriteModeEnabled, "out/cache", false, true));
  }
  void TearDown() override {
    fs::shutdown();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string Written(const char* name) const {
    // Binary mode keeps the carriage returns as they are on disk.
    std::ifstream file(root / "out" / name, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  std::filesystem::path root;
};

TEST_F(TextWriterTest, LineFeedsBecomeCarriageReturnLineFeedAndDepthIndentsByFourSpaces) {
  const struct {
    const char* text;
    const char* bytes;
  } cases[] = {{"a\nb", "a\r\nb"}, {"\n", "\r\n"}, {"\n\nx\n", "\r\n\r\nx\r\n"}, {"plain", "plain"}, {"", ""}};
  for (const auto& c : cases) {
    STextWriter writer;
    // Every round opens the same path again, so a shorter text must replace the longer one before
    // it completely.
    ASSERT_TRUE(OpenTextFile(writer, "out/case.txt"));
    WriteTextCRLF(writer, std::char_traits<char>::length(c.text), c.text);
    EXPECT_TRUE(CloseTextFile(writer));
    EXPECT_EQ(Written("case.txt"), c.bytes) << c.text;
  }
  STextWriter writer;
  ASSERT_TRUE(OpenTextFile(writer, "out/nested.txt"));
  WriteIndentedLine(writer, "Block()");
  // The depth is applied as each line is written: 2 levels of four spaces put eight blanks before
  // Inner(1).
  writer.depth = 2;
  WriteIndentedLine(writer, "Inner(1)");
  writer.depth = 0;
  WriteIndentedLine(writer, "End()");
  ASSERT_TRUE(CloseTextFile(writer));
  EXPECT_EQ(Written("nested.txt"), "Block()\r\n        Inner(1)\r\nEnd()\r\n");
}

TEST_F(TextWriterTest, WithoutAnOpenFileNothingIsWrittenAndAnEmptyPathOpensNothing) {
  STextWriter writer;
  EXPECT_FALSE(OpenTextFile(writer, ""));
  WriteIndentedLine(writer, "lost");
  WriteTextCRLF(writer, 4, "lost");
  // Closing a writer that has no file counts as success.
  EXPECT_TRUE(CloseTextFile(writer));
  ASSERT_TRUE(OpenTextFile(writer, "out/first.txt"));
  WriteTextCRLF(writer, 1, "1");
  writer.depth = 3;
  ASSERT_TRUE(OpenTextFile(writer, "out/second.txt")) << "opening another closes the first";
  // The depth of 3 does not carry over to the new file, so the line "2" below gets no indent.
  EXPECT_EQ(writer.depth, 0);
  WriteIndentedLine(writer, "2");
  ASSERT_TRUE(CloseTextFile(writer));
  EXPECT_EQ(Written("first.txt"), "1");
  EXPECT_EQ(Written("second.txt"), "2\r\n");
}

}  // namespace
