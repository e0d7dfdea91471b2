/*
 * Runs a chest's lid as a small state machine. OnPostCreate enters the starting state, Use starts
 * the lid moving, and OnAnimEnd finishes the move when the clip ends; all three go through
 * SetState, which plays clips and sounds and shows or hides the contents. OnCreate has to run
 * first, since it finds the clips and measures the box that SetState relies on. Save and Load
 * carry the state number between sessions.
 */
#include "games/RoriRUR/Game/Props/Doors/Container.h"

#include <cstdio>
#include <cstring>

#include "games/RoriRUR/Game/Object/ControlObject.h"
#include "games/RoriRUR/Game/Save/SaveGame.h"

CRTTIGameScript<Container> Container::s_RTTI("Container", Container::kClassId, &Container::RegisterFields,
                                             &TriggerObject::s_RTTI);

void Container::RegisterFields() {
  RTTIFields<Container> fields(s_RTTI);
  fields.String<qrv::string, &Container::sOpenSound>("sOpenSound", "f:EDIT;c:CONTAINER;");
  fields.String<qrv::string, &Container::sCloseSound>("sCloseSound", "f:EDIT;c:CONTAINER;");
  fields.Value<CRTTIFieldBool>(&Container::bOpenedOnStart, "bOpenedOnStart",
                               "f:EDIT;e:CHECKBOX;c:CONTAINER;d:Default state (opened/closed);");
  fields.Value<CRTTIFieldBool>(&Container::bCanClose, "bCanClose",
                               "f:EDIT;e:CHECKBOX;c:CONTAINER;d:Enables/disables closing opened container;");
}

void Container::OnCreate() {
  SetGSOFlags(1);
  TriggerObject::OnCreate();
  SetFlag(0x20 | 0x8 | 0x1 | 0x2000);
  ClearFlag(0x4);
  SetCollType(1);
  SetTraceCollType(5);
  m_OpenAnim = GetAnimID("Open");
  m_CloseAnim = GetAnimID("Close");
  // The box a player aims at reaches well round the chest.
  vec3 lo, hi;
  GetMeshExtentsLocal(lo, hi);
  // The chest's own box is kept before the extents are widened, because SetContentsVisible needs
  // the true size to tell what lies inside.
  m_ChestMin = lo;
  m_ChestMax = hi;
  const vec3 size = hi - lo;
  // Three times the box's diagonal is added on every side. A chest of 20 by 10 by 20 has a
  // diagonal of 30, so d is 90 and its width of 20 becomes 200.
  const float d = 3.0f * size.Length();
  SetExtents(lo - vec3(d, d, d), hi + vec3(d, d, d));
}

void Container::OnPostCreate() {
  TriggerObject::OnPostCreate();
  // The previous state is still STATE_NONE here, so the lid is put straight into its pose with no
  // sound and no movement.
  SetState(bOpenedOnStart ? STATE_OPENED : STATE_CLOSED);
}

void Container::ShowLastFrame(int animation) {
  if (animation < 0) return;
  const float last = GetLastFrame(animation);
  // Starting and ending on the last frame makes the clip a still pose.
  PlayAnim(animation, "", false, last, last);
}

void Container::PlaySoundHere(const qrv::string& name) {
  if (!name.empty()) PlaySound3DAt(name.c_str(), false, 1.0f, -1.0f, vec3(), 1.0f);
}

void Container::SetState(int state) {
  // The previous state tells whether the lid got here by its own movement; if so, the clip already
  // stands at its end and is not set again.
  const int previous = m_State;
  m_State = state;
  switch (state) {
    case STATE_CLOSED:
      // Contents are hidden once the lid is down and shown as soon as it starts to lift, so they
      // stay in sight through both movements.
      SetContentsVisible(false);
      if (previous != STATE_CLOSING) ShowLastFrame(m_CloseAnim);
      break;
    case STATE_OPENING:
      SetContentsVisible(true);
      ModelPlayAnimLooped(this, 1, m_OpenAnim);
      PlaySoundHere(sOpenSound);
      break;
    case STATE_OPENED:
      // Comes before the early break so that a chest that can't close is disabled whether it swung
      // open or started open. Use then turns it away.
      if (!bCanClose) Disable();
      if (previous == STATE_OPENING) break;
      SetContentsVisible(true);
      ShowLastFrame(m_OpenAnim);
      break;
    case STATE_CLOSING:
      ModelPlayAnimLooped(this, 1, m_CloseAnim);
      PlaySoundHere(sCloseSound);
      break;
    default: break;
  }
}

