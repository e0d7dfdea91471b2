/*
 * Fills the dialog's name, maps, mode and mutators from one of two sources, picked by whether the
 * network session holds the server role. The host reads its running server, that server's level
 * list and the race description. Other machines combine the joined server's settings, the record
 * handed in and the current race mode, where the race mode has the last word on the mode text. The
 * small setters skip a text widget that is null, so a fill works with whichever widgets are there.
 */
#include "race/Menus/Multiplayer/KelvoServerInfoDialog.h"

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/Hosting.h"
#include "games/RoriRUR/Game/Network/NetFaces.h"
#include "games/RoriRUR/Game/Network/NetServerSettings.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "platform/engine/net/net_session.h"
#include "platform/engine/services/texts_table.h"
#include "platform/engine/ui/ui_element.h"
#include "race/Game/KelvoRaceSource.h"
#include "race/Game/Levels/NetLevelContent.h"
#include "race/Game/Levels/NetLevelsManager.h"
#include "race/Game/NetGameModeNames.h"
#include "race/GameModes/GameModeKelvo.h"
#include "race/GameModes/Mutators/Mutators.h"
#include "race/Network/NetGameInitInfo.h"
#include "race/Network/NetServerRunningInfo.h"
#include "race/Progression/RaceInfo.h"
#include "ui/Menus/Multiplayer/ServerJoinInfo.h"

CRTTIGameScript<KelvoServerInfoDialog> KelvoServerInfoDialog::s_RTTI("KelvoServerInfoDialog",
                                                                     KelvoServerInfoDialog::kClassId, &NoRTTIFields,
                                                                     &MenuServerInfoDialog::s_RTTI);

namespace {

constexpr const char* kNoMutatorsKey = "&MUTATORS_NONE&";
constexpr wchar_t kNoBreakSpace = L'\u00A0';
constexpr int kRotationGroupBits = 5;
constexpr size_t kRotationMostMaps = 10;

// Wraps a bare name into a key before the lookup: "Event" is looked up as "&Event&".
std::wstring ServerInfoTranslated(const std::string& name) { return TranslateKeyWide(("&" + name + "&").c_str()); }

std::wstring JoinServerInfoTexts(const std::vector<std::wstring>& texts, const wchar_t* separator) {
  std::wstring joined;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i) joined += separator;
    joined += texts[i];
  }
  return joined;
}

void SetServerInfoKey(IUIText* text, const std::string& key) {
  if (text) text->SetText(key.c_str());
}

void SetServerInfoWide(IUIText* text, const std::wstring& shown) {
  if (text) text->SetTextExplicit(shown.c_str());
}

bool ThisMachineHostsTheGame() { return engine::Network().GetRole() == CNetSession::ERole::Server; }

}  // namespace

// Numbers 3 and 5 lie inside the table but hold empty keys, so they answer the same as numbers
// outside 0 to 5.
std::string kelvo_server_info::GameModeKey(int gameModeNumber) {
  static const char* const kKeys[] = {"&MP_MODE_simple&", "&MP_MODE_detonator&", "&MP_MODE_stunt&", "",
                                      "&MP_MODE_freerace&", ""};
  return gameModeNumber >= 0 && gameModeNumber < static_cast<int>(std::size(kKeys)) ? kKeys[gameModeNumber] : "";
}

// The padding before a line is count - i - 1 spaces behind one no-break space. For A, B, C the
// first line gets two spaces and holds "A, B, ", the second gets none and holds "C". An even count
// leaves a newline at the end.
std::wstring kelvo_server_info::MapLines(const std::vector<std::wstring>& names) {
  std::wstring text;
  const size_t count = names.size();
  for (size_t i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      text += kNoBreakSpace;
      text.append(count - i - 1, L' ');
    }
    text += names[i];
    if (i + 1 < count) text += L", ";
    if (i % 2 == 1) text += L'\n';
  }
  return text;
}

// The lowest five bits are the first map. Flags of 67 (2 * 32 + 3) give group 0 = 3 and group 1 =
// 2, then a zero group, so the result is mapList[3], mapList[2]. Entry 0 of the list can not be
// picked, since 0 marks the end.
std::vector<std::string> kelvo_server_info::DecodeMapRotation(uint64_t flags, const std::vector<std::string>& mapList) {
  std::vector<std::string> maps;
  constexpr uint64_t kGroupMask = (1u << kRotationGroupBits) - 1;
  for (size_t group = 0; group < kRotationMostMaps; ++group) {
    const auto index = static_cast<size_t>((flags >> (group * kRotationGroupBits)) & kGroupMask);
    if (index == 0) break;
    // An index past the list is skipped without ending the rotation, so the result can be shorter
    // than the number of groups read.
    if (index < mapList.size()) maps.push_back(mapList[index]);
  }
  return maps;
}

