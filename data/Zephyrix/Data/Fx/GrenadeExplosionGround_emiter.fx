// GrenadeExplosionGround_emiter.fx: a thrown dynamite stick's blast, its ground; the headless engine does not draw it
