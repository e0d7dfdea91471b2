// Pollen_emiter.fx: an effect the headless engine does not draw
