// HitSplashDirt_emiter.fx: a bullet in water or mud, the drops thrown; the headless engine does not draw it
