// RaceCarQuad_CFX_car_QUAD_emiter.fx: an effect the headless engine does not draw
