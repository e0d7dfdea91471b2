/*
 * Builds, presents and transmits the on-screen notices of the network game. A named constructor
 * fills in the type, ids, text and line masks; Write and Read carry those fields between machines,
 * and Prepare then resolves the ids on the receiving side. Once the players and team have names,
 * it builds the text and chooses colour and sound by type and by how the local player is involved.
 * CheckAudience holds a line's mask against the same involvement flags, so its answer is
 * meaningful only after Prepare has succeeded.
 */
#include "games/RoriRUR/Game/Network/NetMessage.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Menu/Names/FrameworkNameTables.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/net/net_message.h"

CRTTINative<NetMessage> NetMessage::s_RTTI("NetMessage", NetMessage::kClassId, &NoRTTIFields, nullptr);

namespace net_notice {
namespace {
using framework_names::ENoticeColourRow;

struct KindColours {
  bool taken = false;
  NetColor rows[framework_names::kNoticeColourCount];
};

// A static inside the function exists from its first use on, so a notice built during static
// initialisation finds it ready.
KindColours& Kinds() {
  static KindColours kinds;
  return kinds;
}

// The first colour asked for fills the table. The base constructor asks for Beige, so creating a
// notice is enough to trigger it.
NetColor Row(ENoticeColourRow row) {
  if (!Kinds().taken) RefreshColours();
  return Kinds().rows[row];
}
}  // namespace

// Writes through Kinds() and not Row(), which would call back into this function while taken is
// still false. A later call replaces the rows, but notices already coloured keep their copy.
void RefreshColours() {
  framework_names::SetUpNoticeColours();
  KindColours& kinds = Kinds();
  for (int i = 0; i < framework_names::kNoticeColourCount; ++i) {
    const framework_names::NoticeColour& colour = framework_names::NoticeColourRow(i);
    kinds.rows[i] = NetColor{colour.r, colour.g, colour.b};
  }
  kinds.taken = true;
}

// These names do not match the table's row names: Red is the light red row, DarkRed the red one
// and Brown the dark red one. Check the row, not the name, when changing a colour.
NetColor Beige() { return Row(framework_names::kNoticeWhite); }
NetColor Gold() { return Row(framework_names::kNoticeYellow); }
NetColor DarkRed() { return Row(framework_names::kNoticeRed); }
NetColor Red() { return Row(framework_names::kNoticeLightRed); }
NetColor Brown() { return Row(framework_names::kNoticeDarkRed); }
NetColor Green() { return Row(framework_names::kNoticeGreen); }
NetColor DarkGreen() { return Row(framework_names::kNoticeDarkGreen); }
NetColor Blue() { return Row(framework_names::kNoticeBlue); }
}  // namespace net_notice

