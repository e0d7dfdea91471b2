// RaceCarQuad_CFX_surface_Wood_emiter.fx: an effect the headless engine does not draw
