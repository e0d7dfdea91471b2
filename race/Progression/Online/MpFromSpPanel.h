#pragma once
// The race HUD's panel that offers the lone racer the move online. It comes
// with the race HUD, whose manager hands it out; the single-to-multiplayer
// manager asks through it and skips it when the HUD has none.

#include <string>

class IRaceMpFromSpPanel {
 public:
  virtual ~IRaceMpFromSpPanel() = default;
  // Slides in with the text and counts the seconds down on the race clock;
  // run out, it answers the manager with a decline itself.
  virtual void ShowMessage(const std::wstring& text, float seconds) = 0;
  virtual void PlayTransOut() = 0;
  virtual bool IsVisible() const = 0;
  // Its slide-out has started.
  virtual bool IsLeaving() const = 0;
};

class IRaceMpFromSpHud {
 public:
  virtual ~IRaceMpFromSpHud() = default;
  virtual IRaceMpFromSpPanel* GetMpFromSpPanel() const = 0;
};
