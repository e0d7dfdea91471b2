#pragma once
// The console's pad hint bar: rows of hints such as the A button's glyph
// followed by "Select". The bar hands out its hint slots to whoever drives
// it, keeps its background in step with the hints that show, and turns a
// pad key into the hint that carries it. Each slot holds up to two keys and
// a text and composes its caption from glyph tokens and the text.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Screens/UIScreen.h"
#include "ui/Widgets/Controls/UIButton.h"

class IUIImage;
class XUINavigationHint;

// Hint ids: 0 and up are places in the bar's list; the rest are these.
namespace ENaviHint {
enum TYPE : int {
  StandardPlace = 27,  // asks for the first key's usual place
  None = 28,
  SelectPlace = 29,
  BackPlace = 30,
  FirstCustom = 256,
};
}  // namespace ENaviHint

class XUISingleNaviHint : public UIButton {
 public:
  static constexpr int kClassId = 0x22015;
  static CRTTIGameScript<XUISingleNaviHint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr float kInactiveOpacity = 0.3f;

  XUISingleNaviHint();

  virtual void SetOwner(XUINavigationHint* owner) { m_pOwner = owner; }
  virtual int Refresh();
  virtual int Setup(int firstKey, int secondKey, const std::string& text, int id, const std::string& textFirstOnly,
                    const std::string& textSecondOnly, bool combineKeys, bool playPressSound);
  virtual void Release();
  virtual int GetHintId() const { return m_iHintId; }
  virtual void SetActive(bool active);
  virtual void ReapplyActive() { SetActive(m_bActive); }
  virtual bool IsActive() const { return m_bActive; }
  virtual void SetShowSecondKey(bool on);
  virtual void SetCombineKeys(bool on);
  virtual void SetHintText(const std::string& text);
  virtual void SetFirstKey(int key);
  virtual void SetSecondKey(int key);
  virtual void SetVisibleWhenInactive(bool on);
  virtual bool MatchesKey(int key) const;
  virtual bool PlaysPressSound() const { return m_bPlayPressSound; }
  virtual bool IsInUse() const { return m_bInUse; }
  virtual bool HasFirstKey() const { return (!m_bPartialKeys || m_bFirstKeyAvailable) && m_iFirstKey != -1; }
  virtual bool HasSecondKey() const { return (!m_bPartialKeys || m_bSecondKeyAvailable) && m_iSecondKey != -1; }
  virtual int GetFirstKey() const { return m_iFirstKey; }
  virtual int GetSecondKey() const { return m_iSecondKey; }
  virtual void SetKeyAvailability(bool partial, bool firstAvailable, bool secondAvailable);
  virtual void SetUserFlag(bool on) { m_bUserFlag = on; }
  virtual bool GetUserFlag() const { return m_bUserFlag; }
  virtual void NotifyOwner();

  void PerformPress(int kind) override;
  // The caption as last composed, before the engine translates it.
  const std::string& GetCaption() const { return m_sCaption; }

  XUINavigationHint* m_pOwner = nullptr;
  bool m_bInUse = false;
  int m_iHintId = ENaviHint::None;
  bool m_bActive = false;
  int m_iFirstKey = -1;
  int m_iSecondKey = -1;
  bool m_bShowSecondKey = true;
  bool m_bCombineKeys = true;
  std::string m_sText;
  bool m_bVisibleWhenInactive = true;
  bool m_bPartialKeys = false;
  bool m_bFirstKeyAvailable = false;
  bool m_bSecondKeyAvailable = false;
  std::string m_sTextFirstOnly;
  std::string m_sTextSecondOnly;
  bool m_bPlayPressSound = true;
  bool m_bUserFlag = true;

 private:
  std::string Caption() const;
  std::string m_sCaption;
};

class XUINavigationHint : public UIScreen {
 public:
  static constexpr int kClassId = 0x22014;
  static CRTTIGameScript<XUINavigationHint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  static constexpr int kLayoutHintCount = 26;
  static constexpr int kCustomHintCount = 3;
  static constexpr int kMenuBackground = 1;
  static constexpr int kIngameBackground = 2;

