/*
 * Registers the network actions and forwards them to the running game mode. Each InvokeAction asks
 * ActionNet::AuthorityGameMode for the mode and does nothing when it gets null, so the role check
 * lives in one place and a new action should fetch the mode the same way. Field values are passed
 * on as plain numbers, and what they lead to is decided by the mode.
 */
#include "scripting/LevelScript/Control/NetActions.h"

#include "games/GameEngine/LocalisedText.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

// Registered as abstract; the three concrete actions below name it as their RTTI parent.
CRTTIAbstract<ActionNet> ActionNet::s_RTTI("ActionNet", ActionNet::kClassId, &ActionNet::RegisterFields,
                                           &Action::s_RTTI);
CRTTIGameScript<actnet_AddTeamPoints> actnet_AddTeamPoints::s_RTTI("actnet_AddTeamPoints",
                                                                   actnet_AddTeamPoints::kClassId,
                                                                   &actnet_AddTeamPoints::RegisterFields,
                                                                   &ActionNet::s_RTTI);
CRTTIGameScript<actnet_WarningMessage> actnet_WarningMessage::s_RTTI("actnet_WarningMessage",
                                                                     actnet_WarningMessage::kClassId,
                                                                     &actnet_WarningMessage::RegisterFields,
                                                                     &ActionNet::s_RTTI);
CRTTIGameScript<actnet_FinishGame> actnet_FinishGame::s_RTTI("actnet_FinishGame", actnet_FinishGame::kClassId,
                                                             &NoRTTIFields, &ActionNet::s_RTTI);

namespace {

// Both team fields use this table, so its numbers must agree with ETeam: the actions cast the
// field to int and pass it to the mode as it stands.
const std::initializer_list<RTTIEnumValue> kTeams = {
    {1, "ETeam::BLUE", ""}, {0, "ETeam::NONE", ""}, {2, "ETeam::RED", ""}};

}  // namespace

void ActionNet::RegisterFields() { s_RTTI.SetFlags(2); }

// Virtual, and AuthorityGameMode calls it, so a derived action can supply another mode and still
// get the role check.
GameMode* ActionNet::GetGameMode() { return CurrentGameMode(); }

GameMode* ActionNet::AuthorityGameMode() {
  GameMode* mode = GetGameMode();
  return mode && mode->GetRole() == kRoleAuthority ? mode : nullptr;
}

void actnet_AddTeamPoints::RegisterFields() {
  RTTIFields<actnet_AddTeamPoints> fields(s_RTTI);
  fields.EnumValue<ETeam>(&actnet_AddTeamPoints::eTeam, "eTeam", "f:EDIT;d:Team to add points;", kTeams);
  // The value is kept as text because it is an expression: InvokeAction evaluates it each time it
  // reaches a team mode, so the number is not fixed when the level loads.
  fields.String<qrv::string, &actnet_AddTeamPoints::sValue>("sValue",
                                                            "f:EDIT;d:Float value to be added to team poitns;");
}

void actnet_AddTeamPoints::InvokeAction() {
  // The cast gives null both for a null mode and for a mode without IGameModeTeam, so in a game
  // without teams the action does nothing and sValue is not evaluated.
  auto* teams = dynamic_cast<IGameModeTeam*>(AuthorityGameMode());
  if (teams) teams->AddTeamPoints(static_cast<int>(eTeam), EvaluateExpressionFloat(sValue.c_str()));
}

void actnet_WarningMessage::RegisterFields() {
  RTTIFields<actnet_WarningMessage> fields(s_RTTI);
  fields.EnumValue<ETeam>(&actnet_WarningMessage::eTeam, "eTeam", "f:EDIT;d:Team to show warning message;", kTeams);
  // ENetWarningMessage names only None in the header; the values 0 to 21 are listed in this table.
  // The fixed underlying type int makes each of them a valid value of the enum, so the cast back
  // in InvokeAction keeps the number.
  fields.EnumValue<ENetWarningMessage>(&actnet_WarningMessage::eMsg, "eMsg", "f:EDIT;d:Text message to show;",
                                       {{-1, "ENetWarningMessage::None", ""},
                                        {0, "ENetWarningMessage::BrimelsWonRound", ""},
                                        {1, "ENetWarningMessage::OutlawsWonRound", ""},
                                        {2, "ENetWarningMessage::ObjectiveComplete", ""},
                                        {3, "ENetWarningMessage::BrimelObjectiveComplete", ""},
                                        {4, "ENetWarningMessage::OutlawnObjectiveComplete", ""},
                                        {5, "ENetWarningMessage::YouCompletedObjective", ""},
                                        {6, "ENetWarningMessage::YouFailedObjective", ""},
                                        {7, "ENetWarningMessage::DestroyObjective", ""},
                                        {8, "ENetWarningMessage::DefendObjective", ""},
                                        {9, "ENetWarningMessage::CaptureObjective", ""},
                                        {10, "ENetWarningMessage::DefendBack", ""},
                                        {11, "ENetWarningMessage::GainEntranceBank", ""},
                                        {12, "ENetWarningMessage::RobBank", ""},
                                        {13, "ENetWarningMessage::Escape", ""},
                                        {14, "ENetWarningMessage::DontLetEscape", ""},
                                        {15, "ENetWarningMessage::DynamitePlanted", ""},
                                        {16, "ENetWarningMessage::BuildingGoingBlow", ""},
                                        {17, "ENetWarningMessage::OneMinuteLeft", ""},
                                        {18, "ENetWarningMessage::OneMinuteLeftToWin", ""},
                                        {19, "ENetWarningMessage::OneMinuteLeftToLose", ""},
                                        {20, "ENetWarningMessage::TwoMinutesLeft", ""},
                                        {21, "ENetWarningMessage::ThreeMinutesLeft", ""}});
}

void actnet_WarningMessage::InvokeAction() {
  // No value is filtered here: an action left at its defaults still calls SetNetWarning, with 0
  // for the team and -1 for the message.
  if (GameMode* mode = AuthorityGameMode()) mode->SetNetWarning(static_cast<int>(eTeam), static_cast<int>(eMsg));
}

void actnet_FinishGame::InvokeAction() {
  if (GameMode* mode = AuthorityGameMode()) mode->FinishGame();
}
