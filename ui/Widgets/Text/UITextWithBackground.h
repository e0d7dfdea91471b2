#pragma once
// A text that tells the elements framing it (their names given by the
// layout's "NotifyTarget_" properties) whenever its text changes, so a
// background sized to it follows. Also the engine's rich text under the
// game's own class name.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"

class IUITextNotificationListener;

class UITextWithBackground : public IUIText, public IUISerializableObject {
 public:
  static constexpr int kClassId = 0x2006F;
  static CRTTIGameScript<UITextWithBackground> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  bool SetObjectProperty(const char* name, const char* value) override;
  void OnInit() override;
  void SetText(const char* text) override;
  void SetTextExplicit(const wchar_t* text) override;
  void SaveObjectFields(IUIBinaryStream& stream) const override;
  void LoadObjectFields(IUIBinaryStream& stream) override;

  const std::vector<std::string>& GetNotifyTargetNames() const { return m_NotifyTargets; }
  const std::vector<IUITextNotificationListener*>& GetListeners() const { return m_NotifyItems; }

 private:
  void NotifyListeners();

  std::vector<std::string> m_NotifyTargets;
  std::vector<IUITextNotificationListener*> m_NotifyItems;
};

class UIHtml : public IUIHtml {
 public:
  static constexpr int kClassId = 0x20053;
  static CRTTIGameScript<UIHtml> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
