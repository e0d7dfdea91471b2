// The texts of the notices: one builder per kind, chosen by the type, each
// filling the translated text's placeholders in order.
#include <string>

#include "foundation/TextUtils.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "games/RoriRUR/Game/Network/Session.h"

namespace {
// The result is copied into a std::wstring before the temporary translation goes away, so callers
// may keep it.
std::wstring Tr(const char* key) { return TranslateKey(key).c_str(); }

// Keys are looked up as narrow ASCII. Each character from 0x80 up becomes one '?', so such a key
// keeps its length but no longer matches its original spelling.
std::wstring TrWide(const std::wstring& key) {
  std::string narrow;
  for (wchar_t c : key) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return Tr(narrow.c_str());
}

std::wstring Fill(const std::wstring& text, const std::wstring& value) {
  return ReplaceTextArgument(qrv::wstring(text.c_str()), qrv::wstring(value.c_str())).c_str();
}

// Values go in one after the other, so their order must follow the order of the placeholders in
// the translated text.
std::wstring Fill(const std::wstring& text, const std::wstring& a, const std::wstring& b) {
  return Fill(Fill(text, a), b);
}

std::wstring Fill(const std::wstring& text, const std::wstring& a, const std::wstring& b, const std::wstring& c) {
  return Fill(Fill(Fill(text, a), b), c);
}

std::wstring Key(const char* key, const std::wstring& a) { return Fill(Tr(key), a); }
std::wstring Key(const char* key, const std::wstring& a, const std::wstring& b) { return Fill(Tr(key), a, b); }

// The pattern is markup used as it stands, not a translation key; the name fills its "%s".
std::wstring Image(const wchar_t* pattern, const std::wstring& name) { return Fill(pattern, name); }

// Kill counts of the died notice: the first count wins over the second.
const wchar_t* CardIcon(int32_t info) {
  // The low byte holds the first count. With info 0x0803 it is 3, so the three-card icon is
  // returned and the 8 above it is not looked at.
  switch (info & 0xFF) {
    case 2:
      return L"hud_cards_pair";
    case 3:
      return L"hud_cards_three";
    case 4:
      return L"hud_cards_four";
    case 5:
      return L"hud_cards_full";
    default:
      break;
  }
  // Reached when the low byte names no card. The mask keeps bits 8 to 14 and leaves out the
  // headshot bit: 0x8C01 gives 12 here, the royal icon. Counts between the listed ones show no
  // card.
  switch ((info >> 8) & 0x7F) {
    case 4:
      return L"hud_cards_straight";
    case 8:
      return L"hud_cards_flush";
    case 12:
      return L"hud_cards_royal";
    default:
      return nullptr;
  }
}
}  // namespace

// The name helpers answer an empty string for a missing player or team, so builders that must not
// show a gap test the pointer first.
std::wstring NetMessage::Nick1() const { return player1 ? player1->GetNick() : std::wstring(); }
std::wstring NetMessage::Nick2() const { return player2 ? player2->GetNick() : std::wstring(); }
// A team's nick is a translation key, unlike a player's, which is shown as it is.
std::wstring NetMessage::TeamName() const { return team ? TrWide(team->GetNick()) : std::wstring(); }
std::wstring NetMessage::FlagName() const {
  // Only 1 means blue; every other value reads as red.
  return Tr(add_info == 1 ? "&NetMsg_FlagBlue&" : "&NetMsg_FlagRed&");
}

