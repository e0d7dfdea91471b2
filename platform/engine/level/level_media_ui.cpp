// The UI side of a level's media that the start-up screens use: the elements
// a screen's layout built, packs by name, UI textures and the level timer.

#include <algorithm>
#include <string>

#include "platform/engine/core/host_call_log.h"
#include "platform/engine/level/level_media.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_layout.h"
#include "platform/filesystem/fs.h"

namespace {

void LogLevelMediaUI(const std::string& entry) { engine::HostCallLog().Add("ILevel::" + entry); }

}  // namespace

IUIElement* CLevelMedia::GetUIScreenRoot(int screen) const {
  if (screen < 0 || screen >= static_cast<int>(screens_.size())) return nullptr;
  const int id = screens_[static_cast<size_t>(screen)].elementRootId;
  return id ? dynamic_cast<IUIElement*>(engine::ObjectManager().FindObjectByID(id)) : nullptr;
}

void CLevelMedia::UnloadUIScreenElements(SScreen& screen) {
  const int id = screen.elementRootId;
  screen.elementRootId = 0;
  if (!id) return;
  engine::DeleteUITree(dynamic_cast<IUIElement*>(engine::ObjectManager().FindObjectByID(id)));
}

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
  if (!IsUITextureLoaded(texture.c_str())) uiTextures_.push_back(texture);
  LogLevelMediaUI("LoadUITexture " + texture + " " + path + " " + std::to_string(width) + "x" +
                  std::to_string(height));
  return true;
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

void CLevelMedia::TimerStart() {
  timerStarted_ = true;
  if (timerStopped_) {
    RebaseLevelClock();
    timerStopped_ = false;
  }
  LogLevelMediaUI("TimerStart");
}

void CUIElement::AttachElement(const IUIElement* element) {
  if (!element) return;
  const int id = element->GetID();
  if (std::find(attachedIds_.begin(), attachedIds_.end(), id) == attachedIds_.end()) attachedIds_.push_back(id);
}

std::vector<IUIElement*> CUIElement::GetAttachedElements() const {
  std::vector<IUIElement*> elements;
  for (int id : attachedIds_) {
    if (auto* element = dynamic_cast<IUIElement*>(engine::ObjectManager().FindObjectByID(id))) elements.push_back(element);
  }
  return elements;
}
