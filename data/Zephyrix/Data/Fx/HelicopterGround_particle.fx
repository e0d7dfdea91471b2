// HelicopterGround_particle.fx: the dust a helicopter's downwash raises from the ground under it; the headless engine does not draw it
