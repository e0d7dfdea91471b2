/*
 * Keeps the media side of a level: activation, sound switches, listener view, movie placements and
 * the UI screens. Sound switches, activation and similar requests are stored in fields and written
 * to the host call log, while screen work goes to a registry that is created on first use. Screens
 * are handled by number and looked up again for each operation, because showing or unloading one
 * can destroy its object. Showing a screen reports back through OnUIScreenShown, and the focused
 * screen is remembered by object id.
 */
#include "platform/engine/level/level_media.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/save/save_chunks.h"
#include "platform/engine/level/level.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_screens.h"
#include "platform/engine/ui/ui_input.h"

namespace {

void LogLevelMedia(const std::string& entry) { engine::HostCallLog().Add("ILevel::" + entry); }

}  // namespace

CLevelMedia::CLevelMedia() = default;
// The screens go with their own registry; the movies' watch on the level
// clock must go first.
CLevelMedia::~CLevelMedia() {
  WatchMovies(false);
  HoldLogic(false);
}

void CLevelMedia::Activate(bool active) {
  // Repeating the current state neither logs nor runs a hook. The field changes before the hook
  // runs, so OnActivate and OnDeactivate already see the new state.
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
  // Muting and pausing are separate flags, for sounds and for streams, so undoing one leaves the
  // others set. Unlike Activate, a repeated call is logged again.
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

// -1 means that no view holds the listener. A view can release only its own hold, so views may
// switch in either order: after (1, true), a late (0, false) leaves view 1 as the listener.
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
  // A placement is keyed by movie and node together, with a null node counted as "". A second call
  // for the same pair replaces the transform instead of adding an entry.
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
  // Huge components may be cut to fit the buffer, but only in the log; the stored direction stays
  // whole.
  std::snprintf(text, sizeof(text), "SkySetSunShadowDir %.4f %.4f %.4f", direction.x, direction.y, direction.z);
  LogLevelMedia(text);
}

void CLevelMedia::InitUIManager() {
  uiManagerInitialised_ = true;
  LogLevelMedia("InitUIManager");
}

void CLevelMedia::SaveUIPacks() { LogLevelMedia("SaveUIPacks"); }

CUIScreens& CLevelMedia::UIScreens() const {
  // Built lazily even from const queries, hence the const_cast. The dynamic_cast finds the ILevel
  // only while that part of the object exists; during this base's own constructor or destructor it
  // would give the registry a null level.
  if (!uiScreens_) uiScreens_ = std::make_unique<CUIScreens>(dynamic_cast<ILevel*>(const_cast<CLevelMedia*>(this)));
  return *uiScreens_;
}

int CLevelMedia::RegisterUIScreen(const char* layoutPath, int layer, int pack, const char* scriptName, int reserved) {
  (void)reserved;
  const int screen = UIScreens().Register(layoutPath, layer, pack, scriptName);
  LogLevelMedia("RegisterUIScreen " + std::string(layoutPath ? layoutPath : "") + " " + std::to_string(screen));
  return screen;
}

bool CLevelMedia::LoadUIScreen(int screen) {
  if (!UIScreens().Load(screen)) return false;
  LogLevelMedia("LoadUIScreen " + std::to_string(screen));
  return true;
}

void CLevelMedia::UnloadUIScreen(int screen) {
  // Hidden first, while the screen object still exists to take the visibility change.
  if (IsUIScreenVisible(screen)) HideUIScreen(screen);
  UIScreens().Unload(screen);
}

IUIScreen* CLevelMedia::GetUIScreen(int screen, bool force) const { return UIScreens().Get(screen, force); }

namespace {

// Walks the tree depth first, an element before its children, and appends only names not yet in
// the list. The list may arrive already filled, so several screens can share it without repeats.
void GatherElementTextures(const IUIElement& element, std::vector<std::string>& resources) {
  if (const auto* image = dynamic_cast<const IUIImage*>(&element)) {
    const std::string texture = image->GetTexture();
    if (!texture.empty() && std::find(resources.begin(), resources.end(), texture) == resources.end()) {
      resources.push_back(texture);
    }
  }
  std::vector<std::string> own;
  element.GetResourcesUsed(own);
  for (std::string& name : own) {
    if (std::find(resources.begin(), resources.end(), name) == resources.end()) resources.push_back(std::move(name));
  }
  for (const IUIElement* child : element.GetChildren()) {
    if (child) GatherElementTextures(*child, resources);
  }
}

}  // namespace

void CLevelMedia::GatherUIResourcesUsedByScreen(int screen, std::vector<std::string>& resources) const {
  const IUIScreen* root = GetUIScreen(screen, false);
  if (!root) return;
  GatherElementTextures(*root, resources);
  std::vector<std::string> own;
  root->GetResourcesUsed(own);
  for (std::string& file : own) {
    if (!file.empty() && std::find(resources.begin(), resources.end(), file) == resources.end()) {
      resources.push_back(std::move(file));
    }
  }
}

void CLevelMedia::AddUIResourceTextureId(const char* texture) {
  if (!texture || !*texture) return;
  if (std::find(uiResourceTextures_.begin(), uiResourceTextures_.end(), texture) != uiResourceTextures_.end()) return;
  uiResourceTextures_.emplace_back(texture);
}

