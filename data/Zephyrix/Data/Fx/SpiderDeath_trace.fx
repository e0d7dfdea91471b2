// SpiderDeath_trace.fx: an effect the headless engine does not draw
