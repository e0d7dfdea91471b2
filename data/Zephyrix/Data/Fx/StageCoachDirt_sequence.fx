// StageCoachDirt_sequence.fx: mud thrown up by a wagon's wheels in the rain; the headless engine does not draw it
