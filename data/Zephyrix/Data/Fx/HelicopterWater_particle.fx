// HelicopterWater_particle.fx: the spray a helicopter's downwash raises from the water under it; the headless engine does not draw it
