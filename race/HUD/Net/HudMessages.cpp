/*
 * Keeps timed lines of text for the HUD and shows subtitles in an info window. AddMessage clears
 * the previous message, splits the new one and passes each line to AddLine, which runs Update;
 * Update ages the items and then lets UpdateVisibility decide whether the component shows.
 * HudMessageList overrides that last step to paint its rows and report whether an item is still
 * readable. Deleted items leave null entries behind, so loops over the list must expect nulls. The
 * subtitles share none of this timing: they stay until hidden.
 */
#include "race/HUD/Net/HudMessages.h"

#include "foundation/ConfigScriptParser.h"
#include "ui/Widgets/Lists/UIListBox.h"
#include "ui/Widgets/Controls/UIButton.h"
#include "ui/Widgets/Text/UIInfoWindow.h"

CRTTIGameScript<HudMessages> HudMessages::s_RTTI("HudMessages", HudMessages::kClassId, &NoRTTIFields,
                                                 &HUDComponent::s_RTTI);
CRTTIGameScript<HudMessageList> HudMessageList::s_RTTI("HudMessageList", HudMessageList::kClassId, &NoRTTIFields,
                                                       &HudMessages::s_RTTI);
CRTTIGameScript<HudIngameSubtitles> HudIngameSubtitles::s_RTTI("HudIngameSubtitles", HudIngameSubtitles::kClassId,
                                                               &NoRTTIFields, &HUDComponent::s_RTTI);
namespace {
const CRTTIVoidMethod g_HudMessagesUpdate(&HudMessages::s_RTTI, "Update",
                                          &ScriptMethod<HudMessages, &HudMessages::Update>);
const vec3 kWhite(1.0f, 1.0f, 1.0f);
}  // namespace

// ---- one line ----

void HudMessagesItem::Clear() {
  m_Text.clear();
  m_Colour = vec3(0.0f, 0.0f, 0.0f);
  m_Time = 0.0f;
  m_Expired = false;
  m_FadeStart = -1.0f;
  m_FadeDuration = -1.0f;
}

void HudMessagesItem::Restart(float time) {
  m_Expired = false;
  m_Time = time;
  m_FadeStart = -1.0f;
  m_FadeDuration = -1.0f;
}

// With 15 seconds of display and 2 of fade, an item stamped 100 starts fading after 113. If the
// first update past that comes at 113.5, SetEndFromFade moves the stamp to 100.5, so it expires
// after 115.5 and the fade gets its full 2 seconds.
void HudMessagesItem::Update(float now, float displayTime, float fadeTime) {
  if (now - displayTime > m_Time) {
    Expire();
  } else if (now - displayTime + fadeTime > m_Time && !IsFading()) {
    StartFade(now, fadeTime);
    SetEndFromFade(displayTime);
  } else if (now < m_Time) {
    // The clock went back (a level restarted under the list).
    Expire();
  }
}

// Falls in a straight line from 1: one second into a two-second fade gives 0.5. Outside a fade, or
// with no duration to divide by, the line is opaque.
float HudMessagesItem::GetAlpha(float now) const {
  if (!IsFading() || m_FadeDuration <= 0.0f) return 1.0f;
  return 1.0f - (now - m_FadeStart) / m_FadeDuration;
}

// ---- the list ----

HudMessages::~HudMessages() {
  for (HudMessagesItem* item : m_Items) delete item;
}

void HudMessages::OnDestroy() {
  DeleteAll();
  HUDComponent::OnDestroy();
}

void HudMessages::Refresh() {
  // Items age only while the component is visible; a hidden list is brought up to date by the
  // Update call in AddLine.
  if (IsVisible()) Update();
}

void HudMessages::AddMessage(const std::wstring& text, const vec3& colour) {
  std::vector<std::wstring> lines;
  SplitLines(text, lines, false);
  // A text that yields no lines leaves the previous message in place.
  if (lines.empty()) return;
  for (HudMessagesItem* item : m_Items) {
    if (item) item->Expire();
  }
  // The old items are expired and the view refreshed before they are deleted, so the chat list
  // blanks their rows first.
  UpdateVisibility(false);
  DeleteAll();
  for (const std::wstring& line : lines) AddLine(line, colour);
}

// Removes items from the newest backwards, up to and including the first expired one it meets.
// Going backwards keeps the remaining indices right after an erase, and the expired flag is read
// before Restart clears it.
void HudMessages::DiscardItems() {
  const float now = Now();
  for (size_t i = m_Items.size(); i-- > 0;) {
    HudMessagesItem* item = m_Items[i];
    if (!item) continue;
    const bool expired = item->IsExpired();
    item->Restart(now);
    delete item;
    m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
    if (expired) break;
  }
  Update();
}

void HudMessages::Update() {
  UpdateItems();
  UpdateVisibility(false);
}

void HudMessages::SplitLines(const std::wstring& text, std::vector<std::wstring>& lines, bool wrap) {
  (void)wrap;
  lines.clear();
  if (!text.empty()) lines.push_back(text);
}

