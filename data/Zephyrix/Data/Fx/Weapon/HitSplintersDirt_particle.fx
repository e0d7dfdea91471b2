// HitSplintersDirt_particle.fx: a bullet in wood, the chips thrown; the headless engine does not draw it
