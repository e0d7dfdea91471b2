/*
 * Defines the single class record AnimGraphTestRider::GetRTTI returns, with ModelObject's record
 * as its parent.
 */
#include "tests/race/Quad/RiderLevelFixture.h"

namespace quad_test {

CRTTIGameScript<AnimGraphTestRider> AnimGraphTestRider::s_RTTI("AnimGraphTestRider", 0x2FC31, &NoRTTIFields,
                                                               &ModelObject::s_RTTI);

}  // namespace quad_test