void HudMessages::AddLine(const std::wstring& line, const vec3& colour) {
  // Null entries count towards the limit too. With six entries, single-line messages land at 0, 1
  // and so on up to 5; from then on the front entry is dropped and the new line stays last.
  if (static_cast<int>(m_Items.size()) >= m_MaxItems && !m_Items.empty()) {
    delete m_Items.front();
    m_Items.erase(m_Items.begin());
  }
  m_Items.push_back(new HudMessagesItem(line, colour, Now()));
  Update();
}

void HudMessages::UpdateItems() {
  // A display time of zero or less switches ageing off, so lines stay until they are replaced or
  // discarded.
  if (m_DisplayTime <= 0.0f) return;
  const float now = Now();
  for (HudMessagesItem* item : m_Items) {
    if (item) item->Update(now, m_DisplayTime, m_FadeTime);
  }
}

// Update passes false, so the component hides unless an override raises the value before calling
// this.
bool HudMessages::UpdateVisibility(bool visible) {
  if (visible != IsVisible()) {
    if (visible) {
      ShowComponent();
    } else {
      Hide();
    }
  }
  return visible;
}

void HudMessages::DeleteAll() {
  for (HudMessagesItem*& item : m_Items) {
    // Nulling the entry keeps the destructor from deleting the item a second time after OnDestroy.
    delete item;
    item = nullptr;
  }
}

void HudMessages::AddMessageText(const char* text) { AddMessage(ScriptAnsiToWide(text ? text : ""), kWhite); }

// ---- the chat rows ----

void HudMessageList::OnInit() {
  m_ListBox = BindElement<UIListBox>("ID_LIST_BOX");
  if (m_ListBox) {
    m_ListBox->SetVisibleRowCount(m_MaxItems, false);
    m_ListBox->SetCanFocus(false);
    // One row is made for each possible item, because UpdateVisibility uses an item's index as its
    // row index.
    for (int i = 0; i < m_MaxItems; ++i) {
      if (UIButton* row = m_ListBox->CreateItem(UIListBox::kDefaultTemplate, "", nullptr)) m_ListBox->InsertItem(row, 1, 0);
    }
    UIButton* first = m_ListBox->GetItem(0);
    m_RowText = first ? first->FindTextPresenter(0, true) : nullptr;
  }
  HudMessages::OnInit();
}

void HudMessageList::SplitLines(const std::wstring& text, std::vector<std::wstring>& lines, bool wrap) {
  lines.clear();
  // Wrapping measures against the text of the first row; AddMessage does not ask for it, so its
  // messages stay in one piece.
  if (wrap && m_RowText) m_RowText->GetTextLines(lines, text, -1.0f, true, true);
  if (lines.empty() && !text.empty()) lines.push_back(text);
}

bool HudMessageList::UpdateVisibility(bool visible) {
  if (m_ListBox) {
    const float now = Now();
    for (size_t i = 0; i < m_Items.size(); ++i) {
      UIButton* row = m_ListBox->GetItem(static_cast<int>(i));
      IUIText* text = row ? row->FindTextPresenter(0, true) : nullptr;
      if (!text) continue;
      const HudMessagesItem* item = m_Items[i];
      if (item && item->IsShown()) {
        const vec3& c = item->GetColour();
        text->SetTextExplicit(item->GetText().c_str());
        text->SetTextColor(vec4(c.x, c.y, c.z, item->GetAlpha(now)));
        // One readable item is enough to keep the whole list visible.
        visible = true;
      } else {
        text->ClearText();
      }
    }
  }
  return HudMessages::UpdateVisibility(visible);
}

// ---- subtitles ----

void HudIngameSubtitles::OnCreate() {
  HUDComponent::OnCreate();
  // Dialogue pauses with the game.
  SetIgnoresSuspend(false);
}

void HudIngameSubtitles::OnInit() {
  m_InfoWindow = BindElement<UIInfoWindow>("UiMain");
  // The background is looked up only when the info window exists, so a layout without the window
  // has neither.
  m_Background = m_InfoWindow ? BindElement<IUIImage>("I_Background") : nullptr;
  if (m_InfoWindow) UIInfoWindow::JumpToEndHide(m_InfoWindow);
  HUDComponent::OnInit();
}

void HudIngameSubtitles::ShowSubtitle(const std::wstring& text, bool showBackground) {
  SetSubtitleText(text, showBackground);
  if (m_InfoWindow) m_InfoWindow->ShowAnimated();
  OnSubtitleShown();
}

void HudIngameSubtitles::HideSubtitle() {
  if (m_InfoWindow) m_InfoWindow->HideAnimated();
}

void HudIngameSubtitles::SetSubtitleText(const std::wstring& text, bool showBackground) {
  if (m_InfoWindow) {
    if (IUIText* info = m_InfoWindow->GetInfoText()) {
      info->SetTextExplicit(text.c_str());
      // The window is fitted to the new text before it is centred, since its height may change
      // with the text.
      m_InfoWindow->FitToText();
    }
    UIInfoWindow::CenterVertically(m_InfoWindow);
  }
  if (m_Background) m_Background->SetVisible(showBackground);
}
