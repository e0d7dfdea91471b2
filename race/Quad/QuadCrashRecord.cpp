/*
 * Keeps both records file-local and hands them out by reference; a reset assigns in place, so held
 * references stay valid.
 */
#include "race/Quad/QuadCrashRecord.h"

namespace {
QuadCrashRecord g_QuadCrashRecord;
QuadEngineWobble g_QuadEngineWobble;
}  // namespace

QuadCrashRecord& GetQuadCrashRecord() { return g_QuadCrashRecord; }
QuadEngineWobble& GetQuadEngineWobble() { return g_QuadEngineWobble; }

void ResetQuadSharedRecords() {
  g_QuadCrashRecord = QuadCrashRecord{};
  g_QuadEngineWobble = QuadEngineWobble{};
}