// Children inside the chest's own box (not the widened one its users aim
// at), the top lowered by the lid's margin, show and hide with the lid.
void Container::SetContentsVisible(bool visible) {
  m_bContentsVisible = visible;
  vec3 lo = m_ChestMin;
  vec3 hi = m_ChestMax;
  // With the top at 50, the test stops at 45, and an object whose origin is at 47 is neither shown
  // nor hidden.
  hi.y -= kLidMargin;
  mtx43 inverse;
  // Children are brought into the chest's own space, so the box test holds however the chest is
  // turned.
  GetWorldMatrix().GetInverse(inverse);
  for (IControlObject* child : GetChildren()) {
    auto* model = dynamic_cast<ModelObject*>(child);
    if (!model) continue;
    const vec3 p = inverse.TransformPoint(child->GetWorldPosition());
    // Just the child's origin is tested, not its size, and a point exactly on a face counts as
    // outside.
    if (!(p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z)) continue;
    if (auto* appear = dynamic_cast<iact_Appear*>(model)) visible ? appear->Appear(nullptr) : appear->Disappear(nullptr);
  }
}

void Container::OnAnimEnd(const char* animation) {
  TriggerObject::OnAnimEnd(animation);
  if (!animation) return;
  // A lid shown at its last frame ends at once: only a moving lid finishes a move.
  if (std::strcmp(animation, "Open") == 0 && m_State == STATE_OPENING) SetState(STATE_OPENED);
  if (std::strcmp(animation, "Close") == 0 && m_State == STATE_CLOSING) SetState(STATE_CLOSED);
}

int Container::Use(IUsingActor* player, int type) {
  (void)player;
  if (!IsEnabled()) return 1;
  if (m_State == STATE_CLOSED) {
    SetState(STATE_OPENING);
  } else if (m_State == STATE_OPENED) {
    SetState(STATE_CLOSING);
  }
  // A use while the lid is moving changes no state but returns the same value as one that worked.
  return type == kUseTypeNone ? 1 : type;
}

int Container::GetIconUse(IUsingActor* player) {
  (void)player;
  if (m_State == STATE_CLOSED) return static_cast<int>(EIconUse::OPEN);
  if (m_State == STATE_OPENED) return static_cast<int>(EIconUse::CLOSE);
  return -1;
}

int Container::GetCantUseReason(IUsingActor* player) {
  (void)player;
  // A lid at rest gives 1; a moving one gives 2, matching the missing icon in GetIconUse.
  return m_State == STATE_CLOSED || m_State == STATE_OPENED ? 1 : 2;
}

void Container::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  TriggerObject::Save(&chunk);
  chunk.GetChunk()->WriteInt(m_State);
}

void Container::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  TriggerObject::Load(&chunk);
  const int state = chunk.GetChunk()->ReadInt();
  // Set directly, not through SetState, so loading plays no sound and starts no clip. A number
  // outside the range, such as 7, becomes closed.
  m_State = state >= STATE_NONE && state <= STATE_CLOSING ? state : STATE_CLOSED;
}

void Container::PostLoad() {
  TriggerObject::PostLoad();
  ForgetLastUseRequest();
}

void Container::DescribeState(std::string& out) {
  TriggerObject::DescribeState(out);
  char text[96];
  std::snprintf(text, sizeof text, " container=%d open=%s contents=%s", m_State,
                m_State == STATE_OPENED || m_State == STATE_OPENING ? "yes" : "no",
                m_bContentsVisible ? "shown" : "hidden");
  out += text;
}
