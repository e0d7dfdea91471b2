/*
 * Shows a list of entries through a fixed row of slots, moving the index when a slide starts and
 * the contents when it ends. Slide asks Step for a target; Step changes m_CurrentIndex, raises
 * m_bSliding and starts the slots' animation. When the centre slot reports its end frame,
 * OnNamedFrame calls RefreshSlots, which fills the slots anew and clears the flag. OnInit empties
 * the list, so entries have to be added after it, and whoever changes entries or the index
 * directly must call RefreshSlots.
 */
#include "ui/Widgets/Race/KelvoGarageListBox.h"

#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_timeline.h"

CRTTIGameScript<KelvoGarageListBox> KelvoGarageListBox::s_RTTI("KelvoGarageListBox", KelvoGarageListBox::kClassId,
                                                               &NoRTTIFields, IUIElementControl::GetNativeClass());

namespace {

constexpr const char* kGarageDesaturated = "sprite_desat.mat";
constexpr const char* kGaragePlain = "sprite.mat";
constexpr float kGarageCompactScale = 0.6f;
const vec4 kGarageOutlineColour{0.1f, 0.1f, 0.1f, 1.0f};
constexpr float kGarageOutlineSize = 1.5f;

float GarageTextWidth(const IUIText& text, const std::wstring& shown) {
  float width = 0.0f, height = 0.0f;
  text.GetTextExtentOf(shown, width, height);
  return width;
}

// The colour is read only for a valid line and must then point to three floats.
void GarageShowLine(IUIText* text, bool valid, const std::wstring& shown, const float* colour) {
  if (!text) return;
  text->SetVisible(valid);
  if (!valid) return;
  text->SetTextExplicit(shown.c_str());
  text->SetTextColor(vec4(colour[0], colour[1], colour[2], 1.0f));
  text->SetOutline(true);
  text->SetOutlineColor(kGarageOutlineColour);
  text->SetOutlineSize(kGarageOutlineSize);
}

void GaragePlayNamed(IUIElementTimeLine* timeline, const char* frame) {
  if (!timeline) return;
  const int id = timeline->GetNFIdByName(frame);
  // A layout without this frame gives a negative id, and the timeline is left where it is.
  if (id >= 0) timeline->JumpToNamedFrame(id, 0.0);
}

}  // namespace

// Null for an index outside the list; RefreshSlot relies on this to blank slots past either end.
GarageListEntry* KelvoGarageListBox::GetEntry(int index) {
  return index >= 0 && index < GetEntryCount() ? m_Entries[static_cast<size_t>(index)].get() : nullptr;
}

// An index outside the list counts as not disabled, so callers check the range themselves.
bool KelvoGarageListBox::EntryDisabled(int index) const {
  return index >= 0 && index < GetEntryCount() && m_Entries[static_cast<size_t>(index)]->disabled;
}

// The name is translated once, here, and a null name or texture is stored as empty. The identifier
// should not be -1, since GetSelectedId and Slide use that for no entry and no move.
void KelvoGarageListBox::AddEntry(int identifier, const char* nameKey, const char* textureName, float red, float green,
                                  float blue) {
  auto entry = std::make_unique<GarageListEntry>();
  entry->text = TranslateKey(nameKey ? nameKey : "").c_str();
  entry->texture = textureName ? textureName : "";
  entry->colour[0] = red;
  entry->colour[1] = green;
  entry->colour[2] = blue;
  entry->identifier = identifier;
  m_Entries.push_back(std::move(entry));
}

void KelvoGarageListBox::ClearEntries() {
  while (!m_Entries.empty()) m_Entries.pop_back();
}

int KelvoGarageListBox::GetSelectedId() const {
  if (m_CurrentIndex < 0 || m_CurrentIndex >= GetEntryCount()) return -1;
  return m_Entries[static_cast<size_t>(m_CurrentIndex)]->identifier;
}

