#include "games/RoriRUR/Game/AI/Activities/MotionState.h"

#include <cmath>

CRTTINative<MotionState> MotionState::s_RTTI("MotionState", 139579, &MotionState::RegisterFields, nullptr);

namespace {
constexpr const char* kSpeedKindNames[kSpeedKindCount] = {
    "SPEED_STILL",       "SPEED_SWIM",       "SPEED_CRAWL",        "SPEED_DUCK",         "SPEED_WALK",
    "SPEED_RUN",         "SPEED_HIDEOUT_RUN", "SPEED_LAY",         "SPEED_HORSE_STILL",  "SPEED_HORSE_WALK",
    "SPEED_HORSE_TROT",  "SPEED_HORSE_GALLOP", "SPEED_HORSE_CANTER", "SPEED_LADDER"};
}  // namespace

const char* SpeedKindName(int kind) { return kind >= 0 && kind < kSpeedKindCount ? kSpeedKindNames[kind] : "?"; }

void MotionState::RegisterFields() {
  RTTIFields<MotionState> fields(s_RTTI);
  fields.Interface(ISaveGame::s_RTTI);
}

void MotionState::Push() {
  if (m_PushDepth > 0) return;
  m_Pushed = Pushed{X, Y, Z, Speed, SpeedKind};
  ++m_PushDepth;
}

void MotionState::Pop() {
  if (m_PushDepth == 0) return;
  X = m_Pushed.X;
  Y = m_Pushed.Y;
  Z = m_Pushed.Z;
  Speed = m_Pushed.Speed;
  SpeedKind = m_Pushed.SpeedKind;
  --m_PushDepth;
}

std::string MotionState::GetDebugText() const {
  std::string text = "X:" + std::to_string(X) + " Z:" + std::to_string(Z) + " speed:" + std::to_string(SpeedKind);
  if (m_PushDepth > 0)
    text += "\n stack(X:" + std::to_string(m_Pushed.X) + " Z:" + std::to_string(m_Pushed.Z) +
            " speed:" + std::to_string(m_Pushed.SpeedKind) + ")";
  return text;
}

bool MotionState::SameSpeed(const MotionState& other) const {
  if (Speed == other.Speed) return true;
  if (Speed == 0.0f || other.Speed == 0.0f) return false;
  return (Speed > 0.0f) == (other.Speed > 0.0f);
}

bool MotionState::IsQuarterTurn(float angle, bool degrees) {
  const float size = std::fabs(angle);
  if (!degrees) return size == 2.0f;
  return size > 60.0f && size <= 120.0f;
}

bool MotionState::operator==(const MotionState& other) const {
  if (X != other.X || Y != other.Y || Z != other.Z || SpeedKind != other.SpeedKind || Speed != other.Speed)
    return false;
  for (int i = 0; i < 5; ++i)
    if (Flags[i] != other.Flags[i]) return false;
  return Values[0] == other.Values[0] && Values[1] == other.Values[1];
}

void MotionState::Save(ISaveFile* file) {
  FileChunk chunk(SgCreateChunk(file, kSaveChunkId));
  if (!chunk) return;
  ISGChunk* out = chunk.GetChunk();
  out->WriteInt(X);
  out->WriteInt(Y);
  out->WriteInt(Z);
  out->WriteFloat(Speed);
  out->WriteInt(SpeedKind);
  out->WriteBool(Flags[0]);
  out->WriteBool(Flags[1]);
  out->WriteBool(Flags[2]);
  out->WriteInt(Values[0]);
  out->WriteInt(Values[1]);
  out->WriteBool(Flags[3]);
  out->WriteBool(Flags[4]);
}

void MotionState::Load(ISaveFile* file) {
  FileChunk chunk(SgOpenChunk(file));
  if (chunk.GetID() != kSaveChunkId) return;
  ISGChunk* in = chunk.GetChunk();
  X = static_cast<int8_t>(in->ReadInt());
  Y = static_cast<int8_t>(in->ReadInt());
  Z = static_cast<int8_t>(in->ReadInt());
  Speed = in->ReadFloat();
  SpeedKind = static_cast<uint8_t>(in->ReadInt());
  Flags[0] = in->ReadBool();
  Flags[1] = in->ReadBool();
  Flags[2] = in->ReadBool();
  Values[0] = static_cast<int8_t>(in->ReadInt());
  Values[1] = static_cast<int8_t>(in->ReadInt());
  Flags[3] = in->ReadBool();
  Flags[4] = in->ReadBool();
}
