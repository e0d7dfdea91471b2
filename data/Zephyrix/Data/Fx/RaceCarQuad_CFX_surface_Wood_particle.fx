// RaceCarQuad_CFX_surface_Wood_particle.fx: an effect the headless engine does not draw
