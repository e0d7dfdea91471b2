// SpiderDeath_emiter.fx: an effect the headless engine does not draw
