/*
 * Carries a script step over to the level's ambient sounds: when the action does its work, it
 * finds the level's module and passes on a start, stop or toggle for the named sound. It keeps no
 * state of its own about what is playing.
 */
#include "scripting/LevelScript/AmbientSoundAction.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"

CRTTIGameScript<act_AmbientSound> act_AmbientSound::s_RTTI("act_AmbientSound", act_AmbientSound::kClassId,
                                                           &act_AmbientSound::RegisterFields, &Action::s_RTTI);

void act_AmbientSound::RegisterFields() {
  using A = act_AmbientSound;
  RTTIFields<A> fields(s_RTTI);
  fields.String<qrv::string, &A::m_Id>("m_Id", "f:EDIT;e:EDIT;d:ID from script;");
  fields.EnumValue<EStartStop>(&A::cType, "cType", "f:EDIT;",
                               {{1, "EStartStop::_START", ""}, {2, "EStartStop::_STOP", ""},
                                {3, "EStartStop::_TOGGLE", ""}});
}

void act_AmbientSound::InvokeAction() {
  // In a level whose module is of another class the cast gives null and the action does nothing,
  // while its chain goes on as usual.
  auto* module = dynamic_cast<BrimelModule*>(GetLevel());
  if (!module) return;
  const std::string id = m_Id.c_str();
  // Without a name only a stop means something: every ambient track ends.
  if (id.empty()) {
    if (cType == EStartStop::_STOP) module->StopAmbientSound(id);
    return;
  }
  switch (cType) {
    case EStartStop::_START:
      module->StartAmbientSound(id);
      break;
    case EStartStop::_STOP:
      module->StopAmbientSound(id);
      break;
    case EStartStop::_TOGGLE:
      module->ToggleAmbientSound(id);
      break;
  }
}
