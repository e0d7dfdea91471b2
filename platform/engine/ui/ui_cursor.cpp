/*
 * Gives the cursor class its reflection record, based on IUIImage's and carrying a factory; a
 * namespace-scope constant fetches the record during static initialisation, so it is built at
 * load.
 */
#include "platform/engine/ui/ui_cursor.h"

#include "platform/engine/core/rtti.h"

namespace {

constexpr int kUICursorClassId = 0x10076;

[[maybe_unused]] const CRTTI* const kUICursorRecordAtLoad = IUICursor::GetNativeClass();

CRTTIObject* CreateUICursor() { return new IUICursor; }

}  // namespace

CRTTI* IUICursor::GetNativeClass() {
  static CRTTI record("IUICursor", kUICursorClassId, nullptr, IUIImage::GetNativeClass(), nullptr, nullptr, false,
                      false, static_cast<int>(sizeof(IUICursor)), &CreateUICursor);
  return &record;
}
CRTTI* IUICursor::GetRTTI() const { return GetNativeClass(); }
