// The telemetry client library. Its collector (host, port, event categories,
// submit and flush) arrives together with the game's telemetry events; until
// then the library loads and offers nothing, which the game treats as
// "no collector".
