/*
 * Lets a script build one mesh's animation-id table on demand: the class is registered with the
 * mesh name as a field and Generate as a method, which constructs a short-lived
 * AnimatedMeshProperties from that name and a script hash.
 */
#include "games/RoriRUR/Game/AI/Animation/AnimIDCreator.h"

#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/AI/Animation/AnimatedMeshProperties.h"
#include "platform/engine/services/tools.h"

CRTTIGameScript<AnimIDCreator> AnimIDCreator::s_RTTI("AnimIDCreator", AnimIDCreator::kClassId,
                                                     &AnimIDCreator::RegisterFields, nullptr);
const CRTTIVoidMethod g_AnimIDCreatorGenerateMethod(&AnimIDCreator::s_RTTI, "Generate",
                                                    &ScriptMethod<AnimIDCreator, &AnimIDCreator::Generate>);

void AnimIDCreator::RegisterFields() {
  RTTIFields<AnimIDCreator> fields(s_RTTI);
  fields.String<qrv::string, &AnimIDCreator::m_MeshFileName>("m_MeshFileName", "");
}

void AnimIDCreator::Generate() {
  // The mode is a static switch, so it is on before the properties object is constructed and off
  // again after it is destroyed; left on, it would still hold for later users.
  AnimatedMeshProperties::SetGeneratingMode(true);
  if (g_pTools) g_pTools->SetAnimationFolders("data/player/", "animations/");
  const qrv::string script = AnimatedMeshProperties::GetAnimListScriptName(m_MeshFileName.c_str());
  const uint32_t hash = g_pTools ? g_pTools->GetAnimHashOfScript(script.c_str()) : 0;
  {
    // Only the file is wanted: the table goes back to the engine at once.
    AnimatedMeshProperties properties(m_MeshFileName.c_str(), hash);
  }
  AnimatedMeshProperties::SetGeneratingMode(false);
}
