// ForgeSmoke_emiter.fx: the smoke over the forge; the headless engine does not draw it
