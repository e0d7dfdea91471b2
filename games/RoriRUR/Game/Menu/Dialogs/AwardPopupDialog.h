#pragma once
// The pop-up that announces what the player has earned: a medal, new events
// and tracks, quads and quad classes, paint jobs, riders, parts, game modes,
// boost feats and skills, and level-ups, one group of the layout a kind. The
// screen that opens it hands it the first kind; the dialog then fetches the
// further kinds of the same award group from the queue by itself, one after
// another, and closes on "Continue" when nothing is left.

#include <array>
#include <map>
#include <string>
#include <vector>

#include "games/RoriRUR/Game/Menu/Dialogs/AwardPopupLinks.h"
#include "games/RoriRUR/Game/Menu/Dialogs/MenuYesNoDialog.h"

class IUIGroup;
class IUIImage;
class UIListBox;

class AwardPopupDialog : public MenuYesNoDialog {
 public:
  static constexpr int kClassId = 0x22008;
  static CRTTIGameScript<AwardPopupDialog> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // The reward groups of the layout, in the order the dialog binds them.
  enum EGroup : int {
    kYouHaveJustWin = 0,
    kPartReward,
    kEpisodeReward,
    kTrackReward,
    kGameModeReward,
    kBoostFeatReward,
    kPaintJobReward,
    kSpecialQuadReward,
    kQuadReward,
    kQuadClassReward,
    kDriverReward,
    kCongratulations,
    kLevelUpReward,
    kGroupCount
  };
  static constexpr int kFollowUpCount = 7;
  // The kind shown by itself, without records: the "you have just won" title.
  static constexpr int kJustWonKind = 20;
  static constexpr float kNextKindSeconds = 0.35f;
  static constexpr float kAutoContinueSeconds = 2.0f;
  static constexpr const char* kFeatDescriptionsPath = "BoostFeatsDescriptions.scr";

  AwardPopupDialog();

  // Presents the records of one kind.
  virtual void ShowAward(const std::vector<MenuAward>& records, int kind, bool skipAnimation);
  // Fetches and presents the next follow-up kind with records.
  virtual bool ShowNextKind(bool skipAnimation);
  virtual bool HasFollowUps();
  virtual bool MoreToCome();

  void OnPostUpdate() override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void OnInit() override;
  using MenuYesNoDialog::Show;
  void Show(void* data) override;
  void HideScreen(bool immediate) override;
  void OnYes() override;

  IUIGroup* GetRewardGroup(int group) const { return m_aGroups[static_cast<size_t>(group)]; }
  const std::map<int, std::string>& GetFeatEmblems() const { return m_FeatEmblems; }

  IUIGroup* m_pWindow = nullptr;
  IUIText* m_pTitle3 = nullptr;
  UIListBox* m_pList = nullptr;
  IUIText* m_pTitle4 = nullptr;
  IUIImage* m_pIcon = nullptr;
  IUIImage* m_pSubtitleBackground = nullptr;
  IUIText* m_pInfoText = nullptr;
  std::map<int, std::string> m_FeatEmblems;
  int m_nKind = kJustWonKind;
  int m_nShown = 0;
  std::array<int, kFollowUpCount> m_aFollowUpKinds{6, 7, 9, 8, 10, 11, 12};
  std::array<IUIGroup*, kGroupCount> m_aGroups{};
  std::array<IUIElement*, kGroupCount> m_aAnimated{};
  IUIText* m_pYouHaveJustWinText = nullptr;
  float m_fShownTime = -1.0f;
  float m_fNextKindTimer = 0.0f;
  float m_fSinceShowAll = -1.0f;
  int m_nGroup = -1;
  int m_nLastNamedFrame = -1;

 private:
  enum EInfo : int { kInfoKept, kInfoOwn, kInfoAlways, kInfoEmpty };
  struct SPresentation;
  static const SPresentation* FindPresentation(int kind);
  // The named frames the dialog listens for, numbered once the layout is in.
  struct SFrameIds {
    int transInAnim = -1, endTransInAnim = -1, elitePic = -1, map = -1, quadIcon = -1, featIcon = -1,
        featRight = -1, featSkill = -1, driverIcon = -1, paintJobIcon = -1, levelUpInfo = -1, quadClassInfo = -1;
  };

  void ReadFeatEmblems();
  // Shows the group and starts its entry, or shows its end state at once.
  void PlayEntry(int group, bool skipAnimation);
  // The kind's own info text while nothing else is to come; the shared
  // "new content" line for the first of several.
  void SetInfoText(const char* key);
  void PlaceGroup(IUIElement* group, float x, float yOffset) const;
  IUIElement* Child(int group, const char* name) const;
  // Each fills its kind's group from the records (the kind as given).
  void PresentCongratulations(const std::vector<MenuAward>& records, int kind);
  void PresentEpisode(const std::vector<MenuAward>& records, int kind);
  void PresentTrack(const std::vector<MenuAward>& records, int kind);
  void PresentLevelUp(const std::vector<MenuAward>& records, int kind);
  void PresentQuad(const std::vector<MenuAward>& records, int kind);
  void PresentNewQuad(const std::vector<MenuAward>& records, int kind);
  void PresentQuadClass(const std::vector<MenuAward>& records, int kind);
  void PresentPaintJobs(const std::vector<MenuAward>& records, int kind);
  void PresentDriver(const std::vector<MenuAward>& records, int kind);
  void PresentParts(const std::vector<MenuAward>& records, int kind);
  void PresentGameMode(const std::vector<MenuAward>& records, int kind);
  void PresentBoostFeat(const std::vector<MenuAward>& records, int kind);
  void ClearPictures();
  void PlayMenuSound(const char* sound);
  bool IsFollowUpKind(int kind) const;

  SFrameIds m_Frames;
};
