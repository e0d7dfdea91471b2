#pragma once
// A menu screen that answers the player's quick-load key: the screen fades
// out and the newest readable quick save loads. The main menu and the story,
// load and map screens derive from it.

#include <cstdint>
#include <string>

#include "games/RoriRUR/Game/Menu/Screens/UIMainMenuScreen.h"

// What the quick load reads of a save's description.
struct QuickSaveDescription {
  // The description is the game's own (a save of this game's format).
  bool bGameSave = false;
  bool bReadError = true;
  // The reader writes kQuickSaveMarker and 0 after a successful read.
  uint32_t aMarkers[2] = {0, 0};
};

// The save screens' part in a quick load; the save screens offer it.
class IQuickSaveSlots {
 public:
  virtual ~IQuickSaveSlots() = default;
  // The save's name of a quick-save slot; empty when the slot holds none.
  virtual std::string GetQuickSaveSlotName(int slot) const = 0;
  // False when the save manager has no description of the save.
  virtual bool DescribeSave(const std::string& name, QuickSaveDescription& out) const = 0;
  // Saves the running game; nothing when no game may be saved.
  virtual void Save(const std::string& name, const std::wstring& description) = 0;
};

class MenuQuickLoadShortcut : public UIMainMenuScreen {
 public:
  static constexpr int kClassId = 0x2207B;
  static CRTTIGameScript<MenuQuickLoadShortcut> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kQuickLoadBinding = 36;
  static constexpr int kQuickSaveSlot = 1;
  static constexpr int kStoryKind = 1;
  static constexpr uint32_t kQuickSaveMarker = 0xC3A4;
  static constexpr const char* kSaveScreenClassName = "MenuSaveLoad";

  using UIMainMenuScreen::Show;
  void OnInit() override;
  void Show(void* data) override;
  bool OnKeyPressed(int key, wchar_t character) override;

  virtual void OnQuickLoad();
  // Script method: the fade to black is over.
  void LoadQuickSaveAfterFade();
  // Empty unless slot 1 holds a save whose description was read whole.
  void GetQuickSaveName(std::string& out) const;
  static bool IsReadableQuickSave(const QuickSaveDescription& description);
  // The save screens' slots; null until a save screen exists.
  static IQuickSaveSlots* FindQuickSaveSlots();

  int m_nQuickLoadKey = 0;

 protected:
  // The key of the quick-load binding, when the input settings hold one.
  void RefreshQuickLoadKey();
};

extern const CRTTIVoidMethod g_MenuQuickLoadShortcutLoadQuickSaveAfterFadeMethod;
