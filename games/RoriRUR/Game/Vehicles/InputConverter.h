#pragma once
// Input converters: a pad axis direction or a pad button turned into clicks
// of a key, so that code that only listens to keys (the menus) can be driven
// by a pad. A converter clicks its key when its input becomes active, clicks
// again every 0.1 s once it has been held for 0.5 s, and stops when the input
// falls back. The engine delivers the clicks as key events whose source says
// which kind of converter sent them.

#include "games/RoriRUR/Game/Object/GameObject.h"

class InputAnalog;
class InputSettingAnalog;

class InputConverter : public GameObject {
 public:
  static constexpr int kClassId = 139626;
  // Key sources of the clicks, by converter kind.
  static constexpr int kKeySource = 256;
  static constexpr int kButtonKeySource = 257;
  static constexpr int kAxisKeySource = 258;
  // An axis at or above this shaped value holds its key.
  static constexpr float kPressThreshold = 0.5f;
  static constexpr float kRepeatPeriod = 0.1f;
  static constexpr float kRepeatDelay = 0.5f;
  static CRTTIGameScript<InputConverter> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void Reset();
  virtual void SetEnabled(bool enabled);
  virtual void Press();
  virtual void Release();
  // Script method "RepeatKey": one step of the held key's repeat.
  virtual void RepeatKey();
  virtual void EmitKey();
  virtual bool MatchesAxis(int device, int axis, float value) const;
  virtual bool MatchesButton(int device, int button, bool down) const;
  virtual void OnJoyAxis(int device, int axis, float value);
  virtual void OnJoyButton(int device, int button, bool down);
  virtual bool IsSameBinding(int device, int axis, int direction) const;
  virtual int GetKey() const { return m_iKey; }
  // The mark keeps a converter out of the owner's held query.
  virtual void Mark() { m_bMarked = true; }
  virtual bool IsMarked() const { return m_bMarked; }
  virtual bool IsPressed() const { return m_bPressed; }
  bool IsEnabled() const { return m_bEnabled; }

 protected:
  int m_iKey = -1;
  int m_iKeySource = kKeySource;
  bool m_bMarked = false;
  bool m_bEnabled = false;
  bool m_bPressed = false;
};

// One half (or the whole, remapped) of a pad axis.
class InputConverterJoyAxis : public InputConverter {
 public:
  static constexpr int kClassId = 139627;
  static CRTTIGameScript<InputConverterJoyAxis> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  InputConverterJoyAxis();
  ~InputConverterJoyAxis() override;

  // Device, axis, half (1, -1, or 0 for the whole axis), remap mode of the
  // whole axis, and the key to click.
  virtual void Setup(int device, int axis, int half, int mode, int key);

  void Reset() override;
  void SetEnabled(bool enabled) override;
  void RepeatKey() override;
  bool MatchesAxis(int device, int axis, float value) const override;
  void OnJoyAxis(int device, int axis, float value) override;
  bool IsSameBinding(int device, int axis, int direction) const override;

  float GetLastValue() const { return m_fValue; }

 private:
  void DropSetting();

  InputSettingAnalog* m_Setting = nullptr;
  InputAnalog* m_Analog = nullptr;
  float m_fValue = 0.0f;
  int m_iDevice = -1;
  int m_iAxis = -1;
};

class InputConverterJoyButton : public InputConverter {
 public:
  static constexpr int kClassId = 139628;
  static CRTTIGameScript<InputConverterJoyButton> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  InputConverterJoyButton();

  virtual void Setup(int button, int key);

  void Reset() override;
  void SetEnabled(bool enabled) override;
  // A held button clicks once: only the axes repeat.
  void RepeatKey() override {}
  bool MatchesButton(int device, int button, bool down) const override;
  void OnJoyButton(int device, int button, bool down) override;

 private:
  bool m_bButtonDown = false;
  int m_iButton = -1;
  int m_iDevice = -1;
};
