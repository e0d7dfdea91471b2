#pragma once
// Version of the engine interface this stand-in implements; the launcher refuses
// any other.
inline constexpr int kEngineInterfaceVersion = 0x10001;

extern "C" int GetEngineDllVersion();
