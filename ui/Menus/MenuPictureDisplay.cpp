/*
 * Deals queued pictures onto a stack of card elements and drives their swing in and out.
 * QueuePicture only stores a request; OnPostUpdate deals at most one picture per update, through
 * ShowCard, or starts hiding the oldest card to make room. ShowCard and HideCard start the
 * animations, and OnNamedFrame moves a card on to shown or idle when its end frame arrives. The
 * front of m_Cards is the card dealt last, the back the one next in line for reuse.
 */
#include "ui/Menus/MenuPictureDisplay.h"

#include <cmath>

#include "foundation/Random.h"
#include "games/GameEngine/ClassRegistration.h"

CRTTIGameScript<MenuPictureDisplay> MenuPictureDisplay::s_RTTI("MenuPictureDisplay", MenuPictureDisplay::kClassId,
                                                               &NoRTTIFields, &MenuQuickLoadShortcut::s_RTTI);

namespace {

constexpr const char* kCardPrefix = "G_Pic_";
constexpr const char* kPlacementDummy = "G_PicDummy";

// The offset turned in the screen plane by the angle in degrees.
vec3 PictureTurned(const vec3& offset, float degrees) {
  // Turning (0, 100) by 90 degrees gives (-100, 0); the depth is dropped.
  const float radians = degrees * 3.14159265f / 180.0f;
  const float c = std::cos(radians), s = std::sin(radians);
  return vec3(offset.x * c - offset.y * s, offset.x * s + offset.y * c, 0.0f);
}

int PictureFrameId(IUIElementTimeLine* timeline, const char* name) { return timeline->GetNFIdByName(name); }

}  // namespace

void MenuPictureDisplay::OnInit() {
  m_Cards.clear();
  for (int n = 0;; ++n) {
    IUIElement* element = FindElement((kCardPrefix + std::to_string(n)).c_str(), true);
    // The first missing number ends the search, so a layout with G_Pic_0, G_Pic_1 and G_Pic_3
    // yields two cards.
    if (!element) break;
    // OnNamedFrame depends on this: without the card's end frames its state would stay at showing
    // or hiding.
    element->SetAnimationSupervisor(this);
    PictureCard card;
    card.element = element;
    card.image = dynamic_cast<IUIImage*>(element->FindElement("I_Img", true));
    card.caption = dynamic_cast<IUIText*>(element->FindElement("T_Desc", true));
    m_Cards.push_back(card);
  }
  // The dummy's box is the area for random places. Without it the half size is zero, so randomly
  // placed pictures all start and end at the middle of the screen.
  if (IUIElement* dummy = FindElement(kPlacementDummy, true)) {
    m_AreaHalfSize = dummy->GetSize() * 0.5f;
    m_AreaHalfSize.z = 0.0f;
    m_AreaCentre = dummy->GetRelativePos() + m_AreaHalfSize;
  } else {
    m_AreaCentre = GetSize() * 0.5f;
    m_AreaCentre.z = 0.0f;
    m_AreaHalfSize = vec3(0.0f, 0.0f, 0.0f);
  }
  MenuQuickLoadShortcut::OnInit();
}

void MenuPictureDisplay::OnPostUpdate() {
  MenuQuickLoadShortcut::OnPostUpdate();
  if (m_Cards.empty() || m_Pending.empty()) return;
  bool anyIdle = false;
  for (const PictureCard& card : m_Cards) anyIdle = anyIdle || card.state == kCardIdle;
  if (anyIdle) {
    // The card at the bottom of the stack comes to the top with the picture.
    PictureCard last = m_Cards.back();
    // Rotates the stack by one: cards A, B, C become C, A, B, and C takes the picture.
    m_Cards.pop_back();
    m_Cards.insert(m_Cards.begin(), last);
    const PendingPicture picture = m_Pending.front();
    m_Pending.pop_front();
    PictureCard& top = m_Cards.front();
    if (top.image) top.image->SetTexture(picture.texture.c_str());
    if (top.caption) top.caption->SetText(picture.caption.c_str());
    // A card that is still on show keeps its place and just changes its content. One caught in
    // motion is passed on as busy, which alters the jump in ShowCard.
    if (top.state != kCardShown) ShowCard(0, top.state != kCardIdle, picture.x, picture.y);
  } else if (m_Cards.back().state == kCardShown) {
    // No card is free, so the oldest starts to leave and the picture stays queued. Once EndPicHide
    // sets that card idle, a later update deals the picture. Testing for the shown state keeps a
    // running hide from being started again.
    HideCard(static_cast<int>(m_Cards.size()) - 1, false);
  }
}

void MenuPictureDisplay::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  for (PictureCard& card : m_Cards) {
    // Frames of a card's timeline end here, whatever their name; those of other timelines go to
    // the base class.
    if (card.element != timeline) continue;
    const char* name = timeline->GetNFNameById(frame);
    const std::string named = name ? name : "";
    if (named == "EndPicHide") card.state = kCardIdle;
    if (named == "EndPicShow") card.state = kCardShown;
    return;
  }
  MenuQuickLoadShortcut::OnNamedFrame(frame, timeline);
}

void MenuPictureDisplay::QueuePicture(const std::string& texture, const std::string& caption, float x, float y) {
  m_Pending.push_back(PendingPicture{texture, caption, x, y});
}

void MenuPictureDisplay::KeepOnePendingPicture() {
  while (m_Pending.size() > 1) m_Pending.pop_back();
}

