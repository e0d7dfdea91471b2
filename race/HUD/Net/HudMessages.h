#pragma once
// Timed text lists of the HUD: every message is cut into lines, each line an
// item shown for a while, then faded and expired. The network chat shows its
// items in the rows of a list box; the in-game subtitles sit on an info
// window with an optional background.

#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "race/HUD/HUDComponent.h"

class IUIImage;
class IUIText;
class UIInfoWindow;
class UIListBox;

// One line of a message list, owned by its list.
class HudMessagesItem {
 public:
  HudMessagesItem(const std::wstring& text, const vec3& colour, float time)
      : m_Text(text), m_Colour(colour), m_Time(time) {}
  virtual ~HudMessagesItem() = default;

  virtual void Clear();
  virtual void Restart(float time);
  virtual void Update(float now, float displayTime, float fadeTime);
  virtual bool IsShown() const { return !m_Expired && !m_Text.empty(); }
  virtual bool IsExpired() const { return m_Expired; }
  virtual bool IsFading() const { return m_FadeStart > 0.0f; }
  virtual float GetAlpha(float now) const;
  virtual void Expire() { m_Expired = true; }
  virtual void StartFade(float start, float duration) { m_FadeStart = start, m_FadeDuration = duration; }
  // Moves the item's time so that Update expires it when the fade ends.
  virtual void SetEndFromFade(float displayTime) { m_Time = m_FadeDuration + m_FadeStart - displayTime; }

  const std::wstring& GetText() const { return m_Text; }
  const vec3& GetColour() const { return m_Colour; }
  float GetTime() const { return m_Time; }

 private:
  std::wstring m_Text;
  vec3 m_Colour;
  float m_Time = 0.0f;
  bool m_Expired = false;
  float m_FadeStart = -1.0f;
  float m_FadeDuration = -1.0f;
};

class HudMessages : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220D6;
  static constexpr int kDefaultMaxItems = 6;
  static constexpr float kDefaultDisplayTime = 15.0f;
  static constexpr float kDefaultFadeTime = 2.0f;
  static CRTTIGameScript<HudMessages> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~HudMessages() override;

  // Engine operations.
  void OnDestroy() override;
  void Refresh() override;

  // Own operations. A new message replaces the lines of the last one.
  virtual void AddMessage(const std::wstring& text, const vec3& colour);
  virtual void DiscardItems();
  virtual void Update();
  virtual void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines, bool wrap);
  virtual void AddLine(const std::wstring& line, const vec3& colour);
  virtual void UpdateItems();
  virtual bool UpdateVisibility(bool visible);
  // The items go; their entries stay, as nulls, so later lines append after them.
  virtual void DeleteAll();
  // The network notices' default colour is white.
  virtual void AddMessageText(const char* text);

  const std::vector<HudMessagesItem*>& GetItems() const { return m_Items; }
  int GetMaxItems() const { return m_MaxItems; }

 protected:
  float Now() const { return static_cast<float>(GetTime()); }
  std::vector<HudMessagesItem*> m_Items;
  int m_MaxItems = kDefaultMaxItems;
  float m_DisplayTime = kDefaultDisplayTime;
  float m_FadeTime = kDefaultFadeTime;
};

// The list shown in the rows of its list box, one item a row.
class HudMessageList : public HudMessages {
 public:
  static constexpr int kClassId = 0x220D5;
  static constexpr int kHudIndex = 27;
  static CRTTIGameScript<HudMessageList> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HudMessageList() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void SplitLines(const std::wstring& text, std::vector<std::wstring>& lines, bool wrap) override;
  bool UpdateVisibility(bool visible) override;

  UIListBox* GetListBox() const { return m_ListBox; }

 private:
  UIListBox* m_ListBox = nullptr;
  IUIText* m_RowText = nullptr;
};

class HudIngameSubtitles : public HUDComponent {
 public:
  static constexpr int kClassId = 0x220CE;
  static CRTTIGameScript<HudIngameSubtitles> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  void OnCreate() override;
  void OnInit() override;

  virtual void ShowSubtitle(const std::wstring& text, bool showBackground);
  virtual void HideSubtitle();
  virtual void SetSubtitleText(const std::wstring& text, bool showBackground);
  virtual void OnSubtitleShown() {}

  UIInfoWindow* GetInfoWindow() const { return m_InfoWindow; }
  IUIImage* GetBackground() const { return m_Background; }

 private:
  UIInfoWindow* m_InfoWindow = nullptr;
  IUIImage* m_Background = nullptr;
};