void NetMessage::BuildText(INetMessageManagerCallback* callback) {
  const bool you = player1 && player1->IsNetOwner();
  // Set before the switch because most builders read it to pick between the "you" and the "player"
  // text. Some then change it, so the audience is final only after the builder returns.
  bConcernsYou = you;
  std::wstring& out = m_Text;
  // A type without a case leaves m_Text as it was.
  switch (nId) {
    case 1:
    case 3:
      out = BuildPlain();
      break;
    // Type 2 is always a key; bTextIsLiteral counts only for types 1 and 3.
    case 2:
      out = TrWide(text);
      break;
    case 10:
      out = BuildJoined(false);
      break;
    case 108:
      out = BuildJoined(true);
      break;
    case 11:
      out = BuildLeft();
      break;
    case 12:
    case 13:
      out = BuildTeamChange(nId == 12);
      break;
    case 14:
      out = BuildSpawned();
      break;
    case 15:
      out = BuildNickChanged();
      break;
    case 16:
    case 17:
      out = BuildKilled(callback);
      // The reason is added only to a text that was built; otherwise a notice without a victim
      // would consist of the suffix alone and no longer count as empty.
      if (nId == 17 && !out.empty()) out += L" (" + Tr("&NetMsg_KickReasonTeamKill&") + L")";
      if (!out.empty()) BuildKillIcons();
      break;
    case 18:
      out = BuildHit();
      break;
    case 19:
    case 20:
    case 112:
    case 113:
      // The four kinds share one builder, which looks at nId again for the wording and the source
      // of the reason.
      out = BuildKicked();
      break;
    case 21:
      // Without a team the text stays empty, and the check after the switch clears the audience
      // flag.
      if (!team) break;
      out = you ? Key("&NetMsg_EndRoundRobberyYouDeliveredWin&", TeamName())
                : Key("&NetMsg_EndRoundRobberyPlayerDelivered&", Nick1(), TeamName());
      break;
    case 22:
      out = Key("&NetMsg_NextLevel&", TrWide(text));
      break;
    case 30:
    case 40:
    case 31:
      out = BuildChat();
      break;
    case 32:
      out = Key("&NetMsg_ViewingFrom&", Nick1());
      break;
    case 33:
      out = BuildGameFinished();
      break;
    case 50:
      out = Tr("&NetMsg_ServerSettingsChangedNoParams&");
      break;
    case 51:
      out = Key("&NetMsg_ServerMessage&", text);
      break;
    case 103:
      out = Tr("&NetMsg_GameRestarted_$&");
      break;
    case 104:
      out = Tr("&NetMsg_GameRestartedNextRound&");
      break;
    case 105:
      out = Tr("&NetMsg_GameRestartedNextRevengeRound&");
      break;
    case 106:
      out = Tr("&NetMsg_GameRestartedRevengeMatch_$&");
      break;
    case 116:
      out = PersonalOrOther("&NetMsg_YouRespawnLimitOut&", "&NetMsg_PlayerRespawnLimitOut&");
      break;
    case 117:
      out = PersonalOrOther("&NetMsg_YouExcluded&", "&NetMsg_PlayerExcluded&");
      break;
    case 118:
      if (team) out = Key("&NetMsg_TeamExcluded&", TeamName());
      break;
    case 121:
    case 122:
      out = BuildWanted(callback, nId == 122);
      break;
    case 123:
      out = BuildFlag("&NetMsg_FlagCapturedByYou&", "&NetMsg_FlagCapturedByPlayer&", "&NetMsg_FlagCaptured&", true);
      break;
    case 124:
      out = BuildFlag("&NetMsg_FlagDroppedByYou&", "&NetMsg_FlagDroppedByPlayer&", "&NetMsg_FlagDropped&", false);
      break;
    case 125:
      out = BuildFlag("&NetMsg_FlagReturnedByYou&", "&NetMsg_FlagReturnedByPlayer&", "&NetMsg_FlagReturned&", true);
      break;
    case 126:
      out = BuildFlagDelivered();
      break;
    case 127:
      if (!team) break;
      out = you ? Key("&NetMsg_BaseCapturedByYouYouTeamIsOwner&", TeamName())
                : Key("&NetMsg_BaseCapturedByPlayerTeamIsOwner&", Nick1(), TeamName());
      break;
    case 128:
      out = you ? Tr("&NetMsg_BaseCapturedByYouYouAreOwner&") : Key("&NetMsg_BaseCapturedByPlayerHeIsOwner&", Nick1());
      break;
    case 129:
      out = Key("&NetMsg_AnswerCommand&", text);
      break;
    case 132:
      out = Tr("&NetMsg_ConnectionToServerLost&");
      break;
    case 133:
      // Losing a base has one wording for everybody, so it does not count as concerning you even
      // when the player is yours.
      bConcernsYou = false;
      if (player1) out = Key("&NetMsg_BaseLostByPlayer&", Nick1());
      break;
    default:
      break;
  }
  // An empty text has nobody to address, so the flag set at the top must not survive it.
  if (out.empty()) bConcernsYou = false;
}

