// HorseWater_emiter.fx: the splash where a wading body meets the water; the headless engine does not draw it
