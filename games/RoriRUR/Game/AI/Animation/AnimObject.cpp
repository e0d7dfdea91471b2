/*
 * Registers the level's animation records with the engine's RTTI: the fields a designer edits and
 * the sequence numbers each kind of animation set offers. The animal numbers are a fixed table;
 * the human ones are built on first use from the AI's own name list. Both pass through
 * RegisterSequence, which ties the cSequence inherited from AnimsSet to a different value table
 * for each set class. An animation object also reports the clip files it needs, found by clip name
 * for the human AI's class.
 */
#include "games/RoriRUR/Game/AI/Animation/AnimObject.h"

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/AI/Animation/HumanAIAnimations.h"
#include "games/RoriRUR/Game/Object/ModelObject.h"
#include "scripting/LevelScript/Action.h"

// Base classes stand before the classes derived from them: statics of one source file are
// constructed in order, so a parent's RTTI here is set up before a child refers to it.
CRTTIAbstract<AnimsSet> AnimsSet::s_RTTI("AnimsSet", AnimsSet::kClassId, &AnimsSet::RegisterFields,
                                         &GameObject::s_RTTI);
CRTTIGameScript<AnimsSetAIAnimal> AnimsSetAIAnimal::s_RTTI("AnimsSetAIAnimal", AnimsSetAIAnimal::kClassId,
                                                           &AnimsSetAIAnimal::RegisterFields, &AnimsSet::s_RTTI);
CRTTIGameScript<AnimsSetAIHuman> AnimsSetAIHuman::s_RTTI("AnimsSetAIHuman", AnimsSetAIHuman::kClassId,
                                                         &AnimsSetAIHuman::RegisterFields, &AnimsSet::s_RTTI);
CRTTIAbstract<AnimObject> AnimObject::s_RTTI("AnimObject", AnimObject::kClassId, &AnimObject::RegisterFields,
                                             &GameObject::s_RTTI);
// NoRTTIFields because the class adds no field of its own; what a designer edits is registered by
// AnimObject.
CRTTIGameScript<AnimObjectInst> AnimObjectInst::s_RTTI("AnimObjectInst", AnimObjectInst::kClassId, &NoRTTIFields,
                                                       &AnimObject::s_RTTI);

namespace anim_object {

// The numbers are the AI's own sequence numbers, gaps and all: levels and
// saves store them, so they never move.
const RTTIEnumValue kEAIAnimationsAnimalValues[] = {
    {0, "EAIAnimationsAnimal::A_IDLE", ""},
    {1, "EAIAnimationsAnimal::A_IDLE_ALT", ""},
    {2, "EAIAnimationsAnimal::A_IDLE_LOOK", ""},
    {3, "EAIAnimationsAnimal::A_WALK", ""},
    {4, "EAIAnimationsAnimal::A_WALK_RIGHT", ""},
    {5, "EAIAnimationsAnimal::A_WALK_LEFT", ""},
    {6, "EAIAnimationsAnimal::A_AGGRESION_IDLE", ""},
    {7, "EAIAnimationsAnimal::A_AGGRESION_IDLE_ALT", ""},
    {8, "EAIAnimationsAnimal::A_AGGRESION_WALK", ""},
    {9, "EAIAnimationsAnimal::A_AGGRESION_WALK_RIGHT", ""},
    {10, "EAIAnimationsAnimal::A_AGGRESION_WALK_LEFT", ""},
    {11, "EAIAnimationsAnimal::A_AGGRESION_RUN", ""},
    {12, "EAIAnimationsAnimal::A_AGGRESION_ATTACK", ""},
    {13, "EAIAnimationsAnimal::A_AGGRESION_ATTACK_ALT", ""},
    {14, "EAIAnimationsAnimal::A_HIT", ""},
    {15, "EAIAnimationsAnimal::A_DEATH", ""},
};
// The human AI's sequences a designer may pick, spelled from the AI's own list.
const std::vector<RTTIEnumValue>& EAIAnimationsHumanValues() {
  // The table below keeps bare pointers into these strings, so the vector is static and complete
  // before the first c_str() is taken. Adding a name later could reallocate it and leave the
  // pointers dangling.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> texts;
    for (int32_t value = 0; value < kHumanAIAnimationCount; ++value) {
      if (IsHumanAIAnimInEditor(value)) texts.push_back(std::string("EAIAnimationsHuman::") + GetHumanAIAnimNameText(value));
    }
    return texts;
  }();
  // Must apply the same filter in the same order as the loop above, since `next` counts only
  // accepted values. If just 0 and 2 were pickable, value 0 would take names[0] and value 2
  // names[1].
  static const std::vector<RTTIEnumValue> values = [] {
    std::vector<RTTIEnumValue> table;
    size_t next = 0;
    for (int32_t value = 0; value < kHumanAIAnimationCount; ++value) {
      if (IsHumanAIAnimInEditor(value)) table.push_back({value, names[next++].c_str(), ""});
    }
    return table;
  }();
  return values;
}

// Values may be a plain array or a vector, as only a range-for touches it. The member is named
// through Owner although AnimsSet declares it, so each set class gets its own enum field over the
// same int.
template <typename Owner, typename Values>
void RegisterSequence(RTTIFields<Owner>& fields, const Values& values) {
  auto* field = new CRTTIFieldMember<Owner, int, CRTTIFieldEnum>(&Owner::cSequence);
  // Enum values are added only when the registration yields a field; otherwise the set is left
  // without a list.
  if (!fields.Custom(field, "cSequence", "f:EDIT;d:Animation sequence ID from enum;").Get()) return;
  for (const RTTIEnumValue& value : values) field->Add(value.value, value.name, value.descriptor);
}

}  // namespace anim_object

void AnimsSetAIAnimal::RegisterFields() {
  RTTIFields<AnimsSetAIAnimal> fields(s_RTTI);
  anim_object::RegisterSequence(fields, anim_object::kEAIAnimationsAnimalValues);
}

void AnimsSetAIHuman::RegisterFields() {
  RTTIFields<AnimsSetAIHuman> fields(s_RTTI);
  anim_object::RegisterSequence(fields, anim_object::EAIAnimationsHumanValues());
}

void AnimObject::RegisterFields() {
  s_RTTI.SetFlags(kBaseClassFlag);
  RTTIFields<AnimObject> fields(s_RTTI);
  fields.Pointer<AnimsSet>(&AnimObject::cAnimFromSet, AnimsSet::s_RTTI, "cAnimFromSet",
                           "f:EDIT;d:Animation sequence name from enum;")
      .Compress<int>(1, -1, 1000, 0, "int");
  fields.String<qrv::string, &AnimObject::sAnimName>("sAnimName", "f:EDIT;d:Animation name;");
  fields.Value<CRTTIFieldInt>(&AnimObject::nTimes, "nTimes",
                              "f:EDIT;d:How many times has this animation to be played;");
  fields.Pointers<ActionList, Action>(&AnimObject::aActions, Action::s_RTTI, "aActions",
                                      "f:EDIT;e:EXPANDABLE;d:Actions executed before playing animation;");
}

// Goes by sAnimName alone: a sequence chosen through cAnimFromSet adds nothing here. When the AI
// class is not registered, `resources` stays as it came.
void AnimObject::GetResourcesUsed(qrv::vector<qrv::string>& resources) const {
  CRTTI* humanAI = engine::rtti::FindClassByName(kHumanAIClass);
  if (!humanAI) return;
  CollectAnimationFiles(nullptr, humanAI, sAnimName.c_str(), resources);
}
