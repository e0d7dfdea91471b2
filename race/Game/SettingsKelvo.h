#pragma once
// The race's settings: which binding set it makes, the chosen leaderboard,
// the network player slot, holding a full load back while the logo plays,
// and the local region file.

#include <string>

#include "games/RoriRUR/Game/Settings/Settings.h"

class IIntroLogoGate;
class NetPlayer;

// What the race settings need of the race game object and of the services it
// owns (intro, content packs, leaderboards, multiplayer settings). The game
// hands it over right after it makes the settings; without it the settings
// see no intro, no content flags, no leaderboards and keep no region.
class ISettingsKelvoGame {
 public:
  virtual ~ISettingsKelvoGame() = default;
  // The intro module while it exists.
  virtual IIntroLogoGate* GetIntroLogoGate() { return nullptr; }
  // Notes that a full settings load waits until the logo is over (the game's
  // frame step runs it then); false when the game cannot take it later.
  virtual bool DeferFullSettingsLoad() { return false; }
  // Content changed, pack added and pack removed.
  virtual void ClearContentFlags() {}
  // The leaderboard with that id; false when there is none.
  virtual bool FindLeaderboardName(int id, std::string& name) { return (void)id, (void)name, false; }
  // -1 when no leaderboard has that name.
  virtual int FindLeaderboardId(const std::string& name) { return (void)name, -1; }
  virtual void SetMacroregion(int region) { (void)region; }
  virtual void SetMicroregion(int region) { (void)region; }
};

class SettingsKelvo final : public Settings {
 public:
  static constexpr const char* kDefaultLeaderboardName = "WORLDWIDE";
  static constexpr const char* kLocalRegionPath = "Temp_LocalRegion.scr";
  // Handed to the engine once at start-up: every per-profile setting the
  // engine keeps is left to the game.
  static constexpr int kGameSettingsMask = 127;

  InputSettings* CreateInputSettings(const InputSettings* source) override;
  InputSettings* CreateDefaultInputSettings() override;
  void LoadSettings(bool full) override;
  // Chooses the leaderboard by id (-1 or an unknown id: the default one).
  void OnRegionHook(int leaderboardId) override;
  // The id of the leaderboard with that name, or -1.
  int FindRegionByName(std::string leaderboardName) override;
  void SetNetPlayerSelection(int selection) override { m_NetPlayerSelection = selection; }
  int GetNetPlayerSelection() const override { return m_NetPlayerSelection; }

  void SetKelvoGame(ISettingsKelvoGame* game) { m_KelvoGame = game; }
  void SetNetPlayer(NetPlayer* player) { m_NetPlayer = player; }
  NetPlayer* GetNetPlayer() const { return m_NetPlayer; }
  // Run once after Init.
  void OnStartUp();
  // The macroregion and microregion of "Temp_LocalRegion.scr".
  void ReadLocalRegion();
  void RefreshRegion() override { ReadLocalRegion(); }

  const std::string& GetLeaderboardName() const { return m_LeaderboardName; }
  // The developer key that forgets the chosen leaderboard.
  void ClearLeaderboardName() { m_LeaderboardName.clear(); }

 private:
  bool IsLogoPlaying() const;

  ISettingsKelvoGame* m_KelvoGame = nullptr;
  NetPlayer* m_NetPlayer = nullptr;
  std::string m_LeaderboardName = kDefaultLeaderboardName;
};
