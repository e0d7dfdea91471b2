/*
 * Runs the user carousel as a small state machine spread over several frames. A left or right
 * press starts a slide animation on the cards, the animation's end frame reaches OnNamedFrame,
 * which only notes the step, and the next OnPostUpdate moves the index, puts the cards back and
 * refills them. m_bSliding and m_nPendingMove together lock out button presses until that step is
 * done. RefreshCard then crops the picture for the user each card stands for.
 */
#include "race/Menus/InGame/MenuInGameSelectKinectUser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "games/GameEngine/LocalisedText.h"
#include "platform/engine/ui/ui_element.h"
#include "platform/engine/ui/ui_timeline.h"
#include "ui/Widgets/Controls/UIButton.h"

CRTTIGameScript<MenuInGameSelectKinectUser> MenuInGameSelectKinectUser::s_RTTI(
    "MenuInGameSelectKinectUser", MenuInGameSelectKinectUser::kClassId, &NoRTTIFields, &UIMainMenuScreen::s_RTTI);

namespace {
constexpr float kZoomPerSize = 0.4f;
constexpr float kMinZoom = 0.1f;
constexpr float kMaxZoom = 0.5f;

bool Is(const char* name, const char* wanted) { return name && std::strcmp(name, wanted) == 0; }
}  // namespace

void MenuInGameSelectKinectUser::OnInit() {
  UIMainMenuScreen::OnInit();
  for (int i = 0; i < kCards; ++i) {
    const std::string name = "BUTTON" + std::to_string(i);
    m_pCards[i] = dynamic_cast<IUIGroup*>(FindElement(name.c_str()));
    // The slide's end frames are expected back in OnNamedFrame, which matches them against these
    // same card pointers.
    if (m_pCards[i]) m_pCards[i]->SetAnimationSupervisor(this);
  }
  m_pLeft = dynamic_cast<UIButton*>(FindElement("ID_LEFT"));
  m_pRight = dynamic_cast<UIButton*>(FindElement("ID_RIGHT"));
  m_pToggle = dynamic_cast<UIButton*>(FindElement("ID_TOGGLE"));
  m_pBack = dynamic_cast<UIButton*>(FindElement("ID_BACK"));
  m_pSelect = dynamic_cast<UIButton*>(FindElement("ID_SELECT"));
  m_pKinectIcon = dynamic_cast<IUIImage*>(FindElement("KINECT_ICON"));
  m_pKinectText = dynamic_cast<IUIText*>(FindElement("KINECT_TEXT"));
}

// Each showing starts from an empty user list, index 0 and the switch on, so users added through
// Users() before this call are dropped and have to be added afterwards.
void MenuInGameSelectKinectUser::Show(void* data) {
  UIMainMenuScreen::Show(data);
  m_bSliding = false;
  JumpCards("Normal");
  m_nPendingMove = 0;
  m_Users.clear();
  RefreshCards();
  m_nCurrentUser = 0;
  m_bKinectOn = true;
  RefreshToggle();
}

void MenuInGameSelectKinectUser::HideScreen(bool immediate) { UIMainMenuScreen::HideScreen(immediate); }

void MenuInGameSelectKinectUser::OnButtonPressed(UIButton* button, int parameter) {
  // Covers the whole step: the slide itself and the gap between its end frame and the update that
  // applies it. The toggle, select and back buttons are held off as well.
  if (m_bSliding || m_nPendingMove != 0) return;
  const char* id = button ? button->GetName() : nullptr;
  const int count = static_cast<int>(m_Users.size());
  if (Is(id, "ID_LEFT")) {
    if (m_nCurrentUser > 0) {
      // The cards move right to bring the previous user to the middle, so the left button plays
      // SlideRight. The index stays as it is until the slide has ended.
      JumpCards("SlideRight");
      m_bSliding = true;
    }
  } else if (Is(id, "ID_RIGHT")) {
    if (count > 0 && m_nCurrentUser < count - 1) {
      JumpCards("SlideLeft");
      m_bSliding = true;
    }
  } else if (Is(id, "ID_TOGGLE")) {
    m_bKinectOn = !m_bKinectOn;
    RefreshToggle();
  } else if (Is(id, "ID_SELECT")) {
    // Select leaves by the base's back path; the index stays readable through GetCurrentUser until
    // Show resets it.
    UIMainMenuScreen::OnBack();
  } else {
    UIMainMenuScreen::OnButtonPressed(button, parameter);
  }
}

void MenuInGameSelectKinectUser::OnNamedFrame(int frame, IUIElementTimeLine* timeline) {
  // All the cards play the same slide, so only the middle one's end frame counts; otherwise one
  // press could be noted several times.
  if (!m_bSliding || !timeline || timeline != m_pCards[kMiddleCard]) {
    UIScreen::OnNamedFrame(frame, timeline);
    return;
  }
  if (frame == engine::ui::RegisterNFName("EndSlideLeft")) {
    m_nPendingMove = 1;
    m_bSliding = false;
  } else if (frame == engine::ui::RegisterNFName("EndSlideRight")) {
    m_nPendingMove = -1;
    m_bSliding = false;
  }
}

