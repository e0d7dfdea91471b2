// GatlingBarrelSmoke_sequence.fx: the smoke of the gatling's barrels after a burst; the headless engine does not draw it
