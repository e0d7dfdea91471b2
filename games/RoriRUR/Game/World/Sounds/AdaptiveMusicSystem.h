#pragma once
// The nature's adaptive music: pieces by style number, a style asked for
// carried out at the next seven-second bar, where a random piece of that
// style replaces the one playing. A plain record its owner embeds and
// drives every frame.

#include <cstddef>
#include <deque>
#include <list>
#include <vector>

class IGSObject;
class AdaptiveMusicSystem;

// What the system asks of one placed piece ("AdaptiveMusic").
class IAdaptiveMusicPiece {
 public:
  virtual ~IAdaptiveMusicPiece() = default;
  virtual int GetMusicStyle() const = 0;
  virtual void SetMusicSystem(AdaptiveMusicSystem* system) = 0;
  virtual void PlayPiece(float fadeIn) = 0;
  virtual void FadeOutPiece(float time) = 0;
  // Drops the piece's scheduled end-of-loop reports.
  virtual void CancelLoopEvents() = 0;
};

class AdaptiveMusicSystem {
 public:
  static constexpr float kBarSeconds = 7.0f;
  static constexpr const char* kPieceClass = "AdaptiveMusic";

  struct Request {
    int style = 0;
    float time = 0.0f;
  };

  AdaptiveMusicSystem() = default;
  AdaptiveMusicSystem(const AdaptiveMusicSystem&) = delete;
  AdaptiveMusicSystem& operator=(const AdaptiveMusicSystem&) = delete;
  virtual ~AdaptiveMusicSystem();

  // Collects the level's pieces anew; the first bar ends 7 s after now.
  void Init(IGSObject* owner, float now);
  void AddPiece(IAdaptiveMusicPiece* piece);
  void PushStyleEvent(int style) { m_StyleEvents.push_back(style); }
  // The owner's frame: a bar reached carries out one request, then the new
  // style events are queued.
  void Update();
  void ProcessStyleEvents();
  void ProcessBarRequests();
  void OnPieceLoopEnd() {}
  IAdaptiveMusicPiece* PickPiece(int style) const;

  IAdaptiveMusicPiece* GetCurrentPiece() const { return m_Current; }
  const std::list<Request>& GetRequests() const { return m_Requests; }
  float GetNextBarTime() const { return m_NextBarTime; }
  float GetPieceStartTime() const { return m_PieceStartTime; }
  size_t GetPieceCount() const { return m_Pieces.size(); }

 private:
  float Now() const;
  void SwitchTo(int style, float time);

  float m_PieceStartTime = -1.0f;
  float m_NextBarTime = -1.0f;
  std::deque<int> m_StyleEvents;
  std::list<Request> m_Requests;
  std::vector<IAdaptiveMusicPiece*> m_Pieces;
  IAdaptiveMusicPiece* m_Current = nullptr;
  IGSObject* m_Owner = nullptr;
};