std::wstring NetMessage::BuildPlain() const { return bTextIsLiteral ? text : TrWide(text); }

// Sets bConcernsYou to match the text it picks, and returns an empty text without a player. The
// "other" text takes the nick as its first value.
std::wstring NetMessage::PersonalOrOther(const char* yourKey, const char* otherKey) {
  if (!player1) return std::wstring();
  if (player1->IsNetOwner()) {
    bConcernsYou = true;
    return Tr(yourKey);
  }
  bConcernsYou = false;
  return Key(otherKey, Nick1());
}

std::wstring NetMessage::BuildJoined(bool withTeam) {
  if (!player1) return std::wstring();
  // Type 108 with no team falls through to the same text as type 10.
  if (withTeam && team) {
    return bConcernsYou ? Key("&NetMsg_YouJoinedGameTeam_$&", TeamName())
                        : Key("&NetMsg_PlayerJoinedGameTeam_$&", Nick1(), TeamName());
  }
  return bConcernsYou ? Tr("&NetMsg_YouJoinedGame_$&") : Key("&NetMsg_PlayerJoinedGame&", Nick1());
}

std::wstring NetMessage::BuildLeft() {
  if (bConcernsYou) return Tr("&NetMsg_YouLeftGame&");
  // The name sent with the notice wins over the live nick, so the line can be built even when the
  // player is no longer known here. With neither, the text stays empty.
  const std::wstring nick = !text.empty() ? text : Nick1();
  if (nick.empty()) return std::wstring();
  return Key("&NetMsg_PlayerLeftGame&", nick);
}

std::wstring NetMessage::BuildTeamChange(bool assigned) {
  if (!player1) return std::wstring();
  if (bConcernsYou) {
    // Without a team, assignment and change read the same.
    if (!team) return Tr("&NetMsg_YouChangedTeam&");
    return Key(assigned ? "&NetMsg_YouAssignedToTeam&" : "&NetMsg_YouChangedTeamFor&", TeamName());
  }
  if (!team) return Key("&NetMsg_PlayerChangedTeam&", Nick1());
  return Key(assigned ? "&NetMsg_PlayerAssignedToTeam&" : "&NetMsg_PlayerChangedTeamFor&", Nick1(), TeamName());
}

std::wstring NetMessage::BuildSpawned() {
  // Only the spawned player gets this notice; on other machines the text stays empty.
  if (!bConcernsYou) return std::wstring();
  if (add_info == 1) return Tr("&NetMsg_YouSpawnedInBlueTeam&");
  if (add_info == 2) return Tr("&NetMsg_YouSpawnedInRedTeam&");
  return Tr("&NetMsg_YouSpawnedInNewTeam&");
}

std::wstring NetMessage::BuildNickChanged() {
  if (!player1) return std::wstring();
  if (bConcernsYou) return Key("&NetMsg_ConCmd_YouAreNowKnownAs&", text2);
  // The names come from the notice's two texts rather than from Nick1, so the line does not depend
  // on whether the player object already carries the new nick.
  return Key("&NetMsg_ConCmd_PlayerIsNowKnownAs&", text, text2);
}

