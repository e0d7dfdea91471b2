/*
 * Runs the garage scene behind the menus: while active, each frame advances the time-and-weather
 * transition and then writes the stored pose to the camera. Models made through CreateSceneModel
 * are kept in a list until ClearScene deletes them and deactivates the scene, or ForgetSceneModel
 * takes one out. Separately, GetResourcesUsed turns the garage data into mesh entries, with the
 * wanted skins added as "mesh;skins=a,b".
 */
#include "race/Menus/KelvoMenuScene3DModule.h"

#include <algorithm>
#include <set>

#include "games/GameEngine/EngineServices.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Game/BrimelGame.h"
#include "games/RoriRUR/Game/Modules/ModuleSoundLinks.h"
#include "platform/engine/core/object_manager.h"
#include "platform/engine/level/base_camera.h"
#include "platform/engine/model/mesh_description.h"
#include "race/Menus/Garage/GarageScene3D.h"
#include "race/Progression/Garage/GarageDataManager.h"

CRTTIGameScript<KelvoMenuScene3DModule> KelvoMenuScene3DModule::s_RTTI("KelvoMenuScene3DModule",
                                                                       KelvoMenuScene3DModule::kClassId,
                                                                       &NoRTTIFields, &MenuScene3DModule::s_RTTI);

namespace {

constexpr vec3 kKelvoSceneUp{0.0f, 1.0f, 0.0f};
constexpr vec3 kKelvoSceneRollAxis{0.0f, 0.0f, 1.0f};


// Puts commas only between names: "red" and "blue" give "red,blue", and an empty list gives an
// empty string.
std::string JoinSceneSkins(const std::vector<std::string>& skins) {
  std::string out;
  for (const std::string& skin : skins) out += (out.empty() ? "" : ",") + skin;
  return out;
}

void AppendPartResources(const GarageDataManager& garage, std::vector<std::string>& list) {
  std::vector<std::string> paintSkins;
  for (const PaintJobDefinition& job : garage.m_PaintJobs) paintSkins.push_back(job.skinName);
  for (const SlotDefinition& slot : garage.m_Slots) {
    for (const PartDefinition& part : slot.parts) {
      // In a slot with paint jobs each part is listed with the skins of all paint jobs, and its
      // mesh name is taken whole. In other slots the name may hold several meshes, which are split
      // and listed one by one.
      if (slot.hasPaintJob) {
        list.push_back(part.meshName + ";skins=" + JoinSceneSkins(paintSkins));
        continue;
      }
      for (const std::string& mesh : GarageScene3D::SplitMeshList(part.meshName)) {
        list.push_back(part.canBeMirrored ? mesh + ";skins=Default,mirror" : mesh);
      }
    }
  }
}

// Works in two passes so that drivers sharing a mesh give one entry with all their skins. Drivers
// (m1, s1), (m2, no skin) and (m1, s2) yield "m1;skins=s1,s2" and "m2;skins=Default", in order of
// first appearance.
void AppendDriverResources(const GarageDataManager& garage, std::vector<std::string>& list) {
  std::vector<std::string> meshes;
  for (const DriverDefinition& driver : garage.m_Drivers) {
    if (std::find(meshes.begin(), meshes.end(), driver.playerMesh) == meshes.end()) meshes.push_back(driver.playerMesh);
  }
  for (const std::string& mesh : meshes) {
    std::vector<std::string> skins;
    for (const DriverDefinition& driver : garage.m_Drivers) {
      if (driver.playerMesh == mesh && !driver.skin.empty()) skins.push_back(driver.skin);
    }
    list.push_back(mesh + ";skins=" + (skins.empty() ? std::string("Default") : JoinSceneSkins(skins)));
  }
}

}  // namespace

KelvoMenuScene3DModule* GetKelvoMenuScene3DModule() {
  return dynamic_cast<KelvoMenuScene3DModule*>(g_BrimelGameState.menuScene3DModule);
}

// Drops only the pointers; deleting the models is left to ClearScene.
KelvoMenuScene3DModule::~KelvoMenuScene3DModule() {
  m_SceneModels.clear();
  m_Points.clear();
}

