#pragma once
// Developer drawings in the world: lines, points, circles, arrows and texts.
// A caller either draws a shape for this frame only, or keeps a persistent
// item under an id it holds and calls again with the same id to update it.
// Ids never repeat across renderers, so an id kept from an earlier level is
// recognised as stale and simply makes a new item.

#include <map>
#include <memory>

#include "foundation/Math/MathTypes.h"
#include "games/RoriRUR/Game/Object/GameObject.h"

class IControlObject;

class DebugRenderer : public GameObject {
 public:
  static constexpr int kClassId = 0x20092;
  static constexpr int kCircleSegments = 32;
  static constexpr float kBarbLength = 20.0f;
  static constexpr float kBarbAngle = 20.0f;

  class BaseData {
   public:
    virtual ~BaseData() = default;
    virtual void Render() {}
    virtual void SetVisible(bool visible) { this->visible = visible; }
    // Applies the arguments of an update; markers leave their field alone.
    void ApplyColour(const vec4& value);

    vec4 colour;
    bool visible = true;
  };

  class RenderLineData : public BaseData {
   public:
    void Render() override;
    vec3 first;
    vec3 second;
  };

  class RenderPointData : public BaseData {
   public:
    void Render() override;
    vec3 position;
  };

  class RenderCircleData : public BaseData {
   public:
    void Render() override;
    vec3 centre;
    float radius = 0.0f;
    vec3 normal;
  };

  class RenderArrowData : public BaseData {
   public:
    void Render() override;
    vec3 origin;
    vec3 direction;
    float length = 0.0f;
    float headSize = 0.0f;
  };

  class RenderTextData : public BaseData {
   public:
    explicit RenderTextData(DebugRenderer& owner);
    ~RenderTextData() override;
    void Render() override;
    void SetVisible(bool visible) override;
    // Null once the label has gone.
    class DebugText* GetLabel() const;

   private:
    int labelId_ = 0;
  };

  static CRTTIGameScript<DebugRenderer> s_RTTI;

  DebugRenderer() = default;
  ~DebugRenderer() override;

  CRTTI* GetRTTI() const override { return &s_RTTI; }
  int GetClassId() const override { return CRTTIObject::GetClassId(); }

  void OnCreate() override;
  void OnDestroy() override { Clear(); }
  void OnPostUpdate() override;

  // Persistent items. Each answers false (and changes nothing) when the id
  // names an item of another kind.
  bool AddLine(int& id, const vec3& first, const vec3& second, const vec4& colour);
  bool AddPoint(int& id, const vec3& position, const vec4& colour);
  bool AddCircle(int& id, const vec3& centre, float radius, const vec3& normal, const vec4& colour);
  bool AddArrow(int& id, const vec3& origin, const vec3& direction, float length, float headSize,
                const vec4& colour);
  bool AddArrowBetween(int& id, const vec3& from, const vec3& to, float headSize, const vec4& colour);
  bool AddText(int& id, IControlObject* follow, float size, const char* text, const vec4& colour);
  bool SetItemVisible(int id, bool visible);
  bool RemoveItem(int& id);
  void Clear();

  // Drawn now, for this frame only.
  static void DrawLine(const vec3& from, const vec3& to, const vec4& colour);
  static void DrawCircle(const vec4& colour, const vec3& normal, const vec3& centre, float radius);
  static void DrawArrowBetween(const vec3& from, const vec3& to, float headSize, const vec4& colour);
  static void DrawArrow(const vec3& origin, const vec3& direction, float length, float headSize,
                        const vec4& colour);

  // Persistent shapes other than texts are drawn only while this is on; a
  // developer key switches it.
  void SetDrawingEnabled(bool enabled) { drawing = enabled; }
  bool IsDrawingEnabled() const { return drawing; }

  bool IsStaleId(int id) const;
  int GetLastId() const { return lastId; }
  int GetItemCount() const { return static_cast<int>(items.size()); }
  // Null for an id that names no item.
  BaseData* FindItem(int id) const;

 private:
  // The item under the id, made when there is none; null when the id names
  // an item of another kind.
  template <typename Item, typename... Args>
  Item* Acquire(int& id, Args&&... args);
  void Store(int& id, std::unique_ptr<BaseData> item);

  std::map<int, std::unique_ptr<BaseData>> items;
  int lastId = 0;
  bool drawing = false;
};

// The level's renderer, which every subsystem draws through; null between levels.
extern DebugRenderer* g_pDebugRenderer;
// The last id the previous renderer handed out: a new renderer numbers after
// it, so an id a caller kept from an earlier level reads as stale.
extern int DebugRendererIdBase;
