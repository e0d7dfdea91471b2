// AssaultRifleComb_particle.fx: a mounted gun's muzzle flash and its puff of smoke; the headless engine does not draw it
