// The abstract bases levels, layouts and saves name: found by name and id,
// marked as level-script bases, never made by the engine itself.
#include "race/HUD/HUDTip.h"

#include <gtest/gtest.h>

#include "platform/engine/core/object_manager.h"
#include "platform/engine/core/process_binding.h"
#include "platform/engine/core/rtti.h"
#include "scripting/LevelScript/Dialogs/YesNoDialog.h"

namespace {

TEST(AbstractRegistrationsTest, TheHudTipAndTheCustomLevelActionAreNamedButNeverMade) {
  engine::ResetEngine();
  const struct Case {
    CRTTI* record;
    int classId;
    CRTTI* parent;
  } cases[] = {{&HUDTip::s_RTTI, 0x220F2, &HUDComponent::s_RTTI},
               {&CustomLevelAction::s_RTTI, 0x22577, &GameObject::s_RTTI}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record->GetClassNameA());
    EXPECT_EQ(engine::rtti::FindClassByName(c.record->GetClassNameA()), c.record);
    EXPECT_EQ(engine::rtti::FindClassById(c.classId), c.record);
    EXPECT_EQ(c.record->GetBaseClass(), c.parent);
    EXPECT_TRUE(c.record->IsAbstract());
    (void)c.record->GetFields();
    EXPECT_EQ(c.record->GetFlags() & 2u, 2u) << "a level-script base";
    EXPECT_EQ(engine::ObjectManager().Instantiate(c.record, "made"), nullptr);
  }
  engine::ResetEngine();
}

}  // namespace
