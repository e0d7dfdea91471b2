// hithen3_emiter.fx: feathers off a hit vulture; an effect the headless engine does not draw
