// RainSplashSmall_particle.fx: a raindrop's small splash on the ground ahead of the camera; the headless engine does not draw it
