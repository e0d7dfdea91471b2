// HitSparksSpark_emiter.fx: a bullet on metal or stone, its sparks; the headless engine does not draw it
