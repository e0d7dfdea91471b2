#pragma once
// Routes the script reader's file access to a folder on disk for a test, with
// paths taken as they are (no case folding), so include names stay visible.

#include <fstream>
#include <sstream>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "foundation/ScriptFileSource.h"

namespace script_test {

inline std::string& Folder() {
  static std::string folder;
  return folder;
}

inline bool LoadFromFolder(const char* path, std::wstring& out) {
  std::string name = path;
  for (char& c : name) c = c == '\\' ? '/' : c;
  std::ifstream in(Folder() + "/" + name, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  out = ScriptAnsiToWide(bytes.str());
  return true;
}

inline std::string PathAsGiven(const char* path) { return path; }

// Installs the folder for the life of the object.
class FolderSource {
 public:
  explicit FolderSource(const std::string& folder) {
    Folder() = folder;
    script_files::SetSource({&LoadFromFolder, &PathAsGiven});
  }
  ~FolderSource() { script_files::SetSource({}); }
  FolderSource(const FolderSource&) = delete;
  FolderSource& operator=(const FolderSource&) = delete;
};

}  // namespace script_test
