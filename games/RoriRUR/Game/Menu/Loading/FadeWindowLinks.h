#pragma once
// What the rest of the game reaches of the fade module and its windows, and
// what the fade windows ask of other modules. The game's level modules sit
// below the screen framework, so they hold these views only.

#include "platform/engine/core/scheduler.h"

// A fade window as a level module drives it (times in seconds; from current:
// go on from the opacity the window has now).
class IFadeWindowLink {
 public:
  virtual ~IFadeWindowLink() = default;
  // The time the fade will take; 0 when refused.
  virtual float FadeOut(const CRTTIVoidFunctor& callback, const char* textKey, float duration, bool fromCurrent) = 0;
  virtual float FadeIn(const CRTTIVoidFunctor& callback, float duration, bool fromCurrent) = 0;
  virtual void ForceFadeIn() = 0;
  virtual bool IsFading(bool includingFadeIn) const = 0;
  // The line of text on the covered picture: shown, or hidden, at a speed
  // (0 at once); clearing it also sets the scale of the next one; the speed
  // a fade-out's text comes in with once the picture is covered.
  virtual void SetInfoText(const char* textKey, float speed) = 0;
  virtual void HideInfoText(float speed) = 0;
  virtual void ClearInfoText(float fontScale) = 0;
  virtual void SetInfoSpeed(float speed) = 0;
  // Clear at once, without a fade (a pop-up over the level must not stand
  // under a fade window's black).
  virtual void MakeTransparent() {}
};

// The fade module's windows by kind (0 menus, 1 the running level, 2 the
// single-player level's movies); null for any other kind.
class IFadeWindowsLink {
 public:
  virtual ~IFadeWindowsLink() = default;
  virtual IFadeWindowLink* GetFadeWindowLink(int kind) = 0;
};

// The running level module's lock of the fades: while it holds, no window
// covers the picture.
class IModuleFadeLock {
 public:
  virtual ~IModuleFadeLock() = default;
  virtual bool AreFadesLocked() const = 0;
};

// The main-menu module keeps a safety time-out on every input block a fade
// window starts, so input never stays blocked behind a window left shown.
class IMenuInputBlockTimeouts {
 public:
  virtual ~IMenuInputBlockTimeouts() = default;
  virtual void StartInputBlockTimeout(int kind, float seconds) = 0;
  virtual void CancelInputBlockTimeout(int kind) = 0;
};
