// HorseSmoke_sequence.fx: dry dust kicked up by a wagon horse's hooves; the headless engine does not draw it
