/*
 * Writes indented lines of text through the file handle kept in STextWriter. A handle of 0 means
 * no open file, and the write functions then do nothing. Opening sets the depth back to 0; after
 * that the caller changes it between lines.
 */
#include "games/RoriRUR/Game/World/TextWriter.h"

#include <cstring>

#include "platform/filesystem/fs_file.h"

STextWriter::~STextWriter() { CloseTextFile(*this); }

bool OpenTextFile(STextWriter& writer, const std::string& path) {
  CloseTextFile(writer);
  writer.depth = 0;
  writer.file = path.empty() ? 0 : fs::open(path, fs::kModeWrite, 0);
  return writer.file != 0;
}

bool CloseTextFile(STextWriter& writer) {
  if (writer.file == 0) return true;
  const bool completed = fs::close(writer.file);
  // Cleared even when the close failed, so that the destructor or a second call does not close the
  // same handle again.
  writer.file = 0;
  return completed;
}

void WriteTextCRLF(STextWriter& writer, size_t length, const char* text) {
  if (writer.file == 0 || !text) return;
  size_t start = 0;
  // "a\nb" goes out in three writes: "a", a carriage return, then "\nb".
  for (size_t i = 0; i < length; ++i) {
    if (text[i] != '\n') continue;
    if (i > start) fs::write(writer.file, text + start, i - start);
    fs::write(writer.file, "\r", 1);
    // The line feed begins the next piece.
    start = i;
  }
  if (length > start) fs::write(writer.file, text + start, length - start);
}

void WriteIndentedLine(STextWriter& writer, const std::string& line) {
  if (writer.file == 0) return;
  const size_t unit = std::strlen(kTextIndentUnit);
  for (int i = 0; i < writer.depth; ++i) WriteTextCRLF(writer, unit, kTextIndentUnit);
  WriteTextCRLF(writer, line.size(), line.c_str());
  WriteTextCRLF(writer, 1, "\n");
}
