#pragma once
// The garage's carousel: seven slots in a row, the centre one (B3) the
// current entry, that slide left and right through the entries (vehicles,
// riders, parts). The garage menu fills it and drives it every frame while
// the player holds a direction; the slots' own animation ends each slide.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class IUIGroup;
class IUIImage;
class IUIText;

struct GarageListEntry {
  std::wstring text;
  std::string texture;
  float colour[3] = {1.0f, 1.0f, 1.0f};
  int identifier = -1;
  bool disabled = false;
};

class KelvoGarageListBox : public IUIElementControl {
 public:
  static CRTTIGameScript<KelvoGarageListBox> s_RTTI;
  static constexpr int kClassId = 0x280BB;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
  static constexpr int kSlotCount = 7;
  static constexpr int kCentreSlot = 3;

  void AddEntry(int identifier, const char* nameKey, const char* textureName, float red, float green, float blue);
  void ClearEntries();
  // The per-frame drive: the identifier a slide lands on, -1 when none moved.
  int Slide(int direction, float speed);
  int Step(bool towardsPrevious);
  bool IsBusy() const { return m_bSliding || m_SlideDirection != 0; }
  int GetSelectedId() const;
  void SelectById(int identifier);
  void RefreshSlots();

  void OnInit() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;

  int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
  GarageListEntry* GetEntry(int index);

  // The owner sets these directly when it fills the carousel.
  int m_CurrentIndex = 0;
  int m_SlideDirection = 0;
  bool m_bSliding = false;
  bool m_bWrap = false;
  bool m_bCompact = false;
  bool m_bShowArrows = true;

 private:
  struct Slot {
    IUIGroup* group = nullptr;
    IUIImage* image = nullptr;
    IUIImage* disabled = nullptr;
    IUIText* subtitle = nullptr;
    IUIText* subtitle2 = nullptr;
  };
  void PlayOnSlots(const char* frame);
  void RefreshSlot(Slot& slot, int index);
  bool EntryDisabled(int index) const;

  IUIImage* m_pArrowLeft = nullptr;
  IUIImage* m_pArrowRight = nullptr;
  std::array<Slot, kSlotCount> m_Slots{};
  IUIImage* m_pFocus = nullptr;
  std::vector<std::unique_ptr<GarageListEntry>> m_Entries;
};
