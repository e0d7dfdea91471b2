#pragma once
// Where the script reader gets its files. By default the file-system library;
// a test may route reads elsewhere and restore the default with an empty source.

#include <string>

namespace script_files {

struct Source {
  // The whole file as wide text; false when it cannot be read.
  bool (*loadWide)(const char* path, std::wstring& out) = nullptr;
  // The file's path as the file system resolves it.
  std::string (*rootPath)(const char* path) = nullptr;
};

// An empty entry restores the default (the file-system library).
void SetSource(const Source& source);
bool LoadWide(const char* path, std::wstring& out);
std::string RootPath(const char* path);

}  // namespace script_files
