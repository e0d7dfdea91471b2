#pragma once
// A straight coloured beam from a start point along a direction: two
// crossed quads of the beam effect, in world space or riding on the pointer.
// Weapons, the AI's aim and the free camera's pick make them.

#include <string>

#include "games/RoriRUR/Game/Object/ControlObject.h"

class ILevel;

class LaserPointer : public ControlObject {
 public:
  static constexpr int kClassId = 0x2003E;
  // The preset that draws with the alternate beam.
  static constexpr int kAlternatePreset = 5;
  static CRTTIGameScript<LaserPointer> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual void LoadBeamDefs();
  virtual void ReleaseBeamDefs();
  virtual void DeleteBeams();
  virtual void UpdateBeamGeometry();
  virtual void ApplyColour();
  virtual void SetColourPreset(int preset);
  virtual void SetWidth(float width);
  virtual void SetLengthAlias(float length) { SetLength(length); }
  virtual void SetLength(float length);
  virtual void PointAt(const vec3& target, bool local);
  virtual void PointAtWorld(const vec3& target) { PointAt(target, false); }
  virtual void PointAtLocal(const vec3& target) { PointAt(target, true); }
  virtual void SetDirection(const vec3& direction, bool local);
  virtual void SetDirectionWorld(const vec3& direction) { SetDirection(direction, false); }
  virtual void SetDirectionLocal(const vec3& direction) { SetDirection(direction, true); }
  virtual void SetStartAndDirection(const vec3& start, const vec3& direction, bool local);
  virtual void SetStartAndDirectionWorld(const vec3& start, const vec3& direction) {
    SetStartAndDirection(start, direction, false);
  }
  virtual void SetStartAndDirectionLocal(const vec3& start, const vec3& direction) {
    SetStartAndDirection(start, direction, true);
  }
  virtual void SetAlongForward(float length, bool local);
  virtual void SetAlongForwardWorld(float length) { SetAlongForward(length, false); }
  virtual void SetAlongForwardLocal(float length) { SetAlongForward(length, true); }
  virtual void SetStartEnd(const vec3& start, const vec3& end, bool local);
  virtual void SetStartEndWorld(const vec3& start, const vec3& end) { SetStartEnd(start, end, false); }
  virtual void SetStartEndLocal(const vec3& start, const vec3& end) { SetStartEnd(start, end, true); }
  virtual void ToLocal();
  virtual void RebuildBeams(bool attach);

  void OnCreate() override { LoadBeamDefs(); }
  void OnDestroy() override;
  void DescribeState(std::string& out) override;

  const vec3& GetStart() const { return m_Start; }
  const vec3& GetDirection() const { return m_Direction; }
  float GetLength() const { return m_Length; }
  float GetWidth() const { return m_Width; }
  int GetBeam(int index) const { return m_Beams[index]; }
  int GetPreset() const { return m_Preset; }

 private:
  // Ends a placement: into the pointer's frame when local, then new beams.
  void FinishPlacement(bool local);

  int m_BeamDef = 0;
  int m_AlternateBeamDef = 0;
  int m_Beams[2] = {0, 0};
  float m_Colour[4] = {1.0f, 1.0f, 1.0f, 0.5f};
  float m_Width = 2.0f;
  bool m_AlternateBeam = false;
  vec3 m_Start;
  vec3 m_Direction;
  float m_Length = 500.0f;
  int m_Preset = -1;
};

// A pointer in the owner's level (the owner is a level or an object in one),
// activated there: 1 wide, of the length, red. Null without a level.
LaserPointer* CreateLaserPointer(IGSObject* owner, float length);
LaserPointer* CreateLaserPointerInLevel(ILevel* level, int preset);
