#pragma once
// The level's own effects as replay playback drives them. While the replay
// plays forward, the level module's nature object refreshes its pollen and
// ground dust every half second as in the race; played backwards, its update
// stops and both effects stand still, and forward again they go on. One per
// replay, shared by its car timelines: whichever car first plays forward or
// backwards switches them, once.

class IGSObject;

class ReplayLevelEffects {
 public:
  // The object whose level holds the nature (the replay).
  explicit ReplayLevelEffects(const IGSObject* owner) : m_Owner(owner) {}

  // A car played on by this step (seconds, not 0).
  void OnCarStep(float step);
  // Playback ends: a nature held still goes back to its own refresh, so
  // the race after the replay does not keep frozen dust.
  void OnPlaybackEnd();
  bool IsRunning() const { return m_Running; }

 private:
  IGSObject* Nature() const;
  void Start(IGSObject* nature);
  void Stop(IGSObject* nature);

  const IGSObject* m_Owner;
  bool m_Running = false;
  bool m_Stopped = false;
};
