// OilExplosionFire_particle.fx: a pool of lamp oil catching fire; the headless engine does not draw it
