// ForgeFire_emiter.fx: the forge's flames; the headless engine does not draw it
