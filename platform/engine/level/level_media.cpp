#include "platform/engine/level/level_media.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_layout.h"

namespace {

void LogLevelMedia(const std::string& entry) { engine::HostCallLog().Add("ILevel::" + entry); }

}  // namespace

CUIElement* CUIElement::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

CUIElement* CUIElement::AttachChild(std::unique_ptr<CUIElement> child) {
  if (!child) return nullptr;
  children_.push_back(std::move(child));
  return children_.back().get();
}

std::unique_ptr<CUIElement> CUIElement::DetachChild(int index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  std::unique_ptr<CUIElement> child = std::move(children_[static_cast<size_t>(index)]);
  children_.erase(children_.begin() + index);
  return child;
}

CLevelMedia::CLevelMedia() = default;
CLevelMedia::~CLevelMedia() {
  WatchMovies(false);
  for (SScreen& screen : screens_) UnloadUIScreenElements(screen);
}

void CLevelMedia::Activate(bool active) {
  if (active == active_) return;
  active_ = active;
  LogLevelMedia(active ? "Activate 1" : "Activate 0");
  if (active) {
    OnActivate();
  } else {
    OnDeactivate();
  }
}

void CLevelMedia::MuteLevelSounds() {
  soundsMuted_ = true;
  LogLevelMedia("MuteLevelSounds");
}
void CLevelMedia::MuteLevelStreams() {
  streamsMuted_ = true;
  LogLevelMedia("MuteLevelStreams");
}
void CLevelMedia::PauseLevelSounds() {
  soundsPaused_ = true;
  LogLevelMedia("PauseLevelSounds");
}
void CLevelMedia::PauseLevelStreams() {
  streamsPaused_ = true;
  LogLevelMedia("PauseLevelStreams");
}
void CLevelMedia::UnMuteLevelSounds() {
  soundsMuted_ = false;
  LogLevelMedia("UnMuteLevelSounds");
}
void CLevelMedia::UnMuteLevelStreams() {
  streamsMuted_ = false;
  LogLevelMedia("UnMuteLevelStreams");
}
void CLevelMedia::UnPauseLevelSounds() {
  soundsPaused_ = false;
  LogLevelMedia("UnPauseLevelSounds");
}
void CLevelMedia::UnPauseLevelStreams() {
  streamsPaused_ = false;
  LogLevelMedia("UnPauseLevelStreams");
}

void CLevelMedia::ListenerOnViewActive(int view, bool follow) {
  if (follow) {
    listenerView_ = view;
  } else if (listenerView_ == view) {
    listenerView_ = -1;
  }
}

void CLevelMedia::SetMovieNewXform(const char* name, const mtx43& xform, const char* node) {
  if (!name || !*name) return;
  const std::string nodeName = node ? node : "";
  auto same = [&](const MoviePlacement& placement) { return placement.movie == name && placement.node == nodeName; };
  const auto found = std::find_if(moviePlacements_.begin(), moviePlacements_.end(), same);
  if (found != moviePlacements_.end()) {
    found->xform = xform;
  } else {
    moviePlacements_.push_back({name, nodeName, xform});
  }
  LogLevelMedia(std::string("SetMovieNewXform ") + name + " " + nodeName);
}

void CLevelMedia::SkySetSunShadowDir(const vec3& direction) {
  sunShadowDir_ = direction;
  char text[96];
  std::snprintf(text, sizeof(text), "SkySetSunShadowDir %.4f %.4f %.4f", direction.x, direction.y, direction.z);
  LogLevelMedia(text);
}

void CLevelMedia::InitUIManager() {
  uiManagerInitialised_ = true;
  LogLevelMedia("InitUIManager");
}

void CLevelMedia::SaveUIPacks() { LogLevelMedia("SaveUIPacks"); }

int CLevelMedia::RegisterUIScreen(const char* layoutPath, int priority, const char* className, const char* name,
                                  int pack) {
  const std::string screenName = name ? name : "";
  for (size_t i = 0; i < screens_.size(); ++i) {
    if (screens_[i].name == screenName) return static_cast<int>(i);
  }
  SScreen screen;
  screen.name = screenName;
  screen.layoutPath = layoutPath ? layoutPath : "";
  screen.className = className ? className : "";
  screen.priority = priority;
  screen.pack = pack;
  screens_.push_back(std::move(screen));
  LogLevelMedia("RegisterUIScreen " + screenName);
  return static_cast<int>(screens_.size()) - 1;
}

bool CLevelMedia::LoadUIScreen(int screen) {
  if (screen < 0 || screen >= static_cast<int>(screens_.size())) return false;
  SScreen& entry = screens_[static_cast<size_t>(screen)];
  if (!entry.root) entry.root = std::make_unique<CUIElement>(entry.name, true);
  if (!GetUIScreenRoot(screen)) entry.elementRootId = engine::BuildUILayout(entry.layoutPath.c_str(), entry.name.c_str());
  LogLevelMedia("LoadUIScreen " + entry.name);
  return true;
}

CUIElement* CLevelMedia::GetUIScreen(int screen) const {
  if (screen < 0 || screen >= static_cast<int>(screens_.size())) return nullptr;
  return screens_[static_cast<size_t>(screen)].root.get();
}

void CLevelMedia::HideUIScreen(int screen) {
  if (CUIElement* root = GetUIScreen(screen)) root->SetVisible(false);
  if (IUIElement* elements = GetUIScreenRoot(screen)) elements->Hide();
}

void CLevelMedia::UnloadUIScreens() {
  for (SScreen& screen : screens_) {
    screen.root.reset();
    UnloadUIScreenElements(screen);
  }
  LogLevelMedia("UnloadUIScreens");
}

void CLevelMedia::UnloadUISkins() { LogLevelMedia("UnloadUISkins"); }

void CLevelMedia::LoadUIPack(int pack) {
  if (std::find(loadedPacks_.begin(), loadedPacks_.end(), pack) == loadedPacks_.end()) loadedPacks_.push_back(pack);
  LogLevelMedia("LoadUIPack " + std::to_string(pack));
}

void CLevelMedia::UnloadUIPack(int pack) {
  loadedPacks_.erase(std::remove(loadedPacks_.begin(), loadedPacks_.end(), pack), loadedPacks_.end());
  LogLevelMedia("UnloadUIPack " + std::to_string(pack));
}

void CLevelMedia::AddUINamedFrameName(const char* name) { namedFrameNames_.emplace_back(name ? name : ""); }

void CLevelMedia::InitODE() { LogLevelMedia("InitODE"); }
void CLevelMedia::NativeUpdateState() { LogLevelMedia("NativeUpdateState"); }

bool CLevelMedia::LoadObjectsSelection(const char* name) {
  LogLevelMedia(std::string("LoadObjectsSelection ") + (name ? name : ""));
  return name && *name;
}

void CLevelMedia::PushGrass() { LogLevelMedia("PushGrass"); }
