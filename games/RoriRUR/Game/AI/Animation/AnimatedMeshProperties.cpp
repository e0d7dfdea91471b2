/*
 * Gives a mesh its animation-id table by the cheapest way that works. The constructor tries the
 * mesh's own cache file, then a cached table of another mesh that loads for the same hash and
 * naming checksum, and only then builds one from the mesh's animation list, writes it and loads it
 * back. The naming checksum goes into the file and into each load, so it ties a cached table to
 * the names it was built from. LoadTable and ReleaseHandle manage the one engine handle an object
 * owns, while the checksum, generating mode and lookup buffer are shared by the whole process.
 */
#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/Being/GameBeingAnimations.h"
#include "platform/engine/model/anim_id_table.h"
#include "platform/engine/model/model_object.h"
#include "platform/engine/services/tools.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"
#include "platform/filesystem/fs_file.h"

namespace {

constexpr const char* kPlayerDataFolder = "data/player/";
constexpr const char* kAnimationFolder = "animations/";
constexpr const char* kCacheFolder = "Out\\Cache\\";
constexpr const char* kCacheExtension = "aid";
constexpr const char* kAnimListExtension = "scr";
constexpr size_t kCopyBufferBytes = 0x8000;
constexpr uint32_t kLookupBufferChars = 100;

// An override, when set, wins over the computed checksum; checksumReady says whether `checksum`
// has been computed yet.
struct AnimMeshProcessState {
  bool generating = false;
  bool checksumReady = false;
  int32_t checksum = 0;
  std::optional<int32_t> checksumOverride;
};

AnimMeshProcessState& AnimMeshState() {
  static AnimMeshProcessState state;
  return state;
}

// One buffer serves every lookup of every build: a build looks up a few
// hundred thousand names.
qrv::string& AnimMeshLookupBuffer() {
  // Each lookup overwrites the text, so nothing may hold on to its contents across calls. The
  // reserve spares names of up to 100 characters a reallocation.
  static qrv::string buffer = [] {
    qrv::string text;
    text.reserve(kLookupBufferChars);
    return text;
  }();
  return buffer;
}

// Stores the low byte first whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
void AnimMeshPutWord(uint8_t* out, uint32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out[2] = static_cast<uint8_t>(value >> 16);
  out[3] = static_cast<uint8_t>(value >> 24);
}

// Takes whichever separator comes last, as paths may mix both kinds: "data/a\b.msh" gives "b.msh".
// A path that ends in a separator gives an empty name.
qrv::string AnimMeshFilePart(const qrv::string& path) {
  const char* text = path.c_str();
  const char* slash = std::strrchr(text, '/');
  const char* back = std::strrchr(text, '\\');
  if (back && (!slash || back > slash)) slash = back;
  return qrv::string(slash ? slash + 1 : text);
}

// The base name with its extension swapped: "cowboy.msh" gives "cowboy.<ext>".
// A name without an extension keeps itself whole.
qrv::string AnimMeshSwapExtension(const qrv::string& base, const char* extension) {
  // Empty stays empty instead of turning into a bare ".aid"; GetCacheFileName and WriteTable rely
  // on that to recognise a mesh without a name.
  if (base.empty()) return qrv::string();
  const uint32_t dot = base.rfind(".");
  qrv::string stem = dot == qrv::npos ? base : base.substr(0, dot);
  stem.append(".");
  stem.append(extension);
  return stem;
}

// Names the folder in full, for the search and the copy. GetCacheFileName gives only the
// "animations/" part, because WriteTable opens its file with the cache flag.
qrv::string AnimMeshCacheFolder() {
  qrv::string folder(kCacheFolder);
  folder.append(kAnimationFolder);
  return folder;
}

const char* AnimMeshOriginText(AnimatedMeshProperties::Origin origin) {
  switch (origin) {
    case AnimatedMeshProperties::Origin::kLoaded: return "loaded from";
    case AnimatedMeshProperties::Origin::kTakenOver: return "taken over from";
    case AnimatedMeshProperties::Origin::kBuilt: return "built into";
    default: return "missing for";
  }
}

}  // namespace