// The first match wins when identifiers repeat, and an unknown one leaves the selection alone. The
// refresh also ends a slide that is still running.
void KelvoGarageListBox::SelectById(int identifier) {
  for (int i = 0; i < GetEntryCount(); ++i) {
    if (m_Entries[static_cast<size_t>(i)]->identifier != identifier) continue;
    m_CurrentIndex = i;
    RefreshSlots();
    return;
  }
}

int KelvoGarageListBox::Slide(int direction, float speed) {
  int result = -1;
  if (m_bSliding && direction != 0) {
    // Step has already moved the index, so each frame of a running slide reports the entry it will
    // land on.
    result = GetSelectedId();
  } else if (!m_bSliding && direction != 0) {
    // Only -1 means previous; any other non-zero direction goes to the next entry.
    result = Step(direction == -1);
  }
  // Falls back to 0 when nothing moved, so that IsBusy does not stay true at the end of the list.
  m_SlideDirection = result == -1 ? 0 : direction;
  SetAnimationSpeed(direction != 0 && result != -1 ? speed : 1.0);
  return result;
}

int KelvoGarageListBox::Step(bool towardsPrevious) {
  if (m_bSliding) return -1;
  const int count = GetEntryCount();
  // Without entries there is nowhere to go (and nothing to wrap round).
  if (count == 0) return -1;
  int target = 0;
  const char* frame = nullptr;
  if (towardsPrevious) {
    if (!m_bWrap && m_CurrentIndex <= 0) return -1;
    // Adding the count keeps the remainder from going negative: with 5 entries, index 0 gives (0 +
    // 5 - 1) % 5 = 4.
    target = (m_CurrentIndex + count - 1) % count;
    frame = "SlideRight";
  } else {
    if (!m_bWrap && m_CurrentIndex + 1 >= count) return -1;
    target = (m_CurrentIndex + 1) % count;
    frame = "SlideLeft";
  }
  // A disabled neighbour blocks the step; it is not skipped for the one behind it.
  if (target < 0 || EntryDisabled(target)) return -1;
  m_CurrentIndex = target;
  // Blocks further steps until RefreshSlots clears it. The slots keep their old contents while
  // they move.
  m_bSliding = true;
  PlayOnSlots(frame);
  return GetSelectedId();
}

void KelvoGarageListBox::PlayOnSlots(const char* frame) {
  for (Slot& slot : m_Slots) {
    GaragePlayNamed(slot.group, frame);
    GaragePlayNamed(slot.subtitle, frame);
  }
}

void KelvoGarageListBox::RefreshSlot(Slot& slot, int index) {
  const int count = GetEntryCount();
  // Wraps by one list length only. With 5 entries and the first current, slot 0 asks for -3 and
  // gets entry 2; with 2 entries it gets -1 and stays blank.
  if (m_bWrap && index < 0) index += count;
  if (m_bWrap && index >= count) index -= count;
  const GarageListEntry* entry = GetEntry(index);
  const bool valid = entry != nullptr;
  if (slot.image) {
    slot.image->SetVisible(valid);
    if (valid) {
      slot.image->SetTexture(entry->texture.c_str());
      slot.image->SetSpriteMaterial(entry->disabled ? kGarageDesaturated : kGaragePlain);
    }
  }
  if (slot.disabled) slot.disabled->SetVisible(valid && entry->disabled);
  std::wstring first = valid ? entry->text : std::wstring();
  std::wstring second;
  // A name too wide for its line is split at the first space, so "Red Rider" becomes "Red" over
  // "Rider". Without a space, or without a second text element, it stays whole.
  if (slot.subtitle && slot.subtitle2 && GarageTextWidth(*slot.subtitle, first) > slot.subtitle->GetWidth()) {
    const size_t space = first.find(L' ');
    if (space != std::wstring::npos) {
      second = first.substr(space + 1);
      first.erase(space);
    }
  }
  const float white[3] = {1.0f, 1.0f, 1.0f};
  const float* colour = valid ? entry->colour : white;
  GarageShowLine(slot.subtitle, valid, first, colour);
  GarageShowLine(slot.subtitle2, valid, second, colour);
  const float scale = m_bCompact ? kGarageCompactScale : 1.0f;
  if (slot.group) slot.group->SetScale(vec3(scale, scale, scale));
}

