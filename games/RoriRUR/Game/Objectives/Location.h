#pragma once
// The map locations of the objectives: a place or a followed object the HUD,
// the map and the 3D map mark, enabled, accomplished and given a state by
// its objective through the objectives manager; and the location the
// manager makes for a moving object (a pickup, a player) that asks for one.

#include <string>

#include "games/RoriRUR/Game/Object/LiveObjectRef.h"
#include "games/RoriRUR/Game/Objectives/ObjectiveLocations.h"
#include "games/RoriRUR/Game/World/LevelLocations.h"
#include "scripting/LevelScript/Control/ControlFaces.h"

class ObjectLocation;
class ObjectivesManager;
class Objective;

// An object that owns a location of its own on the maps.
class IObjectLocation {
 public:
  static CRTTIInterface s_RTTI;
  virtual ~IObjectLocation() = default;
  virtual bool IsLocationActive() const = 0;
  virtual int GetLocationIcon() const = 0;
  virtual std::string GetLocationName() const = 0;
  virtual void SetObjectLocation(ObjectLocation* location) = 0;
  virtual ObjectLocation* GetObjectLocation() const = 0;
};

// Where an AI character's head is, answered by its body; zero while the
// body has none.
class IAIHeadPosition {
 public:
  virtual ~IAIHeadPosition() = default;
  virtual vec3 GetHeadPosition() const = 0;
};

// The icon's texture base name; icons past the table use the empty one.
const char* LocationIconBaseName(int icon);

class Location : public EditorLocation, public iactnet_Objective, public IObjectiveLocation {
 public:
  static constexpr int kClassId = 0x2245F;
  static constexpr int kSaveChunkId = 1165;
  static constexpr float kTrackingPeriod = 0.02f;
  static CRTTIGameScript<Location> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  Location();

  virtual void Register(ObjectivesManager* manager);
  virtual void Unregister();
  virtual void SetInfo(int id, const std::string& tipId, int icon, bool enableOnStart);
  virtual void SetupTracked(int id, const std::string& tipId, int icon, ControlObject* object, bool dynamic,
                            bool enableOnStart);
  virtual void SetupStatic(int id, const std::string& tipId, int icon, const vec3& position, const vec3& direction,
                           bool enableOnStart);
  virtual void SetTrackedObject(ControlObject* object, bool dynamic);
  virtual void SetStaticPose(const vec3& position, const vec3& direction);
  virtual vec3 GetTrackedDirection() const;
  virtual vec3 GetTrackedPosition() const;
  bool IsEnabled() const override { return m_Enabled; }
  virtual bool IsAccomplished() const { return m_Accomplished; }
  virtual void SetLayer(int layer);
  virtual bool IsVisible() const { return IsEnabled(); }
  // Script method "UpdateObjectPos".
  virtual void UpdatePosition();
  virtual void SetTracking(bool on);
  virtual void OnPositionChanged() {}
  virtual void OnDirectionChanged() {}
  virtual bool HasObjective() const { return GetOwningObjective() != nullptr; }
  virtual void StartTracking() { SetTracking(true); }
  virtual void StopTracking() { SetTracking(false); }
  virtual std::string GetDebugText() const;
  virtual std::string GetDisplayText() const;

  void Enable() override;
  void Disable() override;
  void Accomplish() override;
  void Unaccomplish() override;
  void SetState(int state) override;
  int GetState() const override { return m_State; }

  // What a map marker reads.
  bool IsLocationEnabled() const override { return m_Enabled; }
  bool IsLocationAccomplished() const override { return m_Accomplished; }
  int GetLocationLayer() const override { return static_cast<int>(m_Layer); }
  int GetLocationIconType() const override { return m_Icon; }
  vec3 GetLocationPosition() const override { return m_Position; }
  vec3 GetLocationDirection() const override { return m_Direction; }
  std::string GetLocationDebugName() const override { return GetDebugName().c_str(); }
  std::string GetLocationTextKey() const override { return m_TipId; }
  int GetNetObjectiveTeam() const override;
  int GetNetObjectiveNumber() const override;
  bool ShowsLocationNumber() const override { return bShowObjectiveId; }
  std::string GetIconTypeTexture() const override { return LocationIconBaseName(m_Icon); }
  std::string GetIconTextureSuffix() const override;

  qrv::string GetDebugName() const override;
  void OnDestroy() override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void PostLoad() override;
  void DescribeState(std::string& out) override;

  ObjectivesManager* GetManager() const { return m_Manager; }
  int GetId() const { return m_Id; }
  // The objective the location belongs to, when it is a working one.
  Objective* GetObjective() const;
  bool EnablesOnStart() const { return m_EnableOnStart; }
  ControlObject* GetTrackedObject() const { return m_Tracked.Get(); }
  bool IsDisplayed() const { return (m_DisplayFlags & 1) != 0; }

  bool repl_Enabled = false;
  bool repl_Accomplished = false;
  int repl_State = 0;

 protected:
  void ClearDisplayed() { m_DisplayFlags &= ~1u; }
  int m_Icon = 0;

 private:
  struct Loaded {
    bool valid = false;
    bool enabled = false;
    bool accomplished = false;
    int state = 0;
  };

  ObjectivesManager* m_Manager = nullptr;
  std::string m_TipId;
  int m_Id = -1;
  bool m_EnableOnStart = true;
  LiveObjectRef<ControlObject> m_Tracked;
  bool m_TrackDynamic = false;
  vec3 m_Position{0.0f, 0.0f, 0.0f};
  vec3 m_Direction{1.0f, 0.0f, 0.0f};
  bool m_Enabled = false;
  bool m_Accomplished = false;
  int m_State = 0;
  uint8_t m_DisplayFlags = 0;
  Loaded m_Loaded;
};

class ObjectLocation : public Location {
 public:
  static constexpr int kClassId = 0x22462;
  static constexpr float kResolveRetry = 0.1f;
  static CRTTIGameScript<ObjectLocation> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  // Whether anything the maps show changed.
  virtual bool UpdateFromObject();
  virtual void Detach();
  void Attach(IObjectLocation* object);

  std::string GetDebugText() const override;
  std::string GetDisplayText() const override;
  void OnReplicatePrepare() override;
  void OnReplicateResolve() override;

  IObjectLocation* GetAttached() const;

  IObjectLocation* repl_Object = nullptr;

 private:
  LiveObjectRef<IGSObject> m_Attached;
  // The object a client waits on to report its location.
  LiveObjectRef<IGSObject> m_Awaited;
  IObjectLocation* m_AwaitedFace = nullptr;
};
