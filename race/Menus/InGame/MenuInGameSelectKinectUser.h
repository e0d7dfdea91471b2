#pragma once
// The motion-sensor users as a carousel of five cards, each cropping the
// camera picture around one user, and the switch that turns motion steering
// on or off. The screen owns the user list; nothing in the game fills it yet,
// so until the user tracking exists the cards stay empty.

#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

class IUIGroup;
class IUIImage;
class IUIText;
class UIButton;

class MenuInGameSelectKinectUser : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x22035;
  static constexpr int kCards = 5;
  static constexpr int kMiddleCard = 2;
  static CRTTIGameScript<MenuInGameSelectKinectUser> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // One tracked user: the reference point in the camera picture (fractions
  // of it), the user's size in the picture and whether the picture may show.
  struct User {
    float x = 0.0f;
    float y = 0.0f;
    float size = 0.0f;
    int valid = 0;
    int reserved[2] = {0, 0};
  };

  void OnInit() override;
  using UIMainMenuScreen::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnPostUpdate() override;

  // The tracking's way in.
  std::vector<User>& Users() { return m_Users; }
  int GetCurrentUser() const { return m_nCurrentUser; }
  bool IsKinectOn() const { return m_bKinectOn; }
  bool IsSliding() const { return m_bSliding; }
  IUIGroup* GetCard(int i) const { return i >= 0 && i < kCards ? m_pCards[i] : nullptr; }

  // The picture's zoom for a user of this size, and false for a size that
  // cannot frame a picture.
  static bool PictureZoom(float size, float& zoom);

 private:
  void JumpCards(const char* frame);
  void RefreshToggle();
  void RefreshCards();
  void RefreshCard(IUIGroup* card, int user);

  std::vector<User> m_Users;
  IUIGroup* m_pCards[kCards] = {};
  UIButton* m_pLeft = nullptr;
  UIButton* m_pRight = nullptr;
  UIButton* m_pToggle = nullptr;
  UIButton* m_pBack = nullptr;
  UIButton* m_pSelect = nullptr;
  IUIImage* m_pKinectIcon = nullptr;
  IUIText* m_pKinectText = nullptr;
  int m_nCurrentUser = -1;
  int m_nPendingMove = 0;
  bool m_bSliding = false;
  bool m_bKinectOn = true;
};
