// INTDynamiteExplosion_sequence.fx: the blast of a quad carrying the dynamite; the headless engine does not draw it