void CLevelMedia::GatherUIResourcesUsedByPack(int pack, std::vector<std::string>& resources) const {
  for (int screen = 0; screen < UIScreens().GetCount(); ++screen) {
    // Screen numbers run from 0 to the count less one. A texture used by two screens of the pack
    // is listed once.
    if (UIScreens().GetPack(screen) == pack) GatherUIResourcesUsedByScreen(screen, resources);
  }
}

void CLevelMedia::ShowUIScreen(int screen, void* data) {
  IUIScreen* root = GetUIScreen(screen, true);
  if (!root) return;
  const bool wasVisible = root->IsVisible();
  // The id is kept because the pointer may dangle after Show, and a replacement screen under the
  // same number would have a different id.
  const int rootId = root->GetID();
  root->SetShowingThroughLevel(true);
  root->Show(data);
  LogLevelMedia("ShowUIScreen " + std::to_string(screen));
  // The screen's Show may have refused, or torn the screen down.
  root = GetUIScreen(screen);
  if (!root || root->GetID() != rootId) return;
  root->SetShowingThroughLevel(false);
  // Only a change from hidden to visible is reported; showing a visible screen again, or a refused
  // Show, does not reach OnUIScreenShown.
  if (!wasVisible && root->IsVisible()) {
    engine::ui::TraceUI("Shown " + engine::ui::ElementPath(root));
    OnUIScreenShown(screen);
  }
}

void CLevelMedia::HideUIScreen(int screen) {
  IUIScreen* root = GetUIScreen(screen);
  // Immediate by design: the screen's own Hide may run an exit first.
  if (root) root->IUIElement::SetVisible(false);
}

void CLevelMedia::HideAllUIScreens(int layer) {
  std::vector<int> visible;
  // The numbers are collected before anything is hidden, so the changes cannot disturb the scan.
  GetVisibleUIScreens(visible, layer);
  for (int screen : visible) HideUIScreen(screen);
}

bool CLevelMedia::IsUIScreenVisible(int screen) const {
  const IUIScreen* root = GetUIScreen(screen);
  return root && root->IsVisible();
}

std::vector<int> CLevelMedia::GetVisibleUIScreens() const {
  std::vector<int> visible;
  GetVisibleUIScreens(visible);
  return visible;
}

void CLevelMedia::GetVisibleUIScreens(std::vector<int>& list, int layer) const {
  list.clear();
  for (int screen = 0; screen < UIScreens().GetCount(); ++screen) {
    const IUIScreen* root = GetUIScreen(screen);
    // Layer -1 accepts every layer; with 2, only visible screens whose own layer is 2 are listed.
    if (root && root->IsVisible() && (layer == -1 || root->GetLayer() == layer)) list.push_back(screen);
  }
}

// Storing the id instead of the pointer means a deleted screen cannot leave a dangling focus; 0
// stands for none.
void CLevelMedia::SetFocusedUIScreen(IUIScreen* screen) { focusedScreenId_ = screen ? screen->GetID() : 0; }

IUIScreen* CLevelMedia::GetFocusedUIScreen() const {
  auto* screen = focusedScreenId_ ? dynamic_cast<IUIScreen*>(engine::ObjectManager().FindObjectByID(focusedScreenId_))
                                  : nullptr;
  // The object lookup is not limited to this level, so a screen belonging to another level is
  // answered as null.
  return screen && screen->GetLevel() == dynamic_cast<const ILevel*>(this) ? screen : nullptr;
}

int CLevelMedia::GetUIScreenIdByScriptName(const char* name) const { return UIScreens().FindByScriptName(name); }


void CLevelMedia::UnloadUIScreens() {
  UIScreens().UnloadAll();
  LogLevelMedia("UnloadUIScreens");
}

void CLevelMedia::RegisterUISkin(const char* name, const char* path) { UIScreens().RegisterSkin(name, path); }

bool CLevelMedia::LoadUISkin(const char* name) { return UIScreens().LoadSkin(name); }

void CLevelMedia::UnloadUISkins() {
  UIScreens().UnloadSkins();
  LogLevelMedia("UnloadUISkins");
}

void CLevelMedia::LoadUIPack(int pack) {
  // A pack is recorded once however often it is loaded, so a single UnloadUIPack removes it.
  if (std::find(loadedPacks_.begin(), loadedPacks_.end(), pack) == loadedPacks_.end()) loadedPacks_.push_back(pack);
  LogLevelMedia("LoadUIPack " + std::to_string(pack));
}

void CLevelMedia::UnloadUIPack(int pack) {
  // Unloading a pack that is not recorded changes nothing, though it is still logged.
  loadedPacks_.erase(std::remove(loadedPacks_.begin(), loadedPacks_.end(), pack), loadedPacks_.end());
  LogLevelMedia("UnloadUIPack " + std::to_string(pack));
}

void CLevelMedia::AddUINamedFrameName(const char* name) { engine::ui::RegisterNFName(name); }

void CLevelMedia::InitODE() { LogLevelMedia("InitODE"); }
void CLevelMedia::NativeUpdateState() { LogLevelMedia("NativeUpdateState"); }

bool CLevelMedia::LoadObjectsSelection(const char* name) {
  LogLevelMedia(std::string("LoadObjectsSelection ") + (name ? name : ""));
  // The answer depends on the name alone: false for null or empty, true otherwise.
  return name && *name;
}

void CLevelMedia::PushGrass() { LogLevelMedia("PushGrass"); }
