// TD_DustSmoke_particle.fx: a puff of dust rising from dry ground near the camera; the headless engine does not draw it