// Only A to Z are lowered, so "W_Idle" is looked up as "w_idle" and other bytes are compared as
// they are. The list's keys must be lower case already, or they are never found. A null name
// counts as an empty one.
int32_t FindMeshAnimation(const AnimatedMeshProperties::MeshAnimationList& list, const char* name) {
  qrv::string& buffer = AnimMeshLookupBuffer();
  buffer = name ? name : "";
  for (uint32_t i = 0; i < buffer.length(); ++i) {
    if (buffer[i] >= 'A' && buffer[i] <= 'Z') buffer[i] = static_cast<char>(buffer[i] - 'A' + 'a');
  }
  auto it = list.find(buffer);
  return it == list.end() ? -1 : it->value;
}

qrv::string AnimatedMeshProperties::GetBaseName(const char* meshFileName) {
  return AnimMeshFilePart(qrv::string(meshFileName ? meshFileName : "")).to_lower_copy();
}

qrv::string AnimatedMeshProperties::GetCacheFileName(const char* meshFileName) {
  const qrv::string file = AnimMeshSwapExtension(GetBaseName(meshFileName), kCacheExtension);
  if (file.empty()) return file;
  qrv::string name(kAnimationFolder);
  name.append(file);
  return name;
}

qrv::string AnimatedMeshProperties::GetAnimListScriptName(const char* meshFileName) {
  return AnimMeshSwapExtension(GetBaseName(meshFileName), kAnimListExtension);
}

// Starts from 14 and does h * 33 + character over all texts in order, so "W_" as the first text
// gives 14 * 33 + 87 = 549, then 549 * 33 + 95 = 18212. The arithmetic is unsigned and wraps. A
// renamed, added or reordered animation normally changes the result.
int32_t AnimatedMeshProperties::ComputeNamingChecksum(const char* const* names, int32_t count) {
  uint32_t h = 14;
  auto fold = [&h](const char* text) {
    // The cast through signed char makes bytes above 127 count the same whether plain char is
    // signed or not.
    for (const char* c = text; *c; ++c) h = h * 33 + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*c)));
  };
  for (int32_t i = 0; i < count; ++i) fold(names[i] ? names[i] : "");
  // Runs over all 14 modes, one more than the prefix table holds: mode 13 folds in the fallback
  // "W_". Changing the count changes the checksum that cached tables are loaded with.
  for (int32_t movement = 0; movement < kHumanAIMovementModes; ++movement) {
    fold(GetHumanAIMovementPrefix(movement).c_str());
  }
  const GameBeingAnimations* beings = GameBeingAnimations::GetInstance();
  return static_cast<int32_t>(beings ? beings->ComputeHash(h) : h);
}

// The first result is kept for the process, so the being animations must exist before the first
// call, or their tables are left out of the checksum for good.
int32_t AnimatedMeshProperties::GetNamingChecksum() {
  AnimMeshProcessState& state = AnimMeshState();
  if (state.checksumOverride) return *state.checksumOverride;
  if (!state.checksumReady) {
    std::array<const char*, kHumanAIAnimationCount> names{};
    for (int32_t i = 0; i < kHumanAIAnimationCount; ++i) names[i] = GetHumanAIAnimNameText(i);
    state.checksum = ComputeNamingChecksum(names.data(), kHumanAIAnimationCount);
    state.checksumReady = true;
  }
  return state.checksum;
}

void AnimatedMeshProperties::SetNamingChecksumForTests(std::optional<int32_t> checksum) {
  AnimMeshState().checksumOverride = checksum;
  // Forgets the computed value too, so that clearing the override leads to a fresh computation.
  AnimMeshState().checksumReady = false;
}

void AnimatedMeshProperties::SetGeneratingMode(bool on) { AnimMeshState().generating = on; }

