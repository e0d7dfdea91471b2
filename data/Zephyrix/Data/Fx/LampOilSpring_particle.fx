// LampOilSpring_particle.fx: the oil splashing from a broken lamp; the headless engine does not draw it
