#pragma once
// The dashboard's fixed texts: the keys of the online service's message types
// (full, short and the progress of sending one), of another player's standing
// towards the player, and the statistics table the gamer-profile page fills.

#include <string>

// Keys by the service's message type code; an unknown code gives empty keys
// and the generic progress key.
const std::string& GetDashboardMessageTypeText(int typeCode);
std::string GetDashboardMessageTypeShortText(int typeCode);
const std::string& GetDashboardProgressText(int typeCode);
// Keys by another user's state towards the player; empty for an unknown one.
std::string GetDashboardUserStateText(int state);
std::wstring TranslateDashboardUserState(int state);
// The same keys by reference, for readers that keep a pointer to them.
const std::string& DashboardMessageTypeShortKey(int typeCode);
const std::string& DashboardUserStateKey(int state);
// Five rows of label and value ("%s"), the labels' cells right-aligned.
const std::wstring& GetDashboardStatisticsTemplate();
