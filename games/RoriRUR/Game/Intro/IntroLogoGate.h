#pragma once
// What start-up needs of the intro while the logo movie plays. The engine
// updates the shown intro module on a thread of its own while the main thread
// waits here, so the two share a flag lock (skip, key wait, logo playing) and
// a movie lock that the updating thread holds for as long as the logo plays.

#include <mutex>

class IIntroLogoGate {
 public:
  virtual ~IIntroLogoGate() = default;

  // The module's start once the renderer stands: the logo movie begins (or
  // nothing does, without logos).
  virtual void Start() = 0;

  // Guards the skip, key-wait and logo-playing flags below.
  virtual std::mutex& FlagLock() = 0;
  // With FlagLock held: registers the joystick-button request on the module
  // and marks that start-up waits for a key.
  virtual void BeginKeyWaitLocked() = 0;
  // With FlagLock held.
  virtual bool IsLogoPlayingLocked() const = 0;
  // With FlagLock held: the next frame update of the module ends the logo.
  virtual void RequestSkipLocked() = 0;
  // Taken and released once by start-up: it returns only after the logo
  // has ended or was skipped. Answers at once when no logo was requested.
  virtual void WaitForLogoEnd() = 0;
  // The module's continuation once start-up hands over (deferred by the
  // caller to the end of the frame).
  virtual void ContinueAfterStartUp() = 0;
};
