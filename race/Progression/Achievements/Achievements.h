#pragma once
// The fifteen achievements: each knows its progress value and target, the
// event list that re-checks it, and keeps its state in the player's profile
// and on the platform's achievement service.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Lists the manager's events fill; an achievement joins one.
enum EAchievementEventList : int {
  kAchievementListRaceEnd = 0,
  kAchievementListLevels = 1,
  kAchievementListRaceSecond = 2,
  kAchievementListBoostFeat = 3,
  kAchievementListJump = 4,
  kAchievementListRespawn = 5,
  kAchievementListCarHit = 6,
  kAchievementListHiddenSensor = 7,
  kAchievementListLandingZones = 8,
  kAchievementListAcePlays = 9,
  kAchievementListRecharges = 10,
  kAchievementListPerfectLandings = 11,
  kAchievementListStunts = 12,
  kAchievementListGates = 13,
  kAchievementListOneValue = 15,
  kAchievementListGhostBeaten = 16,
  kAchievementListCount = 17,
};

// The installed-content bit of the first downloadable pack.
inline constexpr uint32_t kAchievementPackBit = 2;
inline constexpr int kAchievementCountWithPack = 15;
inline constexpr int kAchievementCountBase = 12;

class CAchievementBase {
 public:
  enum EState : int { kLocked = 0, kUnlocked = 1, kOnPlatform = 2 };

  CAchievementBase(int index, int platformId) : m_Index(index), m_PlatformId(platformId) {}
  virtual ~CAchievementBase() = default;

  void SaveState() const;
  void LoadState(bool load);
  bool IsUnlocked() const { return m_State != kLocked; }
  bool IsUnlockedOnPlatform() const { return m_State == kOnPlatform; }
  bool IsUnlockedLocally() const { return m_State == kUnlocked; }
  // Returns whether the platform was asked to unlock it.
  bool SetUnlocked(bool on);
  void MarkUnlockedOnPlatform() { m_State = kOnPlatform; }
  void SetState(int state) { m_State = state; }
  int GetState() const { return m_State; }
  void GetName(std::string& name) const;
  // The menus' picture of it: "achievement_" and its name in lower case.
  void GetIconTexture(std::string& texture) const;
  void GetProfileKey(std::string& key) const;
  int GetIndex() const { return m_Index; }
  int GetPlatformId() const { return m_PlatformId; }
  virtual bool IsCounting() const { return false; }
  virtual void GetProgress(int& value, int& target) const {
    value = 0;
    target = 100;
  }
  virtual bool IsWinFirstRace() const { return false; }
  virtual void GetText(std::string& text) const { text.clear(); }
  // How the achievements screen shows the progress: a counter, the items
  // done so far, or nothing.
  enum EProgressKind : int { kProgressNone = 0, kProgressCounter = 1, kProgressList = 2 };
  virtual int GetProgressKind() const { return IsCounting() ? kProgressCounter : kProgressNone; }
  // A second counter the first adds to (a pack's share of a total).
  virtual bool GetSecondCounter(int& value, int& target) const { return (void)value, (void)target, false; }
  // The text keys of the items done, for a list achievement.
  virtual void GetCompletedItems(std::vector<std::string>& keys) const { keys.clear(); }

 private:
  bool IsKnownOnPlatform() const;

  int m_State = kLocked;
  int m_Index = 0;
  int m_PlatformId = 0;
};

class CKelvoAchievementBase : public CAchievementBase {
 public:
  using CAchievementBase::CAchievementBase;
};

class CKelvoAchievementNumber : public CKelvoAchievementBase {
 public:
  CKelvoAchievementNumber(int index, int platformId, int eventList) : CKelvoAchievementBase(index, platformId), m_EventList(eventList) {}

  bool IsCounting() const override { return true; }
  void GetProgress(int& value, int& target) const override;
  void GetText(std::string& text) const override { text = m_Text; }

  int GetEventList() const { return m_EventList; }
  // The handler of one event list: whether the achievement completes now.
  bool HandleEvent(int list) const;
  virtual void OnRaceStart() {}
  virtual bool NeedsDownloadableContent() const { return false; }
  virtual int GetTarget() const { return m_Target; }
  virtual int GetValue() const = 0;
  bool IsComplete() const;
  int GetNoticeStep() const { return m_NoticeStep; }

  void Configure(int target, int noticeStep, const std::string& text) {
    m_Target = target;
    m_NoticeStep = noticeStep;
    m_Text = text;
  }
  void EnableInTutorial() { m_EnabledInTutorial = true; }
  bool IsEnabledInTutorial() const { return m_EnabledInTutorial; }

 protected:
  bool m_EnabledInTutorial = false;
  std::string m_Text;
  int m_EventList = 0;
  int m_Target = 0;
  int m_NoticeStep = 0;
};

// The display name of an achievement index; "Unknown" outside 0 to 14.
const char* GetAchievementName(int index);
// The achievement of a platform identifier, or none (138 has none).
std::unique_ptr<CKelvoAchievementNumber> CreateAchievement(int platformId);
bool IsFirstPackInstalled();
