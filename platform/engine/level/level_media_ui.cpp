// The UI side of a level's media that the start-up screens use: packs by
// name, UI textures, the level's UI fonts and the level timer.

#include <algorithm>
#include <string>

#include "foundation/ConfigScriptParser.h"
#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_media.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// Keeps the level's UI packs, textures, precache counts and fonts as lists of names in
// CLevelMedia; no image or glyph data is read. Requests that succeed go to the host-call log,
// while queries, repeated pack names and font lines stay out of it. Loaded and precached textures
// are two separate tables, so a precache alone does not make IsUITextureLoaded true. TimerStart
// also sits here and resumes the clock that TimerStop halts.
void LogLevelMediaUI(const std::string& entry) { engine::HostCallLog().Add("ILevel::" + entry); }

// A font name is a UI name, not a text: as long as a layout's names.
constexpr size_t kMaxUIFontName = 64;
constexpr size_t kMaxUIFonts = 64;

}  // namespace

// The id is the index in uiPacks_, so entries must keep their places once handed out. Registering
// A, B, A answers 0, 1, 0, and the repeat is not logged.
int CLevelMedia::RegisterUIPack(const char* name) {
  const std::string pack = name ? name : "";
  auto found = std::find(uiPacks_.begin(), uiPacks_.end(), pack);
  if (found != uiPacks_.end()) return static_cast<int>(found - uiPacks_.begin());
  uiPacks_.push_back(pack);
  LogLevelMediaUI("RegisterUIPack " + pack);
  return static_cast<int>(uiPacks_.size()) - 1;
}

bool CLevelMedia::LoadUITextures(const char* definitionsFile) {
  const std::string path = definitionsFile ? definitionsFile : "";
  if (path.empty() || !fs::exists(path)) return false;
  textureDefinitions_.push_back(path);
  LogLevelMediaUI("LoadUITextures " + path);
  return true;
}

bool CLevelMedia::LoadUITexture(const char* name, const char* file, int width, int height) {
  const std::string texture = name ? name : "";
  const std::string path = file ? file : "";
  if (texture.empty() || path.empty() || !fs::exists(path)) return false;
  // A repeated load still answers true and is logged, but the name is listed once, so a single
  // UnloadUITexture removes it.
  if (!IsUITextureLoaded(texture.c_str())) uiTextures_.push_back(texture);
  LogLevelMediaUI("LoadUITexture " + texture + " " + path + " " + std::to_string(width) + "x" +
                  std::to_string(height));
  return true;
}

bool CLevelMedia::LoadUITexture(const char* name, const char* file, int width, int height, int sourceX,
                                int sourceY, int sourceWidth, int sourceHeight, int targetX, int targetY, bool flag) {
  (void)sourceX, (void)sourceY, (void)sourceWidth, (void)sourceHeight, (void)targetX, (void)targetY, (void)flag;
  return LoadUITexture(name, file, width, height);
}

void CLevelMedia::UnloadUITexture(const char* name) {
  const std::string texture = name ? name : "";
  auto found = std::find(uiTextures_.begin(), uiTextures_.end(), texture);
  if (found == uiTextures_.end()) return;
  uiTextures_.erase(found);
  LogLevelMediaUI("UnloadUITexture " + texture);
}

bool CLevelMedia::IsUITextureLoaded(const char* name) const {
  return name && std::find(uiTextures_.begin(), uiTextures_.end(), std::string(name)) != uiTextures_.end();
}

void CLevelMedia::PrecacheUITexture(const char* name) {
  if (!name || !*name) return;
  const int count = ++precachedUITextures_[name];
  LogLevelMediaUI("PrecacheUITexture " + std::string(name) + " " + std::to_string(count));
}

void CLevelMedia::ReleasePrecachedUITexture(const char* name) {
  if (!name) return;
  auto found = precachedUITextures_.find(name);
  if (found == precachedUITextures_.end()) return;
  // Logged first because the erase below invalidates the iterator. After two precaches the
  // releases log 1, then 0, and the second drops the entry, so the map holds positive counts only.
  LogLevelMediaUI("ReleasePrecachedUITexture " + std::string(name) + " " + std::to_string(found->second - 1));
  if (--found->second <= 0) precachedUITextures_.erase(found);
}

void CLevelMedia::ClearPrecachedUITextures() {
  precachedUITextures_.clear();
  LogLevelMediaUI("ClearPrecachedUITextures");
}

int CLevelMedia::GetUITexturePrecacheCount(const char* name) const {
  if (!name) return 0;
  auto found = precachedUITextures_.find(name);
  return found == precachedUITextures_.end() ? 0 : found->second;
}

void CLevelMedia::TimerStart() {
  timerStarted_ = true;
  // The rebase must run while timerStopped_ is still set, since GetLevelTime then answers the
  // standing time. Stopped at 18 and started 6 engine seconds later, the level goes on from 18;
  // clearing the flag first would count the pause.
  if (timerStopped_) {
    RebaseLevelClock();
    timerStopped_ = false;
  }
  LogLevelMediaUI("TimerStart");
}

bool CLevelMedia::ReadUIFontKeyword(const CWVPARSE_KEYWORD& keyword, const std::string& source) {
  const auto* name = dynamic_cast<const CWVPARSE_STRING*>(keyword.Param(0));
  const bool fits = name && !name->ansi.empty() && name->ansi.size() <= kMaxUIFontName && !keyword.Param(1);
  // Testing fits first keeps a null name from being read below. A 65th font or a repeated name
  // gets the same warning as a malformed line, and the list stays as it was.
  if (!fits || uiFonts_.size() >= kMaxUIFonts ||
      std::find(uiFonts_.begin(), uiFonts_.end(), name->ansi) != uiFonts_.end()) {
    CrashLogWarning("[LoadLevel] %s: bad uifont\n", source.c_str());
    return false;
  }
  uiFonts_.push_back(name->ansi);
  return true;
}

// The pointer leads into uiFonts_, so a font added later can invalidate it; copy the text to keep
// it.
const char* CLevelMedia::GetUIFontId(int index) const {
  if (index < 0 || index >= GetUIFontsCnt()) return "";
  return uiFonts_[static_cast<size_t>(index)].c_str();
}
