/*
 * Turns the current objective or the level's log into list rows, one row for each wrapped line of
 * text. Both screens supply their rows through GetListEntries, which measures with a probe row's
 * text presenter and reads the matching manager from the active module. Their close hint is
 * rebuilt on Show from the action bound at that moment. The log screen also registers itself with
 * LogsManager in OnInit, refills itself when an entry arrives while it is visible, and withdraws
 * in OnDestroy.
 */
#include "games/RoriRUR/Game/Menu/InGame/MenuLogs.h"

#include <string>
#include <vector>

#include "foundation/TextUtils.h"
#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Input/InputActions.h"
#include "games/RoriRUR/Game/Modules/BrimelModule.h"
#include "games/RoriRUR/Game/Objectives/Objective.h"
#include "games/RoriRUR/Game/Objectives/ObjectivesManager.h"
#include "platform/engine/services/tools.h"
#include "platform/engine/ui/ui_classes.h"
#include "platform/engine/ui/ui_element.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Lists/UIListBox.h"

CRTTIGameScript<MenuObjectives> MenuObjectives::s_RTTI("MenuObjectives", MenuObjectives::kClassId, &NoRTTIFields,
                                                       &MenuBreakGameWithListBase::s_RTTI);
CRTTIGameScript<MenuLogs> MenuLogs::s_RTTI("MenuLogs", MenuLogs::kClassId, &NoRTTIFields,
                                           &MenuBreakGameWithListBase::s_RTTI);

namespace {

constexpr const char* kExitHintName = "T_Text";
constexpr const char* kScreenshotName = "I_Screenshot";

BrimelModule* BreakMenuModule() { return dynamic_cast<BrimelModule*>(g_BrimelGameState.activeGameModule); }

// The text broken into the lines the row's text takes.
std::vector<std::wstring> RowLines(const IUIText* presenter, const std::wstring& text) {
  // The presenter is used unchecked: both GetListEntries methods return before this point when the
  // probe row has none.
  std::vector<std::wstring> lines;
  presenter->GetTextLines(lines, text, -1.0f, true, true);
  return lines;
}

}  // namespace

std::wstring BuildBreakMenuExitHint(const InputAction* closeAction) {
  const qrv::wstring keyName = closeAction ? closeAction->GetDisplayText() : qrv::wstring();
  std::wstring backPart;
  // A missing action and a negative device number both lead to Escape's name in single quotes; any
  // other device gets the pad glyph. If the tools give no name, the quotes stand empty.
  if (!closeAction || closeAction->GetDevice() < 0) {
    const qrv::wstring escape = g_pTools ? g_pTools->GetKeyName(MenuBreakGameBase::kKeyEscape) : qrv::wstring();
    backPart = L"'" + std::wstring(escape.c_str() ? escape.c_str() : L"") + L"'";
  } else {
    backPart = MenuBreakGameBase::Translated("&[B]&");
  }
  const std::wstring text = MenuBreakGameBase::Translated("&MenuObjectives_ExitHint&");
  // The order of arguments matters to the translated template: the close key comes first, the way
  // back second.
  const qrv::wstring hint =
      ReplaceTextArguments2(qrv::wstring(text.c_str()), keyName, qrv::wstring(backPart.c_str()));
  return hint.c_str() ? hint.c_str() : L"";
}

// ---- objectives ------------------------------------------------------------------------------

MenuObjectives::MenuObjectives() { m_bShowCursor = true; }

void MenuObjectives::OnInit() {
  MenuBreakGameWithListBase::OnInit();
  m_ExitHintText = dynamic_cast<IUIText*>(FindElement(kExitHintName, true));
  SetupListMask(dynamic_cast<IUIImage*>(FindElement(kScreenshotName, true)));
}

void MenuObjectives::Show(void* data) {
  MenuBreakGameWithListBase::Show(data);
  RegisterMouseButtonRequest();
  CaptureMouse();
  // Looked up on each Show, so the hint follows the binding of that moment. With no action found,
  // the previous hint text stays.
  m_CloseAction = GameAction(kCloseAction);
  if (m_ExitHintText && m_CloseAction) m_ExitHintText->SetTextExplicit(BuildBreakMenuExitHint(m_CloseAction).c_str());
}

