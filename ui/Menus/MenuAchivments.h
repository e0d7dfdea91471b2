#pragma once
// The framework's achievements screen: every achievement with its icon and
// state, the totals of points and of achievements unlocked, and for the one
// selected its description and its progress. Names, descriptions and points
// are the platform's (IAchievementsInfoManager); what is achieved and how
// far it has come is the game's achievements manager's; the progress texts
// and icons come from our own "AchievementsProgressInfo.scr".

#include <string>
#include <vector>

#include "ui/Menus/MenuQuickLoadShortcut.h"

class CAchievementBase;
class IAchievementsInfoManager;
class IUIHtml;
class IUIText;
class UIListBox;
class UIProgressBar;

struct AchievementEntry {
  int32_t id = 0;
  bool unlocked = false;
  // Neither unlocked nor revealed by the platform: a locked placeholder.
  bool hidden = false;
  std::wstring progressText;
  std::wstring name;
  std::string icon;
};

class MenuAchivments : public MenuQuickLoadShortcut {
 public:
  static constexpr int kClassId = 0x2201D;
  static CRTTIGameScript<MenuAchivments> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr const char* kProgressInfoPath = "Data/Logic/AchievementsProgressInfo.scr";
  static constexpr const char* kItemTemplate = "AchivmentBtnDummy";
  // A list achievement shows this many items, then "..." when more follow.
  static constexpr size_t kListedItems = 7;

  MenuAchivments();

  using MenuQuickLoadShortcut::Show;
  void OnInit() override;
  void Show(void* data) override;
  void OnListBoxSelectionChanged(IUIElement* listBox) override;

  virtual void UpdateAchivments();
  virtual void ShowAchivmentData();

  const std::vector<AchievementEntry>& GetEntries() const { return m_Entries; }

  // Unlocked first, then by name; equal ones keep their order.
  static void SortEntries(std::vector<AchievementEntry>& entries);
  // The progress view of a list achievement: its text, then the items done
  // (their keys translated), seven and "..." when more than eight.
  static std::string BuildItemListHtml(const std::wstring& progressText, const std::vector<std::string>& itemKeys);

 private:
  void BuildEntries(IAchievementsInfoManager* info);
  void ReadProgressInfo();
  void ShowProgress(const AchievementEntry& entry, const CAchievementBase& achievement);
  void ShowCounterProgress(const AchievementEntry& entry, const CAchievementBase& achievement);
  void HideProgress();

  std::vector<AchievementEntry> m_Entries;
  UIListBox* m_pList = nullptr;
  IUIText* m_pGamerScore = nullptr;
  IUIText* m_pTitle = nullptr;
  IUIText* m_pProgress = nullptr;
  IUIText* m_pTotalPoints = nullptr;
  IUIText* m_pTotalAchivments = nullptr;
  IUIHtml* m_pDescription = nullptr;
  IUIHtml* m_pProgressHtml = nullptr;
  UIProgressBar* m_pProgressBar = nullptr;
};
