// PistolMuzzleSmoke_emiter.fx: the emitter of a muzzle flash or its smoke; the headless engine does not draw it
