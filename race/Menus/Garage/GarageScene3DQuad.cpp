// The garage scene's quad and rider: the body and the parts hung on its
// dummies, the paint, and the rider's idle animations and blinks.

#include <algorithm>
#include <cstdio>
#include <strings.h>

#include "foundation/Random.h"
#include "platform/engine/core/object_manager.h"
#include "race/Menus/Garage/GarageScene3D.h"
#include "race/Menus/KelvoMenuScene3DModule.h"
#include "race/Progression/Garage/GarageDataManager.h"

namespace {

constexpr uint32_t kPartClearedFlag = 1;
// Limits the numbered dummies tried for one name to the suffixes 00 to 07.
constexpr int kMaxCopies = 8;
constexpr const char* kBlinkElement = "Bip001 Head";
constexpr const char* kBlinkAnim = "blink";
constexpr float kBlinkSpeed = 30.0f;
// A blink that is over holds still until the next one.
constexpr float kBlinkHeldSpeed = 1e-9f;
constexpr float kMaxBlinkDelay = 5.0f;


// Parts are deleted directly because CreatePartModel does not enter them in the record of ids that
// ReleaseSceneModel works with.
void DeleteGarageModel(ModelObject* model) {
  if (model) engine::ObjectManager().DeleteObject(model);
}

}  // namespace

