// GatlingMuzzleSmoke_particle.fx: the particles of a muzzle flash or its smoke; the headless engine does not draw it
