// OneWaterRing_emiter.fx: the ring of a shot hitting water; the headless engine does not draw it
