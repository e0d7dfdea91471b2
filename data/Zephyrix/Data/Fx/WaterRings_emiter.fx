// WaterRings_emiter.fx: the rings round something floating; the headless engine does not draw it
