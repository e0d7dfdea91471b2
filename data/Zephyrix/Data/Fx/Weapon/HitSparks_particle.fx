// HitSparks_particle.fx: what flies up where a bullet strikes; the headless engine does not draw it
