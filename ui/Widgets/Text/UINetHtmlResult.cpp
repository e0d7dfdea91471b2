/*
 * Builds a results row by loading the shared template as rich text and keeping the ids of its
 * cells. The template is one process-wide string, so setting it changes no existing row until that
 * row's OnInit runs again.
 */
#include "ui/Widgets/Text/UINetHtmlResult.h"

#include "platform/filesystem/utf8.h"

CRTTIGameScript<UINetHtmlResult> UINetHtmlResult::s_RTTI("UINetHtmlResult", UINetHtmlResult::kClassId, &NoRTTIFields,
                                                         IUIHtml::GetNativeClass());

namespace {

std::wstring& CurrentRow() {
  // Copied from RowTemplate on first use, so the default text stays intact whatever is set later.
  static std::wstring row = UINetHtmlResult::RowTemplate();
  return row;
}

}  // namespace

const std::wstring& UINetHtmlResult::RowTemplate() {
  static const std::wstring row =
      L"<table width=\"100%\"><tr><td width=\"%0s%\" align=\"center\"><img width=\"22\" height=\"22\" id=\"I_0\" "
      L"style=\"aspect:hold_aspect_x\"></td><td width=\"%1s%\">T_0</td><td width=\"%2s%\" align=\"center\">T_1</td>"
      L"<td width=\"%3s%\" align=\"center\">T_2</td><td width=\"%4s%\" align=\"center\"><img width=\"16\" "
      L"height=\"16\" id=\"I_1\" style=\"aspect:hold_aspect_x\"></td></tr></table>";
  return row;
}

const std::wstring& UINetHtmlResult::GetCurrentRowTemplate() { return CurrentRow(); }

void UINetHtmlResult::SetCurrentRowTemplate(const std::wstring& row) { CurrentRow() = row; }

void UINetHtmlResult::OnInit() {
  std::string source;
  fs::utf8::encode_strict(CurrentRow(), source);
  SetSourceString(source.c_str(), true);
  // Ids from an earlier init are dropped, because the new source is registered afresh below. Slot
  // i belongs to cell T_i, and in the image list to I_i.
  m_TextElementIds.assign(3, -1);
  m_ImageElementIds.assign(2, -1);
  const wchar_t* texts[] = {L"T_0", L"T_1", L"T_2"};
  for (size_t i = 0; i < 3; ++i) m_TextElementIds[i] = RegisterTextElement(texts[i]);
  const char* images[] = {"I_0", "I_1"};
  for (size_t i = 0; i < 2; ++i) m_ImageElementIds[i] = RegisterImageElement(images[i]);
}
