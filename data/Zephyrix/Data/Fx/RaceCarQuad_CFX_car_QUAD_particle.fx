// RaceCarQuad_CFX_car_QUAD_particle.fx: an effect the headless engine does not draw
