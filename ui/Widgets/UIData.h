#pragma once
// Values that travel with a widget, an option or a shown screen. A receiver
// finds out what it got by dynamic cast to the holder it expects. Whoever
// holds a holder that answers IsAutoDelete owns it and deletes it with
// itself or when another replaces it.

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/ChangeFlag.h"
#include "foundation/qrv_string.h"
#include "platform/engine/core/rtti.h"

// The changed flag (ChangeFlag) is raised by level descriptions so the
// screens showing them redraw.
class IUIData : public virtual ChangeFlag {
 public:
  ~IUIData() override = default;
  virtual void SetAutoDelete(bool autoDelete) { m_bAutoDelete = autoDelete; }
  virtual bool IsAutoDelete() const { return m_bAutoDelete; }

 protected:
  bool m_bAutoDelete = false;
};

// Deletes the holder when it belongs to whoever lets go of it.
inline void ReleaseUIData(IUIData* data) {
  if (data && data->IsAutoDelete()) delete data;
}

// The plain value holders always belong to their holder: make them on the heap.
class UIDataInt : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit UIDataInt(int32_t value = 0) : m_Value(value) {}
  bool IsAutoDelete() const override { return true; }
  int32_t m_Value;
};

class UIDataBool : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit UIDataBool(bool value = false) : m_Value(value) {}
  bool IsAutoDelete() const override { return true; }
  bool m_Value;
};

// Points at a reflected object owned elsewhere; never deletes it.
class UIDataRTTIObject : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit UIDataRTTIObject(CRTTIObject* object = nullptr) : m_pObject(object) {}
  CRTTIObject* m_pObject;
};

class UIDataString : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit UIDataString(const char* value = "") : m_Value(value ? value : "") {}
  bool IsAutoDelete() const override { return true; }
  qrv::string m_Value;
};

// An untyped block. An owned block must come from AllocateBlock: it is freed
// as raw memory, its contents' destructors never run, so only plain records
// belong in it.
class UIDataVoid : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  static void* AllocateBlock(size_t size);
  static void FreeBlock(void* block);
  explicit UIDataVoid(void* pointer = nullptr, bool ownsBlock = false) : m_pData(pointer), m_bOwnsBlock(ownsBlock) {}
  ~UIDataVoid() override;
  UIDataVoid(const UIDataVoid&) = delete;
  UIDataVoid& operator=(const UIDataVoid&) = delete;
  void* m_pData;
  bool m_bOwnsBlock;
};

class UIDataULongLong : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit UIDataULongLong(uint64_t value = 0) : m_Value(value) {}
  bool IsAutoDelete() const override { return true; }
  uint64_t m_Value;
};

class UIDataWString : public CRTTIObject, public IUIData {
 public:
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit UIDataWString(const wchar_t* value = L"") : m_Value(value ? value : L"") {}
  bool IsAutoDelete() const override { return true; }
  qrv::wstring m_Value;
};
