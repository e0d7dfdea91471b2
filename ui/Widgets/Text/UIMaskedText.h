#pragma once
// A text masked by another element that may move: it follows the mask each
// time its owner's code runs its post-update; it never registers for the
// engine's frames itself.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_field_stream.h"

class UIMaskedText : public IUIText, public IUISerializableObject {
 public:
  static CRTTIGameScript<UIMaskedText> s_RTTI;
  static constexpr int kClassId = 0x2004F;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool SetObjectProperty(const char* name, const char* value) override;
  void OnInit() override;
  void OnPostUpdate() override;
  // No fields of its own.
  void SaveObjectFields(IUIBinaryStream& stream) const override { (void)stream; }
  void LoadObjectFields(IUIBinaryStream& stream) override { (void)stream; }

 private:
  IUIElement* Source(int id) const;

  std::string m_MaskSource;
  std::string m_MaskSource2;
  int m_SourceId = 0;
  int m_Source2Id = 0;
};
