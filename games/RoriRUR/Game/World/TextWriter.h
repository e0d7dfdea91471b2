#pragma once
// Text files the game writes for people to read and edit on Windows (the
// multiplayer map list, settings files): indented lines with carriage
// return + line feed ends, through the file system's handles.

#include <cstddef>
#include <string>

#include "platform/filesystem/fs.h"

struct STextWriter {
  fs::handle file = 0;
  int depth = 0;
  // The writer owns its file: a writer that goes out of scope closes it.
  STextWriter() = default;
  STextWriter(const STextWriter&) = delete;
  STextWriter& operator=(const STextWriter&) = delete;
  ~STextWriter();
};

// Four spaces per depth step.
inline constexpr const char* kTextIndentUnit = "    ";

// Closes the current file, then opens `path` for writing (an empty path
// opens nothing). False when no file is open afterwards.
bool OpenTextFile(STextWriter& writer, const std::string& path);
// False when the file could not be completed (a failed write or rename).
bool CloseTextFile(STextWriter& writer);
// Writes `length` bytes of text, each line feed as carriage return + line feed.
void WriteTextCRLF(STextWriter& writer, size_t length, const char* text);
// Nothing without an open file; else the indent, the line and a line end.
void WriteIndentedLine(STextWriter& writer, const std::string& line);
