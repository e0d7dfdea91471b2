#pragma once
// How to play, one topic: its loading hints as full-screen pages, each with
// its picture, title, description, button help, boost-feat points and
// whether the player has it yet. The arrows page forward and back; Back
// returns to the topics.

#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"
#include "race/Menus/Loading/LoadingHints.h"

class IUIGroup;
class IUIImage;
class IUIText;
class UIButton;

class KelvoHowToPlayPagesMenu : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x280AE;
  static CRTTIGameScript<KelvoHowToPlayPagesMenu> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kTopicCount = 4;
  static constexpr int kPageWidth = 1280;
  static constexpr int kPageHeight = 720;
  static constexpr const char* kPageTexturePrefix = "htp_";
  static constexpr const char* kBoostFeatsFile = "BoostFeats.scr";

  KelvoHowToPlayPagesMenu() = default;
  ~KelvoHowToPlayPagesMenu() override;

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnPostUpdate() override;
  void OnButtonPressed(UIButton* button, int parameter) override;
  void OnBack() override;
  void OnTransOutEnd() override;

  // Whether a hint of that kind is a page of the topic.
  static bool IsTopicKind(int topic, int kind);
  // The experience a boost feat earns, from "BoostFeats.scr"; 0 for none.
  static int GetBoostFeatExperience(int feat);

  void ShowPage(int index);
  void ReleasePagePicture();
  void ShowPageTexts(int index);
  void ShowPageLockState(IUIGroup* group);
  void UpdatePageArrows();

  bool m_bInGame = false;
  int m_nTopic = 0;
  int m_nCurrentPage = 0;
  // Indexes into the loading-hint list, in list order.
  std::vector<int> m_Pages;
  IUIText* m_pPageNumber = nullptr;
  IUIGroup* m_pLeftGroup = nullptr;
  IUIGroup* m_pRightGroup = nullptr;
  UIButton* m_pNextPage = nullptr;
  UIButton* m_pPrevPage = nullptr;
  UIButton* m_pBack = nullptr;
  IUIImage* m_pPicture = nullptr;
  IUIImage* m_pShownPicture = nullptr;
  int m_hPictureFile = 0;
  std::string m_sPictureTexture;
  // The arrows take their rest frames anew at the next update.
  bool m_bArrowsStale = true;
};
