#pragma once
// The rolling credits: a game object that builds one text (or the logo) per
// line of a credits script under a parent element and scrolls them up the
// screen at a fixed speed, fading them in and out near the edges, then
// starts again from the bottom.

#include <cstdint>
#include <vector>

#include "games/RoriRUR/Game/Object/GameObject.h"

class IUIElement;
class IUIScene;
class ILevel;
class ScriptRef;

class UIMovingCredits : public GameObject {
 public:
  static constexpr int kClassId = 0x2006E;
  static CRTTIGameScript<UIMovingCredits> s_RTTI;
  CRTTI* GetRTTI() const override { return &s_RTTI; }

  struct SLine {
    IUIElement* element = nullptr;
    float x = 0.0f;
    float startY = 0.0f;
    float height = 0.0f;
    bool image = false;
  };

  // Layout 1 centres the column; any other puts it at a third of the width.
  virtual void BuildFromScript(const char* path, IUIElement* parent, int layout);
  // On a scene of its own, held by the level's screen package.
  virtual void Create(const char* path, ILevel* level, int layout);
  virtual void Start();
  virtual void Stop();
  virtual void ClearLines();
  virtual void RestartTimer();
  // The credits loop; a roller that should end them overrides this.
  virtual void OnCreditsEnd();
  void OnFrame() override;
  void OnActivateOnModule() override;

  const std::vector<SLine>& GetLines() const { return m_Lines; }
  IUIElement* GetParentElement() const { return m_pParent; }
  bool IsRunning() const { return m_bRunning; }
  float GetSpeed() const { return Speed; }
  float GetLastLineSpacing() const { return LastLineSpacing; }
  float GetLineWidth() const { return m_fLineWidth; }
  int GetColumnX() const { return m_nColumnX; }

 private:
  struct SBuild;
  void ApplyKeyword(const ScriptRef& keyword, SBuild& build);
  void AddTextLine(const ScriptRef& keyword, SBuild& build);
  void AddLogo(SBuild& build);
  float EdgeOpacity(const SLine& line, float y) const;

  IUIElement* m_pParent = nullptr;
  std::vector<SLine> m_Lines;
  bool m_bRunning = false;
  uint32_t m_nStartTime = 0;
  float Speed = 0.0f;
  float LastLineSpacing = -50.0f;
  float m_fLineWidth = 1000.0f;
  int m_nColumnX = 0;
};
