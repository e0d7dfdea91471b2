// BulletHitFleshTrace.fx: the mark a bullet leaves on a body it hits; the headless engine does not draw it
