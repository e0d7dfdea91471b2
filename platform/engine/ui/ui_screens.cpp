/*
 * Keeps a level's table of registered screens and turns an entry into a live element tree on
 * demand. Load builds the tree and notes its root's object id; Get looks that id up afresh, so a
 * tree deleted elsewhere reads as not loaded. Skins have to be loaded before the screens that use
 * them, because Load hands the templates over at build time.
 */
#include "platform/engine/ui/ui_screens.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_classes.h"

namespace {

// "data\menu\scr\PressPath.xui" -> "PressPath".
std::string LayoutFileName(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  // A leading dot is no extension: ".xui" stays whole, while "Main.v2.xui" gives "Main.v2".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool SameName(const std::string& a, const char* b) {
  const std::string other = b;
  // The casts matter: tolower is undefined for a negative char, which letters outside ASCII can
  // be.
  return a.size() == other.size() && std::equal(a.begin(), a.end(), other.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

CUIScreens::~CUIScreens() { UnloadAll(); }

CUIScreens::SScreen* CUIScreens::Find(int id) {
  if (id < 0 || id >= GetCount()) return nullptr;
  return &screens_[static_cast<size_t>(id)];
}

int CUIScreens::Register(const char* layoutPath, int layer, int pack, const char* scriptName) {
  SScreen screen;
  screen.layoutPath = layoutPath ? layoutPath : "";
  screen.scriptName = scriptName ? scriptName : "";
  screen.fileName = LayoutFileName(screen.layoutPath);
  screen.layer = layer;
  screen.pack = pack;
  screens_.push_back(std::move(screen));
  // The id is the entry's index. Entries are not removed by unloading, so it stays valid.
  return GetCount() - 1;
}

bool CUIScreens::Load(int id) {
  SScreen* screen = Find(id);
  if (!screen) return false;
  // Building again would overwrite rootId and built, and the first tree could no longer be
  // unloaded.
  if (Get(id, false)) return true;
  engine::ui::SUILayoutRequest request;
  request.path = screen->layoutPath.c_str();
  request.screenClass = screen->scriptName.c_str();
  // Named after its layout; a screen without one after its script name.
  request.screenName = screen->fileName.empty() ? screen->scriptName.c_str() : screen->fileName.c_str();
  request.level = level_;
  request.skins = &skins_;
  screen->built.clear();
  IUIScreen* root = engine::ui::BuildUILayout(request, screen->built);
  if (!root) return false;
  // A screen waits for its Show.
  root->InitVisible(false);
  root->SetScreenId(id);
  root->SetRegisteredLayer(screen->layer);
  root->SetLayer(screen->layer);
  root->SetLayoutFile(screen->layoutPath.c_str());
  screen->rootId = root->GetID();
  return true;
}

IUIScreen* CUIScreens::Get(int id, bool force) {
  SScreen* screen = Find(id);
  if (!screen) return nullptr;
  // The cast also gives null when the id belongs to an object that is no screen.
  auto* root = screen->rootId ? dynamic_cast<IUIScreen*>(engine::ObjectManager().FindObjectByID(screen->rootId))
                              : nullptr;
  if (root || !force) return root;
  // The second lookup is unforced, so a failed load cannot recurse.
  return Load(id) ? Get(id, false) : nullptr;
}

void CUIScreens::Unload(int id) {
  SScreen* screen = Find(id);
  if (!screen) return;
  engine::ui::DeleteUITree(Get(id, false), screen->built);
  screen->rootId = 0;
  // The registration itself stays, so the same id can be loaded again.
  screen->built.clear();
}

void CUIScreens::UnloadAll() {
  for (int id = 0; id < GetCount(); ++id) Unload(id);
}

int CUIScreens::FindByScriptName(const char* name) const {
  if (!name || !*name) return -1;
  // Two passes, so an exact script name wins over an earlier file name: if screen 0 has the file
  // "Menu" and screen 1 the script name "Menu", the answer is 1.
  for (int id = 0; id < GetCount(); ++id) {
    if (screens_[static_cast<size_t>(id)].scriptName == name) return id;
  }
  for (int id = 0; id < GetCount(); ++id) {
    if (SameName(screens_[static_cast<size_t>(id)].fileName, name)) return id;
  }
  return -1;
}

int CUIScreens::GetLayer(int id) const {
  return id >= 0 && id < GetCount() ? screens_[static_cast<size_t>(id)].layer : 0;
}

int CUIScreens::GetPack(int id) const {
  return id >= 0 && id < GetCount() ? screens_[static_cast<size_t>(id)].pack : -1;
}

void CUIScreens::RegisterSkin(const char* name, const char* path) {
  if (!name || !*name) return;
  skinFiles_.emplace_back(name, path ? path : "");
}

bool CUIScreens::LoadSkin(const char* name) {
  if (!name || !*name) return false;
  for (const auto& [skin, path] : skinFiles_) {
    if (skin == name) return engine::ui::ReadUISkinFile(path.c_str(), skins_);
  }
  // A name nobody registered is the skin file's own path.
  return engine::ui::ReadUISkinFile(name, skins_);
}

// Drops the templates but not the registered names, so LoadSkin can read them again.
void CUIScreens::UnloadSkins() { skins_.clear(); }
