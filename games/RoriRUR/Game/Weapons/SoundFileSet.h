#pragma once
// Sets of numbered sound files that share a folder and a base name (Shot.wav,
// Shot_1.wav, Shot02.ogg …), found once and shared by every reference while
// any reference holds them, and the sound names of the player's voice events.

#include <string>
#include <vector>

namespace parser {
class function_iterator;
}

struct SoundFileSet {
  // Counts the references that point here; the last one to go frees the set.
  int refs = 0;
  std::string folder;
  std::string base;
  std::vector<std::string> files;

  // Takes the set out of whichever cache holds it.
  static void RemoveFromCache(SoundFileSet* set);
  static void Delete(SoundFileSet* set);
  // Sets alive in the folder-and-base cache (tests watch sets go).
  static int CachedSetCount();
};

class SoundFileSetRef {
 public:
  // Modes below this pick at random; from it on the files play in order.
  static constexpr int kSequential = 2;
  static constexpr float kDefaultDistance = 250.0f;

  SoundFileSetRef() = default;
  SoundFileSetRef(const std::string& folder, const std::string& base, int mode, float volume, float distance);
  SoundFileSetRef(const SoundFileSetRef& other);
  SoundFileSetRef& operator=(const SoundFileSetRef& other);
  ~SoundFileSetRef();

  // The set of the folder and base name (extension and trailing "/" cut);
  // an empty base names the single file "folder".wav or .ogg.
  void Set(const std::string& folder, const std::string& base);
  void SetPath(const std::string& path);
  // "Folder/Base" split at the last "/", else at the last "\"; a text with
  // neither names a single file.
  void SetFromText(const std::string& text);
  // Parameter 0 of a script statement; an empty text leaves the set.
  void ReadFromScript(const parser::function_iterator& statement);
  // Points at the set (or none), releasing the one held before.
  void SetSet(SoundFileSet* set);

  // One file name; random mode never repeats the file picked just before.
  std::string GetRandomFile();
  // Appends every non-empty file name of the set, in order.
  void AddFileNames(std::vector<std::string>& list) const;
  bool IsEmpty() const { return !m_Set || m_Set->files.empty(); }

  const SoundFileSet* GetSet() const { return m_Set; }
  int GetMode() const { return m_Mode; }
  void SetMode(int mode) { m_Mode = mode < kSequential ? 0 : mode; }
  float GetVolume() const { return m_Volume; }
  float GetDistance() const { return m_Distance; }
  void SetVolume(float volume) { m_Volume = volume; }
  void SetDistance(float distance) { m_Distance = distance; }

 private:
  SoundFileSet* m_Set = nullptr;
  int m_Mode = 0;
  int m_Next = 0;
  float m_Distance = kDefaultDistance;
  float m_Volume = 1.0f;
};

// Folder, base name or path as sets are keyed: path-normalised, cut at its
// last ".", one trailing "/" removed.
std::string NormalizeSoundSetName(const std::string& text);

// The sound-name text of a player voice event; empty for any other value.
std::string VoiceEventSuffix(int event);
