#pragma once
// Cameras. IBaseCamera is the engine part of a camera object: a world
// transform (rows: left, up, forward, position, as in foundation/Math/MathTypes.h;
// a camera's forward points from what it looks at towards it, so it looks
// along -forward and its left row is the viewer's right),
// a vertical field of view in degrees, clip planes, and the screen it projects
// to. Levels show cameras through views (ILevel::AddView); a view tells its
// camera when it is attached or detached.

#include "foundation/Math/MathTypes.h"

#pragma GCC visibility push(default)

class CRTTI;

class IBaseCamera {
 public:
  static CRTTI* GetNativeClass();
  virtual ~IBaseCamera() = default;

  // Callbacks.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnAttachedToView() {}
  virtual void OnDetachedFromView() {}

  const mtx43& GetMatrix() const { return matrix_; }
  void SetMatrix(const mtx43& matrix) { matrix_ = matrix; }
  vec3 GetPosition() const { return matrix_.GetRow(3); }
  void SetPosition(const vec3& position) { matrix_.SetRow(3, position); }
  vec3 GetLeftVector() const;
  vec3 GetUpVector() const;
  vec3 GetForwardVector() const;
  // The camera looks along -`forward` (forward points from the point looked
  // at towards the camera) with `up` as near to its up as it can.
  void FromForwardUpPos(const vec3& forward, const vec3& up, const vec3& position);

  void SetFOV(float degrees) { fov_ = degrees; }
  float GetFOV() const { return fov_; }
  void SetClipPlanes(float nearPlane, float farPlane);
  void SetClipFar(float farPlane) { far_ = farPlane; }
  void SetClipNear(float nearPlane) { near_ = nearPlane; }
  // Turns the camera by degrees about an axis of its own frame (0, 0, 1 rolls
  // it about the way it looks); the position stays.
  void Rotate(float degrees, const vec3& axis);
  // The camera's pose is taken up at once instead of at the next drawn frame;
  // headless only counted.
  void ForceFrame() { ++forcedFrames_; }
  int GetForcedFrameCount() const { return forcedFrames_; }
  float GetNearClip() const { return near_; }
  float GetFarClip() const { return far_; }
  // The screen size the camera projects to (pixels); sizes of 0 or less are refused.
  bool SetScreenSize(float width, float height);
  float GetScreenWidth() const { return width_; }
  float GetScreenHeight() const { return height_; }

  // The world point on the screen: x from the left edge, y from the top, z
  // the depth along the view. Points nearer than the near plane (behind the
  // camera among them) are projected as if on it; x and y are clamped to the
  // screen, so a point outside the frustum lands on an edge.
  vec3 PointToScreenClampToFrustum(const vec3& point) const;
  // The same projection unclamped: a point off the screen keeps its place
  // beyond the edge (behind the camera it is still projected on the near plane).
  vec3 PointToScreen(const vec3& point) const;
  // Whether any of the sphere lies inside the view frustum (between the clip
  // planes and within the field of view on the screen's aspect).
  bool IsInFrustum(const vec3& centre, float radius) const;

 private:
  // How far ahead of the camera, along the way it looks, an offset from it lies.
  float ViewDepth(const vec3& offset) const;

  mtx43 matrix_;
  float fov_ = 60.0f;
  float near_ = 5.0f;
  float far_ = 40000.0f;
  float width_ = 1280.0f;
  float height_ = 720.0f;
  int forcedFrames_ = 0;
};

#pragma GCC visibility pop
