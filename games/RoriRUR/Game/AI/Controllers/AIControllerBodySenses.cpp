// What the brains of the animal and the aircraft bodies make alike: their
// three senses, set from the body's own ranges, and their generator lists.
#include <string>

#include "games/RoriRUR/Game/AI/AISharedRoutines.h"
#include "games/RoriRUR/Game/AI/Characters/NewAI.h"
#include "games/RoriRUR/Game/AI/Controllers/AIController.h"
#include "games/RoriRUR/Game/AI/Scenarios/Generator.h"
#include "games/RoriRUR/Game/AI/Senses/ObjectsSense.h"
#include "games/RoriRUR/Game/AI/Senses/Sense.h"

void AIController::CreateBodySenses(const BodySight* settings) {
  // Named after the body, as the brain is, so a dump shows whose they are.
  const std::string body = m_Pawn ? m_Pawn->GetName() : "";
  auto* hearing = dynamic_cast<HearingSense*>(CreateObject(&HearingSense::s_RTTI, true, ("Hearing_of_" + body).c_str()));
  auto* pain = dynamic_cast<PainSense*>(CreateObject(&PainSense::s_RTTI, true, ("Pain_of_" + body).c_str()));
  IGSObject* made = CreateObjectUncreated(&ObjectsSense::s_RTTI, ("Sight_of_" + body).c_str());
  auto* sight = dynamic_cast<ObjectsSense*>(made);
  if (sight && settings) {
    sight->SetSightRange(settings->range);
    sight->SetMinRecognitionRange(settings->minRecognition);
    sight->SetMaxRecognitionRange(settings->maxRecognition);
    sight->SetViewAngle(settings->viewAngle);
  }
  if (made) made->CompleteCreation(false);
  SetSenses(hearing, pain, sight);
  for (IGSObject* sense :
       {static_cast<IGSObject*>(hearing), static_cast<IGSObject*>(pain), static_cast<IGSObject*>(sight)}) {
    if (sense) sense->MakePrivate(this);
  }
  if (hearing) hearing->SetOwner(this);
  if (pain) pain->SetOwner(this);
  if (sight) sight->SetOwner(this);
}

void AIController::CreateNamedGenerators(const char* debugFilter, const char* const* names, size_t count) {
  m_AllowedScenarios.SetAll();
  if (AIDebugSwitch::IsGlobalOn()) {
    if (IScenarioGenerator* filter = CreateGenerator(debugFilter, this)) {
      filter->Recalc();
      m_AllowedScenarios = filter->GetMask();
      delete filter;
    }
  }
  DeleteGenerators();
  // Generators come with their scenarios; a name not yet registered makes none.
  for (size_t i = 0; i < count; ++i) {
    if (IScenarioGenerator* generator = CreateGenerator(names[i], this)) AddGenerator(generator);
  }
}
