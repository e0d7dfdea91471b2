#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"

#include <map>
#include <memory>

#include "foundation/Random.h"
#include "platform/filesystem/fs.h"

namespace {

// Keyed by the folder and base name as given: a set is searched for once.
std::map<std::string, std::unique_ptr<SoundFileSet>>& SharedSoundSets() {
  static std::map<std::string, std::unique_ptr<SoundFileSet>> sets;
  return sets;
}

struct HintSoundName {
  int id;
  const char* name;
};
constexpr HintSoundName kHintSoundNames[] = {{28, "DuckIn"},     {29, "DuckOut"},    {30, "DuckOut"},
                                             {31, "DuckOut"},    {32, "CoverSlow"},  {33, "CoverFast"},
                                             {34, "WalkAtWall"}, {35, "WallEnd"},    {36, "WallStart"}};

}  // namespace

void SoundFileSetRef::Set(const std::string& folder, SoundFileSetRef& ref, const std::string& baseName) {
  std::unique_ptr<SoundFileSet>& set = SharedSoundSets()[folder + "|" + baseName];
  if (!set) {
    set = std::make_unique<SoundFileSet>();
    set->files = fs::search(folder, baseName + "*");
  }
  ref.m_Set = set.get();
  ref.m_Next = 0;
}

void SoundFileSetRef::AddFileNames(std::vector<std::string>& list, const SoundFileSetRef& ref) {
  if (!ref.m_Set) return;
  for (const std::string& file : ref.m_Set->files) {
    if (!file.empty()) list.push_back(file);
  }
}

std::string SoundFileSetRef::GetRandomFile() {
  if (!m_Set || m_Set->files.empty()) return std::string();
  const int count = static_cast<int>(m_Set->files.size());
  // One fewer choice than files, stepping over the last pick.
  int pick = count > 1 ? RandomInt(count - 1) : 0;
  if (m_Next > 0 && pick >= m_Next - 1) ++pick;
  m_Next = pick + 1 < count ? pick + 1 : 0;
  return m_Set->files[static_cast<size_t>(pick)];
}

void SoundFileSetRef::ClearSharedSets() { SharedSoundSets().clear(); }

std::string GetHintSoundName(int id) {
  for (const HintSoundName& entry : kHintSoundNames) {
    if (entry.id == id) return entry.name;
  }
  return std::string();
}
