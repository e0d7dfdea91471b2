// RifleBlowComb_particle.fx: a rifle bursting in its holder's hands; the headless engine does not draw it
