// AssaultRifleBlowComb_particle.fx: a mounted gun bursting apart; the headless engine does not draw it
