/*
 * Keeps debug shapes and labels in a map by integer id and renders the visible ones after the
 * update. Callers hold the id and pass it by reference: an Add call with a stale id makes a new
 * item and writes its id back, while a live id updates the item in place. Clearing raises the
 * shared id base, which turns the ids handed out before stale. A label is a separate level object
 * that its item looks up by object id.
 */
#include "games/RoriRUR/Game/Debug/DebugRenderer.h"

#include <utility>

#include "foundation/Math/MathHelpers.h"
#include "games/GameEngine/EngineServices.h"
#include "games/RoriRUR/Game/Debug/DebugText.h"
#include "platform/engine/level/control_object.h"
#include "platform/engine/core/object_manager.h"

CRTTIGameScript<DebugRenderer> DebugRenderer::s_RTTI("DebugRenderer", DebugRenderer::kClassId, &NoRTTIFields,
                                                     &GameObject::s_RTTI);

DebugRenderer* g_pDebugRenderer = nullptr;

// Ids up to this value are stale. It lives outside the renderer, so a renderer made later numbers
// on from it.
int DebugRendererIdBase = 0;

// Four zeros mean "keep the present colour"; opaque black (0, 0, 0, 1) is still applied.
void DebugRenderer::BaseData::ApplyColour(const vec4& value) {
  if (value.x == 0.0f && value.y == 0.0f && value.z == 0.0f && value.w == 0.0f) return;
  colour = value;
}

DebugRenderer::~DebugRenderer() {
  // A second renderer may go while the first is still registered, so the pointer is cleared by its
  // own object alone.
  if (g_pDebugRenderer == this) g_pDebugRenderer = nullptr;
}

void DebugRenderer::OnCreate() {
  ClearMarks(SaveMarks::kSaveable);
  lastId = DebugRendererIdBase;
  RegisterFrameHandler(0);
  // The first renderer made is the running level's (the level makes one
  // only when none stands); one made beside it leaves the pointer alone.
  if (!g_pDebugRenderer) g_pDebugRenderer = this;
}

void DebugRenderer::OnPostUpdate() {
  for (const auto& [id, item] : items) {
    if (!item->visible) continue;
    // Labels show themselves while visible; only the drawn shapes wait for the switch.
    if (drawing || dynamic_cast<RenderTextData*>(item.get())) item->Render();
  }
}

// With a base of 3 and lastId 5, ids 4 and 5 are live, while -1, 0, 3 and 6 are stale.
bool DebugRenderer::IsStaleId(int id) const { return id <= DebugRendererIdBase || id > lastId; }

DebugRenderer::BaseData* DebugRenderer::FindItem(int id) const {
  auto it = items.find(id);
  return it == items.end() ? nullptr : it->second.get();
}

void DebugRenderer::Store(int& id, std::unique_ptr<BaseData> item) {
  // A live id whose item was removed is used again; only a stale one gets a new number.
  if (IsStaleId(id)) id = ++lastId;
  items[id] = std::move(item);
}

template <typename Item, typename... Args>
Item* DebugRenderer::Acquire(int& id, Args&&... args) {
  if (!IsStaleId(id)) {
    // An id that belongs to another kind of item gives null here, so the Add call returns false
    // and leaves that item untouched.
    if (BaseData* existing = FindItem(id)) return dynamic_cast<Item*>(existing);
  }
  auto made = std::make_unique<Item>(std::forward<Args>(args)...);
  // The plain pointer is taken before the move; the map owns the item afterwards.
  Item* item = made.get();
  Store(id, std::move(made));
  return item;
}

// A zero vector keeps the stored end, so a caller can move one end alone. The call also shows an
// item that was hidden.
bool DebugRenderer::AddLine(int& id, const vec3& first, const vec3& second, const vec4& colour) {
  auto* item = Acquire<RenderLineData>(id);
  if (!item) return false;
  if (!IsZeroVector(first)) item->first = first;
  if (!IsZeroVector(second)) item->second = second;
  item->ApplyColour(colour);
  item->SetVisible(true);
  return true;
}

bool DebugRenderer::AddPoint(int& id, const vec3& position, const vec4& colour) {
  auto* item = Acquire<RenderPointData>(id);
  if (!item) return false;
  if (!IsZeroVector(position)) item->position = position;
  item->ApplyColour(colour);
  item->SetVisible(true);
  return true;
}

