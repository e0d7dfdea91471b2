// HitSplintersDirt_emiter.fx: a bullet in wood, the chips thrown; the headless engine does not draw it
