// StageCoachSmoke_sequence.fx: dry dust thrown up by a wagon's wheels; the headless engine does not draw it
