// BulletTrail_emiter.fx: the streak a bullet draws in flight; the headless engine does not draw it
