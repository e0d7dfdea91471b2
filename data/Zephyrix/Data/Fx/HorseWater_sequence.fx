// HorseWater_sequence.fx: the splashes of a wagon horse wading; the headless engine does not draw it
