/*
 * Turns seconds into race time text by way of a whole count of milliseconds, from which each field
 * is cut by integer division.
 */
#include "race/HUD/RaceTimeText.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

namespace {

int32_t MillisecondsOf(float magnitude) {
  // NaN would fail the range comparison below and reach the cast, so it is caught first.
  if (std::isnan(magnitude)) return 0;
  const double ms = static_cast<double>(magnitude) * 1000.0;
  // The cast is undefined past the count's range; forced finishes and unset
  // times stay far below it, so only a broken value ever lands here.
  if (ms >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(ms);
}

void AppendNumber(qrv::wstring& text, int32_t number) {
  wchar_t digits[16];
  std::swprintf(digits, sizeof digits / sizeof digits[0], L"%d", number);
  text.append(digits);
}

void AppendTwoDigits(qrv::wstring& text, int32_t number) {
  if (number < 10) text.append(L"0");
  AppendNumber(text, number);
}

}  // namespace

// 83.456 seconds reads 1:23.45, or 01:23.45 in mode 2; 3725.5 reads 01:02:05.50 in any mode. The
// sign is taken from the input and the fields from its magnitude, so -0.004 reads -0:00.00.
qrv::wstring FormatRaceTime(float seconds, int mode) {
  qrv::wstring text;
  const bool negative = seconds < 0.0f;
  const int32_t ms = MillisecondsOf(std::fabs(seconds));
  const int32_t hours = ms / 3600000;
  const int32_t minutes = (ms / 60000) % 60;
  const int32_t wholeSeconds = (ms / 1000) % 60;
  const int32_t hundredths = (ms / 10) % 100;
  if (negative) text.append(L"-");
  if (hours > 0) {
    AppendTwoDigits(text, hours);
    text.append(L":");
  }
  if (minutes < 10 && (mode == 2 || hours > 0)) text.append(L"0");
  AppendNumber(text, minutes);
  text.append(L":");
  AppendTwoDigits(text, wholeSeconds);
  text.append(L".");
  AppendTwoDigits(text, hundredths);
  return text;
}
