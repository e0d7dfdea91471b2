#pragma once
// The multiplayer level catalogue, built by scanning the maps folder once,
// and a selection from it (a server rotation, a lobby list) that can be
// written to the map list file.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Levels/LevelsManager.h"
#include "race/Game/Levels/NetLevelContent.h"

using NetLevelList = std::vector<std::unique_ptr<NetLevelContent>>;

class NetLevelsManager : public LevelsManager {
 public:
  NetLevelsManager() = default;

  virtual void EnsureCatalogue();
  virtual void SetFromList(const std::vector<const NetLevelContent*>& list);
  virtual void ClearList();
  virtual void CopyCatalogueTo(NetLevelList& out);
  virtual void CopyListTo(NetLevelList& out) const;
  virtual bool IsInCatalogue(const NetLevelContent* entry) const;
  virtual int RemoveUnknown();
  virtual void SaveMapList() { WriteMapList(); }
  virtual void WriteMapList() const;
  virtual void DisableMapListWriting() { m_WriteMapList = 0; }
  virtual void SetFromListAndSave(const std::vector<const NetLevelContent*>& list);
  virtual void GetMapTitleById(std::string& out, int32_t mapId) const;
  virtual void GetBackgroundById(std::string& out, int32_t mapId) const;
  virtual int32_t FindMapIdByBackground(const std::string& name) const;

  NetLevelContent* GetNetAt(int index) const { return dynamic_cast<NetLevelContent*>(GetAt(index)); }
  bool IsMapListWritingEnabled() const { return m_WriteMapList != 0; }

 private:
  uint8_t m_WriteMapList = 1;
};

// What the catalogue needs of a race definition to find its entry.
struct CatalogueRaceKey {
  std::string trackName;
  std::string arenaName;
  int32_t raceNumber = 0;
};

// The catalogue; scan order.
const NetLevelList& GetCatalogue();
// Scans "data/maps/" and fills the process-wide catalogue; the number of
// maps that have a track-group file. Either output may be null.
int ScanCatalogue(NetLevelList* outEntries, std::vector<std::string>* outNames);
void ClearCatalogue();
// The network game-mode groups a track-group file names (detonator and
// unknown groups left out).
std::vector<std::string> ReadTrackGroupNames(const std::string& trackGroupFile);
NetLevelContent* FindCatalogueEntry(int32_t mapId, int32_t netGameMode, int32_t netMapNumber);
std::unique_ptr<NetLevelContent> CopyCatalogueEntry(int32_t mapId, int32_t netGameMode, int32_t netMapNumber);
int32_t GetMaxMapId();
int32_t GetMinMapId();
// Maps with a track-group file whose file name is not in the list; with no
// list, all of them.
int CountUnknownMaps(const std::vector<std::string>* knownNames);
NetLevelContent* FindCatalogueEntryForRace(const CatalogueRaceKey& race);
// The catalogue entry (scanned first when needed) whose race script is that
// start script, ignoring case and the kind of slash; null when none.
NetLevelContent* FindLevelContentForRace(const std::string& startScript);
// The race scripts beside a map base, "_race_00.scr" on while they exist.
std::vector<std::string> FindRaceScripts(const std::string& base);
