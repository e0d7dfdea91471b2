/*
 * Declares a marker that is steered by calls from outside and two bars that keep their own state.
 * The marker and the level meter are linked only by HUD index: the marker looks the meter up and
 * pushes level and readiness into it, and the meter never calls back. The segmented bar shares no
 * state with the other two. Element pointers stay null until OnInit, and may stay null after it
 * when the layout lacks an element.
 */
#pragma once
// Power play on the HUD: the marker floating over the zone the player nears,
// with the key to press and an "active" badge once the zone is used; the
// level meter (0 to 3), a screen effect or three level images; and a bar of
// 30 coloured segments.

#include <array>
#include <string>
#include <vector>

#include "foundation/Math/MathTypes.h"
#include "race/HUD/HUDComponent.h"

class IBaseCamera;
class HUDKelvoPowerPlayBar;

// Holds one zone at a time together with the address of its owner; a later SetZone replaces both.
// SetState decides which parts show, and UpdatePosition where they stand.
class HUDKelvoPowerPlay : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2805C;
  // The constructor registers the widget under this index, and the HUD manager's lookups use it,
  // so it must be unique among the HUD components.
  static constexpr int kHudIndex = 117;
  static constexpr int kPowerPlayAction = 21;
  static constexpr int kRechargeZone = 1;
  static constexpr int kStateOff = 0;
  static constexpr int kStateApproaching = 1;
  static constexpr int kStateActive = 2;
  // Where a marker whose anchor the camera cannot see goes: off the screen.
  static constexpr float kOffScreenX = 2000.0f;
  static CRTTIGameScript<HUDKelvoPowerPlay> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoPowerPlay() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  // A loaded game has no zone under way.
  void OnPostLoad() override;

  virtual void SetZoneKind(int kind);
  virtual void SetLevel(int level);
  // The second argument has no effect.
  virtual void SetState(int state, int unused = 0);
  virtual void SetZone(const vec3& cornerA, const vec3& cornerB, bool anchorAtCentre, const void* owner);
  // Unlike SetZone, this neither takes ownership nor repositions the marker.
  virtual void MoveZone(const vec3& cornerA, const vec3& cornerB, bool anchorAtCentre, const void* owner);
  virtual void UpdatePosition();
  virtual void ClearZone(const void* owner);

  int GetState() const { return m_State; }
  int GetShownLevel() const { return m_ShownLevel; }
  int GetZoneKind() const { return m_ZoneKind; }
  const void* GetZoneOwner() const { return m_ZoneOwner; }
  const vec3& GetCornerA() const { return m_CornerA; }
  const vec3& GetCornerB() const { return m_CornerB; }
  bool IsAnchorAtCentre() const { return m_AnchorAtCentre; }
  IUIText* GetKeyText() const { return m_KeyText; }
  IUIText* GetZoneText() const { return m_ZoneText; }
  IUIGroup* GetIndicatorGroup() const { return m_IndicatorGroup; }
  IUIImage* GetBackground() const { return m_Background; }
  IUIGroup* GetActiveBadge() const { return m_ActiveBadge; }

 private:
  HUDKelvoPowerPlayBar* Bar() const;
  IBaseCamera* ViewCamera() const;
  void WriteKeyName();

  IUIText* m_ScoreText = nullptr;
  IUIGroup* m_IndicatorGroup = nullptr;
  IUIText* m_KeyText = nullptr;
  IUIText* m_ZoneText = nullptr;
  IUIImage* m_Background = nullptr;
  IUIGroup* m_ActiveBadge = nullptr;
  // The level as passed in, not limited to the bar's range.
  int m_ShownLevel = 0;
  // Two opposite corners of the zone in world space; their midpoint is its centre, and the height
  // of corner A serves as its base.
  vec3 m_CornerA{0.0f, 0.0f, 0.0f};
  vec3 m_CornerB{0.0f, 0.0f, 0.0f};
  bool m_AnchorAtCentre = false;
  // Frame ids, not valid before OnInit has looked them up.
  int m_ShowFrame = -1;
  int m_HideFrame = -1;
  // The GetTime value at the last switch to active; it has no meaning in the other states.
  float m_ActivationTime = 0.0f;
  // Serves as an identity to compare with and is not dereferenced here, so its type does not
  // matter.
  const void* m_ZoneOwner = nullptr;
  int m_ZoneKind = kRechargeZone;
  int m_State = kStateOff;
};

