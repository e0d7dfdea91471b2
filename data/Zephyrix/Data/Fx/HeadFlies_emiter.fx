// HeadFlies_emiter.fx: the flies round a dead body; the headless engine does not draw it
