/*
 * Turns a folder and base name, or a single path, into a reference-counted list of sound files and
 * hands out one file name at a time. A SoundFileSetRef cleans its names, asks the cache, goes to
 * the disk only on a miss, and takes hold of the result in SetSet, where the counts change. The
 * play position lives in the reference, not in the set, so references that share a set step
 * through it independently. The voice event names at the end are a plain table lookup.
 */
#include "games/RoriRUR/Game/Weapons/SoundFileSet.h"

#include <set>
#include <tuple>

#include "foundation/Random.h"
#include "platform/filesystem/fs.h"
#include "scripting/Expressions/Reader.h"

namespace {

// Orders sets by their text, not by address, so a temporary key can find a stored set. The folder
// and base of a cached set must therefore stay unchanged: editing them in place would break the
// order of the multiset.
struct ByFolderAndBase {
  bool operator()(const SoundFileSet* a, const SoundFileSet* b) const {
    return std::tie(a->folder, a->base) < std::tie(b->folder, b->base);
  }
};

// Sets with a folder or a base name, looked up by both. The registers are
// never destroyed: weapon components still alive while the program exits
// (the engine's last reset runs from an exit handler) let go of their sets
// after every static is gone.
std::multiset<SoundFileSet*, ByFolderAndBase>& NamedSets() {
  static auto* sets = new std::multiset<SoundFileSet*, ByFolderAndBase>;
  return *sets;
}

// Sets with neither are never looked up, only kept track of.
std::set<SoundFileSet*>& UnnamedSets() {
  static auto* sets = new std::set<SoundFileSet*>;
  return *sets;
}

void Cache(SoundFileSet* set) {
  if (set->folder.empty() && set->base.empty()) {
    UnnamedSets().insert(set);
  } else {
    NamedSets().insert(set);
  }
}

SoundFileSet* FindCached(const std::string& folder, const std::string& base) {
  // The key lives on the stack and never enters the cache. Looking up two empty names finds
  // nothing, because Cache files such sets in the other register.
  SoundFileSet key;
  key.folder = folder;
  key.base = base;
  auto found = NamedSets().find(&key);
  return found == NamedSets().end() ? nullptr : *found;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  // The size test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the tail. The match is case-sensitive.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool HasSoundExtension(const std::string& name) { return EndsWith(name, ".wav") || EndsWith(name, ".ogg"); }

// A variant is the base, up to three of "_" and digits, and the extension.
bool IsVariantOf(const std::string& name, const std::string& base) {
  if (base.empty() || !HasSoundExtension(name)) return false;
  const size_t at = name.rfind(base);
  // The 7 is three variant characters plus the four of the extension. With base "Shot",
  // "Shot_12.wav" has 11 characters and just fits 4 + 7, "Shot_123.wav" has 12 and is refused, and
  // "Shotgun.wav" fits but fails in the loop at the "g".
  if (at == std::string::npos || name.size() - at > base.size() + 7) return false;
  for (size_t i = at + base.size(); i + 4 < name.size(); ++i) {
    const char c = name[i];
    if (c != '_' && (c < '0' || c > '9')) return false;
  }
  return true;
}

SoundFileSet* BuildSet(const std::string& folder, const std::string& base) {
  auto* set = new SoundFileSet;
  set->folder = folder;
  set->base = base;
  for (std::string& name : fs::search(folder, base + "*")) {
    if (IsVariantOf(name, base)) set->files.push_back(std::move(name));
  }
  // A set without files is cached too, so while a reference holds it the same missing name isn't
  // searched for again. It starts with no references; SetSet adds the first.
  Cache(set);
  return set;
}

SoundFileSet* BuildSingleFileSet(const std::string& path) {
  std::string file;
  // The order decides: when both files exist the .wav wins and the .ogg is never looked at.
  for (const char* extension : {".wav", ".ogg"}) {
    if (!fs::does_file_exist(path + extension)) continue;
    file = path + extension;
    break;
  }
  if (path.empty() && file.empty()) return nullptr;
  auto* set = new SoundFileSet;
  // The whole path goes into folder and base stays empty, which is the key SetPath looks up. A
  // path with no file still gives an empty cached set; an empty path with no file gives none.
  set->folder = path;
  if (!file.empty()) set->files.push_back(file);
  Cache(set);
  return set;
}

// Entries 29 to 31 are three duck-out events that share one sound.
constexpr const char* kVoiceEventSuffixes[] = {
    "_CantShoot_Ally", "_CantShoot_Animal", "_CantShoot_DeadBody", "_CantShoot_Duel", "_CantShoot_Hostage",
    "_CantShoot_Lasso", "_Carry", "_Fall", "_Climbing", "_FriendyFire", "_Hit", "_Jump", "_JumpDown", "_Locked",
    "_OnDamage", "_OnDie", "_OnFireDamage", "_OnSinkingDamage", "_PutAway", "_TakeBreath", "_Thinking", "_Throw",
    "_Hard_Breathing", "_Heart_Beat", "_Climb_Low", "_Climb_Mid", "_Climb_Hi", "_Climb_Hang", "DuckIn", "DuckOut",
    "DuckOut", "DuckOut", "CoverSlow", "CoverFast", "WalkAtWall", "WallEnd", "WallStart"};
static_assert(std::size(kVoiceEventSuffixes) == 37);

}  // namespace

// ---- SoundFileSet --------------------------------------------------------------------

void SoundFileSet::RemoveFromCache(SoundFileSet* set) {
  if (!set) return;
  if (UnnamedSets().erase(set) > 0) return;
  // Several sets may compare equal, so the range is walked for this very pointer. The comparison
  // reads the set's strings, which is why removal has to come before the delete.
  auto [first, last] = NamedSets().equal_range(set);
  for (auto it = first; it != last; ++it) {
    if (*it != set) continue;
    NamedSets().erase(it);
    return;
  }
}

void SoundFileSet::Delete(SoundFileSet* set) { delete set; }

int SoundFileSet::CachedSetCount() { return static_cast<int>(NamedSets().size()); }

std::string NormalizeSoundSetName(const std::string& text) {
  if (text.empty()) return text;
  std::string name = fs::path_normalize(text);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  if (!name.empty() && name.back() == '/') name.pop_back();
  return name;
}

// ---- SoundFileSetRef -----------------------------------------------------------------

SoundFileSetRef::SoundFileSetRef(const std::string& folder, const std::string& base, int mode, float volume,
                                 float distance) {
  Set(folder, base);
  m_Volume = volume;
  m_Distance = distance;
  SetMode(mode);
}

SoundFileSetRef::SoundFileSetRef(const SoundFileSetRef& other)
    : m_Mode(other.m_Mode), m_Distance(other.m_Distance), m_Volume(other.m_Volume) {
  SetSet(other.m_Set);
}

SoundFileSetRef& SoundFileSetRef::operator=(const SoundFileSetRef& other) {
  if (this == &other) {
    // The normal path rewinds through SetSet, so assigning a reference to itself rewinds as well.
    m_Next = 0;
    return *this;
  }
  SetSet(other.m_Set);
  m_Mode = other.m_Mode;
  m_Volume = other.m_Volume;
  m_Distance = other.m_Distance;
  return *this;
}

SoundFileSetRef::~SoundFileSetRef() { SetSet(nullptr); }

void SoundFileSetRef::SetSet(SoundFileSet* set) {
  // The new set is counted before the old one is released. Setting the set already held then goes
  // from one reference to two and back to one, instead of reaching zero and being freed while in
  // use.
  if (set) ++set->refs;
  SoundFileSet* old = m_Set;
  m_Set = set;
  m_Next = 0;
  if (old && --old->refs <= 0) {
    SoundFileSet::RemoveFromCache(old);
    SoundFileSet::Delete(old);
  }
}

void SoundFileSetRef::Set(const std::string& folder, const std::string& base) {
  if (base.empty()) {
    SetPath(folder);
    return;
  }
  const std::string cleanFolder = NormalizeSoundSetName(folder);
  const std::string cleanBase = NormalizeSoundSetName(base);
  SoundFileSet* set = FindCached(cleanFolder, cleanBase);
  SetSet(set ? set : BuildSet(cleanFolder, cleanBase));
}

void SoundFileSetRef::SetPath(const std::string& path) {
  const std::string clean = NormalizeSoundSetName(path);
  SoundFileSet* set = FindCached(clean, std::string());
  SetSet(set ? set : BuildSingleFileSet(clean));
}

void SoundFileSetRef::SetFromText(const std::string& text) {
  size_t split = text.find_last_of('/');
  if (split == std::string::npos) split = text.find_last_of('\\');
  if (split == std::string::npos) {
    SetPath(text);
    return;
  }
  // "Guns/Shot" gives folder "Guns" and base "Shot". "Guns/" gives an empty base, which Set hands
  // on to SetPath as "Guns".
  Set(text.substr(0, split), text.substr(split + 1));
}

void SoundFileSetRef::ReadFromScript(const parser::function_iterator& statement) {
  const std::string text = statement.param(0).get_string().c_str();
  if (!text.empty()) SetFromText(text);
}

std::string SoundFileSetRef::GetRandomFile() {
  if (IsEmpty()) return std::string();
  const int count = static_cast<int>(m_Set->files.size());
  int pick = 0;
  if (m_Mode >= kSequential) {
    pick = m_Next < count ? m_Next : 0;
  } else {
    // One fewer choice than files, stepping over the last pick.
    pick = count > 1 ? RandomInt(count - 1) : 0;
    // m_Next is one past the last pick, or 0 after the last file and on a fresh reference. With
    // three files and file 1 just picked, m_Next is 2: a draw of 0 stays, a draw of 1 becomes 2.
    // After file 2 it is 0, and the draw covers only 0 and 1 anyway.
    if (m_Next > 0 && pick >= m_Next - 1) ++pick;
  }
  m_Next = pick + 1 < count ? pick + 1 : 0;
  return m_Set->files[static_cast<size_t>(pick)];
}

void SoundFileSetRef::AddFileNames(std::vector<std::string>& list) const {
  if (!m_Set) return;
  for (const std::string& file : m_Set->files) {
    if (!file.empty()) list.push_back(file);
  }
}

// The event number is the index into the table, so moving an entry renames events. The
// static_assert notices a changed count, not a changed order.
std::string VoiceEventSuffix(int event) {
  if (event < 0 || event >= static_cast<int>(std::size(kVoiceEventSuffixes))) return std::string();
  return kVoiceEventSuffixes[event];
}
