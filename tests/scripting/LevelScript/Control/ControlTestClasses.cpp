#include "ControlTestClasses.h"

namespace control_test {

CRTTIGameScript<AIDouble> AIDouble::s_RTTI("AIDouble", 0x2F9D1, &AIDouble::RegisterFields, &GameObject::s_RTTI);
CRTTIGameScript<AIGroupDouble> AIGroupDouble::s_RTTI("AIGroupDouble", 0x2F9D2, &AIGroupDouble::RegisterFields,
                                                     &GameObject::s_RTTI);

void AIDouble::RegisterFields() {
  RTTIFields<AIDouble> fields(s_RTTI);
  for (CRTTI* face : {&INewAI::s_RTTI, &IFreezable::s_RTTI, &IObjCount::s_RTTI, &IDestroyTarget::s_RTTI}) {
    fields.Interface(*face);
  }
}

void AIGroupDouble::RegisterFields() { RTTIFields<AIGroupDouble>(s_RTTI).Interface(IAIGroup::s_RTTI); }

}  // namespace control_test
