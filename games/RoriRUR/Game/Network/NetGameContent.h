#pragma once
// What the hosted network game keeps of its content between levels: whether
// the game chooses among several maps, and where in the player's map list
// the rotation stands.

struct NetGameContent {
  bool mapSelection = false;
  int mapListPosition = 0;
};

NetGameContent& GetNetGameContent();
