// Flies_emiter.fx: the fly swarm over a dung heap; the headless engine does not draw it
