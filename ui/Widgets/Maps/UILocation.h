#pragma once
// One marker of a location map: an icon and a label for an objective's
// location, sized and coloured by the location's icon type, the label by
// its side, with an alpha of its own that the map's group filter can hide.

#include <string>

#include "games/GameEngine/ClassRegistration.h"
#include "platform/engine/ui/ui_classes.h"

class IObjectiveLocation;
class IUIImage;
class IUIText;
class UILocationMap;

class UILocation : public IUIGroup {
 public:
  static constexpr int kClassId = 0x2200B;
  static CRTTIGameScript<UILocation> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Icon types past the table count as its last.
  static constexpr int kLastIconType = 34;
  static vec3 IconSize(int iconType);
  static vec4 IconColour(int iconType);
  static vec4 GroupColour(int group);

  void OnInit() override;
  void OnDestroy() override;
  std::string GetDebugStateText() const override { return toString(); }

  virtual void LayoutIcon();
  virtual void SetLocation(IObjectiveLocation* location);
  virtual void Refresh(int filterGroup);
  virtual void SetAlpha(float alpha);

  // In-filter from the map's group (0 lets every group in) and the opacity
  // that follows from it.
  void ApplyFilterGroup(int filterGroup);
  std::string toString() const;

  IObjectiveLocation* GetLocation() const { return m_Location; }
  int GetLayer() const { return m_Layer; }
  void SetLayer(int layer) { m_Layer = layer; }
  float GetAlpha() const { return m_Alpha; }
  bool IsAtEdge() const { return m_AtEdge; }
  void SetAtEdge(bool atEdge) { m_AtEdge = atEdge; }
  bool IsInFilter() const { return m_InFilter; }
  bool IsShownBit() const { return m_Shown; }
  void SetShownBit(bool shown) { m_Shown = shown; }
  IUIImage* GetIcon() const { return m_Icon; }
  IUIText* GetInfo() const { return m_Info; }
  // The map whose list holds the marker, told when the marker goes first.
  void SetOwnerMap(UILocationMap* map) { m_OwnerMap = map; }

 private:
  void ApplyOpacity() { SetOpacity(m_InFilter ? m_Alpha : 0.0f); }

  bool m_AtEdge = false;
  bool m_InFilter = true;
  bool m_Shown = true;
  int m_Layer = 0;
  IObjectiveLocation* m_Location = nullptr;
  IUIImage* m_Icon = nullptr;
  IUIText* m_Info = nullptr;
  float m_Alpha = 1.0f;
  UILocationMap* m_OwnerMap = nullptr;
};

// The marker of a map presenter's layouts.
class MapWaypoint : public UILocation {
 public:
  static constexpr int kClassId = 0x22100;
  static CRTTIGameScript<MapWaypoint> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }
};
