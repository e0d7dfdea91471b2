// BulletHitWater2_particle.fx: the splash of a bullet striking water, and of a fish leaping out of the river or diving back; the headless engine does not draw it
