#pragma once
// What the quad asks of the race HUD manager beyond its hint box: the
// competitor panel. The race HUD manager takes this face as a further base;
// without it the quad switches no panels.

class IRaceHudQuadPanels {
 public:
  virtual ~IRaceHudQuadPanels() = default;
  virtual void ShowCompetitorPanel(bool show) = 0;
  virtual bool IsCompetitorPanelVisible() const = 0;
};

// The race HUD's hint that the rider is shifting their weight hard; without
// this face the quad triggers none.
class IRaceHudPressureHint {
 public:
  virtual ~IRaceHudPressureHint() = default;
  virtual void TriggerPressureHint() = 0;
};