// SetLevel and SetReady only store their values; what is on the screen changes in Update, which
// picks the path by m_System.
class HUDKelvoPowerPlayBar : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2805D;
  static constexpr int kHudIndex = 118;
  static constexpr int kMaxLevel = 3;
  // Read in OnInit for the UseSystem and FireSpeed keywords.
  static constexpr const char* kScriptPath = "PowerPlayDescription.scr";
  // The names of the two global shader values the fire effect writes; a shader that reads them
  // must use the same spelling.
  static constexpr const char* kLevelValue = "f_powerplay_level";
  static constexpr const char* kReadyValue = "f_powerplay_ready";
  static constexpr const char* kFireMaterial = "sprite_powerplay_FIRE.mat";
  static CRTTIGameScript<HUDKelvoPowerPlayBar> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoPowerPlayBar() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void GetResourcesUsed(std::vector<std::string>& resources) const override;

  virtual void SetLevel(int level);
  virtual void Update();
  virtual void UpdateFireEffect();
  virtual void UpdateLevelImages();
  virtual void SetReady(bool ready) { m_Ready = ready; }

  int GetLevel() const { return m_Level; }
  bool IsReady() const { return m_Ready; }
  int GetSystem() const { return m_System; }
  float GetSmoothedLevel() const { return m_SmoothedLevel; }
  float GetReadyGlow() const { return m_ReadyGlow; }
  // Counts from 1 like the element names: 1 returns slot 0, and 0 or 4 returns null.
  IUIImage* GetLevelImage(int i) const { return i >= 1 && i <= kMaxLevel ? m_LevelImages[i - 1] : nullptr; }
  IUIImage* GetMaterialImage(int i) const { return i >= 1 && i <= kMaxLevel ? m_MaterialImages[i - 1] : nullptr; }

 private:
  // Hidden off the race; shown while the viewed racer may use power play.
  bool WantsVisible() const;

  int m_Level = 0;
  // Follows m_Level / 3 with a delay, so it is a share from 0 to 1 and not a level.
  float m_SmoothedLevel = 0.0f;
  float m_ReadyGlow = 0.0f;
  // Passed to the material images as the third component of their constant 5.
  float m_FireSpeed = 0.0f;
  bool m_Ready = false;
  int m_System = 0;
  std::array<IUIImage*, kMaxLevel> m_LevelImages{};
  std::array<IUIImage*, kMaxLevel> m_MaterialImages{};
};

// A segment's look follows from two counts: the first m_FullCount segments are full, and the last
// m_UseCount of those are in use. Changes to either go through UpdateColors, which repaints all
// segments.
class HUDKelvoPowerPlayBarAdv : public HUDComponent {
 public:
  static constexpr int kClassId = 0x2805E;
  static constexpr int kHudIndex = 119;
  static constexpr int kSegmentCount = 30;
  static constexpr const char* kScriptPath = "Data/Logic/PowerPlay.scr";
  // These states are what GetSegmentState reports; it returns -1 for an index outside the bar.
  static constexpr int kEmpty = 0;
  static constexpr int kFull = 1;
  static constexpr int kInUse = 2;
  static CRTTIGameScript<HUDKelvoPowerPlayBarAdv> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  HUDKelvoPowerPlayBarAdv() { SetHudComponentIndex(kHudIndex); }

  void OnInit() override;
  void Hide() override;

  virtual void ShowSegments();
  virtual void SetFullCount(int count);
  // With keep set, useCount is ignored and the last stored one stays in force; a count of zero or
  // less marks no segment as in use.
  virtual void UpdateColors(int useCount, bool keep);
  // From the points given: a world point between the first two (the
  // position factors weigh them), the centre of the bar on it; the bar
  // turned by the two directions' difference and shrunk with the distance
  // of the last two points.
  virtual void PlaceOnScreen(float ax, float ay, float az, float bx, float by, float bz, float headingA,
                             float headingB, float cx, float cy, float cz, float dx, float dy, float dz,
                             float screenHeight);
  virtual void LoadConfig();

  int GetFullCount() const { return m_FullCount; }
  int GetUseCount() const { return m_UseCount; }
  int GetSegmentState(int i) const { return i >= 0 && i < kSegmentCount ? m_States[i] : -1; }
  IUIImage* GetSegment(int i) const { return i >= 0 && i < kSegmentCount ? m_Segments[i] : nullptr; }
  float GetElementSpacing() const { return m_ElementSpacing; }
  bool HidesInactive() const { return m_HideInactive; }

 private:
  void Paint(int i, const vec4& colour, int state);

  bool m_HideInactive = false;
  // A numerator and a divisor; PlaceOnScreen uses their quotient.
  float m_PositionFactors[2] = {80.0f, 100.0f};
  float m_ElementSpacing = 1.0f;
  // The fourth component of each colour is applied as opacity too.
  vec4 m_EmptyColour{1.0f, 1.0f, 1.0f, 0.5f};
  vec4 m_FullColour{0.0f, 0.0f, 1.0f, 0.5f};
  vec4 m_UseColour{1.0f, 0.0f, 0.0f, 0.5f};
  // Source of the clones, hidden once they are made.
  IUIImage* m_Template = nullptr;
  std::array<IUIImage*, kSegmentCount> m_Segments{};
  std::array<int, kSegmentCount> m_States{};
  int m_FullCount = 0;
  // May be larger than m_FullCount or negative; in both cases nothing is drawn as in use.
  int m_UseCount = 0;
};
