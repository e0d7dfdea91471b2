/*
 * Provides host services to the game by bookkeeping: text lookup, a clock stepped from outside,
 * and handles for effect and data files. Most requests are written to the host call log before
 * they are checked, so refused ones can show up there too. Effect handles are shared and counted
 * per path, while file handles are new for each open. Entries set by the game are kept apart from
 * the texts table so they can be laid over it again after a texts file loads.
 */
#include "platform/engine/services/tools.h"

#include <cstdio>
#include <string_view>

#include "platform/engine/core/bounded_log.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/process_binding.h"
#include "platform/filesystem/fs.h"

namespace engine {

CTools& Tools() {
  static CTools tools;
  return tools;
}

}  // namespace engine

qrv::wstring CTools::TranslateText(const char* text) {
  // Null is treated as empty text and gives an empty result.
  const std::wstring translated = texts_.Translate(text ? text : "");
  return qrv::wstring(translated.c_str());
}

bool CTools::AddTextsFile(const char* path) {
  if (!path || !*path) return false;
  engine::HostCallLog().Add(std::string("AddTextsFile ") + path);
  if (!engine::texts::LoadTextsFile(texts_, path)) return false;
  addedTextsFiles_.push_back(path);
  // The file may have just replaced keys the game set itself, so those entries are written again
  // on top. Without this, a file added later would win over SetTextEntry.
  for (const auto& [key, entry] : textEntries_) texts_.Set(key, entry.text);
  return true;
}

void CTools::SetTextEntry(const char* key, const wchar_t* text, int flag) {
  if (!key || !*key) return;
  // Setting a key again replaces both its text and its flag. The text goes into textEntries_ for
  // AddTextsFile to reapply and into texts_ for immediate use.
  STextEntry& entry = textEntries_[key];
  entry.text = text ? text : L"";
  entry.flag = flag;
  texts_.Set(key, entry.text);
}

int CTools::GetTextEntryFlag(const char* key) const {
  const auto found = key ? textEntries_.find(key) : textEntries_.end();
  return found == textEntries_.end() ? -1 : found->second.flag;
}

void CTools::LoadAudioScript(const char* path) {
  if (!path || !*path) return;
  engine::HostCallLog().Add(std::string("LoadAudioScript ") + path);
  // The path is only recorded; nothing is opened or parsed here.
  audioScripts_.push_back(path);
}

void CTools::SplitText(qrv::vector<qrv::wstring>& pieces, const wchar_t* text, const wchar_t* separators) {
  pieces.clear();
  if (!text) return;
  const std::wstring_view all(text);
  const std::wstring_view set(separators ? separators : L"");
  // Starting at the first non-separator skips leading separators. With "," the text ",a,,b" gives
  // "a" and "b". An empty separator set gives the whole text as one piece, and a text of
  // separators alone gives none.
  size_t start = all.find_first_not_of(set);
  while (start != std::wstring_view::npos) {
    const size_t end = all.find_first_of(set, start);
    const std::wstring piece(all.substr(start, end == std::wstring_view::npos ? all.npos : end - start));
    pieces.push_back(qrv::wstring(piece.c_str()));
    start = end == std::wstring_view::npos ? end : all.find_first_not_of(set, end);
  }
}

void CTools::AdvanceTime(float seconds) {
  // The sum is kept as a double while each step is a float, which limits the rounding that builds
  // up over a long run.
  time_ += seconds;
  delta_ = seconds;
}

void CTools::ShowDeveloperMessage(const char* text, float red, float green, float blue) {
  char colour[64];
  std::snprintf(colour, sizeof(colour), " (%g, %g, %g)", red, green, blue);
  engine::HostCallLog().Add(std::string("DeveloperMessage ") + (text ? text : "") + colour);
}

void CTools::EditorMessage(const char* text) { engine::HostCallLog().Add(std::string("EditorMessage ") + (text ? text : "")); }

void CTools::EditorWarning(const char* text, int level) {
  engine::HostCallLog().Add("EditorWarning " + std::to_string(level) + " " + (text ? text : ""));
}

int CTools::LoadEffectFile(const char* path) {
  if (!path || !*path) return 0;
  engine::HostCallLog().Add(std::string("LoadEffectFile ") + path);
  for (auto& [handle, effect] : effects_) {
    // Paths are compared exactly as written, so two spellings of one file get two handles with
    // separate counts.
    if (effect.path == path) {
      ++effect.uses;
      engine::AppendBounded(effectLog_, EffectCall{true, effect.path, handle}, kEffectLogCapacity);
      return handle;
    }
  }
  // Handles start at 1, which leaves 0 free to mean that nothing was loaded.
  const int handle = nextEffectHandle_++;
  effects_.emplace(handle, LoadedEffect{path, 1});
  engine::AppendBounded(effectLog_, EffectCall{true, path, handle}, kEffectLogCapacity);
  return handle;
}

