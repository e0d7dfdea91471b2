/*
 * Registers six script conditions with the RTTI system and answers their tests from the state of
 * the game at the moment of the call. The static s_RTTI objects tie a class name and id to the
 * function that exposes the editable fields, or to NoRTTIFields where there are none. Where a test
 * walks from the level to the module, the player or a service, a null or foreign link on the way
 * makes it false; cnd_Controller instead reads missing settings as no PC controller. Only
 * cnd_IsAlternateFireOn keeps a pointer it found itself, so its OnCreate has to run before its
 * Test.
 */
#include "scripting/LevelScript/Control/GameStateConditions.h"

#include <initializer_list>

#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Actors/Pawn.h"
#include "games/RoriRUR/Game/Debug/DeveloperOptions.h"
#include "games/RoriRUR/Game/Input/InputSettings.h"
#include "games/RoriRUR/Game/Modules/BrimelModuleSingle.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"
#include "games/RoriRUR/Game/Settings/Settings.h"
#include "scripting/LevelScript/Control/ControlFaces.h"
#include "scripting/LevelScript/FieldHelpers.h"

CRTTIGameScript<cnd_IsActionExecuting> cnd_IsActionExecuting::s_RTTI("cnd_IsActionExecuting",
                                                                     cnd_IsActionExecuting::kClassId,
                                                                     &cnd_IsActionExecuting::RegisterFields,
                                                                     &Condition::s_RTTI);
CRTTIGameScript<cnd_IsAlternateFireOn> cnd_IsAlternateFireOn::s_RTTI("cnd_IsAlternateFireOn",
                                                                     cnd_IsAlternateFireOn::kClassId, &NoRTTIFields,
                                                                     &Condition::s_RTTI);
CRTTIGameScript<cnd_ActiveTriggerForPlayer> cnd_ActiveTriggerForPlayer::s_RTTI(
    "cnd_ActiveTriggerForPlayer", cnd_ActiveTriggerForPlayer::kClassId, &cnd_ActiveTriggerForPlayer::RegisterFields,
    &Condition::s_RTTI);
