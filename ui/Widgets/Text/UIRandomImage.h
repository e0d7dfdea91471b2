#pragma once
// The menus' hand-drawn look: an image showing one frame of a multi-frame
// texture that, while its owning control is focused, selected or has a
// hovered arrow, shifts by a few pixels and switches frames at random
// intervals. It can fit itself (or the text it frames) to a reference
// element and follow a mask element.

#include <cstdint>
#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_field_stream.h"
#include "ui/Widgets/Text/IUITextNotificationListener.h"

class IUIElementControl;
class UIButton;
class UIOptionTextSelect;
class UIOptionSlider;
struct RandomImageTables;

class UIRandomImage : public IUIImage, public IUISerializableObject, public IUITextNotificationListener {
 public:
  static CRTTIGameScript<UIRandomImage> s_RTTI;
  static constexpr int kClassId = 0x2006A;
  static constexpr uint8_t kNoFrame = 0xFF;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The process-wide jitter amplitudes, in pixels per unit of offset.
  static float GetJitterX();
  static float GetJitterY();

  bool SetObjectProperty(const char* name, const char* value) override;
  void SetObjectProperties(const SProperties& properties) override;
  void OnCreate() override;
  void OnInit() override;
  void OnActivateOnModule() override;
  void OnPostUpdate() override;
  void OnTextChanged() override { AutoAdjustSize(0.0f); }
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  uint8_t PickFrame(uint8_t previous);
  void AutoAdjustSize(float extraWidth);
  IUIElement* GetMaskElement() const;
  // The frame this image shows under its current owner; kNoFrame before its
  // first frame ran.
  uint8_t GetFrame() const;

  uint8_t GetNumTextures() const { return m_NumTextures; }
  uint8_t GetChangePercent() const { return m_ChangePercent; }
  uint8_t GetWidthAdjust() const { return m_WidthAdjust; }
  uint8_t GetHeightAdjust() const { return m_HeightAdjust; }

 private:
  RandomImageTables* Tables() const;
  IUIElement* Sibling(int id) const;
  void RefreshOwner();
  float OpacityFactor() const;
  bool ArrowHighlighted() const;
  bool Randomizing() const;

  std::string m_MaskPosItem;
  int m_MaskId = 0;
  uint8_t m_NumTextures = 1;
  uint8_t m_ChangePercent = 0;
  bool m_RandomizeOnSelect = false;
  bool m_RandomizeOnFocus = false;
  bool m_CenterWhileIdle = true;
  bool m_bAutoAdjustWidth = false;
  bool m_bAutoAdjustHeight = false;
  bool m_bAutoAdjustSizeToMe = false;
  bool m_bUseOpacityChange = true;
  bool m_bMaskResolved = false;
  int m_SizeReferenceElementId = 0;
  std::string m_SizeReferenceId;
  uint8_t m_WidthAdjust = 10;
  uint8_t m_HeightAdjust = 5;
  float m_fNextTextureStrideY = 0.0f;
  float m_fNextTextureStrideX = 0.0f;
  float m_fRandomizeMulFactor = 1.0f;

  // The owner as last seen, with its casts, so a frame walks no casts.
  const IUIElementControl* m_Owner = nullptr;
  int m_OwnerId = 0;
  int m_OwnerType = 0;
  UIButton* m_OwnerButton = nullptr;
  UIOptionTextSelect* m_OwnerSelect = nullptr;
  UIOptionSlider* m_OwnerSlider = nullptr;
};
