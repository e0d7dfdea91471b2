// AssaultRifleBlowComb_emiter.fx: a mounted gun bursting apart; the headless engine does not draw it