void KelvoGarageListBox::RefreshSlots() {
  // The centre slot shows the current entry, so slot 0 is three before it and slot 6 three after.
  for (int k = 0; k < kSlotCount; ++k) RefreshSlot(m_Slots[static_cast<size_t>(k)], m_CurrentIndex + k - kCentreSlot);
  if (m_pFocus) m_pFocus->SetVisible(!m_bCompact);
  const int count = GetEntryCount();
  // Follows the cases in which Step refuses to move. The empty list is tested first because the
  // remainder below would divide by zero.
  const bool leftHollow = count == 0 || (!m_bWrap && m_CurrentIndex <= 0) ||
                          EntryDisabled(((count + m_CurrentIndex - 1) % count + count) % count);
  const bool rightHollow =
      count == 0 || (!m_bWrap && m_CurrentIndex + 1 >= count) || EntryDisabled((m_CurrentIndex + 1) % count);
  if (m_pArrowLeft) {
    m_pArrowLeft->SetTexture(leftHollow ? "GarageHollowArrowLeft" : "GarageSmallArrowLeft");
    m_pArrowLeft->SetVisible(m_bShowArrows);
  }
  if (m_pArrowRight) {
    m_pArrowRight->SetTexture(rightHollow ? "GarageHollowArrowRight" : "GarageSmallArrowRight");
    m_pArrowRight->SetVisible(m_bShowArrows);
  }
  // A refresh that ends a slide lets the animation run on from its end frame; any other refresh
  // sets the slots back to their rest frame.
  if (m_bSliding) {
    m_bSliding = false;
    return;
  }
  PlayOnSlots("Normal");
}

void KelvoGarageListBox::OnInit() {
  m_pArrowLeft = dynamic_cast<IUIImage*>(FindElement("ArrowLeft"));
  m_pArrowRight = dynamic_cast<IUIImage*>(FindElement("ArrowRight"));
  for (int k = 0; k < kSlotCount; ++k) {
    Slot& slot = m_Slots[static_cast<size_t>(k)];
    // Cleared first, so a slot whose group is missing holds only null pointers, which the later
    // code checks for.
    slot = Slot{};
    slot.group = dynamic_cast<IUIGroup*>(FindElement(("B" + std::to_string(k)).c_str()));
    if (!slot.group) continue;
    slot.image = dynamic_cast<IUIImage*>(slot.group->FindElement("Image"));
    slot.disabled = dynamic_cast<IUIImage*>(slot.group->FindElement("Disabled"));
    slot.subtitle = dynamic_cast<IUIText*>(slot.group->FindElement("Subtitle"));
    slot.subtitle2 = dynamic_cast<IUIText*>(slot.group->FindElement("Subtitle2"));
    if (slot.disabled) slot.disabled->SetSpriteMaterial(kGarageDesaturated);
    // The slots' frames come here, so the centre slot ends each slide.
    slot.group->SetAnimationSupervisor(this);
  }
  m_pFocus = dynamic_cast<IUIImage*>(FindElement("Focus"));
  ClearEntries();
  IUIElementControl::OnInit();
}

void KelvoGarageListBox::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  IUIElementControl::OnNamedFrame(frame, timeline);
  // Every slot found reports here, but only the centre one counts, so a slide ends once. The null
  // test matters because the centre group may be missing and null too.
  if (!m_bSliding || !timeline || timeline != m_Slots[kCentreSlot].group) return;
  const char* name = GetNFNameById(frame);
  if (!name) return;
  const std::string named = name;
  if (named == "EndSlideLeft" || named == "EndSlideRight") RefreshSlots();
}
