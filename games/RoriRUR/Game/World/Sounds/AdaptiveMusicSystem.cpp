/*
 * Changes the adaptive music from one style to another on a grid of seven-second bars. Styles
 * pushed as events become timed requests in ProcessStyleEvents, and ProcessBarRequests carries out
 * the oldest one when a bar is reached; with nothing playing, the style starts at once instead.
 * Init must run before Update, since it supplies the clock, the pieces and the first bar time. The
 * pieces belong to the level and are held here as plain pointers.
 */
#include "games/RoriRUR/Game/World/Sounds/AdaptiveMusicSystem.h"

#include "foundation/Random.h"
#include "games/GameEngine/GameClassLookup.h"
#include "games/RoriRUR/Game/Sound/SoundSystem.h"
#include "platform/engine/core/gs_object.h"
#include "platform/engine/level/level.h"

AdaptiveMusicSystem::~AdaptiveMusicSystem() {
  m_Current = nullptr;
  m_Pieces.clear();
}

float AdaptiveMusicSystem::Now() const { return m_Owner ? static_cast<float>(m_Owner->GetTime()) : 0.0f; }

void AdaptiveMusicSystem::Init(IGSObject* owner, float now) {
  m_Pieces.clear();
  m_Owner = owner;
  // The pieces' class comes with the world's props; a level without it has
  // no adaptive music.
  CRTTI* pieceClass = FindGameClass(kPieceClass);
  ILevel* level = owner ? owner->GetLevel() : nullptr;
  if (pieceClass && level) {
    for (IGSObject* object : level->GetObjectsOfClass(pieceClass)) {
      if (auto* piece = dynamic_cast<IAdaptiveMusicPiece*>(object)) AddPiece(piece);
    }
  }
  m_PieceStartTime = now;
  m_NextBarTime = now + kBarSeconds;
}

void AdaptiveMusicSystem::AddPiece(IAdaptiveMusicPiece* piece) {
  if (!piece) return;
  piece->SetMusicSystem(this);
  m_Pieces.push_back(piece);
}

void AdaptiveMusicSystem::Update() {
  // A negative bar time means Init has not run yet.
  if (m_NextBarTime >= 0.0f && Now() >= m_NextBarTime) {
    // Steps from the old bar time, not from now, so a late frame does not shift the grid.
    m_NextBarTime += kBarSeconds;
    ProcessBarRequests();
  }
  ProcessStyleEvents();
}

void AdaptiveMusicSystem::ProcessStyleEvents() {
  while (!m_StyleEvents.empty()) {
    int style = m_StyleEvents.front();
    m_StyleEvents.pop_front();
    if (style < 1 || style > 5) style = 0;
    const float time = m_Requests.empty() ? Now() : m_Requests.back().time;
    // Finds the first bar after the last queued request. With the next bar at 14 and the time at
    // 10, the first request gets 14 and a second one gets 21.
    float target = m_NextBarTime;
    while (target <= time) target += kBarSeconds;
    if (!m_Current) {
      SwitchTo(style, target);
    } else {
      m_Requests.push_back(Request{style, target});
    }
  }
}

void AdaptiveMusicSystem::ProcessBarRequests() {
  if (m_Requests.empty()) return;
  const Request oldest = m_Requests.front();
  m_Requests.pop_front();
  SwitchTo(oldest.style, oldest.time);
}

IAdaptiveMusicPiece* AdaptiveMusicSystem::PickPiece(int style) const {
  std::vector<IAdaptiveMusicPiece*> matching;
  for (IAdaptiveMusicPiece* piece : m_Pieces) {
    if (piece->GetMusicStyle() == style) matching.push_back(piece);
  }
  if (matching.empty()) return nullptr;
  // Music is the speakers' business: its draws stay off the race's stream.
  return matching[static_cast<size_t>(SoundRandom().Int(static_cast<int32_t>(matching.size())))];
}

void AdaptiveMusicSystem::SwitchTo(int style, float time) {
  (void)time;  // it only ordered the later requests
  if (m_Current && m_Current->GetMusicStyle() == style) return;
  IAdaptiveMusicPiece* next = PickPiece(style);
  // A style without pieces leaves the current music playing.
  if (!next) return;
  next->PlayPiece(0.0f);
  if (m_Current) {
    m_Current->FadeOutPiece(0.0f);
    m_Current->CancelLoopEvents();
    m_Current = next;
    return;
  }
  // Only a start from silence moves the bar grid; a replacement above keeps it.
  m_Current = next;
  m_PieceStartTime = Now();
  m_NextBarTime = m_PieceStartTime + kBarSeconds;
}
