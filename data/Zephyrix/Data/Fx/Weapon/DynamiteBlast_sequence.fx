// DynamiteBlast_sequence.fx: the blast of a stick of dynamite on land; the headless engine does not draw it
