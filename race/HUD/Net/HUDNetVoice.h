#pragma once
// The voice-command menu of network games: a numbered two-level list, the
// five categories first, then the messages of one, nine at a time. The
// number keys choose; a chosen message goes to the game mode and the menu
// closes. The rows carry HudVoiceItem records as their data.

#include "games/RoriRUR/Game/Network/NetMessage.h"
#include "race/HUD/HUDComponent.h"
#include "ui/Widgets/UIData.h"

class InputAction;
class UIListBox;

class HudVoiceItem : public CRTTIObject, public IUIData {
 public:
  static constexpr int kClassId = 0x220F6;
  enum EKind : int { kGroup = 0, kVoice = 1, kMore = 2 };
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }

  HudVoiceItem(int kind, int category, const NetVoiceItem* message)
      : m_Kind(kind), m_Category(category), m_Message(message) {}
  bool IsAutoDelete() const override { return true; }

  virtual int GetKind() const { return m_Kind; }
  virtual int GetCategory() const { return m_Category; }
  virtual const NetVoiceItem* GetMessage() const { return m_Message; }
  // A group's category name, a message's own text.
  virtual std::wstring GetText() const;

  // The localisation key of a category; empty past the five.
  static const char* CategoryName(int category);

 private:
  int m_Kind;
  int m_Category;
  const NetVoiceItem* m_Message;
};

class HudVoiceItemGroup : public HudVoiceItem {
 public:
  static constexpr int kClassId = 0x220F7;
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit HudVoiceItemGroup(int category = 0) : HudVoiceItem(kGroup, category, nullptr) {}
};

class HudVoiceItemVoice : public HudVoiceItem {
 public:
  static constexpr int kClassId = 0x220F9;
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  explicit HudVoiceItemVoice(const NetVoiceItem* message = nullptr, int category = 0)
      : HudVoiceItem(kVoice, category, message) {}

 protected:
  HudVoiceItemVoice(int kind, int category, const NetVoiceItem* message) : HudVoiceItem(kind, category, message) {}
};

class HudVoiceItemMore : public HudVoiceItemVoice {
 public:
  static constexpr int kClassId = 0x220F8;
  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override { return GetNativeClass(); }
  // The category and the last message listed before the row.
  explicit HudVoiceItemMore(int category = 0, const NetVoiceItem* last = nullptr)
      : HudVoiceItemVoice(kMore, category, last) {}
};

class HUDNetVoice : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220E3;
  static constexpr int kRowCount = 10;
  static constexpr int kMessagesPerPage = 9;
  static constexpr int kCategoryCount = 5;
  static constexpr int kMenuKeyAction = 47;
  static constexpr int kKeyEscape = 1;
  static constexpr int kKeyFirstNumber = 2;
  static constexpr int kKeyLastNumber = 11;
  static CRTTIGameScript<HUDNetVoice> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnInit() override;
  void Hide() override;
  bool OnInputKey(int key, bool pressed) override;

  virtual void ShowMenu();
  virtual void OnKey(int key, bool pressed, int source);
  virtual void OnEscape() { OnDeactivate(); }
  virtual void ListCategories();
  virtual void ListMessages(int category, const NetVoiceItem* after);
  virtual void ChooseItem(HudVoiceItem* item);
  virtual void SendMessage(const NetVoiceItem& message);

  UIListBox* GetListBox() const { return m_ListBox; }

 private:
  void AddRow(int number, const std::wstring& text, HudVoiceItem* item);

  UIListBox* m_ListBox = nullptr;
  InputAction* m_MenuKey = nullptr;
};
