/*
 * Gives the class its runtime type record and keeps its shader matrices and texture part as plain
 * values. The record is built once, on the first GetNativeClass call, and the constant below makes
 * such a call while the library loads.
 */
#include "platform/engine/ui/ui_advanced_image.h"

#include "platform/engine/core/rtti.h"

namespace {

constexpr int kUIImageAdvancedTextureClassId = 0x1007C;

[[maybe_unused]] const CRTTI* const kUIImageAdvancedTextureRecordAtLoad = IUIImageAdvancedTexture::GetNativeClass();

CRTTIObject* CreateUIImageAdvancedTexture() { return new IUIImageAdvancedTexture; }

}  // namespace

CRTTI* IUIImageAdvancedTexture::GetNativeClass() {
  static CRTTI record("IUIImageAdvancedTexture", kUIImageAdvancedTextureClassId, nullptr, IUIImage::GetNativeClass(),
                      nullptr, nullptr, false, false, static_cast<int>(sizeof(IUIImageAdvancedTexture)),
                      &CreateUIImageAdvancedTexture);
  return &record;
}
CRTTI* IUIImageAdvancedTexture::GetRTTI() const { return GetNativeClass(); }

IUIImageAdvancedTexture::Matrix IUIImageAdvancedTexture::Identity() {
  return {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
}

IUIImageAdvancedTexture::Matrix IUIImageAdvancedTexture::GetMatrixConst(int index) const {
  // A find adds no entry for an unset index, where operator[] would store sixteen zeros.
  const auto found = matrices_.find(index);
  return found == matrices_.end() ? Identity() : found->second;
}

void IUIImageAdvancedTexture::CopyUIState(const IUIElement& from) {
  IUIImage::CopyUIState(from);
  // From another kind of element just the base state is copied. Otherwise the whole matrix map is
  // replaced, so indices set only on this image are lost.
  if (const auto* image = dynamic_cast<const IUIImageAdvancedTexture*>(&from)) {
    matrices_ = image->matrices_;
    coords_ = image->coords_;
  }
}
