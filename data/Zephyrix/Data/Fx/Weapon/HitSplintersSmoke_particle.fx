// HitSplintersSmoke_particle.fx: a bullet in wood, the dust of it; the headless engine does not draw it
