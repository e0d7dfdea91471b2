// StageCoachWater_sequence.fx: spray from a wagon's wheels in a ford; the headless engine does not draw it
