#include "games/GameEngine/LocalisedText.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "foundation/TextUtils.h"
#include "foundation/qrv_vector.h"
#include "games/GameEngine/EngineServices.h"
#include "platform/engine/core/expression_evaluator.h"
#include "platform/engine/services/tools.h"

namespace {

// The keys of one duration style, in the order FormatTimeInfo uses them.
struct TimeInfoKeys {
  const char* hoursPrefix;
  const char* hoursPostfix;
  const char* minutesPrefix;
  const char* minutesPostfix;
  const char* secondsPrefix;
  const char* secondsPostfix;
  const char* hoursMinutesLink;
  const char* minutesSecondsLink;
};

constexpr TimeInfoKeys kTimeInfoLong{
    "&TimeInfo_Hours_Prefix&",   "&TimeInfo_Hours_Postfix&",   "&TimeInfo_Minutes_Prefix&",
    "&TimeInfo_Minutes_Postfix&", "&TimeInfo_Seconds_Prefix&", "&TimeInfo_Seconds_Postfix&",
    "&TimeInfo_HoursMinutes_Link&", "&TimeInfo_MinutesSeconds_Link&"};
constexpr TimeInfoKeys kTimeInfoShort{
    "&TimeInfo_Hours_Prefix_Short&",   "&TimeInfo_Hours_Postfix_Short&",   "&TimeInfo_Minutes_Prefix_Short&",
    "&TimeInfo_Minutes_Postfix_Short&", "&TimeInfo_Seconds_Prefix_Short&", "&TimeInfo_Seconds_Postfix_Short&",
    "&TimeInfo_HoursMinutes_Link_Short&", "&TimeInfo_MinutesSeconds_Link_Short&"};
constexpr TimeInfoKeys kTimeInfoSymbol{
    "&TimeInfo_Hours_Prefix_Symbol&",   "&TimeInfo_Hours_Postfix_Symbol&",   "&TimeInfo_Minutes_Prefix_Symbol&",
    "&TimeInfo_Minutes_Postfix_Symbol&", "&TimeInfo_Seconds_Prefix_Symbol&", "&TimeInfo_Seconds_Postfix_Symbol&",
    "&TimeInfo_HoursMinutes_Link_Symbol&", "&TimeInfo_MinutesSeconds_Link_Symbol&"};

qrv::wstring TwoDigits(unsigned int value) {
  std::wstring text = value < 10 ? L"0" : L"";
  text += std::to_wstring(value);
  return qrv::wstring(text.c_str());
}

qrv::wstring Decimal(long long value) { return qrv::wstring(std::to_wstring(value).c_str()); }

qrv::wstring Widen(const char* text) { return ToWideString(text ? text : ""); }

EvaluateExpressionFn FindExpressionEvaluator() {
  return reinterpret_cast<EvaluateExpressionFn>(dlsym(RTLD_DEFAULT, kEvaluateExpressionExport));
}

}  // namespace

qrv::wstring TranslateKey(const char* key) {
  if (!g_pTools) return Widen(key);
  return g_pTools->TranslateText(key ? key : "");
}

std::wstring TranslateKeyWide(const char* key) {
  const qrv::wstring text = TranslateKey(key);
  return std::wstring(text.c_str(), text.length());
}

std::wstring FillTextPlaceholders(std::wstring text, const std::vector<std::wstring>& values) {
  size_t from = 0;
  for (const std::wstring& value : values) {
    const size_t at = text.find(L"%s", from);
    if (at == std::wstring::npos) break;
    text.replace(at, 2, value);
    from = at + value.size();
  }
  return text;
}

qrv::wstring FormatTimeInfo(unsigned int seconds, int style) {
  const TimeInfoKeys& keys = style == 1 ? kTimeInfoLong : style == 2 ? kTimeInfoShort : kTimeInfoSymbol;
  const unsigned int hours = seconds / 3600;
  const unsigned int minutes = (seconds / 60) % 60;
  const unsigned int secs = seconds % 60;
  qrv::wstring hoursPart;
  if (hours != 0) hoursPart = TranslateKey(keys.hoursPrefix) + Decimal(hours) + TranslateKey(keys.hoursPostfix);
  const qrv::wstring minutesPart =
      TranslateKey(keys.minutesPrefix) + TwoDigits(minutes) + TranslateKey(keys.minutesPostfix);
  const qrv::wstring secondsPart = TranslateKey(keys.secondsPrefix) + TwoDigits(secs) + TranslateKey(keys.secondsPostfix);
  qrv::wstring result = hoursPart;
  if (!hoursPart.empty() && !minutesPart.empty()) result += TranslateKey(keys.hoursMinutesLink);
  result += minutesPart;
  if (!minutesPart.empty() && !secondsPart.empty()) result += TranslateKey(keys.minutesSecondsLink);
  result += secondsPart;
  return result;
}

qrv::wstring FormatMoney(float amount) {
  char buffer[256];
  if (amount > 100000.0f) {
    std::snprintf(buffer, sizeof(buffer), "%.1fk", double(amount) * 0.001);
  } else {
    std::snprintf(buffer, sizeof(buffer), "%.0f", double(amount));
  }
  return ReplaceTextArgument(TranslateKey("&Money_Format&"), Widen(buffer));
}

qrv::wstring FormatMoneyInt(int amount) { return ReplaceTextArgumentInt(TranslateKey("&Money_Format&"), amount); }

qrv::string FormatMoneyNarrow(int amount) { return ToAnsiString(FormatMoneyInt(amount).c_str()); }

qrv::wstring GetGameVersionText(int version) {
  return TranslateKey("&GameVersionShort&") + L" " + FormatVersionNumber(version);
}

qrv::wstring FormatVersionNumber(int version) {
  std::wstring text = std::to_wstring(version / 10000) + L"." + std::to_wstring((version / 100) % 100) + L"." +
                      std::to_wstring(version % 100) + L".";
  qrv::wstring result(text.c_str());
  if (!g_pTools) return result;
  result += Widen(g_pTools->GetBuildText());
  result += Widen(g_pTools->GetConfigurationText());
  const char* language = g_pTools->GetLanguageCode();
  if (language && *language) result += L"-" + Widen(language);
  return result;
}

unsigned int GetBuildNumber() { return 0; }

qrv::wstring GetSlashArgument(const qrv::wstring& commandLine) {
  if (!g_pTools) return qrv::wstring();
  qrv::vector<qrv::wstring> tokens;
  g_pTools->SplitText(tokens, commandLine.c_str(), L" ");
  for (const qrv::wstring& token : tokens) {
    if (token.length() > 1 && token[0] == L'/') return token.substr(1);
  }
  return qrv::wstring();
}

void EvaluateExpression(const char* text) {
  EvaluateExpressionFn evaluate = FindExpressionEvaluator();
  if (!evaluate || !text) return;
  SExpressionResult discarded;
  evaluate(text, &discarded);
}

float EvaluateExpressionFloat(const char* text) {
  EvaluateExpressionFn evaluate = FindExpressionEvaluator();
  if (!evaluate || !text) return 0.0f;
  SExpressionResult result;
  if (!evaluate(text, &result)) return 0.0f;
  return result.kind == SExpressionResult::kNumber ? result.number : 0.0f;
}
