#pragma once
// Tuning curves: one-dimensional shapes the driving model reads many times a
// physics step. A curve is sampled once into an evenly spaced table, so every
// evaluation is a table look-up; the spline is evaluated only while sampling.

#include <cstdint>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

namespace curve_file {
class Reader;
}

class Curve {
 public:
  // Record types of the curve file.
  static constexpr int kTypeAbstract = 0;
  static constexpr int kTypeSpline = 1;

  Curve() = default;
  Curve(const Curve&) = delete;
  Curve& operator=(const Curve&) = delete;
  virtual ~Curve() = default;

  // Rebuilds the table with n entries spaced by a step of (max x - min x) / n.
  virtual void Sample(int32_t n);
  // Every user calls this; the second argument is ignored.
  virtual float GetValue(float x, float unused = 0.0f) const;
  // Linear interpolation in the table; assumes a sample count of 2 or more
  // and a table built with it.
  virtual float GetTableValue(float x) const;
  virtual float GetMaxX() const { return m_fMaxX; }
  virtual float GetMinX() const { return m_fMinX; }
  // The exact value; a curve of no kind has none.
  virtual float Evaluate(float x) const { return (void)x, 0.0f; }
  // The kind-specific part of a curve-file record; false when it is cut or
  // holds nothing a curve of this kind can use.
  virtual bool Load(curve_file::Reader& reader) { return (void)reader, true; }
  // Curves are authored outside the game: nothing is written back.
  virtual void Save() {}
  virtual int IsSpline() const { return kTypeAbstract; }
  virtual const char* GetTypeName() const { return "ABSTRACT CURVE"; }

  const qrv::string& GetName() const { return m_sName; }
  void SetName(const char* name) { m_sName = name ? name : ""; }
  int32_t GetSampleCount() const { return m_iSampleCount; }
  void SetSampleCount(int32_t n) { m_iSampleCount = n; }
  float GetMinY() const { return m_fMinY; }
  float GetMaxY() const { return m_fMaxY; }
  void SetRange(float minX, float maxX, float minY, float maxY);
  const qrv::vector<float>& GetTable() const { return m_afTable; }

 protected:
  qrv::vector<float> m_afTable;
  float m_fMinX = 0.0f;
  float m_fMaxX = 1.0f;
  float m_fMinY = 0.0f;
  float m_fMaxY = 1.0f;
  int32_t m_iSampleCount = 10;
  qrv::string m_sName{"curve"};
};

// A uniform Catmull-Rom spline through authored points in ascending x.
class CurveSpline : public Curve {
 public:
  CurveSpline();

  void Sample(int32_t n) override;
  float Evaluate(float x) const override;
  bool Load(curve_file::Reader& reader) override;
  int IsSpline() const override { return kTypeSpline; }
  const char* GetTypeName() const override { return "SPLINE"; }

  // Point editing; the game itself only uses AddPoint, in the constructor.
  virtual void AddPoint(float x, float y);
  virtual void RemovePoint(int index);
  virtual int FindNearestPoint(double x, double y) const;
  virtual int SetPoint(int index, float x, float y);

  int32_t GetPointCount() const { return m_iPointCount; }
  float GetPointX(int index) const { return m_afPoints[static_cast<uint32_t>(index) * 2]; }
  float GetPointY(int index) const { return m_afPoints[static_cast<uint32_t>(index) * 2 + 1]; }

 private:
  qrv::vector<float> m_afPoints;  // x0, y0, x1, y1, ...
  int32_t m_iPointCount = 0;
};