  // Engine and screen operations.
  void OnInit() override;
  void OnDestroy() override;
  using UIScreen::Show;
  void Show(void* data) override;

  // Own operations.
  virtual void SetContextValue(int value);
  virtual XUISingleNaviHint* GetHint(int id) const;
  virtual void ClearHints();
  virtual int SetHint(int firstKey, int secondKey, const std::string& text, int id, const std::string& textFirstOnly,
                      const std::string& textSecondOnly, bool combineKeys);
  virtual int SetSimpleHint(int key, const std::string& text, int id) { return SetHint(key, -1, text, id, "", "", true); }
  virtual void ReleaseHint(int id);
  virtual void SetBarShown(bool shown);
  virtual void SetInputEnabled(bool enabled);
  virtual bool IsInputEnabled() const { return m_bInputEnabled; }
  virtual void SetHintActive(int id, bool active);
  virtual void ActivateHint(int id) { SetHintActive(id, true); }
  virtual void DeactivateHint(int id) { SetHintActive(id, false); }
  virtual void SetHintShowSecondKey(int id, bool on);
  virtual void SetHintCombineKeys(int id, bool on);
  virtual void SetHintText(int id, const std::string& text);
  virtual void SetHintFirstKey(int id, int key);
  virtual void SetHintSecondKey(int id, int key);
  virtual void SetHintVisibleWhenInactive(int id, bool on);
  virtual void SetHintKeyAvailability(int id, bool partial, bool firstAvailable, bool secondAvailable);
  virtual bool IsHintActive(int id) const;
  virtual bool HintHasFirstKey(int id) const;
  virtual bool HintHasSecondKey(int id) const;
  virtual bool OnKey(int key);
  virtual bool OnHintElementPressed(XUISingleNaviHint* hint, int key);
  virtual int FindHintByKey(int key);
  // A screen that owns the bar acts on its hints here.
  virtual bool OnHintPressed(int id, int key) { return (void)id, (void)key, false; }
  virtual void SetBackgroundVisible(bool visible);
  virtual void SetBackgroundAlpha(float alpha);
  virtual void RestoreBackgroundAlpha();
  virtual void UseMenuBackground();
  virtual int GetHintFirstKey(int id) const;
  virtual void PlayKeyPressedSound();
  virtual void CancelKeyPressedSound() { m_bKeyPressedSoundPending = false; }
  virtual bool CanProcessInput() const;
  virtual void ClearInputBlock() { m_uInputBlockedUntil = 0; }
  virtual void EndInputBlock() { ClearInputBlock(); }
  virtual void RequestVisibilityUpdate();
  virtual void UpdateVisibility();

  int GetContextValue() const { return m_iContextValue; }
  bool IsKeyPressedSoundPending() const { return m_bKeyPressedSoundPending; }

  std::vector<XUISingleNaviHint*> m_aHints;
  std::vector<XUISingleNaviHint*> m_aCustomHints;
  int m_iBackgroundMode = kMenuBackground;
  IUIImage* m_pBackground = nullptr;
  IUIImage* m_pBackgroundIngame = nullptr;
  float m_fBackgroundAlpha = 0.3f;
  float m_fBackgroundIngameAlpha = 0.3f;
  std::string m_sKeyPressedSound = "data/sounds/click";
  bool m_bKeyPressedSoundPending = false;
  bool m_bShowRequested = true;
  bool m_bInputEnabled = true;
  int m_iContextValue = 0;
  uint32_t m_uInputBlockedUntil = 0;

 private:
  std::vector<int> m_aCustomHintIds;
  void BindBackgrounds();
  void BindLayoutHints();
  void CreateCustomHints();
  void DeleteCustomHints();
  // The slot a request id stands for; ENaviHint::None when there is none.
  int ResolveHintId(int id, int firstKey) const;
};

extern const CRTTIVoidMethod g_XUINavigationHintUpdateVisibilityMethod;
extern const CRTTIVoidMethod g_XUINavigationHintPlayKeyPressedSoundMethod;