bool DebugRenderer::AddCircle(int& id, const vec3& centre, float radius, const vec3& normal, const vec4& colour) {
  auto* item = Acquire<RenderCircleData>(id);
  if (!item) return false;
  if (!IsZeroVector(centre)) item->centre = centre;
  if (radius != 0.0f) item->radius = radius;
  if (!IsZeroVector(normal)) item->normal = normal;
  item->ApplyColour(colour);
  item->SetVisible(true);
  return true;
}

bool DebugRenderer::AddArrow(int& id, const vec3& origin, const vec3& direction, float length, float headSize,
                             const vec4& colour) {
  auto* item = Acquire<RenderArrowData>(id);
  if (!item) return false;
  if (!IsZeroVector(origin)) item->origin = origin;
  if (!IsZeroVector(direction)) {
    item->direction = direction;
    item->direction.Normalize();
  }
  if (length != 0.0f) item->length = length;
  // Zero is a valid head size, unlike a zero length, so a negative value is what keeps the old
  // one.
  if (headSize >= 0.0f) item->headSize = headSize;
  item->ApplyColour(colour);
  item->SetVisible(true);
  return true;
}

// From (1, 0, 0) to (4, 4, 0) the direction is (3, 4, 0) and the length 5; AddArrow stores the
// direction as (0.6, 0.8, 0). Equal points give zeros, which leave an existing arrow's direction
// and length unchanged.
bool DebugRenderer::AddArrowBetween(int& id, const vec3& from, const vec3& to, float headSize, const vec4& colour) {
  const vec3 direction = to - from;
  return AddArrow(id, from, direction, direction.Length(), headSize, colour);
}

bool DebugRenderer::AddText(int& id, IControlObject* follow, float size, const char* text, const vec4& colour) {
  auto* item = Acquire<RenderTextData>(id, *this);
  if (!item) return false;
  item->ApplyColour(colour);
  if (DebugText* label = item->GetLabel()) {
    if (text && *text) label->text = text;
    // The size argument sets the label's height offset; 0 keeps the present one.
    if (size != 0.0f) label->heightOffset = size;
    if (follow) {
      label->SetFollowedObject(follow);
      label->position = vec3();
    }
    // Copied from the item and not from the argument, so an all-zero argument still gives the
    // label the kept colour.
    label->colour[0] = item->colour.x;
    label->colour[1] = item->colour.y;
    label->colour[2] = item->colour.z;
    label->colour[3] = item->colour.w;
  }
  item->SetVisible(true);
  return true;
}

bool DebugRenderer::SetItemVisible(int id, bool visible) {
  if (IsStaleId(id)) return false;
  BaseData* item = FindItem(id);
  if (!item) return false;
  item->SetVisible(visible);
  return true;
}

bool DebugRenderer::RemoveItem(int& id) {
  if (IsStaleId(id)) return false;
  auto it = items.find(id);
  if (it == items.end()) return false;
  items.erase(it);
  // The caller's id is made stale, so its next Add call creates a new item.
  id = -1;
  return true;
}

// If ids 1 to 3 were given out, the base becomes 3: a caller still holding 2 gets a new item with
// id 4 or higher.
void DebugRenderer::Clear() {
  DebugRendererIdBase = lastId;
  items.clear();
}

// ------------------------------------------------------------ text items

DebugRenderer::RenderTextData::RenderTextData(DebugRenderer& owner) {
  IGSObject* label = owner.CreateObject(&DebugText::s_RTTI, true, nullptr);
  // Id 0 stands for no label, and GetLabel then returns null without a search.
  labelId_ = label ? label->GetID() : 0;
}

DebugRenderer::RenderTextData::~RenderTextData() {
  // The label is kept by id: when the level went first, it is already gone.
  if (DebugText* label = GetLabel()) {
    if (g_pObjectManager) g_pObjectManager->DeleteObject(label);
  }
}

DebugText* DebugRenderer::RenderTextData::GetLabel() const {
  if (labelId_ == 0 || !g_pObjectManager) return nullptr;
  return dynamic_cast<DebugText*>(g_pObjectManager->FindObjectByID(labelId_));
}

void DebugRenderer::RenderTextData::Render() {
  if (DebugText* label = GetLabel()) label->Update(false);
}

void DebugRenderer::RenderTextData::SetVisible(bool visible) {
  // The item's own state is set first, so it holds even when the label is gone.
  BaseData::SetVisible(visible);
  DebugText* label = GetLabel();
  if (!label) return;
  if (visible) {
    label->Show();
  } else {
    label->Hide();
  }
}
