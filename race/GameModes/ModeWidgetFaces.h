#pragma once
// What the stunt race needs of its timer widget, and the bomb races of the
// bomb models and the experience badges. Those classes come with the HUD and
// progression areas and take these interfaces as further bases; the race
// modes find them by class name and skip whatever is missing.

#include <string>

class IGSObject;
class IRaceModeRacer;

namespace mode_widgets {
inline constexpr const char* kExperienceManager = "ExperienceManager";
}  // namespace mode_widgets

// A widget that is only shown or hidden (the race timer).
class IRaceToggledWidget {
 public:
  virtual ~IRaceToggledWidget() = default;
  virtual bool IsShown() const = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

// One bomb model and fuse sound per carrier.
class IRaceBombVisuals {
 public:
  virtual ~IRaceBombVisuals() = default;
  // Ignored when the racer has one already.
  virtual void AddBomb(IGSObject* racer, bool localPlayer) = 0;
  virtual void RemoveBomb(IGSObject* racer) = 0;
  virtual void RemoveAllBombs(bool detachSounds) = 0;
  virtual void UpdateBomb(IGSObject* racer, float fuseLeft, float fuseTime) = 0;
  virtual bool HasBomb(const IGSObject* racer) const = 0;
};

// The experience badges as the bomb race reaches them.
class IRaceExperienceBadges {
 public:
  virtual ~IRaceExperienceBadges() = default;
  // The level's player was thrown back by a bomb.
  virtual void OnPlayerBombed() = 0;
  // What the player's racer did, for every badge to weigh: a scored feat, a
  // sensor on its line, a track event of a kind, a racer event.
  virtual void OnBadgeFeat(int feat, float score) { (void)feat, (void)score; }
  virtual void OnBadgeSensor(IGSObject* sensor) { (void)sensor; }
  virtual void OnBadgeEvent(int kind) { (void)kind; }
  virtual void OnBadgeRacerEvent(int event) { (void)event; }
  // The player's vehicle completed a lap, was respawned for a reason of the
  // race car, or was put back after a crash.
  virtual void OnBadgeLap() {}
  virtual void OnBadgeRespawn(int reason) { (void)reason; }
  virtual void OnBadgeCrash() {}
  // A race starts; while it runs the badges are weighed every frame.
  virtual void OnBadgesRaceStart() {}
  virtual void UpdateBadges(float seconds) { (void)seconds; }
  // The race's result is in; evaluated once per race.
  struct RaceEnd {
    int modeType = 0;
    bool networkGame = false;
    bool localFinished = true;
    int experiencePoints = 0;
  };
  virtual void OnBadgesRaceEnd(const RaceEnd& race) { (void)race; }
};
