/*
 * Turns a few authored points into an evenly filled table and reads values back from it.
 * CurveSpline::Sample takes the x range from its end points, then the base Sample fills the table
 * through the virtual Evaluate, and GetValue interpolates between entries. Loading or editing
 * points leaves the table alone, so Sample has to run again before GetValue shows the change.
 */
#include "race/Vehicle/Curve.h"

#include <cmath>
#include <utility>

#include "race/Vehicle/CurveFile.h"

void Curve::SetRange(float minX, float maxX, float minY, float maxY) {
  m_fMinX = minX;
  m_fMaxX = maxX;
  m_fMinY = minY;
  m_fMaxY = maxY;
}

// With n of 0 or less the table stays empty and look-ups give 0. For a range of 0 to 1 and n = 4
// the samples lie at 0, 0.25, 0.5 and 0.75, and a look-up at x = 1 returns the one taken at 0.75.
void Curve::Sample(int32_t n) {
  m_afTable.clear();
  if (n <= 0) return;
  // The step divides the range by n, not n - 1: the last sample falls short
  // of max x. The look-up spreads the table over the whole range all the
  // same; tuned data was authored against exactly this pair, so it stays.
  const float step = (m_fMaxX - m_fMinX) / static_cast<float>(n);
  for (int32_t i = 0; i < n; ++i) m_afTable.push_back(Evaluate(m_fMinX + static_cast<float>(i) * step));
}

float Curve::GetValue(float x, float unused) const {
  (void)unused;
  return GetTableValue(x);
}

float Curve::GetTableValue(float x) const {
  const uint32_t size = m_afTable.size();
  if (size == 0) return 0.0f;
  // A table shorter than the sample count (only a curve edited by hand can
  // have one) is read within what it holds.
  const int32_t n = m_iSampleCount < static_cast<int32_t>(size) ? m_iSampleCount : static_cast<int32_t>(size);
  // Written as a negation so that a NaN also ends here. Past this line and the next, x lies
  // strictly inside the range, so the division below cannot be by zero.
  if (!(m_fMinX < x) || n < 2) return m_afTable[0];
  if (!(x < m_fMaxX)) return m_afTable[static_cast<uint32_t>(n - 1)];
  const float p = (x - m_fMinX) * static_cast<float>(n - 1) / (m_fMaxX - m_fMinX);
  // Truncated toward zero and held to the table; a range too wide for a
  // float gives no position worth converting.
  int32_t k = 0;
  if (p >= static_cast<float>(n - 2)) {
    // Stops one short of the last entry because k + 1 is read too. If p rounds up to n - 1, the
    // weight becomes 1 and the last entry results.
    k = n - 2;
  } else if (p > 0.0f) {
    k = static_cast<int32_t>(p);
  }
  const float w = p - static_cast<float>(k);
  return (1.0f - w) * m_afTable[static_cast<uint32_t>(k)] + w * m_afTable[static_cast<uint32_t>(k + 1)];
}

CurveSpline::CurveSpline() {
  AddPoint(0.0f, 0.0f);
  AddPoint(0.5f, 0.5f);
  AddPoint(1.0f, 1.0f);
}

void CurveSpline::Sample(int32_t n) {
  if (m_iPointCount > 0) {
    m_fMinX = GetPointX(0);
    m_fMaxX = GetPointX(m_iPointCount - 1);
  }
  Curve::Sample(n);
}

float CurveSpline::Evaluate(float x) const {
  const int32_t count = m_iPointCount;
  if (count <= 0) return 0.0f;
  // Finds the first point at or beyond x; x then lies between points i - 1 and i. Outside the
  // points the nearest end value holds.
  int32_t i = 0;
  while (i < count && GetPointX(i) < x) ++i;
  if (i == 0) return GetPointY(0);
  if (i > count - 1) return GetPointY(count - 1);
  // At either end the missing outer neighbour is replaced by the end point itself.
  const float p0 = i - 2 < 0 ? GetPointY(0) : GetPointY(i - 2);
  const float p1 = GetPointY(i - 1);
  const float p2 = GetPointY(i);
  const float p3 = i + 1 > count - 1 ? GetPointY(count - 1) : GetPointY(i + 1);
  // The search guarantees that point i - 1 lies below x and point i does not, so the divisor is
  // above zero even where points share an x.
  const float t = (x - GetPointX(i - 1)) / (GetPointX(i) - GetPointX(i - 1));
  // Gives p1 at t = 0 and p2 at t = 1. For the constructor's points at x = 0.25, t is 0.5 and the
  // result 0.21875.
  return p1 + t * ((p2 - p0) * 0.5f +
                   t * ((p0 + 2.0f * p2 - (p3 + 5.0f * p1) * 0.5f) + t * ((3.0f * p1 + p3 - p0 - 3.0f * p2) * 0.5f)));
}

bool CurveSpline::Load(curve_file::Reader& reader) {
  uint16_t count = 0;
  if (!reader.ReadU16(count) || count == 0) return false;
  // Each point takes 8 bytes, so 3 points need 24 left. Checking first avoids allocating for a
  // record that is cut short.
  if (static_cast<uint64_t>(count) * 8 > reader.Remaining()) return false;
  qrv::vector<float> points;
  points.reallocate(static_cast<uint32_t>(count) * 2);
  for (uint32_t i = 0; i < static_cast<uint32_t>(count) * 2; ++i) {
    float value = 0.0f;
    if (!reader.ReadFloat(value)) return false;
    points.push_back(value);
  }
  // Replaced after all values are read, so a failed load keeps the old points. The order is taken
  // as stored; Evaluate expects ascending x.
  m_afPoints = std::move(points);
  m_iPointCount = count;
  return true;
}

// Keeps x ascending; a point with an x already present goes in front of the existing one. The
// shift runs from the back so no pair is overwritten before it has been copied.
void CurveSpline::AddPoint(float x, float y) {
  int32_t at = 0;
  while (at < m_iPointCount && GetPointX(at) < x) ++at;
  m_afPoints.push_back(0.0f);
  m_afPoints.push_back(0.0f);
  for (int32_t i = m_iPointCount; i > at; --i) {
    m_afPoints[static_cast<uint32_t>(i) * 2] = GetPointX(i - 1);
    m_afPoints[static_cast<uint32_t>(i) * 2 + 1] = GetPointY(i - 1);
  }
  m_afPoints[static_cast<uint32_t>(at) * 2] = x;
  m_afPoints[static_cast<uint32_t>(at) * 2 + 1] = y;
  ++m_iPointCount;
}

void CurveSpline::RemovePoint(int index) {
  if (index < 0 || index >= m_iPointCount) return;
  m_afPoints.remove_at(static_cast<uint32_t>(index) * 2);
  // The y value has moved into the slot its x left, hence the same index again.
  m_afPoints.remove_at(static_cast<uint32_t>(index) * 2);
  --m_iPointCount;
}

// Returns -1 when there are no points; on a tie the lower index wins.
int CurveSpline::FindNearestPoint(double x, double y) const {
  int best = -1;
  double bestDistance = 1e10;
  for (int32_t i = 0; i < m_iPointCount; ++i) {
    const double dx = GetPointX(i) - x;
    const double dy = GetPointY(i) - y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// Does not re-sort, so the new x has to stay between its neighbours.
int CurveSpline::SetPoint(int index, float x, float y) {
  if (index < 0 || index >= m_iPointCount) return index;
  m_afPoints[static_cast<uint32_t>(index) * 2] = x;
  m_afPoints[static_cast<uint32_t>(index) * 2 + 1] = y;
  return index;
}
