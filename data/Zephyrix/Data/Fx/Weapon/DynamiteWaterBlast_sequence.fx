// DynamiteWaterBlast_sequence.fx: the blast of a stick of dynamite in water; the headless engine does not draw it
