// GrenadeExplosionSmoke_particle.fx: a thrown dynamite stick's blast, its smoke; the headless engine does not draw it
