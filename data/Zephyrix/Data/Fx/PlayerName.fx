// PlayerName.fx: the floating name over another player's quad; the headless engine does not draw it
