#pragma once
// Network notices: small typed records the server raises when something
// happens in a network game (a join, a kill, a kick, a chat line...). Every
// machine builds its own presentation of the same record: the victim reads
// that he was killed, everybody else who killed whom, and the colour and
// sound follow. The text is built only once every player and team the
// notice names is known here; until then the notice manager keeps it.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Network/NetFaces.h"

class CNetMessageReader;
class CNetMessageWriter;

namespace net_notice {
// Audience bits of the three display lines.
inline constexpr uint8_t kConcernsYou = 1;
inline constexpr uint8_t kOtherParty = 2;
inline constexpr uint8_t kTeammate = 4;
inline constexpr uint8_t kEnemy = 8;
inline constexpr uint8_t kNobodyInvolved = 16;
inline constexpr uint8_t kEverybody = 31;
// Seconds a notice may wait for the players it names.
inline constexpr float kExpiry = 5.0f;
// Longest text or sound name a notice carries over the wire.
inline constexpr size_t kMaxWireText = 512;

// The notice code's own colours of its kinds, taken from the framework's
// notice colour rows; the first read takes them when nothing has yet.
NetColor Beige();
NetColor Gold();
NetColor DarkRed();
NetColor Red();
NetColor Brown();
NetColor Green();
NetColor DarkGreen();
NetColor Blue();
inline constexpr NetColor kNoColor{-1.0f, -1.0f, -1.0f};
// Gives the rows their palette tones and takes the kinds' colours from them
// again: when a notice manager is created and when the in-game menu starts.
void RefreshColours();
}  // namespace net_notice

class NetMessageBase {
 public:
  NetMessageBase();
  virtual ~NetMessageBase() = default;

  // Builds the presentation once every named player and team is known;
  // true once built.
  virtual bool Prepare(INetMessageManagerCallback* callback);
  virtual void BuildText(INetMessageManagerCallback* callback) { (void)callback; }
  virtual void ChooseSound() {}
  virtual void ChooseColor() {}
  virtual bool IsExpired() const { return m_Expired; }
  virtual void SetRequestedColor(const NetColor& colour) { vRequestedColor = colour; }
  virtual void SetRequestedWave(const std::string& name) { sRequestedWave = name; }
  virtual std::wstring GetBuiltText() const { return m_Built ? m_Text : std::wstring(); }
  virtual std::wstring GetSymbolicText() const;
  virtual std::string GetSound() const { return m_Sound; }
  virtual float GetVolume() const { return m_Volume; }
  virtual NetColor GetColor() const { return m_Color; }
  virtual bool IsUrgentColored() const { return bUrgentColored; }
  virtual bool IsForLog() const { return CheckAudience(m_LogMask); }
  virtual bool IsForUrgent() const { return CheckAudience(m_UrgentMask); }
  virtual bool IsForSymbolic() const { return CheckAudience(m_SymbolicMask); }
  virtual bool CheckAudience(uint8_t mask) const;

  bool IsBuilt() const { return m_Built; }
  void SetMasks(uint8_t log, uint8_t urgent, uint8_t symbolic) {
    m_LogMask = log, m_UrgentMask = urgent, m_SymbolicMask = symbolic;
  }
  uint8_t GetLogMask() const { return m_LogMask; }
  uint8_t GetUrgentMask() const { return m_UrgentMask; }
  uint8_t GetSymbolicMask() const { return m_SymbolicMask; }

  // Sent.
  uint32_t nId = 0xFFFFFFFFu;
  int32_t player1_id = -1;
  int32_t player2_id = -1;
  int32_t nNetTeamId = -1;
  int32_t add_info = 0;
  std::wstring text;
  std::wstring text2;
  bool bTextIsLiteral = false;
  NetColor vRequestedColor = net_notice::kNoColor;
  std::string sRequestedWave;
  bool bUrgentColored = false;

  // Filled by Prepare; not sent.
  INetInfo* player1 = nullptr;
  INetInfo* player2 = nullptr;
  INetInfo* team = nullptr;
  bool bConcernsYou = false;
  bool bYouAreOtherParty = false;
  bool bTeammate = false;
  bool bEnemy = false;

 protected:
  bool m_Built = false;
  std::wstring m_Text;
  std::wstring m_SymbolicText;
  NetColor m_Color;
  std::string m_Sound;
  float m_Volume = 1.0f;
  float m_FirstTryTime = -1.0f;
  bool m_Expired = false;
  uint8_t m_LogMask = net_notice::kEverybody;
  uint8_t m_UrgentMask = 0;
  uint8_t m_SymbolicMask = 0;
};

// The one notice class that carries behaviour: everything is chosen by the
// type. The named notice classes below only fill it.
class NetMessage : public CRTTIObject, public NetMessageBase, public INetNotice {
 public:
  static constexpr int kClassId = 0x2244C;
  static CRTTINative<NetMessage> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  NetMessage() = default;
  NetMessage(int type, const std::wstring& key);

  void BuildText(INetMessageManagerCallback* callback) override;
  void ChooseColor() override;
  void ChooseSound() override;
  virtual void OnShown() {}
  // The wire form; a short or overlong record leaves the reader invalid.
  bool Write(CNetMessageWriter& out) const override;
  bool Read(CNetMessageReader& in) override;
  std::string DebugText() const;