AnimatedMeshProperties::AnimatedMeshProperties(const char* meshFileName, uint32_t animHash, int unused) {
  (void)unused;  // callers pass the model's third value; the table does not depend on it
  // Leaves the object without a handle and with origin kNone; ApplyToModel then does nothing.
  if (animHash == 0 && !AnimMeshState().generating) return;
  const int32_t checksum = GetNamingChecksum();
  const qrv::string cacheFileName = GetCacheFileName(meshFileName);
  if (!LoadTable(cacheFileName, animHash, checksum)) BuildTable(meshFileName, cacheFileName, animHash);
  if (m_Origin == Origin::kBuilt) {
    CrashLog("[AnimatedMesh] %s: animation-id table built into %s (%u ids)\n", GetBaseName(meshFileName).c_str(),
             cacheFileName.c_str(), m_IdCount);
  } else if (m_Handle) {
    // A table taken over is logged under its handle's name, which tells whose file it came from.
    // With no handle at all nothing is logged.
    CrashLog("[AnimatedMesh] %s: animation-id table %s %s\n", GetBaseName(meshFileName).c_str(),
             AnimMeshOriginText(m_Origin), m_Origin == Origin::kLoaded ? cacheFileName.c_str() : m_Handle->name);
  }
}

AnimatedMeshProperties::~AnimatedMeshProperties() { ReleaseHandle(); }

// Clears the pointer whether or not the tools still exist, so a second call releases nothing. The
// id count goes with the table it described.
void AnimatedMeshProperties::ReleaseHandle() {
  if (m_Handle && g_pTools) g_pTools->ReleaseAnimIdTable(m_Handle);
  m_Handle = nullptr;
  m_IdCount = 0;
}

bool AnimatedMeshProperties::LoadTable(const qrv::string& cacheFileName, uint32_t animHash, int32_t checksum) {
  // The old table goes first, so loading again on the same object does not leak a handle.
  ReleaseHandle();
  m_Origin = Origin::kNone;
  if (!g_pTools) return false;
  const qrv::string fileName = AnimMeshFilePart(cacheFileName);
  if (fileName.empty()) return false;
  m_Handle = g_pTools->LoadAnimIdTable(fileName.c_str(), animHash, checksum);
  if (m_Handle) {
    m_Origin = Origin::kLoaded;
  } else if (!AnimMeshState().generating) {
    // Skipped while generating, so there a mesh whose own file does not load goes straight to
    // BuildTable.
    TakeOverCachedTable(fileName, animHash, checksum);
  }
  return m_Handle != nullptr;
}

// A mesh without a file of its own may share its animation list with a mesh
// cached already: the first table made for the same hash is copied under this
// mesh's name, so the next run loads it directly.
bool AnimatedMeshProperties::TakeOverCachedTable(const qrv::string& fileName, uint32_t animHash, int32_t checksum) {
  const qrv::string folder = AnimMeshCacheFolder();
  qrv::string pattern("*.");
  pattern.append(kCacheExtension);
  const std::vector<std::string> found = fs::search(folder.c_str(), pattern.c_str(), false);
  for (const std::string& path : found) {
    // The mesh's own file was tried already.
    if (AnimMeshFilePart(qrv::string(path.c_str())).icompare(fileName) == 0) continue;
    // Each handle loaded in this loop is either released again or kept in m_Handle, which then
    // owns it.
    SAnimIdTableHandle* handle = g_pTools->LoadAnimIdTable(path.c_str(), animHash, checksum);
    if (!handle) continue;
    if ((handle->flags & engine::kAnimIdTableEmpty) != 0) {
      g_pTools->ReleaseAnimIdTable(handle);
      continue;
    }
    qrv::string target = folder;
    target.append(fileName);
    // The table is loaded by now, so a failed copy does not harm this run; the mesh just has no
    // file of its own next time.
    fs::copy(path, target.c_str(), kCopyBufferBytes);
    m_Handle = handle;
    m_Origin = Origin::kTakenOver;
    return true;
  }
  return false;
}