// player1 is the victim and player2 the killer. A missing killer is allowed, a missing victim is
// not.
std::wstring NetMessage::BuildKilled(INetMessageManagerCallback* callback) {
  if (!player1) return std::wstring();
  const bool victimIsYou = player1->IsNetOwner();
  const bool killerIsYou = player2 && player2->IsNetOwner();
  // The victim's side matters only to bystanders; victim and killer are covered by their own
  // flags. Teammate is asked first, so at most one of the two flags is set here.
  if (!victimIsYou && !killerIsYou && callback) {
    if (callback->IsTeammate(player1)) {
      bTeammate = true;
    } else if (callback->IsEnemy(player1)) {
      bEnemy = true;
    }
  }
  // Tested before the other cases, since a player who killed himself would otherwise be named as
  // his own killer. player1 is not null here, so a missing killer cannot match.
  if (player2 == player1) {
    return victimIsYou ? Tr("&NetMsg_YouKilledByYouSelf&") : Key("&NetMsg_PlayerKilledByHisSelf&", Nick1());
  }
  if (!player2) return victimIsYou ? Tr("&NetMsg_YouKilled&") : Key("&NetMsg_PlayerKilled&", Nick1());
  if (victimIsYou) return Key("&NetMsg_YouKilledByPlayer&", Nick2());
  if (killerIsYou) {
    bConcernsYou = false;
    // The killer sees the notice as the other party, which lets the masks treat him apart from the
    // victim.
    bYouAreOtherParty = true;
    return Key("&NetMsg_PlayerKilledByYou&", Nick1());
  }
  return Key("&NetMsg_PlayerKilledByPlayer&", Nick1(), Nick2());
}

// For kill notices text holds the weapon's image name. With type 16 and add_info 0x8002 the result
// is the pair card, followed by the weapon image over the headshot background.
void NetMessage::BuildKillIcons() {
  const bool headshot = (add_info & 0x8000) != 0;
  const std::wstring weapon =
      headshot ? Image(L"<img src=\"%s\" width=\"40\" height=\"40\" src_background=\"hud_icon_headshot\" "
                       L"width=\"40\" height=\"40\" style=\"aspect:hold_aspect_x\">",
                       text)
               : Image(L"<img src=\"%s\" width=\"40\" height=\"40\" style=\"aspect:hold_aspect_x\">", text);
  std::wstring cards;
  // Only type 16 shows cards; a team kill gets the weapon alone.
  const wchar_t* card = nId == 16 ? CardIcon(add_info) : nullptr;
  if (card) cards = Image(L"<img src=\"%s\" width=\"65\" height=\"65\" style=\"aspect:hold_aspect_x\">", card);
  m_SymbolicText = cards + weapon;
}

// player1 was hit, player2 did it, and add_info is the amount. Only those two machines build a
// text; for everybody else it stays empty.
std::wstring NetMessage::BuildHit() {
  const std::wstring amount = std::to_wstring(add_info);
  if (bConcernsYou) {
    return player2 ? Key("&NetMsg_PlayerHitBySomePlayer&", Nick2(), amount) : Key("&NetMsg_PlayerHitByNone&", amount);
  }
  if (player1 && player2 && player2->IsNetOwner()) {
    bYouAreOtherParty = true;
    return Key("&NetMsg_SomePlayerHitByPlayer&", Nick1(), amount);
  }
  return std::wstring();
}

std::wstring NetMessage::BuildKicked() {
  const bool banned = nId == 113;
  // PersonalOrOther has already put the nick into the "other" text, so the next free placeholder
  // in either wording takes the reason.
  std::wstring out = banned ? PersonalOrOther("&NetMsg_YouHaveBeenBanned&", "&NetMsg_PlayerHasBeenBanned&")
                            : PersonalOrOther("&NetMsg_YouHaveBeenKickedOut_P&", "&NetMsg_PlayerHasBeenKickedOut&");
  if (out.empty()) return out;
  // Type 19 sends the reason as a number, type 20 as text with a stock phrase when it is empty.
  if (nId == 19) return Fill(out, L"(" + Tr(game_mode::KickReasonKey(add_info)) + L")");
  if (nId == 20) return Fill(out, L"(" + (text.empty() ? Tr("&NetMsg_KickNoReason&") : text) + L")");
  // An empty reason is still filled in, so that the placeholder does not remain in the shown line.
  return Fill(out, text.empty() ? std::wstring() : L"(" + text + L")");
}

