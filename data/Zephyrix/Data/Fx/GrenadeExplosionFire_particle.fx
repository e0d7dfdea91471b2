// GrenadeExplosionFire_particle.fx: a thrown dynamite stick's blast, its fire; the headless engine does not draw it
