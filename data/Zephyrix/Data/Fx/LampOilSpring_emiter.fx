// LampOilSpring_emiter.fx: the oil splashing from a broken lamp; the headless engine does not draw it
