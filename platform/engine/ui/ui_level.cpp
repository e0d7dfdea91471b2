/*
 * Registers the UI-only level class with the runtime type system while static objects are set up,
 * giving it a factory that allocates a CUILevel.
 */
#include "platform/engine/ui/ui_level.h"

#include "platform/engine/core/rtti.h"

namespace {
CRTTIObject* CreateUILevel() { return new CUILevel; }
[[maybe_unused]] const CRTTI* const kUILevelRecordAtLoad = CUILevel::GetNativeClass();
}  // namespace

CRTTI* CUILevel::GetNativeClass() {
  static CRTTI record("UILevel", kClassId, nullptr, nullptr, ILevel::GetNativeClass(), nullptr, false, false,
                      static_cast<int>(sizeof(CUILevel)), &CreateUILevel);
  return &record;
}