  // ---- INetNotice ----
  int GetType() const override { return static_cast<int>(nId); }
  // A notice made by its type alone takes the audience its named class gives.
  void SetType(int type) override;
  int GetFirstPlayer() const override { return player1_id; }
  int GetSecondPlayer() const override { return player2_id; }
  int GetTeam() const override { return nNetTeamId; }
  void SetPlayers(int first, int second, int teamId) override {
    player1_id = first, player2_id = second, nNetTeamId = teamId;
  }
  std::wstring GetText() const override { return GetBuiltText(); }
  std::wstring GetContentText() const override { return text; }
  std::wstring GetSecondText() const override { return text2; }
  void SetTexts(const std::wstring& first, const std::wstring& second) override { text = first, text2 = second; }
  int GetValue() const override { return add_info; }
  void SetValue(int value) override { add_info = value; }
  bool IsTeamOnly() const override { return (add_info & 0x01) != 0; }
  void SetTeamOnly(bool teamOnly) override { add_info = teamOnly ? (add_info | 0x01) : (add_info & ~0x01); }
  void SetTextIsLiteral(bool literal) override { bTextIsLiteral = literal; }
  std::wstring Format(INetMessageManagerCallback* callback) const override;

 private:
  // The builders; each leaves the text empty when a player or team it needs
  // is missing.
  std::wstring BuildPlain() const;
  std::wstring BuildJoined(bool withTeam);
  std::wstring BuildLeft();
  std::wstring BuildTeamChange(bool assigned);
  std::wstring BuildSpawned();
  std::wstring BuildNickChanged();
  std::wstring BuildKilled(INetMessageManagerCallback* callback);
  void BuildKillIcons();
  std::wstring BuildHit();
  std::wstring BuildKicked();
  std::wstring BuildChat();
  std::wstring BuildGameFinished();
  std::wstring BuildFlag(const char* youKey, const char* playerKey, const char* nobodyKey, bool concerns);
  std::wstring BuildFlagDelivered();
  std::wstring BuildWanted(INetMessageManagerCallback* callback, bool became);
  std::wstring PersonalOrOther(const char* yourKey, const char* otherKey);
  std::wstring Nick1() const;
  std::wstring Nick2() const;
  std::wstring TeamName() const;
  std::wstring FlagName() const;
};

// ---- the named notices ----

struct NetMessageSimple : NetMessage {
  explicit NetMessageSimple(const std::wstring& literal);
  NetMessageSimple(const std::wstring& key, bool);
};
struct NetMessageSimpleUrgent : NetMessage {
  explicit NetMessageSimpleUrgent(const std::wstring& literal);
};
struct NetMessageSimpleGame : NetMessage {
  explicit NetMessageSimpleGame(const std::wstring& key);
};
struct NetMsgGameOver : NetMessage {
  NetMsgGameOver();
};
struct NetMsgRankedMatchStarted : NetMessage {
  NetMsgRankedMatchStarted();
};
struct NetMsgGameStarted : NetMessage {
  NetMsgGameStarted();
};
struct NetMsgRoundFinished : NetMessage {
  NetMsgRoundFinished();
};
struct NetMsgPlayerJoined : NetMessage {
  explicit NetMsgPlayerJoined(IGSObject* player);
};
struct NetMsgPlayerLeft : NetMessage {
  explicit NetMsgPlayerLeft(IGSObject* player);
};
struct NetMsgPlayerAssignedTeam : NetMessage {
  NetMsgPlayerAssignedTeam(IGSObject* player, IGSObject* team);
};
struct NetMsgPlayerChangedTeam : NetMessage {
  NetMsgPlayerChangedTeam(IGSObject* player, IGSObject* team);
};
struct NetMsgPlayerChangedNick : NetMessage {
  NetMsgPlayerChangedNick(IGSObject* player, const std::wstring& oldNick, const std::wstring& newNick);
};
struct NetMsgPlayerDied : NetMessage {
  NetMsgPlayerDied(IGSObject* victim, IGSObject* killer, const std::wstring& icon, bool headshot, int firstCount,
                   int secondCount);
  // The died notice's number: the headshot bit and the two capped counts.
  static int32_t PackInfo(bool headshot, int firstCount, int secondCount);
};
struct NetMsgPlayerDiedTeamKill : NetMessage {
  NetMsgPlayerDiedTeamKill(IGSObject* victim, IGSObject* killer, const std::wstring& icon, bool flag);
};
struct NetMsgPlayerKickedMode : NetMessage {
  NetMsgPlayerKickedMode(IGSObject* player, int reason);
};
struct NetMsgPlayerKickedReason : NetMessage {
  NetMsgPlayerKickedReason(IGSObject* player, const std::wstring& reason);
};
struct NetMsgNextLevel : NetMessage {
  explicit NetMsgNextLevel(const std::wstring& levelKey);
};
struct NetMsgChatMode : NetMessage {
  NetMsgChatMode(IGSObject* sender, const std::wstring& chat, int modeBits);
};
// One line of the voice menu: its number, the key of its text and the
// sound that speaks it.
struct NetVoiceItem {
  int number = 0;
  std::string textKey;
  std::string sound;
};
struct NetVoiceMessage : NetMessage {
  NetVoiceMessage(IGSObject* sender, const NetVoiceItem& item);
};
struct NetMsgFromServer : NetMessage {
  explicit NetMsgFromServer(const std::wstring& literal);
};
struct NetMsgGameFinished : NetMessage {
  NetMsgGameFinished(IGSObject* team, IGSObject* player);
};
struct NetMsgPlayerHasLostWanted : NetMessage {
  explicit NetMsgPlayerHasLostWanted(IGSObject* player);
};
struct NetMsgPlayerBecameWanted : NetMessage {
  explicit NetMsgPlayerBecameWanted(IGSObject* player);
};