void KelvoMenuScene3DModule::OnCreate() {
  MenuScene3DModule::OnCreate();
  if (m_pModel) {
    engine::ObjectManager().DeleteObject(m_pModel);
    m_pModel = nullptr;
  }
  CRTTI* record = FindGameClass("CTimeAndWeatherController");
  const std::vector<IGSObject*> found = record ? GetObjectsOfClass(record) : std::vector<IGSObject*>();
  // The id is kept instead of the pointer, and GetTimeAndWeather looks the object up anew on each
  // use. Zero means that no controller was found; if there are several, the first is taken.
  m_TimeAndWeatherId = found.empty() ? 0 : found.front()->GetID();
}

IModuleTimeAndWeather* KelvoMenuScene3DModule::GetTimeAndWeather() const {
  if (!m_TimeAndWeatherId) return nullptr;
  return dynamic_cast<IModuleTimeAndWeather*>(engine::ObjectManager().FindObjectByID(m_TimeAndWeatherId));
}

void KelvoMenuScene3DModule::OnActivate() {
  // Read before the base call, which may change it, so that activating an active scene does not
  // register the frame handler again.
  const bool wasActive = IsActive();
  MenuScene3DModule::OnActivate();
  // Only the shown scene is stepped: behind a race it costs nothing.
  if (!wasActive) RegisterFrameHandler(0);
}

void KelvoMenuScene3DModule::OnDeactivate() {
  MenuScene3DModule::OnDeactivate();
  UnregisterFrameHandler();
}

void KelvoMenuScene3DModule::OnFrame() {
  if (IModuleTimeAndWeather* controller = GetTimeAndWeather()) controller->AdvanceTransition(GetTimeDelta());
  UpdateCamera();
}

void KelvoMenuScene3DModule::UpdateCamera() {
  if (!m_pCamera) return;
  const float length = m_vCameraDir.Length();
  // The direction need not have unit length: the initial (0, 5, 25) is about 25.5 long and becomes
  // roughly (0, 0.2, 0.98). A zero direction cannot be normalised and looks along +z instead.
  const vec3 forward = length > 0.0f ? m_vCameraDir * (1.0f / length) : vec3(0.0f, 0.0f, 1.0f);
  m_pCamera->FromForwardUpPos(forward, kKelvoSceneUp, m_vCameraPos);
  // The roll turns the pose just set, so it has to come after it.
  m_pCamera->Rotate(m_fCameraRoll, kKelvoSceneRollAxis);
}

ModelMenuScene3D* KelvoMenuScene3DModule::CreateSceneModel() {
  auto* model = dynamic_cast<ModelMenuScene3D*>(CreateObject(&ModelMenuScene3D::s_RTTI, true, nullptr));
  if (model) m_SceneModels.push_back(model);
  return model;
}

void KelvoMenuScene3DModule::ClearScene() {
  // Each listed pointer must still be alive here, which is why a model deleted elsewhere has to go
  // through ForgetSceneModel first.
  for (ModelMenuScene3D* model : m_SceneModels) {
    model->EnableRendering(false);
    model->DeleteThis();
  }
  m_SceneModels.clear();
  Deactivate();
}

void KelvoMenuScene3DModule::GetResourcesUsed(std::vector<std::string>& list) {
  GarageDataManager* garage = GetGarageDataManager();
  // Without garage data only the trophy and television entries are listed.
  if (garage) {
    AppendPartResources(*garage, list);
    AppendDriverResources(*garage, list);
    for (const BaseMeshDefinition& mesh : garage->m_BaseMeshes) list.push_back(mesh.name);
  }
  std::vector<std::string> trophySkins;
  for (const GarageScene3D::Trophy& trophy : GarageScene3D::kTrophies) trophySkins.push_back(trophy.skin);
  list.push_back(std::string(GarageScene3D::kTrophyMesh) + ";skins=" + JoinSceneSkins(trophySkins));
  // The television's skins are whatever its mesh offers: ask a model of it.
  std::vector<std::string> tvSkins;
  // This model exists only to have its mesh loaded and its skin names read, and is deleted right
  // after. If it cannot be created, the entry below names no skins.
  if (auto* tv = dynamic_cast<ModelObject*>(CreateObject(&ModelObject::s_RTTI, false, nullptr))) {
    tv->SetMeshName(GarageScene3D::kTVMesh);
    tv->LoadMesh();
    tvSkins = tv->GetSkinNames();
    engine::ObjectManager().DeleteObject(tv);
  }
  list.push_back(std::string(GarageScene3D::kTVMesh) + ";skins=" + JoinSceneSkins(tvSkins));
}
