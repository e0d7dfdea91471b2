// HorseWater_particle.fx: the headless engine does not draw it
