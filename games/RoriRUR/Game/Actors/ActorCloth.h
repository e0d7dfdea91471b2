#pragma once
// Mesh-part cloth descriptions of actors: each entry names a cloth file, when
// the cloth is wanted and which mesh elements must show for it.

#include <string>
#include <vector>

class IModelObject;

inline constexpr int kClothWhileAlive = 1;
inline constexpr int kClothWhileDead = 2;
inline constexpr int kClothAlways = 3;

struct SActorClothEntry {
  std::string path;
  int mode = kClothAlways;
  std::string visibility;  // element names split at blanks, commas and "|"; empty: always
};

struct SActorClothDescription {
  std::vector<SActorClothEntry> entries;
};

// True when the list is empty or one of its named elements shows.
bool ActorClothVisible(const IModelObject& model, const std::string& visibility);
// Forgets every cached description (for tests; actors must not hold any).
void ClearActorClothCache();
