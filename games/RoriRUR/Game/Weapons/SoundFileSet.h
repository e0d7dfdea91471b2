#pragma once
// Sets of numbered sound files that share a folder and a base name (every
// "<folder>/<base>*" file), found once and shared by every reference, and
// the names of the movement sounds hints play.

#include <string>
#include <vector>

struct SoundFileSet {
  std::vector<std::string> files;
};

class SoundFileSetRef {
 public:
  // Points the reference at the set of the folder and base name (both
  // without extension or trailing slash). An empty base name takes every
  // file of the folder.
  static void Set(const std::string& folder, SoundFileSetRef& ref, const std::string& baseName);
  // Appends every non-empty file name of the set.
  static void AddFileNames(std::vector<std::string>& list, const SoundFileSetRef& ref);
  // One file of the set, never the one picked just before; empty without
  // files.
  std::string GetRandomFile();
  // Forgets every shared set (the data folders may have changed).
  static void ClearSharedSets();

  const SoundFileSet* GetSet() const { return m_Set; }

 private:
  const SoundFileSet* m_Set = nullptr;
  int m_Next = 0;
};

// The sound name of a hint-sound id; empty for an id without one.
std::string GetHintSoundName(int id);
