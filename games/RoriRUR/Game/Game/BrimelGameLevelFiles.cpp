// Level files the game finds on disk (a folder of start files, an editor
// ".map"), the developer's level list, and the random skins that dress a
// freshly loaded level so that its props do not all look alike.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "foundation/ScriptCache.h"
#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Levels/LevelContentInfo.h"
#include "games/RoriRUR/Game/Levels/LevelLoadInterfaces.h"
#include "games/RoriRUR/Game/Levels/LevelContent.h"
#include "platform/engine/level/level.h"
#include "platform/engine/model/model_object.h"
#include "platform/filesystem/crash_log.h"
#include "platform/filesystem/fs.h"

namespace {

// The start description in g_BrimelGameState.currentInitInfo is filled here from files on disk,
// either in place from a folder or by replacing it for a single map file. Once a level stands, the
// map path in that description's content is turned into a logic level name, which selects the
// skins to use. ReadRandomSkins must run before ApplyRandomSkins, because m_RandomSkins is all
// that passes between them. The menu scene, race info and debug list are made on first request and
// then kept.
constexpr const char* kRandomSkinFile = "SelectionRandomSkin.scr";
constexpr const char* kDebugLevelListPath = "data/LevelsSingle.scr";
constexpr const char* kMenuScenePath = "Kelvo/Data/Maps/menu_scene_level/menu_scene_level.map";
constexpr const char* kMenuSceneClass = "KelvoMenuScene3DModule";

// Taking each byte as unsigned char matters: std::tolower is undefined for the negative values a
// plain char can hold.
std::string LevelFilesLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Map names of one map's variants differ in their last two characters; the
// suffix-free form finds all of them.
std::string LevelFilesMapKey(const std::string& name, bool ignoreSuffix) {
  std::string key = LevelFilesLower(name);
  // "harbor_a" and "harbor_b" both become "harbor". Names of one or two characters stay whole, so
  // a real name never turns into the empty key, which ReadRandomSkins treats as a match for every
  // map.
  if (ignoreSuffix && key.size() > 2) key.resize(key.size() - 2);
  return key;
}

}  // namespace

void BrimelGame::AddLevelsFromFolder(const char* folder) {
  auto* info = dynamic_cast<IGameInitInfo*>(g_BrimelGameState.currentInitInfo);
  if (!info || !folder) return;
  const std::vector<std::string> files = fs::search(folder, "*_StartProp.scr", true);
  // The first file replaces the description's level and the rest are added to it, so search order
  // decides which one leads. With no match the description stays as it was.
  for (size_t i = 0; i < files.size(); ++i) {
    if (i == 0) {
      info->SetLevel(files[i].c_str(), "");
    } else {
      info->AddLevel(files[i].c_str());
    }
  }
}

// "maps/pier.map" becomes "maps/pier_StartProp.scr"; whether that file exists is not checked here.
// The suffix test is case-sensitive, and any other name leaves the current description alone.
void BrimelGame::PrepareLevelFromMapFile(const char* file) {
  const std::string name = file ? file : "";
  constexpr std::string_view kMapSuffix = ".map";
  if (name.size() < kMapSuffix.size() || !name.ends_with(kMapSuffix)) return;
  const std::string level = name.substr(0, name.size() - kMapSuffix.size()) + "_StartProp.scr";
  CRTTI* record = FindGameClass("GameInitInfoSingle");
  IGSObject* info = record ? CreateObject(record, false, nullptr) : nullptr;
  // The level is set before the description is made current, because SetCurrentGameInitInfo calls
  // OnMadeCurrent on it at once. That call also deletes the previous description, even when info
  // is null.
  if (auto* description = dynamic_cast<IGameInitInfo*>(info)) description->SetLevel(level.c_str(), "");
  SetCurrentGameInitInfo(info);
}

const ScriptRef& BrimelGame::GetDebugLevelList() {
  if (!m_DebugLevelListRead) {
    // Set before loading, so a list that fails to load is not tried again on later calls.
    m_DebugLevelListRead = true;
    (void)GetTickCount();
    m_DebugLevelList = LoadScript(kDebugLevelListPath);
  }
  return m_DebugLevelList;
}

void BrimelGame::ReadRandomSkins(const char* file, const std::string& mapName, bool ignoreSuffix) {
  const std::string wanted = LevelFilesMapKey(mapName, ignoreSuffix);
  // Cleared first, so a script without a matching map leaves no skins from the previous level
  // behind.
  m_RandomSkins.clear();
  ScriptRef script = LoadScript(file);
  for (ScriptRef map = script; map; map = map.Next()) {
    if (!map.IsKeyword("Map")) continue;
    if (!wanted.empty() && LevelFilesMapKey(map.GetString(0).c_str(), ignoreSuffix) != wanted) continue;
    for (ScriptRef mesh = map.Child(); mesh; mesh = mesh.Next()) {
      if (!mesh.IsKeyword("Mesh")) continue;
      const std::string meshName = mesh.GetString(0).c_str();
      auto entry = m_RandomSkins.end();
      // Without the suffix several Map blocks can match and name the same mesh, so their skins are
      // merged into one entry. If "dock_a" gives a crate red and "dock_b" gives it red and blue,
      // the entry holds red, blue.
      if (ignoreSuffix) {
        entry = std::find_if(m_RandomSkins.begin(), m_RandomSkins.end(),
                             [&](const RandomSkinEntry& known) { return known.mesh == meshName; });
      }
      // The iterator must be taken from insert, since growing the vector can invalidate the old
      // one.
      if (entry == m_RandomSkins.end()) entry = m_RandomSkins.insert(m_RandomSkins.end(), {meshName, {}});
      for (ScriptRef skin = mesh.Child(); skin; skin = skin.Next()) {
        if (!skin.IsKeyword("RandomSkin")) continue;
        const std::string skinName = skin.GetString(0).c_str();
        // Each name is kept once per entry, so repeating a skin in the script does not raise its
        // chance.
        if (std::find(entry->skins.begin(), entry->skins.end(), skinName) == entry->skins.end()) {
          entry->skins.push_back(skinName);
        }
      }
    }
  }
  script.Release();
}

