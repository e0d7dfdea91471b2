#pragma once
// One row of a network results table: the rich-text row template with three
// text cells ("T_0".."T_2") and two icons ("I_0", "I_1"). The results screens
// may set the process-wide current template (their column widths in place of
// the "%0s%".."%4s%" markers) and initialise their rows again, then fill the
// cells by the ids the row keeps.

#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_field_stream.h"

class UINetHtmlResult : public IUIHtml, public IUISerializableObject {
 public:
  static constexpr int kClassId = 0x22012;
  static CRTTIGameScript<UINetHtmlResult> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static const std::wstring& RowTemplate();
  static const std::wstring& GetCurrentRowTemplate();
  static void SetCurrentRowTemplate(const std::wstring& row);

  void OnCreate() override {}
  void OnInit() override;
  void SaveObjectFields(IUIBinaryStream& stream) const override { (void)stream; }
  void LoadObjectFields(IUIBinaryStream& stream) override { (void)stream; }

  std::vector<int> m_TextElementIds;
  std::vector<int> m_ImageElementIds;
};
