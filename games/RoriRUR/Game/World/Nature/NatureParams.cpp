/*
 * Registers the settings that say what a level's nature may show, and fills in the starting values
 * of its presets. The base class is registered as abstract and carries the fields; the four
 * presets add none of their own and differ only in values. Constructors set those values on top of
 * the member defaults, with AllowDaytimeCreatures as their common part, and DescribeState sums the
 * result up in one line of text.
 */
#include "games/RoriRUR/Game/World/Nature/NatureParams.h"

#include <cstdio>

#include "games/GameEngine/ClassRegistration.h"

CRTTIAbstract<NatureParams> NatureParams::s_RTTI("NatureParams", NatureParams::kClassId, &NatureParams::RegisterFields,
                                                 &GameObject::s_RTTI);
CRTTIGameScript<NatureParamsNight> NatureParamsNight::s_RTTI("NatureParamsNight", NatureParamsNight::kClassId,
                                                             &NoRTTIFields, &NatureParams::s_RTTI);
CRTTIGameScript<NatureParamsForrest> NatureParamsForrest::s_RTTI("NatureParamsForrest", NatureParamsForrest::kClassId,
                                                                 &NoRTTIFields, &NatureParams::s_RTTI);
CRTTIGameScript<NatureParamsNormal> NatureParamsNormal::s_RTTI("NatureParamsNormal", NatureParamsNormal::kClassId,
                                                               &NoRTTIFields, &NatureParams::s_RTTI);
CRTTIGameScript<NatureParamsNet> NatureParamsNet::s_RTTI("NatureParamsNet", NatureParamsNet::kClassId, &NoRTTIFields,
                                                         &NatureParams::s_RTTI);

namespace {

// The on/off settings go through here so that they share one compression setup; a change to it
// reaches all of them at once. The counts and amounts are registered directly, without it.
void Flag(RTTIFields<NatureParams>& fields, bool NatureParams::*member, const char* name, const char* descriptor) {
  fields.Value<CRTTIFieldBool>(member, name, descriptor).Compress<bool>(4, false, true, 2, "bool");
}

}  // namespace

void NatureParams::RegisterFields() {
  RTTIFields<NatureParams> fields(s_RTTI);
  Flag(fields, &NatureParams::bButterfliesAllowed, "bButterfliesAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bTreeBirdsAllowed, "bTreeBirdsAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bTreeBeetlesAllowed, "bTreeBeetlesAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bFallingLeavesFXAllowed, "bFallingLeavesFXAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bGrassPollenFXAllowed, "bGrassPollenFXAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bGroundDustFXAllowed, "bGroundDustFXAllowed", "f:EDIT;");
  fields.Value<CRTTIFieldInt>(&NatureParams::nNumActiveButterflies, "nNumActiveButterflies",
                              "f:EDIT;e:EDIT|ADVANCED;d:Maximum number of butterflies active on module;");
  fields.Value<CRTTIFieldFloat>(&NatureParams::fMaxGrassDensityForGroundDust, "fMaxGrassDensityForGroundDust",
                                "f:EDIT;e:EDIT|ADVANCED;d:Maximum grass density (0-1) for spawning ground dust;");
  Flag(fields, &NatureParams::m_AmbientSoundSystemAllowed, "m_AmbientSoundSystemAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bHenFlocksAllowed, "bHenFlocksAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bGoatFlocksAllowed, "bGoatFlocksAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bFishFlocksAllowed, "bFishFlocksAllowed", "f:EDIT;");
  Flag(fields, &NatureParams::bBirdFlocksAllowed, "bBirdFlocksAllowed", "f:EDIT;");
  fields.Value<CRTTIFieldInt>(
      &NatureParams::m_FishToFishpointProbability, "m_FishToFishpointProbability",
      "f:EDIT;d:Probability percent with which the fishes will go from flock to the fishpoints instead of jumping;");
  fields.Value<CRTTIFieldFloat>(
      &NatureParams::m_FishActionInterval, "m_FishActionInterval",
      "f:EDIT;d:Time interval between the attempts to do a fish action (jump or fishpoint move);");
  fields.Value<CRTTIFieldInt>(&NatureParams::m_MaxFishesPerforming, "m_MaxFishesPerforming",
                              "f:EDIT;d:Maximum number of fishes that do some action;");
  Flag(fields, &NatureParams::m_RainSoundPresent, "m_RainSoundPresent",
       "f:EDIT;d:If the rain sound should be used on this level;");
  fields.Value<CRTTIFieldFloat>(&NatureParams::m_FallingLeavesAmount, "m_FallingLeavesAmount",
                                "f:EDIT;d: How much leaves falls from the trees (0 - 1);");
}

// Called from the preset constructors, whose bodies run after the members have their defaults, so
// what is not named here keeps its default: ground dust, flocks, sounds and the fish values.
void NatureParams::AllowDaytimeCreatures(int butterflies) {
  bButterfliesAllowed = true;
  bTreeBirdsAllowed = true;
  bTreeBeetlesAllowed = true;
  bFallingLeavesFXAllowed = true;
  bGrassPollenFXAllowed = true;
  // The number takes effect in DescribeState only together with the flag above; with butterflies
  // not allowed, 0 is reported.
  nNumActiveButterflies = butterflies;
}

// The largest number of butterflies of the presets, with the flock flags left at their defaults.
NatureParamsForrest::NatureParamsForrest() { AllowDaytimeCreatures(5); }

NatureParamsNormal::NatureParamsNormal() {
  AllowDaytimeCreatures(3);
  bHenFlocksAllowed = true;
  bGoatFlocksAllowed = true;
  bFishFlocksAllowed = true;
  bBirdFlocksAllowed = true;
}

// Like the normal preset but without turning on hens and goats, and with the fish limit set to 1.
// The nature compares with "more than", so up to two fish can be in action at once.
NatureParamsNet::NatureParamsNet() {
  AllowDaytimeCreatures(3);
  bFishFlocksAllowed = true;
  bBirdFlocksAllowed = true;
  m_MaxFishesPerforming = 1;
}

void NatureParams::DescribeState(std::string& out) {
  // The longest possible text is about 80 characters, two full integers and four single digits
  // included, so it fits without being cut.
  char text[160];
  // A limit is printed as 0 when its creatures are not allowed, so the line shows what applies and
  // not what is stored. The net preset begins with butterflies=3 birds=1 beetles=1 fish=1
  // flocks=1, where flocks stands for the bird flocks alone.
  std::snprintf(text, sizeof(text), "butterflies=%d birds=%d beetles=%d fish=%d flocks=%d rain-sound=%d",
                bButterfliesAllowed ? nNumActiveButterflies : 0, bTreeBirdsAllowed, bTreeBeetlesAllowed,
                bFishFlocksAllowed ? m_MaxFishesPerforming : 0, bBirdFlocksAllowed, m_RainSoundPresent);
  // Added to the end, so text already in out is kept.
  out += text;
}
