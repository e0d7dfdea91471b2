#pragma once
// Developer read-outs over the race: lines about the AI riders, the viewed
// quad's engine and its progress, and the network session. Each writes plain
// text into texts that are its own direct children.

#include <string>
#include <vector>

#include "race/HUD/HUDComponent.h"

class RaceCar;

class HUDOffroadAIDebugConsole : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28061;
  static constexpr int kHudIndex = 52;
  static constexpr int kLineCount = 12;
  // The level's camera the AI read-out follows.
  static constexpr int kDebugCameraNumber = 5;
  static CRTTIGameScript<HUDOffroadAIDebugConsole> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDOffroadAIDebugConsole() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;

  // Own operations.
  virtual RaceCar* GetDebugVehicle() const;
  // `index` counts the lines the layout has, not their numbers; one past
  // them is ignored.
  virtual void SetAILine(int index, std::string text);

  const std::vector<IUIText*>& GetLines() const { return m_Lines; }

 private:
  std::vector<IUIText*> m_Lines;
  IUIText* m_Destination = nullptr;
};

class HUDOffroadCarDebugConsole : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28060;
  static constexpr int kHudIndex = 51;
  static CRTTIGameScript<HUDOffroadCarDebugConsole> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDOffroadCarDebugConsole() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;

  // Own operations.
  virtual void UpdateCarDebug();
  virtual void SetAdvanceText(const std::string& text);
  virtual void SetAdvanceKmText(const std::string& text);
  virtual void SetPositionText(const std::string& text);

 private:
  IUIText* m_Velocity = nullptr;
  IUIText* m_Engine = nullptr;
  IUIText* m_Gearbox = nullptr;
  IUIText* m_Advance = nullptr;
  IUIText* m_AdvanceKm = nullptr;
  IUIText* m_Position = nullptr;
};

class HUDOffroadMPLDebugConsole : public HUDComponent {
 public:
  static constexpr int kClassId = 0x28062;
  static constexpr int kHudIndex = 53;
  static constexpr int kLineCount = 3;
  static CRTTIGameScript<HUDOffroadMPLDebugConsole> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDOffroadMPLDebugConsole() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;

  // Own operation: a line is written only when its text changed.
  virtual void ShowDebugLines(std::string line1, std::string line2, std::string line3);

 private:
  IUIText* m_Lines[kLineCount] = {};
  std::string m_Written[kLineCount];
};
