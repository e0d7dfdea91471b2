#pragma once
// Numbers a level file hands to scenery that moves on its own. A designer's
// value is taken as written; one no designer writes (NaN, infinity, a speck,
// a speed past the world in one frame) would fling the object out of the
// world, so it is bounded here once, at creation, with one crash-log line
// naming the object and the field.

class IGSObject;

namespace level_values {

// `value` held inside [min, max]; a value that is not a number takes `fallback`.
float Bounded(const IGSObject& object, const char* field, float value, float min, float max, float fallback);

}  // namespace level_values
