#pragma once
// A menu screen that deals pictures with captions onto a small stack of
// cards ("G_Pic_0", "G_Pic_1", ... in its layout): each card swings in at a
// random angle and place, stays, and is taken away when a newer picture
// needs it. Pictures wait in a queue until a card is free. The save, load
// and map screens show their thumbnails with it.

#include <deque>
#include <string>
#include <vector>

#include "ui/Menus/MenuQuickLoadShortcut.h"

class IUIImage;
class IUIText;

class MenuPictureDisplay : public MenuQuickLoadShortcut {
 public:
  static constexpr int kClassId = 0x2207A;
  static CRTTIGameScript<MenuPictureDisplay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  enum CardState { kCardIdle = 0, kCardShowing = 1, kCardShown = 2, kCardHiding = 3 };
  struct PictureCard {
    IUIElement* element = nullptr;
    IUIImage* image = nullptr;
    IUIText* caption = nullptr;
    int state = kCardIdle;
  };
  struct PendingPicture {
    std::string texture;
    std::string caption;
    float x = -1.0f;
    float y = -1.0f;
  };

  void OnInit() override;
  void OnPostUpdate() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;

  // x and y of -1 place the card at random.
  void QueuePicture(const std::string& texture, const std::string& caption, float x, float y);
  void HidePictures(bool immediately);
  void ClearPictureTextures();
  void ShowCard(int index, bool busy, float x, float y);
  void HideCard(int index, bool immediately);

  const std::vector<PictureCard>& GetCards() const { return m_Cards; }
  size_t GetPendingCount() const { return m_Pending.size(); }

 protected:
  // Cuts the queue down to its oldest picture, for a screen whose subject changed.
  void KeepOnePendingPicture();

  std::vector<PictureCard> m_Cards;
  std::deque<PendingPicture> m_Pending;
  vec3 m_AreaCentre;
  vec3 m_AreaHalfSize;
};
