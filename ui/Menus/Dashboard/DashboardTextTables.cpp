/*
 * Holds fixed key tables and one HTML table, and picks from them by number. DashTextSlotOf turns a
 * message type code into a slot shared by the full, short and progress tables, while user states
 * index their own table directly. The getters return references into these constants, or copies of
 * them; only TranslateDashboardUserState goes to the tools service for a translated text.
 */
#include "ui/Menus/Dashboard/DashboardTextTables.h"

#include <array>
#include <cstddef>

#include "games/GameEngine/EngineServices.h"
#include "platform/engine/services/tools.h"

namespace {

// The keys are kept in the service's older order; the type codes pick from
// it through DashTextSlotOf.
const std::array<std::string, 10> DashTextFullKeys = {
    "&Dashboard_MessageType_Text&",          "&Dashboard_MessageType_FriendRequest&",
    "&Dashboard_MessageType_FriendCancel&",  "&Dashboard_MessageType_FriendAccept&",
    "&Dashboard_MessageType_FriendDecline&", "&Dashboard_MessageType_FriendRemove&",
    "&Dashboard_MessageType_InviteToGame&",  "&Dashboard_MessageType_InviteAccept&",
    "&Dashboard_MessageType_InviteDecline&", ""};
// Slot for slot in the order of DashTextFullKeys, since the same index picks from both; an entry
// moved here alone would pair a type with the wrong short text.
const std::array<std::string, 10> DashTextShortKeys = {
    "&Dashboard_MessageTypeShrt_Text&",          "&Dashboard_MessageTypeShrt_FriendRequest&",
    "&Dashboard_MessageTypeShrt_FriendCancel&",  "&Dashboard_MessageTypeShrt_FriendAccept&",
    "&Dashboard_MessageTypeShrt_FriendDecline&", "&Dashboard_MessageTypeShrt_FriendRemove&",
    "&Dashboard_MessageTypeShrt_InviteToGame&",  "&Dashboard_MessageTypeShrt_InviteAccept&",
    "&Dashboard_MessageTypeShrt_InviteDecline&", ""};
const std::array<std::string, 10> DashTextProgressKeys = {
    "&DashboardProgress_SendingTextMessage&",   "&DashboardProgress_SendingFriendRequest&",
    "&DashboardProgress_SendingFriendCancel&",  "&DashboardProgress_SendingFriendAccept&",
    "&DashboardProgress_SendingFriendDecline&", "&DashboardProgress_SendingFriendRemove&",
    "&DashboardProgress_SendingInviteToGame&",  "&DashboardProgress_SendingInviteAccept&",
    "&DashboardProgress_SendingInviteDecline&", "&DashboardProgress_SendingMessage&"};
const std::array<std::string, 6> DashTextUserStateKeys = {
    "&Dashboard_UserState_RequestPending&", "&Dashboard_UserState_ReplyPending&",
    "&Dashboard_UserState_Friend&",         "&Dashboard_UserState_Ignored&",
    "&Dashboard_UserState_RejectedFriend&", ""};

// The result lies in 0 .. 9 for every input, so the getters index their ten-entry tables without a
// check. Slots are not simply the code less one: code 3 is slot 3, FriendAccept, and code 10 is
// slot 2, FriendCancel. Code 8 has no case and shares slot 9 with unknown codes.
size_t DashTextSlotOf(int typeCode) {
  switch (typeCode) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 3;
    case 4: return 4;
    case 5: return 6;
    case 6: return 7;
    case 7: return 8;
    case 9: return 5;
    case 10: return 2;
    default: return 9;
  }
}

// The rows as the service's page has always spelled them, tabs included.
std::wstring DashTextStatisticsRow(const wchar_t* label, bool first, int tabsAfterLabel, int tabsAfterSpacer) {
  // Only the table's first row carries widths, and its three cells add up to 45 + 10 + 45 = 100%.
  const std::wstring width = first ? L" width=\"45%\"" : L"";
  const std::wstring spacer = first ? L" width=\"10%\"" : L"";
  return L"<tr><td" + width + L"><p align=\"right\">" + label + L"</p></td>" +
         std::wstring(static_cast<size_t>(tabsAfterLabel), L'\t') + L"<td" + spacer + L"></td>" +
         std::wstring(static_cast<size_t>(tabsAfterSpacer), L'\t') + L"<td" + width +
         L"><p align=\"left\">%s</p></td></tr>";
}

// Built during static initialization, so another file's static initializer cannot count on it
// being ready.
const std::wstring DashTextStatisticsTable =
    L"<table border=\"1\" width=\"98%\">" + DashTextStatisticsRow(L"STATS_0", true, 0, 0) +
    DashTextStatisticsRow(L"Dashboard_Gamer_Gamerscore", false, 1, 0) + DashTextStatisticsRow(L"STATS_2", false, 0, 3) +
    DashTextStatisticsRow(L"STATS_3", false, 0, 3) + DashTextStatisticsRow(L"STATS_4", false, 0, 3) + L"</table>";

}  // namespace

const std::string& GetDashboardMessageTypeText(int typeCode) { return DashTextFullKeys[DashTextSlotOf(typeCode)]; }

const std::string& DashboardMessageTypeShortKey(int typeCode) { return DashTextShortKeys[DashTextSlotOf(typeCode)]; }

std::string GetDashboardMessageTypeShortText(int typeCode) { return DashboardMessageTypeShortKey(typeCode); }

const std::string& GetDashboardProgressText(int typeCode) { return DashTextProgressKeys[DashTextSlotOf(typeCode)]; }

const std::string& DashboardUserStateKey(int state) {
  // With six entries the known states are 1 .. 5: state 5 reads entry 4, while 0, 6 and negative
  // values read the last, entry 5. The size is cast to int so that the comparison stays signed.
  const bool known = state >= 1 && state < static_cast<int>(DashTextUserStateKeys.size());
  return DashTextUserStateKeys[known ? static_cast<size_t>(state - 1) : DashTextUserStateKeys.size() - 1];
}

std::string GetDashboardUserStateText(int state) { return DashboardUserStateKey(state); }

std::wstring TranslateDashboardUserState(int state) {
  const std::string key = GetDashboardUserStateText(state);
  // Without a key or the tools service there is nothing to look up, and the caller gets an empty
  // text.
  if (key.empty() || !g_pTools) return std::wstring();
  return std::wstring(g_pTools->TranslateText(key.c_str()).c_str());
}

const std::wstring& GetDashboardStatisticsTemplate() { return DashTextStatisticsTable; }
