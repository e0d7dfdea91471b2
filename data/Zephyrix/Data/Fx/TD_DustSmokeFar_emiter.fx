// TD_DustSmokeFar_emiter.fx: a puff of dust far ahead of the camera; the headless engine does not draw it
