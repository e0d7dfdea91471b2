// The names of keyboard keys the game shows in its key hints: scan codes of
// the keys a player binds, named as the key caps read.


#include "platform/engine/services/tools.h"

namespace {

// The name points to a string literal, which lives as long as the program, so nothing owns or
// frees it.
struct KeyNameEntry {
  int scanCode;
  const wchar_t* name;
};

// A keyboard host goes on with Enter.
constexpr int kContinueScanCode = 28;

// Codes from 156 up are a base code plus 128, the second key of a pair: 28 Enter gives 156 Num
// Enter, 29 Ctrl gives 157 Right Ctrl, and 72 Num 8 gives 200 Up. Codes in the gaps, such as 84,
// have no name. The order is for the reader only, but a code must appear once, since the lookup
// stops at the first match.
constexpr KeyNameEntry kKeyNames[] = {
    {1, L"Esc"},       {2, L"1"},          {3, L"2"},           {4, L"3"},          {5, L"4"},
    {6, L"5"},         {7, L"6"},          {8, L"7"},           {9, L"8"},          {10, L"9"},
    {11, L"0"},        {12, L"-"},         {13, L"="},          {14, L"Backspace"}, {15, L"Tab"},
    {16, L"Q"},        {17, L"W"},         {18, L"E"},          {19, L"R"},         {20, L"T"},
    {21, L"Y"},        {22, L"U"},         {23, L"I"},          {24, L"O"},         {25, L"P"},
    {26, L"["},        {27, L"]"},         {28, L"Enter"},      {29, L"Ctrl"},      {30, L"A"},
    {31, L"S"},        {32, L"D"},         {33, L"F"},          {34, L"G"},         {35, L"H"},
    {36, L"J"},        {37, L"K"},         {38, L"L"},          {39, L";"},         {40, L"'"},
    {41, L"`"},        {42, L"Shift"},     {43, L"\\"},         {44, L"Z"},         {45, L"X"},
    {46, L"C"},        {47, L"V"},         {48, L"B"},          {49, L"N"},         {50, L"M"},
    {51, L","},        {52, L"."},         {53, L"/"},          {54, L"Right Shift"}, {55, L"Num *"},
    {56, L"Alt"},      {57, L"Space"},     {58, L"Caps Lock"},  {59, L"F1"},        {60, L"F2"},
    {61, L"F3"},       {62, L"F4"},        {63, L"F5"},         {64, L"F6"},        {65, L"F7"},
    {66, L"F8"},       {67, L"F9"},        {68, L"F10"},        {69, L"Num Lock"},  {70, L"Scroll Lock"},
    {71, L"Num 7"},    {72, L"Num 8"},     {73, L"Num 9"},      {74, L"Num -"},     {75, L"Num 4"},
    {76, L"Num 5"},    {77, L"Num 6"},     {78, L"Num +"},      {79, L"Num 1"},     {80, L"Num 2"},
    {81, L"Num 3"},    {82, L"Num 0"},     {83, L"Num ."},      {87, L"F11"},       {88, L"F12"},
    {156, L"Num Enter"}, {157, L"Right Ctrl"}, {181, L"Num /"}, {184, L"Right Alt"}, {197, L"Pause"},
    {199, L"Home"},    {200, L"Up"},       {201, L"Page Up"},   {203, L"Left"},     {205, L"Right"},
    {207, L"End"},     {208, L"Down"},     {209, L"Page Down"}, {210, L"Insert"},   {211, L"Delete"},
};

}  // namespace

// Walks the table from the start. An unknown code gives an empty string, which no table entry
// uses, so the caller can tell that there is no name to show.
qrv::wstring CTools::GetKeyName(int scanCode) {
  for (const KeyNameEntry& entry : kKeyNames) {
    if (entry.scanCode == scanCode) return qrv::wstring(entry.name);
  }
  return qrv::wstring();
}

// Goes through the same table, so the hint reads Enter, just as a key bound to code 28 does.
qrv::wstring CTools::GetContinueKeyName() { return GetKeyName(kContinueScanCode); }
