/*
 * Defines the class records through which the scenario fixture serves these doubles under the
 * game's own class names, and logs a bombed player so that event logs can include it.
 */
#include "ModeWidgetTestClasses.h"

#include <algorithm>

#include "RaceModeTestClasses.h"

namespace kelvo_test {

CRTTIGameScript<TestToggledWidget> TestToggledWidget::s_RTTI("TestToggledWidget", 0x7E1143, &NoRTTIFields,
                                                             &GameObject::s_RTTI);
CRTTIGameScript<TestExperienceBadges> TestExperienceBadges::s_RTTI("TestExperienceBadges", 0x7E1148, &NoRTTIFields,
                                                                   &GameObject::s_RTTI);

void TestExperienceBadges::OnPlayerBombed() {
  ++bombed;
  LogRaceEvent("player bombed");
}

}  // namespace kelvo_test
