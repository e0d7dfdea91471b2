/*
 * Carries out the multiplayer round actions: ending a round with or without a named winner,
 * changing its time limit, setting objective states and sending a text. Each InvokeAction does
 * nothing without a game mode. Those that touch a round also cast the mode to the interface they
 * need and require a round in progress, while objectives and messages need only the mode. For a
 * team finish, actnet_FinishRoundTeam fixes the sequence and the robbery variant fills in its two
 * hooks.
 */
#include "scripting/LevelScript/Control/RoundActions.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Network/GameModes/GameMode.h"
#include "platform/engine/net/net_session.h"
#include "platform/filesystem/utf8.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

CRTTIGameScript<actnet_FinishRound> actnet_FinishRound::s_RTTI("actnet_FinishRound", actnet_FinishRound::kClassId,
                                                               &NoRTTIFields, &ActionNet::s_RTTI);
// The last argument names the parent's RTTI and has to mirror the C++ base: robbery finish, team
// finish, plain finish, then ActionNet. A class moved in the hierarchy needs this link changed as
// well.
CRTTIGameScript<actnet_FinishRoundTeam> actnet_FinishRoundTeam::s_RTTI("actnet_FinishRoundTeam",
                                                                       actnet_FinishRoundTeam::kClassId,
                                                                       &actnet_FinishRoundTeam::RegisterFields,
                                                                       &actnet_FinishRound::s_RTTI);
CRTTIGameScript<actnet_FinishRoundTeamRobbery> actnet_FinishRoundTeamRobbery::s_RTTI(
    "actnet_FinishRoundTeamRobbery", actnet_FinishRoundTeamRobbery::kClassId,
    &actnet_FinishRoundTeamRobbery::RegisterFields, &actnet_FinishRoundTeam::s_RTTI);
CRTTIGameScript<actnet_SetRoundTime> actnet_SetRoundTime::s_RTTI("actnet_SetRoundTime", actnet_SetRoundTime::kClassId,
                                                                 &actnet_SetRoundTime::RegisterFields,
                                                                 &ActionNet::s_RTTI);
CRTTIGameScript<actnet_Objective> actnet_Objective::s_RTTI("actnet_Objective", actnet_Objective::kClassId,
                                                           &actnet_Objective::RegisterFields, &ActionNet::s_RTTI);
CRTTIGameScript<actnet_Message> actnet_Message::s_RTTI("actnet_Message", actnet_Message::kClassId,
                                                       &actnet_Message::RegisterFields, &ActionNet::s_RTTI);
CRTTIGameScript<actnet_RespawnTeam> actnet_RespawnTeam::s_RTTI("actnet_RespawnTeam", actnet_RespawnTeam::kClassId,
                                                               &actnet_RespawnTeam::RegisterFields,
                                                               &ActionNet::s_RTTI);

namespace {

// Shared by the winner field and the respawn team field. Each entry carries its number explicitly,
// so the order of the entries does not affect which value a name gets.
const std::initializer_list<RTTIEnumValue> kRoundTeams = {
    {1, "ETeam::BLUE", ""}, {0, "ETeam::NONE", ""}, {2, "ETeam::RED", ""}};

// Dereferences mode, so it must not be null. Callers test a dynamic_cast of the same pointer
// first; casting null yields null, so a non-null result proves that the mode exists.
bool RoundInProgress(const GameMode* mode) { return mode->m_State == IGameModeRounded::kRoundInProgress; }

}  // namespace

void actnet_FinishRound::InvokeAction() {
  GameMode* mode = AuthorityGameMode();
  auto* rounds = dynamic_cast<IGameModeRounded*>(mode);
  // The order of the tests matters: rounds is checked before mode is dereferenced. A mode that is
  // locking its results count keeps its round running.
  if (rounds && RoundInProgress(mode) && !mode->m_LockResultsCounting) rounds->FinishRound();
}

void actnet_FinishRoundTeam::RegisterFields() {
  RTTIFields<actnet_FinishRoundTeam> fields(s_RTTI);
  fields.EnumValue<ETeam>(&actnet_FinishRoundTeam::eTeamWinner, "eTeamWinner", "f:EDIT;d:Team which winns round;",
                          kRoundTeams);
}

// Ends the round in favour of eTeamWinner. The mode has to offer both the team and the rounds
// interface, and AcceptsMode is asked last, so an override receives a non-null mode with a round
// in progress.
void actnet_FinishRoundTeam::InvokeAction() {
  GameMode* mode = AuthorityGameMode();
  auto* teams = dynamic_cast<IGameModeTeam*>(mode);
  auto* rounds = dynamic_cast<IGameModeRounded*>(mode);
  if (!teams || !rounds || !RoundInProgress(mode) || !AcceptsMode(mode)) return;
  // The winner is recorded before the round ends, with BeforeFinish in between, so both the winner
  // and the hook's data are already set when FinishRound runs. With BLUE chosen, the lookup is
  // FindTeam(1).
  rounds->SetRoundWinner(teams->FindTeam(static_cast<int>(eTeamWinner)));
  BeforeFinish(mode);
  rounds->FinishRound();
}