namespace {
constexpr const char* kSoundServer = "Data/Sounds/Net/Msg/Server";
constexpr const char* kSoundSystem = "Data/Sounds/Net/Msg/System";
constexpr const char* kSoundGame = "Data/Sounds/Net/Msg/Game";
constexpr const char* kSoundChat = "Data/Sounds/Net/Msg/Chat";
constexpr const char* kSoundChatMy = "Data/Sounds/Net/Msg/ChatMy";
constexpr const char* kSoundExcluded = "Data/Sounds/Net/Msg/PlayerExcluded";

bool TypeIn(uint32_t type, std::initializer_list<uint32_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// A null object becomes -1, which Prepare takes as "none" and does not wait for.
int32_t IdOf(IGSObject* object) { return object ? object->GetNetID() : -1; }
}  // namespace

// ---- base ----

NetMessageBase::NetMessageBase() : m_Color(net_notice::Beige()) {}

// Falls back to the plain text when no symbolic form was built, so the symbolic line still has
// something to show.
std::wstring NetMessageBase::GetSymbolicText() const {
  if (m_Built && !m_SymbolicText.empty()) return m_SymbolicText;
  return GetBuiltText();
}

// One matching relation is enough. kNobodyInvolved matches only when all four flags are clear:
// with kTeammate | kEnemy | kNobodyInvolved, a notice that merely concerns you is refused, while
// one between strangers passes. A mask of 0 refuses everybody.
bool NetMessageBase::CheckAudience(uint8_t mask) const {
  if (mask == 0) return false;
  if (mask == net_notice::kEverybody) return true;
  if ((mask & net_notice::kConcernsYou) && bConcernsYou) return true;
  if ((mask & net_notice::kOtherParty) && bYouAreOtherParty) return true;
  if ((mask & net_notice::kTeammate) && bTeammate) return true;
  if ((mask & net_notice::kEnemy) && bEnemy) return true;
  const bool involved = bConcernsYou || bYouAreOtherParty || bTeammate || bEnemy;
  return (mask & net_notice::kNobodyInvolved) && !involved;
}

// Meant to be called again until it gives true; after that it returns at once and the notice stays
// as built. Without a callback no id is looked up and the text is built straight away.
bool NetMessageBase::Prepare(INetMessageManagerCallback* callback) {
  if (m_Built) return true;
  bool ready = true;
  if (callback) {
    player1 = player1_id >= 0 ? callback->FindPlayerInterface(player1_id) : nullptr;
    player2 = player2_id >= 0 ? callback->FindPlayerInterface(player2_id) : nullptr;
    team = nNetTeamId >= 0 ? callback->GetTeamInfo(nNetTeamId) : nullptr;
    // A player may be found before its nick is known, so both are required; otherwise the text
    // would be built once with the name missing and then kept.
    if (player1_id >= 0 && (!player1 || !player1->IsNickValid())) ready = false;
    if (player2_id >= 0 && (!player2 || !player2->IsNickValid())) ready = false;
    if (nNetTeamId >= 0 && (!team || !team->IsNickValid())) ready = false;
  }
  if (ready) {
    // The order matters: the flags start clear, BuildText runs next, and ChooseColor and
    // ChooseSound then read the flags as it left them.
    bConcernsYou = bYouAreOtherParty = bTeammate = bEnemy = false;
    m_Text.clear();
    m_SymbolicText.clear();
    BuildText(callback);
    ChooseColor();
    ChooseSound();
    // An empty text counts as not built, so the next call tries again and the expiry clock below
    // runs for it too.
    m_Built = !m_Text.empty();
  }
  if (!m_Built) {
    const float now = callback ? static_cast<float>(callback->GetNoticeTime()) : 0.0f;
    // A negative m_FirstTryTime means no attempt has failed yet. The clock starts at the first
    // failed attempt, not when the notice was created, so time spent before that does not count
    // against it.
    if (m_FirstTryTime < 0.0f) {
      m_FirstTryTime = now;
    } else if (now - m_FirstTryTime > net_notice::kExpiry) {
      m_Expired = true;
    }
  }
  return m_Built;
}

// ---- presentation rules ----

void NetMessage::ChooseColor() {
  // A colour requested by the sender beats every rule below; kNoColor stands for no request.
  if (!(vRequestedColor == net_notice::kNoColor)) {
    m_Color = vRequestedColor;
    return;
  }
  using namespace net_notice;
  // Later relations override earlier ones. For type 16 the one concerned sees DarkRed and the
  // other party Green, but bTeammate turns it Brown and bEnemy DarkGreen, whichever came before.
  bool chosen = false;
  const auto choose = [&](const NetColor& colour) { m_Color = colour, chosen = true; };
  if (bConcernsYou) {
    if (TypeIn(nId, {16, 121, 133})) choose(DarkRed());
    else if (nId == 18) choose(Brown());
    else if (TypeIn(nId, {122, 123, 125, 126, 127, 128})) choose(Green());
    else if (TypeIn(nId, {30, 31, 124})) choose(Beige());
  }
  if (bYouAreOtherParty) {
    if (TypeIn(nId, {16, 121, 133})) choose(Green());
    else if (nId == 18) choose(DarkGreen());
    else if (TypeIn(nId, {122, 123, 125, 126, 127, 128})) choose(DarkRed());
    else if (nId == 124) choose(Beige());
    else chosen = false;
  }
  if (bTeammate) {
    // Clearing chosen only sends the notice on to the general table; the colour already written
    // stays unless that table names the type. Type 18 that concerns you therefore remains Brown
    // with bTeammate set.
    chosen = false;
    if (nId == 16) choose(Brown());
  }
  if (bEnemy && nId == 16) choose(DarkGreen());
  if (chosen && !(bEnemy && nId != 16)) return;
  // The table for uninvolved viewers. A type missing here, such as 12, keeps the colour it had,
  // which is Beige from the constructor unless something else set it.
  if (TypeIn(nId, {2, 22, 50, 103, 117, 118})) m_Color = Gold();
  else if (nId == 3) m_Color = Blue();
  else if (TypeIn(nId, {17, 19, 20, 112, 113, 132})) m_Color = Red();
  else if (TypeIn(nId, {51, 129})) m_Color = DarkRed();
  else if (TypeIn(nId, {1, 10, 11, 13, 15, 16, 21, 30, 31, 32, 33, 40, 108, 116})) m_Color = Beige();
}

void NetMessage::ChooseSound() {
  if (!sRequestedWave.empty()) {
    m_Sound = sRequestedWave;
    return;
  }
  // Cleared first, so a type without a rule, such as 16, is silent.
  m_Sound.clear();
  if (bConcernsYou) {
    if (nId == 14) {
      if (add_info == 1) m_Sound = "Data/Sounds/Net/MP_FEinfo_02.ogg";
      if (add_info == 2) m_Sound = "Data/Sounds/Net/MP_FEinfo_01.ogg";
      // Returns even when add_info is neither 1 nor 2, which leaves the notice silent.
      return;
    }
    // Sounds for the player concerned. Types without one, such as 121, go on to the relation and
    // general rules.
    const char* own = nullptr;
    if (nId == 30 || nId == 31) own = kSoundChatMy;
    else if (nId == 33) own = "WUQ2_MultiP_Won_02.ogg";
    else if (nId == 117) own = kSoundExcluded;
    else if (nId == 123) own = "CTFFlagDelivered";
    else if (nId == 125) own = "CTFFlagCaptured";
    else if (nId == 126) own = "wuq_flag_is_mine";
    if (own) {
      m_Sound = own;
      return;
    }
  }
  // Teammates are tested before opponents. For type 33 the concerned player and teammates hear the
  // winning sound, the other party and enemies the losing one, and only a viewer with no relation
  // gets as far as kSoundSystem.
  if (bTeammate && (nId == 33 || nId == 121)) {
    m_Sound = nId == 33 ? "WUQ2_MultiP_Won_02.ogg" : "WUQ2_MultiP_Mini_Loose_01.ogg";
    return;
  }
  if ((bYouAreOtherParty || bEnemy) && (nId == 33 || nId == 121)) {
    m_Sound = nId == 33 ? "WUQ2_MultiP_Loose_02.ogg" : "WUQ2_MultiP_Mini_Won_01.ogg";
    return;
  }
  if (TypeIn(nId, {2, 22, 103})) m_Sound = kSoundGame;
  else if (TypeIn(nId, {3, 10, 11, 13, 15, 19, 20, 21, 33, 50, 108, 112, 113, 132})) m_Sound = kSoundSystem;
  else if (TypeIn(nId, {30, 31, 40})) m_Sound = kSoundChat;
  else if (TypeIn(nId, {51, 129})) m_Sound = kSoundServer;
  else if (TypeIn(nId, {123, 125, 126})) m_Sound = "CTFOwnBaseLost";
}

// Sets default masks only for the types listed; others keep the masks they have. The constructors
// write nId directly and do not pass through here, so the named notices set the same masks
// themselves, and a change to one place needs the other.
void NetMessage::SetType(int type) {
  nId = static_cast<uint32_t>(type);
  using namespace net_notice;
  switch (type) {
    case 10:
      SetMasks(kNobodyInvolved, 0, 0);
      break;
    case 16:
      SetMasks(0, kConcernsYou | kOtherParty, kEverybody);
      break;
    case 17:
      SetMasks(kTeammate | kEnemy | kNobodyInvolved, kConcernsYou | kOtherParty, kEverybody);
      bUrgentColored = true;
      break;
    case 121:
      SetMasks(0, 0, 0);
      break;
    default:
      break;
  }
}

std::wstring NetMessage::Format(INetMessageManagerCallback* callback) const {
  // Prepare changes the resolved pointers, flags and expiry clock, so it runs on a copy and this
  // notice stays untouched.
  NetMessage copy(*this);
  copy.Prepare(callback);
  return copy.GetBuiltText();
}

// ---- wire ----

bool NetMessage::Write(CNetMessageWriter& out) const {
  out.WriteInt32(static_cast<int32_t>(nId));
  out.WriteInt32(player1_id);
  out.WriteInt32(player2_id);
  out.WriteInt32(nNetTeamId);
  out.WriteInt32(add_info);
  // Texts are cut to the length Read accepts; a longer one would make the receiver refuse the
  // whole notice.
  out.WriteWText(text.substr(0, net_notice::kMaxWireText));
  out.WriteWText(text2.substr(0, net_notice::kMaxWireText));
  out.WriteBool(bTextIsLiteral);
  out.WriteFloat(vRequestedColor.r);
  out.WriteFloat(vRequestedColor.g);
  out.WriteFloat(vRequestedColor.b);
  out.WriteText(sRequestedWave.substr(0, net_notice::kMaxWireText));
  out.WriteUInt8(m_LogMask);
  out.WriteUInt8(m_UrgentMask);
  out.WriteUInt8(m_SymbolicMask);
  out.WriteBool(bUrgentColored);
  return out.IsValid();
}

bool NetMessage::Read(CNetMessageReader& in) {
  // Everything goes into locals first, and the single results are not looked at: the IsValid test
  // after the last field decides for all of them.
  int32_t type = -1, first = -1, second = -1, teamId = -1, info = 0;
  std::wstring readText, readText2;
  std::string wave;
  bool literal = false, urgentColored = false;
  NetColor colour;
  uint8_t logMask = 0, urgentMask = 0, symbolicMask = 0;
  in.ReadInt32(type);
  in.ReadInt32(first);
  in.ReadInt32(second);
  in.ReadInt32(teamId);
  in.ReadInt32(info);
  in.ReadWText(readText);
  in.ReadWText(readText2);
  in.ReadBool(literal);
  in.ReadFloat(colour.r);
  in.ReadFloat(colour.g);
  in.ReadFloat(colour.b);
  in.ReadText(wave);
  in.ReadUInt8(logMask);
  in.ReadUInt8(urgentMask);
  in.ReadUInt8(symbolicMask);
  in.ReadBool(urgentColored);
  // A record that does not read whole, or carries more than a notice ever
  // sends, changes nothing.
  const bool fits = readText.size() <= net_notice::kMaxWireText && readText2.size() <= net_notice::kMaxWireText &&
                    wave.size() <= net_notice::kMaxWireText;
  if (!in.IsValid() || !fits) return false;
  // The type is assigned directly, not through SetType, so the sender's masks apply and not the
  // type's defaults.
  nId = static_cast<uint32_t>(type);
  SetPlayers(first, second, teamId);
  add_info = info;
  text = std::move(readText);
  text2 = std::move(readText2);
  bTextIsLiteral = literal;
  vRequestedColor = colour;
  sRequestedWave = std::move(wave);
  // Bits outside kEverybody are dropped, so a mask holds only the audience bits it covers.
  SetMasks(logMask & net_notice::kEverybody, urgentMask & net_notice::kEverybody,
           symbolicMask & net_notice::kEverybody);
  bUrgentColored = urgentColored;
  return true;
}

std::string NetMessage::DebugText() const {
  char colour[96];
  // A very large component can need some 45 characters, so three may not fit; snprintf then cuts
  // the text and still ends it with a zero.
  std::snprintf(colour, sizeof(colour), "( %.5f , %.5f , %.5f )", vRequestedColor.r, vRequestedColor.g,
                vRequestedColor.b);
  std::string narrow;
  // Characters outside ASCII become '?', which keeps the line plain but does not let the original
  // text be recovered.
  for (wchar_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return " nId :" + std::to_string(static_cast<int32_t>(nId)) + ", player1_id :" + std::to_string(player1_id) +
         ", player2_id :" + std::to_string(player2_id) + ", nNetTeamId :" + std::to_string(nNetTeamId) +
         ", add_info :" + std::to_string(add_info) + ", text :" + narrow + ", vRequestedColor :" + colour +
         ", sRequestedWave :" + sRequestedWave;
}

// ---- the named notices ----

NetMessage::NetMessage(int type, const std::wstring& key) {
  nId = static_cast<uint32_t>(type);
  text = key;
}

NetMessageSimple::NetMessageSimple(const std::wstring& literal) : NetMessage(1, literal) { bTextIsLiteral = true; }
// The unnamed bool only tells the overloads apart: this one leaves bTextIsLiteral alone, so its
// text is a translation key.
NetMessageSimple::NetMessageSimple(const std::wstring& key, bool) : NetMessage(1, key) {}
NetMessageSimpleUrgent::NetMessageSimpleUrgent(const std::wstring& literal) : NetMessage(1, literal) {
  bTextIsLiteral = true;
  SetMasks(0, net_notice::kEverybody, 0);
}
NetMessageSimpleGame::NetMessageSimpleGame(const std::wstring& key) : NetMessage(2, key) {}
NetMsgGameOver::NetMsgGameOver() : NetMessage(2, L"&NetMsg_GameOver_$&") {}
NetMsgRankedMatchStarted::NetMsgRankedMatchStarted() : NetMessage(2, L"&X_NetMsg_RankedMatchStarted&") {}
NetMsgGameStarted::NetMsgGameStarted() : NetMessage(2, L"&NetMsg_GameStarted_$&") {}
NetMsgRoundFinished::NetMsgRoundFinished() : NetMessage(2, L"&NetMsg_RoundFinished&") {}

NetMsgPlayerJoined::NetMsgPlayerJoined(IGSObject* player) : NetMessage(10, L"") {
  player1_id = IdOf(player);
  SetMasks(net_notice::kNobodyInvolved, 0, 0);
}

NetMsgPlayerLeft::NetMsgPlayerLeft(IGSObject* player) : NetMessage(11, L"") {
  player1_id = IdOf(player);
  // The nick is copied now and carried as text. A null player, or one without INetInfo, leaves it
  // empty.
  if (auto* info = dynamic_cast<INetInfo*>(player)) text = info->GetNick();
  bTextIsLiteral = true;
}

NetMsgPlayerAssignedTeam::NetMsgPlayerAssignedTeam(IGSObject* player, IGSObject* teamObject) : NetMessage(12, L"") {
  SetPlayers(IdOf(player), -1, IdOf(teamObject));
}

NetMsgPlayerChangedTeam::NetMsgPlayerChangedTeam(IGSObject* player, IGSObject* teamObject) : NetMessage(13, L"") {
  SetPlayers(IdOf(player), -1, IdOf(teamObject));
}

NetMsgPlayerChangedNick::NetMsgPlayerChangedNick(IGSObject* player, const std::wstring& oldNick,
                                                 const std::wstring& newNick)
    : NetMessage(15, oldNick) {
  player1_id = IdOf(player);
  text2 = newNick;
  bTextIsLiteral = true;
}

// Bits 0 to 7 hold the first count, bits 8 to 14 the second and bit 15 the headshot: true, 3 and 2
// give 0x8000 | 0x0200 | 0x03 = 0x8203. The second count stops at 127 because 128 shifted by 8
// would set the headshot bit. Counts of zero or less leave their bits clear.
int32_t NetMsgPlayerDied::PackInfo(bool headshot, int firstCount, int secondCount) {
  int32_t info = headshot ? 0x8000 : 0;
  if (firstCount > 0) info |= std::min(firstCount, 255);
  if (secondCount > 0) info |= std::min(secondCount, 127) << 8;
  return info;
}

NetMsgPlayerDied::NetMsgPlayerDied(IGSObject* victim, IGSObject* killer, const std::wstring& icon, bool headshot,
                                   int firstCount, int secondCount)
    : NetMessage(16, icon) {
  // The victim comes first, so bConcernsYou speaks for the victim and the other party is the
  // killer. A null killer gives -1.
  SetPlayers(IdOf(victim), IdOf(killer), -1);
  add_info = PackInfo(headshot, firstCount, secondCount);
  SetMasks(0, net_notice::kConcernsYou | net_notice::kOtherParty, net_notice::kEverybody);
}

NetMsgPlayerDiedTeamKill::NetMsgPlayerDiedTeamKill(IGSObject* victim, IGSObject* killer, const std::wstring& icon,
                                                   bool flag)
    : NetMessage(17, icon) {
  SetPlayers(IdOf(victim), IdOf(killer), -1);
  add_info = flag ? 1 : 0;
  // The two players involved get the urgent line and the rest the log, while the symbolic line
  // goes to everybody.
  SetMasks(net_notice::kTeammate | net_notice::kEnemy | net_notice::kNobodyInvolved,
           net_notice::kConcernsYou | net_notice::kOtherParty, net_notice::kEverybody);
  bUrgentColored = true;
}

NetMsgPlayerKickedMode::NetMsgPlayerKickedMode(IGSObject* player, int reason) : NetMessage(19, L"") {
  player1_id = IdOf(player);
  add_info = reason;
}

NetMsgPlayerKickedReason::NetMsgPlayerKickedReason(IGSObject* player, const std::wstring& reason)
    : NetMessage(20, reason) {
  player1_id = IdOf(player);
  bTextIsLiteral = true;
}

NetMsgNextLevel::NetMsgNextLevel(const std::wstring& levelKey) : NetMessage(22, levelKey) {}

NetMsgChatMode::NetMsgChatMode(IGSObject* sender, const std::wstring& chat, int modeBits) : NetMessage(31, chat) {
  player1_id = IdOf(sender);
  add_info = modeBits;
  // Typed text has to stay literal, or a player could write a translation key and have it shown as
  // the game's own message.
  bTextIsLiteral = true;
}

NetVoiceMessage::NetVoiceMessage(IGSObject* sender, const NetVoiceItem& item)
    : NetMessage(40, std::wstring(TranslateKey(item.textKey.c_str()).c_str())) {
  player1_id = IdOf(sender);
  add_info = item.number;
  sRequestedWave = item.sound;
}

NetMsgFromServer::NetMsgFromServer(const std::wstring& literal) : NetMessage(51, literal) { bTextIsLiteral = true; }

NetMsgGameFinished::NetMsgGameFinished(IGSObject* teamObject, IGSObject* player) : NetMessage(33, L"") {
  // A team takes precedence: with a team object the player is left out, even if one was given.
  SetPlayers(teamObject ? -1 : IdOf(player), -1, IdOf(teamObject));
}

NetMsgPlayerHasLostWanted::NetMsgPlayerHasLostWanted(IGSObject* player) : NetMessage(121, L"") {
  player1_id = IdOf(player);
  // With all masks 0, CheckAudience refuses the notice for each line, whoever is involved.
  SetMasks(0, 0, 0);
}

NetMsgPlayerBecameWanted::NetMsgPlayerBecameWanted(IGSObject* player) : NetMessage(122, L"") {
  player1_id = IdOf(player);
}
