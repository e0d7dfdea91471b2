/*
 * Turns a press on an icon or one of its five small buttons into a button number for the test
 * screen. Bind has to run first, as it looks up the small buttons and the name text that the rest
 * relies on. A press on the icon is then matched against the cursor, while a small button's own
 * press goes to its parent icon; both end in ReportButton, which passes the icon and number to the
 * registered screen. ResetLook and Highlight draw which way was taken last.
 */
#include "race/Menus/Debug/AnimationIcon.h"

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/services/devices.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/filesystem/utf8.h"
#include "race/Menus/Debug/TarskAnimationTestScreen.h"

CRTTIGameScript<AnimationIcon> AnimationIcon::s_RTTI("AnimationIcon", AnimationIcon::kClassId, &NoRTTIFields,
                                                     &UIButton::s_RTTI);
CRTTIGameScript<AnimationIconBut> AnimationIconBut::s_RTTI("AnimationIconBut", AnimationIconBut::kClassId,
                                                           &NoRTTIFields, &UIButton::s_RTTI);

namespace {

struct IconButtonLook {
  const char* texture;
  vec4 colour;
};
// B1 forces the state at once, B2 plays it, B3 to B5 queue it.
constexpr IconButtonLook kIconButtonLooks[AnimationIcon::kButtonCount] = {
    {"White", {1.0f, 1.0f, 1.0f, 1.0f}},          {"rpl_play", {0.5f, 1.0f, 0.5f, 1.0f}},
    {"rpl_forward", {1.0f, 1.0f, 0.2f, 1.0f}},    {"rpl_forward", {0.5f, 0.5f, 1.0f, 1.0f}},
    {"rpl_forward", {0.5f, 1.0f, 0.5f, 1.0f}},
};
constexpr float kIconImageOpacity = 0.5f;
constexpr float kIconHighlightScale = 1.3f;

std::string IconButtonName(int number) { return "B" + std::to_string(number); }

}  // namespace

// The buttons and the text are elements found by name, not created here, so only the pointers are
// dropped and nothing is deleted.
AnimationIcon::~AnimationIcon() {
  for (UIButton*& button : m_Buttons) button = nullptr;
  m_NameText = nullptr;
}

// Number 3 looks for "B3_img". A number outside 1 to 5 gives null, which makes Highlight do
// nothing.
IUIImage* AnimationIcon::GetButtonImage(int number) const {
  if (number < 1 || number > kButtonCount) return nullptr;
  const std::string name = IconButtonName(number) + "_img";
  return dynamic_cast<IUIImage*>(const_cast<AnimationIcon*>(this)->FindElement(name.c_str(), true));
}

void AnimationIcon::PerformPress(int kind) {
  OnPress(true);
  UIButton::PerformPress(kind);
}

void AnimationIcon::OnPress(bool pressed) {
  if (!pressed) return;
  float x = 0.0f;
  float y = 0.0f;
  engine::Devices().GetCursorPos(x, y);
  for (UIButton* button : m_Buttons) {
    if (!button) continue;
    const vec3 corner = button->GetPos();
    const vec3 size = button->GetSize();
    // The comparisons are strict, so a cursor exactly on an edge misses. Where buttons overlap,
    // the lowest number wins.
    if (x > corner.x && x < corner.x + size.x && y > corner.y && y < corner.y + size.y) {
      ReportButton(button);
      return;
    }
  }
}

void AnimationIcon::ReportButton(IUIElement* button) {
  int number = 0;
  // The search ends at the first match, as number is then no longer 0: a match at index 1 reports
  // button 2. A null or foreign element leaves 0 and nothing is sent.
  for (int i = 0; i < kButtonCount && !number; ++i) {
    if (button && button == m_Buttons[i]) number = i + 1;
  }
  if (!number) return;
  if (TarskAnimationTestScreen* screen = TarskAnimationTestScreen::FindRegistered()) screen->OnIconButton(this, number);
}

void AnimationIcon::Bind() {
  for (int i = 0; i < kButtonCount; ++i) {
    m_Buttons[i] = dynamic_cast<UIButton*>(FindElement(IconButtonName(i + 1).c_str(), true));
    // The small buttons stand disabled: the icon takes their clicks and
    // tells them apart by the mouse.
    if (m_Buttons[i]) m_Buttons[i]->ProcessMouse(false, true);
  }
  m_NameText = dynamic_cast<IUIText*>(FindElement("txt_animName", true));
  ResetLook();
  SetName(std::string());
}

void AnimationIcon::ResetLook() {
  // One missing button leaves the whole look untouched, which lets the loop below use m_Buttons[i]
  // without a check.
  for (const UIButton* button : m_Buttons) {
    if (!button) return;
  }
  for (int i = 0; i < kButtonCount; ++i) {
    if (IUIImage* image = GetButtonImage(i + 1)) {
      image->SetTexture(kIconButtonLooks[i].texture);
      image->SetColor(kIconButtonLooks[i].colour);
      image->SetScale(vec3(1.0f, 1.0f, 1.0f));
      image->SetOpacity(kIconImageOpacity);
    }
    m_Buttons[i]->SetEnable(false);
  }
}

// Only adds the mark; an earlier one stays until ResetLook, so callers reset first.
void AnimationIcon::Highlight(int button) {
  IUIImage* image = GetButtonImage(button);
  if (!image) return;
  image->SetScale(vec3(kIconHighlightScale, kIconHighlightScale, 1.0f));
  image->SetOpacity(1.0f);
}

void AnimationIcon::SetName(const std::string& name) {
  m_Name = name;
  if (m_NameText) m_NameText->SetTextExplicit(fs::utf8::decode(name).c_str());
}

void AnimationIconBut::PerformPress(int kind) {
  OnPress(true);
  UIButton::PerformPress(kind);
}

void AnimationIconBut::OnPress(bool pressed) {
  if (!pressed) return;
  // Only the direct parent is tried, so a small button nested deeper reports nothing.
  if (auto* icon = dynamic_cast<AnimationIcon*>(GetParent())) icon->ReportButton(this);
}