// Replaces the menu base's per-frame work: the carousel is all this screen does.
void MenuInGameSelectKinectUser::OnPostUpdate() {
  if (m_nPendingMove != 0) {
    const int count = static_cast<int>(m_Users.size());
    // The range is tested again because the list can change through Users() while the slide runs.
    if (m_nPendingMove > 0 && count > 0 && m_nCurrentUser < count - 1) ++m_nCurrentUser;
    if (m_nPendingMove < 0 && m_nCurrentUser > 0) --m_nCurrentUser;
    m_nPendingMove = 0;
    // The cards return to their resting place in the same update that refills them below, so the
    // new middle card takes over where the slide left its picture.
    JumpCards("Normal");
  }
  RefreshCards();
}

void MenuInGameSelectKinectUser::JumpCards(const char* frame) {
  const int id = engine::ui::RegisterNFName(frame);
  for (IUIGroup* card : m_pCards) {
    if (card) card->JumpToNamedFrame(id, 0.0);
  }
}

void MenuInGameSelectKinectUser::RefreshToggle() {
  if (m_pToggle) m_pToggle->SetText(m_bKinectOn ? "&MenuButton_TurnKinectOff&" : "&MenuButton_TurnKinectOn&");
  if (m_pKinectIcon) m_pKinectIcon->SetTexture(m_bKinectOn ? "menu_kinect_icon_on" : "menu_kinect_icon_off");
  if (m_pKinectText) {
    m_pKinectText->SetText(m_bKinectOn ? "&MenuSelectKinectUser_KinectIsOn&" : "&MenuSelectKinectUser_KinectIsOff&");
  }
}

bool MenuInGameSelectKinectUser::PictureZoom(float size, float& zoom) {
  // A user without a size has no picture to frame.
  if (!(size > 0.0f)) return false;
  // A larger size gives a smaller zoom: 1.6 gives 0.25, while 0.4 would give 1.0 and is held at
  // 0.5. RefreshCard scales by the inverse, so the scale stays between 2 and 10.
  zoom = std::clamp(kZoomPerSize / size, kMinZoom, kMaxZoom);
  return true;
}

void MenuInGameSelectKinectUser::RefreshCards() {
  const int count = static_cast<int>(m_Users.size());
  // -1 is the index before the first Show and centres on the middle of the list. With index 0 the
  // cards stand for users -2 to 2, and the first two stay blank.
  const int centre = m_nCurrentUser == -1 ? count / 2 : m_nCurrentUser;
  for (int i = 0; i < kCards; ++i) {
    if (m_pCards[i]) RefreshCard(m_pCards[i], centre + i - kMiddleCard);
  }
}

void MenuInGameSelectKinectUser::RefreshCard(IUIGroup* card, int user) {
  auto* subtitle = dynamic_cast<IUIText*>(card->FindElement("Subtitle", false));
  auto* image = dynamic_cast<IUIImage*>(card->FindElement("Image", false));
  auto* mask = dynamic_cast<IUIImage*>(card->FindElement("Mask", false));
  const bool shown = user >= 0 && user < static_cast<int>(m_Users.size());
  for (IUIElement* element : {static_cast<IUIElement*>(mask), static_cast<IUIElement*>(image),
                              static_cast<IUIElement*>(subtitle)}) {
    if (element) element->SetVisible(shown);
  }
  if (!shown) {
    if (image) image->SetScale(vec3(0.0f, 0.0f, 0.0f));
    return;
  }
  const User& entry = m_Users[static_cast<size_t>(user)];
  if (subtitle) {
    wchar_t number[16];
    // Users count from 0 but players from 1, so user 0 reads " 01".
    std::swprintf(number, std::size(number), L" %02d", user + 1);
    subtitle->SetTextExplicit((TranslateKeyWide("&MenuSelectKinectUser_Player&") + number).c_str());
  }
  float zoom = 0.0f;
  if (!entry.valid || !image || !mask) return;
  if (!PictureZoom(entry.size, zoom)) {
    image->SetScale(vec3(0.0f, 0.0f, 0.0f));
    return;
  }
  const float k = 1.0f / zoom;
  const vec3 picture = image->GetSize();
  const vec3 frame = mask->GetSize();
  // Puts the user's reference point at the middle of the mask. With a mask 200 wide, a picture 640
  // wide, k = 2 and x = 0.5, the offset is 100 - 640 = -540.
  vec3 offset(frame.x * 0.5f - k * picture.x * entry.x, frame.y * 0.5f - k * picture.y * entry.y,
              frame.z * 0.5f - k * picture.z);
  // Keeps the picture's edges from coming inside the mask. In the same example x = 0.05 gives 36,
  // which becomes 0, and x = 0.98 gives -1154.4, whose right edge at 125.6 falls short of 200, so
  // the offset becomes 200 - 1280 = -1080.
  offset.x = std::min(offset.x, 0.0f);
  offset.y = std::min(offset.y, 0.0f);
  if (frame.x > offset.x + k * picture.x) offset.x = frame.x - k * picture.x;
  if (frame.y > offset.y + k * picture.y) offset.y = frame.y - k * picture.y;
  image->SetScale(vec3(k, k, 1.0f));
  image->SetRelativePos(mask->GetRelativePos() + offset);
}