// For "a::b" the pieces end at 1, 2 and 4: "a" is kept, the empty middle is dropped, "b" is kept.
// At the last piece find returns npos, which min cuts to the list's size, so start moves past the
// size and the loop ends. An empty list gives no names.
std::vector<std::string> GarageScene3D::SplitMeshList(const std::string& list) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(':', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// ---- the rider ------------------------------------------------------------------------------

const DriverDefinition* GarageScene3D::DriverEntry() const {
  if (!m_pGarage || m_nDriver < 0) return nullptr;
  return m_pGarage->GetDriverDefinition(m_nDriver);
}

void GarageScene3D::SetDriver(int index) {
  if (index == m_nDriver) return;
  // The frame is read before the mesh is replaced, so a new rider picks up the movement where the
  // old one was. With no rider or no clip it starts at 0.
  m_fDriverAnimFrame = m_pDriver && m_nDriverAnim >= 0 ? std::max(0.0f, m_pDriver->GetAnimFrame(m_nDriverAnim)) : 0.0f;
  // DriverEntry looks the rider up by this member, so it has to be set first.
  m_nDriver = index;
  const DriverDefinition* entry = DriverEntry();
  if (index < 0 || !entry) {
    if (m_pDriver) m_pDriver->EnableRendering(false);
    ReleaseSceneModel(m_pDriver);
    // Both numbers belong to the deleted model. Resetting them makes the next rider look up his
    // own clip and create a new blink slot.
    m_nBlinkSlot = -1;
    m_nDriverAnim = -1;
    return;
  }
  if (!m_pDriver) m_pDriver = CreateSceneModel();
  if (!m_pDriver) return;
  // Starts at the last entry of the list, so the first change of clip wraps round to entry 0: with
  // four entries, 3 is followed by 0.
  m_nDriverAnimIndex = static_cast<int>(entry->animations.size()) - 1;
  m_bBlinks = entry->blink;
  m_pDriver->SetMeshName(entry->playerMesh.c_str());
  m_pDriver->LoadMesh();
  m_pDriver->SetSkinName(entry->skin.c_str());
  m_pDriver->SetSkin();
  // Every head the mesh carries but the rider's own is hidden.
  const std::string& ownHead = entry->texts[6];
  for (const std::string& head : m_pGarage->GetDriverHeads(entry->playerMesh)) {
    m_pDriver->HideMeshElement(head.c_str(), head != ownHead);
  }
  PlayDriverAnimation(true);
  m_pDriver->SetLocalScale(vec3(m_fDriverScale, m_fDriverScale, m_fDriverScale));
}

// A restart keeps the current index and any clip id already held, and continues from
// m_fDriverAnimFrame. Without a restart the id is dropped and the next entry in the list is looked
// up.
void GarageScene3D::PlayDriverAnimation(bool restart) {
  const DriverDefinition* entry = DriverEntry();
  if (!m_pDriver || !entry || entry->animations.empty()) return;
  const int count = static_cast<int>(entry->animations.size());
  const bool fresh = restart || m_nDriverAnim < 0;
  if (!restart) {
    m_nDriverAnim = -1;
    m_nDriverAnimIndex = (m_nDriverAnimIndex + 1) % count;
  }
  m_nDriverAnimIndex = std::clamp(m_nDriverAnimIndex, 0, count - 1);
  // Entries whose flag is set are passed over unless m_bAllAnimations is on. Counting the tries
  // ends the search after one round, back at the starting entry, when the flag is set on all of
  // them.
  for (int tries = 0; tries < count && !m_bAllAnimations && entry->animations[m_nDriverAnimIndex].second; ++tries) {
    m_nDriverAnimIndex = (m_nDriverAnimIndex + 1) % count;
  }
  const float morph = m_pDriver->GetAnimMorphTime(0);
  // The morph time is zero only while a fresh clip is being started. The former value is put back
  // afterwards, so later changes between clips still use it.
  if (fresh) m_pDriver->SetAnimMorphTime(0, 0.0f, false, 0);
  if (m_nDriverAnim < 0) m_nDriverAnim = m_pDriver->GetAnimID(0, entry->animations[m_nDriverAnimIndex].first.c_str());
  m_pDriver->PlayAnim(m_nDriverAnim, 1, true, m_fDriverAnimFrame, -1.0f);
  if (fresh) m_pDriver->SetAnimMorphTime(0, morph, true, 0);
  const float speed = m_pDriver->GetAnimFreq(m_nDriverAnim);
  // The start is moved back by the time the starting frame stands for: beginning at frame 60 with
  // 30 frames a second sets it two seconds before now. UpdateDriver then measures the clip's age
  // correctly. A speed of zero skips the division.
  m_fDriverAnimStart = SceneTime() - (speed > 0.0f ? m_fDriverAnimFrame / speed : 0.0f);
  m_fDriverAnimLength = std::max(0.0f, m_pDriver->GetAnimLength(m_nDriverAnim));
}

void GarageScene3D::Blink() {
  if (!m_pDriver) return;
  // A mesh without the head element gives a negative id, and the blink then goes to element 0.
  const int element = std::max(0, m_pDriver->GetElementID(kBlinkElement));
  const int id = m_pDriver->GetAnimID(element, kBlinkAnim);
  if (id < 0) return;
  // The blink plays on the head beside the idle animation, in a slot of its own.
  if (m_nBlinkSlot < 0) m_nBlinkSlot = m_pDriver->CreateAnimSlot(element, 0, 0, 0);
  m_pDriver->PlayAnimEx(m_nBlinkSlot, id, 1, false, 0.0f, -1.0f);
  m_pDriver->SetAnimSpeed(id, kBlinkSpeed, true);
  m_fBlinkLength = std::max(0.0f, m_pDriver->GetAnimLength(id));
  m_fBlinkStart = SceneTime();
  // The delay counts from the start of this blink and is at least its length, so a blink can
  // finish before the next begins. A blink of one second is followed by another after 1 to 5
  // seconds.
  m_fBlinkDelay = m_fBlinkLength < kMaxBlinkDelay ? RandomFloatInRange(m_fBlinkLength, kMaxBlinkDelay) : m_fBlinkLength;
  ++m_nBlinks;
}

void GarageScene3D::UpdateDriver(float now) {
  if (!m_pDriver) return;
  // A clip the engine has ended has run its length, whatever the clock says.
  const bool ended = !m_pDriver->IsPlayingAnimOnElement(0, m_nDriverAnim);
  if (m_nDriverAnim >= 0 && (ended || now - m_fDriverAnimStart > m_fDriverAnimLength)) {
    // The frame carried over from SetDriver applies to a resumed clip only; left in place, it
    // would make the next clip start partway through.
    m_fDriverAnimFrame = 0.0f;
    PlayDriverAnimation(false);
  }
  if (!m_bBlinks) return;
  // Whether the next blink is due is tested first. Between the end of one blink and the next, the
  // other branch slows the clip almost to a stop, and Blink sets the normal speed again.
  if (now - m_fBlinkStart > m_fBlinkDelay) {
    Blink();
  } else if (now - m_fBlinkStart > m_fBlinkLength) {
    const int id = m_pDriver->GetAnimID(0, kBlinkAnim);
    if (id >= 0) m_pDriver->SetAnimSpeed(id, kBlinkHeldSpeed, true);
  }
}

// ---- the quad -------------------------------------------------------------------------------

void GarageScene3D::SetQuadSetup(const VehicleSetup& setup) {
  // Tells a change of colour from a change of parts by copying the new colours into the stored
  // setup and comparing again. If the two are now equal, only colours differed and repainting is
  // enough; a different part index still differs and forces a rebuild. This keeps the colour
  // preview, which comes here repeatedly, from reloading meshes.
  if (!(setup == m_Quad.m_Setup)) {
    VehicleSetup& mine = m_Quad.m_Setup;
    for (size_t i = 0; i < mine.parts.size() && i < setup.parts.size(); ++i) {
      const std::array<float, 3> colour = setup.GetPartColour(i);
      mine.SetPartColour(i, colour[0], colour[1], colour[2]);
    }
    if (setup == mine) {
      ApplyPaint();
    } else {
      BuildQuad(setup);
    }
  }
  Update();
}

void GarageScene3D::DestroyQuad() {
  if (m_Quad.m_pModel) m_Quad.m_pModel->EnableRendering(false);
  // The parts go before the body they are attached to. The lists are emptied as well, because
  // ApplyPaint and GetFocusPoint follow the pointers in them.
  for (ModelObject* part : m_Quad.m_Parts) DeleteGarageModel(part);
  ReleaseSceneModel(m_Quad.m_pModel);
  m_Quad.m_Parts.clear();
  m_Quad.m_PartSlots.clear();
  m_Quad.m_pModel = nullptr;
}

void GarageScene3D::BuildQuad(const VehicleSetup& setup) {
  DestroyQuad();
  m_Quad.m_pModel = CreateSceneModel();
  m_Quad.m_Setup = setup;
  ModelMenuScene3D* body = m_Quad.m_pModel;
  if (!body || !m_pGarage) return;
  const auto& vehicles = m_pGarage->m_BaseMeshes;
  // A base mesh id outside the list falls back to entry 0.
  const bool inside = setup.baseMeshId >= 0 && static_cast<size_t>(setup.baseMeshId) < vehicles.size();
  if (!vehicles.empty()) body->SetMeshName(vehicles[inside ? static_cast<size_t>(setup.baseMeshId) : 0].name.c_str());
  // The body has to be loaded before any part is hung, since AttachToElements searches it for
  // elements.
  body->LoadMesh();
  body->EnableRendering(true);
  body->ActivateOnModule();
  for (size_t i = 0; i < setup.parts.size() && i < m_pGarage->m_Slots.size(); ++i) {
    const std::vector<PartDefinition>& parts = m_pGarage->m_Slots[i].parts;
    if (parts.empty()) continue;
    const int32_t chosen = setup.parts[i].partIndex;
    // An index outside the slot's parts, such as a negative one, yields no meshes and leaves the
    // slot empty.
    const bool known = chosen >= 0 && static_cast<size_t>(chosen) < parts.size();
    const std::vector<std::string> meshes =
        known ? GarageScene3D::SplitMeshList(parts[static_cast<size_t>(chosen)].meshName) : std::vector<std::string>();
    for (const std::string& mesh : meshes) {
      ModelObject* part = CreatePartModel(mesh);
      std::string dummy;
      int dummyIndex = -1;
      // The part's first element whose name begins with D or d is its dummy, and that name is also
      // what is searched for on the body. A part that could not be created skips the loop and ends
      // up without a dummy.
      for (int e = 0; part && e < part->GetElementsNumber(); ++e) {
        const char* name = part->GetElementName(e);
        if (name && (name[0] == 'D' || name[0] == 'd')) {
          dummy = name, dummyIndex = e;
          break;
        }
      }
      // A part without a dummy has nowhere to hang.
      if (dummyIndex < 0) {
        DeleteGarageModel(part);
        continue;
      }
      const int slot = static_cast<int>(i);
      // The first call takes over the part made above; the other two make copies only where the
      // body has matching elements. A dummy named DWheel is tried as DWheel00 onwards, then
      // DWheelRotate00 and DWheelMirror00.
      AttachToElements(part, mesh, slot, dummy, dummyIndex, false, false);
      AttachToElements(nullptr, mesh, slot, dummy + "Rotate", dummyIndex, true, false);
      AttachToElements(nullptr, mesh, slot, dummy + "Mirror", dummyIndex, false, true);
    }
  }
  // Painting walks the list of parts, so it has to wait until they have been hung.
  ApplyPaint();
}

ModelObject* GarageScene3D::CreatePartModel(const std::string& mesh) {
  ModelMenuScene3D* body = m_Quad.m_pModel;
  if (!body) return nullptr;
  auto* part = dynamic_cast<ModelObject*>(body->CreateObject(&ModelObject::s_RTTI, false, nullptr));
  if (!part) return nullptr;
  part->SetMeshName(mesh.c_str());
  part->LoadMesh();
  part->EnableRendering(true);
  part->InitObject(body);
  part->ActivateOnModule();
  part->ClearFlag(kPartClearedFlag);
  part->SetFlag(KelvoMenuScene3DModule::kSceneModelFlags);
  return part;
}

// Hangs one copy of the part on each numbered element of the body, stopping at the first number
// that is missing, so numbering has to start at 00 without gaps. The method takes ownership of the
// model: it is either stored in m_Parts or deleted.
bool GarageScene3D::AttachToElements(ModelObject* model, const std::string& mesh, int slot, const std::string& prefix,
                                     int dummy, bool rotate, bool mirror) {
  ModelMenuScene3D* body = m_Quad.m_pModel;
  if (!body) {
    DeleteGarageModel(model);
    return false;
  }
  for (int n = 0; n < kMaxCopies; ++n) {
    char name[128];
    std::snprintf(name, sizeof(name), "%s%02d", prefix.c_str(), n);
    const int element = body->GetElementID(name);
    if (element < 0) {
      // Only on the first pass can the caller's model still be unattached; on later passes the
      // pointer is already null.
      if (n == 0) DeleteGarageModel(model);
      return n > 0;
    }
    if (!model) {
      model = CreatePartModel(mesh);
      if (!model) return false;
      if (mirror) {
        model->SetSkinName(kMirrorSkin);
        model->SetSkin();
      }
    }
    m_Quad.m_Parts.push_back(model);
    // The two lists run in parallel: entry i here names the slot of part i, which ApplyPaint and
    // GetFocusPoint rely on.
    m_Quad.m_PartSlots.push_back(slot);
    model->SetPivotPointFromElement(dummy);
    body->AttachChildToMeshElement(model, element, false);
    if (rotate || mirror) {
      mtx43 local = model->GetLocalMatrix();
      if (rotate) {
        mtx43 halfTurn;
        halfTurn.SetRotationY(180.0f);
        // The half turn comes first in the product, so the part is turned about its own origin and
        // then placed, rather than swung round the body.
        halfTurn *= local;
        local = halfTurn;
      }
      if (mirror) {
        // Negating the first column in all four rows flips x for the axes and the position alike:
        // a part at (3, 1, 2) moves to (-3, 1, 2) with its shape mirrored.
        for (int row = 0; row < 4; ++row) local.m[row][0] = -local.m[row][0];
      }
      model->SetLocalMatrix(local);
    }
    // The list owns this copy now. Clearing the pointer makes the next pass create another one.
    model = nullptr;
  }
  return true;
}

void GarageScene3D::ApplyPaint() {
  if (!m_pGarage) return;
  const VehicleSetup& setup = m_Quad.m_Setup;
  const bool jobKnown = setup.paintJob >= 0 && static_cast<size_t>(setup.paintJob) < m_pGarage->m_PaintJobs.size();
  const PaintJobDefinition* job = jobKnown ? &m_pGarage->m_PaintJobs[static_cast<size_t>(setup.paintJob)] : nullptr;
  for (size_t i = 0; i < m_Quad.m_Parts.size(); ++i) {
    ModelObject* part = m_Quad.m_Parts[i];
    const auto slot = static_cast<size_t>(m_Quad.m_PartSlots[i]);
    if (slot >= setup.parts.size() || slot >= m_pGarage->m_Slots.size()) continue;
    const std::array<float, 3> rgb = setup.GetPartColour(slot);
    bool applyColour = true;
    if (m_pGarage->m_Slots[slot].hasPaintJob && job) {
      // Mirrored copies keep the skin they were given when attached; the paint job's skin would
      // replace it.
      if (strcasecmp(part->GetSkin(), kMirrorSkin) != 0) {
        part->SetSkinName(job->skinName.c_str());
        part->SetSkin();
      }
      // Under a paint job the chosen colour is applied only with the "Default" skin; other skins
      // keep their own look. Slots that take no paint job still get their colour.
      applyColour = strcasecmp(job->skinName.c_str(), "Default") == 0;
    }
    // A negative red value means that no colour is set, and the part's mesh attributes stay
    // untouched.
    if (!applyColour || rgb[0] < 0.0f) continue;
    const vec4 colour(rgb[0], rgb[1], rgb[2], 1.0f);
    for (int attribute = 0; attribute < 3; ++attribute) part->SetMeshAttribute(attribute, colour);
  }
}
