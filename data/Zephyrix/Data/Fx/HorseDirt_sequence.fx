// HorseDirt_sequence.fx: mud thrown up by a wagon horse's hooves in the rain; the headless engine does not draw it
