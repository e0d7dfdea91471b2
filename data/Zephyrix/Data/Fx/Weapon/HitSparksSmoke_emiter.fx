// HitSparksSmoke_emiter.fx: a bullet on metal or stone, its smoke; the headless engine does not draw it
