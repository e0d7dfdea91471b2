/*
 * Defines the RTTI objects that register the match modes' table and summary screens as script
 * classes, and adds two small behaviours on top of what those screens inherit. The
 * capture-the-flag hold turns the local player's remaining respawn time into a line of text. The
 * wanted screens ask their base class for a row's colour first, then let the current game mode
 * replace it with red. Nothing is stored here: the text and the colours are worked out from the
 * session and the game mode on each call.
 */
#include "games/RoriRUR/Game/Network/Menus/MenuNetResultsScreens.h"

#include <cmath>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "games/RoriRUR/Game/Network/NetPlayer.h"
#include "games/RoriRUR/Game/Network/Session.h"

// The last argument names the parent's RTTI object and has to follow the C++ base class in the
// header; a class moved to another base needs its entry here changed as well.
CRTTIGameScript<MenuNetRoundResults> MenuNetRoundResults::s_RTTI("MenuNetRoundResults", MenuNetRoundResults::kClassId,
                                                                 &NoRTTIFields, &MenuBattleResults::s_RTTI);
CRTTIGameScript<MenuNetRoundHold> MenuNetRoundHold::s_RTTI("MenuNetRoundHold", MenuNetRoundHold::kClassId,
                                                           &NoRTTIFields, &MenuNetRoundResults::s_RTTI);
CRTTIGameScript<MenuNetCTFResults> MenuNetCTFResults::s_RTTI("MenuNetCTFResults", MenuNetCTFResults::kClassId,
                                                             &NoRTTIFields, &MenuBattleResults::s_RTTI);
CRTTIGameScript<MenuNetCTFHold> MenuNetCTFHold::s_RTTI("MenuNetCTFHold", MenuNetCTFHold::kClassId, &NoRTTIFields,
                                                       &MenuNetCTFResults::s_RTTI);
CRTTIGameScript<MenuBattleIndividualResults> MenuBattleIndividualResults::s_RTTI(
    "MenuBattleIndividualResults", MenuBattleIndividualResults::kClassId, &NoRTTIFields, &MenuBattleResults::s_RTTI);
CRTTIGameScript<MenuNetDMResults> MenuNetDMResults::s_RTTI("MenuNetDMResults", MenuNetDMResults::kClassId,
                                                           &NoRTTIFields, &MenuBattleIndividualResults::s_RTTI);
CRTTIGameScript<MenuNetDMHold> MenuNetDMHold::s_RTTI("MenuNetDMHold", MenuNetDMHold::kClassId, &NoRTTIFields,
                                                     &MenuNetDMResults::s_RTTI);
CRTTIGameScript<MenuNetWanted> MenuNetWanted::s_RTTI("MenuNetWanted", MenuNetWanted::kClassId, &NoRTTIFields,
                                                     &MenuBattleIndividualResults::s_RTTI);
CRTTIGameScript<MenuNetWantedHold> MenuNetWantedHold::s_RTTI("MenuNetWantedHold", MenuNetWantedHold::kClassId,
                                                             &NoRTTIFields, &MenuNetWanted::s_RTTI);
CRTTIGameScript<MenuNetWantedSummary> MenuNetWantedSummary::s_RTTI("MenuNetWantedSummary",
                                                                   MenuNetWantedSummary::kClassId, &NoRTTIFields,
                                                                   &MenuNetLevelSummary::s_RTTI);
CRTTIGameScript<MenuNetTeamWantedSummary> MenuNetTeamWantedSummary::s_RTTI("MenuNetTeamWantedSummary",
                                                                           MenuNetTeamWantedSummary::kClassId,
                                                                           &NoRTTIFields, &MenuNetLevelSummary::s_RTTI);
CRTTIGameScript<MenuNetFamousEventsSummary> MenuNetFamousEventsSummary::s_RTTI(
    "MenuNetFamousEventsSummary", MenuNetFamousEventsSummary::kClassId, &NoRTTIFields, &MenuNetLevelSummary::s_RTTI);

// Rounds down and adds one, so a running wait never reads 0: 2.3 seconds left shows 3, 0.4 shows
// 1, and exactly 3.0 shows 4. At zero or below the line is empty.
std::wstring MenuNetCTFHold::RespawnLine(float secondsLeft) {
  if (secondsLeft <= 0.0f) return std::wstring();
  const int seconds = static_cast<int>(std::floor(secondsLeft)) + 1;
  return TranslateKeyWide("&RespawnTimeLimit& ") + std::to_wstring(seconds) + TranslateKeyWide(" &SecondsShort&");
}

// The cast gives null both when there is no local player and when it is not a NetPlayer; either
// way the line stays empty.
std::wstring MenuNetCTFHold::GetAdditionalInfoText() const {
  const auto* local = dynamic_cast<const NetPlayer*>(session::GetLocalPlayer());
  return local ? RespawnLine(local->GetRespawnTimeLeft()) : std::wstring();
}

// Without a game mode or a player the given colour comes back unchanged. The const_cast is there
// because IsWanted takes a non-const pointer.
vec4 WantedRowColour(const INetPlayer* player, const vec4& otherwise) {
  GameMode* mode = CurrentGameMode();
  if (mode && player && mode->IsWanted(const_cast<INetPlayer*>(player))) return MenuBattleResults::RedColour();
  return otherwise;
}

// The base call is qualified by class name, since a plain GetTextColour would call this override
// again without end. Its result is only the fallback, so red wins over the highlighted and
// selected colours.
vec4 MenuNetWanted::GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const {
  return WantedRowColour(player, MenuBattleIndividualResults::GetTextColour(highlighted, selected, player));
}

vec4 MenuNetWantedSummary::GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const {
  return WantedRowColour(player, MenuNetLevelSummary::GetTextColour(highlighted, selected, player));
}

vec4 MenuNetTeamWantedSummary::GetTextColour(bool highlighted, bool selected, const INetPlayer* player) const {
  return WantedRowColour(player, MenuNetLevelSummary::GetTextColour(highlighted, selected, player));
}