// A list that cannot be read leaves the table empty, and it is still written, as a file with a
// header and no entries.
void AnimatedMeshProperties::BuildTable(const char* meshFileName, const qrv::string& cacheFileName,
                                        uint32_t animHash) {
  MeshAnimationList list;
  GeneratedIdTable table;
  const qrv::string script = GetAnimListScriptName(meshFileName);
  if (g_pTools && g_pTools->ReadMeshAnimationList(script.c_str(), list)) {
    // The AI's names go first: the first value added for an id stays, so an id both generators
    // produce keeps the AI's animation.
    GenerateAnimationsAI(list, table);
    GenerateAnimations(list, table);
  }
  if (!WriteTable(table, cacheFileName, animHash)) return;
  // Set only after WriteTable, whose closing LoadTable marks the origin as loaded and resets the
  // id count to 0.
  m_Origin = Origin::kBuilt;
  m_IdCount = table.size();
}

bool AnimatedMeshProperties::WriteTable(const GeneratedIdTable& table, const qrv::string& cacheFileName,
                                        uint32_t animHash) {
  if (cacheFileName.empty()) return false;
  // Into the cache folder, where the search of LoadTable looks.
  const fs::handle file = fs::open(cacheFileName.c_str(), fs::kModeWrite, fs::kFlagCache);
  if (file == 0) return false;
  const uint32_t count = table.size();
  // The file is laid out in memory first: six header words at offsets 0 to 20, then one entry per
  // id holding the id and its animation number. The header size must therefore be at least 24
  // bytes and the entry size at least 8.
  std::vector<uint8_t> bytes(engine::kAnimIdHeaderBytes + engine::kAnimIdEntryBytes * count);
  AnimMeshPutWord(&bytes[0], engine::kAnimIdFileMagic);
  AnimMeshPutWord(&bytes[4], engine::kAnimIdFileVersion);
  AnimMeshPutWord(&bytes[8], count);
  AnimMeshPutWord(&bytes[12], static_cast<uint32_t>(bytes.size()));
  AnimMeshPutWord(&bytes[16], animHash);
  AnimMeshPutWord(&bytes[20], static_cast<uint32_t>(GetNamingChecksum()));
  size_t at = engine::kAnimIdHeaderBytes;
  for (auto it = table.begin(); it != table.end(); ++it, at += engine::kAnimIdEntryBytes) {
    // For the number that follows, a value of 0x00120003 stores 0x12, and 0xFFFF0000 stores
    // 0xFFFFFFFF, which is -1.
    AnimMeshPutWord(&bytes[at], static_cast<uint32_t>(it->key));
    // The animation number is the high half of the value, sign and all.
    AnimMeshPutWord(&bytes[at + 4], static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(it->value >> 16))));
  }
  const bool headerWritten = fs::write(file, bytes.data(), engine::kAnimIdHeaderBytes) == engine::kAnimIdHeaderBytes;
  const size_t entryBytes = bytes.size() - engine::kAnimIdHeaderBytes;
  // A table without entries is complete once its header is written, so no write of zero bytes is
  // attempted.
  const bool entriesWritten =
      headerWritten && (entryBytes == 0 || fs::write(file, bytes.data() + engine::kAnimIdHeaderBytes, entryBytes) == entryBytes);
  if (!entriesWritten) {
    // abandon comes before the close, while the handle still leads to the open file.
    if (fs::file* open = fs::get_file(file)) open->abandon();
    fs::close(file);
    return false;
  }
  // A failing close counts as a failed write, and the file is not loaded.
  if (!fs::close(file)) return false;
  // Loads the new file with the hash and checksum just stored in it, so a built table ends up as
  // an engine handle like a cached one.
  return LoadTable(cacheFileName, animHash, GetNamingChecksum());
}

void AnimatedMeshProperties::ApplyToModel(IModelObject* model) const {
  if (!m_Handle || !model || !m_Handle->name) return;
  // The model is given the table's name, not the handle, from a copy that lives until the call
  // returns.
  const std::string name = m_Handle->name;
  model->SetUserSeqID(name.c_str());
}
