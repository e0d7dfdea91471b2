// GrenadeExplosionDirt_emiter.fx: a thrown dynamite stick's blast, its dirt; the headless engine does not draw it