void MenuPictureDisplay::HidePictures(bool immediately) {
  for (int i = 0; i < static_cast<int>(m_Cards.size()); ++i) HideCard(i, immediately);
  // Emptying the queue keeps the next update from dealing a picture onto the cards just sent away.
  m_Pending.clear();
}

void MenuPictureDisplay::ClearPictureTextures() {
  for (PictureCard& card : m_Cards) {
    if (card.image) card.image->SetTexture("");
  }
}

// Writes new random rotation and position keys into the card's own timeline, then plays it from
// PicShow. A card already swinging in is left alone, since new keys would make it leap.
void MenuPictureDisplay::ShowCard(int index, bool busy, float x, float y) {
  if (index < 0 || index >= static_cast<int>(m_Cards.size())) return;
  PictureCard& card = m_Cards[static_cast<size_t>(index)];
  if (card.state == kCardShowing) return;
  IUIElement* element = card.element;
  const float a = RandomFloatInRange(-40.0f, 40.0f);
  const float b = RandomFloatInRange(-15.0f, 15.0f);
  const float s = RandomFloatInRange(0.4f, 0.8f);
  const float d = RandomFloatInRange(-10.0f, 10.0f);
  // The resting angle falls short of b when the card turns down from a, and goes past b otherwise.
  // With b = 10 and s = 0.5, a = 20 settles at 5 and a = -20 at 15.
  const float settle = a - b > 0.0f ? b - s * b : (s + 1.0f) * b;
  // The two weights add up to 1, so the second key lies between a and b, nearer to b. Keys four
  // and five are equal, which holds the card still at the start of the hide.
  const float rotation[7] = {a, 0.6897f * b + 0.3103f * a, b, settle, settle, 0.9f * d, d};
  vec3 start, end;
  // A negative y asks for a random place, and x is then ignored. Otherwise x is an angle in
  // degrees and y a distance: x = 90 and y = 100 start the card 50 left of the centre and end it
  // 100 right of it.
  if (y < 0.0f) {
    const vec3 offset(RandomFloatInRange(-m_AreaHalfSize.x, m_AreaHalfSize.x),
                      RandomFloatInRange(-m_AreaHalfSize.y, m_AreaHalfSize.y), 0.0f);
    start = m_AreaCentre + offset;
    // The end lies across the centre from the start, at most 30 degrees off the exact opposite.
    end = m_AreaCentre + PictureTurned(offset, 180.0f + RandomFloatInRange(-30.0f, 30.0f));
  } else {
    const vec3 offset = PictureTurned(vec3(0.0f, y, 0.0f), x);
    start = m_AreaCentre + offset * 0.5f;
    end = m_AreaCentre + PictureTurned(offset, 180.0f);
  }
  // Points are the card's centre: its place is its corner.
  vec3 half = element->GetSize() * 0.5f;
  half.z = 0.0f;
  start = start - half;
  end = end - half;
  const vec3 centre = m_AreaCentre - half;
  const vec3 position[7] = {start, centre * 0.6897f + start * 0.3103f, centre, end, end,
                            end + vec3(40.0f, 40.0f, 0.0f), end + vec3(50.0f, 50.0f, 0.0f)};
  // The show runs over the first three keys, the hide over the last four;
  // the layout's named frames give their times.
  const double showFrom = element->GetNamedFrameTime(PictureFrameId(element, "PicShow"));
  const double showTo = element->GetNamedFrameTime(PictureFrameId(element, "EndPicShow"));
  const double hideFrom = element->GetNamedFrameTime(PictureFrameId(element, "PicHide"));
  const double hideTo = element->GetNamedFrameTime(PictureFrameId(element, "EndPicHide"));
  // If a time is negative or out of order, the keys stay as they were and the card still plays.
  if (showFrom >= 0.0 && showTo >= showFrom && hideFrom >= showTo && hideTo >= hideFrom) {
    // A show from 0 to 1 and a hide from 3 to 6 give keys at 0, 0.5, 1, 3, 4, 5 and 6.
    const double times[7] = {showFrom,
                             (showFrom + showTo) * 0.5,
                             showTo,
                             hideFrom,
                             hideFrom + (hideTo - hideFrom) / 3.0,
                             hideFrom + (hideTo - hideFrom) * 2.0 / 3.0,
                             hideTo};
    for (int key = 0; key < 7; ++key) {
      element->SetPropertyKey("rotation", times[key], rotation[key]);
      element->SetPropertyKey("x", times[key], position[key].x);
      element->SetPropertyKey("y", times[key], position[key].y);
    }
  }
  element->SetVisible(true);
  element->JumpToNamedFrame(PictureFrameId(element, "PicShow"), busy ? 0.2 : 0.0);
  element->MoveTop();
  card.state = kCardShowing;
}

void MenuPictureDisplay::HideCard(int index, bool immediately) {
  if (index < 0 || index >= static_cast<int>(m_Cards.size())) return;
  PictureCard& card = m_Cards[static_cast<size_t>(index)];
  if (immediately) {
    // This path jumps straight to PicIdle and does not wait for EndPicHide, so the state is set by
    // hand.
    card.state = kCardIdle;
    card.element->JumpToNamedFrame(PictureFrameId(card.element, "PicIdle"), 0.0);
    card.element->SetVisible(false);
    return;
  }
  // An idle card has nothing to hide, and one on its way out must not start over.
  if (card.state == kCardIdle || card.state == kCardHiding) return;
  card.element->JumpToNamedFrame(PictureFrameId(card.element, "PicHide"), card.state == kCardShowing ? 0.2 : 0.0);
  card.state = kCardHiding;
}
