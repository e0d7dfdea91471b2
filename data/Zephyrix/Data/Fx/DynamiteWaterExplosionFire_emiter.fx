// DynamiteWaterExplosionFire_emiter.fx: the dynamite stick's effects, precached by its throwers; the headless engine does not draw it
