#pragma once
// Text routines shared by the game: numbers and vectors for debug and UI
// texts, the placeholder rule by which translated UI texts receive their
// values, file-path pieces, console-command arguments and string splitting.
// Routines that need translated texts live with the engine binding
// (games/GameEngine/LocalisedText.h).

#include <string>

#include "foundation/qrv_string.h"
#include "foundation/qrv_vector.h"

struct vec2;
struct vec3;
struct vec4;

// Number texts are cut to 255 characters, always terminated.
qrv::string Vec2ToString(const vec2& v);
qrv::string Vec3ToString(const vec3& v);
qrv::string Vec4ToString(const vec4& v);
qrv::string FloatToString(float x);
qrv::string FloatToString2(float x);
// A negative precision prints as if none were given (six decimals).
qrv::string FloatToStringPrecision(int decimals, float x);

// Puts the value in place of the first placeholder found, trying "%s", then
// "%[skip]s", then "%0s", "%0[skip]s" ... "%8s", "%8[skip]s"; a skip
// placeholder drops the value. Without a placeholder the text is unchanged.
// Every letter in capitals, as titles and key names show them.
std::wstring UpperCase(std::wstring text);

qrv::wstring ReplaceTextArgument(const qrv::wstring& text, const qrv::wstring& value);
qrv::wstring ReplaceTextArguments2(const qrv::wstring& text, const qrv::wstring& a, const qrv::wstring& b);
qrv::wstring ReplaceTextArguments3(const qrv::wstring& text, const qrv::wstring& a, const qrv::wstring& b,
                                   const qrv::wstring& c);
qrv::wstring ReplaceTextArgumentInt(const qrv::wstring& text, int value);
qrv::wstring ReplaceTextArgumentInts2(const qrv::wstring& text, int a, int b);
qrv::wstring ReplaceTextArgumentInts3(const qrv::wstring& text, int a, int b, int c);
qrv::wstring ReplaceTextArgumentList(const qrv::wstring& textTemplate, const qrv::vector<qrv::wstring>& values);
// The battle results menu's row template (numbered patterns 0 to 4 in its
// column widths), process-wide; the menu builds it when it loads.
qrv::wstring& ResultsRowTemplate();
// The row template with one integer per pattern, in order.
qrv::wstring FillResultsRowTemplate(const qrv::vector<int>& values);

// Up to and including the last "/" or "\"; empty without one.
qrv::string ExtractFilePath(const qrv::string& path);
// Drops everything up to and including the last "/" ("\" is kept).
void StripFilePath(qrv::string& path);
// Between the last separator and the last "." after it (to the end without
// one); empty when the path ends with a separator.
qrv::string ExtractFileBaseName(const qrv::string& path);
// name + "_particle.fx", then name + "_emiter.fx".
void AddEffectFileNames(qrv::vector<qrv::string>& names, const qrv::string& name);

// The first token of a command line; a quoted token loses its quotes.
qrv::wstring GetFirstToken(const qrv::wstring& text);
// The text without the switch (compared in upper case) and the character
// after it; empty when either is empty or the switch is absent.
qrv::wstring RemoveSwitch(const qrv::wstring& text, const qrv::wstring& switchText);

// Splits text into pieces (the list is emptied first). In string mode the
// separator text is one delimiter; otherwise any of its characters splits.
// `keep` keeps delimiters in the pieces, `oneByOne` makes each kept separator
// character a piece of its own.
void SplitString(qrv::vector<qrv::string>& pieces, const qrv::string& text, const char* separators, bool keep,
                 bool stringMode, bool oneByOne);
// Positions from `from` on; -1 when none. An empty set makes FindFirstNotOf
// answer `from`.
int FindFirstOf(int from, const qrv::string& text, const char* set);
int FindFirstNotOf(int from, const qrv::string& text, const char* set);
