/*
 * Copies each report into one shared list that grows until Clear, with a null condition or message
 * stored as empty text.
 */
#include "platform/engine/core/validator.h"

#include "platform/engine/core/gs_object.h"

void CValidator::Report(int severity, const IGSObject* object, const char* condition, const char* message) {
  reports_.push_back(SReport{severity, object ? object->GetID() : 0, condition ? condition : "", message ? message : ""});
}

namespace engine {

CValidator& GetValidator() {
  static CValidator validator;
  return validator;
}

}  // namespace engine