void CTools::ReleaseEffectFile(int handle) {
  engine::HostCallLog().Add("ReleaseEffectFile " + std::to_string(handle));
  auto it = effects_.find(handle);
  if (it == effects_.end()) {
    // An unknown handle is still logged, with an empty path, so a surplus release can be seen in
    // the effect log.
    engine::AppendBounded(effectLog_, EffectCall{false, std::string(), handle}, kEffectLogCapacity);
    return;
  }
  // The path is logged before the erase, which would destroy it. After two loads the first release
  // leaves one use and the handle stays valid; the second forgets it, and a later load of that
  // path gets a new number.
  engine::AppendBounded(effectLog_, EffectCall{false, it->second.path, handle}, kEffectLogCapacity);
  if (--it->second.uses <= 0) effects_.erase(it);
}

int CTools::OpenFile(const char* path, int mode) {
  const std::string file = path ? path : "";
  engine::HostCallLog().Add("OpenFile " + file + " " + std::to_string(mode));
  // The file is only checked for existence, and its path is remembered under the handle; no file
  // object stays open.
  if (file.empty() || !fs::exists(file)) return 0;
  const int handle = nextFileHandle_++;
  openFiles_.emplace(handle, file);
  return handle;
}

void CTools::ReleaseFile(int handle) {
  engine::HostCallLog().Add("ReleaseFile " + std::to_string(handle));
  openFiles_.erase(handle);
}

std::string CTools::GetOpenFilePath(int handle) const {
  const auto found = openFiles_.find(handle);
  return found == openFiles_.end() ? std::string() : found->second;
}

int CTools::GetEffectUseCount(int handle) const {
  auto it = effects_.find(handle);
  return it == effects_.end() ? 0 : it->second.uses;
}

void CTools::RegisterGameObject(IGSObject* game) {
  // Only the address is kept. The object is not owned, and Reset drops the pointer without
  // deleting anything.
  registeredGame_ = game;
  engine::HostCallLog().Add("RegisterGameObject");
}

// The values repeat the member initialisers in the header, so a changed default has to be changed
// in both places. Handle counters go back to 1, so a handle kept from before the reset may later
// name a different file or effect.
void CTools::Reset() {
  texts_.Clear();
  textEntries_.clear();
  regionCode_.clear();
  padAcceptButton_ = 0xF00;
  time_ = 0.0;
  lastOutputText_.clear();
  outputTextCount_ = 0;
  delta_ = 0.0f;
  languageCode_.clear();
  regionalEdition_ = false;
  registeredGame_ = nullptr;
  installedContent_.clear();
  effects_.clear();
  effectLog_.clear();
  addedTextsFiles_.clear();
  audioScripts_.clear();
  nextEffectHandle_ = 1;
  openFiles_.clear();
  nextFileHandle_ = 1;
  defaultFov_ = 60.0f;
  defaultClipNear_ = 5.0f;
  defaultClipFar_ = 40000.0f;
  storedEngineByte_ = kDefaultStoredEngineByte;
  platform_[0] = platform_[1] = platform_[2] = false;
  displayedModule_ = nullptr;
  displayedModuleKind_ = 0;
  gameSettingsMask_ = 0;
  postProcess_.clear();
  postProcessTexts_.clear();
  globalShader_.clear();
  postProcessLog_.clear();
  hitScreenEffectsAllowed_ = true;
  tweaks_.clear();
  nextTweakHandle_ = 1;
  playerDataFolder_.clear();
  animationFolder_.clear();
}

void CTools::SetAnimationFolders(const char* playerFolder, const char* animationFolder) {
  playerDataFolder_ = playerFolder ? playerFolder : "";
  animationFolder_ = animationFolder ? animationFolder : "";
  engine::HostCallLog().Add("SetAnimationFolders " + playerDataFolder_ + " " + animationFolder_);
}

// The product folder the launcher named when it created the game; the
// launcher runs the game from the folder that holds it.
std::string CTools::GetDataDirectory() {
  const std::string& product = engine::GetProductFolder();
  // The slash is added only to a real folder name; a lone "/" would mean the root rather than the
  // working directory.
  return product.empty() ? std::string() : product + "/";
}