CRTTIGameScript<cnd_Controller> cnd_Controller::s_RTTI("cnd_Controller", cnd_Controller::kClassId,
                                                       &cnd_Controller::RegisterFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_IsSkippingMovie> cnd_IsSkippingMovie::s_RTTI("cnd_IsSkippingMovie", cnd_IsSkippingMovie::kClassId,
                                                                 &NoRTTIFields, &Condition::s_RTTI);
CRTTIGameScript<cnd_IsPlayerInTransport> cnd_IsPlayerInTransport::s_RTTI("cnd_IsPlayerInTransport",
                                                                         cnd_IsPlayerInTransport::kClassId,
                                                                         &cnd_IsPlayerInTransport::RegisterFields,
                                                                         &Condition::s_RTTI);

namespace {

// The interaction vocabulary of trigger objects, in the editor's order.
constexpr std::initializer_list<RTTIEnumValue> kTriggerActions = {
    {1, "ETriggerActionBase::_CARRY_OBJECT", ""},        {0, "ETriggerActionBase::_DEFAULT", ""},
    {-1, "ETriggerActionBase::_NONE", ""},               {3, "ETriggerActionBase::_PUTAWAY_CARRIED_OBJECT", ""},
    {2, "ETriggerActionBase::_THROW_CARRIED_OBJECT", ""}, {-2, "ETriggerActionBase::_UNKNOWN", ""},
    {10, "ETriggerAction::_ADD_TO_INVENTORY", ""},
    {13, "ETriggerAction::_CLOSE", ""},                  {32, "ETriggerAction::_DOOR_BREAK_OFF", ""},
    {11, "ETriggerAction::_GET", ""},                    {27, "ETriggerAction::_GET_IN", ""},
    {28, "ETriggerAction::_GET_OUT", ""},                {33, "ETriggerAction::_HARE", ""},
    {17, "ETriggerAction::_HEAL", ""},                   {19, "ETriggerAction::_HORSE_MOUNT", ""},
    {18, "ETriggerAction::_HORSE_PAT", ""},              {21, "ETriggerAction::_HORSE_SADDLE", ""},
    {20, "ETriggerAction::_HORSE_UNMOUNT", ""},          {22, "ETriggerAction::_HORSE_UNTIE", ""},
    {15, "ETriggerAction::_LOCK", ""},                   {41, "ETriggerAction::_MOVE_TO_LHAND", ""},
    {40, "ETriggerAction::_MOVE_TO_RHAND", ""},          {34, "ETriggerAction::_NET_GAME_USE", ""},
    {12, "ETriggerAction::_OPEN", ""},                   {31, "ETriggerAction::_PLANT_BOMB", ""},
    {29, "ETriggerAction::_REMOVE_BODY", ""},            {30, "ETriggerAction::_SEARCH_BODY", ""},
    {36, "ETriggerAction::_THROW_AWAY", ""},             {37, "ETriggerAction::_TRY_TO_USE", ""},
    {39, "ETriggerAction::_TRY_TO_USE_LHAND", ""},       {38, "ETriggerAction::_TRY_TO_USE_RHAND", ""},
    {14, "ETriggerAction::_UNLOCK", ""},                 {35, "ETriggerAction::_USE_SECRET_ITEM", ""}};

// The player of the level when it is a player being of the framework.
const Pawn* ActivePlayerBeing(ILevel* level) {
  // A dynamic_cast of a null pointer gives null, so a missing level, a level that is not a
  // BrimelModule and a player that is not a Pawn all end in the same null.
  const auto* module = dynamic_cast<const BrimelModule*>(level);
  const auto* pawn = module ? dynamic_cast<const Pawn*>(module->GetPlayer()) : nullptr;
  return pawn && pawn->IsPlayer() ? pawn : nullptr;
}

}  // namespace

void cnd_IsActionExecuting::RegisterFields() {
  RTTIFields<cnd_IsActionExecuting> f(s_RTTI);
  f.Pointer<TriggerObject>(&cnd_IsActionExecuting::cObject, TriggerObject::s_RTTI, "cObject",
                           "f:EDIT;e:BROWSE_OBJECT;d:Trigger object;")
      .Compress<int>(1, -1, 1000, 0, "int");
  // One int field holds values of two enumerations. This works because their ranges stay apart:
  // the base actions run from -2 to 3 and the others start at 10. A new entry must not reuse a
  // number from either group.
  f.EnumValue<int>(&cnd_IsActionExecuting::eAction, "eAction", "f:EDIT;d:Action;", kTriggerActions);
}

// The match is exact. A fresh condition has eAction 0, so it waits for
// ETriggerActionBase::_DEFAULT, not for any action; with cObject null the result is false even
// when eAction is _NONE.
bool cnd_IsActionExecuting::Test() { return cObject && cObject->GetCurrentUseType() == eAction; }

void cnd_IsAlternateFireOn::OnCreate() {
  Condition::OnCreate();
  // Stays null when the level is another kind of module, and Test then answers false, as it does
  // not repeat this cast.
  m_Module = dynamic_cast<BrimelModuleSingle*>(GetLevel());
}

bool cnd_IsAlternateFireOn::Test() {
  // The module is cached, but the player is asked for anew on each test, so a change of player is
  // noticed.
  const auto* weapons = m_Module ? dynamic_cast<const IBeingWeaponController*>(m_Module->GetPlayer()) : nullptr;
  return weapons && weapons->IsAlternateFireOn();
}

void cnd_ActiveTriggerForPlayer::RegisterFields() {
  RTTIFields<cnd_ActiveTriggerForPlayer> f(s_RTTI);
  f.Pointer<TriggerObject>(&cnd_ActiveTriggerForPlayer::m_Target, TriggerObject::s_RTTI, "m_Target",
                           "f:EDIT;e:BROWSE_OBJECT;d:Active target;")
      .Compress<int>(1, -1, 1000, 0, "int");
}

bool cnd_ActiveTriggerForPlayer::Test() {
  const Pawn* player = ActivePlayerBeing(GetLevel());
  const auto* active = player ? dynamic_cast<const IPlayerActiveTrigger*>(player->GetPlayerInterface()) : nullptr;
  IGSObject* object = active ? active->GetActiveTriggerObject() : nullptr;
  // The check of object comes first because an unset m_Target and an absent active trigger are
  // both null and would otherwise compare equal and report a match.
  return object && object == static_cast<IGSObject*>(m_Target);
}

void cnd_Controller::RegisterFields() {
  RTTIFields<cnd_Controller> f(s_RTTI);
  script_fields::Flag(f, &cnd_Controller::m_IsPcController, "m_IsPcController",
       "f:EDIT;e:CHECKBOX;d:Check if is pc controller (mouse);");
}

bool cnd_Controller::Test() {
  const InputSettings* input = g_pSettings ? g_pSettings->GetInputSettings() : nullptr;
  // ForceGamepadInput overrules the stored preset: with preset 5 pc is true, but with the override
  // it is false. The result is then compared with the wanted state, so a condition with
  // m_IsPcController false holds whenever pc is false, also when the settings are missing.
  const bool pc = !g_DeveloperOptions.ForceGamepadInput && input && IsPcControllerMode(input->GetStoredPadPreset());
  return m_IsPcController == pc;
}

bool cnd_IsSkippingMovie::Test() {
  const auto* module = dynamic_cast<const BrimelModuleSingle*>(GetLevel());
  return module && module->IsMovieSkipRequested();
}

void cnd_IsPlayerInTransport::RegisterFields() {
  RTTIFields<cnd_IsPlayerInTransport> f(s_RTTI);
  // _ANY has a number of its own, 4, and is not the sum of the two others. Test hands the chosen
  // number on unchanged, so the transport system has to interpret it.
  f.EnumValue<ETransport>(&cnd_IsPlayerInTransport::eTransport, "eTransport", "f:EDIT;e:COMBO;c:CONDITION;",
                          {{2, "ETransport::_BOAT", ""}, {1, "ETransport::_HELICOPTER", ""}, {4, "ETransport::_ANY", ""}});
}

// The transport registry joins the game with the vehicles; until then nobody rides.
bool cnd_IsPlayerInTransport::Test() {
  // The cast serves only as a gate: under another kind of module the registry is not even looked
  // up.
  if (!dynamic_cast<BrimelModuleSingle*>(GetLevel())) return false;
  const auto* transports = dynamic_cast<const ITransportSystem*>(FindLiveObjectOfClass("TransportSystem"));
  return transports && transports->IsPlayerInTransport(static_cast<int>(eTransport));
}
