#pragma once
// An image whose texture is drawn through a shader of its own: numbered 4x4
// matrix constants beside the image's vector constants, and the part of the
// texture it shows. Headless the engine only keeps the values for whoever
// asks.

#include <array>
#include <map>

#include "platform/engine/ui/ui_element.h"

#pragma GCC visibility push(default)

class IUIImageAdvancedTexture : public IUIImage {
 public:
  // Row-major, rows of four.
  using Matrix = std::array<float, 16>;

  static CRTTI* GetNativeClass();
  CRTTI* GetRTTI() const override;

  void SetMatrixConst(int index, const Matrix& matrix) { matrices_[index] = matrix; }
  // The identity for a matrix never set.
  Matrix GetMatrixConst(int index) const;
  // The shown part of the texture, in texture units (0 to 1).
  void SetTextureCoords(float u0, float v0, float u1, float v1) { coords_ = {u0, v0, u1, v1}; }
  std::array<float, 4> GetTextureCoords() const { return coords_; }

  static Matrix Identity();

 protected:
  void CopyUIState(const IUIElement& from) override;

 private:
  std::map<int, Matrix> matrices_;
  std::array<float, 4> coords_{0.0f, 0.0f, 1.0f, 1.0f};
};

#pragma GCC visibility pop
