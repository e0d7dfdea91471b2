#pragma once
// The pad drives the menus: the left stick, the triggers and the pad buttons
// become clicks of the pad key codes, which the engine hands to the menu
// screens as keys (with the converters' repeat). A second set of converters
// is never fed; it only names a stick direction by its pad key code for the
// binding texts. The menu module makes one and keeps it; the menu modules
// switch it on and off.

#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class InputConverter;

class GameInputsConverter : public GameObject {
 public:
  static constexpr int kClassId = 139625;
  static CRTTIGameScript<GameInputsConverter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  ~GameInputsConverter() override;

  void OnCreate() override;
  void OnDestroy() override;
  bool OnInputJoyAxis(int pad, int axis, float value) override;
  bool OnInputJoyButton(int pad, int code, bool pressed) override;

  virtual void SetEnabled(bool on);
  virtual void Disable() { SetEnabled(false); }
  virtual bool IsEnabled() const { return m_bEnabled; }
  // Lets go of every held converter.
  virtual void Reset();
  // The pad key a stick direction makes, -1 when no converter has it.
  virtual int GetPadKeyForAxis(int pad, int axis, int half) const;
  // Whether a converter making the key holds it; the stick converters are
  // left out, so the D-pad codes answer for the D-pad alone.
  virtual bool IsPadKeyHeld(int key) const;

  // The converter the binding texts name the stick directions with: the
  // one made last that still lives.
  static GameInputsConverter* GetMenuConverter();
  // A second menu module's converter leaves the menu's the one the game reaches.
  static void SetMenuConverter(GameInputsConverter* converter);

  const std::vector<InputConverter*>& GetActiveConverters() const { return m_Active; }
  const std::vector<InputConverter*>& GetNamingConverters() const { return m_Naming; }

 private:
  void CreateConverters();
  void DeleteConverters();

  std::vector<InputConverter*> m_Active;
  std::vector<InputConverter*> m_Naming;
  std::vector<int> m_ConverterIds;
  bool m_bEnabled = false;
};
