#pragma once
// Texts built from translated pieces (durations, money, the version line),
// console arguments split by the engine, and the engine's expression
// evaluator. Translations come from the host services; before the engine has
// bound the library a key stands for itself.

#include <string>
#include <vector>

#include "foundation/qrv_string.h"

// The translation of a text holding "&Key&" keys.
qrv::wstring TranslateKey(const char* key);
// The same as a standard wide string, for texts built up piece by piece.
std::wstring TranslateKeyWide(const char* key);
// Each "%s" of a translated text by the next value, in order; a text with
// fewer keeps the rest unused.
std::wstring FillTextPlaceholders(std::wstring text, const std::vector<std::wstring>& values);

// Style 1: long words, 2: short words, anything else: symbols.
qrv::wstring FormatTimeInfo(unsigned int seconds, int style);
qrv::wstring FormatMoney(float amount);
qrv::wstring FormatMoneyInt(int amount);
qrv::string FormatMoneyNarrow(int amount);
qrv::wstring GetGameVersionText(int version);
// "1.0.1." + the engine's build and configuration texts, then "-" and its
// language code when there is one.
qrv::wstring FormatVersionNumber(int version);
// Executables built here carry no version resource, so this answers 0.
unsigned int GetBuildNumber();

// The rest of the first "/"-token of a console line that has more than the slash.
qrv::wstring GetSlashArgument(const qrv::wstring& commandLine);

// Both do nothing (and the second answers 0) when the engine carries no evaluator.
void EvaluateExpression(const char* text);
float EvaluateExpressionFloat(const char* text);
