// Script damage reaches the members of an AI group after the single target
// and before the list, each once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestClasses.h"
#include "games/RoriRUR/Game/Actors/Actor.h"
#include "scripting/LevelScript/Control/DamageActions.h"
#include "tests/scripting/LevelScript/LevelScriptFixture.h"

namespace level_script_test {
namespace {

// The log sits outside the fixture because the members write to it from OnTakeDamage. The
// function's static outlives a test, so each user clears it first.
std::vector<std::string>& Hits() {
  static std::vector<std::string> hits;
  return hits;
}

class GroupMember : public Actor {
 public:
  static CRTTIGameScript<GroupMember> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  void OnTakeDamage(float, int, IGSObject*, const vec3&, const vec3&, int) override { Hits().push_back(GetName()); }
};
// The registered name lets the level text place the class; it adds no fields of its own.
CRTTIGameScript<GroupMember> GroupMember::s_RTTI("GroupMember", 0x2F9DB, &NoRTTIFields, &Actor::s_RTTI);

class DamageActionsTest : public LevelScriptTest {};

TEST_F(DamageActionsTest, TheTargetThenTheGroupThenTheList) {
  Hits().clear();
  ASSERT_TRUE(LoadLevel(L"object(\"GroupMember\", \"Leader\")\nobject(\"GroupMember\", \"Scout\")\n"
                        L"object(\"GroupMember\", \"Guard\")\nobject(\"GroupMember\", \"Lone\")\n"
                        L"object(\"AIGroupDouble\", \"Gang\")\n"
                        L"object(\"act_Damage\", \"Hit\") {\n  ref(\"cTarget\", \"Lone\")\n  ref(\"cGroup\", \"Gang\")\n"
                        L"  ref(\"aTargets\", \"Guard\")\n  float(\"fDamage\", 5)\n}\n"));
  // The null entry between the two members checks that a gap is skipped and does not end the walk:
  // Scout behind it is still hit.
  Find<control_test::AIGroupDouble>("Gang")->members = {level->GetObjectByName("Leader"), nullptr,
                                                        level->GetObjectByName("Scout")};
  RunActionChain(Actions({Find<Action>("Hit")}));
  // The level places Lone last, yet it is hit first, so the order comes from the action's fields
  // and not from the placement.
  EXPECT_EQ(Hits(), (std::vector<std::string>{"Lone", "Leader", "Scout", "Guard"}));
}

}  // namespace
}  // namespace level_script_test