void BrimelGame::ApplyRandomSkins() {
  ILevel* level = g_BrimelGameState.activeGameModule;
  const std::vector<IGSObject*> objects = level ? level->GetObjects() : std::vector<IGSObject*>();
  for (const RandomSkinEntry& entry : m_RandomSkins) {
    if (entry.mesh.empty() || entry.skins.empty()) continue;
    const int count = static_cast<int>(entry.skins.size());
    for (IGSObject* object : objects) {
      auto* model = dynamic_cast<IModelObject*>(object);
      if (!model || entry.mesh != model->GetMeshName()) continue;
      // For 3 skins the argument is 3071, and draws from 0 to 3071 divided by 1024 give index 0, 1
      // or 2.
      const int skin = RandomInt(count * 1024 - 1) / 1024;
      model->SetSkinName(entry.skins[static_cast<size_t>(skin)].c_str());
      model->SetSkin();
    }
  }
  // Runs even when no skin was changed; without an active level the list is empty.
  OnLevelObjectsDressed(objects);
}

std::string BrimelGame::GetLevelMapName(const std::string& path) {
  std::string rest = path;
  // The search uses a lowered copy of equal length, so the position also fits the original:
  // "Maps/Pier.SCR" is cut to "Maps/Pier", then "Pier", and looked up as "pier".
  const size_t extension = LevelFilesLower(rest).find(".scr");
  if (extension != std::string::npos) rest.resize(extension);
  const size_t slash = rest.find_last_of('/');
  if (slash != std::string::npos) rest.erase(0, slash + 1);
  return FindLogicLevelName(LevelFilesLower(rest));
}

// A freshly loaded level's props take their random skins.
void BrimelGame::DressLevelWithRandomSkins() {
  // FinishLevelLoad calls this after failed loads too, so a missing description or missing content
  // simply ends it.
  auto* info = dynamic_cast<IInitInfoLevelContent*>(g_BrimelGameState.currentInitInfo);
  const auto* content = info ? dynamic_cast<const LevelContent*>(info->GetLevelContent()) : nullptr;
  if (!content) return;
  const std::string mapName = GetLevelMapName(content->m_MapPath);
  // An empty name must stop here, or ReadRandomSkins would collect the skins of every map.
  if (mapName.empty()) return;
  ReadRandomSkins(kRandomSkinFile, mapName, false);
  ApplyRandomSkins();
}

// Only a created object is remembered; while the class is missing, each call looks it up again and
// returns null.
IGSObject* BrimelGame::GetCurrentRaceInfo() {
  if (m_CurrentRaceInfo) return m_CurrentRaceInfo;
  if (CRTTI* record = FindGameClass("RaceInfo")) m_CurrentRaceInfo = CreateObject(record, true, nullptr);
  return m_CurrentRaceInfo;
}

ILevel* BrimelGame::EnsureMenuSceneModule() {
  if (g_BrimelGameState.menuScene3DModule) return g_BrimelGameState.menuScene3DModule;
  // Decided once, so that showing and hiding the pause screen stay paired whatever happens during
  // the load. The result can still be null if LoadMenuSceneModule declines or fails.
  const bool overlay = !IsBackgroundRender();
  if (overlay) ShowPauseScreen(_PAUSE_WAIT);
  LoadMenuSceneModule();
  if (overlay) HidePauseScreen();
  return g_BrimelGameState.menuScene3DModule;
}

void BrimelGame::LoadMenuSceneModule() {
  // A build without the scene's class has no scene to load.
  if (HasCommandLineStart() || g_BrimelGameState.menuScene3DModule || !FindGameClass(kMenuSceneClass)) return;
  ILevel* scene = LoadModule(kMenuScenePath, this, "", 0);
  if (!scene) return;
  CRTTI* sceneClass = FindGameClass(kMenuSceneClass);
  // The file may hold a module of another class. It is unloaded before the shared pointer is set,
  // so no other code gets to see a rejected scene.
  if (!sceneClass || !scene->GetRTTI()->FromClass(sceneClass)) {
    CrashLogWarning("BrimelGame: '%s' is no menu scene; unloaded\n", kMenuScenePath);
    engine::UnloadLevel(scene);
    return;
  }
  // The scene waits behind the menus until a screen shows it.
  scene->Activate(false);
  g_BrimelGameState.menuScene3DModule = scene;
}
