// PlayerName.fx: the floating nick over a player; the headless engine does not draw it
