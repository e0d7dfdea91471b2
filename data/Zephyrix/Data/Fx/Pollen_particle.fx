// Pollen_particle.fx: an effect the headless engine does not draw
