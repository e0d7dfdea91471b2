#pragma once
// The rules a host chooses (name, player limit, password, dedicated mode,
// friendly fire, automatic kicks): read from and written to the server
// settings file in the profile folder, and sent to clients in a data
// container.
//
// The password is a secret. The file keeps it sealed with the engine's
// per-user protection, hex-encoded; a value that does not open is taken as a
// clear password someone wrote by hand, and the next save seals it. It is
// never logged, and only a proof of it crosses the wire (the join challenge
// of the engine's session).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Levels/LevelContentBases.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "ui/Menus/Multiplayer/MenuMplPaths.h"

class NetDataContainer;

namespace server_settings {
inline constexpr int kDefaultMaxPlayers = 10;
inline constexpr int kMaxPlayersLimit = 32;
// What a name or a password may hold, in bytes; a longer one is cut.
inline constexpr size_t kMaxNameBytes = 63;
inline constexpr size_t kMaxPasswordBytes = 64;
inline constexpr int kVersion = 10001;
// Network modes the rules may give a time limit of their own, and the
// longest limit taken, in seconds.
inline constexpr int kTimedModeCount = 7;
inline constexpr int32_t kMaxModeTimeLimit = 24 * 60 * 60;
inline constexpr const char* kSettingsFile = "Out/Profiles/ServerSettings.scr";
inline constexpr const char* kDefaultSettingsFile = kDefaultServerSettingsPath;
// The process-wide default and upper limit of max players ("-forcemaxplayers"
// sets both).
int DefaultMaxPlayers();
int MaxPlayersLimit();
// The text as a quoted script value: backslash and quote escaped, control
// characters dropped, cut to `limit` bytes (never inside an escape or a
// UTF-8 sequence).
std::string QuoteScriptText(const std::string& text, size_t limit);
// The stored form of a password and back.
std::string SealPassword(const std::string& clear);
std::string OpenPassword(const std::string& stored);
}  // namespace server_settings

class NetServerSettingsBase : public NetObjectContainer {
 public:
  NetServerSettingsBase();
  ~NetServerSettingsBase() override = default;

  bool GetNetSendFlag() const override { return true; }
  void OnNetDataComplete() override { SetChanged(true); }
  // False for a value the network form cannot hold; the caller refuses the
  // whole container.
  virtual bool ReadMainGroup(NetDataContainer& in);
  virtual void WriteMainGroup(NetDataContainer& out) const;
  virtual bool ReadExtraGroup(NetDataContainer& in);
  virtual void WriteExtraGroup(NetDataContainer& out) const;

  void SetServerName(const std::string& name);
  const std::string& GetServerName() const { return m_ServerName; }
  int32_t GetMaxPlayers() const { return m_MaxPlayers; }
  void SetMaxPlayers(int32_t count) {
    m_MaxPlayers = count;
    ValidateMaxPlayers();
  }
  void SetMaxPlayersText(const std::string& text);
  int32_t GetPlayerSlots() const { return m_Dedicated ? m_MaxPlayers : m_MaxPlayers - 1; }
  void SetLoopLevels(bool on) { m_LoopLevels = on; }
  bool GetLoopLevels() const { return m_LoopLevels; }
  void SetDedicated(bool on) { m_Dedicated = on; }
  bool IsDedicatedFlag() const { return m_Dedicated; }
  void SetPasswordFlag(bool on) { m_PasswordFlag = on; }
  bool GetPasswordFlag() const { return m_PasswordFlag; }
  bool GetShowDamageMessages() const { return m_ShowDamageMessages; }
  void SetShowDamageMessages(bool on) { m_ShowDamageMessages = on; }
  int32_t GetTeamKillAutoKick() const { return m_TeamKillAutoKick; }
  void SetTeamKillAutoKick(int32_t count) { m_TeamKillAutoKick = count; }
  int32_t GetAwayFromKeyboardTime() const { return m_AwayFromKeyboardTime; }
  void SetAwayFromKeyboardTime(int32_t seconds) { m_AwayFromKeyboardTime = seconds; }
  bool GetFriendlyFire() const { return m_FriendlyFire; }
  void SetFriendlyFire(bool on) { m_FriendlyFire = on; }
  bool IsMaxPlayersInvalid() const;
  // Clamps to 1..limit; false when it had to.
  bool ValidateMaxPlayers();

 protected:
  std::string m_ServerName = "BrimelNet Server";
  int32_t m_MaxPlayers;
  bool m_LoopLevels = false;
  bool m_Dedicated = false;
  bool m_PasswordFlag = false;
  bool m_ShowDamageMessages = false;
  int32_t m_TeamKillAutoKick = 2;
  int32_t m_AwayFromKeyboardTime = 60;
  bool m_FriendlyFire = false;

  // The network form: the main group, then the extra group. What a peer
  // sent is outside input: a container that holds anything but the two
  // groups, or a value outside its range, is refused and changes nothing.
  bool ReadFields() override;
  bool WriteFields() const override;
};

class NetServerSettings : public CRTTIObject, public NetServerSettingsBase, public INetServerSettings {
 public:
  static constexpr int kClassId = 0x224A2;
  static CRTTINative<NetServerSettings> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void SetHostAddress(const std::string& address) { m_HostAddress = address; }
  const std::string& GetHostAddress() const { return m_HostAddress; }
  void SetGamePort(int32_t port) { m_GamePort = port; }
  int32_t GetGamePort() const { return m_GamePort; }
  void SetPassword(const std::string& password);
  const std::string& GetPasswordText() const { return m_Password; }
  void SetInternetGame(bool on) { m_InternetGame = on; }
  bool IsInternetGame() const { return m_InternetGame; }
  void ResetFilePath() { m_FilePath = server_settings::kSettingsFile; }
  const std::string& GetFilePath() const { return m_FilePath; }
  bool LoadDefaults() { return LoadFile(server_settings::kDefaultSettingsFile); }
  bool LoadOrCreate();
  bool LoadFile(const std::string& path);
  bool SaveFile() const;
  // The file's text as SaveFile writes it.
  std::string BuildFileText() const;
  // The time a game of the network mode lasts by these rules, in seconds;
  // 0 when the rules leave it to the mode. Set outside 1..the longest limit
  // it becomes 0.
  int32_t GetModeTimeLimit(int netMode) const;
  void SetModeTimeLimit(int netMode, int32_t seconds);

  // INetServerSettings
  bool Load(const char* path) override { return LoadFile(path ? path : ""); }
  bool Save(const char* path) override;
  bool IsDedicated() const override { return m_Dedicated; }
  std::wstring GetPassword() const override;

 private:
  int32_t m_Version = server_settings::kVersion;
  std::string m_FilePath = server_settings::kSettingsFile;
  std::string m_HostAddress = "localhost";
  int32_t m_GamePort = -1;
  std::string m_Password;
  bool m_InternetGame = false;
  void ReadModeTimeLimit(const std::string& path, const std::string& modeName, int32_t seconds);
  // By network mode number. Only the file keeps them: the game mode reads
  // them through the running server, and clients hear the limit the mode
  // runs by.
  std::array<int32_t, server_settings::kTimedModeCount> m_ModeTimeLimits{};
};
