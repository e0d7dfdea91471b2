#pragma once
// Placed objects that mostly carry data for other systems: the locations
// objectives and the map displays point at, the invisible stairs volumes the
// single-player module asks about, and the secrets a player can find.

#include <string>

#include "foundation/qrv_vector.h"
#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Object/LevelScript.h"
#include "games/RoriRUR/Game/Object/TriggerObject.h"

// Placed objects number themselves from one counter that starts over at
// 1 000 000 with every level load.
void ResetPlacedObjectNumbers();
int TakePlacedObjectNumber();

class EditorObjective;

enum class ELocationIcon : int32_t { Default = 0 };
enum class ELocationLayer : int32_t { Default = 0, InvisibleOnHUD = 1 };
enum class ELocation3dMapMode : int32_t { NotVisible = 0, VisibleOnlyOnEdge = 1, HideWhenOnScreen = 2, AlwaysVisible = 3 };

// A place objectives and the map displays mark. The objective locations
// derive from it and give the switches their meaning; here they do nothing.
class EditorLocation : public EditorRenderableObject, public iact_EnableDisable, public iact_Accomplish {
 public:
  static constexpr int kClassId = 0x2245C;
  static constexpr int kSaveChunkId = 1162;
  static CRTTIGameScript<EditorLocation> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  EditorLocation();
  void Enable() override {}
  void Disable() override {}
  bool IsEnabled() const override { return false; }
  void Accomplish() override {}
  void Unaccomplish() override {}

  void OnPostCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;
  int GetLocationNumber() const { return m_LocationNumber; }
  // The objective listing this location; its creation sets it.
  void SetOwningObjective(EditorObjective* objective) { m_OwningObjective = objective; }
  EditorObjective* GetOwningObjective() const { return m_OwningObjective; }

  qrv::string sTipID;
  bool bShowObjectiveId = true;
  ControlObject* cTrackedObject = nullptr;
  bool bTrackDynamic = false;
  float m_TrackedPosYCorrection = 200.0f;
  bool bEnableOnStart = true;
  ELocationIcon eColor = ELocationIcon::Default;
  ELocationLayer m_Layer = ELocationLayer::Default;
  ELocation3dMapMode m_3dMapMode = ELocation3dMapMode::HideWhenOnScreen;
  float m_3dMapNearDistance = 1200.0f;

 protected:
  void SetLocationNumber(int number) { m_LocationNumber = number; }

 private:
  int m_LocationNumber = -1;
  EditorObjective* m_OwningObjective = nullptr;
};

// An invisible volume over a flight of stairs: the box of its mesh, its
// ground outline a four-cornered hull, with 10 units of grace above and
// below.
class StairsBox : public ModelObject {
 public:
  static constexpr int kClassId = 0x224D1;
  static CRTTIGameScript<StairsBox> s_RTTI;
  static void RegisterFields() {}
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  virtual bool IsInside(const vec3& point) const;
  virtual void BuildFootprint();
  void OnCreate() override;
  void OnCreateEditor() override;
  void DescribeState(std::string& out) override;

  // Takes the outline as given (four points or it is left empty), the
  // bottom being its points' height.
  void SetFootprint(const qrv::vector<vec3>& points, float height, const vec3& centre, float radiusSquared);
  const qrv::vector<vec3>& GetFootprint() const { return m_Footprint; }
  float GetHeight() const { return m_Height; }

 private:
  qrv::vector<vec3> m_Footprint;
  float m_Height = 0.0f;
  vec3 m_Centre;
  float m_RadiusSquared = 0.0f;
};

// A secret a player finds by using it: once taken it leaves the level, and
// the game's secrets manager (when there is one) hears of it.
class SecretItem : public TriggerObject {
 public:
  static constexpr int kClassId = 0x221C3;
  static constexpr int kSaveChunkId = 1198;
  static constexpr int kUseTypeTake = 35;
  static CRTTIGameScript<SecretItem> s_RTTI;
  static void RegisterFields();
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  int GetUseType(IUsingActor* player) override { return (void)player, kUseTypeTake; }
  bool HandleUse(IUsingActor* player, int type, bool queryOnly) override;
  bool IsUsableBy(IUsingActor* player) override;

  virtual void ResetSecret();
  virtual int GetId() const { return m_Id; }
  virtual void SetTaken(bool taken);
  virtual bool Take(IUsingActor* player, bool queryOnly);

  bool IsTaken() const { return m_Taken; }
  void OnCreate() override;
  void Save(ISaveFile* file) override;
  void Load(ISaveFile* file) override;
  void DescribeState(std::string& out) override;

  int m_Id = 0;

 private:
  bool m_HideWhenTaken = true;
  bool m_Taken = false;
};

// The game's side of found secrets: whoever keeps the records of secrets
// implements it on the game object.
class ISecretsManager {
 public:
  virtual ~ISecretsManager() = default;
  virtual void OnSecretFound(SecretItem* secret) = 0;
};
