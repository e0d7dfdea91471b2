// RifleBarrelSmoke_emiter.fx: smoke curling from a hot barrel; the headless engine does not draw it