void KelvoServerInfoDialog::FillServerInfo(const NetworkInfo::SERVER_JOIN_INFO* record) {
  if (ThisMachineHostsTheGame()) {
    FillHostedServerInfo();
  } else {
    FillJoinedServerInfo(record);
  }
}

void KelvoServerInfoDialog::FillHostedServerInfo() {
  RaceInfo* race = KelvoRaceSource::GetGameRace();
  // Without a race all four texts keep what they held.
  if (!race) return;
  INetServerRunningInfo* running = GetRunningServerInfo();
  SetServerInfoWide(m_pServerName, running ? engine::texts::WidenUtf8(running->GetServerName()) : std::wstring());

  std::vector<std::wstring> mapLines;
  // Only the race game's own server object carries the rotation. A null or other kind of server
  // gives a null cast and so an empty map text, not a stale one.
  const auto* hosted = dynamic_cast<NetServerRunningInfo*>(running);
  const NetGameInitInfo* rotation = hosted ? hosted->GetInitInfo() : nullptr;
  if (const NetLevelsManager* levels = rotation ? rotation->GetNetLevels() : nullptr) {
    for (int i = 0; i < levels->GetCount(); ++i) {
      const NetLevelContent* level = levels->GetNetAt(i);
      if (!level) continue;
      mapLines.push_back(ServerInfoTranslated(level->GetMapBaseName()) + L" - " +
                         TranslateKeyWide(GetNetGameModeTextKey(level->GetNetGameMode()).c_str()));
    }
  }
  SetServerInfoWide(m_pMaps, JoinServerInfoTexts(mapLines, L"\n"));
  SetServerInfoKey(m_pGameMode, GetNetGameModeTextKey(running ? running->GetNetGameMode() : -1));

  std::vector<std::wstring> mutators;
  for (const std::string& name : race->GetMutators()) mutators.push_back(ServerInfoTranslated(name));
  // Both branches yield finished text, because the list of translated names has no single key to
  // hand to the widget.
  SetServerInfoWide(m_pMutators, mutators.empty() ? TranslateKeyWide(kNoMutatorsKey) : JoinServerInfoTexts(mutators, L", "));
}

void KelvoServerInfoDialog::FillJoinedServerInfo(const NetworkInfo::SERVER_JOIN_INFO* record) {
  // The server this machine joined named itself with its rules; a record
  // speaks for a server only looked at. Its name is read within its field.
  const NetServerSettingsBase* joined = hosting::GetJoinedServerSettings();
  // An empty joined name counts as no name and falls through to the record; with neither, the name
  // text is left as it was.
  const std::string joinedName = joined ? joined->GetServerName() : std::string();
  if (!joinedName.empty()) {
    SetServerInfoWide(m_pServerName, engine::texts::WidenUtf8(joinedName));
  } else if (record) {
    SetServerInfoWide(m_pServerName, engine::texts::WidenUtf8(record->Name()));
  }
  // A game type the table has no entry for shows no mode rather than a key
  // read past the table.
  if (record) SetServerInfoKey(m_pGameMode, kelvo_server_info::GameModeKey(record->GameMode()));

  const GameModeKelvo* mode = CurrentRaceMode();
  // Until a race mode exists, maps and mutators stay untouched and the mode text is whatever the
  // record gave above.
  if (!mode) return;
  std::vector<std::wstring> maps;
  if (g_pSettings) {
    for (const std::string& name :
         kelvo_server_info::DecodeMapRotation(mode->m_ReplicatedMaplistFlags, g_pSettings->m_MultiplayerMaps)) {
      maps.push_back(ServerInfoTranslated(name));
    }
  }
  SetServerInfoWide(m_pMaps, kelvo_server_info::MapLines(maps));

  std::vector<std::wstring> mutators;
  for (const MutatorBase* mutator : mode->GetMutators()) {
    if (mutator) mutators.push_back(ServerInfoTranslated(mutator->GetName()));
  }
  if (mutators.empty()) {
    SetServerInfoKey(m_pMutators, kNoMutatorsKey);
  } else {
    SetServerInfoWide(m_pMutators, JoinServerInfoTexts(mutators, L", "));
  }

  // The race being played overrides the record's mode, so this has to come last. A type outside 0
  // to 4 keeps the record's text, while type 3 has an empty key and blanks it.
  const int type = mode->GetGameModeType();
  if (type >= 0 && type <= 4) SetServerInfoKey(m_pGameMode, kelvo_server_info::GameModeKey(type));
}
