#pragma once
// The race's tutorial window: a title, a text of any length, a prompt and an
// icon in a dialog that slides in at a side (the short form, while the race
// mode slows the game) or in the centre (the long form). While open it can
// point at an object of the track with an arrow above it on screen and a red
// light pulsing on the ground beneath it.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class IControlObject;
class IUIImage;
class IUIText;
class LightObject;

class HUDKelvoTutorial : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2806C;
  static constexpr int kHudIndex = 77;
  static constexpr const char* kIconTexture = "hud_tutorial_icon.dds";
  static constexpr const char* kOpenSound = "whoosh_tutorial_window_00.wav";
  static constexpr const char* kCloseSound = "whoosh_tutorial_window_01.wav";
  static constexpr int kSoundGroup = 3;
  // The force-feedback bit a short tutorial holds while it is open.
  static constexpr unsigned kFeedbackBlock = 128;
  // The light's flag that keeps it out of the level's own light handling.
  static constexpr unsigned kMarkerLightFlag = 0x100000;
  // Where the light waits until the marker update places it.
  static constexpr float kParkDepth = 1000.0f;
  enum MarkerFlags { kMarkerArrow = 1, kMarkerLight = 2, kMarkerBoth = 3 };
  static CRTTIGameScript<HUDKelvoTutorial> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoTutorial() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void OnPostUpdate() override;
  void Hide() override;
  void OnNamedFrame(int frame, IUIElementTimeLine* timeline) override;
  void GetResourcesUsed(std::vector<std::string>& list) const override;

  virtual void ShowTutorial(bool longForm);
  void SetTutorialTexts(const std::wstring& text, const char* titleKey, bool pcPrompt);
  void SetIcon(const char* texture);
  void ChooseDialogSide();
  void CloseTutorial();
  void UpdateMarkerPulse(float seconds);
  void ResizeItemWithText();

  // What the race mode sets before it shows a tutorial.
  void SetCentered(bool centered) { m_Centered = centered; }
  void SetTarget(IControlObject* target, int markerFlags);
  void SetDialogOnLeft(bool left) { m_DialogOnLeft = left; }

  bool IsClosing() const { return m_Closing; }
  bool IsLongForm() const { return m_LongForm; }
  bool IsDialogOnLeft() const { return m_DialogOnLeft; }
  bool IsShortText() const { return m_ShortText; }
  int GetMarkerFlags() const { return m_MarkerFlags; }
  LightObject* GetMarkerLight() const { return m_MarkerLight; }
  float GetMarkerHeight() const { return m_MarkerHeight; }
  float GetMarkerScale() const { return m_MarkerScale; }
  const std::string& GetMarkerLightName() const { return m_MarkerLightName; }

 private:
  void FindMarkerLight();
  void UpdateMarker();
  void PlaceMarkerLight(const vec3& position);
  void ShowParts(bool shown);
  void PlayDialogFrame(const char* frame);
  void ScheduleResize();

  IUIGroup* m_Dialog = nullptr;
  IUIText* m_Title = nullptr;
  IUIText* m_Info = nullptr;
  IUIText* m_LongInfo = nullptr;
  IUIText* m_Prompt = nullptr;
  IUIImage* m_Arrow = nullptr;
  IUIImage* m_Icon = nullptr;
  IUIImage* m_Background = nullptr;
  IUIText* m_DefaultInfo = nullptr;
  IUIText* m_DefaultPrompt = nullptr;
  IUIImage* m_DefaultIcon = nullptr;
  IUIImage* m_DefaultBackground = nullptr;
  IControlObject* m_Target = nullptr;
  std::string m_MarkerLightName;
  float m_MarkerHeight = 0.0f;
  float m_MarkerScale = 0.0f;
  LightObject* m_MarkerLight = nullptr;
  float m_LightIntensity = 0.0f;
  float m_PulsePhase = 0.0f;
  int m_MarkerFlags = 0;
  bool m_Closing = false;
  bool m_LongForm = false;
  bool m_DialogOnLeft = true;
  bool m_Centered = false;
  bool m_ShortText = false;
};
