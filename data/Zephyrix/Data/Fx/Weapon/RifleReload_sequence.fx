// RifleReload_sequence.fx: a wisp from the breech as a rifle is worked; the headless engine does not draw it
