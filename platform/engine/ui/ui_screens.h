#pragma once
// A level's UI screens: each registration of a layout gets its own id (a
// layout registered three times is three screens), loading builds the
// screen's tree from the layout, and showing runs the screen's Show. The
// level also keeps the skin files its layouts take templates from.

#include <string>
#include <vector>

#include "platform/engine/ui/ui_layout.h"

#pragma GCC visibility push(default)

class ILevel;
class IUIScreen;

class CUIScreens {
 public:
  explicit CUIScreens(ILevel* level) : level_(level) {}
  CUIScreens(const CUIScreens&) = delete;
  CUIScreens& operator=(const CUIScreens&) = delete;
  ~CUIScreens();

  int Register(const char* layoutPath, int layer, int pack, const char* scriptName);
  int GetCount() const { return static_cast<int>(screens_.size()); }
  // False for an unknown id; a loaded screen stays as it is.
  bool Load(int id);
  void Unload(int id);
  void UnloadAll();
  // Null when not loaded, unless forced: then it loads first.
  IUIScreen* Get(int id, bool force);
  // The first screen of that script name, else the first whose layout's
  // file name (no folder, no extension) it is; -1 when none.
  int FindByScriptName(const char* name) const;
  int GetLayer(int id) const;
  int GetPack(int id) const;

  void RegisterSkin(const char* name, const char* path);
  bool LoadSkin(const char* name);
  void UnloadSkins();
  const engine::ui::UITemplates& GetSkins() const { return skins_; }

 private:
  struct SScreen {
    std::string layoutPath;
    std::string scriptName;
    std::string fileName;
    int layer = 0;
    int pack = -1;
    int rootId = 0;  // by id: the level's teardown may delete the elements first
    std::vector<int> built;
  };
  SScreen* Find(int id);

  ILevel* level_;
  std::vector<SScreen> screens_;
  std::vector<std::pair<std::string, std::string>> skinFiles_;
  engine::ui::UITemplates skins_;
};

#pragma GCC visibility pop