std::wstring NetMessage::BuildChat() {
  // A line with no known sender is shown as coming from the server.
  if (!player1) return Key("&NetMsg_ServerMessage&", text);
  if (nId == 31) {
    std::wstring prefix;
    // One prefix at most, the first that matches: bits 0x21 give the dead prefix although the team
    // bit is set too.
    if (add_info & 0x10) {
      prefix = L"(" + Tr("&ChatInactiveModeMsgPrefix&") + L") ";
    } else if (add_info & 0x20) {
      prefix = L"(" + Tr("&ChatDeadModeMsgPrefix&") + L") ";
    } else if (add_info & 0x01) {
      prefix = L"(" + Tr("&ChatTeamModeMsgPrefix&") + L") ";
    }
    return L"<" + Nick1() + L"> " + prefix + text;
  }
  // For types 30 and 40 your own line drops the nick; type 31 keeps it for everybody.
  if (bConcernsYou) return L"> " + text;
  return L"<" + Nick1() + L"> " + text;
}

std::wstring NetMessage::BuildGameFinished() {
  // A winning team takes precedence over a player, and its text is the same on every machine, so
  // nobody is addressed personally.
  if (team) {
    bConcernsYou = false;
    return Key("&NetMsg_GameFinishTeamWon&", TeamName());
  }
  if (!player1) return std::wstring();
  if (bConcernsYou) return Tr("&NetMsg_GameFinishYouWon&");
  // The others count as the other party only where a local player exists; a machine without one
  // has nobody who lost.
  bYouAreOtherParty = session::GetLocalPlayer() != nullptr;
  return Key("&NetMsg_GameFinishPlayerWon&", Nick1());
}

std::wstring NetMessage::BuildFlag(const char* youKey, const char* playerKey, const char* nobodyKey, bool concerns) {
  if (!player1) return Key(nobodyKey, FlagName());
  if (bConcernsYou) {
    // The caller decides whether your own act is marked as concerning you. Capture and return pass
    // true, a drop passes false, though the "you" wording is used in each case.
    bConcernsYou = concerns;
    return Key(youKey, FlagName());
  }
  // The flag comes before the nick here, and the translated text must have its placeholders in
  // that order.
  return Key(playerKey, FlagName(), Nick1());
}

std::wstring NetMessage::BuildFlagDelivered() {
  if (!team) return std::wstring();
  // A delivery without a known player is still told, but a team is required because each wording
  // names it.
  if (!player1) return Key("&NetMsg_FlagDeliveredTeamScored&", FlagName(), TeamName());
  if (bConcernsYou) return Key("&NetMsg_FlagDeliveredByYouTeamScored&", FlagName(), TeamName());
  return Fill(Tr("&NetMsg_FlagDeliveredByPlayerTeamScored&"), FlagName(), Nick1(), TeamName());
}

std::wstring NetMessage::BuildWanted(INetMessageManagerCallback* callback, bool became) {
  if (!player1) return std::wstring();
  if (became) {
    if (bConcernsYou) return Tr("&NetMsg_YouBecameWanted&");
    // When somebody else becomes wanted, each other machine is marked as the other party, whatever
    // its team.
    bYouAreOtherParty = true;
    return Key("&NetMsg_PlayerBecameWanted&", Nick1());
  }
  // Losing the status has a single wording with the nick, so your own loss is filed under teammate
  // instead of you.
  if (bConcernsYou) {
    bConcernsYou = false;
    bTeammate = true;
  } else if (callback) {
    bTeammate = callback->IsTeammate(player1);
    // Enemy is asked only when the player is no teammate, so the two flags exclude each other.
    // Without a callback both keep their values.
    bEnemy = !bTeammate && callback->IsEnemy(player1);
  }
  return Key("&NetMsg_PlayerHasLostWanted&", Nick1());
}
