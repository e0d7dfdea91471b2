// Glass_particle.fx: the shards of a bursting window pane; the headless engine does not draw it
