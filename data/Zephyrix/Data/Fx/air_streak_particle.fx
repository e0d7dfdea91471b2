// air_streak_particle.fx: an effect the headless engine does not draw
