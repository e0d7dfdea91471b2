// HitSparksSpark_particle.fx: a bullet on metal or stone, its sparks; the headless engine does not draw it
