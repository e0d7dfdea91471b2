/*
 * Gives each value holder its runtime class object and manages the raw blocks of UIDataVoid. The
 * class objects are local to this unit and reached through GetNativeClass, which GetRTTI also
 * returns.
 */
#include "ui/Widgets/UIData.h"

#include <new>

#include "games/GameEngine/ClassRegistration.h"

namespace {
CRTTINative<UIDataInt> s_IntRTTI("UIDataInt", 0x20071, &NoRTTIFields, nullptr);
CRTTINative<UIDataBool> s_BoolRTTI("UIDataBool", 0x20072, &NoRTTIFields, nullptr);
CRTTINative<UIDataRTTIObject> s_RTTIObjectRTTI("UIDataRTTIObject", 0x20073, &NoRTTIFields, nullptr);
CRTTINative<UIDataString> s_StringRTTI("UIDataString", 0x20074, &NoRTTIFields, nullptr);
CRTTINative<UIDataVoid> s_VoidRTTI("UIDataVoid", 0x20075, &NoRTTIFields, nullptr);
CRTTINative<UIDataULongLong> s_ULongLongRTTI("UIDataULongLong", 0x20076, &NoRTTIFields, nullptr);
CRTTINative<UIDataWString> s_WStringRTTI("UIDataWString", 0x20077, &NoRTTIFields, nullptr);
}  // namespace

CRTTI* UIDataInt::GetNativeClass() { return &s_IntRTTI; }
CRTTI* UIDataBool::GetNativeClass() { return &s_BoolRTTI; }
CRTTI* UIDataRTTIObject::GetNativeClass() { return &s_RTTIObjectRTTI; }
CRTTI* UIDataString::GetNativeClass() { return &s_StringRTTI; }
CRTTI* UIDataVoid::GetNativeClass() { return &s_VoidRTTI; }
CRTTI* UIDataULongLong::GetNativeClass() { return &s_ULongLongRTTI; }
CRTTI* UIDataWString::GetNativeClass() { return &s_WStringRTTI; }

// Raw storage in and out through the same pair, so freeing a block never
// depends on the type it was filled with.
void* UIDataVoid::AllocateBlock(size_t size) { return ::operator new(size == 0 ? 1 : size); }
void UIDataVoid::FreeBlock(void* block) { ::operator delete(block); }

// Owning the block is separate from IsAutoDelete, which concerns the holder itself. The pointer
// freed is the one m_pData holds now, so replacing it while m_bOwnsBlock is set passes the new
// block to this destructor and leaves the old one to the caller.
UIDataVoid::~UIDataVoid() {
  if (m_bOwnsBlock) FreeBlock(m_pData);
}
