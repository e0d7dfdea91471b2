#include "ModeWidgetTestClasses.h"

#include <algorithm>

#include "RaceModeTestClasses.h"

namespace kelvo_test {

CRTTIGameScript<TestToggledWidget> TestToggledWidget::s_RTTI("TestToggledWidget", 0x7E1143, &NoRTTIFields,
                                                             &GameObject::s_RTTI);
CRTTIGameScript<TestDetonatorWidget> TestDetonatorWidget::s_RTTI("TestDetonatorWidget", 0x7E1145, &NoRTTIFields,
                                                                 &GameObject::s_RTTI);
CRTTIGameScript<TestBombIcon> TestBombIcon::s_RTTI("TestBombIcon", 0x7E1146, &NoRTTIFields, &GameObject::s_RTTI);
CRTTIGameScript<TestExperienceBadges> TestExperienceBadges::s_RTTI("TestExperienceBadges", 0x7E1148, &NoRTTIFields,
                                                                   &GameObject::s_RTTI);

namespace {
std::string NarrowLabel(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}
}  // namespace

void TestDetonatorWidget::ShowLine(int line, const std::wstring& text) {
  const auto found = lines.find(line);
  if (line == 4) messages.push_back(text);
  if (found != lines.end() && found->second == text) return;
  lines[line] = text;
  // The status line changes often; the others are the race's story.
  if (line != 2) LogRaceEvent("line " + std::to_string(line) + " " + NarrowLabel(text));
}

void TestDetonatorWidget::HideLine(int line) { lines.erase(line); }

void TestExperienceBadges::OnPlayerBombed() {
  ++bombed;
  LogRaceEvent("player bombed");
}

}  // namespace kelvo_test
