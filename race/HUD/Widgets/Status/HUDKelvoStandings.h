#pragma once
// The live standings of every racer as a table of up to nine rows and a
// highlighted row for the racer under the camera: best laps in the network
// free race, stunt points in the stunt challenges. Rows slide to their new
// places instead of jumping, and the top rows lean aside along a curve.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class IRaceModeRacer;

class HUDKelvoStandingsTable : public HUDComponent {
 public:
  static constexpr int kRows = 9;
  // Rows a second an entry slides towards its place.
  static constexpr float kRowsPerSecond = 10.0f;

  void OnInit() override;
  void Hide() override;

  virtual void AddRacer(IRaceModeRacer* racer);
  virtual void RemoveRacer(IRaceModeRacer* racer);
  virtual void Update(float timeDelta);
  virtual void ShowTable();

  struct Entry {
    float display = 0.0f;
    float target = 0.0f;
    IRaceModeRacer* racer = nullptr;
    float value = 0.0f;
  };
  const std::vector<Entry>& GetEntries() const { return m_Entries; }
  int GetEntryCount() const { return m_Count; }
  int GetViewedIndex() const { return m_Viewed; }

  struct Row {
    IUIText* name = nullptr;
    IUIText* rank = nullptr;
    IUIText* value = nullptr;
    IUIImage* back = nullptr;
    // The state last jumped to: the row's fade plays once, not every frame.
    int frame = -1;
  };
  const Row& GetRow(int index) const { return m_Rows[index]; }
  const Row& GetViewedRow() const { return m_ViewedRow; }
  IUIImage* GetBackground() const { return m_Background; }
  IUIImage* GetHeader() const { return m_Header; }
  IUIImage* GetFooter() const { return m_Footer; }
  IUIText* GetReference() const { return m_Reference; }
  IUIText* GetReferenceDown() const { return m_ReferenceDown; }
  IUIText* GetRankReference() const { return m_RankReference; }
  IUIText* GetValueReference() const { return m_ValueReference; }

 protected:
  // The layout's names: the prefix of a row's elements, the viewed row's
  // name, the header's and the like, and the suffix of value texts.
  struct Names {
    const char* slot;
    const char* player;
    const char* prefix;
    const char* valueSuffix;
    const char* valueReference;
    const char* title;
  };
  virtual const Names& GetNames() const = 0;
  virtual float ReadValue(IRaceModeRacer* racer) const = 0;
  // a ranks before b.
  virtual bool RanksBefore(float a, float b) const = 0;
  virtual std::wstring ValueText(float value) const = 0;
  // The stunt table leaves the ninth place to the viewed row alone.
  virtual bool HidesNinthUnderViewed() const = 0;

 private:
  // Jumps only into a state the elements are not in already.
  void JumpRow(Row& row, int frame);
  void JumpFrameElements(int frame);
  void Place(IUIElement* element, const vec3& anchor, float position, bool aside);
  void PlaceRow(const Row& row, float position, bool aside);
  void FillRow(const Row& row, const Entry& entry, int rank);

  Row m_ViewedRow;
  Row m_Rows[kRows];
  IUIImage* m_Header = nullptr;
  IUIImage* m_Footer = nullptr;
  IUIImage* m_Background = nullptr;
  IUIText* m_Title = nullptr;
  IUIText* m_Reference = nullptr;
  IUIText* m_ReferenceDown = nullptr;
  IUIText* m_RankReference = nullptr;
  IUIText* m_ValueReference = nullptr;
  std::vector<Entry> m_Entries;
  int m_Count = 0;
  int m_Viewed = 0;
  int m_ShowFrame = -1;
  int m_HideFrame = -1;
  // The state the title, background, header and the like were last jumped to.
  int m_FrameElementsFrame = -1;
  // Placement of one ShowTable.
  vec3 m_Anchor[4];
  float m_RowStep = 0.0f;
  float m_Indent = 0.0f;
};

class HUDKelvoFRTimes : public HUDKelvoStandingsTable {
 public:
  static constexpr int kClassId = 163923;
  static constexpr int kHudIndex = 111;
  static CRTTIGameScript<HUDKelvoFRTimes> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  HUDKelvoFRTimes() { SetHudComponentIndex(kHudIndex); }

 protected:
  const Names& GetNames() const override;
  float ReadValue(IRaceModeRacer* racer) const override;
  bool RanksBefore(float a, float b) const override { return a < b; }
  std::wstring ValueText(float value) const override;
  bool HidesNinthUnderViewed() const override { return false; }
};

class HUDKelvoSCPointsOutput : public HUDKelvoStandingsTable {
 public:
  static constexpr int kClassId = 163922;
  static constexpr int kHudIndex = 108;
  static CRTTIGameScript<HUDKelvoSCPointsOutput> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  HUDKelvoSCPointsOutput() { SetHudComponentIndex(kHudIndex); }

 protected:
  const Names& GetNames() const override;
  float ReadValue(IRaceModeRacer* racer) const override;
  bool RanksBefore(float a, float b) const override { return a > b; }
  std::wstring ValueText(float value) const override;
  bool HidesNinthUnderViewed() const override { return true; }
};
