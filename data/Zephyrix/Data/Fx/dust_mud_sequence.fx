// dust_mud_sequence.fx: an effect the headless engine does not draw
