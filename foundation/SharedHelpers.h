#pragma once
// Small routines that many areas of the game call by these names: vector
// maths in the engine's argument order, the id and name halves of "name:id"
// texts, and the lookup of a text in an array of texts.

#include <cstdint>

#include "foundation/Math/MathTypes.h"
#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

// The lower bound wins: a value below min becomes min even when min > max.
void Clamp(float& value, float min, float max);
// The smaller; on a tie (or an unordered pair) the second.
float Min(float a, float b);
// out = b x a. Callers pass (out, world up, v) to get v x up.
void CrossProduct(vec3& out, const vec3& a, const vec3& b);
// The point moved in place by the transform (row-vector convention).
void TransformPoint(vec3& point, const mtx43& transform);

// The decimal number after the first ':' (white space and a sign allowed, 0
// when no digit follows); -1 when the text has no ':'.
int ParseIdAfterColon(const qrv::string& text);
// The text before its first ':' (all of it without one); returns out.
qrv::string& StripAfterColon(qrv::string& out, const qrv::string& text);

// Index of the first equal text, or the count when there is none.
uint32_t FindText(const qrv::vector<qrv::string>& texts, const qrv::string& text);

// The index a list of `count` items moves to: unchanged inside [0, count);
// past either end it wraps round when the list wraps, else it stops at that
// end. An empty list has no index (-1).
int WrapIndex(int index, int count, bool wraps);

// Seven-value tables (a gearbox's ratios) take their values in one call,
// whatever count the caller names; a count other than seven is reported
// once a run.
void FillArray(float (&array)[7], int count, float v0, float v1, float v2, float v3, float v4, float v5, float v6);
