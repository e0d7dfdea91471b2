// HitSparksSmoke_particle.fx: a bullet on metal or stone, its smoke; the headless engine does not draw it
