#pragma once
// Which maps a hosted game may play, per network game type and for all of
// them together: the maps the multiplayer catalogue has, the player's
// selection of them (kept in the profile store as "MP_Maps_<type>" and
// "MP_Maps_M"), a remembered map per type, and the rotation handed to the
// hosted game. The profile's multiplayer settings make it by class name;
// the game initialises it once at start-up.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Network/MultiplayerSettings.h"
#include "platform/engine/core/gs_object.h"
#include "race/Game/Levels/NetLevelsManager.h"

struct GameTypeMapEntry {
  int32_t id = -1;
  int32_t type = -1;
  int32_t sub = -1;
  bool operator==(const GameTypeMapEntry&) const = default;
};

// One game type's maps; type -1 holds every type's.
class GameTypeMaps {
 public:
  static constexpr int kAllTypes = -1;
  explicit GameTypeMaps(int gameType) : m_GameType(gameType) {}
  virtual ~GameTypeMaps() = default;

  virtual void AddMaps(const NetLevelList& levels);
  virtual void RebuildMaps(const NetLevelList& levels);
  virtual void SelectAll() { m_Selected = m_Available; }
  virtual void SaveSelection();
  virtual void LoadSelection(bool read);
  virtual void GetAvailable(std::vector<GameTypeMapEntry>& out) const { out = m_Available; }
  virtual void GetSelected(std::vector<GameTypeMapEntry>& out) const { out = m_Selected; }
  virtual void SetSelected(const std::vector<GameTypeMapEntry>& entries) { m_Selected = entries; }
  virtual void GetKept(std::vector<GameTypeMapEntry>& out) const { out = m_Kept; }
  // The entry, or -1, -1, -1.
  virtual GameTypeMapEntry FindMap(int32_t id, int32_t sub) const;
  virtual void PruneSelection();
  static bool ContainsMap(int32_t id, int32_t type, int32_t sub, const std::vector<GameTypeMapEntry>& list);
  virtual std::string GetProfileName() const;

  int GetGameType() const { return m_GameType; }
  const std::vector<GameTypeMapEntry>& Available() const { return m_Available; }
  const std::vector<GameTypeMapEntry>& Selected() const { return m_Selected; }

 private:
  int m_GameType;
  std::vector<GameTypeMapEntry> m_Available;
  std::vector<GameTypeMapEntry> m_Selected;
  std::vector<GameTypeMapEntry> m_Kept;
};

// An option of a menu's choice: its shown text, then what it stands for.
struct GameTypeMapOption {
  std::wstring text;
  int32_t value = -1;
  int32_t sub = 0;
};

class MultiplayerGameTypeSettings : public IGSObject, public IMultiplayerMapSelection {
 public:
  static constexpr int kClassId = 0x224A5;
  static CRTTIGameScript<MultiplayerGameTypeSettings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kTypeCount = 7;
  static constexpr int kNoFirstMap = -2;
  static constexpr int kMaxRandomDraws = 10000;

  // What the rotation is asked for.
  struct RotationRequest {
    int gameType = 0;
    int map = -3;
    int count = 0;
    bool random = false;
    bool useCount = false;
  };

  MultiplayerGameTypeSettings();
  ~MultiplayerGameTypeSettings() override;

  // Once, at start-up: the catalogue read, the eight lists built, the
  // player's selections loaded.
  void Initialise();
  virtual void CreateTypeMaps(const NetLevelList& levels);
  virtual void RebuildAll(const NetLevelList& levels);
  virtual void SelectAll(bool flag);
  virtual void SaveAll();
  void LoadAll(bool read) override;
  virtual void GetSelectedMaps(int gameType, std::vector<GameTypeMapEntry>& out) const;
  virtual void SetSelectionFromLevels(const NetLevelList& levels);
  virtual void PickRandomMaps(int gameType, NetLevelList& out, int count) const;
  virtual void GetAvailableMaps(int gameType, std::vector<GameTypeMapEntry>& out) const;
  // The catalogue's copy of a map of the type; null when there is none.
  virtual const NetLevelContent* FindMapContent(int gameType, int32_t id, int32_t sub) const;
  virtual int GetFirstMapId(int gameType);
  virtual void ApplyRotation(const RotationRequest& request);
  virtual void Reload();
  // The menus' lists: the combined list's map names (the map id and race
  // with each), the network game types by their translated names, a type's
  // maps by their translated titles (a stable sort), and a copy of one map's
  // description (false for a type outside -1 to 6 or a map it has not).
  virtual void FillMapList(std::vector<GameTypeMapOption>& out) const;
  virtual void FillGameTypeList(std::vector<GameTypeMapOption>& out) const;
  virtual void FillMapNames(int gameType, std::vector<GameTypeMapOption>& out) const;
  virtual bool GetMapInfo(std::unique_ptr<NetLevelContent>& out, int gameType, int32_t id, int32_t sub) const;
  NetLevelsManager* GetLevelsManager() const { return m_Levels.get(); }
  // Null for a type outside -1 to 6.
  GameTypeMaps* GetTypeMaps(int gameType) const;

  // IMultiplayerMapSelection.
  void FillMapEntries(int gameType, std::vector<MultiplayerMapEntry>& out) override;
  void GetMapList(int gameType, std::vector<int32_t>& out) override;
  void BuildRotation(int gameType, int map, int trackNum, bool random, bool useCount) override;
  bool GetRandomMaps() const override { return m_RandomMaps; }
  void SetRandomMaps(bool on) override { m_RandomMaps = on; }
  void SetRememberedMap(int gameType, int map) override;
  int GetRememberedMap(int gameType) const override;

  // The name a menu lists a map by: its file's base name and its race,
  // "Quarry_01".
  static std::string EntryName(const NetLevelContent& level);

 private:
  std::unique_ptr<NetLevelsManager> m_Levels;
  std::array<std::unique_ptr<GameTypeMaps>, kTypeCount + 1> m_TypeMaps;
  std::array<int32_t, kTypeCount> m_FirstMap{};
  std::array<int32_t, kTypeCount> m_RememberedMap{};
  bool m_RandomMaps = false;
  bool m_CustomPool = false;
  NetLevelList m_Catalogue;
};

// The profile's map selection; null before the settings or without one.
MultiplayerGameTypeSettings* ProfileMapSelection();
