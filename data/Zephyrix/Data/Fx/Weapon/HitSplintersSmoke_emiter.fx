// HitSplintersSmoke_emiter.fx: a bullet in wood, the dust of it; the headless engine does not draw it