void actnet_FinishRoundTeamRobbery::RegisterFields() {
  RTTIFields<actnet_FinishRoundTeamRobbery> fields(s_RTTI);
  fields.Pointer<GameObject>(&actnet_FinishRoundTeamRobbery::cDeliveredObject, GameObject::s_RTTI, "cDeliveredObject",
                             "f:EDIT;d:Object that delivery caused end of round;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

// Narrows the inherited InvokeAction to skirmish modes; in other modes the action leaves both
// winner and round untouched.
bool actnet_FinishRoundTeamRobbery::AcceptsMode(GameMode* mode) const {
  return dynamic_cast<IGameModeSkirmish*>(mode) != nullptr;
}

// Hands over the delivered object while the round is still open. AcceptsMode has already proved
// the cast when InvokeAction calls this; a null cDeliveredObject is passed on as it is.
void actnet_FinishRoundTeamRobbery::BeforeFinish(GameMode* mode) {
  if (auto* skirmish = dynamic_cast<IGameModeSkirmish*>(mode)) skirmish->SetDeliveredObject(cDeliveredObject);
}

void actnet_SetRoundTime::RegisterFields() {
  RTTIFields<actnet_SetRoundTime> fields(s_RTTI);
  fields.Value<CRTTIFieldFloat>(&actnet_SetRoundTime::m_NewTime, "m_NewTime", "f:EDIT;e:EDIT;d:New time in round;");
  fields.Value<CRTTIFieldBool>(&actnet_SetRoundTime::m_AddMode, "m_AddMode",
                               "f:EDIT;e:CHECK;d:Add mode switch - if true round time will be added to current time.;")
      .Compress<bool>(4, false, true, 2, "bool");
}

void actnet_SetRoundTime::InvokeAction() {
  // The game's own server question, asked of the session directly so that
  // it holds before a game object stands.
  if (!engine::Network().IsServer()) return;
  GameMode* mode = GetGameMode();
  auto* rounds = dynamic_cast<IGameModeRounded*>(mode);
  if (!rounds || !RoundInProgress(mode)) return;
  // Time since the round began, on the same scale as the limit, which also counts from the round's
  // start.
  const float elapsed = static_cast<float>(mode->GetTime()) - rounds->GetRoundStartTime();
  // Add mode extends the current limit: 300 with m_NewTime 60 becomes 360. A round whose start is
  // not yet in the past is extended the same way, as there is no elapsed time to build on.
  if (m_AddMode || elapsed <= 0.0f) {
    rounds->SetRoundTimeLimit(rounds->GetRoundTimeLimit() + m_NewTime);
  } else {
    // Here m_NewTime is the time left from now. With a start at 100 and the clock at 140, elapsed
    // is 40, so a new time of 60 sets the limit to 100 and leaves 60 to play.
    rounds->SetRoundTimeLimit(elapsed + m_NewTime);
  }
}

void actnet_Objective::RegisterFields() {
  RTTIFields<actnet_Objective> fields(s_RTTI);
  fields.EnumValue<EChangeLeave>(&actnet_Objective::eAction, "eAction", "f:EDIT;d:Type of action;",
                                 {{1, "EChangeLeave::_CHANGE", ""}, {2, "EChangeLeave::_LEAVE", ""}});
  fields.Pointer<iactnet_Objective>(&actnet_Objective::cTarget, iactnet_Objective::s_RTTI, "cTarget",
                                    "f:EDIT;e:BROWSE_OBJECT;d:Object to change state;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.Pointers<qrv::vector<iactnet_Objective*>, iactnet_Objective>(
      &actnet_Objective::aTargets, iactnet_Objective::s_RTTI, "aTargets",
      "f:EDIT;e:EXPANDABLE|BROWSE_OBJECT;d:Objects to change state;");
  // eState is a plain int, so these names exist only for the field's registration; the number
  // itself goes to SetState.
  fields.EnumValue<int>(&actnet_Objective::eState, "eState", "f:EDIT;d:State to set;",
                        {{0, "EObjectiveState::Normal", ""},
                         {1, "EObjectiveState::InUse", ""},
                         {2, "EObjectiveState::Finishing", ""},
                         {3, "EObjectiveState::Accomplished", ""},
                         {4, "EObjectiveState::Failed", ""}});
}

// Sets the same state on the single target and on the listed ones. No round needs to be in
// progress, and _LEAVE makes the action do nothing.
void actnet_Objective::InvokeAction() {
  if (!AuthorityGameMode() || eAction != EChangeLeave::_CHANGE) return;
  if (cTarget) cTarget->SetState(eState);
  // Null entries are skipped. An objective that is both cTarget and in the list gets SetState
  // twice with the same value.
  for (iactnet_Objective* target : aTargets) {
    if (target) target->SetState(eState);
  }
}

void actnet_RespawnTeam::RegisterFields() {
  RTTIFields<actnet_RespawnTeam> fields(s_RTTI);
  fields.EnumValue<ETeam>(&actnet_RespawnTeam::eTeam, "eTeam", "f:EDIT;d:Team to show warning message;", kRoundTeams);
}

void actnet_Message::RegisterFields() {
  RTTIFields<actnet_Message> fields(s_RTTI);
  fields.String<qrv::string, &actnet_Message::sText>("sText", "f:EDIT;");
}

void actnet_Message::InvokeAction() {
  GameMode* mode = AuthorityGameMode();
  // sText holds UTF-8 bytes and is decoded before the mode wraps it in a message, so text outside
  // ASCII must be stored as UTF-8.
  if (mode) mode->SendNetMessage(mode->NetMessageSimple(fs::utf8::decode(sText.c_str())));
}
