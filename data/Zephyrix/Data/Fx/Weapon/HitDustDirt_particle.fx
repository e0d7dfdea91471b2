// HitDustDirt_particle.fx: the dust a bullet kicks up from the ground, the earth thrown; the headless engine does not draw it
