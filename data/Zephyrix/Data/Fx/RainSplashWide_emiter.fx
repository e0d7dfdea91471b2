// RainSplashWide_emiter.fx: a raindrop's wide splash on the ground ahead of the camera; the headless engine does not draw it
