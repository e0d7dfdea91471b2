// TD_DustSmoke_emiter.fx: a puff of dust rising from dry ground near the camera; the headless engine does not draw it
