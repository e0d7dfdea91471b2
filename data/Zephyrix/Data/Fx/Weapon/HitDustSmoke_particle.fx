// HitDustSmoke_particle.fx: the dust a bullet kicks up from the ground, its smoke; the headless engine does not draw it
