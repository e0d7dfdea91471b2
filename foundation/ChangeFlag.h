#pragma once
// The "it changed" flag a record's users poll and clear. A record that the
// screens show and that also travels to peers (a level description) holds one
// flag for both sides through this shared virtual base: a description that
// arrives from the server is what makes the screens showing it redraw.

class ChangeFlag {
 public:
  virtual ~ChangeFlag() = default;
  virtual void SetChanged(bool changed) { m_Changed = changed; }
  virtual bool IsChanged() const { return m_Changed; }

 protected:
  bool m_Changed = false;
};