// Returns false when there is no presenter, module, objective or text, leaving entries untouched.
// The rows are allocated here and handed over through entries; this class keeps no pointer to
// them.
bool MenuObjectives::GetListEntries(UIButton* probeRow, std::vector<SpriteTextInfo*>& entries) {
  IUIText* presenter = probeRow ? probeRow->FindTextPresenter(0, true) : nullptr;
  BrimelModule* module = BreakMenuModule();
  if (!presenter || !module) return false;
  auto* manager = dynamic_cast<ObjectivesManager*>(module->GetObjectivesManager());
  const Objective* objective = manager ? manager->GetCurrentObjective() : nullptr;
  if (!objective) return false;
  const ObjectiveTextInfo info(objective->GetTextId(), objective->IsAccomplished());
  if (info.m_Text.empty()) return false;
  // Objectives name their text by its bare key.
  const std::string key = info.m_Text.find('&') == std::string::npos ? "&" + info.m_Text + "&" : info.m_Text;
  // A bare key such as OBJ_1 has become &OBJ_1& by now, while a text with an ampersand anywhere in
  // it was passed on as it stood.
  const std::wstring translated = Translated(key.c_str());
  // All rows of one objective share its state. Done rows are grey and open ones white;
  // m_DoneOpacity starts at 1, so by default the colour alone tells them apart.
  for (const std::wstring& line : RowLines(presenter, translated)) {
    entries.push_back(new SpriteTextInfo(line, info.m_Flag ? m_DoneOpacity : 1.0f,
                                         info.m_Flag ? m_DoneColour : m_NormalColour, info.m_Flag));
  }
  return true;
}

void MenuObjectives::FillList() {
  MenuBreakGameWithListBase::FillList();
  if (m_ListBox && m_ListBox->GetCount() > 0) {
    // The rows are text to read, not choices, so none stays selected and the view starts at the
    // first one.
    m_ListBox->SetSelected(-1);
    m_ListBox->ScrollToItem(0, false);
  }
}

// ---- logs ------------------------------------------------------------------------------------

MenuLogs::MenuLogs() { m_bShowCursor = true; }

void MenuLogs::OnInit() {
  MenuBreakGameWithListBase::OnInit();
  m_ExitHintText = dynamic_cast<IUIText*>(FindElement(kExitHintName, true));
  SetupListMask(dynamic_cast<IUIImage*>(FindElement(kScreenshotName, true)));
  // LogsManager holds this raw pointer, which is why OnDestroy has to take it back.
  LogsManager::SetMenuCallback(this);
}

void MenuLogs::OnDestroy() {
  // The slot is cleared only if it still points here, so a screen that registered later keeps its
  // callback.
  if (LogsManager::GetMenuCallback() == this) LogsManager::SetMenuCallback(nullptr);
  MenuBreakGameWithListBase::OnDestroy();
}

void MenuLogs::Show(void* data) {
  MenuBreakGameWithListBase::Show(data);
  m_CloseAction = GameAction(kCloseAction);
  if (m_ExitHintText && m_CloseAction) m_ExitHintText->SetTextExplicit(BuildBreakMenuExitHint(m_CloseAction).c_str());
}

// Items without text or without wrapped lines are skipped. Unlike the objective's version, this
// returns true for an empty log too, as long as the presenter and the manager exist.
bool MenuLogs::GetListEntries(UIButton* probeRow, std::vector<SpriteTextInfo*>& entries) {
  IUIText* presenter = probeRow ? probeRow->FindTextPresenter(0, true) : nullptr;
  BrimelModule* module = BreakMenuModule();
  auto* logs = module ? dynamic_cast<LogsManager*>(module->GetLogsManager()) : nullptr;
  if (!presenter || !logs) return false;
  for (const auto& item : logs->GetItems()) {
    if (!item || item->m_Text.empty()) continue;
    const std::vector<std::wstring> lines = RowLines(presenter, item->m_Text);
    if (lines.empty()) continue;
    // The blank row is added before an item, once its lines are known, so a skipped item leaves no
    // double gap and the log doesn't end with one. Two items of 2 and 1 lines give 4 rows.
    if (!entries.empty() && m_SeparateEntries) entries.push_back(new SpriteTextInfo(L""));
    for (const std::wstring& line : lines) {
      entries.push_back(new SpriteTextInfo(line, item->m_Scale, item->m_Colour, false));
    }
  }
  return true;
}

void MenuLogs::OnFrameEndFillList() {
  // The last index is the count less one; the test for an empty list keeps it from becoming -1.
  if (m_ListBox && m_ListBox->GetCount() > 0) m_ListBox->ScrollToItem(m_ListBox->GetCount() - 1, false);
}

void MenuLogs::OnLogAdded() {
  // A hidden menu ignores the entry. A visible one rebuilds the whole list instead of appending,
  // so wrapping and separators come from the same code as on opening.
  if (!IsActuallyVisible()) return;
  FillList();
  OnListShown();
}
